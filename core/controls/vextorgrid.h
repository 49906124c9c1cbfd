#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QTableView>


namespace zv::data {
class DataSource;
class DataSetModel;
} // namespace zv::data

/// The program's data grid: a table view over a data source whose current row follows the
/// dataset, with Home and End (on key release) moving to the first and last record, and a
/// search box that opens when a printable ASCII character is typed: it shows the text in upper
/// case and finds records incrementally in the column under the cursor (partial,
/// case-insensitive), completing the value as the user types.
class VextorGrid : public QTableView {
    Q_OBJECT
public:
    explicit VextorGrid(QWidget *parent = nullptr);

    /// Shows `source` through a model of the grid's own (every field, or the fields set with
    /// setColumns on the model).
    void setDataSource(zv::data::DataSource *source);
    zv::data::DataSource *dataSource() const;
    zv::data::DataSetModel *dataModel() const { return m_model; }
    /// The open search box, or nullptr.
    QLineEdit *searchBox() const { return m_box; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openSearch(const QString &first);
    void EditExit();
    void EditKeyUp(int key);
    QString selectedField() const;
    void followDataSet();

    zv::data::DataSetModel *m_model;
    QPointer<QLineEdit> m_box;
    bool m_following = false;
};
