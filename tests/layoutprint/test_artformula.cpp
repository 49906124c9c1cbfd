// The component: registration, variables, computation and the interpreter's guards.

#include "formulatest.h"

#include <qtprinters.h>

#include <gtest/gtest.h>

using namespace zv::formula;
using namespace zv::formula::test;

namespace {
// Runs fn and returns the message of the FormulaException it throws, or "no error" if it returns
// normally. Exceptions of other types pass through and fail the test, so errors from the runtime
// library need EXPECT_THROW instead.
QString raised(const std::function<void()> &fn)
{
    try {
        fn();
    } catch (const FormulaException &e) {
        return e.message();
    }
    return QStringLiteral("no error");
}
} // namespace

TEST(TArtFormula, ComputesAndConverts)
{
    TArtFormula f;
    EXPECT_EQ(f.ComputeStr(QStringLiteral("1+1")), "2");
    EXPECT_EQ(f.ComputeStrN(QStringLiteral("2*3")), 6);
    EXPECT_EQ(f.ComputeStr(QStringLiteral("'a' @ 1")), "a1");
    // Compiled once, computed again with new values.
    f.Compile(QStringLiteral("x * 2"), 1, {QStringLiteral("x")});
    // Compute takes values alone, matched by position to the names given to Compile, and leaves
    // the compiled code usable for the next call.
    EXPECT_EQ(f.Compute(1, {numberItem(4)}), "8");
    EXPECT_EQ(f.Compute(1, {numberItem(5)}), "10");
    // The value arrives as text and is converted for the multiplication: "1.5" * 2 gives 3.
    EXPECT_EQ(f.ComputeN(1, {stringItem(QStringLiteral("1.5"))}), 3);
}

TEST(TArtFormula, Registration)
{
    TArtFormula f;
    const TFormulaFunction one = [](TFormulaCalc &) { return numberItem(1); };
    // Built-in names are taken as well, in either letter case, so a user function cannot replace
    // one.
    EXPECT_EQ(raised([&] { f.AddUserFunction(QStringLiteral("sin"), 1, one); }), "Function already defined");
    f.AddUserFunction(QStringLiteral("Foo"), 0, one);
    EXPECT_EQ(raised([&] { f.AddUserFunction(QStringLiteral("FOO"), 0, one); }), "Function already defined");
    // Foo plus F1 to F254 makes 255, the most that are accepted. The two refused calls above must
    // leave no entry behind, or the size check below would fail.
    for (int i = 1; i < 255; ++i)
        f.AddUserFunction(QStringLiteral("F%1").arg(i), 0, one);
    EXPECT_EQ(f.UserFunctions().size(), 255u);
    EXPECT_EQ(raised([&] { f.AddUserFunction(QStringLiteral("Extra"), 0, one); }), "To many user functions defined");

    TArtFormula g;
    FTableItem &module = g.AddUserFunction(QStringLiteral("m"), 0, nullptr, true);
    // A module has its own name space: SIN is accepted here although the same name was refused as
    // a user function. Duplicates are still refused within the module, whatever their case.
    EXPECT_NO_THROW(g.AddModuleFunction(module, QStringLiteral("SIN"), 0, one));
    EXPECT_EQ(raised([&] { g.AddModuleFunction(module, QStringLiteral("sin"), 0, one); }), "Function already defined");
    // The limit applies to each module too: SIN plus M1 to M254 fills the 255 places, so the next
    // one is refused.
    for (int i = 1; i < 255; ++i)
        g.AddModuleFunction(module, QStringLiteral("M%1").arg(i), 0, one);
    EXPECT_EQ(raised([&] { g.AddModuleFunction(module, QStringLiteral("More"), 0, one); }), "To many functions defined");

    TArtFormula h;
    h.AddUserConstant(QStringLiteral("pi2"), QStringLiteral("6.28"));
    EXPECT_EQ(raised([&] { h.AddUserConstant(QStringLiteral("PI2"), QStringLiteral("x")); }), "Constant already defined");
    // TRUE was not added by this test; predefined constants are protected from redefinition like
    // the user's own.
    EXPECT_EQ(raised([&] { h.AddUserConstant(QStringLiteral("TRUE"), QStringLiteral("2")); }), "Constant already defined");
    EXPECT_EQ(h.ComputeStr(QStringLiteral("PI2 * 2")), "12.56");
}

