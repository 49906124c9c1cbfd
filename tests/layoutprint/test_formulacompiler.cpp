// The compiler's bytecode, its error reporting, and random texts.

#include "formulatest.h"

#include <inputprompts.h>
#include <messageboxes.h>
#include <qtprinters.h>

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <algorithm>
#include <cstring>
#include <random>

using namespace zv::formula;
using namespace zv::formula::test;

namespace {

// Bytecode written readably: "N1" a number, "S'ab'" a string, "Xhh" a byte, "Jn" a 4-byte
// destination.
class Code {
public:
    // Appends 9 bytes: the marker 0xFE and the eight bytes of the double as they lie in memory.
    // The jump destinations in GoldenBytecode count on that size.
    Code &n(double x)
    {
        bytes.append(char(0xFE));
        char b[8];
        std::memcpy(b, &x, 8);
        bytes.append(b, 8);
        return *this;
    }
    // Writes 0xF6, a 4-byte length and the text without a closing zero. The length counts bytes,
    // not characters, so the two-byte "ș" is written with length 2.
    Code &s(const char *text)
    {
        bytes.append(char(0xF6));
        const quint32 len = quint32(std::strlen(text));
        bytes.append(reinterpret_cast<const char *>(&len), 4);
        bytes.append(text);
        return *this;
    }
    // Takes ints so that values above 0x7F can stand in the braces without a narrowing error; each
    // is cut to one byte.
    Code &x(std::initializer_list<int> raw)
    {
        for (int b : raw)
            bytes.append(char(b));
        return *this;
    }
    // Appends 5 bytes, the opcode and its destination. The destination is an offset from the start
    // of the code, not a distance from the jump.
    Code &j(int op, quint32 dest)
    {
        bytes.append(char(op));
        bytes.append(reinterpret_cast<const char *>(&dest), 4);
        return *this;
    }
    // Returns a copy closed by one zero byte and leaves `bytes` as it was. A text that itself ends
    // in RETURN therefore shows two zeros.
    QByteArray end() const { return bytes + QByteArray(1, '\0'); }
    QByteArray bytes;
};

// Each call uses a new TArtFormula, so no option, user table or kept compilation reaches the next
// expectation.
QByteArray compile(const QString &text, int count = 0, const QStringList &names = {})
{
    TArtFormula f;
    return f.Compile(text, count, names);
}

} // namespace

TEST(FormulaCompiler, GoldenBytecode)
{
    // Operands come before their operator: 1, 2 and 3 are pushed, then 0x2A multiplies 2 by 3 and
    // 0x2B adds the 1. In -2^2 the sign 0xFB follows the power 0x5E, which makes the result -4.
    EXPECT_EQ(compile("1+2*3"), Code().n(1).n(2).n(3).x({0x2A, 0x2B}).end());
    EXPECT_EQ(compile("1*2+3"), Code().n(1).n(2).x({0x2A}).n(3).x({0x2B}).end());
    EXPECT_EQ(compile("-2^2"), Code().n(2).n(2).x({0x5E, 0xFB}).end());
    EXPECT_EQ(compile("'ab'"), Code().s("ab").end());
    // 0xFD is followed by the position of the name in the list that was passed, here 0 for X.
    EXPECT_EQ(compile("X+1", 1, {"X"}), Code().x({0xFD, 0x00}).n(1).x({0x2B}).end());
    // The third number is the argument count, pushed because SUM takes any number of arguments.
    // 0xFF then stands where NOW and LEFTSTR carry their fixed counts 0 and 2.
    EXPECT_EQ(compile("SUM(1,2)"), Code().n(1).n(2).n(2).x({0xF5, 0x22, 0xFF}).end());
    // A $ variable is compiled as a string holding its name, in upper case here, and not as a
    // position. The call 0x00 takes two arguments, the name and the value.
    EXPECT_EQ(compile("$a:=5"), Code().s("A").n(5).x({0xF5, 0x00, 0x02}).end());
    EXPECT_EQ(compile("$a++"), Code().s("A").x({0xF5, 0x05, 0x01}).end());
    EXPECT_EQ(compile("$a"), Code().s("A").x({0xF5, 0x01, 0x01}).end());
    // 0xF7 stands before c is pushed, so the text is read as (a XOR b) <> c.
    EXPECT_EQ(compile("a XOR b <> c", 3, {"a", "b", "c"}),
              Code().x({0xFD, 0, 0xFD, 1, 0xF7, 0xFD, 2, 0xFC}).end());
    EXPECT_EQ(compile("'ș'"), Code().s("\xC8\x99").end()); // strings travel as UTF-8
    EXPECT_EQ(compile("NOW"), Code().x({0xF5, 52, 0x00}).end());
    EXPECT_EQ(compile("LEFTSTR('a', 1)"), Code().s("a").n(1).x({0xF5, 48, 2}).end());
    // IF 1 THEN 2 ENDIF: CONDITION(1, BLOCK(2), 0) with jumps to code lengths.
    const QByteArray cond = Code()
                                .n(1)
                                .j(0xF4, 9 + 5 + 9 + 9 + 3 + 5)
                                .n(2)
                                .n(1)
                                .x({0xF5, 3, 0xFF})
                                .j(0xF2, 9 + 5 + 9 + 9 + 3 + 5 + 9)
                                .n(0)
                                .end();
    // In `cond` the first jump leads to offset 40, the number 0 that serves as the missing ELSE.
    // The second leads to 49, the closing zero byte, so a branch that was taken skips that 0.
    EXPECT_EQ(compile("IF 1 THEN 2 ENDIF"), cond);
    TArtFormula f;
    EXPECT_EQ(f.ComputeStr("IF 1 THEN 2 ENDIF"), "2");
    // RETURN ends the code where it stands.
    EXPECT_EQ(compile("RETURN(1)"), Code().n(1).x({0x00}).end());
}

