#pragma once

#include <QList>
#include <QString>

namespace zv::formula {

enum TFormulaDataType : unsigned char { fdtnumber = 0, fdtstring = 1 };

/// A value of the formula language: a number or a (Unicode) string, with its kind.
struct TCalcItem {
    double N = 0;
    QString S;
    TFormulaDataType DataType = fdtnumber;
};

using TCalcArray = QList<TCalcItem>;

/// The number of a value; a string is read as a number (ConvertError when it is none).
double getN(const TCalcItem &item);
/// The text of a value; a number is written with 15 significant digits.
QString getS(const TCalcItem &item);
/// The number of a value without raising: false when the string is no number.
bool tryGetN(const TCalcItem &item, double &value);
inline void setN(TCalcItem &item, double x) { item.DataType = fdtnumber; item.N = x; }
inline void setS(TCalcItem &item, const QString &s) { item.DataType = fdtstring; item.S = s; }
inline TCalcItem numberItem(double x) { TCalcItem i; i.N = x; return i; }
inline TCalcItem stringItem(const QString &s) { TCalcItem i; i.S = s; i.DataType = fdtstring; return i; }

} // namespace zv::formula
