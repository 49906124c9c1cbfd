// The formula language: literals, names, precedence, calls, variables by name, special forms.

#include "formulatest.h"

#include <qtprinters.h>

#include <gtest/gtest.h>

using namespace zv::formula;
using namespace zv::formula::test;

// An expected "#n" is a refusal with error code n, a leading "!" is the message of a failure while
// running, and the rest is the result as text.
TEST(FormulaLanguage, ResultsAndErrorCodes)
{
    // Equal operators group from the left: 2^3^2 is 8^2 = 64, and 1 + 2 @ 3 joins 3 and 3 to "33".
    // OR binds tighter than &, so 0 & 1 OR 1 is 0 & 1 = 0. Comparisons joined by AND need
    // brackets. After $ a digit starts a hexadecimal number and a letter a variable name, hence
    // $0FF against $FF; the number is a signed 32-bit value, so $0FFFFFFFF is -1 and $100000000 is
    // refused.
    const Case cases[] = {
        // precedence
        {"2+3*4", "14"}, {"(2+3)*4", "20"}, {"2^3^2", "64"}, {"-2^2", "-4"}, {"7 MOD 3", "1"}, {"7%3", "1"},
        {"7 DIV 2", "3"}, {"1 OR 0", "1"}, {"1 | 0", "1"}, {"10-4-3", "3"}, {"2*3^2", "18"}, {"-3*2", "-6"},
        {"1 < 2 = 1", "1"}, {"3 = 3 & 0", "0"}, {"1 & 1 = 0", "0"}, {"0 & 1 OR 1", "0"}, {"NOT 0", "1"},
        {"!0 + 1", "2"}, {"1 + 2 @ 3", "33"}, {"'a' @ 1 + 2", "a12"}, {"2 > 1 AND 3 > 2", "0"},
        {"(2 > 1) AND (3 > 2)", "1"}, {"+5", "5"}, {"a+-b", "#2"},
        // literals
        {"'it''s'", "it's"}, {"\"say \"\"hi\"\"\"", "say \"hi\""}, {"'A'#66'C'", "ABC"}, {"#321", "A"},
        {"'a\"b'", "a\"b"}, {"'x'", "x"}, {"''", ""}, {"'Total:'#13#10'net'", "Total:\r\nnet"},
        {"'abc", "#5"}, {"#", "#5"}, {"'a' 'b'", "#5"}, {"'ăîșț'", "ăîșț"},
        {"$0FF", "255"}, {"$FF", "!Variable FF do not exists"}, {"$0FFFFFFFF", "-1"}, {"$100000000", "#5"}, {"$1A", "26"},
        {"12.", "12"}, {"1E", "1"}, {"1e3", "1000"}, {".5", "#5"}, {"1E999", "#5"}, {"1.5E-2", "0.015"},
        {"1E+2", "100"}, {"PI", "3.14159265358979"}, {"TRUE + TRUE", "2"}, {"FALSE", "0"},
        // names and characters
        {"Foo", "#2"}, {"1 ? 2", "#1"}, {"1 ~ 2", "#1"}, {"1 } 2", "#1"}, {"1 : 2", "#5"}, {"ă", "#1"},
        {"1 - -1", "#5"}, {"1 - (-1)", "2"}, {"1+-1", "0"}, {"2 + + 3", "#5"},
        // blanks and comments
        {"{a}{b} 1", "1"}, {"// x\n{y} 1", "1"}, {"1 // trailing", "1"}, {"1 {unclosed", "1"}, {"{c}} 2", "2"},
        {"\t1\r\n+\n2", "3"},
        // calls
        {"SUM()", "0"}, {"SUM(1,2,3,)", "6"}, {"SUM(1;2;3)", "6"}, {"SUM(1,2,3 , )", "6"},
        {"NOW(1)", "#3"}, {"LEFTSTR('abc')", "#7"}, {"LEFTSTR('abc', 1, 2)", "#3"}, {"SIN 1", "#4"},
        {"SIN(1", "#3"}, {"(1", "#3"}, {"SUM(1,2", "#5"}, {"MIDSTR('abc', 1,)", "#7"},
        // $ forms
        {"$a", "!Variable A do not exists"}, {"$a := 5", "!Variable A do not exists"},
        {"BEGIN VAR 'a' END; $a := 5; $a * 2 END", "10"}, {"BEGIN VAR 'a' END; $a++; $a++; $a END", "2"},
        {"BEGIN VAR 'a' END; $a--; $a END", "-1"}, {"BEGIN VAR 'A1_2' END; $a[1, 2] := 7; $A1_2 END", "7"},
        {"BEGIN VAR 'a3' END; $a[1+2] := 4; VAL('A3') END", "4"}, {"BEGIN VAR 'x y' END; $'x y' := 3; $('x' @ ' y') END", "3"},
        {"$a[1", "#5"}, {"$a[1 2]", "#5"}, {"$(1", "#3"}, {"$+", "#5"}, {"$SIN", "#5"}, {"$'a'[1]", "!Variable a1 do not exists"},
        // special and keyword forms
        {"IF 1 THEN 5 ENDIF", "5"}, {"IF 0 THEN 5 ENDIF", "0"}, {"IF 0 THEN 5 ELSE 6 ENDD", "6"},
        {"IF 1 THEN 5 ELSE 6 END END", "5"}, {"IF 0 THEN 5 ELSE 6 ENDIF", "#3"},
        {"WHILE 0 DO 1 WEND", "0"}, {"BEGIN VAR 'i' END; WHILE $i < 3 DO $i++ WEND END", "3"},
        {"REPEAT 1 UNTIL 1 END", "1"}, {"BEGIN VAR 'i' END; REPEAT $i++ UNTIL $i = 4 END END", "4"},
        {"BEGIN VAR 's', 'i' END; FOR $i := 1; $i <= 4; $i++ DO $s := $s + $i NEXT; $s END", "10"},
        {"CONDITION(1, 'y', 'n')", "y"}, {"CONDITION(0, 1/0, 2)", "2"}, {"CONDITION(1, 2)", "#7"},
        {"CONDITION(1, 2, 3", "#3"}, {"CONDITION 1", "#4"}, {"LOOP(0)", "#7"}, {"TILL(1, 1, 1)", "#3"},
        {"RETURN(7) + 1", "7"}, {"BEGIN RETURN(3); 4 END", "3"}, {"RETURN(1", "#3"}, {"RETURN 1", "#4"},
        {"IF '1' THEN 'a' ENDIF", "a"}, {"BEGIN 1; 2; END", "2"}, {"BEGIN END", "0"},
        // whole text
        {"", "#5"}, {"  {only a comment}", "#5"}, {"1 2", "#5"}, {"1)", "#5"}, {"()", "#5"}, {"1 +", "#5"},
    };
    // Both sides are read as UTF-8 because some rows hold Romanian letters. A row that fails does
    // not stop the others.
    for (const Case &c : cases)
        EXPECT_EQ(outcome(QString::fromUtf8(c.formula)), QString::fromUtf8(c.expected)) << c.formula;
}