TEST(FormulaCompiler, ModuleCallsCarryTheirTablePath)
{
    TArtFormula f;
    const TFormulaFunction one = [](TFormulaCalc &) { return numberItem(1); };
    f.AddUserFunction("first", 0, one);
    // `first` already holds index 0, so m gets index 1 and its place in the path can be told from
    // a zero.
    FTableItem &m = f.AddUserFunction("m", 0, nullptr, true);
    f.AddModuleFunction(m, "a", 0, one);
    FTableItem &sub = f.AddModuleFunction(m, "sub", 1, one, true);
    f.AddModuleFunction(sub, "deep", 0, [](TFormulaCalc &) { return numberItem(5); });
    EXPECT_EQ(f.Compile("first"), Code().x({0xF8, 0, 0}).end());
    EXPECT_EQ(f.Compile("m.a"), Code().n(0).x({0xE9, 1, 0xEA, 0, 0}).end());
    // The path is written from the outermost table inwards: 0xE9 1 selects m, 0xEA 1 1 calls sub
    // with one argument, then 0xE9 1 0xE8 1 leads through m and sub to deep, entry 0 without
    // arguments.
    EXPECT_EQ(f.Compile("m.sub(2).deep"), Code().n(0).n(2).x({0xE9, 1, 0xEA, 1, 1, 0xE9, 1, 0xE8, 1, 0xEA, 0, 0}).end());
    // deep gives 5 and m.a gives 1; the argument 2 handed to sub does not enter the sum.
    EXPECT_EQ(f.ComputeStr("m.sub(2).deep + m.a"), "6");
}

TEST(FormulaCompiler, ErrorsAndTheirMessages)
{
    TArtFormula f;
    // A failure inside a look-ahead is reported when the token is read for good.
    EXPECT_FALSE(f.Test("SUM(1, ?)"));
    EXPECT_EQ(f.ErrorCode(), 1);
    EXPECT_EQ(f.ErrString(), "Illegal character '?'");
    // A text ending inside a line comment compiles what stands before it.
    EXPECT_TRUE(f.Test("1 + 2 // the rest"));
    // Compiles a good text first, so that the empty code after the failure shows that the old code
    // was dropped. Compile throws where Test returns false.
    f.Compile("7");
    EXPECT_FALSE(f.Code().isEmpty());
    EXPECT_THROW(f.Compile("1 +"), FormulaException);
    EXPECT_EQ(f.ErrString(), "Syntax error");
    EXPECT_TRUE(f.Code().isEmpty());
    const Case messages[] = {
        {"1 ? 2", "Illegal character '?'"}, {"zz", "Unknown identifier 'ZZ'"}, {"(1", "\")\" expected"},
        {"SIN 1", "\"(\" expected"}, {"1 2", "Syntax error"}, {"LEFTSTR(1)", "Not enough parameters"},
    };
    // One object reads all the texts, so each failure must replace the message of the one before.
    for (const Case &c : messages) {
        EXPECT_FALSE(f.Test(c.formula));
        EXPECT_EQ(f.ErrString(), QString::fromLatin1(c.expected)) << c.formula;
    }
    // With TestUsedVars set, a valid text is refused when it leaves a passed name unread, as "1"
    // does with x.
    f.TestUsedVars = true;
    EXPECT_FALSE(f.Test("1", 1, {"x"}));
    EXPECT_EQ(f.ErrString(), "Variable not used");
}

