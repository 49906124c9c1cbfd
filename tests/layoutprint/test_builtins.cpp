// The built-in functions, from formulas.

#include "formulatest.h"

#include <dateserial.h>
#include <formatsettings.h>
#include <inputprompts.h>
#include <messageboxes.h>
#include <qtprinters.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace zv::formula;
using namespace zv::formula::test;

// Checks the built-in functions by running small formulas and comparing the text they give. SetUp
// installs format settings that are shared beyond the fixture, so results do not hang on the
// machine's locale, and TearDown replaces them with the system's. Most checks go through outcome,
// where an expected text that starts with '!' stands for an error message. The later tests use
// TArtFormula directly when they need its variable list or several runs of one formula, and the
// dialog functions are answered by scripted message boxes and prompts.
class Builtins : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Starting from the invariant settings and then changing two fields leaves nothing to the
        // system locale. The space set here is what makes FORMAT('#,##0.00', 1234.5) give "1
        // 234.50".
        zv::rtl::FormatSettings s = zv::rtl::FormatSettings::invariant();
        s.thousandSeparator = u' ';
        s.currentYear = 2026;
        zv::rtl::setFormatSettings(s);
    }
    void TearDown() override { zv::rtl::setFormatSettings(zv::rtl::FormatSettings::fromSystem()); }
};

// Position counts here as well as content: a function that is added, removed or moved changes both
// arrays below, the asserted size and the loop bound together.
TEST_F(Builtins, TableHasItsFixedOrder)
{
    const auto &t = BuiltinTable();
    // An ASSERT, because the loop below reads t[0] to t[70] and must not run over a shorter table.
    ASSERT_EQ(t.size(), 71u);
    const char *expected[] = {
        "SET", "VAL", "DEFINE", "BLOCK", "DEFINES", "INC", "DEC", "SIN", "COS", "TAN", "LOG", "LG", "EXP", "SQRT",
        "INT", "FRAC", "ABS", "ATAN", "ASIN", "ACOS", "ASINH", "ACOSH", "ATANH", "COSH", "SINH", "TANH", "SIGN",
        "RND", "RANDOMIZE", "MAX", "MIN", "AVG", "STDDEV", "STDDEVP", "SUM", "SUMOFSQUARES", "COUNT", "VARIANCE",
        "VARIANCEP", "IFF", "CHR", "LENGTH", "TRIM", "TRIMLEFT", "TRIMRIGHT", "UPPERCASE", "LOWERCASE", "MIDSTR",
        "LEFTSTR", "RIGHTSTR", "POS", "DATE", "NOW", "DAYOFWEEK", "YEAR", "MONTH", "DAY", "HOUR", "MINUTE",
        "SECOND", "MILLISECOND", "ISLEAPYEAR", "ENCODEDATE", "FORMAT", "FORMATF", "FORMATDATE", "ISNUMBER", "CODE",
        "STRINGOFCHAR", "INPUT", "MSG",
    };
    // Runs parallel to expected, entry by entry. A count of -1 marks a function that takes a
    // varying number of arguments: BLOCK is called below with none, two and three.
    const int params[] = {2, 1, 2, -1, -1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0,
                          -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 3, 1, 1, 1, 1, 1, 1, 1, 3, 2, 2, 2, 1, 0, 1, 1,
                          1, 1, 1, 1, 1, 1, 1, 3, 2, 2, 2, 1, 1, 2, 3, 3};
    for (size_t i = 0; i < 71; ++i) {
        EXPECT_EQ(t[i].Name, QString::fromLatin1(expected[i])) << i;
        EXPECT_EQ(t[i].ParamCount, params[i]) << expected[i];
        EXPECT_FALSE(t[i].IsModule);
    }
}

