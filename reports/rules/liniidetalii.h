#pragma once

#include <decimal.h>

#include <QList>
#include <QString>

#include <optional>

namespace zv::reports {

/// A bonus or deduction type of the company, in the order its dataset holds them.
struct TipDetaliu {
    QString id;
    QString denumire;
};

/// An employee's row of `calcul_sporuri` or `calcul_retineri`, matched to its type by `id`.
struct RandDetaliu {
    QString id;
    zv::rtl::Decimal procent;
    int modcalcul = 0;
    QString nrore;
    zv::rtl::Decimal sumastat;
};

/// One printed detail line: its text and whether it prints in italics (a type the employee lacks).
struct LinieDetaliu {
    QString text;
    bool italic = false;
    bool operator==(const LinieDetaliu &) const = default;
};

enum class FelDetaliu { Spor, Retinere };

/// The number in general format: no trailing zeros, the settings' decimal separator.
QString FormatGeneral(const zv::rtl::Decimal &value);
/// The amount read as a whole number (half to even, as a whole-number read of a value).
qint64 CaIntreg(const zv::rtl::Decimal &value);

/// The line of one type. Found with a percentage that is not 0 as a whole number: name + " (" +
/// percentage + "%" [+ " pt. " + hours + " ore" for a bonus computed on its own hours, `modcalcul`
/// 1] + ")  " + amount; a bonus percentage in general format, a deduction's as a whole number.
/// Found with percentage 0: name + "  " + amount. Not found: the bare name in italics.
LinieDetaliu LinieTip(FelDetaliu fel, const TipDetaliu &tip, const std::optional<RandDetaliu> &rand);

/// The lines of `locuri` labels: one per type in the types' order, the employee's row of each
/// looked up by id (as text, case-insensitive); labels past the last type are empty. Types past
/// the last label get no line.
QList<LinieDetaliu> LiniiDetalii(FelDetaliu fel, const QList<TipDetaliu> &tipuri, const QList<RandDetaliu> &randuri,
                                 int locuri);

/// Height of the sheet's employee band with detail lines: 109 + 21 x rows, rows = (n - 1) div 3 + 1
/// (toward zero, so no type still takes one row), the larger of the bonus and deduction areas.
int InaltimeBandaStat(int nrSporuri, int nrRetineri);

/// Height of the payslip block with detail lines: 345 + 16 x (r + 1), r the rows of two labels
/// the larger count needs (int(n x 0.5 + 0.51)); the column lines 314 + 16 x (r + 1).
int InaltimeFluturas(int nrSporuri, int nrRetineri);
int InaltimeLiniiFluturas(int nrSporuri, int nrRetineri);

} // namespace zv::reports