TEST(FormulaCompiler, RunsOfSignsAreReadInOnePass)
{
    // Two like signs make "++" / "--", paired from the end of the run: an odd run leaves its
    // first sign alone. Long runs compile as fast as short ones.
    auto signs = [](int n, const char *sign, const char *rest) { return QString::fromLatin1(sign).repeated(n) + rest; };
    // x is 3 throughout. Neither blanks nor a comment keep two like signs apart, so "5 - -x" fails
    // while "5-(-x)" gives 8. Unlike signs do not pair: "x + - 1" is 3 - 1 = 2.
    const struct {
        QString text;
        const char *expected;
    } cases[] = {
        {signs(1, "-", "x"), "-3"}, {signs(3, "-", "x"), "#5"}, {signs(2, "-", "x"), "#5"},
        {QStringLiteral("5 - -x"), "#5"}, {QStringLiteral("5 - - - x"), "#5"}, {QStringLiteral("5-(-x)"), "8"},
        {QStringLiteral("x - {c} - 1"), "#5"}, {QStringLiteral("x + - 1"), "2"},
        {signs(44, "-", "x"), "#5"}, {signs(45, "-", "x"), "#5"}, {signs(10000, "-", "x"), "#5"},
        {signs(10001, "+", "x"), "#5"}, {QStringLiteral("x") + signs(1, "-", "1"), "2"},
    };
    TArtFormula f;
    for (const auto &c : cases) {
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(outcome(f, c.text, 1, {QStringLiteral("x")}, {numberItem(3)}), QString::fromUtf8(c.expected))
            << c.text.left(60).toStdString();
        // The time covers compiling and running; the message is cut to 60 characters because some
        // texts hold 10000 signs.
        EXPECT_LT(t.elapsed(), 2000) << c.text.left(60).toStdString();
    }
    // A sign pairs with a constant that stands for the same sign.
    TArtFormula g;
    // The constant is put in as text, not as a value: "7 - MINUS 2" reads as 7 - - 2 and is
    // refused, "7 MINUS 2" as 7 - 2.
    g.AddUserConstant(QStringLiteral("MINUS"), QStringLiteral("-"));
    EXPECT_EQ(outcome(g, QStringLiteral("7 - MINUS 2")), "#5");
    EXPECT_EQ(outcome(g, QStringLiteral("7 MINUS 2")), "5");
}

TEST(FormulaCompiler, LookAheadsThroughCommentsStayBounded)
{
    // Signs and commas with comments between them are looked ahead token by token (a comment
    // hides whether a name follows); each is read again only once, whatever the length.
    for (const char *piece : {"-{}", "+{}", ",{}", "- {} -"}) {
        // With 5000 pieces, reading the rest of the text again at each token would grow with the
        // square of the length and break the time limit below.
        const QString text = QStringLiteral("SUM(x") + QString::fromLatin1(piece).repeated(5000) + QStringLiteral("x)");
        TArtFormula f;
        QElapsedTimer t;
        t.start();
        EXPECT_FALSE(f.Test(text, 1, {QStringLiteral("x")})) << piece;
        EXPECT_EQ(f.ErrString(), "Syntax error") << piece;
        EXPECT_LT(t.elapsed(), 5000) << piece;
    }
}

TEST(FormulaCompiler, CompiledTextsAreKeptUntilTheTablesChange)
{
    TArtFormula f;
    // The second call passes the same text with another value and must give 10: a kept compilation
    // may not hold the values.
    EXPECT_EQ(outcome(f, "x * 2", 1, {"x"}, {numberItem(4)}), "8");
    EXPECT_EQ(outcome(f, "x * 2", 1, {"x"}, {numberItem(5)}), "10");
    EXPECT_EQ(outcome(f, "x * 2", 1, {"y"}), "#2"); // other names, another compilation
    EXPECT_EQ(f.ErrString(), "Unknown identifier 'X'");
    EXPECT_EQ(outcome(f, "y + 1", 1, {"y"}, {numberItem(1)}), "2");
    // The refusal is provoked before the constant exists. If it were kept after AddUserConstant,
    // the next call would still give #2 instead of 3; TWICE checks the same for functions.
    EXPECT_EQ(outcome(f, "ZWEI + 1"), "#2");
    f.AddUserConstant("ZWEI", "2");
    EXPECT_EQ(outcome(f, "ZWEI + 1"), "3");
    EXPECT_EQ(outcome(f, "TWICE(4)"), "#2");
    f.AddUserFunction("TWICE", 1, [](TFormulaCalc &c) { return numberItem(c.TopN() * 2); });
    EXPECT_EQ(outcome(f, "TWICE(4)"), "8");
    // An error is reported the same the second time.
    EXPECT_FALSE(f.Test("1 ? 2"));
    // A repeated failure must give back the position as well as the message.
    const int pos = f.GetPos();
    EXPECT_FALSE(f.Test("1 ? 2"));
    EXPECT_EQ(f.ErrString(), "Illegal character '?'");
    EXPECT_EQ(f.GetPos(), pos);
    f.UnQuotedString = true;
    EXPECT_EQ(outcome(f, "zz"), "ZZ");
}

