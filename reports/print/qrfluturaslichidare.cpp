/*
 * Lays out and fills the payslip block in stages. The constructor creates the items once from the
 * default cell table, with twenty label slots for bonuses and twenty for deductions. At the start
 * of a run, laStart applies the month's captions and visibility, sizes the block and loads the
 * detail lines; before a block prints, randAngajat writes the current row of qCalcul into it. The
 * stages find the items by name, so the prefixes k_, x_ and ql must stay the same in all of them.
 * Set cuDetalii before the report starts, since the band height and the loaded details depend on
 * it.
 */
#include "qrfluturaslichidare.h"

#include "liniiangajat.h"
#include "qrstatlichidare.h"

#include <udm.h>
#include <uextra_dm.h>

#include <dataset.h>

using namespace zv::report;

namespace zv::reports {

namespace {

// The scale ties the layout to the paper: A4 less two margins of 12.7 mm is 184.6 mm wide, which
// at 5.29 units per mm gives about 976 units.
constexpr double UnitatiPeMm = 5.29;
constexpr double Latime = 976;
constexpr double LatimeCol1 = 334;
// The three grid columns share what column 1 leaves: (976 - 334) / 3 = 214 units each.
constexpr double LatimeCol = (Latime - LatimeCol1) / 3;
constexpr double InaltimeCadru = 315;
// Four blocks take 1400 units and the printable height of A4 is about 1437, so raising this by 10
// would already push the fourth block off the page.
constexpr double InaltimeBloc = 350;
constexpr double Rand = 19;
constexpr double LatimeCod = LatimeCol1 / 7;

/// The line of a cell in its column: "Part.prof." and "Indemn.CA" share one.
int linie(int coloana, int rand)
{
    return coloana == 3 && rand >= 7 ? rand - 1 : rand;
}

} // namespace

QList<Celula> CeluleCoduriFluturas(const QList<Celula> &luna)
{
    // The cells are listed by row and position. Where several fields are given, as for [CMU], they
    // belong to one cell and valoareCelula makes a single value from them.
    QList<Celula> l;
    l << CelulaCod(1, 1, "[ CO]", {QStringLiteral("zileco")})
      << CelulaCod(1, 2, "[CMU]", {QStringLiteral("zilecmu"), QStringLiteral("zilecmriscu")})
      << CelulaCod(1, 3, "[CMA]", {QStringLiteral("zilecmbfunass")}) << CelulaCod(1, 4, "[CMR]", {QStringLiteral("zilecmfambp")})
      << CelulaCod(1, 5, "[NEM]", {QStringLiteral("orenemotivate")}) << CelulaCod(1, 6, "[INV]", {QStringLiteral("oreinvoire")})
      << CelulaCod(1, 7, "[INVR]", {QStringLiteral("ore_invoire_retribuite")})
      << CelulaCod(2, 1, "[CFS]", {QStringLiteral("zilecfs")}) << CelulaCod(2, 2, "[NPT]", {QStringLiteral("orenoapte")})
      << CelulaCod(2, 3, "[DEL]", {QStringLiteral("ziledelegatie")}) << CelulaCod(2, 4, "[SUP]", {QStringLiteral("oresup2")})
      << CelulaCod(2, 5, "[SUP]", {QStringLiteral("oresup1")});
    Celula sase = CelulaCod(2, 6, "[STP]", {QStringLiteral("orestopproductie")});
    // The [STP] cell is the fallback for a table that has no c2r6; otherwise the month's own cell
    // replaces it whole, with its caption, fields and visibility.
    if (const Celula *c = CelulaDupaCheie(luna, QStringLiteral("c2r6")))
        sase = *c;
    l << sase << CelulaCod(2, 7, "[ZLP]", {QStringLiteral("zlp")});
    return l;
}

QRectF TqrFluturasLichidare::locCelula(const QString &k)
{
    // The two numbers mean different things by prefix: row then position for a c key, column then
    // line for an f key. So c2r6 starts at 5 * 47.7 + 1 = 239.6 across and 110 + 36 + 16 = 162
    // down, while f3r7 starts at 334 + 214 + 3 = 551 across and 4 + 5 * 19 = 99 down.
    const auto [a, b] = PozitieCelula(k);
    if (k.startsWith(QLatin1Char('c')))
        return {(b - 1) * LatimeCod + 1, 110.0 + (a - 1) * 36 + 16, LatimeCod - 2, 15};
    return {LatimeCol1 + (a - 2) * LatimeCol + 3, 4.0 + (linie(a, b) - 1) * Rand, LatimeCol - 6, Rand - 2};
}

TqrFluturasLichidare::TqrFluturasLichidare(Tdm &dm, Textra_dm &extra)
    : Report(QStringLiteral("qrFluturasLichidare")), m_dm(dm), m_x(extra), m_rows(&extra.qCalcul)
{
    setPage(QPageSize::A4, QPageLayout::Portrait);
    setMargins(12.7, 12.7, 12.7, 12.7);
    setUnitsPerMm(UnitatiPeMm);
    setDefaultFont(fontRaport(7));
    // A section without rows still produces a printed report.
    setPrintIfEmpty(true);
    setRowSource(&m_rows);

    const QList<Celula> design = CeluleFluturas({});
    QList<Celula> grila = design;
    // The c cells are taken out because column 1 draws them with its own labels; left in, they
    // would be created a second time by the grid.
    grila.erase(std::remove_if(grila.begin(), grila.end(), [](const Celula &c) { return c.cheie.startsWith(QLatin1Char('c')); }),
                grila.end());

    Band *d = addBand(BandType::Detail, QStringLiteral("QRBand1"), InaltimeBloc);
    d->addShape(QStringLiteral("cadru"), {0, 0, Latime, InaltimeCadru}, ShapeKind::Rectangle);
    for (int i = 0; i < 3; ++i)
        d->addShape(QStringLiteral("QRShape%1").arg(i + 2), {LatimeCol1 + i * LatimeCol, 1, 1, InaltimeCadru - 2},
                    ShapeKind::VerticalLine);
    // Column 1: identity, hours, codes, company and signature.
    d->addExpression(QStringLiteral("crt"), {3, 4, 26, 17}, QStringLiteral("RECORDNUMBER"))->setFont(fontRaport(7));
    // Created empty because the text joins two fields; randAngajat sets it for each row. Clipping
    // keeps a long name inside column 1.
    eticheta(d, QStringLiteral("numeprenume"), {30, 4, LatimeCol1 - 34, 17}, QString(), 8, true)->setClip(true);
    eticheta(d, QStringLiteral("lmarca"), {3, 23, 40, 17}, QStringLiteral("Marca:"), 7);
    d->addField(QStringLiteral("marca"), {44, 23, 100, 17}, QStringLiteral("marca"))->setFont(fontRaport(7));
    eticheta(d, QStringLiteral("lcnp"), {150, 23, 30, 17}, QStringLiteral("CNP:"), 7);
    d->addField(QStringLiteral("cnp"), {182, 23, 148, 17}, QStringLiteral("cnp"))->setFont(fontRaport(7));
    eticheta(d, QStringLiteral("lfunctia"), {3, 42, 50, 17}, QStringLiteral("Functia:"), 7);
    d->addField(QStringLiteral("functia"), {54, 42, LatimeCol1 - 58, 17}, QStringLiteral("functia"))->setFont(fontRaport(7));
    const char *ore[][2] = {{"Ore norma", "orenormale"}, {"Ore lucrate", "orelucrate"}, {"Ore pe zi", "orepezi"},
                            {"Ore SD", "oresd"}, {"Ore L329", "orel329"}};
    const double wOre = LatimeCol1 / 5;
    for (int i = 0; i < 5; ++i) {
        eticheta(d, QStringLiteral("lore%1").arg(i), {i * wOre + 2, 64, wOre - 4, 16}, QString::fromLatin1(ore[i][0]), 7);
        // The value label is named after its dataset field, so randAngajat can use one string both
        // to find the label and to read the field.
        eticheta(d, QString::fromLatin1(ore[i][1]), {i * wOre + 2, 82, wOre - 4, 16}, QString(), 7);
    }
    d->addShape(QStringLiteral("linieCoduri"), {0, 106, LatimeCol1, 1}, ShapeKind::HorizontalLine);
    for (const Celula &c : CeluleCoduriFluturas(design)) {
        const QRectF g = locCelula(c.cheie);
        // The caption sits 16 units above its value, which is why locCelula starts the first row
        // of values at 126: its captions then begin at 110, just under the line at 106.
        eticheta(d, QStringLiteral("k_") + c.cheie, g.translated(0, -16), c.titlu, 6);
        eticheta(d, QStringLiteral("x_") + c.cheie, g, QString(), 7);
    }
    d->addShape(QStringLiteral("linieFirma"), {0, 200, LatimeCol1, 1}, ShapeKind::HorizontalLine);
    eticheta(d, QStringLiteral("firma"), {3, 208, LatimeCol1 - 6, 18}, QString(), 8, true, false, Qt::AlignHCenter)
        ->setClip(true);
    eticheta(d, QStringLiteral("QRLabel3"), {3, 230, LatimeCol1 - 6, 18}, QString(), 8, false, false, Qt::AlignHCenter);
    eticheta(d, QStringLiteral("semnatura"), {3, 280, LatimeCol1 - 6, 18},
             QStringLiteral("Semnatura ") + QString(40, QLatin1Char('.')), 7);
    // Columns 2 to 4: captions at the left of each line, values at its right.
    m_grila.adaugaTitluri(d, QStringLiteral("h"), grila, locCelula, 7);
    m_grila.adaugaValori(d, QStringLiteral("v"), grila, locCelula, 7);
    for (const Celula &c : grila) {
        const QRectF g = locCelula(c.cheie);
        // The 208 units of a cell are shared out so that nothing overlaps: caption up to 0.6, the
        // ov_ item from 0.6 to 0.74, the sv_ item from 0.745 to 0.78, and the value from 0.78 to
        // the right edge.
        item(QStringLiteral("h_") + c.cheie)->setWidth(g.width() * 0.6);
        item(QStringLiteral("v_") + c.cheie)->setGeometry({g.left() + g.width() * 0.78, g.top(), g.width() * 0.22, g.height()});
        item(QStringLiteral("ov_") + c.cheie)->setGeometry({g.left() + g.width() * 0.6, g.top() + 2, g.width() * 0.14, g.height() - 2});
        item(QStringLiteral("ov_") + c.cheie)->setFontSize(6);
        item(QStringLiteral("ov_") + c.cheie)->setAlignment(Qt::AlignRight);
        item(QStringLiteral("sv_") + c.cheie)->setGeometry({g.left() + g.width() * 0.745, g.top(), g.width() * 0.035, g.height()});
    }
    // From here on single cells override the general shares, so these lines must follow the loop.
    // The items are used without a null check, so f3r6, f3r7 and f3r12 must exist in the default
    // cell table.
    item(QStringLiteral("h_f3r12"))->setFontSize(6);
    // "Part.prof." and "Indemn.CA" on one line.
    {
        const QRectF g = locCelula(QStringLiteral("f3r6"));
        // The shared line is split as caption 0 to 0.27 and value 0.27 to 0.46 for f3r6, then
        // caption 0.5 to 0.77 for f3r7, whose value keeps its place at 0.78.
        item(QStringLiteral("h_f3r6"))->setWidth(g.width() * 0.27);
        item(QStringLiteral("v_f3r6"))->setGeometry({g.left() + g.width() * 0.27, g.top(), g.width() * 0.19, g.height()});
        item(QStringLiteral("h_f3r7"))->setGeometry({g.left() + g.width() * 0.5, g.top(), g.width() * 0.27, g.height()});
        item(QStringLiteral("h_f3r6"))->setFontSize(6);
        item(QStringLiteral("h_f3r7"))->setFontSize(6);
    }
    const QRectF vb = locCelula(QStringLiteral("f3r15"));
    d->addShape(QStringLiteral("linieVenitBrut"), {vb.left() + vb.width() * 0.5, vb.top() - 1, vb.width() * 0.5, 1},
                ShapeKind::HorizontalLine);
    // The detail lines under the frame: bonuses on the left half, deductions on the right.
    for (int k = 0; k < 20; ++k) {
        // Slots fill left to right, then down. For k = 5 the row is 2 and the column 1, so ql16
        // and ql56 both sit at 315 + 2 + 32 = 349, at 292 and 734 across. The lower rows lie
        // beyond the default block height, so laStart must enlarge the band before they are shown.
        const int row = k / 2, col = k % 2;
        const double top = InaltimeCadru + 2 + row * 16;
        eticheta(d, QStringLiteral("ql%1").arg(11 + k), {col == 0 ? 2.0 : 292.0, top, col == 0 ? 288.0 : 196.0, 15}, QString(), 7,
                 false, false, Qt::AlignRight)
            ->setClip(true);
        eticheta(d, QStringLiteral("ql%1").arg(51 + k), {Latime / 2 + col * 244 + 2, top, 240, 15}, QString(), 7, false, false,
                 Qt::AlignRight)
            ->setClip(true);
    }
    // The cut line.
    d->addImage(QStringLiteral("foarfece"), {2, InaltimeBloc - 20, 11 / 1.3, 17 / 1.3}, ImagineFoarfece());
    eticheta(d, QStringLiteral("decupati"), {16, InaltimeBloc - 14, 120, 10}, QStringLiteral("Decupati aici"), 6, false, true);
    eticheta(d, QStringLiteral("punctat"), {140, InaltimeBloc - 10, Latime - 140, 9}, QString(260, QLatin1Char('.')), 5)
        ->setClip(true);
    d->beforePrint = [this](Band &, bool &) { randAngajat(); };

    onStart = [this](Report &) { laStart(); };
}

void TqrFluturasLichidare::laStart()
{
    // The month's options can change captions and visibility, so the cells are built again at each
    // start and laid over the existing items, with no new ones created.
    const QList<Celula> luna = CeluleFluturas(OptiuniLunii(m_dm));
    QList<Celula> grila = luna;
    grila.erase(std::remove_if(grila.begin(), grila.end(), [](const Celula &c) { return c.cheie.startsWith(QLatin1Char('c')); }),
                grila.end());
    m_grila.aplica(*this, grila);
    m_coduri = CeluleCoduriFluturas(luna);
    for (const Celula &c : m_coduri) {
        label(QStringLiteral("k_") + c.cheie)->setCaption(c.titlu);
        label(QStringLiteral("k_") + c.cheie)->setEnabled(c.vizibil);
        label(QStringLiteral("x_") + c.cheie)->setEnabled(c.vizibil);
    }
    // 1.-3. The block's height and the detail lines.
    double h = InaltimeBloc, linii = InaltimeCadru - 2;
    // All forty slots are switched off first, so a run with fewer types, or one without details,
    // shows no line left from the run before; randAngajat switches on those it needs.
    forNumbered(QStringLiteral("ql"), 11, 30, [](Item &i, int) { i.setEnabled(false); });
    forNumbered(QStringLiteral("ql"), 51, 70, [](Item &i, int) { i.setEnabled(false); });
    m_sporuri.clear();
    m_retineri.clear();
    if (cuDetalii) {
        m_sporuri = TipuriDetaliu(m_dm.tSporuri);
        m_retineri = TipuriDetaliu(m_dm.tRetineri);
        nrSporuri = int(m_sporuri.size());
        nrRetineri = int(m_retineri.size());
        h = InaltimeFluturas(nrSporuri, nrRetineri);
        linii = InaltimeLiniiFluturas(nrSporuri, nrRetineri);
        m_detalii.citeste(m_dm, m_x, m_x.qCalcul, NetRetineri::Net);
    } else {
        m_detalii.goleste();
    }
    // Height and separators are set in both cases, so a run without details returns to 350 and 313
    // after a longer one.
    band(BandType::Detail)->setHeight(h);
    for (int i = 0; i < 3; ++i)
        item(QStringLiteral("QRShape%1").arg(i + 2))->setHeight(linii);
    // 4. The cut line at the bottom of the block.
    item(QStringLiteral("punctat"))->setTop(h - 10);
    item(QStringLiteral("decupati"))->setTop(h - 14);
    item(QStringLiteral("foarfece"))->setTop(h - 20);
    label(QStringLiteral("firma"))->setCaption(m_dm.tMonitor[QStringLiteral("numefirma")].asString());
}

void TqrFluturasLichidare::randAngajat()
{
    const zv::data::DataSet &c = m_x.qCalcul;
    label(QStringLiteral("numeprenume"))
        ->setCaption(c[QStringLiteral("nume")].asString() + QLatin1Char(' ') + c[QStringLiteral("prenume")].asString());
    for (const char *n : {"orenormale", "orelucrate", "orepezi", "oresd", "orel329"})
        label(QString::fromLatin1(n))->setCaption(FormatGeneral(c[QString::fromLatin1(n)].asDecimal()));
    // Hidden cells are skipped; their labels were disabled in laStart, so an old caption there
    // does not print.
    for (const Celula &k : m_coduri)
        if (k.vizibil)
            label(QStringLiteral("x_") + k.cheie)->setCaption(FormatGeneral(valoareCelula(c, k.campuri)));
    m_grila.umpleRand(*this, c);
    if (!cuDetalii)
        return;
    const auto scrie = [&](int from, const QList<LinieDetaliu> &linii) {
        // A line is shown only while its index is below the number of types found at the start,
        // the same number that set the block height. With 3 bonus types, ql11 to ql13 are on and
        // any further line returned stays off.
        for (int i = 0; i < linii.size(); ++i)
            if (Label *l = label(QStringLiteral("ql%1").arg(from + i)))
                l->setEnabled(i < (from == 11 ? nrSporuri : nrRetineri));
        ScrieLinii(*this, QStringLiteral("ql"), from, linii);
    };
    // Details loaded at the start are looked up by record number, so qCalcul must keep its row
    // order until printing ends. If they were not loaded, the lines are obtained for this employee
    // alone, with the same Net mode for deductions so that both ways agree. The limit of 20
    // matches the slots created for each side.
    const bool citite = m_detalii.citite();
    scrie(11, LiniiDetalii(FelDetaliu::Spor, m_sporuri, citite ? m_detalii.sporuri(c.recNo()) : SporuriAngajat(m_x, c), 20));
    scrie(51, LiniiDetalii(FelDetaliu::Retinere, m_retineri,
                           citite ? m_detalii.retineri(c.recNo()) : RetineriAngajat(m_x, c, NetRetineri::Net), 20));
}

} // namespace zv::reports
