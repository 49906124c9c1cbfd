// The 71 built-in functions, in their fixed order (their index is the operand of F5).

#include "artformula.h"
#include "builtinindex.h"
#include "formulaexception.h"

#include <dateserial.h>
#include <fpmath.h>
#include <formatfloat.h>
#include <rtlerror.h>

#include <inputprompts.h>
#include <messageboxes.h>

#include <QHash>
#include <QTime>

#include <cmath>
#include <random>
#include <unordered_map>

namespace zv::formula {

namespace fp = zv::rtl::fp;
using C = TFormulaCalc;

namespace {

// The functions that touch variables reach them through the formula owning the calculator; a
// calculator without an owner cannot run them.
TArtFormula &owner(C &c)
{
    if (!c.Owner)
        throw FormulaException(QStringLiteral("Wrong bytecode!"));
    return *c.Owner;
}

TCalcItem num(double x) { return numberItem(x); }
TCalcItem str(const QString &s) { return stringItem(s); }
// Truncates toward zero, then clamps to the int range: 3.9 gives 3 and 1e12 gives 2147483647.
int whole(double x) { return int(std::clamp<std::int64_t>(fp::trunc64(x), INT_MIN, INT_MAX)); }

// One generator shared by all formulas in the process, seeded on first use; RANDOMIZE in one
// formula therefore changes what RND returns in the others.
std::mt19937_64 &generator()
{
    static std::mt19937_64 rng(std::random_device{}());
    return rng;
}

// Strings are handled as sequences of Unicode characters (code points).
QList<uint> chars(const QString &s) { return s.toUcs4(); }
// Does no range check: from and count must lie inside cs, which the callers establish first.
QString fromChars(const QList<uint> &cs, qsizetype from, qsizetype count)
{
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(cs.constData() + from), count);
}

/// The copy rule: 1-based start p, at most c characters.
QString copyChars(const QString &s, std::int64_t p, std::int64_t c)
{
    const QList<uint> cs = chars(s);
    const std::int64_t len = cs.size();
    // A start before the string moves to 1 without shortening the count: start -3 with count 2 on
    // "abcd" gives "ab".
    if (p < 1)
        p = 1;
    if (p > len || c < 0)
        return QString();
    // Limits the count by what is left instead of computing p + c, which could overflow for a huge
    // c. On "abcde", start 4 and count 10 give min(10, 2), so "de".
    const std::int64_t n = std::min(c, len - p + 1);
    return fromChars(cs, qsizetype(p - 1), qsizetype(n));
}

// Counts the space and the control characters below it as blank, but not a no-break space.
bool blank(QChar c) { return c.unicode() <= 32; }

// Statistics: the k arguments below the count, last first.
struct Sums {
    int k = 0;
    double sum = 0, squares = 0;
};

// Functions with a variable number of arguments find the count on top of the stack, so ItemN(1) is
// the last argument and ItemN(k) the first. With no arguments both totals stay 0.
Sums sums(C &c)
{
    Sums s;
    s.k = whole(c.TopN());
    for (int i = 1; i <= s.k; ++i) {
        const double x = c.ItemN(i);
        s.sum = fp::add(s.sum, x);
        s.squares = fp::add(s.squares, fp::mul(x, x));
    }
    return s;
}

// Works from the totals alone, without a second pass for the mean. For 2, 4, 6: k = 3, sum 12,
// squares 56, so the numerator is 168 - 144 = 24; the sample variance is 24 / 6 = 4 and the
// population variance 24 / 9, about 2.67. A single value makes the sample divisor 0, which is left
// to fp::div.
double variance(const Sums &s, bool population)
{
    const double k = s.k;
    const double num = fp::sub(fp::mul(k, s.squares), fp::mul(s.sum, s.sum));
    return fp::div(num, population ? fp::mul(k, k) : fp::mul(k, k - 1));
}

TCalcItem extreme(C &c, bool largest)
{
    const int k = whole(c.TopN());
    // There is no extreme of nothing, and ItemN(k) below needs at least one argument.
    if (k <= 0)
        fp::raiseInvalid();
    double best = c.ItemN(k);
    for (int i = k - 1; i >= 1; --i) {
        const double x = c.ItemN(i);
        if (largest ? x > best : x < best)
            best = x;
    }
    return num(best);
}

zv::ui::Answer showMsg(const QString &text, const QString &caption, int flags)
{
    using namespace zv::ui;
    Message m;
    m.text = text;
    m.title = caption;
    // The low four bits choose the buttons and the next four the kind of message. Flags of 36
    // split into 4, Yes and No, and 32, a confirmation. Unlisted values fall back to a lone Ok
    // button and a custom message, and higher bits have no effect.
    switch (flags & 0x0F) {
    case 1: m.buttons = Ok | Cancel; break;
    case 2: m.buttons = Abort | Retry | Ignore; break;
    case 3: m.buttons = Yes | No | Cancel; break;
    case 4: m.buttons = Yes | No; break;
    case 5: m.buttons = Retry | Cancel; break;
    default: m.buttons = Ok; break;
    }
    switch (flags & 0xF0) {
    case 16: m.type = MsgType::Error; break;
    case 32: m.type = MsgType::Confirmation; break;
    case 48: m.type = MsgType::Warning; break;
    case 64: m.type = MsgType::Information; break;
    default: m.type = MsgType::Custom; break;
    }
    return messageBoxes().show(m);
}

// Position is identity here: the compiled code calls a built-in by its index, so inserting or
// reordering entries changes what existing bytecode calls.
std::vector<FTableItem> makeTable()
{
    std::vector<FTableItem> t;
    auto add = [&t](const char *name, int params, TFormulaFunction fn) {
        FTableItem item;
        item.Name = QString::fromLatin1(name);
        item.ParamCount = params;
        item.Fn = std::move(fn);
        t.push_back(std::move(item));
    };
    // Wraps a plain double-to-double function as a one-argument built-in. The parameter is a
    // function pointer, so lambdas passed to it cannot capture anything.
    auto math = [&add](const char *name, double (*f)(double)) {
        add(name, 1, [f](C &c) { return num(f(c.TopN())); });
    };

    // Functions behind the language.
    add("SET", 2, [](C &c) {
        // With a fixed number of arguments no count is pushed: Item(0) is the last argument and
        // higher numbers go back toward the first. Here Item(1) is the variable's name. Returning
        // the value lets an assignment be used inside an expression.
        TCalcItem v = c.Item(0);
        owner(c).SetVar(c.ItemS(1), v);
        return v;
    });
    add("VAL", 1, [](C &c) { return TCalcItem(owner(c).GetVar(c.TopS())); });
    add("DEFINE", 2, [](C &c) {
        TCalcItem v = c.Item(0);
        owner(c).AddVar(c.ItemS(1), v);
        return v;
    });
    // The arguments have already been evaluated in order, so a block only has to return the last
    // one, Item(1), just below the count. An empty block gives 0.
    add("BLOCK", -1, [](C &c) { return whole(c.TopN()) > 0 ? TCalcItem(c.Item(1)) : num(0); });
    add("DEFINES", -1, [](C &c) {
        const int k = whole(c.TopN());
        // Runs from the last name to the first: for names a and b, b is added before a, and that
        // order sets their positions in the variable list. A name already in use throws, leaving
        // those added before it in place.
        for (int i = 1; i <= k; ++i)
            owner(c).AddVar(c.ItemS(i), num(0));
        return num(k);
    });
    // Returns the value after the step, as a copy, so later changes to the variable do not alter
    // the result.
    add("INC", 1, [](C &c) { return TCalcItem(owner(c).IncVar(c.TopS())); });
    add("DEC", 1, [](C &c) { return TCalcItem(owner(c).DecVar(c.TopS())); });

    // Mathematics.
    math("SIN", [](double x) { return fp::checked(std::sin(x)); });
    math("COS", [](double x) { return fp::checked(std::cos(x)); });
    math("TAN", [](double x) { return fp::checked(std::tan(x)); });
    math("LOG", [](double x) { return fp::ln(x); });
    math("LG", [](double x) { return fp::log10(x); });
    math("EXP", [](double x) { return fp::exp(x); });
    math("SQRT", [](double x) { return fp::sqrt(x); });
    // Truncates toward zero rather than rounding down: -2.7 gives -2, and FRAC gives the matching
    // -0.7.
    math("INT", [](double x) { return double(fp::trunc64(x)); });
    math("FRAC", [](double x) { return x - double(fp::trunc64(x)); });
    math("ABS", [](double x) { return std::fabs(x); });
    math("ATAN", [](double x) { return std::atan(x); });
    // The angle of (sqrt(1 - x^2), x): +-pi/2 at +-1.
    math("ASIN", [](double x) { return std::atan2(x, fp::sqrt(fp::sub(1, x * x))); });
    // The two-argument arctangent gives the full range from 0 to pi: 1 gives 0, 0 gives pi/2 and
    // -1 gives pi.
    math("ACOS", [](double x) { return std::atan2(fp::sqrt(fp::sub(1, x * x)), x); });
    math("ASINH", [](double x) { return fp::checked(std::asinh(x)); });
    // Arguments of 1 or less give 0 without calling acosh.
    math("ACOSH", [](double x) { return x <= 1 ? 0.0 : fp::checked(std::acosh(x)); });
    math("ATANH", [](double x) {
        // The function is infinite at both ends of its domain, so these arguments are turned away
        // before atanh sees them.
        if (x >= 1 || x <= -1)
            fp::raiseOverflow();
        return fp::checked(std::atanh(x));
    });
    math("COSH", [](double x) { return fp::checked(std::cosh(x)); });
    math("SINH", [](double x) { return fp::checked(std::sinh(x)); });
    math("TANH", [](double x) { return std::tanh(x); });
    math("SIGN", [](double x) { return x < 0 ? -1.0 : (x > 0 ? 1.0 : 0.0); });
    // The result can be 0 but is meant to stay below 1.
    add("RND", 0, [](C &) { return num(std::uniform_real_distribution<double>(0.0, 1.0)(generator())); });
    add("RANDOMIZE", 0, [](C &) {
        // The seed is the time of day in milliseconds, so it repeats from one day to the next.
        generator().seed(std::uint64_t(QTime::currentTime().msecsSinceStartOfDay()));
        return num(0);
    });

    // Statistics.
    add("MAX", -1, [](C &c) { return extreme(c, true); });
    add("MIN", -1, [](C &c) { return extreme(c, false); });
    add("AVG", -1, [](C &c) {
        const Sums s = sums(c);
        return num(fp::div(s.sum, s.k));
    });
    add("STDDEV", -1, [](C &c) { return num(fp::sqrt(variance(sums(c), false))); });
    // Takes the root before dividing by k, which equals the root of the population variance: for
    // 2, 4, 6 it is sqrt(24) / 3, about 1.63.
    add("STDDEVP", -1, [](C &c) {
        const Sums s = sums(c);
        const double k = s.k;
        return num(fp::div(fp::sqrt(fp::sub(fp::mul(k, s.squares), fp::mul(s.sum, s.sum))), k));
    });
    add("SUM", -1, [](C &c) { return num(sums(c).sum); });
    add("SUMOFSQUARES", -1, [](C &c) { return num(sums(c).squares); });
    // Reads only the count and converts no argument, so texts are counted as well.
    add("COUNT", -1, [](C &c) { return num(whole(c.TopN())); });
    add("VARIANCE", -1, [](C &c) { return num(variance(sums(c), false)); });
    add("VARIANCEP", -1, [](C &c) { return num(variance(sums(c), true)); });

    // Choice, strings and character codes.
    add("IFF", 3, [](C &c) {
        // Both values are read as numbers before the condition is tested, so the one not chosen
        // must be numeric too.
        const double a = c.ItemN(1);
        const double b = c.ItemN(0);
        const double cond = c.ItemN(2);
        return num(cond != 0 ? a : b);
    });
    // Keeps only the low eight bits, so 321 gives the same character as 65, "A".
    add("CHR", 1, [](C &c) { return str(QString(QChar(char16_t(fp::trunc64(c.TopN()) & 0xFF)))); });
    add("LENGTH", 1, [](C &c) { return num(double(chars(c.TopS()).size())); });
    add("TRIM", 1, [](C &c) {
        const QString s = c.TopS();
        qsizetype a = 0, b = s.size();
        // Stepping through UTF-16 units is enough here, since the halves of a surrogate pair are
        // never blank. The a < b bound makes an all-blank text come out empty.
        while (a < b && blank(s.at(a)))
            ++a;
        while (b > a && blank(s.at(b - 1)))
            --b;
        return str(s.mid(a, b - a));
    });
    add("TRIMLEFT", 1, [](C &c) {
        const QString s = c.TopS();
        qsizetype a = 0;
        while (a < s.size() && blank(s.at(a)))
            ++a;
        return str(s.mid(a));
    });
    add("TRIMRIGHT", 1, [](C &c) {
        const QString s = c.TopS();
        qsizetype b = s.size();
        while (b > 0 && blank(s.at(b - 1)))
            --b;
        return str(s.left(b));
    });
    add("UPPERCASE", 1, [](C &c) { return str(c.TopS().toUpper()); });
    add("LOWERCASE", 1, [](C &c) { return str(c.TopS().toLower()); });
    add("MIDSTR", 3, [](C &c) {
        // The text is the first argument, then the start and the count: "abcdef", 3, 2 gives "cd".
        const QString s = c.ItemS(2);
        return str(copyChars(s, fp::trunc64(c.ItemN(1)), fp::trunc64(c.ItemN(0))));
    });
    add("LEFTSTR", 2, [](C &c) { return str(copyChars(c.ItemS(1), 1, fp::trunc64(c.ItemN(0)))); });
    add("RIGHTSTR", 2, [](C &c) {
        const QString s = c.ItemS(1);
        const std::int64_t n = fp::trunc64(c.ItemN(0));
        const std::int64_t len = chars(s).size();
        // Asking for more than there is starts at 1 and returns the whole text. For "abcd" and 2
        // the start is 4 - 2 + 1 = 3, giving "cd"; for 0 it lies past the end, giving an empty
        // text.
        const std::int64_t start = n > len ? 1 : len - n + 1;
        return str(copyChars(s, start, n));
    });
    add("POS", 2, [](C &c) {
        const QString sub = c.ItemS(1);
        const QString s = c.ItemS(0);
        // Without this test an empty search text would be found at the very start and reported as
        // position 1.
        if (sub.isEmpty())
            return num(0);
        const qsizetype at = s.indexOf(sub, 0, Qt::CaseSensitive);
        if (at < 0)
            return num(0);
        // indexOf counts UTF-16 units, so the text before the match is recounted in characters. If
        // one character outside the basic plane precedes the match, at is 2 but the result is also
        // 2, not 3.
        return num(double(chars(s.left(at)).size() + 1));
    });

    // Dates and times.
    add("DATE", 1, [](C &c) { return num(zv::rtl::strToDate(c.TopS())); });
    add("NOW", 0, [](C &) { return num(zv::rtl::now()); });
    add("DAYOFWEEK", 1, [](C &c) { return num(zv::rtl::dayOfWeekIso(c.TopN())); });
    add("YEAR", 1, [](C &c) { return num(zv::rtl::decodeDate(c.TopN()).year); });
    add("MONTH", 1, [](C &c) { return num(zv::rtl::decodeDate(c.TopN()).month); });
    add("DAY", 1, [](C &c) { return num(zv::rtl::decodeDate(c.TopN()).day); });
    add("HOUR", 1, [](C &c) { return num(zv::rtl::decodeTime(c.TopN()).hour); });
    add("MINUTE", 1, [](C &c) { return num(zv::rtl::decodeTime(c.TopN()).minute); });
    add("SECOND", 1, [](C &c) { return num(zv::rtl::decodeTime(c.TopN()).second); });
    add("MILLISECOND", 1, [](C &c) { return num(zv::rtl::decodeTime(c.TopN()).msec); });
    // Takes a year number such as 2024, not a date.
    add("ISLEAPYEAR", 1, [](C &c) { return num(zv::rtl::isLeapYear(fp::trunc64(c.TopN())) ? 1 : 0); });
    add("ENCODEDATE", 3, [](C &c) {
        const std::int64_t y = fp::trunc64(c.ItemN(2)), m = fp::trunc64(c.ItemN(1)), d = fp::trunc64(c.ItemN(0));
        // Tested as 64-bit values, before the narrowing to int could turn a huge number into a
        // plausible one. The day is held only to 31 here; whether the month has that many days is
        // left to encodeDate.
        if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31)
            throw zv::rtl::ConvertError(QStringLiteral("Invalid argument to date encode"));
        return num(zv::rtl::encodeDate(int(y), int(m), int(d)));
    });

