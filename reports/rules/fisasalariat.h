#pragma once

// What the employee's pay history sheet decides without a database: the items that follow the
// salary type, the bonus and deduction lines, the hours handed to the bonus calculation and the
// height of a month's block.

#include <decimal.h>

#include <QString>

namespace zv::reports {

/// The items of the sheet that follow the month's salary type: the sixth item of the third row of
/// hours (caption and column, hidden when `sextaVizibila` is false), the two amount rows of the
/// second column (caption, amount column, the column of the small hours beside it or none) and
/// whether "Compensatii" shows.
struct ArticoleFisaSalariat {
    bool sextaVizibila = true;
    QString sextaTitlu, sextaCamp;
    QString titlu1, suma1, ore1;
    QString titlu2, suma2, ore2;
    bool compensatii = false;
};
ArticoleFisaSalariat ArticoleFisaSalariatTip(int tipsalarizare);

/// A bonus or deduction line: the name, then " (" + the percentage + "%)  " + the amount when
/// the percentage read as a whole number is not 0, else two blanks and the amount (both read
/// as whole numbers).
QString LinieFisaSalariat(const QString &denumire, const zv::rtl::Decimal &procent, const zv::rtl::Decimal &sumastat);

/// The hours worked handed to the bonus calculation: the row's hours plus its paid days off at
/// its hours per day, truncated to a whole number.
qint64 OreSporuriFisa(const zv::rtl::Decimal &orelucrate, const zv::rtl::Decimal &orepezi, const zv::rtl::Decimal &zlp);

/// The height of a month's block: 225; with the lines, 225 + 18 x (m div 2 + 1), where m is the
/// bonus count when it is larger than the deduction count, else the deduction count less one.
int InaltimeFisaSalariat(bool cuDefalcare, int nrSporuri, int nrRetineri);

} // namespace zv::reports
