#pragma once

// "Sume ajutor social": the month's payment percentage of social aid, the recalculation of every
// beneficiary's amount from it, and the correction of one beneficiary's three amounts of the
// month (`stat_social` through `tStat`).

#include <lookdialog.h>

class QLineEdit;
class QPushButton;
class Tdm;
class VextorGrid;

namespace zv::data {
class DataBinder;
}

namespace zv::imports {

class TfStatSocial : public zv::widgets::LookDialog {
    Q_OBJECT
public:
    TfStatSocial(Tdm &dm, QWidget *parent = nullptr);

    QLineEdit *DBEdit4;                     ///< procent_social
    QPushButton *rec, *j1, *j2, *j4;        ///< "&Recalculeaza", "&De acord", "Re&nunta", close
    VextorGrid *dbg;
    QWidget *panel;
    QLineEdit *DBEdit1, *DBEdit2, *DBEdit3; ///< suma_calc, incalzire, diferente

    /// Recalculates every amount of the month from the percentage typed; a percentage that is
    /// no number is refused with a message and nothing is written.
    void recClick();
    /// Enter on the list: the current beneficiary's row of the month opened for a correction.
    void editRow();
    void j1Click();
    void j2Click();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void percentageState();
    void browseState();
    bool locateRow();
    Tdm &m_dm;
    zv::data::DataBinder *m_binder;
};

} // namespace zv::imports
