#pragma once

#include "calcitem.h"
#include "formulacalc.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>

#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zv::formula {

struct FTableItem;
using ATableItem = std::vector<std::unique_ptr<FTableItem>>;

/// One callable function: a built-in, a user function, a module or a module member.
struct FTableItem {
    QString Name;         ///< in capitals
    int ParamCount = 0;   ///< -1: any number of arguments
    TFormulaFunction Fn;  ///< a module that only gathers members may have none
    bool IsModule = false;
    ATableItem Members;
};

/// A named text substitution.
struct TConstItem {
    QString Name; ///< in capitals
    QString Value;
};

/// The fixed table of the 71 built-in functions, in their fixed order.
const std::vector<FTableItem> &BuiltinTable();

/// The formula component: functions, constants, variables, the compiler to bytecode and the
/// interpreter. One compilation or computation at a time; errors leave as FormulaException, or as
/// the conversion and arithmetic errors of zv::rtl.
class TArtFormula {
public:
    TArtFormula();
    ~TArtFormula();
    TArtFormula(const TArtFormula &) = delete;
    TArtFormula &operator=(const TArtFormula &) = delete;

    // Options (all false on creation).
    bool CaseSensitive = false;
    bool UnQuotedString = false;
    bool TestUsedVars = false;
    bool Step = false; ///< let the application process its events before every instruction

    /// The most instructions one computation may run (0: no limit); past it the computation
    /// ends with "Too many instructions".
    qint64 MaxInstructions = 10'000'000;

    FTableItem &AddUserFunction(const QString &name, int paramCount, TFormulaFunction fn, bool isModule = false);
    FTableItem &AddModuleFunction(FTableItem &module, const QString &name, int paramCount, TFormulaFunction fn,
                                  bool isModule = false);
    void AddUserConstant(const QString &name, const QString &value);

    int FindVar(const QString &name) const;
    TCalcItem &GetVar(const QString &name);
    void SetVar(const QString &name, const TCalcItem &value);
    TCalcItem &IncVar(const QString &name);
    TCalcItem &DecVar(const QString &name);
    void AddVar(const QString &name, const TCalcItem &value);

    /// Compiles `text` with `count` external variables named `names`; false with the error code set.
    /// Each distinct text (with its external names and the options) is compiled once: later calls
    /// take the kept result, until a function or constant is added.
    bool Test(const QString &text, int count = 0, const QStringList &names = {});
    /// Compiles and returns the code (ending with byte 00); raises FormulaException(ErrString()).
    QByteArray Compile(const QString &text, int count = 0, const QStringList &names = {});
    QString Compute(int count = 0, const TCalcArray &values = {});
    double ComputeN(int count = 0, const TCalcArray &values = {});
    QString ComputeStr(const QString &text, int count = 0, const QStringList &names = {}, const TCalcArray &values = {});
    double ComputeStrN(const QString &text, int count = 0, const QStringList &names = {}, const TCalcArray &values = {});
    /// Runs `code` with the values of the first `count` external variables.
    void IntCompute(const QByteArray &code, int count, const TCalcArray &values);

    /// After a failed compilation: the 1-based position in the text as passed, and its column.
    int GetPos() const { return m_pos + m_posCorr; }
    int GetSPos() const { return m_col + m_colCorr; }
    /// The message of the current error code.
    QString ErrString() const;
    int ErrorCode() const { return m_err; }

    const QByteArray &Code() const { return m_code; }
    int ExternalCount() const { return m_externalCount; }
    const QStringList &VarNames() const { return m_varNames; }
    const TCalcArray &VarValues() const { return m_varValues; }
    const ATableItem &UserFunctions() const { return m_userFunctions; }
    TFormulaCalc &Calc() { return m_calc; }

private:
    enum class Tok {
        Failure, End, Number, String, ExtVar, Builtin, UserFn, PlainName,
        Condition, Loop, Till, Series, Return,
        Op, LParen, RParen, Comma, Dot, LBracket, RBracket, Dollar, Assign, Inc, Dec,
    };

    // Reader.
    Tok Parser(bool peek = false, bool asString = false, bool plainName = false);
    Tok readToken(bool asString, bool plainName);
    QChar ch(int pos) const { return pos >= 1 && pos <= m_src.size() ? m_src.constData()[pos - 1] : QChar(0); }
    bool atEnd(int pos) const { return pos > m_src.size(); }
    void advance(int n = 1) { m_pos += n; m_col += n; }
    void skipBlanks();
    QChar nextSignificant() const;
    /// Whether the sign at `at` (1-based) and the next token make "++" / "--".
    bool signPairs(QChar sign, int at);
    Tok fail(int code);
    // Compiler.
    Tok Form();
    Tok operand(Tok t);
    Tok callStep(const FTableItem &entry, int index, unsigned char marker, const QByteArray &prefix);
    Tok memberStep(const ATableItem &table, const QByteArray &prefix, int index);
    Tok dollarStep();
    Tok specialForm(Tok form);
    bool argument(unsigned char fence, bool last, Tok &t);
    void put(unsigned char b) { m_buf.append(char(b)); }
    void emitNumber(double x);
    void emitString(const QString &s);
    int emitJump(unsigned char op);
    void patch(int at, int destination);
    void appendPopEx();
    void appendUntilFence(unsigned char fence);
    static int readingRank(unsigned char op);
    static int waitingRank(unsigned char op);
    static bool isInfix(unsigned char op);

    /// What a compilation left: the code, or the error and where it arose.
    struct Compiled {
        bool ok = false;
        QByteArray buf;
        int err = 0, pos = 1, line = 1, col = 1, posCorr = 0, colCorr = 0;
        QString tokText, src; ///< kept for the error message
    };
    void setUpExternals(int count, const QStringList &names);
    QString compileKey(const QString &text, int count) const;
    bool compile(const QString &text, int count);
    void forgetCompiled() { m_compiled.clear(); }

    TFormulaStack m_opStack;
    TFormulaCalc m_calc;
    QHash<QString, Compiled> m_compiled; ///< by compileKey
    QStringList m_varNames;
    TCalcArray m_varValues;
    int m_externalCount = 0;
    ATableItem m_userFunctions;
    std::vector<TConstItem> m_constants;
    std::unordered_map<std::u16string_view, int> m_constantIndex; ///< views of the names in m_constants
    QByteArray m_code;

    // Compiler state.
    QString m_src;
    QByteArray m_buf;
    QString m_tokText;
    double m_tokValue = 0;
    unsigned char m_tokOp = 0;
    int m_pos = 1, m_line = 1, m_col = 1, m_posCorr = 0, m_colCorr = 0;
    int m_err = 0;
    std::vector<bool> m_used;
    QStringList m_externalUpper;
    int m_depth = 0, m_peekDepth = 0, m_substitutions = 0;
    qint64 m_work = 0;        ///< tokens read by this compilation
    bool m_overBudget = false;
    // The last run of one sign read by signPairs: its signs' positions and whether its last sign
    // pairs with the token after it; valid while the text is unchanged (m_srcVersion).
    std::vector<int> m_runSigns;
    QChar m_runChar;
    bool m_runLastPairs = false;
    quint64 m_runVersion = 0, m_srcVersion = 0;
    const ATableItem *m_currentMembers = nullptr;
};

} // namespace zv::formula