TEST(FormulaCompiler, RandomTextsCompileInBoundedTime)
{
    // Characters of every kind the reader knows, in random order: each text compiles or is
    // refused quickly.
    const QString alphabet = QStringLiteral("--++--()x1.E,;'\"#{}/ $:=<>!*@^&|[]aZ_\n\t?");
    // The fixed seed repeats the same texts on every run, so a failure can be reproduced. The
    // alphabet holds '-' four times and '+' twice to make runs of signs frequent.
    std::mt19937 rng(16122026);
    // Both bounds are inclusive, hence the size less one; the empty text is not drawn.
    std::uniform_int_distribution<int> pick(0, int(alphabet.size()) - 1), length(1, 120);
    TArtFormula f;
    QElapsedTimer all;
    all.start();
    qint64 slowest = 0;
    for (int round = 0; round < 20000; ++round) {
        QString text;
        const int len = length(rng);
        for (int i = 0; i < len; ++i)
            text += alphabet.at(pick(rng));
        QElapsedTimer t;
        t.start();
        if (!f.Test(text, 1, {QStringLiteral("x")})) {
            EXPECT_GE(f.ErrorCode(), 1);
            EXPECT_LE(f.ErrorCode(), 7);
        }
        slowest = std::max(slowest, t.elapsed());
    }
    // One limit catches a single slow text, the other a general slowdown: 60 seconds over 20000
    // texts is 3 ms each.
    EXPECT_LT(slowest, 2000);
    EXPECT_LT(all.elapsed(), 60000);
}

TEST(FormulaCompiler, RandomTokenSoupCompilesOrIsRefusedAndRunsBounded)
{
    // MSG and INPUT are among the tokens, so scripted boxes and prompts answer in place of real
    // ones. Each scope is declared after the object it points to and so ends before it.
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes boxScope(&boxes);
    zv::ui::ScriptedInputPrompts prompts;
    zv::ui::ScopedInputPrompts promptScope(&prompts);
    // Keywords carry blanks so that they do not melt into a neighbouring name, and function names
    // bring their opening bracket so that more texts compile.
    const char *tokens[] = {
        "1", "2.5", "0", "-", "+", "*", "/", "\\", "%", "^", "@", "&", "|", " XOR ", "=", "<>", "<", ">", "<=", ">=",
        "!", "(", ")", ",", ";", "[", "]", ".", "$", ":=", "++", "--", "$a", "$b", "'x'", "'1'", "#65", "\"q\"",
        " IF ", " THEN ", " ELSE ", " ENDIF ", " ENDD ", " WHILE ", " DO ", " WEND ", " FOR ", " NEXT ", " REPEAT ",
        " UNTIL ", " BEGIN ", " END ", " VAR ", " TRUE ", " AND ", " OR ", " NOT ", " MOD ", " DIV ", "SUM(", "MAX(",
        "BLOCK(", "DEFINES(", "SET(", "VAL(", "INC(", "LEFTSTR(", "MIDSTR(", "STRINGOFCHAR(", "FORMAT(", "DATE(",
        "MSG(", "INPUT(", "CONDITION(", "LOOP(", "TILL(", "SERIES(", "RETURN(", "PI", "x", "{c}", "//\n", "?", " ",
        "$0F", "1E5", "'", ":", "}", "ș",
    };
    const int n = int(sizeof tokens / sizeof *tokens);
    std::mt19937 rng(20261215);
    std::uniform_int_distribution<int> pick(0, n - 1), length(1, 40);
    TArtFormula f;
    // Random loops may never end by themselves, so the run needs a limit.
    f.MaxInstructions = 20000;
    int compiled = 0, ran = 0;
    for (int round = 0; round < 30000; ++round) {
        QString text;
        const int len = length(rng);
        for (int i = 0; i < len; ++i)
            text += QString::fromUtf8(tokens[pick(rng)]);
        if (!f.Test(text, 1, {QStringLiteral("x")})) {
            EXPECT_GE(f.ErrorCode(), 1) << text.toStdString();
            EXPECT_LE(f.ErrorCode(), 7);
            continue;
        }
        ++compiled;
        try {
            // A text that compiles may still fail when run. The two exception types below are
            // accepted; another type would fail the test.
            f.ComputeStr(text, 1, {QStringLiteral("x")}, {numberItem(3)});
            ++ran;
        } catch (const FormulaException &) {
        } catch (const zv::rtl::RtlError &) {
        }
    }
    // These floors keep the test from passing when nearly every text is refused and nothing is
    // run.
    EXPECT_GT(compiled, 100);
    EXPECT_GT(ran, 50);
}
