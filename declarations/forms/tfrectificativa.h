#pragma once

// The correction record of one person: previous identity, kind of change, one tick per
// declaration; every control edits the current row of the corrections dataset.

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace zv::data {
class DataBinder;
class DataSet;
class DataSource;
} // namespace zv::data

namespace zv::declarations {

class TfRectificativa : public QDialog {
    Q_OBJECT
public:
    /// `rec` is the data source over `rectificari`, its row in insert or edit mode while shown.
    explicit TfRectificativa(zv::data::DataSource &rec, QWidget *parent = nullptr);

    QLineEdit *DBEdit1, *DBEdit3, *DBEdit2;
    QComboBox *JvDBComboBox1;
    QCheckBox *DBCheckBox1, *DBCheckBox2, *DBCheckBox3, *DBCheckBox4, *DBCheckBox5;
    QPushButton *b1, *JvXPButton1, *JvXPButton2;

    /// "Alege &concedii": the picker of the person's certificates to correct.
    std::function<void()> alegeConcedii;

    void b1Click();
    void JvXPButton1Click();

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    zv::data::DataSet &rec() const;
    void showKind();

    zv::data::DataSource &m_source;
    zv::data::DataBinder *m_binder;
};

/// The kinds of change as the list shows them; the row stores the first letter.
const QStringList &kindsOfChange();

} // namespace zv::declarations