TEST(FormulaLanguage, NulEndsTheText)
{
    // "garbage(" would be refused if it were read, so the result 3 shows that reading stops at the
    // NUL.
    EXPECT_EQ(outcome(QStringLiteral("1+2") + QChar(0) + QStringLiteral("garbage(")), "3");
    // Inside quotes it is a character like any other.
    EXPECT_EQ(outcome(QStringLiteral("LENGTH('a") + QChar(0) + QStringLiteral("b')")), "3");
}

TEST(FormulaLanguage, ExternalVariables)
{
    TArtFormula f;
    const QStringList names{QStringLiteral("Brut"), QStringLiteral("net")};
    // Values belong to the names by position. net is passed as a string but still counts as a
    // number: 3000 - 1755 = 1245.
    const TCalcArray values{numberItem(3000), stringItem(QStringLiteral("1755"))};
    EXPECT_EQ(outcome(f, QStringLiteral("brut - NET"), 2, names, values), "1245");
    EXPECT_EQ(outcome(f, QStringLiteral("$brut"), 2, names, values), "3000");
    // The assignment by name changes what the plain name reads in the same run. The later 4755 is
    // 3000 + 1755, so the 10 does not last into the next call.
    EXPECT_EQ(outcome(f, QStringLiteral("BEGIN $net := 10; net END"), 2, names, values), "10");
    EXPECT_EQ(outcome(f, QStringLiteral("brut - -net"), 2, names, values), "#5");
    EXPECT_EQ(outcome(f, QStringLiteral("brut - (-net)"), 2, names, values), "4755");
    // Unlike signs do not pair, so this is 3000 + (-1755), while the two minus signs two lines
    // above are refused.
    EXPECT_EQ(outcome(f, QStringLiteral("brut+-net"), 2, names, values), "1245");
    f.CaseSensitive = true;
    // The declared name is "Brut", so with case respected "brut" is unknown.
    EXPECT_EQ(outcome(f, QStringLiteral("brut"), 2, names, values), "#2");
    EXPECT_EQ(outcome(f, QStringLiteral("Brut + 1"), 2, names, values), "3001");
    EXPECT_EQ(outcome(f, QStringLiteral("$Brut"), 2, names, values), "3000");
    f.CaseSensitive = false;
    f.TestUsedVars = true;
    // The same text was refused with #2 under CaseSensitive. It must now be judged by the new
    // options: the name is found, but net stays unread, which gives #6.
    EXPECT_EQ(outcome(f, QStringLiteral("brut"), 2, names, values), "#6");
    EXPECT_EQ(outcome(f, QStringLiteral("brut + net"), 2, names, values), "4755");
}