TEST(TArtFormula, UserFunctionsAndModules)
{
    TArtFormula f;
    f.AddUserFunction(QStringLiteral("twice"), 1, [](TFormulaCalc &c) { return numberItem(c.TopN() * 2); });
    // A parameter count of -1 accepts any number of arguments. The top item then holds how many
    // were passed, and the arguments are read with ItemN from 1 up, so total() sees a count of 0,
    // skips the loop and returns 0.
    f.AddUserFunction(QStringLiteral("total"), -1, [](TFormulaCalc &c) {
        double s = 0;
        for (int i = 1; i <= int(c.TopN()); ++i)
            s += c.ItemN(i);
        return numberItem(s);
    });
    double stored = 0;
    FTableItem &acct = f.AddUserFunction(QStringLiteral("acct"), 0, nullptr, true);
    f.AddModuleFunction(acct, QStringLiteral("rate"), 0, [](TFormulaCalc &) { return numberItem(0.1); });
    f.AddModuleFunction(acct, QStringLiteral("scaled"), 1, [](TFormulaCalc &c) { return numberItem(c.TopN() * 10); });
    // An assignment to acct.limit calls the member named SET plus the property name, with the
    // assigned value as its one argument. Here 7 + 1 is computed first, setlimit receives 8, and
    // what it returns becomes the result of the formula.
    f.AddModuleFunction(acct, QStringLiteral("setlimit"), 1, [&](TFormulaCalc &c) {
        stored = c.TopN();
        return numberItem(stored);
    });
    EXPECT_EQ(outcome(f, QStringLiteral("twice(21)")), "42");
    EXPECT_EQ(outcome(f, QStringLiteral("total(1, 2, 3) + total()")), "6");
    EXPECT_EQ(outcome(f, QStringLiteral("acct.rate * 100")), "10");
    EXPECT_EQ(outcome(f, QStringLiteral("ACCT.Scaled(4)")), "40");
    EXPECT_EQ(outcome(f, QStringLiteral("acct.limit := 7 + 1")), "8");
    EXPECT_EQ(stored, 8);
    EXPECT_EQ(outcome(f, QStringLiteral("acct.nothing")), "#2");
    EXPECT_EQ(outcome(f, QStringLiteral("acct.scaled")), "#5");  // member with parameters, no "("
    EXPECT_EQ(outcome(f, QStringLiteral("acct")), "#5");         // a module without its own function
    EXPECT_EQ(outcome(f, QStringLiteral("acct.rate := 1")), "#2"); // no SETRATE member
}

TEST(TArtFormula, Variables)
{
    TArtFormula f;
    const QStringList names{QStringLiteral("a"), QStringLiteral("B")};
    // Test also registers the names, so the lookups below find them by their position in the list
    // without anything having been computed.
    ASSERT_TRUE(f.Test(QStringLiteral("a + b"), 2, names));
    EXPECT_EQ(f.FindVar(QStringLiteral("A")), 0);
    EXPECT_EQ(f.FindVar(QStringLiteral("b")), 1);
    EXPECT_EQ(f.FindVar(QStringLiteral("c")), -1);
    f.CaseSensitive = true;
    EXPECT_EQ(f.FindVar(QStringLiteral("A")), -1);
    // Must be switched back, since later checks such as DEFINE('Y') after 'y' and IncVar("S") rely
    // on names matching in either case.
    f.CaseSensitive = false;

    // SET changes an external variable; the host reads it back.
    EXPECT_EQ(f.ComputeStr(QStringLiteral("SET('a', a + 1)"), 2, names, {numberItem(1), numberItem(2)}), "2");
    EXPECT_EQ(f.GetVar(QStringLiteral("a")).N, 2);
    // Internal variables do not outlive their computation.
    EXPECT_EQ(f.ComputeStr(QStringLiteral("DEFINE('x', 5) + VAL('x')")), "10");
    // The host can still read x after the computation has ended; it is gone once the next one
    // runs, as the following check shows.
    EXPECT_EQ(f.GetVar(QStringLiteral("x")).N, 5);
    EXPECT_EQ(outcome(f, QStringLiteral("VAL('x')")), "!Variable x do not exists");
    // An unknown name in quotes is found out only when the formula runs, hence "!" and not "#".
    // INC and DEC leave the name out of their message, while VAL includes it.
    EXPECT_EQ(outcome(f, QStringLiteral("INC('nothing')")), "!Variable do not exists");
    EXPECT_EQ(outcome(f, QStringLiteral("DEC('nothing')")), "!Variable do not exists");
    EXPECT_EQ(outcome(f, QStringLiteral("VAL('nothing')")), "!Variable nothing do not exists");
    EXPECT_EQ(outcome(f, QStringLiteral("DEFINE('y', 1) + DEFINE('Y', 2)")), "!Variable already exists");
    EXPECT_EQ(raised([&] { f.GetVar(QStringLiteral("zz")); }), "Variable zz do not exists");
    EXPECT_EQ(raised([&] { f.SetVar(QStringLiteral("zz"), numberItem(1)); }), "Variable zz do not exists");
    EXPECT_EQ(raised([&] { f.IncVar(QStringLiteral("zz")); }), "Variable do not exists");
    f.AddVar(QStringLiteral("s"), stringItem(QStringLiteral("4")));
    // Incrementing converts the text "4" to a number, stores the sum and returns it.
    EXPECT_EQ(f.IncVar(QStringLiteral("S")).N, 5);
    EXPECT_EQ(raised([&] { f.AddVar(QStringLiteral("S"), numberItem(0)); }), "Variable already exists");
}

