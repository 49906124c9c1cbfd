/*
 * Prints the payroll documents: sheets, payslips, summaries, deduction lists and the difference
 * sheet. The functions share a pattern: guard the query and any cursor that will move, open the
 * rows, set the labels and flags the report leaves to its caller, call the preview, then close the
 * query. Sheets and slips repeat this for each section, while the summaries and lists show one
 * document for the whole selection. Because the report objects belong to the caller and may be
 * used again, switches are set both on and off instead of being assumed to hold their defaults.
 */
#include "tiparirerapoarte.h"

#include <pastrare.h>
#include "qrstatlichidare.h"
#include "qrstatlichidaretotal.h"
#include "qrfluturaslichidare.h"
#include "qrcentralizatorlichidare.h"
#include "qrliste.h"
#include "qrfluturasitabel.h"
#include "qruniv.h"

#include <company.h>
#include <udm.h>
#include <uextra_dm.h>

#include <dataset.h>
#include <messageboxes.h>

#include <optional>
#include <stdexcept>

namespace zv::reports {

QStringList LiniiItm(Tdm &dm)
{
    // Reads a field of the current tMonitor row. Trimming makes a field of blanks count as empty
    // in the tests below.
    const auto f = [&](const char *n) { return dm.tMonitor[QString::fromLatin1(n)].asString().trimmed(); };
    // the street always (its word too when it is empty), the other parts only when given
    QString sediu = QStringLiteral("Sediu: ") + f("localitate") + QStringLiteral(" str. ") + f("strada");
    // The order here is the order in the printed address. With nr "5", bloc, scara and apartament
    // empty and judet "X", the line ends in " nr. 5 jud. X".
    const std::pair<const char *, const char *> parti[] = {
        {"nr", " nr. "}, {"bloc", " bloc "}, {"scara", " sc. "}, {"apartament", " ap. "}, {"judet", " jud. "}};
    for (const auto &[camp, text] : parti)
        if (!f(camp).isEmpty())
            sediu += QString::fromLatin1(text) + f(camp);
    // The list has exactly three lines, which statePeSectii puts into the labels t1 to t3 by
    // index.
    return {sediu, QStringLiteral("CUI ") + f("cui") + QStringLiteral("  Reg.comert ") + f("registrucomertului"),
            QStringLiteral("cod ITM ") + f("coditm")};
}

namespace {

/// The section loop of the payroll sheets: `pregateste` sets what only one layout has.
bool statePeSectii(Tdm &dm, Textra_dm &x, zv::report::Report &stat, const QList<int> &sectii, bool copieItm,
                   const ArataRaportFn &arata, const std::function<void(const QString &denumire)> &pregateste,
                   const ProgresFn &progres = {})
{
    QueryPastrata calcul(x.qCalcul);
    PozitiePastrata pozitie(dm.tSectii);
    // Declared after the query's guard and so destroyed before it: the section reader is gone by
    // the time the query is put back.
    RanduriSectii randuri(x.qCalcul, sectii, int(dm.sortareListe));
    const QString luna = dm.numeLuni.at(dm.luna) + QStringLiteral(" - ") + QString::number(dm.anul);
    const QStringList itm = copieItm ? LiniiItm(dm) : QStringList();
    int facut = 0;
    for (int id : sectii) {
        if (!dm.tSectii.locate(QStringLiteral("id"), id)) {
            // A section that isn't found still counts as done, so the progress keeps in step with
            // the list. For three ids with the second missing, the calls report 0, 2 and finally 3
            // of 3.
            ++facut;
            continue;
        }
        const QString denumire = dm.tSectii[QStringLiteral("denumire")].asString();
        // The count passed is that of the sections finished before this one. A false answer stops
        // the run before this section's rows are opened, and the guards still restore everything.
        if (progres && !progres(facut++, int(sectii.size()), denumire))
            return false;
        randuri.deschide(id);
        stat.label(QStringLiteral("QRLabel2"))->setCaption(luna);
        stat.label(QStringLiteral("QRLabel49"))->setCaption(QStringLiteral("Total ") + denumire);
        for (int i = 0; i < 3; ++i) {
            zv::report::Label *t = stat.label(QStringLiteral("t%1").arg(i + 1));
            // Set in both directions, since the same report may have been printed earlier with the
            // opposite choice. The list of lines is empty when copieItm is off, so it is indexed
            // only when it is on.
            t->setEnabled(copieItm);
            t->setCaption(copieItm ? itm.at(i) : QString());
        }
        stat.label(QStringLiteral("Datal"))->setEnabled(dm.dataPeListe);
        // Runs after the common labels and before the preview, so a layout can still override what
        // was set above.
        pregateste(denumire);
        arata(stat);
        randuri.inchide();
    }
    // The closing call reports the full count, and its answer matters too: false makes the whole
    // run count as stopped, although the sheets were shown.
    return !progres || progres(int(sectii.size()), int(sectii.size()), QString());
}

} // namespace

bool TiparesteStatePlata(Tdm &dm, Textra_dm &x, TqrStatLichidare &stat, const QList<int> &sectii, bool copieItm,
                         const ArataRaportFn &arata, const ProgresFn &progres)
{
    const QString versiune = QStringLiteral("Editat cu Stipra Norvale versiunea %1.%2")
                                 .arg(Tdm::programVersionMajor())
                                 .arg(Tdm::programVersionMinor());
    return statePeSectii(dm, x, stat, sectii, copieItm, arata, [&](const QString &denumire) {
        stat.cuDetalii = dm.detaliiStat;
        // TiparesteStatDiferenta uses the same report class with this flag on, so the ordinary
        // sheet turns it off explicitly.
        stat.statDiferenta = false;
        stat.label(QStringLiteral("QRLabel157"))->setCaption(denumire + QStringLiteral(" - ") + dm.numeLuni.at(dm.luna) +
                                                            QLatin1Char(' ') + QString::number(dm.anul));
        stat.label(QStringLiteral("QRLabel163"))->setCaption(versiune);
    }, progres);
}

void TiparesteStatePlataUniv(Tdm &dm, Textra_dm &x, TqrStatLichidareUnivA3 &stat, const QList<int> &sectii, bool copieItm,
                             const ArataRaportFn &arata)
{
    // This layout has no labels or flags of its own to set, and no progress is passed, so the run
    // can't be stopped between sections.
    statePeSectii(dm, x, stat, sectii, copieItm, arata, [](const QString &) {});
}

namespace {

void totalGeneral(Tdm &dm, zv::report::Report &total, const ArataRaportFn &arata)
{
    // The total borrows the general-purpose query qManevra, which other documents here also use,
    // hence the guard around its text and state.
    QueryPastrata manevra(dm.qManevra);
    DeschideTotalGeneral(dm);
    arata(total);
    dm.qManevra.close();
}

} // namespace

void TiparesteTotalGeneral(Tdm &dm, TqrStatLichidareTotal &total, const ArataRaportFn &arata) { totalGeneral(dm, total, arata); }

void TiparesteTotalGeneral(Tdm &dm, TqrStatLichidareUnivA3Total &total, const ArataRaportFn &arata)
{
    totalGeneral(dm, total, arata);
}

void TiparesteStatePlataSiTotal(Tdm &dm, Textra_dm &x, TqrStatLichidare &stat, TqrStatLichidareTotal &total,
                                const QList<int> &sectii, bool copieItm, const ArataRaportFn &arata,
                                const ProgresFn &progres)
{
    // The total follows only a completed run; a stop during the sheets, or at the final progress
    // call, leaves it out.
    if (!TiparesteStatePlata(dm, x, stat, sectii, copieItm, arata, progres))
        return;
    // An empty list can also count as a completed run, so it has to be excluded here or a total
    // would appear without any sheet.
    if (!sectii.isEmpty())
        TiparesteTotalGeneral(dm, total, arata);
}

namespace {

/// The question before the payslips on pre-printed forms: true on OK.
bool IntrebareFormulare()
{
    zv::ui::Message m;
    m.type = zv::ui::MsgType::Confirmation;
    m.title = QStringLiteral("ATENTIE!");
    m.text = QStringLiteral("Listati in format autoimprimat. Imprimanat este pregatita?");
    m.buttons = zv::ui::Ok | zv::ui::Cancel;
    // Any answer other than OK counts as a refusal.
    return zv::ui::messageBoxes().show(m) == zv::ui::Answer::Ok;
}

void fluturasiPeSectii(Tdm &dm, Textra_dm &x, zv::report::Report &fluturas, const QList<int> &sectii,
                       const QList<int> &angajati, const ArataRaportFn &arata, const TiparesteFormulareFn &formulare,
                       const std::function<void()> &pregateste, const ProgresFn &progres = {})
{
    QueryPastrata calcul(x.qCalcul);
    const bool una = sectii.size() == 1;
    // Chosen employees count only together with a single section; with several sections the
    // selection is ignored and each section is read in full.
    const bool alesi = una && !angajati.isEmpty();
    // The query is narrowed before the section reader is built on it, and the guard above removes
    // the restriction at the end.
    if (alesi)
        DoarAngajatii(x.qCalcul, angajati);
    const QString luna = dm.numeLuni.at(dm.luna) + QStringLiteral(" - ") + QString::number(dm.anul);
    // A single section is read with 0 in place of the user's sort setting.
    RanduriSectii randuri(x.qCalcul, sectii, una ? 0 : int(dm.sortareListe));
    int facut = 0;
    for (int id : sectii) {
        // The section isn't looked up in dm.tSectii here, so the progress gets an empty name and
        // no id is skipped. A false answer ends the run without the closing call.
        if (progres && !progres(facut++, int(sectii.size()), QString()))
            return;
        randuri.deschide(id);
        pregateste();
        fluturas.label(QStringLiteral("QRLabel3"))->setCaption(luna);
        arata(fluturas);
        randuri.inchide();
        // Asked once per section, after its slips were shown and its rows closed. The question
        // comes last in the condition, so nobody is asked when the setting is off or no form
        // printer was given.
        if (dm.fluturasImprimat && formulare && IntrebareFormulare())
            formulare(id, alesi ? angajati : QList<int>());
    }
    if (progres)
        progres(int(sectii.size()), int(sectii.size()), QString());
}

} // namespace

void TiparesteFluturasi(Tdm &dm, Textra_dm &x, TqrFluturasLichidare &fluturas, const QList<int> &sectii,
                        const QList<int> &angajati, const ArataRaportFn &arata, const TiparesteFormulareFn &formulare,
                        const ProgresFn &progres)
{
    // The detail flag is copied from the settings before each section's preview, so it follows a
    // change made between two sections.
    fluturasiPeSectii(dm, x, fluturas, sectii, angajati, arata, formulare,
                      [&] { fluturas.cuDetalii = dm.detaliiFluturas; }, progres);
}

void TiparesteFluturasiUniv(Tdm &dm, Textra_dm &x, TqrFluturasLichidateUniv &fluturas, const QList<int> &sectii,
                            const QList<int> &angajati, const ArataRaportFn &arata, const TiparesteFormulareFn &formulare)
{
    fluturasiPeSectii(dm, x, fluturas, sectii, angajati, arata, formulare, [] {});
}

namespace {

void centralizator(Tdm &dm, Textra_dm &x, zv::report::Report &c, FelCentralizator fel, const QList<int> &sectii,
                   const ArataRaportFn &arata)
{
    zv::data::Query &q = x.qCentralizator;
    QueryPastrata pastrat(q);
    // All the chosen sections go into one opening, so the summary is a single document with a
    // single preview.
    DeschideCentralizator(dm, x, fel, sectii);
    c.label(QStringLiteral("QRLabel2"))->setCaption(dm.numeLuni.at(dm.luna) + QStringLiteral(" - ") + QString::number(dm.anul));
    c.label(QStringLiteral("Datal"))->setEnabled(dm.dataPeListe);
    arata(c);
    q.close();
}

} // namespace

void TiparesteCentralizator(Tdm &dm, Textra_dm &x, TqrCentralizatorLichidare &c, FelCentralizator fel,
                            const QList<int> &sectii, const ArataRaportFn &arata)
{
    centralizator(dm, x, c, fel, sectii, arata);
}

void TiparesteCentralizator(Tdm &dm, Textra_dm &x, TqrCentralizatorLichidareUnivA3 &c, FelCentralizator fel,
                            const QList<int> &sectii, const ArataRaportFn &arata)
{
    centralizator(dm, x, c, fel, sectii, arata);
}

void TiparesteDesfasuratorSporuri(Tdm &dm, Textra_dm &x, TqrDetaliiSporuri &r, FelCentralizator fel,
                                  const QList<int> &sectii, const ArataRaportFn &arata)
{
    zv::data::Query &q = x.qDesfasuratorSporuri;
    QueryPastrata pastrat(q);
    // The bonus types' cursor is guarded as well as the query, so the caller finds its current row
    // unchanged.
    PozitiePastrata sporuri(dm.tSporuri);
    DeschideDesfasuratorSporuri(dm, x, fel, sectii);
    // Assigned on each call, before the preview, so that a report reused for another kind of
    // breakdown doesn't keep the previous grouping.
    r.peTipuri = fel == FelCentralizator::TipuriPersonal;
    r.label(QStringLiteral("QRLabel3"))->setCaption(dm.numeLuni.at(dm.luna) + QStringLiteral(" - ") + QString::number(dm.anul));
    arata(r);
    q.close();
}

void TiparesteBorderouRetineri(Tdm &dm, Textra_dm &x, TqrBorderouRetineri &r, FelBorderou fel, int idretinere,
                               const QList<int> &sectii, const PunctLucru &punct, const ArataRaportFn &arata)
{
    zv::data::Query &q = x.qBorderouRetinere;
    QueryPastrata pastrat(q);
    PozitiePastrata retineri(dm.tRetineri);
    PozitiePastrata sectiiPastrate(dm.tSectii);
    DeschideBorderouRetineri(dm, x, fel, idretinere, sectii, punct.id);
    // The search moves the cursor of dm.tRetineri, which is why it is guarded above. An id that
    // isn't found gives an empty title, and the list is still shown.
    const QString denumire = dm.tRetineri.locate(QStringLiteral("id"), idretinere)
        ? dm.tRetineri[QStringLiteral("denumire")].asString()
        : QString();
    r.label(QStringLiteral("retinere"))->setCaption(denumire);
    r.label(QStringLiteral("QRLabel2"))->setCaption(dm.numeLuni.at(dm.luna) + QStringLiteral(" - ") + QString::number(dm.anul));
    zv::report::Label *dreapta = r.label(QStringLiteral("QRLabel8"));
    // The right-hand label appears for two kinds only: medical leave shows the fixed text, work
    // points show the name of the point. For the other kinds it gets the fixed text too, but stays
    // hidden.
    dreapta->setEnabled(fel == FelBorderou::ConcediiAsigurari || fel == FelBorderou::PuncteLucru);
    dreapta->setCaption(fel == FelBorderou::PuncteLucru ? punct.denumire : QStringLiteral("medicale asigurari"));
    const bool debit = fel != FelBorderou::PuncteLucru;
    // These four items are switched as a group, off for the work point list and on again for the
    // other kinds, so a reused report gets them back.
    for (const char *n : {"h5", "v5", "f5", "s5"})
        r.item(QString::fromLatin1(n))->setEnabled(debit);
    arata(r);
    q.close();
}

void TiparesteListaPlata(Tdm &dm, TqrListaPlata &r, const QList<int> &sectii, const ArataRaportFn &arata)
{
    QueryPastrata pastrat(dm.qManevra);
    PozitiePastrata sectiiPastrate(dm.tSectii);
    // The list covers all the sections in one opening and one preview, unlike the sheets printed
    // section by section.
    DeschideListaPlata(dm, sectii);
    r.label(QStringLiteral("luna"))->setCaption(QStringLiteral("pentru luna  ") + dm.numeLuni.at(dm.luna) + QLatin1Char(' ') +
                                                QString::number(dm.anul));
    arata(r);
    dm.qManevra.close();
}

namespace {

// The helper sees the document only as a Report, so the running number of the concrete class is
// passed separately, by reference.
void fluturasiTabel(Tdm &dm, zv::report::Report &f, int &nrCurent, const QList<int> &sectii, const ArataRaportFn &arata,
                    const CitireSectie &citire)
{
    QueryPastrata manevra(dm.qManevra);
    PozitiePastrata pozitie(dm.tSectii);
    for (int id : sectii) {
        if (!dm.tSectii.locate(QStringLiteral("id"), id))
            continue;
        DeschideSectie(dm, dm.qManevra, citire, id);
        // The numbering restarts at 1 for each section and has to be set before the preview, which
        // would otherwise go on from the previous section's last number.
        nrCurent = 1;
        arata(f);
        dm.qManevra.close();
    }
}

} // namespace

void TiparesteFluturasiKerlado(Tdm &dm, TqrFlutKerlado &f, const QList<int> &sectii, const ArataRaportFn &arata)
{
    // The two slip layouts differ here only in the reading they ask for: true for this one, false
    // for the next. Each report has to keep its own value.
    fluturasiTabel(dm, f, f.nrCurent, sectii, arata, CitireFluturasiTabel(dm, true));
}

void TiparesteFluturasiVistrel(Tdm &dm, TqrFlutVistrel &f, const QList<int> &sectii, const ArataRaportFn &arata)
{
    fluturasiTabel(dm, f, f.nrCurent, sectii, arata, CitireFluturasiTabel(dm, false));
}

void TiparesteStatDiferenta(Tdm &dm, Textra_dm &x, TqrStatLichidare &stat, const QList<int> &sectii,
                            const QString &schemaComparata, const ArataRaportFn &arata)
{
    // Checked before the guards and before any reading is built, so a refused name leaves the
    // query and the report as they were.
    if (!zv::core::isCompanySchemaName(schemaComparata))
        throw std::invalid_argument("Schema comparata nu este o schema de firma.");
    QueryPastrata calcul(x.qCalcul);
    PozitiePastrata pozitie(dm.tSectii);
    // Takes the sheet out of difference mode on every way out, including an exception from the
    // preview. Without it, the next user of the same report object could still find the compared
    // schema set.
    struct Mod {
        TqrStatLichidare &s;
        ~Mod()
        {
            s.statDiferenta = false;
            s.schemaComparata.clear();
        }
    } mod{stat};
    const CitireSectie citire = CitireStatDiferenta(dm, schemaComparata);
    const QString versiune = QStringLiteral("Editat cu Stipra Norvale versiunea %1.%2")
                                 .arg(Tdm::programVersionMajor())
                                 .arg(Tdm::programVersionMinor());
    for (int id : sectii) {
        if (!dm.tSectii.locate(QStringLiteral("id"), id))
            continue;
        const QString denumire = dm.tSectii[QStringLiteral("denumire")].asString();
        DeschideSectie(dm, x.qCalcul, citire, id);
        // An earlier ordinary sheet may have switched these address lines on, so they are hidden
        // explicitly.
        for (int i = 1; i <= 3; ++i)
            stat.label(QStringLiteral("t%1").arg(i))->setEnabled(false);
        stat.cuDetalii = dm.detaliiStat;
        stat.label(QStringLiteral("Datal"))->setEnabled(dm.dataPeListe);
        stat.label(QStringLiteral("QRLabel2"))->setCaption(dm.numeLuni.at(dm.luna) + QStringLiteral(" - ") + QString::number(dm.anul));
        stat.label(QStringLiteral("QRLabel49"))->setCaption(QStringLiteral("Total ") + denumire);
        stat.label(QStringLiteral("QRLabel157"))->setCaption(denumire + QStringLiteral(" - ") + dm.numeLuni.at(dm.luna) +
                                                            QLatin1Char(' ') + QString::number(dm.anul));
        stat.label(QStringLiteral("QRLabel163"))->setCaption(versiune);
        // Difference mode is switched on only around the preview, after the rows are open; both
        // the flag and the schema name must be in place when the report is shown.
        stat.statDiferenta = true;
        stat.schemaComparata = schemaComparata;
        arata(stat);
        stat.statDiferenta = false;
        x.qCalcul.close();
    }
}

} // namespace zv::reports
