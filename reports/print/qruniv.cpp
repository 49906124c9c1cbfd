/*
 * Lays out four payroll reports and fills them while they print: an A4 pay sheet with bonus and
 * deduction lines, an A4 summary, an A3 grand total and a payslip with a cut line. Each
 * constructor creates named items on its bands, placing grid cells by keys such as "u6r5" through
 * a position function. At the start of a preparation onStart applies the cell list and sets what
 * depends on the data; then each detail row goes through m_grila, and the summary bands print the
 * totals gathered there. Items are found again by name, so a name changed in a constructor must
 * change in the callbacks too.
 */
#include "qruniv.h"

#include "liniiangajat.h"
#include "qrstatlichidare.h"
#include "qrstatlichidaretotal.h"
#include "semnaturiraport.h"

#include <udm.h>
#include <uextra_dm.h>

#include <dataset.h>

#include <QDateTime>

#include <algorithm>

using namespace zv::report;
using zv::rtl::Decimal;

namespace zv::reports {

namespace {

// Layout units per millimetre. A4 landscape less two margins of 12.7 mm leaves 271.6 mm, about
// 1026.6 units, which is what Latime fills; a change here or in the margins means new widths for
// every layout below.
constexpr double UnitatiPeMm = 3.78;

// The sheet and the summary: A4 landscape, a first column and nine of six rows.
constexpr double Latime = 1026;
// The first column holds the identity cells; the other 776 units are shared by nine columns of
// about 86.2 each.
constexpr double Latime1 = 250;
constexpr double LatimeCol = (Latime - Latime1) / 9;
constexpr double Rand = 17;
// Six rows of 17 make 102, plus the 2 units left above the first row. Anything printed under the
// figures starts from this height.
constexpr double InaltimeFig = 104;
constexpr double StangaRetineri = Latime1 + 4 * LatimeCol; // the left border of column 6

// Turns a cell key into its rectangle, relative to the top of the block. A "u" key lies in the
// grid: u6r5 gives column 6, row 5, so x is 250 + 4 * 86.2 + 2, about 596.9, and y is 2 + 4 * 17 =
// 70. Other keys lie in the first column.
QRectF locUniv(const QString &k)
{
    const auto [a, b] = PozitieCelula(k);
    if (k.startsWith(QLatin1Char('u')))
        return {Latime1 + (a - 2) * LatimeCol + 2, 2 + (b - 1) * Rand, LatimeCol - 4, Rand - 1};
    // The third line starts with the place of "Marca", which is drawn separately, so b = 1 and b =
    // 2 take the second and third places, at x 85 and 168. From b = 3 on, the cells move to the
    // fourth line and start again at x 2.
    if (a == 3 && b <= 2)
        return {2 + b * 83.0, 2 + 2 * Rand, 80, Rand - 1};
    if (a == 3)
        return {2 + (b - 3) * 83.0, 2 + 3 * Rand, 80, Rand - 1};
    // The last two lines of the first column hold narrow cells 27.5 apart: group 4 on the fifth
    // line, the remaining groups on the sixth. Eight cells end at 221.5, within the 250 of the
    // column.
    return {2 + (b - 1) * 27.5, 2 + (a == 4 ? 4 : 5) * Rand, 27, Rand - 1};
}

// Reads the clock when called, which the reports do at the start of a preparation, so a report
// prepared again gets a new time.
QString dataListarii() { return QStringLiteral("Listat la ") + QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm")); }

// A closed section table, or one past its last row, gives an empty name instead of a field read;
// the sheet then prints "Sectia: " with nothing after it.
QString sectiaCurenta(Tdm &dm)
{
    return dm.tSectii.isActive() && !dm.tSectii.eof() ? dm.tSectii[QStringLiteral("denumire")].asString() : QString();
}

/// The framed block of captions of the sheet and the summary: first column and the grid.
void blocTitluri(Band *b, GrilaCelule &grila, const QString &prefix, double top, const QList<Celula> &celule,
                 const char *titluNume, bool semnatura)
{
    // The prefix goes into the item names because the same block is drawn twice in one report,
    // with "h" in the title and "p" in the page header, and the two sets of names must stay apart.
    b->addShape(prefix + QStringLiteral("_cadru"), {0, top, Latime, InaltimeFig}, ShapeKind::Rectangle);
    for (int i = 0; i < 9; ++i)
        b->addShape(QStringLiteral("%1_v%2").arg(prefix).arg(i), {Latime1 + i * LatimeCol, top, 1, InaltimeFig},
                    ShapeKind::VerticalLine);
    eticheta(b, prefix + QStringLiteral("_crt"), {2, top + 2, 30, 16}, QStringLiteral("Crt."), 8, true);
    eticheta(b, prefix + QStringLiteral("_nume"), {34, top + 2, Latime1 - 36, 16}, QString::fromLatin1(titluNume), 8, true);
    eticheta(b, prefix + QStringLiteral("_functia"), {2, top + 2 + Rand, Latime1 - 4, 16}, QStringLiteral("functia"), 8, true);
    eticheta(b, prefix + QStringLiteral("_marca"), {2, top + 2 + 2 * Rand, 80, 16}, QStringLiteral("Marca"), 8, true);
    if (semnatura)
        eticheta(b, prefix + QStringLiteral("_semnatura"), locUniv(QStringLiteral("u10r4")).translated(0, top),
                 QStringLiteral("Semnatura"), 7, false, false, Qt::AlignRight);
    // The grid captions use the same locUniv as the values, only moved down by top, so a caption
    // and its value keep the same place within their blocks.
    grila.adaugaTitluri(b, prefix, celule, [top](const QString &k) { return locUniv(k).translated(0, top); }, 7);
}

// Draws the sides and column lines of a detail row. The two sides have fixed names because the
// sheet stretches them in laStart; the column lines keep the height of the figures, leaving the
// space under them free for the detail lines.
void cadruRand(Band *d, double inaltime)
{
    d->addShape(QStringLiteral("QRShapeStanga"), {0, 0, 1, inaltime}, ShapeKind::VerticalLine);
    d->addShape(QStringLiteral("QRShapeDreapta"), {Latime - 1, 0, 1, inaltime}, ShapeKind::VerticalLine);
    for (int i = 0; i < 9; ++i)
        d->addShape(QStringLiteral("d_v%1").arg(i), {Latime1 + i * LatimeCol, 0, 1, InaltimeFig}, ShapeKind::VerticalLine);
}

void subsolPagina(Report &r)
{
    Band *pf = r.addBand(BandType::PageFooter, QStringLiteral("QRBand5"), 18);
    pf->addExpression(QStringLiteral("pagina"), {0, 2, Latime, 14}, QStringLiteral("'Pagina: ' + STR(PAGENUMBER)"))
        ->setFont(fontRaport(8, false, true));
    r.item(QStringLiteral("pagina"))->setAlignment(Qt::AlignHCenter);
}

// Creates the three signature lines empty, as QRLabel75 to QRLabel77. They get their text only
// when the summary band is about to print, through the names given in semnaturi, so the numbers in
// both functions must agree.
void blocSemnaturi(Band *s, double top)
{
    eticheta(s, QStringLiteral("certifica"), {0, top, Latime, 16}, CertificaDesign, 8, true);
    for (int i = 0; i < 3; ++i)
        eticheta(s, QStringLiteral("QRLabel%1").arg(75 + i), {0, top + 18 + i * 18, Latime, 18}, QString(), 9, true);
}

// Describes the signature block for CompleteazaSemnaturi. Only the source of the texts differs
// between callers: the sheet passes Parametri, the summary Fisier.
BlocSemnaturi semnaturi(SursaText sursa)
{
    BlocSemnaturi b;
    b.linia1 = QStringLiteral("QRLabel75");
    b.linia2 = QStringLiteral("QRLabel76");
    b.linia3 = QStringLiteral("QRLabel77");
    b.latime = 130;
    b.regula = TextAbsent::Gol;
    b.sursa = sursa;
    return b;
}

/// The bonus arguments of a Univ row: the hours as whole numbers, `tarifar` as a whole number.
ArgumenteSporuri argumenteSporuri(const zv::data::DataSet &c, qint64 ore)
{
    // The hours come from the caller because the reports count them differently: the sheet adds
    // ore_invoire_retribuite to orelucrate, the payslip passes orelucrate alone.
    ArgumenteSporuri a;
    a.idpers = c[QStringLiteral("idpers")].value();
    a.orelucrate = ore;
    a.orepezi = c[QStringLiteral("orepezi")].asDecimal();
    a.tarifar = CaIntreg(c[QStringLiteral("tarifar")].asDecimal());
    a.tipcadru = c[QStringLiteral("baza2009")].value();
    a.sumaacord = c[QStringLiteral("sumaacord")].asDecimal();
    return a;
}

// Collects the deduction arguments from the current row. The column salnet fills both net and
// salnet; only tarifar is made whole, while the salary amounts stay decimals.
ArgumenteRetineri argumenteRetineri(const zv::data::DataSet &c)
{
    ArgumenteRetineri a;
    a.idpers = c[QStringLiteral("idpers")].value();
    a.net = c[QStringLiteral("salnet")].asDecimal();
    a.tarifar = CaIntreg(c[QStringLiteral("tarifar")].asDecimal());
    a.salbaza = c[QStringLiteral("salbaza")].asDecimal();
    a.salbrut = c[QStringLiteral("salbrut")].asDecimal();
    a.salnet = c[QStringLiteral("salnet")].asDecimal();
    return a;
}

// Blanks the numbered lines from `from` to `to`, both included. The cast is unchecked, so names
// made of "ql" and a number in this range must belong to labels only. Italic is reset as well, so
// no style stays behind with the empty text.
void golesteLinii(Report &r, int from, int to)
{
    r.forNumbered(QStringLiteral("ql"), from, to, [](Item &i, int) {
        auto &l = static_cast<Label &>(i);
        l.setCaption(QString());
        l.setItalic(false);
    });
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The sheet.

QRectF TqrStatLichidareUnivA3::locCelula(const QString &k) { return locUniv(k); }

TqrStatLichidareUnivA3::TqrStatLichidareUnivA3(Tdm &dm, Textra_dm &extra)
    : Report(QStringLiteral("qrStatLichidareUnivA3")), m_dm(dm), m_x(extra), m_rows(&extra.qCalcul)
{
    setPage(QPageSize::A4, QPageLayout::Landscape);
    setMargins(12.7, 12.7, 12.7, 12.7);
    setUnitsPerMm(UnitatiPeMm);
    setDefaultFont(fontRaport(8));
    setPrintIfEmpty(true);
    // The title band already carries the caption block, so the page header with the same block is
    // left out of the first page.
    setFirstPageHeader(false);
    setRowSource(&m_rows);

    const QList<Celula> identitate = CeluleUnivIdentitate(false, true);
    // The constructor builds the cells with the flag set to true, without reading tParametrii;
    // laStart applies the list again with the value stored there.
    const QList<Celula> grila = CeluleUnivStat(true);

    // The caption block starts at 94 and is 104 high, so it ends at 198 within a band of 200.
    // Moving a line above it means moving the block and the band height together.
    Band *t = addBand(BandType::Title, QStringLiteral("QRBand1"), 96 + InaltimeFig);
    eticheta(t, QStringLiteral("firma"), {0, 0, 640, 18}, QString(), 10, true);
    for (int i = 1; i <= 3; ++i)
        eticheta(t, QStringLiteral("t%1").arg(i), {640, (i - 1) * 12.0, Latime - 640, 12}, QString(), 7, true, true,
                 Qt::AlignRight)
            ->setEnabled(false);
    eticheta(t, QStringLiteral("QRLabel1"), {0, 30, Latime, 24}, QStringLiteral("Stat plata lichidare"), 14, true, false,
             Qt::AlignHCenter);
    eticheta(t, QStringLiteral("QRLabel2"), {0, 54, Latime, 18}, QString(), 10, true, false, Qt::AlignHCenter);
    eticheta(t, QStringLiteral("sectia1"), {0, 74, 700, 16}, QString(), 10, false, true);
    blocTitluri(t, m_grila, QStringLiteral("h"), 94, identitate + grila, "Nume si prenume", true);

    Band *ph = addBand(BandType::PageHeader, QStringLiteral("QRBand2"), 18 + InaltimeFig);
    eticheta(ph, QStringLiteral("sectia2"), {0, 0, 700, 14}, QString(), 8, false, true);
    blocTitluri(ph, m_grila, QStringLiteral("p"), 16, identitate + grila, "Nume si prenume", true);

    // The height given here is only a starting value, with room for two lines of 12 under the
    // figures; laStart replaces it once the numbers of bonus and deduction types are known.
    Band *d = addBand(BandType::Detail, QStringLiteral("QRBand4"), InaltimeFig + 24);
    cadruRand(d, InaltimeFig + 24);
    d->addShape(QStringLiteral("QRShapeMijloc"), {StangaRetineri, InaltimeFig, 1, 24}, ShapeKind::VerticalLine);
    d->addShape(QStringLiteral("QRShapeFig"), {0, InaltimeFig, Latime, 1}, ShapeKind::HorizontalLine);
    d->addShape(QStringLiteral("QRShapeJos"), {0, InaltimeFig + 23, Latime, 1}, ShapeKind::HorizontalLine);
    d->addExpression(QStringLiteral("crt"), {2, 2, 30, 16}, QStringLiteral("RECORDNUMBER"))->setFont(fontRaport(8));
    eticheta(d, QStringLiteral("numeprenume"), {34, 2, Latime1 - 36, 16}, QString(), 8)->setClip(true);
    d->addField(QStringLiteral("functia"), {2, 2 + Rand, Latime1 - 4, 16}, QStringLiteral("functia"))
        ->setFont(fontRaport(6, false, true));
    d->addField(QStringLiteral("marca"), {2, 2 + 2 * Rand, 80, 16}, QStringLiteral("marca"))->setFont(fontRaport(8));
    m_grila.adaugaValori(d, QStringLiteral("v"), identitate + grila, locUniv, 8);
    eticheta(d, QStringLiteral("semnatura"), locUniv(QStringLiteral("u10r5")), QStringLiteral("..............."), 10, false,
             false, Qt::AlignRight);
    // Sixteen bonus lines, four to a row, left of the border of column 6. For k = 5 the label is
    // ql16, in the second place of the second row: x is 148.7 + 2 and y is 104 + 2 + 12 = 118.
    for (int k = 0; k < 16; ++k) {
        const double w = StangaRetineri / 4;
        eticheta(d, QStringLiteral("ql%1").arg(11 + k), {(k % 4) * w + 2, InaltimeFig + 2 + (k / 4) * 12, w - 4, 12}, QString(),
                 6, false, false, Qt::AlignRight)
            ->setClip(true);
    }
    // Fifteen deduction lines, three to a row, right of that border. Their numbers start at 51,
    // apart from the bonuses' 11 to 26, so each group can be reached as a range; k = 4 gives ql55,
    // second place of the second row.
    for (int k = 0; k < 15; ++k) {
        const double w = (Latime - StangaRetineri) / 3;
        eticheta(d, QStringLiteral("ql%1").arg(51 + k),
                 {StangaRetineri + (k % 3) * w + 2, InaltimeFig + 2 + (k / 3) * 12, w - 4, 12}, QString(), 6, false, false,
                 Qt::AlignRight)
            ->setClip(true);
    }
    d->beforePrint = [this](Band &, bool &) { randAngajat(); };

    Band *s = addBand(BandType::Summary, QStringLiteral("QRBand7"), InaltimeFig + 110);
    s->addShape(QStringLiteral("s_cadru"), {0, 0, Latime, InaltimeFig}, ShapeKind::Rectangle);
    for (int i = 0; i < 9; ++i)
        s->addShape(QStringLiteral("s_v%1").arg(i), {Latime1 + i * LatimeCol, 0, 1, InaltimeFig}, ShapeKind::VerticalLine);
    eticheta(s, QStringLiteral("QRLabel49"), {2, 2, Latime1 - 4, 16}, QString(), 10, true)->setClip(true);
    // Pairs each caption with the key of its total. The key also forms the label name, "to_a3r2"
    // for example, which the callback below fills; a key added here has to be added to that list
    // as well.
    const char *ore[][2] = {{"Total ore lucrate", "a3r2"}, {"Min.acord", "a3r3"}, {"Min.regie", "a3r4"}, {"Miute pauza", "a3r5"}};
    for (int i = 0; i < 4; ++i) {
        eticheta(s, QStringLiteral("s_ore%1").arg(i), {2, 2 + (i + 2) * Rand, 120, 16}, QString::fromLatin1(ore[i][0]), 8, true);
        eticheta(s, QStringLiteral("to_") + QString::fromLatin1(ore[i][1]), {124, 2 + (i + 2) * Rand, 100, 16}, QString(), 10);
    }
    // Only the grid cells get total items here; the identity cells are left out, and the four hour
    // and minute totals among them print through the "to_" labels.
    m_grila.adaugaValori(s, QStringLiteral("t"), grila, locUniv, 10);
    blocSemnaturi(s, InaltimeFig + 6);
    eticheta(s, QStringLiteral("Datal"), {Latime - 400, InaltimeFig + 90, 400, 16}, QString(), 8, false, true, Qt::AlignRight)
        ->setEnabled(false);
    // The totals are read here and not earlier because the summary follows the detail rows, each
    // of which has passed through m_grila.umpleRand by then.
    s->beforePrint = [this](Band &, bool &) {
        m_grila.umpleTotaluri(*this);
        for (const char *k : {"a3r2", "a3r3", "a3r4", "a3r5"})
            label(QStringLiteral("to_") + QString::fromLatin1(k))->setCaption(FormatGeneral(m_grila.total(QString::fromLatin1(k))));
        CompleteazaSemnaturi(m_dm, *this, semnaturi(SursaText::Parametri));
    };
    subsolPagina(*this);

    onStart = [this](Report &) { laStart(); };
}

// Brings the fixed layout in line with the data of this preparation: the variant of the cells, the
// number of detail lines, the row height and the captions. It has to run before the first row
// prints, since randAngajat uses the type lists loaded here.
void TqrStatLichidareUnivA3::laStart()
{
    const bool debit = m_dm.tParametrii[QStringLiteral("restplata_pozitiv")].asBoolean();
    m_grila.aplica(*this, CeluleUnivIdentitate(false, true) + CeluleUnivStat(debit));
    // The labels are used without a test, so u6r5 and u6r6 must remain keys of CeluleUnivStat. Of
    // the row values only u6r5 is set bold.
    for (const QString &k : {QStringLiteral("u6r5"), QStringLiteral("u6r6")})
        label(QStringLiteral("t_") + k)->setBold(true);
    label(QStringLiteral("v_u6r5"))->setBold(true);
    contor = 11;
    // The types are read once per preparation, so every employee's lines are built from the same
    // lists and the row height computed from their sizes fits all rows.
    m_sporuri = TipuriDetaliu(m_dm.tSporuri);
    m_retineri = TipuriDetaliu(m_dm.tRetineri);
    nrSporuri = int(m_sporuri.size());
    nrRetineri = int(m_retineri.size());
    const double h = InaltimeBandaUniv(nrSporuri, nrRetineri);
    // One label is switched on for each type. With 5 bonus types k - 11 < 5 holds for ql11 to
    // ql15, and ql16 to ql26 are off; the deductions count from 51 in the same way.
    forNumbered(QStringLiteral("ql"), 11, 26, [&](Item &i, int k) { i.setEnabled(k - 11 < nrSporuri); });
    forNumbered(QStringLiteral("ql"), 51, 65, [&](Item &i, int k) { i.setEnabled(k - 51 < nrRetineri); });
    band(BandType::Detail)->setHeight(h);
    // The borders were drawn for the starting height and do not follow the band by themselves. The
    // sides take the whole height, the divider only the part under the figures, and the bottom
    // line moves to the last unit, h - 1.
    for (const char *n : {"QRShapeStanga", "QRShapeDreapta"})
        item(QString::fromLatin1(n))->setHeight(h);
    item(QStringLiteral("QRShapeMijloc"))->setHeight(h - InaltimeFig);
    item(QStringLiteral("QRShapeJos"))->setEnabled(true);
    item(QStringLiteral("QRShapeJos"))->setTop(h - 1);
    label(QStringLiteral("firma"))->setCaption(NumeFirma(m_dm));
    const QString sectia = QStringLiteral("Sectia: ") + sectiaCurenta(m_dm);
    label(QStringLiteral("sectia1"))->setCaption(sectia);
    label(QStringLiteral("sectia2"))->setCaption(sectia);
    label(QStringLiteral("Datal"))->setCaption(dataListarii());
}

// Runs before each row prints and reads the row qCalcul stands on. The figures are filled before
// the test on idpers, so a row without an employee still prints its amounts and only its detail
// lines stay blank.
void TqrStatLichidareUnivA3::randAngajat()
{
    const zv::data::DataSet &c = m_x.qCalcul;
    label(QStringLiteral("numeprenume"))
        ->setCaption(c[QStringLiteral("nume")].asString() + QLatin1Char(' ') + c[QStringLiteral("prenume")].asString());
    m_grila.umpleRand(*this, c);
    // A row without an employee prints no lines: never those of the row before.
    if (CaIntreg(c[QStringLiteral("idpers")].asDecimal()) <= 0) {
        golesteLinii(*this, 11, 26);
        golesteLinii(*this, 51, 65);
        return;
    }
    // Both counts are made whole before they are added, so their fractions are not summed with
    // each other; 160 in orelucrate and 8 in ore_invoire_retribuite give 168.
    const qint64 ore = CaIntreg(c[QStringLiteral("orelucrate")].asDecimal()) +
                       CaIntreg(c[QStringLiteral("ore_invoire_retribuite")].asDecimal());
    contor = 11;
    // The arguments of the current row go to SporuriCu, and LiniiDetalii matches the result with
    // the types. The limits, 16 here and 15 for the deductions, equal the numbers of labels
    // created from ql11 and from ql51.
    ScrieLinii(*this, QStringLiteral("ql"), 11,
               LiniiDetalii(FelDetaliu::Spor, m_sporuri, SporuriCu(m_x, argumenteSporuri(c, ore)), 16));
    ScrieLinii(*this, QStringLiteral("ql"), 51,
               LiniiDetalii(FelDetaliu::Retinere, m_retineri, RetineriCu(m_x, argumenteRetineri(c)), 15));
}

// ---------------------------------------------------------------------------------------------
// The summary.

TqrCentralizatorLichidareUnivA3::TqrCentralizatorLichidareUnivA3(Tdm &dm, Textra_dm &extra)
    : Report(QStringLiteral("qrCentralizatorLichidareUnivA3")), m_dm(dm), m_x(extra), m_rows(&extra.qCentralizator)
{
    setPage(QPageSize::A4, QPageLayout::Landscape);
    setMargins(12.7, 12.7, 12.7, 12.7);
    setUnitsPerMm(UnitatiPeMm);
    setDefaultFont(fontRaport(8));
    setPrintIfEmpty(true);
    setFirstPageHeader(false);
    setRowSource(&m_rows);

    const QList<Celula> identitate = CeluleUnivIdentitate(false, false);
    const QList<Celula> grila = CeluleUnivCentralizator(true);

    Band *t = addBand(BandType::Title, QStringLiteral("QRBand1"), 76 + InaltimeFig);
    eticheta(t, QStringLiteral("firma"), {0, 0, 640, 18}, QString(), 10, true);
    eticheta(t, QStringLiteral("QRLabel1"), {0, 20, Latime, 24}, QStringLiteral("Centralizator state lichidare"), 14, true,
             false, Qt::AlignHCenter);
    eticheta(t, QStringLiteral("QRLabel2"), {0, 46, Latime, 18}, QString(), 10, true, false, Qt::AlignHCenter);
    blocTitluri(t, m_grila, QStringLiteral("h"), 72, identitate + grila, "Denumire sectie", false);

    Band *ph = addBand(BandType::PageHeader, QStringLiteral("QRBand2"), 4 + InaltimeFig);
    blocTitluri(ph, m_grila, QStringLiteral("p"), 2, identitate + grila, "Denumire sectie", false);

    // The height is final: a summary row has no bonus or deduction lines, so laStart has nothing
    // to stretch here.
    Band *d = addBand(BandType::Detail, QStringLiteral("QRBand4"), InaltimeFig + 1);
    cadruRand(d, InaltimeFig + 1);
    d->addShape(QStringLiteral("QRShapeJos"), {0, InaltimeFig, Latime, 1}, ShapeKind::HorizontalLine);
    d->addExpression(QStringLiteral("crt"), {2, 2, 30, 16}, QStringLiteral("RECORDNUMBER"))->setFont(fontRaport(8));
    // The name ends at x 184 to leave room for the hours printed beside it from 186; a longer name
    // is clipped.
    d->addField(QStringLiteral("nume"), {34, 2, 150, 16}, QStringLiteral("nume"))->setFont(fontRaport(10, true));
    item(QStringLiteral("nume"))->setClip(true);
    d->addField(QStringLiteral("orelucrate_nume"), {186, 2, Latime1 - 188, 16}, QStringLiteral("orelucrate"))
        ->setFont(fontRaport(10));
    d->addField(QStringLiteral("marca"), {2, 2 + 2 * Rand, 80, 16}, QStringLiteral("marca"))->setFont(fontRaport(8));
    m_grila.adaugaValori(d, QStringLiteral("v"), identitate + grila, locUniv, 8);
    d->beforePrint = [this](Band &, bool &) { m_grila.umpleRand(*this, m_x.qCentralizator); };

    Band *s = addBand(BandType::Summary, QStringLiteral("QRBand7"), InaltimeFig + 170);
    s->addShape(QStringLiteral("s_cadru"), {0, 0, Latime, InaltimeFig}, ShapeKind::Rectangle);
    for (int i = 0; i < 9; ++i)
        s->addShape(QStringLiteral("s_v%1").arg(i), {Latime1 + i * LatimeCol, 0, 1, InaltimeFig}, ShapeKind::VerticalLine);
    eticheta(s, QStringLiteral("QRLabel49"), {2, 2, Latime1 - 4, 16}, QStringLiteral("TOTAL"), 10, true);
    m_grila.adaugaValori(s, QStringLiteral("t"), grila, locUniv, 10);
    // The day and hour totals under the grid, five to a row.
    const char *ore[][2] = {{"Total ore lucrate", "a3r2"}, {"Minute acord", "a3r3"}, {"Minute regie", "a3r4"},
                            {"Minute pauza", "a3r5"},      {"CO :", "a4r2"},          {"CMU:", "a4r3"},
                            {"CMA:", "a4r4"},              {"CC:", "a5r8"},           {"CFS:", "a5r1"},
                            {"ZLP:", "a4r8"},              {"SUP1:", "a5r4"},         {"SUP2:", "a5r5"},
                            {"OSD:", "a5r6"},              {"ST :", "a5r7"},          {"Numar salariati:", "n1r1"}};
    // Places the totals in three rows of five, 205 units apart. For i = 7, "CC:", the column is 2
    // and the row 1, so x is 410 and y is 104 + 4 + 17 = 125. Five places take 1025 of the 1026
    // units, so a sixth would leave the page.
    for (int i = 0; i < 15; ++i) {
        const double x = (i % 5) * 205.0, y = InaltimeFig + 4 + (i / 5) * Rand;
        eticheta(s, QStringLiteral("s_ore%1").arg(i), {x + 2, y, 110, 16}, QString::fromLatin1(ore[i][0]), 8, i >= 1 && i <= 3);
        eticheta(s, QStringLiteral("to_") + QString::fromLatin1(ore[i][1]), {x + 114, y, 88, 16}, QString(), 10);
    }
    blocSemnaturi(s, InaltimeFig + 4 + 3 * Rand + 4);
    eticheta(s, QStringLiteral("Datal"), {Latime - 400, InaltimeFig + 150, 400, 16}, QString(), 8, false, true, Qt::AlignRight)
        ->setEnabled(false);
    // The table is captured by copy because it is local to the constructor, while this callback
    // runs later, during printing. The copied pointers stay valid since they point to string
    // literals.
    s->beforePrint = [this, ore](Band &, bool &) {
        m_grila.umpleTotaluri(*this);
        for (const auto &o : ore)
            label(QStringLiteral("to_") + QString::fromLatin1(o[1]))->setCaption(FormatGeneral(m_grila.total(QString::fromLatin1(o[1]))));
        CompleteazaSemnaturi(m_dm, *this, semnaturi(SursaText::Fisier));
    };
    // The page footer is built here and not by subsolPagina because its text has no colon after
    // "Pagina".
    Band *pf = addBand(BandType::PageFooter, QStringLiteral("QRBand5"), 18);
    pf->addExpression(QStringLiteral("pagina"), {0, 2, Latime, 14}, QStringLiteral("'Pagina ' + STR(PAGENUMBER)"))
        ->setFont(fontRaport(8, false, true));
    item(QStringLiteral("pagina"))->setAlignment(Qt::AlignHCenter);

    onStart = [this](Report &) { laStart(); };
}

// Applies the cells for this preparation, with the debit flag of tParametrii, and fills the
// company name and print time. The section count is added to the grid only here.
void TqrCentralizatorLichidareUnivA3::laStart()
{
    const bool debit = m_dm.tParametrii[QStringLiteral("restplata_pozitiv")].asBoolean();
    // An extra cell that makes the grid add up the column numar. It is hidden and has no item in
    // the rows; its total appears only in the label "to_n1r1", under "Numar salariati:".
    Celula numar;
    numar.cheie = QStringLiteral("n1r1");
    numar.campuri = {QStringLiteral("numar")};
    numar.vizibil = false;
    m_grila.aplica(*this, CeluleUnivIdentitate(false, false) + CeluleUnivCentralizator(debit) + QList<Celula>{numar});
    // The cells set bold are u6r4 and u6r5 here, one row above those of the sheet, and both must
    // be keys of CeluleUnivCentralizator.
    for (const QString &k : {QStringLiteral("u6r4"), QStringLiteral("u6r5")})
        label(QStringLiteral("t_") + k)->setBold(true);
    label(QStringLiteral("v_u6r4"))->setBold(true);
    label(QStringLiteral("firma"))->setCaption(NumeFirma(m_dm));
    label(QStringLiteral("Datal"))->setCaption(dataListarii());
}

// ---------------------------------------------------------------------------------------------
// The A3 grand total.

namespace {
// A3 landscape less the margins leaves 394.6 mm, about 1491.6 units at 3.78 each, divided into
// twelve columns of 124.25.
constexpr double LatimeA3 = 1491;
constexpr double ColA3 = LatimeA3 / 12;
// The captions take three rows at the top of the frame, and the totals start under them at 3 * 17
// + 6 = 57. The frame holds both groups and is 6 * 17 + 12 = 114 high.
constexpr double SusTotaluriA3 = 3 * Rand + 6;
constexpr double GrilaA3 = 6 * Rand + 12;
} // namespace

TqrStatLichidareUnivA3Total::TqrStatLichidareUnivA3Total(Tdm &dm, Textra_dm &extra)
    : Report(QStringLiteral("qrStatLichidareUnivA3Total")), m_dm(dm), m_x(extra), m_rows(&dm.qManevra)
{
    setPage(QPageSize::A3, QPageLayout::Landscape);
    setMargins(12.7, 12.7, 12.7, 12.7);
    setUnitsPerMm(UnitatiPeMm);
    setDefaultFont(fontRaport(10));
    setPrintIfEmpty(true);
    setRowSource(&m_rows);

    Band *t = addBand(BandType::Title, QStringLiteral("QRBand1"), 34);
    t->addShape(QStringLiteral("cadruTitlu"), {LatimeA3 / 2 - 200, 2, 400, 28}, ShapeKind::Rectangle);
    eticheta(t, QStringLiteral("QRLabel1"), {LatimeA3 / 2 - 198, 6, 396, 22}, QStringLiteral("TOTAL GENERAL STATE"), 12, true,
             false, Qt::AlignHCenter);
    Band *d = addBand(BandType::Detail, QStringLiteral("QRBand3"), 20);
    d->addField(QStringLiteral("nume"), {4, 1, LatimeA3 - 8, 18}, QStringLiteral("nume"))->setFont(fontRaport(10, true));
    // A row shows only its name, as no value items are created in this band; passing it to
    // umpleRand is what feeds the totals of the summary.
    d->beforePrint = [this](Band &, bool &) { m_grila.umpleRand(*this, m_dm.qManevra); };

    const QList<Celula> celule = CeluleUnivTotalA3();
    Band *s = addBand(BandType::Summary, QStringLiteral("QRBand7"), GrilaA3 + 4 * Rand + 30);
    s->addShape(QStringLiteral("cadru"), {0, 0, LatimeA3, GrilaA3}, ShapeKind::Rectangle);
    s->addShape(QStringLiteral("mijloc"), {0, SusTotaluriA3 - 3, LatimeA3, 1}, ShapeKind::HorizontalLine);
    for (int i = 1; i < 12; ++i)
        s->addShape(QStringLiteral("v%1").arg(i), {i * ColA3, 0, 1, GrilaA3}, ShapeKind::VerticalLine);
    // Gives the place of a caption or of its total from the same key. Column 2, row 3 has x =
    // 124.25 + 2 for both, with y = 2 + 34 = 36 for the caption and 57 + 34 = 91 for the total.
    const auto loc = [](const QString &k, bool total) {
        const auto [col, rand] = PozitieCelula(k);
        return QRectF((col - 1) * ColA3 + 2, (total ? SusTotaluriA3 : 2.0) + (rand - 1) * Rand, ColA3 - 4, Rand - 1);
    };
    m_grila.adaugaTitluri(s, QStringLiteral("h"), celule, [&](const QString &k) { return loc(k, false); }, 8);
    m_grila.adaugaValori(s, QStringLiteral("t"), celule, [&](const QString &k) { return loc(k, true); }, 10);
    // Bonus totals fill the left half in three rows of five; k = 7 is qst8, at x 2 * 149.1 + 2 =
    // 300.2 and y 114 + 4 + 17 = 135. The prefix must match the one given to LiniiTotaluriTipuri.
    for (int k = 0; k < 15; ++k)
        eticheta(s, QStringLiteral("qst%1").arg(k + 1),
                 {(k % 5) * (LatimeA3 / 10) + 2, GrilaA3 + 4 + (k / 5) * Rand, LatimeA3 / 10 - 4, Rand - 1}, QString(), 7,
                 false, false, Qt::AlignRight)
            ->setClip(true);
    // Deduction totals fill the right half in three rows of four, wider than the bonus ones: 186.4
    // units each against 149.1.
    for (int k = 0; k < 12; ++k)
        eticheta(s, QStringLiteral("qrt%1").arg(k + 1),
                 {LatimeA3 / 2 + (k % 4) * (LatimeA3 / 8) + 2, GrilaA3 + 4 + (k / 4) * Rand, LatimeA3 / 8 - 4, Rand - 1},
                 QString(), 7, false, false, Qt::AlignRight)
            ->setClip(true);
    eticheta(s, QStringLiteral("Datal"), {LatimeA3 - 400, GrilaA3 + 3 * Rand + 8, 400, 16}, QString(), 8, false, true,
             Qt::AlignRight);
    s->beforePrint = [this](Band &, bool &) {
        // Both queries take the same two parameters, and these must be set before
        // LiniiTotaluriTipuri uses the queries, or the lines would follow the values of an earlier
        // use.
        for (zv::data::Query *q : {&m_x.qCalculTotalSporuri, &m_x.qCalculTotalRetineri}) {
            q->setParam(QStringLiteral("tip"), -2);
            q->setParam(QStringLiteral("punctlucru"), 0);
        }
        LiniiTotaluriTipuri(*this, m_x.qCalculTotalSporuri, QStringLiteral("qst"), 1, 18);
        LiniiTotaluriTipuri(*this, m_x.qCalculTotalRetineri, QStringLiteral("qrt"), 1, 18);
        m_grila.umpleTotaluri(*this);
    };
    // Unlike on the two A4 reports, "Datal" is created enabled here, so the print time needs no
    // switching on.
    onStart = [this](Report &) {
        m_grila.aplica(*this, CeluleUnivTotalA3());
        label(QStringLiteral("Datal"))->setCaption(dataListarii());
    };
}

// ---------------------------------------------------------------------------------------------
// The payslip.

namespace {
// A4 portrait less the margins is 184.6 mm, about 697.8 units. The left part of 218 holds the
// identity and signature, and three columns of 160 hold the figures.
constexpr double LatimeF = 698;
constexpr double LatimeF1 = 218;
constexpr double ColF = (LatimeF - LatimeF1) / 3;
constexpr double RandF = 15;
constexpr double InaltimeCutie = 243;

// Same idea as locUniv, for the slip. An "f" key lies in the three columns: column 3, row 2 gives
// x = 218 + 160 + 3 = 381 and y = 1 + 15 = 16. The other keys lie in the left part.
QRectF locFluturas(const QString &k)
{
    const auto [a, b] = PozitieCelula(k);
    if (k.startsWith(QLatin1Char('f')))
        return {LatimeF1 + (a - 2) * ColF + 3, 1 + (b - 1) * RandF, ColF - 6, RandF - 1};
    if (a == 3) {
        // Marca, NOR, LUC, M.acord on the first line, M.regie, M.pauza, M.norm on the second.
        const int p = b; // Marca takes place 0
        // Place 0 belongs to "Marca", so b = 1 to 3 finish the first line and b = 4 opens the
        // second. For b = 5 the remainder is 1, which gives x = 2 + 53.5 = 55.5 and y = 84.
        return {2 + (p % 4) * 53.5, (p < 4 ? 56.0 : 84.0), 51, 12};
    }
    return {2 + (b - 1) * 23.8, a == 4 ? 110.0 : 132.0, 23, 10};
}
} // namespace

// Gives callers the whole cell; the constructor splits it further between caption and value.
QRectF TqrFluturasLichidateUniv::locCelula(const QString &k) { return locFluturas(k); }

TqrFluturasLichidateUniv::TqrFluturasLichidateUniv(Tdm &dm, Textra_dm &extra)
    : Report(QStringLiteral("qrFluturasLichidateUniv")), m_dm(dm), m_x(extra), m_rows(&extra.qCalcul)
{
    setPage(QPageSize::A4, QPageLayout::Portrait);
    setMargins(12.7, 12.7, 12.7, 12.7);
    setUnitsPerMm(UnitatiPeMm);
    setDefaultFont(fontRaport(7));
    setPrintIfEmpty(true);
    setRowSource(&m_rows);

    const QList<Celula> celule = CeluleUnivIdentitate(true, true) + CeluleUnivFluturas();
    Band *d = addBand(BandType::Detail, QStringLiteral("QRBand1"), 250);
    d->addShape(QStringLiteral("cadru"), {0, 0, LatimeF, InaltimeCutie}, ShapeKind::Rectangle);
    for (int i = 0; i < 3; ++i)
        d->addShape(QStringLiteral("QRShape%1").arg(i + 1), {LatimeF1 + i * ColF, 0, 1, 248}, ShapeKind::VerticalLine);
    eticheta(d, QStringLiteral("lcrt"), {2, 2, 30, 12}, QStringLiteral("Crt."), 7);
    eticheta(d, QStringLiteral("lnume"), {34, 2, LatimeF1 - 36, 12}, QStringLiteral("Nume si prenume"), 7);
    d->addExpression(QStringLiteral("crt"), {2, 14, 30, 16}, QStringLiteral("RECORDNUMBER"))->setFont(fontRaport(10));
    eticheta(d, QStringLiteral("numeprenume"), {34, 15, LatimeF1 - 36, 14}, QString(), 8)->setClip(true);
    eticheta(d, QStringLiteral("lfunctia"), {2, 31, 34, 12}, QStringLiteral("functia"), 7);
    d->addField(QStringLiteral("functia"), {38, 32, LatimeF1 - 40, 11}, QStringLiteral("functia"))
        ->setFont(fontRaport(6, false, true));
    eticheta(d, QStringLiteral("lmarca"), {2, 44, 51, 12}, QStringLiteral("Marca"), 8);
    d->addField(QStringLiteral("marca"), {2, 56, 51, 12}, QStringLiteral("marca"))->setFont(fontRaport(8));
    // In the three columns the caption shares the row with its value and takes the left 68 percent
    // of the cell. In the left part it stands above the value, 12 units higher for the "a3" cells
    // and 10 for the others.
    const auto locTitlu = [](const QString &k) {
        const QRectF g = locFluturas(k);
        if (k.startsWith(QLatin1Char('f')))
            return QRectF(g.left(), g.top(), g.width() * 0.68, g.height());
        return g.translated(0, k.startsWith(QStringLiteral("a3")) ? -12 : -10);
    };
    // The value starts at 66 percent of the cell and runs to its right edge: of 154 units it takes
    // the last 52.4, overlapping the caption's box by about 3.
    const auto locValoare = [](const QString &k) {
        const QRectF g = locFluturas(k);
        if (k.startsWith(QLatin1Char('f')))
            return QRectF(g.left() + g.width() * 0.66, g.top(), g.width() * 0.34, g.height());
        return g;
    };
    m_grila.adaugaTitluri(d, QStringLiteral("h"), celule, locTitlu, 7);
    m_grila.adaugaValori(d, QStringLiteral("v"), celule, locValoare, 7);
    // The "a3" test has to come first, because the test on "a" alone matches those keys too and
    // would give them the smaller font.
    for (const Celula &c : celule)
        if (c.cheie.startsWith(QStringLiteral("a3")))
            item(QStringLiteral("v_") + c.cheie)->setFontSize(8);
        else if (c.cheie.startsWith(QLatin1Char('a')))
            item(QStringLiteral("v_") + c.cheie)->setFontSize(6);
    eticheta(d, QStringLiteral("firma"), {2, 150, LatimeF1 - 4, 12}, QString(), 6, true, false, Qt::AlignHCenter)->setClip(true);
    eticheta(d, QStringLiteral("QRLabel3"), {2, 166, LatimeF1 - 4, 14}, QString(), 8, false, false, Qt::AlignHCenter);
    eticheta(d, QStringLiteral("semnatura"), {2, 215, LatimeF1 - 4, 14}, QStringLiteral("Semnatura ........................"), 7);
    // Each pass adds two bonus lines on the left half and two deduction lines on the right. For r
    // = 3 and i = 1 these are ql18 and ql58, at y = 243 + 2 + 45 = 290, beyond the starting band
    // height of 250 that laStart replaces.
    for (int r = 0; r < 10; ++r)
        for (int i = 0; i < 2; ++i) {
            const double w = LatimeF / 4;
            eticheta(d, QStringLiteral("ql%1").arg(11 + 2 * r + i), {i * w + 2, InaltimeCutie + 2 + r * RandF, w - 4, 14},
                     QString(), 7, false, false, Qt::AlignRight)
                ->setClip(true);
            eticheta(d, QStringLiteral("ql%1").arg(51 + 2 * r + i),
                     {LatimeF / 2 + i * w + 2, InaltimeCutie + 2 + r * RandF, w - 4, 14}, QString(), 7, false, false,
                     Qt::AlignRight)
                ->setClip(true);
        }
    // The cut line, its caption and the scissors stand 4, 10 and 14 units above the bottom of the
    // 250 high band. laStart repeats these distances for the real height, so they must be changed
    // in both places.
    d->addShape(QStringLiteral("linieTaiere"), {70, 246, LatimeF - 70, 1}, ShapeKind::HorizontalLine);
    eticheta(d, QStringLiteral("decupati"), {12, 240, 56, 8}, QStringLiteral("Decupati aici"), 6, false, true);
    d->addImage(QStringLiteral("foarfece"), {2, 236, 11 / 1.3, 17 / 1.3}, ImagineFoarfece());
    d->beforePrint = [this](Band &, bool &) { randAngajat(); };

    onStart = [this](Report &) { laStart(); };
}

// Prepares the slip for the current lists of types. All detail lines are switched off first;
// randAngajat turns on as many as there are types, so a preparation with fewer types than the last
// one leaves no old lines visible.
void TqrFluturasLichidateUniv::laStart()
{
    m_grila.aplica(*this, CeluleUnivIdentitate(true, true) + CeluleUnivFluturas());
    forNumbered(QStringLiteral("ql"), 11, 30, [](Item &i, int) { i.setEnabled(false); });
    forNumbered(QStringLiteral("ql"), 51, 70, [](Item &i, int) { i.setEnabled(false); });
    m_sporuri = TipuriDetaliu(m_dm.tSporuri);
    m_retineri = TipuriDetaliu(m_dm.tRetineri);
    nrSporuri = int(m_sporuri.size());
    nrRetineri = int(m_retineri.size());
    // The height depends on the numbers of types and not on the employee, so all slips of one
    // preparation are equally high. The column lines end 2 units above the bottom, and the cutting
    // items follow the new height.
    const double h = InaltimeFluturasUniv(nrSporuri, nrRetineri);
    band(BandType::Detail)->setHeight(h);
    for (int i = 0; i < 3; ++i)
        item(QStringLiteral("QRShape%1").arg(i + 1))->setHeight(h - 2);
    item(QStringLiteral("linieTaiere"))->setTop(h - 4);
    item(QStringLiteral("decupati"))->setTop(h - 10);
    item(QStringLiteral("foarfece"))->setTop(h - 14);
    label(QStringLiteral("firma"))->setCaption(m_dm.tMonitor[QStringLiteral("numefirma")].asString());
}

// Fills one slip from the current row of qCalcul: the name, the grid values, then the bonus and
// deduction lines, each group through the same local helper.
void TqrFluturasLichidateUniv::randAngajat()
{
    const zv::data::DataSet &c = m_x.qCalcul;
    label(QStringLiteral("numeprenume"))
        ->setCaption(c[QStringLiteral("nume")].asString() + QLatin1Char(' ') + c[QStringLiteral("prenume")].asString());
    m_grila.umpleRand(*this, c);
    // Writes one group of lines starting at number `from`. With 6 types and 20 places, the first 6
    // labels are switched on and the other 14 emptied, and the list is cut to 6 so that ScrieLinii
    // gets no line beyond the types.
    const auto scrie = [&](int from, int locuri, const QList<LinieDetaliu> &linii, int tipuri) {
        for (int i = 0; i < locuri; ++i)
            if (Label *l = label(QStringLiteral("ql%1").arg(from + i))) {
                if (i < tipuri)
                    l->setEnabled(true);
                else
                    l->setCaption(QString());
            }
        // The template argument is spelled out because the list size is a qsizetype and tipuri an
        // int, and std::min needs both of one type. A list shorter than tipuri is passed whole.
        ScrieLinii(*this, QStringLiteral("ql"), from, linii.mid(0, std::min<qsizetype>(linii.size(), tipuri)));
    };
    // Only orelucrate counts here, without the paid hours the sheet adds, so the two reports can
    // pass different hours for the same employee.
    const qint64 ore = CaIntreg(c[QStringLiteral("orelucrate")].asDecimal());
    scrie(11, 20, LiniiDetalii(FelDetaliu::Spor, m_sporuri, SporuriCu(m_x, argumenteSporuri(c, ore)), 20), nrSporuri);
    scrie(51, 20, LiniiDetalii(FelDetaliu::Retinere, m_retineri, RetineriCu(m_x, argumenteRetineri(c)), 20), nrRetineri);
}

} // namespace zv::reports