// The rows hold edge cases that are easily changed by accident. IFF converts both branches, so a
// bad text fails even in the branch not chosen. String positions start at 1 and count whole
// characters, not UTF-16 units: the euro note takes two units, yet POS finds the x after it at 2.
// A start of 0 in MIDSTR acts as 1, and lengths past the end are cut.
TEST_F(Builtins, Results)
{
    // Some results worked out: VARIANCE(1, 2, 3, 4) has mean 2.5 and squared deviations adding up
    // to 5, so it gives 5/3, while VARIANCEP gives 5/4. STDDEV(5) would divide by n - 1 = 0 and
    // fails, STDDEVP(5) divides by 1. CHR(321) wraps to 321 - 256 = 65, an A. Dates are day
    // numbers with the time as fraction: 0.75 is 18:00, and adding 1/1440 gives minute 1.
    // DAYOFWEEK counts Monday as 1, so Tuesday 31/12/2024 is 2.
    const Case cases[] = {
        // statistics
        {"SUM(1, 2, 3)", "6"}, {"AVG(2, 4)", "3"}, {"COUNT('a', 'b')", "2"}, {"MAX(3, '7', 5)", "7"},
        {"MIN(3, 'x')", "!'x' is not a valid floating point value"}, {"MIN(4, -2, 9)", "-2"},
        {"VARIANCE(1, 2, 3, 4)", "1.66666666666667"}, {"VARIANCEP(1, 2, 3, 4)", "1.25"}, {"STDDEVP(5)", "0"},
        {"STDDEV(5)", "!Invalid floating point operation"}, {"STDDEV(2, 4, 4, 4, 5, 5, 7, 9) > 2.13", "1"},
        {"SUMOFSQUARES(1, 2, 3)", "14"}, {"SUM()", "0"}, {"COUNT()", "0"}, {"MAX()", "!Invalid floating point operation"},
        {"AVG()", "!Invalid floating point operation"},
        // language functions
        {"BLOCK(1, 'two')", "two"}, {"BLOCK()", "0"}, {"DEFINES('a', 'b')", "2"}, {"SET('q', 1)", "!Variable q do not exists"},
        {"BLOCK(DEFINE('n', 1), INC('n'), INC('n'))", "3"}, {"BLOCK(DEFINE('n', '5'), DEC('n'))", "4"},
        // choice
        {"IFF(1, 10, 20)", "10"}, {"IFF(0, 10, 20)", "20"}, {"IFF(1, 10, 'x')", "!'x' is not a valid floating point value"},
        // mathematics
        {"INT(-2.7)", "-2"}, {"FRAC(-2.7) + 0.7 < 1E-12", "1"}, {"SIGN(-0)", "0"}, {"SIGN(-3)", "-1"}, {"ABS(-3)", "3"},
        {"ASIN(1) = PI / 2", "1"}, {"ASIN(-1) = -PI / 2", "1"}, {"ASIN(2)", "!Invalid floating point operation"},
        {"ACOS(-1) = PI", "1"}, {"ACOS(1)", "0"}, {"ACOSH(0.5)", "0"}, {"ATANH(1)", "!Floating point overflow"},
        {"ATANH(0)", "0"}, {"TANH(1000)", "1"}, {"EXP(1000)", "!Floating point overflow"},
        {"COSH(1000)", "!Floating point overflow"}, {"SINH(-1000)", "!Floating point overflow"},
        {"LOG(0)", "!Floating point division by zero"}, {"LG(-1)", "!Invalid floating point operation"},
        {"LG(1000)", "3"}, {"LOG(EXP(2))", "2"}, {"SQRT(16)", "4"}, {"SQRT(-1)", "!Invalid floating point operation"},
        {"INT(1E19)", "!Invalid floating point operation"}, {"SIN(0)", "0"}, {"COS(0)", "1"}, {"ATAN(1) * 4 = PI", "1"},
        {"ASINH(0)", "0"}, {"RANDOMIZE()", "0"}, {"RANDOMIZE", "0"},
        // strings and characters
        {"CHR(65)", "A"}, {"CHR(321)", "A"}, {"CODE('ABC')", "65"}, {"CODE('')", "0"}, {"CODE('ș')", "537"},
        {"LENGTH(12.5)", "4"}, {"LENGTH('')", "0"}, {"LENGTH('Ștefănescu')", "10"},
        {"MIDSTR('abcdef', 2, 3)", "bcd"}, {"MIDSTR('abcdef', 0, 3)", "abc"}, {"MIDSTR('abcdef', 5, 10)", "ef"},
        {"MIDSTR('abcdef', 7, 1)", ""}, {"MIDSTR('abcdef', 2, -1)", ""}, {"LEFTSTR('abc', 5)", "abc"},
        {"RIGHTSTR('abcdef', 2)", "ef"}, {"RIGHTSTR('abc', 5)", "abc"}, {"RIGHTSTR('abc', 0)", ""},
        {"MIDSTR('ȚĂRĂNUȘ', 2, 3)", "ĂRĂ"}, {"RIGHTSTR('Iași', 2)", "și"}, {"LEFTSTR('💶x', 1)", "💶"},
        {"POS('cd', 'abcdef')", "3"}, {"POS('x', 'abc')", "0"}, {"POS('', 'abc')", "0"}, {"POS('C', 'abc')", "0"},
        {"POS('și', 'Iași')", "3"}, {"POS('x', '💶x')", "2"},
        {"TRIM('  a b  ')", "a b"}, {"TRIMLEFT('  a ')", "a "}, {"TRIMRIGHT('  a ')", "  a"}, {"TRIM(#9'x'#13#10)", "x"},
        {"STRINGOFCHAR('xyz', 3)", "xxx"}, {"STRINGOFCHAR('x', 0)", ""}, {"STRINGOFCHAR('', 3)", ""},
        {"STRINGOFCHAR('x', 8E18)", "!String too long"}, {"STRINGOFCHAR('💶', 8E18)", "!String too long"},
        {"STRINGOFCHAR('💶', 2)", "💶💶"},
        {"UPPERCASE('ștefan')", "ȘTEFAN"}, {"LOWERCASE('ĂBC')", "ăbc"},
        {"ISNUMBER('12.5')", "1"}, {"ISNUMBER('12,5')", "0"}, {"ISNUMBER('')", "0"}, {"ISNUMBER(3)", "1"},
        // dates
        {"DATE('31/12/2024')", "45657"}, {"DATE('31/13/2024')", "!'31/13/2024' is not a valid date"},
        {"ENCODEDATE(2024, 2, 29)", "45351"}, {"ENCODEDATE(2023, 2, 29)", "!Invalid argument to date encode"},
        {"ENCODEDATE(1E9, 1, 1)", "!Invalid argument to date encode"},
        {"YEAR(45657)", "2024"}, {"MONTH(45657)", "12"}, {"DAY(45657)", "31"}, {"DAYOFWEEK(45657)", "2"},
        {"HOUR(0.75)", "18"}, {"MINUTE(0.75 + 1/1440)", "1"}, {"SECOND(2.5/86400)", "2"},
        {"MILLISECOND(0.25/86400)", "250"}, {"ISLEAPYEAR(1900)", "0"}, {"ISLEAPYEAR(2000)", "1"},
        {"DAYOFWEEK(DATE('15/12/2026'))", "2"}, {"DATE('1/1/1970')", "25569"},
        // formats
        {"FORMAT('0.00', 3.14159)", "3.14"}, {"FORMAT('#,##0.00', 1234.5)", "1 234.50"},
        {"FORMAT('0.00;(0.00)', -2)", "(2.00)"}, {"FORMAT('', 2.5)", "2.5"}, {"FORMATF('%.3f', 2)", "2.000"},
        {"FORMATF('%d', 2)", "!Format '%d' invalid or incompatible with argument"},
        {"FORMATF('%f %f', 2)", "!No argument for format '%f %f'"},
        {"FORMATDATE('dd/mm/yyyy', 45657)", "31/12/2024"}, {"FORMATDATE('mmmm yyyy', 45657)", "December 2024"},
    };
    // The tables hold UTF-8, so both sides are decoded as such; the formula is streamed to name
    // the failing row.
    for (const Case &c : cases)
        EXPECT_EQ(outcome(QString::fromUtf8(c.formula)), QString::fromUtf8(c.expected)) << c.formula;
}

