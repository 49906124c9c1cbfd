/*
 * Evaluates formula operations on a stack of numbers and strings, and keeps a byte stack for the
 * compiler's operators. Operands must be pushed before their operator runs; a binary operator
 * overwrites the left operand's slot and lowers Count, so its result serves as an operand for the
 * next one. Values are converted where they are used, through getN, getS and tryGetN, not when
 * pushed. In both stacks the array's size is the capacity and Count marks the live part.
 */
#include "formulacalc.h"

#include "formulaexception.h"

#include <floatconv.h>
#include <fpmath.h>

#include <cmath>

namespace zv::formula {

namespace fp = zv::rtl::fp;

double getN(const TCalcItem &item)
{
    return item.DataType == fdtnumber ? item.N : zv::rtl::strToFloat(item.S);
}

QString getS(const TCalcItem &item)
{
    return item.DataType == fdtstring ? item.S : zv::rtl::floatToStr(item.N);
}

bool tryGetN(const TCalcItem &item, double &value)
{
    if (item.DataType == fdtnumber) {
        value = item.N;
        return true;
    }
    return zv::rtl::tryStrToFloat(item.S, value);
}

namespace {

[[noreturn]] void wrongCode() { throw FormulaException(QStringLiteral("Wrong bytecode!")); }

QString concat(const QString &a, const QString &b)
{
    // Tested before joining, so an oversized string is never built; exactly MaxStringLength
    // (16777216) characters still pass.
    if (a.size() + b.size() > MaxStringLength)
        throw FormulaException(QStringLiteral("String too long"));
    return a + b;
}

} // namespace

TFormulaCalc::TFormulaCalc(int capacity, TArtFormula *owner) : Owner(owner) { Items.resize(capacity); }

void TFormulaCalc::grow() { Items.resize(Items.size() + 256); }

void TFormulaCalc::PushN(double x)
{
    if (Count == Capacity())
        grow();
    setN(Items[Count++], x);
}

void TFormulaCalc::PushS(const QString &s)
{
    if (Count == Capacity())
        grow();
    setS(Items[Count++], s);
}

void TFormulaCalc::Push(const TCalcItem &item)
{
    if (Count == Capacity())
        grow();
    TCalcItem &t = Items[Count++];
    // Only the field that DataType selects is copied. The other keeps whatever an earlier value
    // left in the slot, so readers must go by DataType.
    t.DataType = item.DataType;
    if (item.DataType == fdtnumber)
        t.N = item.N;
    else
        t.S = item.S;
}

double TFormulaCalc::PopN()
{
    if (Count <= 0)
        wrongCode();
    // The slot stays readable after the decrement, until a later push overwrites it.
    --Count;
    return getN(Items[Count]);
}

QString TFormulaCalc::PopS()
{
    if (Count <= 0)
        wrongCode();
    --Count;
    return getS(Items[Count]);
}

void TFormulaCalc::Plus()
{
    TCalcItem &l = Items[Count - 2];
    const TCalcItem &r = Items[Count - 1];
    double a = 0, b = 0;
    // Numbers win when both sides parse: '2' + 3 gives 5, while 'a' + 3 gives 'a3'.
    if (tryGetN(l, a) && tryGetN(r, b)) {
        const double s = a + b;
        // A sum that overflows is not stored: 1e308 + 1e308 falls through to the text join below.
        if (std::isfinite(s)) {
            setN(l, s);
            --Count;
            return;
        }
    }
    setS(l, concat(getS(l), getS(r)));
    --Count;
}

void TFormulaCalc::PlusS()
{
    TCalcItem &l = Items[Count - 2];
    setS(l, concat(getS(l), getS(Items[Count - 1])));
    --Count;
}

void TFormulaCalc::Minus()
{
    const double a = getN(Items[Count - 2]), b = getN(Items[Count - 1]);
    setN(Items[Count - 2], fp::sub(a, b));
    --Count;
}

void TFormulaCalc::Mult()
{
    const double a = getN(Items[Count - 2]), b = getN(Items[Count - 1]);
    setN(Items[Count - 2], fp::mul(a, b));
    --Count;
}

void TFormulaCalc::Division()
{
    const double a = getN(Items[Count - 2]), b = getN(Items[Count - 1]);
    setN(Items[Count - 2], fp::div(a, b));
    --Count;
}

void TFormulaCalc::cDiv()
{
    const std::int64_t b = fp::trunc64(getN(Items[Count - 1]));
    const std::int64_t a = fp::trunc64(getN(Items[Count - 2]));
    setN(Items[Count - 2], fp::intDiv(a, b));
    --Count;
}

void TFormulaCalc::cMod()
{
    const std::int64_t b = fp::trunc64(getN(Items[Count - 1]));
    const std::int64_t a = fp::trunc64(getN(Items[Count - 2]));
    setN(Items[Count - 2], fp::intMod(a, b));
    --Count;
}

void TFormulaCalc::Pow()
{
    const double a = getN(Items[Count - 2]), b = getN(Items[Count - 1]);
    setN(Items[Count - 2], fp::power(a, b));
    --Count;
}

int TFormulaCalc::compare() const
{
    const TCalcItem &l = Items[Count - 2];
    const TCalcItem &r = Items[Count - 1];
    double a = 0, b = 0;
    // '10' against '9' compares as numbers and gives 1; '10' against '9a' compares as text, where
    // "10" sorts first, and gives -1.
    if (tryGetN(l, a) && tryGetN(r, b))
        return a < b ? -1 : (a > b ? 1 : 0);
    const int c = QString::compare(getS(l), getS(r), Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

void TFormulaCalc::setBool(bool b)
{
    // Overwrites the left operand, so both operands must have been read by now.
    setN(Items[Count - 2], b ? 1 : 0);
    --Count;
}

void TFormulaCalc::EQ() { setBool(compare() == 0); }
void TFormulaCalc::NE() { setBool(compare() != 0); }
void TFormulaCalc::LT() { setBool(compare() < 0); }
void TFormulaCalc::LE() { setBool(compare() <= 0); }
void TFormulaCalc::GT() { setBool(compare() > 0); }
void TFormulaCalc::GE() { setBool(compare() >= 0); }

void TFormulaCalc::cAND()
{
    // Both operands are already on the stack, so the shortcut only spares converting the right
    // one: with 0 on the left, its text is never parsed.
    if (getN(Items[Count - 2]) == 0)
        setBool(false);
    else
        setBool(getN(Items[Count - 1]) != 0);
}

void TFormulaCalc::cOR()
{
    if (getN(Items[Count - 2]) != 0)
        setBool(true);
    else
        setBool(getN(Items[Count - 1]) != 0);
}

void TFormulaCalc::cXOR()
{
    const bool a = getN(Items[Count - 2]) != 0;
    const bool b = getN(Items[Count - 1]) != 0;
    setBool(a != b);
}

void TFormulaCalc::Uminus()
{
    TCalcItem &t = Items[Count - 1];
    setN(t, -getN(t));
}

void TFormulaCalc::cNOT()
{
    TCalcItem &t = Items[Count - 1];
    setN(t, getN(t) == 0 ? 1 : 0);
}

void TFormulaCalc::DoFunction(const TFormulaFunction &fn, int n, bool method)
{
    // 255 means that the argument count itself lies on top. With 3 there, n becomes 4, because the
    // count's own slot is consumed too.
    if (n == 255) {
        if (Count < 1)
            wrongCode();
        const double k = TopN();
        // Written as a negated range test so that NaN is refused as well.
        if (!(k >= 0 && k < Count))
            wrongCode();
        n = int(std::trunc(k + 1));
    }
    if (method)
        ++n;
    // A call that consumes nothing has no slot for its result, so a placeholder is pushed and
    // Count ends one higher than before.
    if (n == 0) {
        PushN(0);
        n = 1;
    }
    if (n > Count || !fn)
        wrongCode();
    // The arguments stay in place while fn reads them; only then is the lowest one overwritten.
    // With Count 5 and n 3, the result goes to index 2 and Count becomes 3.
    TCalcItem result = fn(*this);
    Items[Count - n] = std::move(result);
    Count = Count - n + 1;
}

TFormulaStack::TFormulaStack(int capacity, TArtFormula *owner) : Owner(owner) { Data.resize(capacity); }

void TFormulaStack::Push(unsigned char x)
{
    if (Count == Capacity())
        Data.resize(Data.size() + 256);
    Data[Count++] = static_cast<char>(x);
}

unsigned char TFormulaStack::Pop()
{
    // An empty stack gives 0, just like a stored 0 byte; only Count tells them apart.
    if (Count == 0)
        return 0;
    return static_cast<unsigned char>(Data[--Count]);
}

QByteArray TFormulaStack::PopEx()
{
    if (Count == 0)
        return QByteArray(1, '\0');
    const unsigned char top = Top();
    // Pushing 2, 7, 0xEA gives back EA 07 02, marker first. A marker with fewer than two entries
    // below it is popped as a single byte.
    if ((top == 0xEA || top == 0xF5 || top == 0xF8) && Count >= 3) {
        QByteArray out;
        out.append(Data[Count - 1]);
        out.append(Data[Count - 2]);
        out.append(Data[Count - 3]);
        Count -= 3;
        return out;
    }
    return QByteArray(1, static_cast<char>(Pop()));
}

} // namespace zv::formula
