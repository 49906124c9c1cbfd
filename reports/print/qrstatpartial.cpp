/*
 * Lays out three kinds of A3 landscape reports over `dm.qManevra`, two statements and a
 * centralizer by section, and runs the one chosen. The constructors only build bands and install
 * handlers; in a run these fill the labels from the current row and add up the totals that
 * `onStart` clears. `TiparesteAlteState` writes the title, period and section into labels the
 * layout leaves blank or with a default, opens the query and shows the report. The reports read
 * the same query, so it must be opened for one report at a time, after the labels are set or
 * before `arata` at the latest.
 */
#include "qrstatpartial.h"

#include "grila.h"
#include <pastrare.h>

#include <deschideri.h>

#include <liniidetalii.h>
#include <udm.h>

#include <dataset.h>

using namespace zv::report;
using zv::rtl::Decimal;

namespace zv::reports {

namespace {

constexpr double UnitatiPeMm = 3.78;
constexpr double Latime = 1491; // A3 landscape inside margins of 12.7 mm

// Page setup common to the three reports. `Latime` is derived from this size and these margins:
// (420 - 25.4) * 3.78 is about 1491.
void pagina(Report &r)
{
    r.setPage(QPageSize::A3, QPageLayout::Landscape);
    r.setMargins(12.7, 12.7, 12.7, 12.7);
    r.setUnitsPerMm(UnitatiPeMm);
    r.setDefaultFont(fontRaport(9));
    r.setFirstPageHeader(true);
    r.setLastPageFooter(true);
}

/// The title band: company, title, period, the section's name (statements), the captions.
Band *titlu(Report &r, const QString &titluDesign, bool cuSectie, const QList<std::pair<double, const char *>> &coloane)
{
    // The extra 20 units make room for the section's name, and the captions below move down by the
    // same amount.
    Band *t = r.addBand(BandType::Title, QStringLiteral("QRBand1"), cuSectie ? 118 : 98);
    eticheta(t, QStringLiteral("firma"), {0, 2, 700, 18}, QString(), 10, true, true);
    eticheta(t, QStringLiteral("titlu"), {0, 24, Latime, 22}, titluDesign, 12, true, false, Qt::AlignHCenter);
    eticheta(t, QStringLiteral("luna"), {0, 48, Latime, 18}, QString(), 10, false, false, Qt::AlignHCenter);
    const double y = cuSectie ? 92 : 72;
    if (cuSectie)
        eticheta(t, QStringLiteral("sectia"), {0, 70, 800, 18}, QString(), 10, true, true);
    t->addShape(QStringLiteral("linie"), {0, y - 2, Latime, 1}, ShapeKind::HorizontalLine);
    // The last pair of `coloane` gives only the right edge, so n pairs make n - 1 captions. Edges
    // 0 and 60 give a label at 2 with width 56. From the fifth caption on the text is
    // right-aligned, over the amounts.
    for (int i = 0; i + 1 < coloane.size(); ++i)
        eticheta(t, QStringLiteral("h%1").arg(i), {coloane[i].first + 2, y, coloane[i + 1].first - coloane[i].first - 4, 18},
                 QString::fromLatin1(coloane[i].second), 9, true, false, i >= 4 ? Qt::AlignRight : Qt::AlignLeft);
    t->addShape(QStringLiteral("linie2"), {0, y + 22, Latime, 1}, ShapeKind::HorizontalLine);
    return t;
}

QString fmt(const Decimal &v) { return FormatGeneral(v); }

Decimal d(const zv::data::DataSet &q, const char *c) { return q[QString::fromLatin1(c)].asDecimal(); }

/// The detail band's value labels `valori`, from column `prima` of `x` on (amounts right-aligned
/// from the third).
void valoriRand(Band *dt, const QList<std::pair<double, const char *>> &x, int prima, const QList<const char *> &valori)
{
    // The label takes the name given in `valori`, which the handlers use to find it. `x` needs at
    // least prima + valori.size() + 1 entries, because the width comes from the next edge: with
    // prima = 2 the third name, `incadrare`, runs from x[4] = 700 to x[5] = 890.
    for (int i = 0; i < valori.size(); ++i)
        eticheta(dt, QString::fromLatin1(valori[i]), {x[i + prima].first + 2, 1, x[i + prima + 1].first - x[i + prima].first - 4, 18},
                 QString(), 9, false, false, i >= 2 ? Qt::AlignRight : Qt::AlignLeft)
            ->setClip(true);
}

/// The name and function of the statement's row.
void numeFunctie(Report &r, const zv::data::DataSet &q)
{
    // Needs the labels `nume` and `functia`, which both statements create through `valoriRand`.
    r.label(QStringLiteral("nume"))->setCaption(q[QStringLiteral("nume")].asString() + QLatin1Char(' ') + q[QStringLiteral("prenume")].asString());
    r.label(QStringLiteral("functia"))->setCaption(q[QStringLiteral("functia")].asString());
}

// Called from `onStart`, so the company is read again for every run and not fixed when the report
// is built.
void antet(Report &r, Tdm &dm)
{
    r.label(QStringLiteral("firma"))->setCaption(dm.tMonitor[QStringLiteral("numefirma")].asString());
}

} // namespace

TqrStatPartial::TqrStatPartial(Tdm &dm) : Report(QStringLiteral("qrStatPartial")), m_dm(dm), m_rows(&dm.qManevra)
{
    pagina(*this);
    setRowSource(&m_rows);
    const QList<std::pair<double, const char *>> x{{0, " Nr.crt."}, {60, "Marca"}, {140, "Nume si prenume"}, {420, "Functia suplinita"},
                                                   {700, "Salariul functiei suplinite"}, {890, "Lei/ora"}, {990, "Ore curs"},
                                                   {1090, "Ore seminar"}, {1200, "Total ore"}, {1320, "Suma bruta"}, {Latime, ""}};
    titlu(*this, QStringLiteral("STAT PLATA  CU ORA"), true, x);
    // Groups the lines of one person. The subtotal is right only if the rows of a `marca` come one
    // after another.
    Band *g = addGroupHeader(QStringLiteral("QRGroup1"), QStringLiteral("marca"), 3);
    g->addShape(QStringLiteral("linieg"), {0, 1, Latime, 1}, ShapeKind::HorizontalLine);

    Band *dt = addBand(BandType::Detail, QStringLiteral("QRBand2"), 20);
    dt->addExpression(QStringLiteral("crt"), {x[0].first + 2, 1, x[1].first - 4, 18}, QStringLiteral("RECORDNUMBER"));
    dt->addField(QStringLiteral("marca"), {x[1].first + 2, 1, x[2].first - x[1].first - 4, 18}, QStringLiteral("marca"));
    valoriRand(dt, x, 2, {"nume", "functia", "incadrare", "rata", "ore", "oreseminar", "totalore", "suma"});
    dt->beforePrint = [this](Band &, bool &) {
        const zv::data::DataSet &q = m_dm.qManevra;
        numeFunctie(*this, q);
        label(QStringLiteral("incadrare"))->setCaption(fmt(d(q, "incadrare")));
        // The hourly rate is not a field of the row: it is worked out from the salary, the norm of
        // hours and the `cu115` flag.
        label(QStringLiteral("rata"))->setCaption(TarifOrar(d(q, "incadrare"), q[QStringLiteral("orenorma")].asInteger(),
                                                            q[QStringLiteral("cu115")].asBoolean()).trimmed());
        const Decimal ore = d(q, "ore"), sem = d(q, "oreseminar"), suma = d(q, "suma");
        label(QStringLiteral("ore"))->setCaption(fmt(ore));
        label(QStringLiteral("oreseminar"))->setCaption(fmt(sem));
        // Course hours count twice and seminar hours once: 10 and 6 give 26.
        label(QStringLiteral("totalore"))->setCaption(fmt(Decimal(2) * ore + sem));
        label(QStringLiteral("suma"))->setCaption(fmt(suma));
        // Two sums side by side: the subtotal is cleared at each change of person, while `m_total`
        // lasts for the whole run.
        m_subtotal += suma;
        m_total[0] += ore;
        m_total[1] += sem;
        m_total[2] += suma;
    };
    // Counted after the line is printed, so the footer finds the number of lines of the person it
    // closes.
    dt->afterPrint = [this](Band &, bool) { ++nrRanduri; };

    Band *f = addGroupFooter(g, QStringLiteral("subtotal"), 24);
    eticheta(f, QStringLiteral("stotal"), {x[8].first, 3, 100, 18}, QStringLiteral("Total"), 9, true);
    eticheta(f, QStringLiteral("ssuma"), {x[9].first + 2, 3, Latime - x[9].first - 4, 18}, QString(), 9, true, false, Qt::AlignRight);
    f->addShape(QStringLiteral("linief"), {x[8].first, 1, Latime - x[8].first, 1}, ShapeKind::HorizontalLine);
    f->beforePrint = [this](Band &b, bool &print) {
        // a person with a single line gets no subtotal
        print = nrRanduri > 1;
        // With rows for 12, 12 and 15, the footer after the second row sees a count of 2 and
        // prints at height 24; after the third it sees 1, stays off and shrinks to 1 unit.
        b.setHeight(print ? 24 : 1);
        label(QStringLiteral("ssuma"))->setCaption(fmt(m_subtotal));
        // Done for a hidden footer too; otherwise the amount of a person with a single line would
        // slip into the next subtotal. The count is cleared only after `print` has been decided
        // from it.
        m_subtotal = Decimal();
        nrRanduri = 0;
    };

    Band *s = addBand(BandType::Summary, QStringLiteral("QRBand3"), 48);
    s->addShape(QStringLiteral("linies"), {0, 1, Latime, 1}, ShapeKind::HorizontalLine);
    eticheta(s, QStringLiteral("tg"), {x[2].first, 4, 300, 20}, QStringLiteral("Total general:"), 12, true);
    const char *totaluri[] = {"t_ore", "t_oreseminar", "t_totalore", "t_suma"};
    // The totals stand under their columns: i + 6 starts at x[6] = 990, the course hours, and ends
    // with the amount at x[9] = 1320.
    for (int i = 0; i < 4; ++i)
        eticheta(s, QString::fromLatin1(totaluri[i]), {x[i + 6].first + 2, 6, x[i + 7].first - x[i + 6].first - 4, 18}, QString(), 9,
                 true, false, Qt::AlignRight);
    eticheta(s, QStringLiteral("listat"), {x[2].first, 28, 400, 14}, QString(), 8, false, true);
    s->beforePrint = [this](Band &, bool &) {
        label(QStringLiteral("t_ore"))->setCaption(fmt(m_total[0]));
        label(QStringLiteral("t_oreseminar"))->setCaption(fmt(m_total[1]));
        // Worked out from the two sums; as the formula is linear, the result equals the sum of the
        // total hours on the lines.
        label(QStringLiteral("t_totalore"))->setCaption(fmt(Decimal(2) * m_total[0] + m_total[1]));
        label(QStringLiteral("t_suma"))->setCaption(fmt(m_total[2]));
        label(QStringLiteral("listat"))->setCaption(ListatLa());
    };
    SubsolPagina(*this, QStringLiteral("Pagina"), Latime);
    onStart = [this](Report &) {
        antet(*this, m_dm);
        // The counter is public and can be changed from outside between runs, so a run doesn't
        // rely on what it finds there.
        nrRanduri = 0;
        m_subtotal = Decimal();
        m_total = {};
    };
    onEnd = [this](Report &) { nrRanduri = 0; };
}

TqrStatPartialCumul::TqrStatPartialCumul(Tdm &dm) : Report(QStringLiteral("qrStatPartialCumul")), m_dm(dm), m_rows(&dm.qManevra)
{
    pagina(*this);
    setRowSource(&m_rows);
    const QList<std::pair<double, const char *>> x{{0, " Nr.crt."}, {60, "Nume si prenume"}, {400, "Functia cumul"},
                                                   {750, "Salariul baza cumul"}, {950, "Procent cumul"}, {1100, "Ore cumul"},
                                                   {1250, "Suma bruta"}, {Latime, ""}};
    titlu(*this, QStringLiteral("STAT PLATA CUMUL"), true, x);
    Band *dt = addBand(BandType::Detail, QStringLiteral("QRBand2"), 20);
    dt->addExpression(QStringLiteral("crt"), {2, 1, x[1].first - 4, 18}, QStringLiteral("RECORDNUMBER"));
    // Starts at column 1, as this statement has no `marca` column: six names need the eight edges
    // of `x`.
    valoriRand(dt, x, 1, {"nume", "functia", "incadrare", "prspor1", "ore", "suma"});
    dt->beforePrint = [this](Band &, bool &) {
        const zv::data::DataSet &q = m_dm.qManevra;
        numeFunctie(*this, q);
        // These four names are at once the fields of the query and the labels made by
        // `valoriRand`; renaming one side breaks the match.
        for (const char *c : {"incadrare", "prspor1", "ore", "suma"})
            label(QString::fromLatin1(c))->setCaption(fmt(d(q, c)));
        // Only hours and amount are totalled; salary and percentage have no meaning as sums, so
        // they get no label in the summary.
        m_total[0] += d(q, "ore");
        m_total[1] += d(q, "suma");
    };
    Band *s = addBand(BandType::Summary, QStringLiteral("QRBand3"), 48);
    s->addShape(QStringLiteral("linies"), {0, 1, Latime, 1}, ShapeKind::HorizontalLine);
    eticheta(s, QStringLiteral("tg"), {x[1].first, 4, 300, 20}, QStringLiteral("Total:"), 12, true);
    eticheta(s, QStringLiteral("t_ore"), {x[5].first + 2, 6, x[6].first - x[5].first - 4, 18}, QString(), 9, true, false, Qt::AlignRight);
    eticheta(s, QStringLiteral("t_suma"), {x[6].first + 2, 6, Latime - x[6].first - 4, 18}, QString(), 9, true, false, Qt::AlignRight);
    eticheta(s, QStringLiteral("listat"), {x[1].first, 28, 400, 14}, QString(), 8, false, true);
    s->beforePrint = [this](Band &, bool &) {
        label(QStringLiteral("t_ore"))->setCaption(fmt(m_total[0]));
        label(QStringLiteral("t_suma"))->setCaption(fmt(m_total[1]));
        label(QStringLiteral("listat"))->setCaption(ListatLa());
    };
    SubsolPagina(*this, QStringLiteral("Pagina"), Latime);
    onStart = [this](Report &) {
        antet(*this, m_dm);
        m_total = {};
    };
}

// One layout in two variants. With `cuSeminar` a line has four values (hours, seminar, total
// hours, amount), without it two (hours, amount). The flag also picks the report's name and the
// edges, and `x` must keep nv + 4 entries: three leading columns, the values and the closing edge,
// so 8 or 6.
TqrCentralizatorPartial::TqrCentralizatorPartial(Tdm &dm, bool cuSeminar)
    : Report(cuSeminar ? QStringLiteral("qrCentralizatorPartial") : QStringLiteral("qrCentralizatorPartialCumul")), m_dm(dm),
      m_cuSeminar(cuSeminar), m_rows(&dm.qManevra)
{
    pagina(*this);
    setRowSource(&m_rows);
    const QList<std::pair<double, const char *>> x =
        cuSeminar ? QList<std::pair<double, const char *>>{{0, " Nr.crt."}, {60, "Sectia"}, {560, ""}, {700, "Ore curs"},
                                                            {850, "Ore seminar"}, {1000, "Total ore"}, {1150, "Suma bruta"}, {1350, ""}}
                  : QList<std::pair<double, const char *>>{{0, " Nr.crt."}, {60, "Sectia"}, {560, ""}, {700, "Ore cumul"},
                                                            {850, "Suma bruta"}, {1000, ""}};
    titlu(*this, QString(), false, x);
    const int nv = cuSeminar ? 4 : 2;
    const char *const linii[] = {"Interni", "Externi", "Totlal"};
    const auto adaugaLinii = [&](Band *b, const QString &prefix, double y0) {
        for (int l = 0; l < 3; ++l) {
            eticheta(b, prefix + QStringLiteral("c%1").arg(l), {x[2].first + 2, y0 + l * 18, x[3].first - x[2].first - 4, 16},
                     QString::fromLatin1(linii[l]), 9, l == 2);
            for (int v = 0; v < nv; ++v)
                eticheta(b, prefix + QStringLiteral("v%1_%2").arg(l).arg(v), {x[v + 3].first + 2, y0 + l * 18, x[v + 4].first - x[v + 3].first - 4, 16},
                         QString(), 9, l == 2, false, Qt::AlignRight);
        }
    };
    Band *dt = addBand(BandType::Detail, QStringLiteral("QRBand2"), 58);
    dt->addShape(QStringLiteral("linied"), {0, 0, Latime, 1}, ShapeKind::HorizontalLine);
    dt->addExpression(QStringLiteral("crt"), {2, 2, x[1].first - 4, 16}, QStringLiteral("RECORDNUMBER"));
    dt->addField(QStringLiteral("denumire"), {x[1].first + 2, 2, x[2].first - x[1].first - 4, 16}, QStringLiteral("denumire"))->setClip(true);
    adaugaLinii(dt, QStringLiteral("d_"), 2);
    // the values of one line: hours, (seminar, total hours,) amount
    const auto scrie = [this, nv](const QString &prefix, int l, const Decimal &ore, const Decimal &sem, const Decimal &suma) {
        QList<Decimal> v{ore};
        // The list must end up with exactly `nv` values, in the order of the columns; the loop
        // below reads that many.
        if (m_cuSeminar)
            v << sem << Decimal(2) * ore + sem;
        v << suma;
        for (int i = 0; i < nv; ++i)
            label(prefix + QStringLiteral("v%1_%2").arg(l).arg(i))->setCaption(fmt(v[i]));
    };
    dt->beforePrint = [this, scrie](Band &, bool &) {
        const zv::data::DataSet &q = m_dm.qManevra;
        const std::array<Decimal, 6> r{d(q, "ore1"), d(q, "oreseminar1"), d(q, "suma1"), d(q, "ore2"), d(q, "oreseminar2"), d(q, "suma2")};
        scrie(QStringLiteral("d_"), 0, r[0], r[1], r[2]);
        scrie(QStringLiteral("d_"), 1, r[3], r[4], r[5]);
        scrie(QStringLiteral("d_"), 2, r[0] + r[3], r[1] + r[4], r[2] + r[5]);
        for (size_t i = 0; i < 6; ++i)
            m_total[i] += r[i];
    };
    Band *s = addBand(BandType::Summary, QStringLiteral("QRBand3"), 78);
    s->addShape(QStringLiteral("linies"), {0, 0, Latime, 1}, ShapeKind::HorizontalLine);
    eticheta(s, QStringLiteral("tg"), {x[1].first + 2, 2, 300, 18}, QStringLiteral("Total:"), 10, true);
    adaugaLinii(s, QStringLiteral("t_"), 2);
    eticheta(s, QStringLiteral("listat"), {x[1].first + 2, 60, 400, 14}, QString(), 8, false, true);
    s->beforePrint = [this, scrie](Band &, bool &) {
        // Same split as on the detail lines: `m_total` keeps the six values in the order of `r`,
        // so the combined line is derived here and not accumulated.
        const auto &t = m_total;
        scrie(QStringLiteral("t_"), 0, t[0], t[1], t[2]);
        scrie(QStringLiteral("t_"), 1, t[3], t[4], t[5]);
        scrie(QStringLiteral("t_"), 2, t[0] + t[3], t[1] + t[4], t[2] + t[5]);
        label(QStringLiteral("listat"))->setCaption(ListatLa());
    };
    SubsolPagina(*this, QStringLiteral("Pagina"), Latime);
    onStart = [this](Report &) {
        antet(*this, m_dm);
        m_total = {};
    };
}

void TiparesteAlteState(Tdm &dm, DocumenteAlteSume &docs, const AlegereAlteState &a, const QList<int> &sectii,
                        const ArataRaportFn &arata)
{
    zv::data::Query &q = dm.qManevra;
    // `qManevra` is reused for these documents and `locate` below moves `tSectii`, so both guards
    // are set up before the first change. As locals they end after the `close` calls, on the early
    // return as well.
    QueryPastrata pastrat(q);
    PozitiePastrata sectiiPastrate(dm.tSectii);
    q.close();
    const bool cumul = a.fel == FelAlteSume::Cumul;
    const QString luna = QStringLiteral("pentru luna ") + dm.numeLuni.at(dm.luna) + QLatin1Char(' ') + QString::number(dm.anul);
    if (a.ce == AlegereAlteState::Ce::State) {
        Report &r = cumul ? static_cast<Report &>(docs.statCumul) : static_cast<Report &>(docs.stat);
        // The same statement serves the kinds other than `Cumul`, so its title depends on the
        // choice; the `Cumul` one keeps the title of its layout.
        if (!cumul)
            r.label(QStringLiteral("titlu"))->setCaption(TitluStatPartial(a.fel));
        r.label(QStringLiteral("luna"))->setCaption(luna);
        docs.stat.nrRanduri = 0;
        for (int sectie : sectii) {
            // A section for which the opening returns false is skipped without a preview; the
            // others are shown one by one, each as a run of its own with its own totals.
            if (!DeschideStatPartial(dm, sectie, a.fel))
                continue;
            // A section not found in `tSectii` is still printed, with an empty name. The label is
            // written each time, so the name of the previous section can't remain.
            const QString denumire =
                dm.tSectii.locate(QStringLiteral("id"), sectie) ? dm.tSectii[QStringLiteral("denumire")].asString() : QString();
            r.label(QStringLiteral("sectia"))->setCaption(denumire);
            arata(r);
        }
        q.close();
        return;
    }
    Report &r = cumul ? static_cast<Report &>(docs.centralizatorCumul) : static_cast<Report &>(docs.centralizator);
    const bool general = a.ce == AlegereAlteState::Ce::CentralizatorGeneral;
    QString titlu;
    // The titles by section end in " - " because the name from `denumirePunct` is appended after
    // the switch. There is no default: a new kind without a case would print only that name, or
    // nothing in the general form.
    switch (a.fel) {
    case FelAlteSume::PlataCuOra:
        titlu = general ? QStringLiteral("CENTRALIZATOR GENERAL PLATA CU ORA ") : QStringLiteral("CENTRALIZATOR PLATA CU ORA - ");
        break;
    case FelAlteSume::Cumul:
        titlu = general ? QStringLiteral("CENTRALIZATOR GENERAL ORE CUMUL") : QStringLiteral("CENTRALIZATOR ORE CUMUL - ");
        break;
    case FelAlteSume::Idd:
        titlu = general ? QStringLiteral("CENTRALIZATOR GENERAL I.D.D. ") : QStringLiteral("CENTRALIZATOR I.D.D. - ");
        break;
    }
    if (!general)
        titlu += a.denumirePunct;
    r.label(QStringLiteral("titlu"))->setCaption(titlu);
    r.label(QStringLiteral("luna"))->setCaption(luna);
    // The general centralizer passes -1 in place of a point. When the opening returns false,
    // nothing is shown, but the query is closed all the same.
    if (DeschideCentralizatorPartial(dm, a.fel, general ? -1 : a.punct))
        arata(r);
    q.close();
}

} // namespace zv::reports
