/*
 * Builds three staff lists and the functions that run them: staff by section with sums, people
 * hired or gone in the month, and people whose bonus percentage changed. Each Tipareste function
 * saves the state of the query it borrows, fills it, sets a period text where the report has one,
 * shows the report and closes the query. The reports read that query directly from their handlers,
 * so it must stay open on the right rows until arata returns. qManevra serves two of these reports
 * with different columns, so a report may run only on the rows opened for it. Counters and sums
 * are cleared in onStart and in the group headers, and grow in the detail handlers.
 */
#include "qrlistepersonal.h"

#include "grila.h"
#include <pastrare.h>

#include <deschideri.h>

#include <interogari.h>
#include <liniidetalii.h>
#include <udm.h>
#include <uextra_dm.h>

#include <dataset.h>

using namespace zv::report;
using zv::rtl::Decimal;

namespace zv::reports {

namespace {

constexpr double UnitatiPeMm = 3.78;
// Usable A4 widths at 3.78 units per mm: 184.6 mm gives about 698 upright and 271.6 mm about 1026
// on its side.
constexpr double LatimePortret = 698;
constexpr double LatimePeisaj = 1026; // A4 landscape inside margins of 12.7 mm

// Leaves tSectii on the section it found; TiparesteListaPersonal saves the position around the
// printing for this reason. When the id is not found the result is an empty string.
QString denumireSectie(Tdm &dm, const QVariant &id)
{
    return dm.tSectii.locate(QStringLiteral("id"), id) ? dm.tSectii[QStringLiteral("denumire")].asString() : QString();
}

// Joins the month name and the year with the given separator; with " - " and the year 2024 the
// text ends in " - 2024". The month number is used as the index as it is, with no 1 subtracted, so
// numeLuni must have an entry at that index.
QString perioada(Tdm &dm, const QString &intre)
{
    return dm.numeLuni.at(dm.luna) + intre + QString::number(dm.anul);
}

// Each name is at once a column of qCalcul and the name of its detail label; with s_ in front it
// names the section sum and with t_ the grand total. The position matters too: entry i is summed
// in m_sectie[i] and m_total[i] and printed in column i + 4, so a change of order here must be
// followed by the headings.
const char *const kSume[] = {"tarifar", "orelucrate", "salbrut", "salnet"};

} // namespace

TqListaPersonal::TqListaPersonal(Tdm &dm, Textra_dm &extra)
    : Report(QStringLiteral("qListaPersonal")), m_dm(dm), m_x(extra), m_rows(&extra.qCalcul)
{
    setPage(QPageSize::A4, QPageLayout::Landscape);
    setMargins(12.7, 12.7, 12.7, 12.7);
    setUnitsPerMm(UnitatiPeMm);
    setDefaultFont(fontRaport(10));
    setRowSource(&m_rows);

    // Nine bounds for eight columns. The four amounts occupy columns 4 to 7, so salnet, entry 3 of
    // kSume, lies between x[7] = 910 and x[8] = 1026.
    const double x[] = {0, 40, 120, 400, 600, 700, 800, 910, LatimePeisaj};
    Band *t = addBand(BandType::Title, QStringLiteral("QRBand1"), 104);
    eticheta(t, QStringLiteral("firma"), {4, 2, 600, 18}, QString(), 10, true);
    eticheta(t, QStringLiteral("QRLabel1"), {0, 24, LatimePeisaj, 24}, QStringLiteral("Lista personal"), 14, true, false,
             Qt::AlignHCenter);
    // The period is written here by TiparesteListaPersonal before the run; onStart leaves it
    // untouched.
    eticheta(t, QStringLiteral("QRLabel2"), {0, 50, LatimePeisaj, 18}, QString(), 10, true, false, Qt::AlignHCenter);
    t->addShape(QStringLiteral("linie"), {0, 74, LatimePeisaj, 1}, ShapeKind::HorizontalLine);
    const char *titluri[] = {"Crt", "Marca", "Nume si prenume", "Functia", "Sal.de incadrare", "Ore lucrate", "Venit brut",
                             "Salariul net"};
    for (int i = 0; i < 8; ++i)
        eticheta(t, QStringLiteral("h%1").arg(i), {x[i] + 2, 80, x[i + 1] - x[i] - 4, 18}, QString::fromLatin1(titluri[i]), 10,
                 true, false, i >= 4 ? Qt::AlignRight : Qt::AlignLeft);

    Band *g = addGroupHeader(QStringLiteral("QRGroup1"), QStringLiteral("idsectie"), 24);
    eticheta(g, QStringLiteral("sect"), {4, 2, 600, 18}, QString(), 10, true);
    g->addShape(QStringLiteral("linieg"), {0, 22, LatimePeisaj, 1}, ShapeKind::HorizontalLine);
    // Names the section and clears its four sums before the first of its rows is added.
    g->beforePrint = [this](Band &, bool &) {
        label(QStringLiteral("sect"))->setCaption(denumireSectie(m_dm, value(QStringLiteral("idsectie"))));
        m_sectie = {};
    };

    Band *d = addBand(BandType::Detail, QStringLiteral("QRBand3"), 20);
    d->addExpression(QStringLiteral("crt"), {x[0] + 2, 1, x[1] - x[0] - 4, 18}, QStringLiteral("RECORDNUMBER"))
        ->setAlignment(Qt::AlignRight);
    d->addField(QStringLiteral("marca"), {x[1] + 2, 1, x[2] - x[1] - 4, 18}, QStringLiteral("marca"))->setAlignment(Qt::AlignHCenter);
    eticheta(d, QStringLiteral("nume"), {x[2] + 2, 1, x[3] - x[2] - 4, 18}, QString())->setClip(true);
    d->addField(QStringLiteral("functia"), {x[3] + 2, 1, x[4] - x[3] - 4, 18}, QStringLiteral("functia"))->setClip(true);
    for (int i = 0; i < 4; ++i)
        eticheta(d, QString::fromLatin1(kSume[i]), {x[i + 4] + 2, 1, x[i + 5] - x[i + 4] - 4, 18}, QString(), 10, false, false,
                 Qt::AlignRight);
    d->beforePrint = [this](Band &, bool &) {
        const zv::data::DataSet &q = m_x.qCalcul;
        label(QStringLiteral("nume"))->setCaption(q[QStringLiteral("nume")].asString() + QLatin1Char(' ') +
                                                  q[QStringLiteral("prenume")].asString());
        // One pass prints the four values and adds them to the section and to the whole list. The
        // sums use the unformatted values. Hours worked are summed in the same way as the money
        // amounts, since they share the array.
        for (int i = 0; i < 4; ++i) {
            const Decimal v = q[QString::fromLatin1(kSume[i])].asDecimal();
            label(QString::fromLatin1(kSume[i]))->setCaption(FormatGeneral(v));
            m_sectie[size_t(i)] += v;
            m_total[size_t(i)] += v;
        }
    };

    Band *f = addGroupFooter(g, QStringLiteral("futer"), 24);
    f->addShape(QStringLiteral("linief"), {0, 1, LatimePeisaj, 1}, ShapeKind::HorizontalLine);
    // Spans the columns from Marca to Functia and is aligned right, ending at 40 + 556 = 596, just
    // before the first sum at 602.
    eticheta(f, QStringLiteral("totalsectie"), {x[1], 4, x[4] - x[1] - 4, 18}, QString(), 10, true, false, Qt::AlignRight);
    for (int i = 0; i < 4; ++i)
        eticheta(f, QStringLiteral("s_") + QString::fromLatin1(kSume[i]), {x[i + 4] + 2, 4, x[i + 5] - x[i + 4] - 4, 18}, QString(),
                 10, true, false, Qt::AlignRight);
    // Runs after the last row of the section and before the next header clears the sums; value()
    // still gives the id of the section just ended.
    f->beforePrint = [this](Band &, bool &) {
        label(QStringLiteral("totalsectie"))
            ->setCaption(QStringLiteral("TOTAL ") + denumireSectie(m_dm, value(QStringLiteral("idsectie"))));
        for (int i = 0; i < 4; ++i)
            label(QStringLiteral("s_") + QString::fromLatin1(kSume[i]))->setCaption(FormatGeneral(m_sectie[size_t(i)]));
    };

    Band *s = addBand(BandType::Summary, QStringLiteral("QRBand2"), 50);
    s->addShape(QStringLiteral("lini"), {0, 1, LatimePeisaj, 1}, ShapeKind::HorizontalLine);
    eticheta(s, QStringLiteral("QRLabel20"), {x[1] + 2, 4, 200, 18}, QStringLiteral("TOTAL"), 10, true);
    for (int i = 0; i < 4; ++i)
        eticheta(s, QStringLiteral("t_") + QString::fromLatin1(kSume[i]), {x[i + 4] + 2, 4, x[i + 5] - x[i + 4] - 4, 18}, QString(),
                 10, true, false, Qt::AlignRight);
    eticheta(s, QStringLiteral("listat"), {x[1] + 2, 28, 400, 14}, QString(), 8, false, true);
    s->beforePrint = [this](Band &, bool &) {
        for (int i = 0; i < 4; ++i)
            label(QStringLiteral("t_") + QString::fromLatin1(kSume[i]))->setCaption(FormatGeneral(m_total[size_t(i)]));
        label(QStringLiteral("listat"))->setCaption(ListatLa());
    };
    SubsolPagina(*this, QStringLiteral("Pagina: "), LatimePeisaj);

    onStart = [this](Report &) {
        // Clears the grand totals as well, which the group headers never do, so the same report
        // object can be run again.
        m_sectie = m_total = {};
        label(QStringLiteral("firma"))->setCaption(m_dm.tMonitor[QStringLiteral("numefirma")].asString());
    };
}

TqrAngajatiPlecati::TqrAngajatiPlecati(Tdm &dm) : Report(QStringLiteral("qrAngajatiPlecati")), m_dm(dm), m_rows(&dm.qManevra)
{
    setPage(QPageSize::A4, QPageLayout::Portrait);
    setMargins(12.7, 12.7, 12.7, 12.7);
    setUnitsPerMm(UnitatiPeMm);
    setDefaultFont(fontRaport(10));
    setRowSource(&m_rows);

    // Seven bounds for six columns. The footer and the summary reuse x[1] and x[3] to set their
    // texts and counts under the name and function columns.
    const double x[] = {0, 40, 230, 360, 500, 600, LatimePortret};
    Band *t = addBand(BandType::Title, QStringLiteral("QRBand1"), 84);
    eticheta(t, QStringLiteral("firma"), {0, 2, 500, 18}, QString(), 10, true);
    eticheta(t, QStringLiteral("an"), {500, 2, LatimePortret - 500, 18}, QString(), 10, false, false, Qt::AlignRight);
    eticheta(t, QStringLiteral("angajati"), {0, 28, LatimePortret, 20}, QStringLiteral("Persoane angajate/plecate in luna curenta"),
             11, true, false, Qt::AlignHCenter);
    const char *titluri[] = {"Nr.crt", "Nume", "Sectia", "Functia", "Data angajarii", "Data plecarii"};
    for (int i = 0; i < 6; ++i)
        eticheta(t, QStringLiteral("h%1").arg(i), {x[i] + 2, 62, x[i + 1] - x[i] - 4, 18}, QString::fromLatin1(titluri[i]), 9, true,
                 false, i >= 4 ? Qt::AlignRight : Qt::AlignLeft);

    // The rows must come ordered by angajat, because a group ends whenever its value changes;
    // mixed rows would produce repeated headings and split counts.
    Band *g = addGroupHeader(QStringLiteral("grup"), QStringLiteral("angajat"), 22);
    eticheta(g, QStringLiteral("tip"), {4, 2, 400, 18}, QString(), 10, true);
    g->beforePrint = [this](Band &, bool &) {
        // The angajat column holds a number that is compared with the current month: in month 3, a
        // row with 3 belongs to the people hired and a row with any other number to those gone. A
        // value that cannot be converted becomes 0 and so also falls among those gone. The footer
        // repeats the same test, and the two must stay alike for heading and total to agree.
        const bool angajati = value(QStringLiteral("angajat")).toInt() == m_dm.luna;
        label(QStringLiteral("tip"))->setCaption(angajati ? QStringLiteral("Persoane angajate") : QStringLiteral("Persoane plecate"));
        // The count restarts with each group, while m_total runs on to the summary.
        m_grup = 0;
    };

    Band *d = addBand(BandType::Detail, QStringLiteral("QRBand3"), 18);
    d->addExpression(QStringLiteral("crt"), {x[0] + 2, 1, x[1] - x[0] - 4, 16}, QStringLiteral("RECORDNUMBER"))
        ->setFont(fontRaport(8));
    eticheta(d, QStringLiteral("nume"), {x[1] + 2, 1, x[2] - x[1] - 4, 16}, QString(), 8)->setClip(true);
    d->addField(QStringLiteral("sectie"), {x[2] + 2, 1, x[3] - x[2] - 4, 16}, QStringLiteral("sectie"))->setFont(fontRaport(8));
    d->addField(QStringLiteral("denumire"), {x[3] + 2, 1, x[4] - x[3] - 4, 16}, QStringLiteral("denumire"))->setFont(fontRaport(8));
    eticheta(d, QStringLiteral("dataangajarii"), {x[4] + 2, 1, x[5] - x[4] - 4, 16}, QString(), 8, false, false, Qt::AlignRight);
    eticheta(d, QStringLiteral("dataplecarii"), {x[5] + 2, 1, x[6] - x[5] - 4, 16}, QString(), 8, false, false, Qt::AlignRight);
    d->beforePrint = [this](Band &, bool &) {
        const zv::data::DataSet &q = m_dm.qManevra;
        label(QStringLiteral("nume"))->setCaption(q[QStringLiteral("nume")].asString() + QStringLiteral("  ") +
                                                  q[QStringLiteral("prenume")].asString());
        // The labels carry the names of the date columns, so one loop serves both. A missing or
        // invalid date is printed as blank, as for somebody hired who has no leaving date.
        for (const char *c : {"dataangajarii", "dataplecarii"}) {
            const QDate data = q[QString::fromLatin1(c)].asDate();
            label(QString::fromLatin1(c))->setCaption(data.isValid() ? data.toString(QStringLiteral("dd.MM.yyyy")) : QString());
        }
        // Counts rows, not distinct persons: someone present in both groups adds 1 to each and 2
        // to the general total.
        ++m_grup;
        ++m_total;
    };

    Band *f = addGroupFooter(g, QStringLiteral("grupfuter"), 22);
    eticheta(f, QStringLiteral("tttip"), {x[1] + 2, 2, 300, 18}, QString(), 10, true);
    eticheta(f, QStringLiteral("numar"), {x[3], 2, 100, 18}, QString(), 10, true);
    f->beforePrint = [this](Band &, bool &) {
        // in the footer the row is the group's last one
        const bool angajati = value(QStringLiteral("angajat")).toInt() == m_dm.luna;
        label(QStringLiteral("tttip"))
            ->setCaption(angajati ? QStringLiteral("Total persoane angajate:") : QStringLiteral("Total persoane plecate:"));
        // m_grup is read before the next group's header sets it back to 0.
        label(QStringLiteral("numar"))->setCaption(QString::number(m_grup));
    };

    Band *s = addBand(BandType::Summary, QStringLiteral("QRBand2"), 46);
    eticheta(s, QStringLiteral("QRLabel10"), {x[1] + 2, 4, 300, 18}, QStringLiteral("TOTAL GENERAL"), 10, true);
    eticheta(s, QStringLiteral("total"), {x[3], 4, 100, 18}, QString(), 10, true);
    eticheta(s, QStringLiteral("listat"), {x[1] + 2, 26, 400, 14}, QString(), 8, false, true);
    s->beforePrint = [this](Band &, bool &) {
        label(QStringLiteral("total"))->setCaption(QString::number(m_total));
        // Only the wording changes: the prefix "Listat la " gets a colon, and the rest of the text
        // stays as ListatLa gives it.
        label(QStringLiteral("listat"))->setCaption(ListatLa().replace(QStringLiteral("Listat la "), QStringLiteral("Listat la: ")));
    };
    SubsolPagina(*this, QStringLiteral("Pagina"), LatimePortret);

    onStart = [this](Report &) {
        // Needed for a repeated run, since m_total is not reset anywhere else.
        m_grup = m_total = 0;
        label(QStringLiteral("firma"))->setCaption(m_dm.tMonitor[QStringLiteral("numefirma")].asString());
        label(QStringLiteral("an"))->setCaption(m_dm.tMonitor[QStringLiteral("anul")].asString());
    };
}

// The simplest of the three: it has no sums, so onStart only writes the company name, and the
// group footer is just a closing rule. The section name comes with each row, so printing does not
// look anything up in tSectii.
TqrListaVechime::TqrListaVechime(Tdm &dm) : Report(QStringLiteral("qrListaVechime")), m_dm(dm), m_rows(&dm.qManevra)
{
    setPage(QPageSize::A4, QPageLayout::Portrait);
    setMargins(12.7, 12.7, 12.7, 12.7);
    setUnitsPerMm(UnitatiPeMm);
    setDefaultFont(fontRaport(10));
    setRowSource(&m_rows);

    const double x[] = {0, 40, 120, 390, 590, LatimePortret};
    Band *t = addBand(BandType::Title, QStringLiteral("QRBand1"), 100);
    eticheta(t, QStringLiteral("firma"), {4, 2, 600, 18}, QString(), 10, true);
    eticheta(t, QStringLiteral("QRLabel1"), {0, 24, LatimePortret, 22}, QStringLiteral("Persoane cu sporul modificat"), 12, true,
             false, Qt::AlignHCenter);
    // Filled by TiparesteSporuriModificate with the bonus name and the period before the report is
    // shown.
    eticheta(t, QStringLiteral("QRLabel2"), {0, 48, LatimePortret, 18}, QString(), 10, true, false, Qt::AlignHCenter);
    t->addShape(QStringLiteral("linie"), {0, 72, LatimePortret, 1}, ShapeKind::HorizontalLine);
    const char *titluri[] = {"Crt", "Marca", "Nume si prenume", "Functia", "Procent nou"};
    for (int i = 0; i < 5; ++i)
        eticheta(t, QStringLiteral("h%1").arg(i), {x[i] + 2, 78, x[i + 1] - x[i] - 4, 18}, QString::fromLatin1(titluri[i]), 10,
                 true);

    // Groups break on the section name, so the rows must arrive sorted by it, and neighbouring
    // sections with the same name would print as one group.
    Band *g = addGroupHeader(QStringLiteral("QRGroup1"), QStringLiteral("denumire"), 24);
    g->addField(QStringLiteral("sectia"), {4, 2, 600, 18}, QStringLiteral("denumire"));
    g->addShape(QStringLiteral("linieg"), {0, 22, LatimePortret, 1}, ShapeKind::HorizontalLine);

    Band *d = addBand(BandType::Detail, QStringLiteral("QRBand3"), 20);
    d->addExpression(QStringLiteral("crt"), {x[0] + 2, 1, x[1] - x[0] - 4, 18}, QStringLiteral("RECORDNUMBER"))
        ->setAlignment(Qt::AlignRight);
    d->addField(QStringLiteral("marca"), {x[1] + 2, 1, x[2] - x[1] - 4, 18}, QStringLiteral("marca"))->setAlignment(Qt::AlignHCenter);
    eticheta(d, QStringLiteral("nume"), {x[2] + 2, 1, x[3] - x[2] - 4, 18}, QString())->setClip(true);
    d->addField(QStringLiteral("functia"), {x[3] + 2, 1, x[4] - x[3] - 4, 18}, QStringLiteral("functia"))->setClip(true);
    eticheta(d, QStringLiteral("procent"), {x[4] + 2, 1, x[5] - x[4] - 4, 18}, QString(), 10, false, false, Qt::AlignHCenter);
    d->beforePrint = [this](Band &, bool &) {
        const zv::data::DataSet &q = m_dm.qManevra;
        label(QStringLiteral("nume"))->setCaption(q[QStringLiteral("nume")].asString() + QLatin1Char(' ') +
                                                  q[QStringLiteral("prenume")].asString());
        // Formatted in the handler and not bound as a field, so that the percentage goes through
        // the same FormatGeneral as the amounts of the other lists.
        label(QStringLiteral("procent"))->setCaption(FormatGeneral(q[QStringLiteral("procent")].asDecimal()));
    };

    Band *f = addGroupFooter(g, QStringLiteral("futer"), 8);
    f->addShape(QStringLiteral("linief"), {0, 1, LatimePortret, 1}, ShapeKind::HorizontalLine);
    SubsolPagina(*this, QStringLiteral("Pagina: "), LatimePortret);

    onStart = [this](Report &) { label(QStringLiteral("firma"))->setCaption(m_dm.tMonitor[QStringLiteral("numefirma")].asString()); };
}

void TiparesteListaPersonal(Tdm &dm, Textra_dm &x, TqListaPersonal &r, const QList<int> &sectii, const ArataRaportFn &arata)
{
    // With no section chosen it returns before touching the query, and nothing is shown.
    if (sectii.isEmpty())
        return;
    // The guard must exist before the query is reopened, otherwise it would save the new state
    // instead of the caller's.
    QueryPastrata pastrat(x.qCalcul);
    DeschideListaPersonal(dm, x, sectii);
    // The report looks up section names by moving the cursor of tSectii; this guard puts the
    // position back. It is created last and so released first, before the query is restored.
    PozitiePastrata sectiiPastrate(dm.tSectii);
    r.label(QStringLiteral("QRLabel2"))->setCaption(perioada(dm, QStringLiteral(" - ")));
    arata(r);
    // Closes the list's rows while the guard is still alive; the saved state comes back only
    // afterwards, when the function returns. If arata throws, this line is skipped but both guards
    // are still released.
    x.qCalcul.close();
}

// Needs no guard for tSectii, because the rows carry the section name themselves. There is no
// period text to set either: the title speaks of the current month, and onStart fills in the year.
void TiparesteAngajatiPlecati(Tdm &dm, TqrAngajatiPlecati &r, const ArataRaportFn &arata)
{
    QueryPastrata pastrat(dm.qManevra);
    DeschideAngajatiPlecati(dm);
    arata(r);
    dm.qManevra.close();
}

// idspor selects the rows, while denumire is only printed, so the caller has to pass the name that
// belongs to that id.
void TiparesteSporuriModificate(Tdm &dm, TqrListaVechime &r, int idspor, const QString &denumire, const ArataRaportFn &arata)
{
    QueryPastrata pastrat(dm.qManevra);
    DeschideSporuriModificate(dm, idspor);
    // Here the month and year are parted by a single space, as the dash already separates them
    // from the bonus name. The label must be set before arata, since onStart does not write it.
    r.label(QStringLiteral("QRLabel2"))->setCaption(denumire + QStringLiteral("   -    ") + perioada(dm, QStringLiteral(" ")));
    arata(r);
    dm.qManevra.close();
}

} // namespace zv::reports
