/*
 * Three pay entry windows, each built by handing FereastraSalarizare a table of fields: bonuses,
 * incentives and other rights. In the first two, campParasit on the gross field works out the
 * deductions and the net and writes them into the row, but only while the row is in edit and the
 * matching flag of the data module is set. The bonus window also works backwards: from the net
 * typed in Edit1 it finds the gross, writes it, then runs the same gross calculation so that the
 * deductions agree. The third window only lays out its fields. Each calculation calls
 * parametriLunii() before it reads parametri(), and that order has to be kept.
 */
#include "tfprime.h"

#include <pay/prime.h>

#include <asteptati.h>
#include <deschiderepersonal.h>
#include <reported.h>
#include <pontajdate.h>
#include <udm.h>
#include <uextra_dm.h>

#include <dataset.h>
#include <messageboxes.h>

#include <QApplication>
#include <QLineEdit>

namespace zv::personnel {

using zv::data::DataSet;
using zv::data::DataSetState;
using zv::core::intreg;
using zv::core::logic;

namespace {

// Filled by position, so the order has to follow the members of RateAngajat; swapping two of the
// same type would still compile and charge the wrong rates.
RateAngajat rateAngajat(const zv::core::ParametriNetBrut &p)
{
    return {p.pS, p.pC, p.pH, p.pI};
}

// Which deductions this employee pays, read from the row itself. Filled by position too:
// unemployment, CAS, CASS, tax.
Platitor platitor(const DataSet &r)
{
    return {logic(r, "platestesomaj"), logic(r, "platestecas"), logic(r, "platestecass"), logic(r, "platesteimpozit")};
}

// The Tab reason makes the move look like a Tab press, so a line edit that receives the focus
// selects its text.
void moveOn(QWidget *w)
{
    if (QWidget *next = w->nextInFocusChain())
        next->setFocus(Qt::TabFocusReason);
}

} // namespace

// --- bonuses -------------------------------------------------------------------------------------

TfPrime::TfPrime(Tdm &dm, Textra_dm &extra, QWidget *parent)
    : FereastraSalarizare(dm, "fPrime", QStringLiteral("Prime"), QStringLiteral("Prime pentru : "),
                          {
                              {"DBEdit28", "Prima bruta", "primabruta", 0, 0},
                              {"Edit1", "Prima neta", nullptr, 1, 0},
                              {"DBEdit1", "C.A.S.", "prima_cas", 0, 2},
                              {"DBEdit3", "Contributie sanatate", "prima_sanatate", 0, 3},
                              {"DBEdit2", "Impozit", "prima_impozit", 0, 4},
                              {"DBEdit29", "Prima acordata (avans)", "primaneta", 0, 5},
                              {"DBEdit4", "Prima neimpozabila", nullptr, 1, 1},
                              {"DBEdit5", "Prima vacanta bruta", "primavacanta", 1, 2},
                              {"DBEdit6", "Prima vacanta acordata (avans)", "primavacantaacordata", 1, 3},
                              // placed second from the top, reached last
                              {"DBEdit7", "Somaj", "prima_somaj", 0, 1},
                          },
                          8, parent),
      m_extra(extra)
{
    // camp() looks a field up by the name given in the table above, so a rename there has to be
    // repeated here and in campParasit. Edit1 and DBEdit4 have no column in that table; their text
    // is set by hand.
    Edit1 = camp("Edit1");
    Edit1->setText(QStringLiteral("0"));
    DBEdit4 = camp("DBEdit4");
    // shown, not editable: its label greyed with it
    DBEdit4->setEnabled(false);
    DBEdit4->setFocusPolicy(Qt::NoFocus);
    // With no column of its own, DBEdit4 would keep showing the previous employee's amount, so it
    // is filled again whenever the row or the dataset changes.
    for (auto signal : {&zv::data::DataSource::scrolled, &zv::data::DataSource::dataSetChanged})
        connect(&m_dm.sqSalarizare, signal, this, [this] { arataNeimpozabila(); });
    resize(640, 560);
}

// Left blank when the dataset is closed or empty, or when it has no such column; findField is used
// so that a missing column can be tested for.
void TfPrime::arataNeimpozabila()
{
    const DataSet &r = q();
    const zv::data::Field *f = r.isActive() && !r.isEmpty() ? r.findField(QStringLiteral("primaneimpozabila")) : nullptr;
    DBEdit4->setText(f ? f->asString() : QString());
}

void TfPrime::modeChanged(bool editing)
{
    // A wanted net typed for one editing session must not carry into the next; 0 is the value that
    // calculDinNet passes over.
    Edit1->setText(QStringLiteral("0"));
    FereastraSalarizare::modeChanged(editing);
    // Has to come after the base call, so that the field stays disabled whatever the base does to
    // the fields for the new mode.
    DBEdit4->setEnabled(false);
    arataNeimpozabila();
}

// Only the gross starts the calculation. A deduction corrected by hand stays as typed until the
// gross is left again, which overwrites it.
void TfPrime::campParasit(QLineEdit *edit)
{
    if (edit == camp("DBEdit28"))
        calculDinBrut();
}

bool TfPrime::enterInCamp(QLineEdit *edit)
{
    if (edit != Edit1)
        return false;
    zv::core::reported([this] { calculDinNet(); });
    return true;
}

// Outside edit, or when bonuses are not paid apart, the row keeps the deductions it has. The
// results go into the row being edited; nothing is posted here.
void TfPrime::calculDinBrut()
{
    DataSet &r = q();
    if (r.state() != DataSetState::Edit || !m_dm.primeAvans)
        return;
    parametriLunii();
    const RetineriBrut x = retineriPrima(intreg(r, "primabruta"),
                                         rateAngajat(zv::core::parametriNetBrut(parametri())), platitor(r));
    r[QStringLiteral("prima_somaj")].setValue(x.somaj);
    r[QStringLiteral("prima_cas")].setValue(x.cas);
    r[QStringLiteral("prima_sanatate")].setValue(x.sanatate);
    r[QStringLiteral("prima_impozit")].setValue(x.impozit);
    r[QStringLiteral("primaneta")].setValue(x.net);
}

// With bonuses paid apart a formula gives the gross; otherwise the row is posted and the gross is
// searched for over the person's calculation. Both ways end in the same writing step below.
void TfPrime::calculDinNet()
{
    bool ok = false;
    // Whole numbers only: " 1500 " gives 1500, while "1500,5" and an empty box fail, show the
    // message and leave the row as it was.
    const qint64 n = Edit1->text().trimmed().toLongLong(&ok);
    if (!ok) {
        zv::ui::showError(QStringLiteral("Valoare eronata !!!"));
        return;
    }
    // Zero is the resting value of the box, so Enter just passes on and the gross already in the
    // row is kept, not cleared.
    if (n == 0) {
        moveOn(Edit1);
        return;
    }
    DataSet &r = q();
    if (!r.isActive() || r.isEmpty())
        return;
    parametriLunii();
    // The deduction table and the CAS ceiling serve the search alone, as the formula takes just
    // the four rates. value() throws when there is no company, which ends the calculation before
    // the row is touched.
    zv::core::ParametriNetBrut p =
        zv::core::parametriNetBrut(parametri(), zv::core::tabelDeducere(m_dm.company().value(), m_dm.anul));
    p.plafonCas = zv::core::plafonCasLuna(m_dm.company().value(), m_dm.anul, m_dm.luna);
    std::optional<qint64> g;
    if (m_dm.primeAvans) {
        g = brutDinNetFormula(n, rateAngajat(p));
    } else {
        // the bonus counts in the month's pay: the search over the server's calculation
        if (r.state() != DataSetState::Browse)
            r.post();
        DataSet &c = m_extra.qCalculPersoana;
        // Undoes the preparations on every way out, early return and exception included: the row
        // posted above goes back into edit and the calculation is closed. It is created after the
        // post, so a failed post does not trigger it. An exception escaping a destructor would end
        // the program, hence the wrapping.
        struct Back {
            DataSet &r, &c;
            ~Back()
            {
                zv::core::reported([this] {
                    if (r.state() == DataSetState::Browse)
                        r.edit();
                    c.close();
                });
            }
        } back{r, c};
        zv::controls::WaitScope wait;
        rules::deschideCalcululPersoanei(m_extra.qCalculPersoana, r[QStringLiteral("idpers")].value());
        // The search would otherwise run on nothing, or on another employee's pay, so the
        // identifiers have to match before any figure is read.
        if (c.isEmpty() || intreg(c, "idpers") != intreg(r, "idpers")) {
            zv::ui::showError(QStringLiteral("Nu pot calcula!!!"));
            return;
        }
        // The inputs come from two places: the calculation c gives the month's computed sums, the
        // row r what is recorded for the employee. Both datasets must still be open here.
        LunaPrima luna;
        luna.sumagarda1 = intreg(c, "sumagarda1");
        luna.sumagarda2 = intreg(c, "sumagarda2");
        luna.suma_st = intreg(c, "suma_st");
        luna.procrealizari = intreg(r, "procrealizari");
        luna.cs_st = logic(c, "cs_st"); // as the sheet charges it in the month
        luna.tipsalarizare = int(intreg(parametri(), "tipsalarizare"));
        zv::core::PersoanaNetBrut pers;
        pers.debit_impozit = intreg(r, "debit_impozit");
        pers.arefunctiedebaza = logic(r, "arefunctiedebaza");
        pers.platestesomaj = logic(r, "platestesomaj");
        if (const std::optional<zv::core::Company> company = m_dm.company())
            pers.dependenti = zv::core::numarDependenti(*company, intreg(r, "idpers"));
        // The callback lets the window handle its pending events while the search runs.
        g = brutDinNetCautare(n, zv::core::calculPersoana(c), luna, p, pers, [] { QApplication::processEvents(); });
    }
    // Without a positive gross nothing is written and the focus still moves on. After a search
    // Back has already run, since its scope is the branch above, so the edit() below mostly serves
    // the formula.
    if (g && *g > 0) {
        // the row is written in edit (opened on one employee, nothing typed yet, it is not)
        if (r.state() == DataSetState::Browse)
            r.edit();
        // The gross goes in first because calculDinBrut reads it back from the row. When bonuses
        // are not paid apart that call returns at once, and the gross is the only value written.
        r[QStringLiteral("primabruta")].setValue(*g);
        calculDinBrut();
    }
    moveOn(Edit1);
}

// --- incentives ----------------------------------------------------------------------------------

TfStimulente::TfStimulente(Tdm &dm, QWidget *parent)
    : FereastraSalarizare(dm, "fStimulente", QStringLiteral("Stimulente"), QStringLiteral("Stimulente pentru : "),
                          {
                              {"DBEdit28", "Stimulente brute", "stimulente", 0, 0},
                              {"DBEdit3", "Somaj", "stimulente_somaj", 0, 1},
                              {"DBEdit4", "CAS", "stimulente_cas", 0, 2},
                              {"DBEdit1", "Contributie sanatate", "stimulente_sanatate", 0, 3},
                              {"DBEdit2", "Impozit", "stimulente_impozit", 0, 4},
                              {"DBEdit29", "Stimulente nete", "stimulente_nete", 0, 5},
                          },
                          -1, parent)
{
    resize(520, 520);
}

void TfStimulente::campParasit(QLineEdit *edit)
{
    if (edit == camp("DBEdit28"))
        calculDinBrut();
}

// Same course as for bonuses, but under its own flag, stimulenteAvans, and with its own rule,
// retineriStimulente. The rates and the employee's payer flags are taken in the same way.
void TfStimulente::calculDinBrut()
{
    DataSet &r = q();
    if (r.state() != DataSetState::Edit || !m_dm.stimulenteAvans)
        return;
    parametriLunii();
    const RetineriBrut x = retineriStimulente(
        intreg(r, "stimulente"), rateAngajat(zv::core::parametriNetBrut(parametri())), platitor(r));
    r[QStringLiteral("stimulente_sanatate")].setValue(x.sanatate);
    r[QStringLiteral("stimulente_cas")].setValue(x.cas);
    r[QStringLiteral("stimulente_somaj")].setValue(x.somaj);
    r[QStringLiteral("stimulente_impozit")].setValue(x.impozit);
    r[QStringLiteral("stimulente_nete")].setValue(x.net);
}

// --- other rights --------------------------------------------------------------------------------

TfAlteDrepturi::TfAlteDrepturi(Tdm &dm, QWidget *parent)
    : FereastraSalarizare(dm, "fAlteDrepturi", QStringLiteral("Alte drepturi"), QStringLiteral("Alte drepturi pentru : "),
                          {
                              {"DBEdit3", "Alte drepturi brute", "drepturibrute", 0, 0},
                              {"DBEdit12", "Debit luna aterioara", "debit_anterior", 0, 1},
                              {"DBEdit4", "Diferente", "diferente", 0, 2},
                              {"DBEdit6", "Diferente diurna", "diferentediurna", 0, 3},
                              {"DBEdit1", "Salariul 13", "salariul13", 0, 4},
                              {"DBEdit10", "Debit cas (cumulare)", "debit_cas", 0, 5},
                              {"DBEdit11", "Debit somaj  (cumulare)", "debit_somaj", 0, 6},
                              {"DBEdit16", "Debit sanatate  (cumulare)", "debit_sanatate", 0, 7},
                              {"DBEdit2", "Debit impozit", "debit_impozit", 0, 8},
                              {"DBEdit9", "Tichete cadou salariati", "tichete_cadou_salariati", 0, 9},
                              {"DBEdit5", "CASS din perioade anterioare virat in luna curenta", "cassperantv", 1, 0},
                              {"DBEdit7", "Salariul 13 acordat", "salariul13net", 1, 1},
                              {"DBEdit8", "Tichete cadou pentru copii", "tichete_cadou", 1, 2},
                              {"DBEdit13", "Gratuitati", "gratuitati", 1, 3},
                              {"DBEdit14", "Diferente spor simultan", "difsimultan", 1, 4},
                              {"DBEdit15", "Diferente spor rural", "difrural", 1, 5},
                          },
                          13, parent)
{
    setSizeGripEnabled(true);
    resize(900, 640);
}

} // namespace zv::personnel