    // Formatting.
    add("FORMAT", 2, [](C &c) { return str(zv::rtl::formatFloat(c.ItemS(1), c.ItemN(0))); });
    add("FORMATF", 2, [](C &c) { return str(zv::rtl::formatOneFloat(c.ItemS(1), c.ItemN(0))); });
    add("FORMATDATE", 2, [](C &c) { return str(zv::rtl::formatDateTime(c.ItemS(1), c.ItemN(0))); });
    // Tries the conversion and reports 1 or 0, so a formula can test a text before calculating
    // with it.
    add("ISNUMBER", 1, [](C &c) {
        double x = 0;
        return num(tryGetN(c.Item(0), x) ? 1 : 0);
    });
    // Returns the full code point of the first character, which can exceed the 255 that CHR
    // accepts, and 0 for an empty text.
    add("CODE", 1, [](C &c) {
        const QList<uint> cs = chars(c.TopS());
        return num(cs.isEmpty() ? 0 : double(cs.first()));
    });
    add("STRINGOFCHAR", 2, [](C &c) {
        const QList<uint> cs = chars(c.ItemS(1));
        const std::int64_t n = fp::trunc64(c.ItemN(0));
        // Also guards the next step, which takes the first character and needs the list not to be
        // empty.
        if (cs.isEmpty() || n <= 0)
            return str(QString());
        // Only the first character is repeated. It takes two UTF-16 units when outside the basic
        // plane, which halves the number of repeats the length limit allows.
        const QString one = fromChars(cs, 0, 1);
        if (n > MaxStringLength / one.size()) // compared without multiplying, which could overflow
            throw FormulaException(QStringLiteral("String too long"));
        return str(one.repeated(qsizetype(n)));
    });

