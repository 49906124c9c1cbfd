#pragma once

#include <fereastrapontaj.h>

#include <netbrut.h>

#include <QHash>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTextBrowser;
class Tdm;
class Textra_dm;
class VextorGrid;

namespace zv::controls {
class DateEdit;
}

namespace zv::data {
class DataBinder;
class DataSet;
}

namespace zv::timesheet {

/// "Pontaj": the month's pay rows of one section's employees (`dm.qSalarizare`). Browsing: the
/// section's employees; editing: one employee's hours, days, leave, realisations, amounts and
/// the page of the salary type, with the month's sick-leave certificates on the right.
class TfPontajSalarizare : public zv::core::FereastraPontaj {
    Q_OBJECT
public:
    TfPontajSalarizare(Tdm &dm, Textra_dm &extra, QWidget *parent = nullptr);

    // --- what the window opens, set by the program ------------------------------------------
    /// The certificate dialog on the current row of `tConcediiMedicale`, modal; its result
    /// (1 OK). Unset: cancelled.
    std::function<int()> concediuMedical;
    /// The allowance-hours dialog, modal.
    std::function<void()> oreSporuri;
    /// The leave-spreading dialog with the daily leave value, modal.
    std::function<void(qint64)> esalonareCo;

    // --- the operations other windows call ---------------------------------------------------
    /// The employee's certificates of the month: the list, the overlap warning, the summary and
    /// `zileMedicale`.
    void TotalConcediiMedicale();
    /// The meal tickets withheld of the current row (the customer variant only); posts it.
    void CalculTichete();
    /// The hours of the edited row do not add up to the month's norm.
    bool Corelat() const;
    /// "Ore norma" shown for an employee with an unequal norm.
    void showNormHours(bool visible);

    /// Switches to one employee (true) or the section (false).
    void SchimbaMod(bool peSalariat) { ModEditare(peSalariat); }

    // --- the actions ------------------------------------------------------------------------
    void jx1Click();
    void jx2Click();
    void b1Click();
    void b2Click();
    void b3Click();
    /// Enter in "Realizari nete" (`Edit1`) or "Adaos net" (`Edit3`).
    void cautaRealizari(zv::core::ModNetBrut mod);

    // --- state --------------------------------------------------------------------------------
    bool necorelat = false;
    qint64 zileMedicale = 0;
    bool confirmatEnter = false;

    // --- controls -----------------------------------------------------------------------------
    VextorGrid *dbg;
    QWidget *panel;
    QLabel *Panel1;  ///< "Pontaj necorelat!"
    QStackedWidget *pc1;
    QWidget *TabSheet1, *TabSheet2, *TabSheet3, *TabSheet4;
    QLabel *Label73, *Label19, *procent_l;
    QLineEdit *Edit1, *Edit3, *Edit2;
    QCheckBox *DBCheckBox3, *DBCheckBox4;
    VextorGrid *grid;
    QTextBrowser *htmlLite1;
    QPushButton *jx1, *jx2, *b1, *b2, *b3, *JvXPButton1, *JvXPButton2;
    /// The bound edits by their design names (`DBEdit1` ...); `DBEdit17` and `DBEdit55` are each
    /// two edits, one shown: `DBEdit17` / `DBEdit17c` (`sumacumul`), `DBEdit55` (regie) /
    /// `DBEdit55o` (`orelucrate`, read-only).
    QHash<QString, QLineEdit *> edits;
    QLineEdit *edit(const char *name) const { return edits.value(QLatin1String(name)); }
    /// The holiday's dates, `DBEdit4` ("De la (concediu odihna)", `startco`) and `DBEdit27`
    /// ("pana la", `sfarsitco`).
    QHash<QString, zv::controls::DateEdit *> dates;

protected:
    void modeChanged(bool editing) override;
    QString browsingCaption() const override;
    QString editingCaption() const override;
    void prepareShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    zv::data::DataSet &q() const;
    zv::data::DataSet &parametri() const;
    void buildControls();
    QLineEdit *addEdit(QWidget *parent, const char *name, const char *field);
    int tipSalarizare() const;
    /// The correlation update of Enter: `necorelat` and the warning.
    void actualizeazaCorelare();
    bool corelat(bool laDeschidere) const;
    bool certificateLocated() const;
    /// Posts the row, reads the employee's pay-sheet row and hands it to `use` (with the row back
    /// in edit); false when the server gave no row for the employee.
    bool cuCalculPersoana(const std::function<void(zv::data::DataSet &)> &use);
    // field rules
    void procentIesire();
    /// Pause minutes on leaving "Ore lucrate" (after an Enter) or "Ore lucrate regie".
    void minutePauza(bool laOreRegie);
    void randamentIesire();
    void somajTehnic();
    void zileCoIesire();
    void sumaCoIesire();
    void esalonare();

    Tdm &m_dm;
    Textra_dm &m_extra;
    zv::data::DataBinder *m_binder;
};

} // namespace zv::timesheet