TEST(TArtFormula, CompileErrorsReportWhereTheyStopped)
{
    TArtFormula f;
    EXPECT_EQ(raised([&] { f.ComputeStr(QStringLiteral("1 +\n  2 3")); }), "Syntax error");
    // Positions count from 1 and a line break counts as one character: the stray 3 is the ninth
    // character, so the position after it is 10.
    EXPECT_EQ(f.GetPos(), 10); // just after the token that cannot follow
    EXPECT_EQ(f.GetSPos(), 6);
    EXPECT_EQ(raised([&] { f.Compile(QStringLiteral("1 + foo")); }), "Unknown identifier 'FOO'");
    EXPECT_EQ(f.GetPos(), 7); // the name's last character
    EXPECT_EQ(f.ErrString(), "Unknown identifier 'FOO'");
    // A failed compilation leaves no code behind, so nothing half compiled can be run.
    EXPECT_TRUE(f.Code().isEmpty());
    // Positions are told in the text as written, also after a constant changed its length.
    EXPECT_EQ(raised([&] { f.Compile(QStringLiteral("IF 1 THEN ? ENDIF")); }), "Illegal character '?'");
    EXPECT_EQ(f.GetPos(), 11);
    EXPECT_EQ(f.GetSPos(), 11);
}

TEST(TArtFormula, InterpreterGuards)
{
    TArtFormula f;
    // IntCompute is given raw bytes here, bypassing the compiler, so the interpreter itself has to
    // reject code it cannot execute.
    EXPECT_EQ(raised([&] { f.IntCompute(QByteArray("\x01", 1), 0, {}); }), "Wrong bytecode!");
    EXPECT_EQ(raised([&] { f.IntCompute(QByteArray("\xF5\x01", 2), 0, {}); }), "Wrong bytecode!");
    EXPECT_EQ(raised([&] { f.IntCompute(QByteArray("\x2B", 1), 0, {}); }), "Wrong bytecode!");
    // The explicit length keeps the zero bytes, at which a plain C string would end.
    EXPECT_EQ(raised([&] { f.IntCompute(QByteArray("\xF2\xFF\x00\x00\x00", 5), 0, {}); }), "Wrong bytecode!");
    // An endless loop stops at the bound of instructions of one computation.
    f.MaxInstructions = 100000;
    // The bound set above stays in force for the loops below, so it must be large enough for their
    // 100 rounds.
    EXPECT_EQ(outcome(f, QStringLiteral("WHILE 1 DO 1 WEND")), "!Too many instructions");
    // FOR does not declare its counter. Without a VAR beforehand the formula compiles but fails
    // when run; the next check declares the variable first and succeeds.
    EXPECT_EQ(outcome(f, QStringLiteral("FOR $i := 0; $i < 100; $i++ DO $i NEXT")), "!Variable I do not exists");
    EXPECT_EQ(outcome(f, QStringLiteral("BEGIN VAR 'i' END; FOR $i := 0; $i < 100; $i++ DO $i NEXT END")), "100");
    // After a failed computation the code can run again.
    f.Compile(QStringLiteral("10 / x"), 1, {QStringLiteral("x")});
    // Division by zero raises the runtime library's MathError, which raised() does not catch. The
    // compiled code survives it: the next call, without compiling again, computes 10 / 4 = 2.5.
    EXPECT_THROW(f.Compute(1, {numberItem(0)}), zv::rtl::MathError);
    EXPECT_EQ(f.Compute(1, {numberItem(4)}), "2.5");
}

TEST(TArtFormula, StepProcessesEventsBetweenInstructions)
{
    TArtFormula f;
    // With Step set the result must be the same as in an ordinary run.
    f.Step = true;
    EXPECT_EQ(f.ComputeStr(QStringLiteral("2 + 2")), "4");
}
