#pragma once

// "Zile lucratoare": the calendar of normed working days shared by every company
// (public.zilelucratoare), newest month first; added, changed and deleted through dm's
// tzilelucratoare.

#include <dataset.h>

#include <QDialog>

class QLineEdit;
class QPushButton;
class QWidget;

class VextorGrid;

namespace zv::admin {

class TfZile : public QDialog {
    Q_OBJECT
public:
    /// `tzilelucratoare`: the writer of the calendar's rows (dm's table with its update object).
    TfZile(zv::data::DataSet &tzilelucratoare, QWidget *parent = nullptr);

    zv::data::Query qry;
    zv::data::DataSource sqry;
    VextorGrid *dbg;
    QWidget *panel;
    QLineEdit *ve1, *ve2, *ve3; ///< year, month, days
    QPushButton *j1, *j6, *j2, *j3, *j5, *j4;

    void j1Click(); ///< "Adauga"
    void j6Click(); ///< "Modifica"
    void j2Click(); ///< "Sterge"
    void j3Click(); ///< "De acord"
    void j5Click(); ///< "Renunta"
    void SeteazaMod(bool editare, bool modificare);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// Positions the calendar table on the list's current row; false (after a message and a
    /// re-read of the list) when that row is gone.
    bool findCurrent();
    void qryAfterScroll();

    zv::data::DataSet &m_table;
};

} // namespace zv::admin