// The order in VarNames shows the order of creation, which is from the last argument to the first.
TEST_F(Builtins, DefinesCreatesTheLastNameFirst)
{
    TArtFormula f;
    f.ComputeStr(QStringLiteral("DEFINES('a', 'b')"));
    ASSERT_EQ(f.VarNames().size(), 2);
    EXPECT_EQ(f.VarNames().at(0), "b");
    EXPECT_EQ(f.VarNames().at(1), "a");
    // A name that exists stops DEFINES; the variables created before it stay.
    EXPECT_EQ(outcome(f, QStringLiteral("DEFINES('c', 'x', 'c')")), "!Variable already exists");
    // Going from the right, DEFINES makes c and x before the leftmost c clashes. The a and b of
    // the first formula are gone: a new computation on the same object starts with an empty
    // variable list.
    EXPECT_EQ(f.VarNames(), (QStringList{QStringLiteral("c"), QStringLiteral("x")}));
}

// The range is half open: 0 may come up, 1 may not. Compiling once and calling ComputeN repeatedly
// also covers running the same compiled formula again.
TEST_F(Builtins, RandomNumbersStayInRange)
{
    TArtFormula f;
    f.Compile(QStringLiteral("RND()"));
    for (int i = 0; i < 1000; ++i) {
        const double r = f.ComputeN();
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 1);
    }
}

