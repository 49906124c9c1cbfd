/*
 * Prints one page with a row for each day of a month: the day number, the weekday name and the
 * headcount, with the average below. The constructor lays out all 31 rows once in the title band,
 * since the layout is the same for each month. TiparesteCalculNumarMediu then stores year, month
 * and counts in the report and calls the preview, and the band's beforePrint handler turns them
 * into captions. The data must therefore be set before the preview starts.
 */
#include "qrnumarmediu.h"

#include "grila.h"

#include <liniidetalii.h>
#include <udm.h>

#include <QDate>

using namespace zv::report;

namespace zv::reports {

namespace {

// A4 width less both margins, in mm: 210 - 2 * 12.7 = 184.6.
constexpr double Latime = 184.6;
constexpr double Sus = 26;
constexpr double Rand = 6.5;

} // namespace

QString NumeZiSaptamana(int an, int luna, int zi)
{
    // Sunday comes first, so the index is the weekday number w less 1.
    static const char *nume[] = {"Duminica", "Luni", "Marti", "Miercuri", "Joi", "Vineri", "Sambata"};
    const QDate d(an, luna, 1);
    if (!d.isValid())
        return {};
    // Qt counts Monday as 1 and Sunday as 7, so the remainder moves Sunday to the front. January
    // 2009 began on a Thursday: 4 % 7 + 1 = 5, and day 1 gives index (0 + 4) % 7 = 4, "Joi". Only
    // the month is checked; zi has to be 1 or more.
    const int w = d.dayOfWeek() % 7 + 1; // 1 for Sunday to 7 for Saturday
    return QString::fromLatin1(nume[(zi - 1 + w - 1) % 7]);
}

TqrCalculNumarMediu::TqrCalculNumarMediu(Tdm &dm) : Report(QStringLiteral("qrCalculNumarMediu")), m_dm(dm)
{
    setPage(QPageSize::A4, QPageLayout::Portrait);
    setMargins(12.7, 12.7, 12.7, 12.7);
    setDefaultFont(fontRaport(8, true));
    // No row source is set and everything stands in the title band, so the report has to print
    // without rows.
    setPrintIfEmpty(true);
    Band *b = addBand(BandType::Title, QStringLiteral("QRBand1"), Sus + 31 * Rand + 16);
    eticheta(b, QStringLiteral("firma"), {0, 0, Latime, 5}, QString(), 10, true);
    eticheta(b, QStringLiteral("luna"), {0, 6, Latime, 4}, QString(), 8);
    eticheta(b, QStringLiteral("titlu"), {0, 13, Latime, 6}, QStringLiteral("Desfasurator calcul numar mediu angajati"), 10,
             true, false, Qt::AlignHCenter);
    b->addShape(QStringLiteral("linie1"), {40, Sus - 2, 100, 0.3}, ShapeKind::HorizontalLine);
    for (int i = 1; i <= 31; ++i) {
        const double y = Sus + (i - 1) * Rand;
        eticheta(b, QString::number(i), {45, y, 12, Rand}, QString::number(i), 8, true, false, Qt::AlignRight);
        eticheta(b, QStringLiteral("z%1").arg(i), {62, y, 30, Rand}, QString(), 8, true);
        eticheta(b, QStringLiteral("n%1").arg(i), {95, y, 40, Rand}, QString(), 8, true, false, Qt::AlignRight);
    }
    b->addShape(QStringLiteral("linie2"), {40, Sus + 31 * Rand + 1, 100, 0.3}, ShapeKind::HorizontalLine);
    eticheta(b, QStringLiteral("QRLabel1"), {45, Sus + 31 * Rand + 4, 30, 6}, QStringLiteral("Numar mediu"), 10);
    eticheta(b, QStringLiteral("medie"), {95, Sus + 31 * Rand + 4, 40, 6}, QString(), 10, false, false, Qt::AlignRight);
    b->beforePrint = [this](Band &, bool &) {
        label(QStringLiteral("firma"))->setCaption(m_dm.firma.numefirma);
        const QDate inceput(an, luna, 1);
        // An invalid year or month gives 0 days, which hides all names and counts.
        const int zile = inceput.isValid() ? inceput.daysInMonth() : 0;
        for (int i = 0; i < 31; ++i) {
            Label *z = label(QStringLiteral("z%1").arg(i + 1));
            Label *n = label(QStringLiteral("n%1").arg(i + 1));
            const bool inLuna = i < zile;
            // Set both ways on each print, so a 31-day month after a 28-day one gets its last rows
            // back.
            z->setEnabled(inLuna);
            n->setEnabled(inLuna);
            if (inLuna) {
                z->setCaption(NumeZiSaptamana(an, luna, i + 1));
                n->setCaption(FormatGeneral(numere[size_t(i)]));
            }
        }
    };
}

void TiparesteCalculNumarMediu(TqrCalculNumarMediu &r, int an, int luna, const std::array<zv::rtl::Decimal, 31> &numere,
                               const QString &lunaText, const QString &medie, const ArataRaportFn &arata)
{
    r.an = an;
    r.luna = luna;
    r.numere = numere;
    r.label(QStringLiteral("luna"))->setCaption(lunaText);
    r.label(QStringLiteral("medie"))->setCaption(medie);
    arata(r);
}

} // namespace zv::reports
