#pragma once

#include "calcitem.h"

#include <QByteArray>

#include <functional>

namespace zv::formula {

class TArtFormula;
class TFormulaCalc;

/// A function a formula can call: it reads its arguments on the top of the stack (without
/// pushing or popping) and returns its result.
using TFormulaFunction = std::function<TCalcItem(TFormulaCalc &)>;

/// The longest string a computation may build (characters).
inline constexpr qsizetype MaxStringLength = qsizetype(1) << 24;

/// The evaluation stack: values by value in one array that grows in steps of 256.
class TFormulaCalc {
public:
    explicit TFormulaCalc(int capacity = 256, TArtFormula *owner = nullptr);

    int Capacity() const { return int(Items.size()); }
    int Count = 0;
    TCalcArray Items;
    TArtFormula *Owner = nullptr;

    void Clear() { Count = 0; }
    void PushN(double x);
    void PushS(const QString &s);
    void Push(const TCalcItem &item);
    double PopN();
    QString PopS();
    double TopN() const { return getN(Items[Count - 1]); }
    QString TopS() const { return getS(Items[Count - 1]); }
    /// The value i places below the top (0 = the top).
    double ItemN(int i) const { return getN(Items[Count - 1 - i]); }
    QString ItemS(int i) const { return getS(Items[Count - 1 - i]); }
    TCalcItem &Item(int i) { return Items[Count - 1 - i]; }
    const TCalcItem &Item(int i) const { return Items[Count - 1 - i]; }

    // Binary operators: the right operand is the top, the left one below it; the result
    // replaces the left operand.
    void Plus();
    void PlusS();
    void Minus();
    void Mult();
    void Division();
    void cDiv();
    void cMod();
    void Pow();
    void EQ();
    void NE();
    void LT();
    void LE();
    void GT();
    void GE();
    void cAND();
    void cOR();
    void cXOR();
    // Unary operators on the top value.
    void Uminus();
    void cNOT();

    /// Calls `fn` on the top `n` values (255: a variable count on top; `method`: the module
    /// object below the arguments too); the result replaces the lowest of them.
    void DoFunction(const TFormulaFunction &fn, int n, bool method);

private:
    void grow();
    /// -1, 0, 1 by the comparison rule: as numbers when both are numbers, else as strings.
    int compare() const;
    void setBool(bool b);
};

/// The compiler's operator stack of bytes; a call is three entries, count, index and marker on top.
class TFormulaStack {
public:
    explicit TFormulaStack(int capacity = 256, TArtFormula *owner = nullptr);

    int Capacity() const { return int(Data.size()); }
    int Count = 0;
    QByteArray Data;
    TArtFormula *Owner = nullptr;

    void Clear() { Count = 0; }
    void Push(unsigned char x);
    unsigned char Pop();
    unsigned char Top() const { return Count > 0 ? static_cast<unsigned char>(Data[Count - 1]) : 0; }
    /// The top entry as bytes: a call marker (EA, F5, F8) with the index and count below it, or one byte.
    QByteArray PopEx();
};

} // namespace zv::formula