TEST(FormulaLanguage, UnquotedStrings)
{
    TArtFormula f;
    EXPECT_EQ(outcome(f, QStringLiteral("Foo")), "#2");
    EXPECT_EQ(f.ErrString(), "Unknown identifier 'FOO'");
    // The text refused just before must be accepted once the option is set. The unknown name then
    // becomes a string, in upper case unless CaseSensitive is on.
    f.UnQuotedString = true;
    EXPECT_EQ(outcome(f, QStringLiteral("Foo")), "FOO");
    f.CaseSensitive = true;
    EXPECT_EQ(outcome(f, QStringLiteral("Foo @ Bar")), "FooBar");
}

TEST(FormulaLanguage, SelfReferringConstantIsRefused)
{
    TArtFormula f;
    // The constant's text contains its own name, so replacing it would never end; the compiler has
    // to refuse it as a syntax error.
    f.AddUserConstant(QStringLiteral("LOOPY"), QStringLiteral("LOOPY+1"));
    EXPECT_EQ(outcome(f, QStringLiteral("LOOPY")), "#5");
    // A constant need not be a whole expression: "2*" followed by 21 is read as 2*21 = 42.
    f.AddUserConstant(QStringLiteral("TWICE"), QStringLiteral("2*"));
    EXPECT_EQ(outcome(f, QStringLiteral("TWICE 21")), "42");
}

TEST(FormulaLanguage, DeepNestingIsRefusedWithoutExhaustingTheStack)
{
    // 150 levels must still compile and 100000 must be refused, so the nesting limit lies
    // somewhere between. A refusal here is an ordinary #5, not a crash.
    EXPECT_EQ(outcome(QString(150, u'(') + u'1' + QString(150, u')')), "1");
    EXPECT_EQ(outcome(QString(100000, u'(') + u'1' + QString(100000, u')')), "#5");
    EXPECT_EQ(outcome(QStringLiteral("SUM(") .repeated(5000) + u'1' + QString(5000, u')')), "#5");
    // The two signs alternate because a run of minus signs alone would pair into "--" and be
    // refused for that, without testing the depth.
    EXPECT_EQ(outcome(QStringLiteral("-!").repeated(5000) + u'1'), "#5");
    EXPECT_EQ(outcome(QStringLiteral(",").repeated(100000)), "#5");
    // Long flat texts are no nesting.
    EXPECT_EQ(outcome(QStringLiteral("1") + QStringLiteral("+1").repeated(20000)), "20001");
}
