/*
 * Builds the text of bonus and deduction lines and works out the heights of the blocks that hold
 * them. LiniiDetalii pairs each type with the employee's row and hands the pair to LinieTip, which
 * words the line using FormatGeneral and CaIntreg. The height functions depend only on the two
 * counts and keep no state.
 */
#include "liniidetalii.h"

#include <formatsettings.h>

#include <algorithm>

namespace zv::reports {

using zv::rtl::Decimal;

QString FormatGeneral(const Decimal &value)
{
    QString s = value.toString();
    // Zeros go only after a decimal point, so "100" stays whole while "12.50" becomes "12.5" and
    // "3.00" becomes "3".
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    if (s == QStringLiteral("-0"))
        s = QStringLiteral("0");
    // Done last, because the steps above look for a plain point.
    return s.replace(QLatin1Char('.'), zv::rtl::formatSettings().decimalSeparator);
}

qint64 CaIntreg(const Decimal &value)
{
    return value.round(0, zv::rtl::RoundingMode::HalfEven).mantissa();
}

LinieDetaliu LinieTip(FelDetaliu fel, const TipDetaliu &tip, const std::optional<RandDetaliu> &rand)
{
    if (!rand)
        return {tip.denumire, true};
    const QString suma = QString::number(CaIntreg(rand->sumastat));
    // The test uses the rounded percentage, so a bonus of 0.4 prints its amount with no
    // percentage.
    if (CaIntreg(rand->procent) == 0)
        return {tip.denumire + QStringLiteral("  ") + suma, false};
    QString t = tip.denumire + QStringLiteral(" (");
    if (fel == FelDetaliu::Spor) {
        t += FormatGeneral(rand->procent) + QLatin1Char('%');
        if (rand->modcalcul == 1)
            t += QStringLiteral(" pt. ") + rand->nrore + QStringLiteral(" ore");
    } else {
        t += QString::number(CaIntreg(rand->procent)) + QLatin1Char('%');
    }
    return {t + QStringLiteral(")  ") + suma, false};
}

QList<LinieDetaliu> LiniiDetalii(FelDetaliu fel, const QList<TipDetaliu> &tipuri, const QList<RandDetaliu> &randuri,
                                 int locuri)
{
    QList<LinieDetaliu> out;
    for (int k = 0; k < locuri; ++k) {
        if (k >= tipuri.size()) {
            out.append(LinieDetaliu{});
            continue;
        }
        const TipDetaliu &tip = tipuri.at(k);
        std::optional<RandDetaliu> gasit;
        // The first row with a matching id wins; rows matching no type are ignored.
        for (const RandDetaliu &r : randuri)
            if (r.id.compare(tip.id, Qt::CaseInsensitive) == 0) {
                gasit = r;
                break;
            }
        out.append(LinieTip(fel, tip, gasit));
    }
    return out;
}

int InaltimeBandaStat(int nrSporuri, int nrRetineri)
{
    const auto randuri = [](int n) { return (n - 1) / 3 + 1; };
    // Four bonuses and no deductions give max(151, 130) = 151.
    return std::max(109 + 21 * randuri(nrSporuri), 109 + 21 * randuri(nrRetineri));
}

namespace {
int randuriFluturas(int a, int b)
{
    const int n = std::max(a, b);
    return (n + 1) / 2; // int(n * 0.5 + 0.51) for n >= 0
}
} // namespace

// With 5 and 2 entries the larger count takes 3 rows, giving 345 + 16 x 4 = 409.
int InaltimeFluturas(int nrSporuri, int nrRetineri) { return 345 + 16 * (randuriFluturas(nrSporuri, nrRetineri) + 1); }

int InaltimeLiniiFluturas(int nrSporuri, int nrRetineri)
{
    return 314 + 16 * (randuriFluturas(nrSporuri, nrRetineri) + 1);
}

} // namespace zv::reports
