#pragma once

// The signatories window: the employees of the chosen section on the left, the persons of one
// list on the right (kind 0: printed under statements; kind 1: the declarations' responsible
// person), and the free text under statements.

#include <QDialog>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace zv::data {
class DataSet;
class Query;
}

namespace zv::admin {

class TfTextStat : public QDialog {
    Q_OBJECT
public:
    /// `tPersonal` as the opener filtered it, `tresponsabili` the writer of the lists, `qTextStat`
    /// the persons of one list (parameter `d`), `tParametrii` on the month's row; `folder`: where
    /// text_stat.txt is.
    TfTextStat(zv::data::DataSet &tPersonal, zv::data::DataSet &tresponsabili, zv::data::Query &qTextStat,
               zv::data::DataSet &tParametrii, QString folder, QWidget *parent = nullptr);

    int tipLista = 0;
    /// The list the mouse last moved over: 0 the employees, 1 the selected persons.
    int listaActiva = 0;

    QLabel *heading;
    QListWidget *DBLookupListBox1, *DBLookupListBox2;
    QPlainTextEdit *text;
    QPushButton *j2, *JvgExtSpeedButton1, *j4;

    void j2Click();
    void JvgExtSpeedButton1Click();
    void j4Click();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillLists();

    zv::data::DataSet &m_personal, &m_responsabili;
    zv::data::Query &m_textStat;
    zv::data::DataSet &m_parametri;
    QString m_folder;
};

} // namespace zv::admin
