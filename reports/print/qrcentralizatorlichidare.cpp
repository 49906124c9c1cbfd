/*
 * Lays out and fills a landscape summary with one block per row of `qCentralizator` and a total
 * block with signatures at the end. The constructor creates all the items once, for the fullest
 * layout, and hooks up three handlers. At each start `laStart` applies the month's options, shows
 * or hides the extra lines and clears the totals; `randGrupa` then fills and adds up each row, and
 * `laSumar` prints the sums. Totals are kept in two places, the cell grid and `m_totaluri`, which
 * `total` joins for the caller.
 */
#include "qrcentralizatorlichidare.h"

#include "qrstatlichidare.h"
#include "semnaturiraport.h"

#include <udm.h>
#include <uextra_dm.h>

#include <dataset.h>

#include <QDateTime>

using namespace zv::report;
using zv::rtl::Decimal;

namespace zv::reports {

namespace {

constexpr double UnitatiPeMm = 3.78;
constexpr double LatimeGrupa1 = 340;
constexpr double LatimeGrupa = 68.6;
// Ten groups after the first give 340 + 686 = 1026 units. The A4 landscape page less its margins
// is 297 - 25.4 = 271.6 mm, or about 1026.6 units, so there is no room to widen a group.
constexpr double Latime = LatimeGrupa1 + 10 * LatimeGrupa;
constexpr double Linie = 16;
// Height of a normal block: the lowest code row starts at 66 and ends at 81, inside the frame of
// `Bloc - 4` = 84.
constexpr double Bloc = 88;

// The columns of `plus` less those of `minus`, all taken from the current row; an empty list adds
// nothing.
Decimal valoare(const zv::data::DataSet &ds, const ValoareVirament &v)
{
    Decimal s;
    for (const QString &c : v.plus)
        s += ds[c].asDecimal();
    for (const QString &c : v.minus)
        s -= ds[c].asDecimal();
    return s;
}

QStringList L(std::initializer_list<const char *> l)
{
    QStringList out;
    for (const char *s : l)
        out << QString::fromLatin1(s);
    return out;
}

} // namespace

// The first two amounts are printed as they are; the last three are what remains of a contribution
// after the parts named in `minus`. With `cass` 100, `prima_sanatate` 10 and `stimulente_sanatate`
// 5, "e4" gives 85. The keys also serve as item names, as keys of the totals and, through their
// number, as the place on the line.
QList<ValoareVirament> LiniaStimulente()
{
    return {{QStringLiteral("e1"), QStringLiteral("CASS stimulent"), L({"stimulente_sanatate"}), {}},
            {QStringLiteral("e2"), QStringLiteral("Impozit stimulent:"), L({"stimulente_impozit"}), {}},
            {QStringLiteral("e3"), QStringLiteral("CAS de virat"), L({"cas"}), L({"prima_cas"})},
            {QStringLiteral("e4"), QStringLiteral("CASS de virat"), L({"cass"}), L({"prima_sanatate", "stimulente_sanatate"})},
            {QStringLiteral("e5"), QStringLiteral("Impozit de virat"), L({"impozit"}), L({"prima_impozit", "stimulente_impozit"})}};
}

QList<ValoareVirament> LiniaPrime()
{
    return {{QStringLiteral("p1"), QStringLiteral("CAS prima :"), L({"prima_cas"}), {}},
            {QStringLiteral("p2"), QStringLiteral("CASS prima"), L({"prima_sanatate"}), {}},
            {QStringLiteral("p3"), QStringLiteral("Impozit prima:"), L({"prima_impozit"}), {}}};
}

// The keys set the place: "c2r4" is the fourth cell of the second code row, and a row holds six.
// Two cells share the caption [SUP] and differ only by key, so look them up by key.
QList<Celula> CeluleCoduriCentralizator()
{
    QList<Celula> l;
    l << CelulaCod(1, 1, "[ CO]", L({"zileco"})) << CelulaCod(1, 2, "[CMU]", L({"zilecmu", "zilecmriscu"}))
      << CelulaCod(1, 3, "[CMA]", L({"zilecmbfunass"})) << CelulaCod(1, 4, "[CMR]", L({"zilecmfambp"}))
      << CelulaCod(1, 5, "[NEM]", L({"orenemotivate"})) << CelulaCod(1, 6, "[INV]", L({"oreinvoire"}))
      << CelulaCod(2, 1, "[CFS]", L({"zilecfs"})) << CelulaCod(2, 2, "[NPT]", L({"orenoapte"}))
      << CelulaCod(2, 3, "[DEL]", L({"ziledelegatie"})) << CelulaCod(2, 4, "[SUP]", L({"oresup1"}))
      << CelulaCod(2, 5, "[SUP]", L({"oresup2"})) << CelulaCod(2, 6, "[STP]", L({"orestopproductie"}))
      << CelulaCod(3, 1, "[OSD]", L({"oresd"})) << CelulaCod(3, 2, "[OreL329]", L({"orel329"}));
    return l;
}

// Turns a cell key into its rectangle within a block, from the top of the block. The first letter
// chooses the rule, so a grid key must not begin with "e", "p" or "c".
QRectF TqrCentralizatorLichidare::locCelula(const QString &k)
{
    if (k.startsWith(QLatin1Char('e')) || k.startsWith(QLatin1Char('p'))) {
        const int n = k.mid(1).toInt();
        const double w = Latime / 5;
        // Five places of 205.2 units on each line: "e3" starts at 2 * 205.2 + 2 = 412.4, at height
        // 88. The "p" line lies 18 lower, and both are below the normal block.
        return {(n - 1) * w + 2, (k.startsWith(QLatin1Char('e')) ? Bloc : Bloc + 18), w - 4, 15};
    }
    const auto [a, b] = PozitieCelula(k);
    if (k.startsWith(QLatin1Char('c'))) {
        const double w = LatimeGrupa1 / 6;
        // The code rows start on the third line, under the name and the staff count: "c2r6" is at
        // x 284.3 and y 2 + 3 * 16 = 50.
        return {(b - 1) * w + 1, 2.0 + (a + 1) * Linie, w - 2, Linie - 1};
    }
    // Groups are numbered from 2, the first one to the right of the wide column: "b3r4" is at x
    // 340 + 68.6 + 2 = 410.6 and y 50. Group 11 is the last that fits in the width.
    return {LatimeGrupa1 + (a - 2) * LatimeGrupa + 2, 2.0 + (b - 1) * Linie, LatimeGrupa - 4, Linie - 1};
}

// Looks first among the totals kept here (staff, hours, codes, extra lines), then in the grid, so
// a key present in both would answer from here.
Decimal TqrCentralizatorLichidare::total(const QString &k) const
{
    if (m_totaluri.contains(k))
        return m_totaluri.value(k);
    return m_grila.total(k);
}

// Keeps references to both data modules and a row source on the query, so these must outlive the
// report.
TqrCentralizatorLichidare::TqrCentralizatorLichidare(Tdm &dm, Textra_dm &extra)
    : Report(QStringLiteral("qrCentralizatorLichidare")), m_dm(dm), m_x(extra), m_rows(&extra.qCentralizator)
{
    setPage(QPageSize::A4, QPageLayout::Landscape);
    setMargins(12.7, 12.7, 12.7, 12.7);
    setUnitsPerMm(UnitatiPeMm);
    setDefaultFont(fontRaport(10));
    setPrintIfEmpty(true);
    // The title band already carries the column headings on the first page; the page header
    // repeats them from the second page on.
    setFirstPageHeader(false);
    setRowSource(&m_rows);

    // Default options are enough here, as `laStart` applies the cells of the actual month to the
    // same keys.
    const QList<Celula> grila = CeluleCentralizator({});
    const QList<Celula> coduri = CeluleCoduriCentralizator();
    // Draws the same headings in the title band ("h") and in the page header ("p"), moved down by
    // `top`; the prefix keeps the item names apart.
    const auto antet = [&](Band *b, double top, const QString &prefix) {
        const auto loc = [top](const QString &k) { return locCelula(k).translated(0, top); };
        b->addShape(prefix + QStringLiteral("_cadru"), {0, top, Latime, Bloc - 4}, ShapeKind::Rectangle);
        for (int i = 0; i < 10; ++i)
            b->addShape(QStringLiteral("%1_v%2").arg(prefix).arg(i), {LatimeGrupa1 + i * LatimeGrupa, top, 1, Bloc - 4},
                        ShapeKind::VerticalLine);
        eticheta(b, prefix + QStringLiteral("_crt"), {2, top + 2, 40, 15}, QStringLiteral("Crt."), 8, true);
        eticheta(b, prefix + QStringLiteral("_den"), {44, top + 2, 294, 15}, QStringLiteral("Denumire sectie"), 8, true);
        eticheta(b, prefix + QStringLiteral("_nr"), {2, top + 2 + Linie, 100, 15}, QStringLiteral("Nr. salariati"), 8, true);
        eticheta(b, prefix + QStringLiteral("_ore"), {110, top + 2 + Linie, 100, 15}, QStringLiteral("Ore lucrate"), 8, true);
        // The code captions are the same in each run, so they are placed directly and `aplica`
        // never touches them.
        for (const Celula &c : coduri)
            eticheta(b, prefix + QStringLiteral("_") + c.cheie, loc(c.cheie), c.titlu, 7, true);
        m_grila.adaugaTitluri(b, prefix, grila, loc, 7);
    };

    Band *t = addBand(BandType::Title, QStringLiteral("QRBand1"), 70 + Bloc);
    eticheta(t, QStringLiteral("firma"), {0, 0, 640, 18}, QString(), 10, true);
    eticheta(t, QStringLiteral("QRLabel1"), {0, 22, Latime, 24}, QStringLiteral("Centralizator state lichidare"), 14, true,
             false, Qt::AlignHCenter);
    eticheta(t, QStringLiteral("QRLabel2"), {0, 46, Latime, 18}, QString(), 10, true, false, Qt::AlignHCenter);
    antet(t, 68, QStringLiteral("h"));
    Band *ph = addBand(BandType::PageHeader, QStringLiteral("QRBand4"), Bloc);
    antet(ph, 0, QStringLiteral("p"));

    // Creates the value items of a block once for the rows ("v") and once for the totals ("t").
    // The handlers find them by these names, so a renamed prefix must be changed there too.
    const auto valori = [&](Band *b, const QString &prefix, double top) {
        const auto loc = [top](const QString &k) { return locCelula(k).translated(0, top); };
        for (const Celula &c : coduri)
            eticheta(b, prefix + QStringLiteral("_") + c.cheie, loc(c.cheie), QString(), 8, false, false, Qt::AlignRight);
        m_grila.adaugaValori(b, prefix, grila, loc, 8);
        // Each extra amount takes two labels, the caption ("_l" + key) on 60% of the width and the
        // figure on the other 40%: of 201.2 units, about 120.7 and 80.5.
        for (const ValoareVirament &v : LiniaStimulente() + LiniaPrime()) {
                const QRectF g = loc(v.cheie);
                eticheta(b, prefix + QStringLiteral("_l") + v.cheie, {g.left(), g.top(), g.width() * 0.6, g.height()}, v.titlu,
                         8, false, true);
                eticheta(b, prefix + QStringLiteral("_") + v.cheie, {g.left() + g.width() * 0.6, g.top(), g.width() * 0.4, g.height()},
                         QString(), 8, false, false, Qt::AlignRight);
            }
    };

    Band *d = addBand(BandType::Detail, QStringLiteral("QRBand3"), Bloc);
    d->addShape(QStringLiteral("d_jos"), {0, Bloc - 1, Latime, 1}, ShapeKind::HorizontalLine);
    d->addExpression(QStringLiteral("crt"), {2, 2, 40, 15}, QStringLiteral("RECORDNUMBER"))->setFont(fontRaport(8, true));
    d->addField(QStringLiteral("nume"), {44, 2, 294, 15}, QStringLiteral("nume"))->setFont(fontRaport(8, true));
    eticheta(d, QStringLiteral("v_nr"), {2, 2 + Linie, 100, 15}, QString(), 8);
    eticheta(d, QStringLiteral("v_ore"), {110, 2 + Linie, 100, 15}, QString(), 8);
    valori(d, QStringLiteral("v"), 0);
    // Runs before each detail band is printed, when the query's current row is the one to show.
    d->beforePrint = [this](Band &, bool &) { randGrupa(); };

    // The height is 88 + 40 + 110 = 238: the total block, room for the two extra lines, then the
    // signatures, which start at 130 and whose last line ends at 234.
    Band *s = addBand(BandType::Summary, QStringLiteral("QRBand2"), Bloc + 40 + 110);
    s->addShape(QStringLiteral("s_cadru"), {0, 0, Latime, Bloc - 4}, ShapeKind::Rectangle);
    eticheta(s, QStringLiteral("QRLabel49"), {2, 2, 100, 15}, QStringLiteral("TOTAL"), 9, true);
    eticheta(s, QStringLiteral("t_lnr"), {2, 2 + Linie, 100, 15}, QStringLiteral("Numar salariati:"), 8);
    eticheta(s, QStringLiteral("t_nr"), {104, 2 + Linie, 60, 15}, QString(), 8);
    eticheta(s, QStringLiteral("t_ore"), {170, 2 + Linie, 100, 15}, QString(), 8);
    valori(s, QStringLiteral("t"), 0);
    s->addShape(QStringLiteral("t_linie"), {0, Bloc + 36, Latime, 1}, ShapeKind::HorizontalLine);
    const double f = Bloc + 42;
    eticheta(s, QStringLiteral("certifica"), {0, f, Latime, 16}, CertificaDesign, 8, true);
    eticheta(s, QStringLiteral("QRLabel75"), {0, f + 20, Latime, 18}, QString(), 9, true);
    eticheta(s, QStringLiteral("QRLabel76"), {0, f + 40, Latime, 18}, QString(), 9, true);
    eticheta(s, QStringLiteral("QRLabel77"), {0, f + 60, Latime, 18}, QString(), 9, true);
    eticheta(s, QStringLiteral("Datal"), {Latime - 400, f + 88, 400, 16}, QString(), 8, false, true, Qt::AlignRight)
        ->setEnabled(false);
    s->beforePrint = [this](Band &, bool &) { laSumar(); };

    Band *pf = addBand(BandType::PageFooter, QStringLiteral("QRBand5"), 18);
    pf->addExpression(QStringLiteral("pagina"), {0, 2, Latime, 14}, QStringLiteral("'Pagina ' + STR(PAGENUMBER)"))
        ->setFont(fontRaport(8, false, true));
    item(QStringLiteral("pagina"))->setAlignment(Qt::AlignHCenter);

    onStart = [this](Report &) { laStart(); };
}

void TqrCentralizatorLichidare::laStart()
{
    // Also clears the grid's totals; with the `clear` below it keeps a second preparation from
    // adding to the sums of the first.
    m_grila.aplica(*this, CeluleCentralizator(OptiuniLunii(m_dm)));
    m_coduri = CeluleCoduriCentralizator();
    m_totaluri.clear();
    // 1.-2. The extra lines of what was paid with the advance.
    const bool stimulente = m_dm.stimulenteAvans || m_dm.primeAvans;
    // Advance bonuses switch on both lines, as the amounts of the first one have the bonus parts
    // taken off; incentives alone switch on just the first.
    const bool prime = m_dm.primeAvans;
    // The heights follow the lines shown: 88 with none, 104 for the first (which ends at 103), 124
    // for both (the second ends at 121).
    band(BandType::Detail)->setHeight(prime ? 124 : stimulente ? 104 : Bloc);
    // The closing rule must move with the band's height, or it would cut through the extra lines.
    item(QStringLiteral("d_jos"))->setTop((prime ? 124 : stimulente ? 104 : Bloc) - 1);
    for (const QString &p : {QStringLiteral("v"), QStringLiteral("t")}) {
        for (const ValoareVirament &v : LiniaStimulente()) {
            item(p + QStringLiteral("_l") + v.cheie)->setEnabled(stimulente);
            item(p + QStringLiteral("_") + v.cheie)->setEnabled(stimulente);
        }
        for (const ValoareVirament &v : LiniaPrime()) {
            item(p + QStringLiteral("_l") + v.cheie)->setEnabled(prime);
            item(p + QStringLiteral("_") + v.cheie)->setEnabled(prime);
        }
    }
    item(QStringLiteral("t_linie"))->setEnabled(stimulente);
    label(QStringLiteral("firma"))->setCaption(NumeFirma(m_dm));
    label(QStringLiteral("Datal"))
        ->setCaption(QStringLiteral("Listat la ") + QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm")));
}

void TqrCentralizatorLichidare::randGrupa()
{
    const zv::data::DataSet &c = m_x.qCentralizator;
    // Shows a figure and adds it to its total in one step, so it must run exactly once per key and
    // row; a second call would count the row twice.
    const auto pune = [&](const QString &eticheta, const QString &k, const Decimal &v) {
        m_totaluri[k] += v;
        label(eticheta)->setCaption(FormatGeneral(v));
    };
    pune(QStringLiteral("v_nr"), QStringLiteral("nr"), c[QStringLiteral("numar")].asDecimal());
    pune(QStringLiteral("v_ore"), QStringLiteral("ore"), c[QStringLiteral("orelucrate")].asDecimal());
    for (const Celula &k : m_coduri)
        pune(QStringLiteral("v_") + k.cheie, k.cheie, valoareCelula(c, k.campuri));
    // Computed even when the lines are hidden, so `total` answers for these keys whatever the
    // month's options are.
    for (const ValoareVirament &v : LiniaStimulente() + LiniaPrime())
            pune(QStringLiteral("v_") + v.cheie, v.cheie, valoare(c, v));
    m_grila.umpleRand(*this, c);
}

// Needs the detail rows to have been printed first, since the sums are gathered there. Without
// rows the lookups give a default Decimal, and the total block is still filled in.
void TqrCentralizatorLichidare::laSumar()
{
    m_grila.umpleTotaluri(*this);
    label(QStringLiteral("t_nr"))->setCaption(FormatGeneral(m_totaluri.value(QStringLiteral("nr"))));
    label(QStringLiteral("t_ore"))->setCaption(FormatGeneral(m_totaluri.value(QStringLiteral("ore"))));
    for (const Celula &k : m_coduri)
        label(QStringLiteral("t_") + k.cheie)->setCaption(FormatGeneral(m_totaluri.value(k.cheie)));
    for (const ValoareVirament &v : LiniaStimulente() + LiniaPrime())
            label(QStringLiteral("t_") + v.cheie)->setCaption(FormatGeneral(m_totaluri.value(v.cheie)));
    // The signature block is told the names of its three labels, which must match those created in
    // the constructor.
    BlocSemnaturi b;
    b.linia1 = QStringLiteral("QRLabel75");
    b.linia2 = QStringLiteral("QRLabel76");
    b.linia3 = QStringLiteral("QRLabel77");
    b.latime = 130;
    b.regula = TextAbsent::Gol;
    CompleteazaSemnaturi(m_dm, *this, b);
}

} // namespace zv::reports
