/*
 * Builds and runs the sick-leave pay sheet, grouped by section. The constructor lays out the bands
 * and installs their handlers; during a run the detail handler computes an employee's figures,
 * prints them and adds them to both the section and the general sums. The group footer prints the
 * section sums and clears them, while the summary prints the general ones, which `onStart` clears
 * before the next run. In detail mode the list `m_tipuri`, loaded by `onStart`, fixes which
 * deduction type each numbered label shows, so the per-type sums are indexed in the same order.
 */
#include "qrstatmedicale.h"

#include "grila.h"
#include <pastrare.h>

#include <deschideri.h>

#include <interogari.h>
#include <statmedicale.h>
#include <liniidetalii.h>
#include <udm.h>
#include <uextra_dm.h>

#include <company.h>
#include <dataset.h>
#include <pgconnection.h>

#include <algorithm>

using namespace zv::report;
using zv::rtl::Decimal;

namespace zv::reports {

namespace {

constexpr double UnitatiPeMm = 3.78;
constexpr double Latime = 960; // Letter landscape inside margins of 12.7 mm
// Five rows of three labels. Creating, clearing and filling the labels all count up to this value.
constexpr int MaxTipuri = 15;

// One summed column: `cheie` completes the names of its labels (`v_`, `s_`, `t_`, `hs_`, `hj_`),
// while `sus` and `jos` are the upper and lower heading, empty where there is none.
struct Coloana {
    const char *cheie;
    const char *sus;
    const char *jos;
    bool unitate; // employer-paid: blank with doarAsigurari
};
// the summed columns, in the order of the line
const Coloana kColoane[TqrStatMedicale::NumarSume] = {
    {"zunit", "Zile", "Unitate", true},   {"zfunass", "", "FUNASS", false}, {"zfambp", "", "FAMBP", false},
    {"sunit", "Suma", "Unitate", true},   {"smatern", "", "Matern.", false}, {"sfunass", "", "FUNASS", false},
    {"singr", "", "Ingr.c.bolnav", false}, {"sfambp", "", "FAMBP", false}, {"salbrut", "Total brut", "", false},
    {"somaj", "Somaj", "", false},        {"cas", "CAS", "", false},        {"cass", "CASS", "", false},
    {"impozit", "Impozit", "", false}};
// The thirteen sums end at 290 + 13 * 44 = 862, where the deductions column starts; the rest takes
// what remains, from 906 to 960.
constexpr double XSume = 290, LatSuma = 44;

double xColoana(int i) { return XSume + i * LatSuma; }

Decimal d(const zv::data::DataSet &q, const char *c) { return q[QString::fromLatin1(c)].asDecimal(); }

/// The whole part of an amount (the sheet reads its amounts as whole numbers).
Decimal intreg(const Decimal &v)
{
    // Integer division drops the decimals toward zero: mantissa 12399 with scale 2 becomes 123,
    // and -199 becomes -1. Nothing is rounded up.
    std::int64_t m = v.mantissa();
    for (int i = 0; i < v.scale(); ++i)
        m /= 10;
    return Decimal::fromMantissa(m, 0);
}

/// A column's value as a bound parameter: empty stays empty, an amount goes exactly.
QVariant legat(const zv::data::DataSet &q, const char *c)
{
    // A null must not turn into a zero amount here, and passing the decimal as text avoids a
    // detour through floating point.
    const QString n = QString::fromLatin1(c);
    return q[n].isNull() ? QVariant() : QVariant(q[n].asDecimal().toString());
}

std::array<Decimal, TqrStatMedicale::NumarSume> valori(const zv::data::DataSet &q)
{
    // The order must match `kColoane`, because captions and sums pair the two by index, and the
    // rest is computed from positions 8 to 12 (gross, then four withholdings). Child-care leave
    // has a column of its own, so it is taken out of `suma_cma`: 500 with 120 for child care
    // prints as 380 and 120.
    return {Decimal(d(q, "zilecmu") + d(q, "zilecmriscu")), d(q, "zilecmbfunass"), d(q, "zilecmfambp"),
            Decimal(d(q, "suma_cmu") + d(q, "suma_cmru")), d(q, "suma_cml"), Decimal(d(q, "suma_cma") - d(q, "suma_ingrijire_copil")),
            d(q, "suma_ingrijire_copil"), d(q, "suma_cmr"), d(q, "salbrut"), d(q, "somaj"), d(q, "cas"), d(q, "cass"),
            d(q, "impozit")};
}

void adaugaRetineri(Band *b, const QString &prefix, double y0)
{
    for (int i = 1; i <= MaxTipuri; ++i) {
        // Three labels to a row, 280 units apart: number 5 gives row 1, column 1 (from 0), so x =
        // 400 and y = y0 + 18.
        const int rand = (i - 1) / 3, col = (i - 1) % 3;
        eticheta(b, prefix + QString::number(i), {120 + col * 280.0, y0 + rand * 18.0, 276, 16}, QString(), 8)->setClip(true);
    }
}

void adaugaSume(Band *b, const QString &prefix, double y, bool bold)
{
    for (int i = 0; i < TqrStatMedicale::NumarSume; ++i)
        eticheta(b, prefix + QString::fromLatin1(kColoane[i].cheie), {xColoana(i), y, LatSuma - 2, 16}, QString(), 8, bold, false,
                 Qt::AlignRight);
    eticheta(b, prefix + QStringLiteral("retineri"), {xColoana(TqrStatMedicale::NumarSume), y, LatSuma - 2, 16}, QString(), 8, bold,
             false, Qt::AlignRight);
    eticheta(b, prefix + QStringLiteral("rest"), {xColoana(TqrStatMedicale::NumarSume + 1), y, Latime - xColoana(14), 16}, QString(), 8,
             bold, false, Qt::AlignRight);
}

} // namespace

TqrStatMedicale::TqrStatMedicale(Tdm &dm, Textra_dm &extra)
    : Report(QStringLiteral("qrStatMedicale")), m_dm(dm), m_x(extra), m_rows(&extra.qCalculStatMedicale)
{
    setPage(QPageSize::Letter, QPageLayout::Landscape);
    setMargins(12.7, 12.7, 12.7, 12.7);
    setUnitsPerMm(UnitatiPeMm);
    setDefaultFont(fontRaport(8));
    setRowSource(&m_rows);

    Band *t = addBand(BandType::Title, QStringLiteral("QRBand1"), 96);
    eticheta(t, QStringLiteral("firma"), {0, 2, 600, 18}, QString(), 10, true);
    eticheta(t, QStringLiteral("QRLabel1"), {0, 24, Latime, 24}, QStringLiteral("Stat concedii medicale"), 14, true, false,
             Qt::AlignHCenter);
    t->addShape(QStringLiteral("linie"), {0, 52, Latime, 1}, ShapeKind::HorizontalLine);
    // Left edges of the four text columns; the fifth value only closes the last one, since widths
    // are taken from the next edge.
    const double xs[] = {0, 30, 80, 200, XSume};
    const char *titluri[] = {"Nr.crt", "Marca", "Nume", "Functie"};
    for (int i = 0; i < 4; ++i)
        eticheta(t, QStringLiteral("h%1").arg(i), {xs[i] + 1, 74, xs[i + 1] - xs[i] - 2, 16}, QString::fromLatin1(titluri[i]), 8, true);
    for (int i = 0; i < NumarSume; ++i) {
        // An empty heading gets no label. The upper one is two columns wide, so that a text such
        // as "Total brut" or one shared by neighbours has room.
        if (*kColoane[i].sus)
            eticheta(t, QStringLiteral("hs_") + QString::fromLatin1(kColoane[i].cheie), {xColoana(i), 58, LatSuma * 2, 14},
                     QString::fromLatin1(kColoane[i].sus), 8, true);
        if (*kColoane[i].jos)
            eticheta(t, QStringLiteral("hj_") + QString::fromLatin1(kColoane[i].cheie), {xColoana(i), 76, LatSuma - 2, 14},
                     QString::fromLatin1(kColoane[i].jos), 6, true, false, Qt::AlignRight);
    }
    eticheta(t, QStringLiteral("hretineri"), {xColoana(NumarSume), 74, LatSuma - 2, 16}, QStringLiteral("Retineri"), 8, true, false,
             Qt::AlignRight);
    eticheta(t, QStringLiteral("hrest"), {xColoana(NumarSume + 1), 74, Latime - xColoana(NumarSume + 1), 16}, QStringLiteral("Rest"), 8,
             true, false, Qt::AlignRight);
    t->addShape(QStringLiteral("linie2"), {0, 93, Latime, 1}, ShapeKind::HorizontalLine);

    // A change of `idsectie` ends the group, so the rows must arrive ordered by section; otherwise
    // a section would print several partial totals.
    Band *g = addGroupHeader(QStringLiteral("QRGroup1"), QStringLiteral("idsectie"), 20);
    eticheta(g, QStringLiteral("QRLabel2"), {2, 2, 50, 16}, QStringLiteral("Sectia"), 8, true);
    g->addField(QStringLiteral("sectia"), {54, 2, 600, 16}, QStringLiteral("denumire"))->setBold(true);

    Band *dt = addBand(BandType::Detail, QStringLiteral("QRBand2"), 20);
    dt->addExpression(QStringLiteral("crt"), {xs[0], 1, xs[1] - xs[0] - 2, 16}, QStringLiteral("RECORDNUMBER"))
        ->setAlignment(Qt::AlignRight);
    dt->addField(QStringLiteral("marca"), {xs[1] + 1, 1, xs[2] - xs[1] - 2, 16}, QStringLiteral("marca"));
    eticheta(dt, QStringLiteral("nume"), {xs[2] + 1, 1, xs[3] - xs[2] - 2, 16}, QString(), 8)->setClip(true);
    dt->addField(QStringLiteral("functia"), {xs[3] + 1, 1, xs[4] - xs[3] - 2, 16}, QStringLiteral("functia"))->setFont(fontRaport(6));
    adaugaSume(dt, QStringLiteral("v_"), 1, false);
    adaugaRetineri(dt, QStringLiteral("r"), 19);
    dt->beforePrint = [this](Band &, bool &) {
        const zv::data::DataSet &q = m_x.qCalculStatMedicale;
        // Kept for the group footer, which takes its title from this copy and not from the query's
        // current row.
        m_sectie = q[QStringLiteral("denumire")].asString();
        label(QStringLiteral("nume"))->setCaption(q[QStringLiteral("nume")].asString() + QLatin1Char(' ') +
                                                  q[QStringLiteral("prenume")].asString());
        const auto v = valori(q);
        for (int i = 0; i < NumarSume; ++i) {
            label(QStringLiteral("v_") + QString::fromLatin1(kColoane[i].cheie))->setCaption(FormatGeneral(v[size_t(i)]));
            // The same value goes into both sums; the footer clears only the first, so the general
            // total needs no second pass.
            m_sumeSectie[size_t(i)] += v[size_t(i)];
            m_sumeTotal[size_t(i)] += v[size_t(i)];
        }
        Decimal retineri;
        QList<Decimal> sume;
        QList<bool> are;
        if (m_detalii) {
            const auto company = m_dm.company();
            // Amounts by deduction type id for this employee. It stays empty without a company,
            // and the types then print as names alone.
            QHash<int, Decimal> perTip;
            if (company)
                perTip = RetineriMedicale(*company, {q[QStringLiteral("idpers")].asInteger(), legat(q, "restplata"), legat(q, "tarifar"),
                                                     legat(q, "salbaza"), legat(q, "tb"), legat(q, "salariul13net"),
                                                     q[QStringLiteral("orecumul")].asInteger()});
            for (int k = 0; k < m_tipuri.size(); ++k) {
                // A type the employee lacks is kept apart from one with amount 0: the first prints
                // its name in italics, the second prints the name and the zero.
                const bool gasit = perTip.contains(m_tipuri[k].id);
                const Decimal suma = gasit ? intreg(perTip.value(m_tipuri[k].id)) : Decimal();
                sume << suma;
                are << gasit;
                retineri += suma;
                m_tipSectie[k] += suma;
                m_tipTotal[k] += suma;
            }
            umpleRetineri(QStringLiteral("r"), sume, are);
        }
        // The terms are cut to whole numbers before subtracting, not after. With gross 1000.90,
        // withholdings 5.60, 100.40, 50.20 and 90.99 and deductions of 30, the rest is 1000 - 5 -
        // 100 - 50 - 90 - 30 = 725, where exact amounts would give 723.71.
        const Decimal rest = intreg(v[8]) - intreg(v[9]) - intreg(v[10]) - intreg(v[11]) - intreg(v[12]) - retineri;
        label(QStringLiteral("v_retineri"))->setCaption(FormatGeneral(retineri));
        label(QStringLiteral("v_rest"))->setCaption(FormatGeneral(rest));
        m_retineriSectie += retineri;
        m_retineriTotal += retineri;
        // The totals add up the rests as printed; computing them again from the summed columns
        // could differ because of the cut decimals.
        m_restSectie += rest;
        m_restTotal += rest;
    };

    Band *f = addGroupFooter(g, QStringLiteral("QRBand3"), 20);
    f->addShape(QStringLiteral("linief"), {0, 0, Latime, 1}, ShapeKind::HorizontalLine);
    eticheta(f, QStringLiteral("totalsectie"), {2, 2, XSume - 4, 16}, QString(), 10, true)->setClip(true);
    adaugaSume(f, QStringLiteral("s_"), 2, true);
    adaugaRetineri(f, QStringLiteral("tr"), 20);
    f->beforePrint = [this](Band &, bool &) {
        label(QStringLiteral("totalsectie"))->setCaption(QStringLiteral("TOTAL ") + m_sectie);
        for (int i = 0; i < NumarSume; ++i)
            label(QStringLiteral("s_") + QString::fromLatin1(kColoane[i].cheie))->setCaption(FormatGeneral(m_sumeSectie[size_t(i)]));
        label(QStringLiteral("s_retineri"))->setCaption(FormatGeneral(m_retineriSectie));
        label(QStringLiteral("s_rest"))->setCaption(FormatGeneral(m_restSectie));
        // In a total line the types all count as present, so a type nobody had prints with a zero
        // and not in italics.
        if (m_detalii)
            umpleRetineri(QStringLiteral("tr"), m_tipSectie, QList<bool>(m_tipuri.size(), true));
        // Cleared only after the captions are written, so the next section starts from zero. The
        // per-type list keeps its length, since the detail handler writes into it by index.
        m_sumeSectie = {};
        m_retineriSectie = m_restSectie = Decimal();
        m_tipSectie = QList<Decimal>(m_tipuri.size());
    };

    Band *s = addBand(BandType::Summary, QStringLiteral("QRBand4"), 120);
    s->addShape(QStringLiteral("linies"), {0, 0, Latime, 1}, ShapeKind::HorizontalLine);
    eticheta(s, QStringLiteral("totalgeneral"), {2, 2, XSume - 4, 16}, QStringLiteral("TOTAL GENERAL"), 10, true);
    adaugaSume(s, QStringLiteral("t_"), 2, true);
    adaugaRetineri(s, QStringLiteral("ttr"), 20);
    s->beforePrint = [this](Band &, bool &) {
        for (int i = 0; i < NumarSume; ++i)
            label(QStringLiteral("t_") + QString::fromLatin1(kColoane[i].cheie))->setCaption(FormatGeneral(m_sumeTotal[size_t(i)]));
        label(QStringLiteral("t_retineri"))->setCaption(FormatGeneral(m_retineriTotal));
        label(QStringLiteral("t_rest"))->setCaption(FormatGeneral(m_restTotal));
        if (m_detalii)
            umpleRetineri(QStringLiteral("ttr"), m_tipTotal, QList<bool>(m_tipuri.size(), true));
    };
    SubsolPagina(*this, QStringLiteral("Pagina:"), Latime);

    onStart = [this](Report &) {
        label(QStringLiteral("firma"))->setCaption(m_dm.tMonitor[QStringLiteral("numefirma")].asString());
        // Copied once per run, so that the band heights and the handlers work in the same mode
        // throughout.
        m_detalii = m_dm.detaliiStat;
        m_sumeSectie = m_sumeTotal = {};
        m_retineriSectie = m_restSectie = m_retineriTotal = m_restTotal = Decimal();
        m_tipuri.clear();
        // Sets the state both ways: a full sheet run after an insurance-only one on the same
        // report gets its employer columns back.
        for (int i = 0; i < NumarSume; ++i)
            if (kColoane[i].unitate)
                for (const char *p : {"v_", "s_", "t_"})
                    label(QString::fromLatin1(p) + QString::fromLatin1(kColoane[i].cheie))->setEnabled(!doarAsigurari);
        int n = 0;
        if (m_detalii) {
            zv::data::DataSet &tipuri = m_x.qRetineriLichidare;
            InchisaLaIesire inchide(tipuri);
            RedeschideTipuriRetineri(m_x);
            for (tipuri.first(); !tipuri.eof(); tipuri.next()) {
                ++n;
                if (m_tipuri.size() < MaxTipuri)
                    m_tipuri.append({tipuri[QStringLiteral("id")].asInteger(), tipuri[QStringLiteral("denumire")].asString()});
            }
            // One row of 18 units per three types started, plus 20 for the line of sums: 7 types
            // give (6 / 3 + 1) * 18 + 20 = 74, and 15 give 110. With no types, -1 / 3 is 0 in
            // integer division, so one row remains and the height is 38.
            const double inaltime = ((std::min(n, MaxTipuri) - 1) / 3 + 1) * 18 + 20;
            band(QStringLiteral("QRBand2"))->setHeight(inaltime);
            band(QStringLiteral("QRBand3"))->setHeight(inaltime);
        } else {
            for (const char *b : {"QRBand2", "QRBand3", "QRBand4"})
                band(QString::fromLatin1(b))->setHeight(20);
        }
        for (int i = 1; i <= MaxTipuri; ++i)
            for (const char *p : {"r", "tr", "ttr"}) {
                Label *l = label(QString::fromLatin1(p) + QString::number(i));
                l->setEnabled(m_detalii ? i - 1 <= n : true);
                // Without detail mode `umpleRetineri` is not called, so texts left by an earlier
                // detailed run have to go here.
                l->setCaption(QString());
            }
        // Sized after the types are loaded: the detail handler indexes both lists by position in
        // `m_tipuri`.
        m_tipSectie = m_tipTotal = QList<Decimal>(m_tipuri.size());
    };
}

void TqrStatMedicale::umpleRetineri(const QString &prefix, const QList<Decimal> &sume, const QList<bool> &are)
{
    for (int i = 1; i <= MaxTipuri; ++i) {
        Label *l = label(prefix + QString::number(i));
        if (!l)
            continue;
        // The same labels serve row after row, so the italics of the previous employee must be
        // undone first.
        l->setItalic(false);
        if (i > m_tipuri.size()) {
            l->setCaption(QString());
            continue;
        }
        QString text = m_tipuri[i - 1].denumire;
        if (are.value(i - 1))
            text += QStringLiteral("  ") + FormatGeneral(sume.value(i - 1));
        else
            l->setItalic(true);
        l->setCaption(text);
    }
}

void TiparesteStatMedicale(Tdm &dm, Textra_dm &x, TqrStatMedicale &r, bool doarAsigurari, const ArataRaportFn &arata)
{
    zv::data::Query &q = x.qCalculStatMedicale;
    // Declared before the query is reopened, so it holds the earlier state; being a local, it ends
    // after the `close` below, and also when `arata` throws.
    QueryPastrata pastrat(q);
    DeschideStatMedicale(dm, x, doarAsigurari);
    // Must be set before the report runs, since `onStart` reads it to switch the employer columns.
    r.doarAsigurari = doarAsigurari;
    arata(r);
    q.close();
}

} // namespace zv::reports
