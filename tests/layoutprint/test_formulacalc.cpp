// Values, conversions and the operators of the evaluation stack.

#include "formulatest.h"

#include <qtprinters.h>

#include <gtest/gtest.h>

using namespace zv::formula;
using namespace zv::formula::test;

// Tests the evaluation stack on two levels. Formulas run through outcome cover the operators and
// the conversions between numbers and text, and direct calls on TFormulaCalc and TFormulaStack
// cover growth, popping and the way a function call replaces its arguments.
TEST(TFormulaCalc, OperatorsOnNumbersAndStrings)
{
    const Case cases[] = {
        {"'1' + 2", "3"}, {"'a' + 2", "a2"}, {"'' + 1", "1"}, {"1 @ 2", "12"},
        {"1E308 + 1E308", "1E3081E308"}, {"1E308 * 10", "!Floating point overflow"},
        {"1.5 @ ''", "1.5"}, {"100 @ ''", "100"}, {"0.0001 @ ''", "0.0001"}, {"0.00001 @ ''", "1E-5"},
        {"1E20 @ ''", "1E20"}, {"1/3 @ ''", "0.333333333333333"}, {"2/3 @ ''", "0.666666666666667"},
        {"-2.5 @ ''", "-2.5"},
        {"'10' < '9'", "0"}, {"'abc' = 'ABC'", "0"}, {"'ab' < 'abc'", "1"}, {"2 = '2.0'", "1"}, {"'a' < 1", "0"},
        {"'B' < 'a'", "1"}, {"'b' >= 'a'", "1"}, {"3 <> 3", "0"}, {"'x' <> 'y'", "1"},
        {"0 & 'x'", "0"}, {"1 & 'x'", "!'x' is not a valid floating point value"}, {"1 | 'x'", "1"},
        {"'x' XOR 1", "!'x' is not a valid floating point value"}, {"1 XOR 0", "1"}, {"1 XOR 1", "0"},
        {"7 \\ 2", "3"}, {"-7 \\ 2", "-3"}, {"7.9 \\ 2.9", "3"}, {"7 % 3", "1"}, {"-7 % 3", "-1"},
        {"5 \\ 0.5", "!Division by zero"}, {"5 % 0", "!Division by zero"},
        {"1 / 0", "!Floating point division by zero"}, {"0 / 0", "!Invalid floating point operation"},
        {"0 ^ 0", "1"}, {"2 ^ -2", "0.25"}, {"(-2) ^ 3", "-8"}, {"(-8) ^ (1/3)", "!Invalid floating point operation"},
        {"0 ^ -1", "!Floating point division by zero"}, {"2 ^ 0.5 > 1.414", "1"},
        {"-'5'", "-5"}, {"!'0'", "1"}, {"!'x'", "!'x' is not a valid floating point value"}, {"!3", "0"},
        {"' 12 ' * 2", "24"}, {"'1e2' + 0", "100"}, {"'12,5' * 1", "!'12,5' is not a valid floating point value"},
        {"1E300 * 1E300 + 1", "!Floating point overflow"}, {"1E-200 * 1E-200", "0"},
        {"1E19 \\ 1", "!Invalid floating point operation"}, {"'ă' @ 'ș'", "ăș"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(outcome(QString::fromUtf8(c.formula)), QString::fromUtf8(c.expected)) << c.formula;
}

TEST(TFormulaCalc, ComparisonOfNumberWithTextUsesTheNumbersText)
{
    EXPECT_EQ(outcome(QStringLiteral("10 < 'a'")), "1");  // '10' < 'a'
    EXPECT_EQ(outcome(QStringLiteral("1.5 = '1.5x'")), "0");
}

TEST(TFormulaCalc, StackGrowsAndKeepsValues)
{
    TFormulaCalc calc(256);
    for (int i = 0; i < 600; ++i)
        calc.PushN(i);
    EXPECT_EQ(calc.Count, 600);
    // Room is added in steps of 256, so 600 values need three steps, 768.
    EXPECT_EQ(calc.Capacity(), 768);
    // ItemN counts down from the top: 0 is the newest value and 599 the first one pushed.
    EXPECT_EQ(calc.ItemN(599), 0);
    EXPECT_EQ(calc.TopN(), 599);
    calc.PushS(QStringLiteral("x"));
    calc.Plus();
    EXPECT_EQ(calc.TopS(), "599x");
    calc.Clear();
    EXPECT_EQ(calc.Count, 0);
    // Clear drops the values but keeps the room already gained.
    EXPECT_EQ(calc.Capacity(), 768);
}

TEST(TFormulaCalc, DoFunctionReplacesItsArguments)
{
    TFormulaCalc calc(256);
    int sawCount = -1;
    const TFormulaFunction probe = [&](TFormulaCalc &c) {
        sawCount = c.Count;
        return numberItem(42);
    };
    // No arguments: the result still takes one place.
    calc.PushN(7);
    calc.DoFunction(probe, 0, false);
    EXPECT_EQ(calc.Count, 2);
    EXPECT_EQ(calc.TopN(), 42);
    EXPECT_EQ(calc.ItemN(1), 7);
    // A variable count of three: the arguments and the count go, the result stays.
    calc.Clear();
    calc.PushN(1);
    calc.PushN(10);
    calc.PushN(20);
    calc.PushN(30);
    calc.PushN(3);
    // Here 255 means that the argument count lies on top of the stack. The probe still sees all
    // five values; then 3, 30, 20 and 10 go and 42 is pushed, leaving two.
    calc.DoFunction(probe, 255, false);
    EXPECT_EQ(sawCount, 5);
    EXPECT_EQ(calc.Count, 2);
    EXPECT_EQ(calc.TopN(), 42);
    EXPECT_EQ(calc.ItemN(1), 1);
    // A method call consumes the object below its arguments.
    calc.Clear();
    calc.PushN(0);
    calc.PushN(5);
    calc.DoFunction(probe, 1, true);
    EXPECT_EQ(calc.Count, 1);
}

TEST(TFormulaStack, PopExTakesCallMarkersWhole)
{
    TFormulaStack stack(256);
    // Popping an empty stack is allowed and gives a zero byte.
    EXPECT_EQ(stack.PopEx(), QByteArray(1, '\0'));
    EXPECT_EQ(stack.Pop(), 0);
    EXPECT_EQ(stack.Top(), 0);
    stack.Push('(');
    stack.Push(0xFF);
    stack.Push(34);
    stack.Push(0xF5);
    stack.Push('+');
    EXPECT_EQ(stack.PopEx(), QByteArray("+"));
    // A call marker is three bytes long and comes off in one piece, top byte first; 0x22 is the 34
    // pushed in the middle. Only the bracket is left.
    EXPECT_EQ(stack.PopEx(), QByteArray("\xF5\x22\xFF"));
    EXPECT_EQ(stack.Count, 1);
    for (int i = 0; i < 300; ++i)
        stack.Push(1);
    // One bracket and 300 more bytes make 301, which needs two steps of 256.
    EXPECT_EQ(stack.Capacity(), 512);
}