    // Dialogs.
    add("INPUT", 3, [](C &c) {
        const auto answer = zv::ui::inputQuery(c.ItemS(2), c.ItemS(1), c.ItemS(0));
        // Without an answer the result is an empty text, the same as when an empty text is
        // entered.
        return str(answer.value_or(QString()));
    });
    add("MSG", 3, [](C &c) {
        const int flags = int(fp::trunc64(c.ItemN(0)) & 0xFFFF);
        // The formula receives the numeric value of the Answer that was chosen.
        return num(double(static_cast<int>(showMsg(c.ItemS(2), c.ItemS(1), flags))));
    });
    return t;
}

} // namespace

const std::vector<FTableItem> &BuiltinTable()
{
    // Built on first use and constant afterwards, so references to entries and views of their
    // names stay valid.
    static const std::vector<FTableItem> table = makeTable();
    return table;
}

// Matches exactly, so the caller must pass the name already in capitals. The map's keys are views
// of the names in the static table, which is finished before the map and therefore outlives it.
int builtinIndexOf(std::u16string_view upperName)
{
    static const std::unordered_map<std::u16string_view, int> index = [] {
        std::unordered_map<std::u16string_view, int> h;
        const auto &t = BuiltinTable();
        for (size_t i = 0; i < t.size(); ++i)
            h.emplace(std::u16string_view(reinterpret_cast<const char16_t *>(t[i].Name.utf16()), size_t(t[i].Name.size())), int(i));
        return h;
    }();
    const auto it = index.find(upperName);
    return it == index.end() ? -1 : it->second;
}

} // namespace zv::formula
