#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>

namespace zv::data {

class DataSet;
class DataSource;

/// A table model over the dataset of a data source: one row per visible row in the dataset's
/// order, one column per field (or per field named in setColumns). Display gives the field's
/// text, Edit its value, CheckState the state of boolean fields. Editing a cell moves the
/// dataset to that row, puts it in edit state and sets the field; the row is written when the
/// dataset leaves it or posts.
class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetModel(QObject *parent = nullptr);
    explicit DataSetModel(DataSource *source, QObject *parent = nullptr);

    void setDataSource(DataSource *source);
    DataSource *dataSource() const { return m_source; }
    DataSet *dataSet() const;

    /// The fields shown, in order (empty: every field), and their header captions (empty or
    /// missing: the field name).
    void setColumns(const QStringList &fields, const QStringList &captions = {});
    /// The field shown in a column (empty when the column has none).
    QString fieldName(int column) const;
    /// The column of a field (-1 when not shown).
    int columnOf(const QString &field) const;
    bool readOnly = false;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void reset();
    void resolveColumns();

    QPointer<DataSource> m_source;
    QList<QMetaObject::Connection> m_links;
    QStringList m_wanted, m_captions;
    std::vector<int> m_fieldOfColumn; // field index per column, -1 when missing
    QStringList m_headers;
    int m_rows = 0;
};

} // namespace zv::data