TEST_F(Builtins, NowIsTodaysSerial)
{
    const double now = TArtFormula().ComputeStrN(QStringLiteral("NOW"));
    // The clock is read twice, so the values may differ a little; 1.0 / 86400 is one second in a
    // serial that counts days.
    EXPECT_NEAR(now, zv::rtl::now(), 1.0 / 86400);
    // INT cuts off the time of day, which would differ between the two readings. The formula also
    // shows that NOW works with and without parentheses.
    EXPECT_EQ(TArtFormula().ComputeStrN(QStringLiteral("INT(NOW()) = INT(NOW)")), 1);
}

TEST_F(Builtins, DialogsGoThroughTheUserInterface)
{
    zv::ui::ScriptedMessageBoxes boxes;
    // Declared after the object it points to, so it is destroyed first and the scripted boxes
    // outlive their scope.
    zv::ui::ScopedMessageBoxes boxScope(&boxes);
    zv::ui::ScriptedInputPrompts prompts;
    zv::ui::ScopedInputPrompts promptScope(&prompts);
    // Replies are queued before the formulas run and used up in order. Only the first box has one,
    // No, which MSG returns as 7; the two boxes after it find the queue empty and return 1.
    boxes.answer(zv::ui::Answer::No);
    prompts.answer(QStringLiteral("12"));
    prompts.cancel();

    EXPECT_EQ(outcome(QStringLiteral("MSG('Continuati?', 'Atentie', 4 + 32)")), "7");
    EXPECT_EQ(outcome(QStringLiteral("MSG('Gata', '', 0)")), "1");
    EXPECT_EQ(outcome(QStringLiteral("MSG('?', '', 1)")), "1");
    ASSERT_EQ(boxes.shown().size(), 3);
    EXPECT_EQ(boxes.shown().at(0).title, "Atentie");
    EXPECT_EQ(boxes.shown().at(0).text, "Continuati?");
    // The flags 4 + 32 split into the Yes and No buttons and the confirmation type.
    EXPECT_EQ(boxes.shown().at(0).buttons, zv::ui::Buttons(zv::ui::Yes | zv::ui::No));
    EXPECT_EQ(boxes.shown().at(0).type, zv::ui::MsgType::Confirmation);
    EXPECT_EQ(boxes.shown().at(2).buttons, zv::ui::Buttons(zv::ui::Ok | zv::ui::Cancel));

    // The typed "12" is used as a number, 12 * 2 = 24; had the default been taken, the result
    // would be 42.
    EXPECT_EQ(outcome(QStringLiteral("INPUT('Zile', 'Numarul de zile:', '21') * 2")), "24");
    // A cancelled prompt gives an empty text, not the default.
    EXPECT_EQ(outcome(QStringLiteral("INPUT('Zile', 'Numarul de zile:', '21')")), "");
    ASSERT_EQ(prompts.shown().size(), 2);
    EXPECT_EQ(prompts.shown().at(0).caption, "Zile");
    EXPECT_EQ(prompts.shown().at(0).prompt, "Numarul de zile:");
    EXPECT_EQ(prompts.shown().at(0).defaultText, "21");
}
