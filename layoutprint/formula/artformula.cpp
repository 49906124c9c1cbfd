/*
 * Registers the functions, text constants and variables a formula may use, and runs compiled
 * bytecode on a value stack. Formula text goes through Compile, which stores the code with a
 * closing zero byte; Compute or ComputeN then hands that code to IntCompute and pops the result.
 * The bytecode names functions, module members and variables by position, so the order of those
 * tables is part of its meaning, and adding a function or constant discards the cached
 * compilations. Variables sit in two parallel lists, externals first, then those the running
 * formula defines.
 */
#include "artformula.h"

#include "formulaexception.h"

#include <QCoreApplication>
#include <QtEndian>

#include <cstring>

namespace zv::formula {

namespace {

// Folds only a to z, independent of locale, so the length never changes: "sumă" becomes "SUMă".
QString asciiUpper(const QString &s)
{
    QString out = s;
    for (QChar &c : out)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return out;
}

bool sameName(const QString &a, const QString &b, bool caseSensitive)
{
    if (caseSensitive)
        return a == b;
    // Unequal lengths can be rejected at once because ASCII folding maps one unit to one unit; the
    // loop then folds on the fly and allocates no strings.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        QChar x = a.at(i), y = b.at(i);
        if (x >= u'a' && x <= u'z')
            x = QChar(x.unicode() - 32);
        if (y >= u'a' && y <= u'z')
            y = QChar(y.unicode() - 32);
        if (x != y)
            return false;
    }
    return true;
}

[[noreturn]] void wrongCode() { throw FormulaException(QStringLiteral("Wrong bytecode!")); }

struct StandardConstant { const char *name; const char *value; };
// Keywords are rewritten into calls: IF a THEN b ELSE c ENDIF becomes
// CONDITION(a,BLOCK(b),BLOCK(c),0). Without ELSE the closing 0 of ENDIF takes the place of the
// third argument. The parentheses balance only across a whole construct, so change the entries of
// one construct together.
const StandardConstant standardConstants[] = {
    {"FALSE", "0"}, {"TRUE", "1"}, {"DIV", "\\"}, {"MOD", "%"}, {"AND", "&"}, {"OR", "|"}, {"NOT", "!"},
    {"BEGIN", "BLOCK("}, {"END", ")"}, {"ENDD", "))"}, {"VAR", "DEFINES("}, {"IF", "CONDITION("},
    {"THEN", ",BLOCK("}, {"ELSE", "),BLOCK("}, {"ENDIF", "),0)"}, {"WHILE", "LOOP("}, {"DO", ",BLOCK("},
    {"WEND", "))"}, {"FOR", "SERIES("}, {"NEXT", "))"}, {"REPEAT", "TILL(BLOCK("}, {"UNTIL", "),"},
};

} // namespace

TArtFormula::TArtFormula() : m_opStack(256, this), m_calc(256, this)
{
    for (const StandardConstant &c : standardConstants)
        AddUserConstant(QString::fromLatin1(c.name), QString::fromLatin1(c.value));
}

TArtFormula::~TArtFormula() = default;

FTableItem &TArtFormula::AddUserFunction(const QString &name, int paramCount, TFormulaFunction fn, bool isModule)
{
    const QString upper = asciiUpper(name);
    for (const FTableItem &b : BuiltinTable())
        if (b.Name == upper)
            throw FormulaException(QStringLiteral("Function already defined"));
    for (const auto &u : m_userFunctions)
        if (u->Name == upper)
            throw FormulaException(QStringLiteral("Function already defined"));
    // At most 255 entries, because the bytecode holds a function's index in a single byte; the
    // argument count has one byte too, hence the limit of 254 below.
    if (m_userFunctions.size() >= 255)
        throw FormulaException(QStringLiteral("To many user functions defined"));
    if (paramCount < -1 || paramCount > 254)
        throw FormulaException(QStringLiteral("Invalid parameter count"));
    auto item = std::make_unique<FTableItem>();
    item->Name = upper;
    item->ParamCount = paramCount;
    item->Fn = std::move(fn);
    item->IsModule = isModule;
    m_userFunctions.push_back(std::move(item));
    forgetCompiled();
    // The reference stays valid when more functions are added: the vector holds pointers, so its
    // growth does not move the items.
    return *m_userFunctions.back();
}

FTableItem &TArtFormula::AddModuleFunction(FTableItem &module, const QString &name, int paramCount,
                                           TFormulaFunction fn, bool isModule)
{
    const QString upper = asciiUpper(name);
    // Names have to be unique only within their module, so a member may share its name with a
    // built-in or with a member of another module.
    for (const auto &m : module.Members)
        if (m->Name == upper)
            throw FormulaException(QStringLiteral("Function already defined"));
    if (module.Members.size() >= 255)
        throw FormulaException(QStringLiteral("To many functions defined"));
    if (paramCount < -1 || paramCount > 254)
        throw FormulaException(QStringLiteral("Invalid parameter count"));
    auto item = std::make_unique<FTableItem>();
    item->Name = upper;
    item->ParamCount = paramCount;
    item->Fn = std::move(fn);
    item->IsModule = isModule;
    module.Members.push_back(std::move(item));
    forgetCompiled();
    return *module.Members.back();
}

void TArtFormula::AddUserConstant(const QString &name, const QString &value)
{
    const QString upper = asciiUpper(name);
    const std::u16string_view key(reinterpret_cast<const char16_t *>(upper.utf16()), size_t(upper.size()));
    if (m_constantIndex.count(key))
        throw FormulaException(QStringLiteral("Constant already defined"));
    m_constants.push_back({upper, value});
    forgetCompiled();
    // The index holds views, so the key must point into the name kept in m_constants. Growth of
    // that vector moves the QString objects but not their character buffers; changing a stored
    // name would leave its key dangling.
    const QString &stored = m_constants.back().Name;
    m_constantIndex.emplace(std::u16string_view(reinterpret_cast<const char16_t *>(stored.utf16()), size_t(stored.size())), int(m_constants.size() - 1));
}

// Returns the first match's position, which is also the index opcode FD uses, or -1.
int TArtFormula::FindVar(const QString &name) const
{
    for (qsizetype i = 0; i < m_varNames.size(); ++i)
        if (sameName(m_varNames.at(i), name, CaseSensitive))
            return int(i);
    return -1;
}

TCalcItem &TArtFormula::GetVar(const QString &name)
{
    const int i = FindVar(name);
    if (i < 0)
        throw FormulaException(QStringLiteral("Variable %1 do not exists").arg(name));
    return m_varValues[i];
}

void TArtFormula::SetVar(const QString &name, const TCalcItem &value)
{
    // Copied first, as the value may itself be a reference into the variable list.
    TCalcItem copy = value;
    GetVar(name) = std::move(copy);
}

TCalcItem &TArtFormula::IncVar(const QString &name)
{
    const int i = FindVar(name);
    if (i < 0)
        throw FormulaException(QStringLiteral("Variable do not exists"));
    TCalcItem &v = m_varValues[i];
    setN(v, getN(v) + 1);
    return v;
}

TCalcItem &TArtFormula::DecVar(const QString &name)
{
    const int i = FindVar(name);
    if (i < 0)
        throw FormulaException(QStringLiteral("Variable do not exists"));
    TCalcItem &v = m_varValues[i];
    setN(v, getN(v) - 1);
    return v;
}

void TArtFormula::AddVar(const QString &name, const TCalcItem &value)
{
    if (FindVar(name) >= 0)
        throw FormulaException(QStringLiteral("Variable already exists"));
    // Copied before either list grows: the value may refer to an element of m_varValues, which
    // append can relocate.
    TCalcItem copy = value;
    m_varNames.append(name);
    m_varValues.append(std::move(copy));
}

QByteArray TArtFormula::Compile(const QString &text, int count, const QStringList &names)
{
    m_opStack.Clear();
    m_calc.Clear();
    if (!Test(text, count, names))
        throw FormulaException(ErrString());
    // Reached only on success, so after a failed Test the previously compiled code is still in
    // m_code.
    m_code = m_buf;
    m_code.append('\0');
    return m_code;
}

QString TArtFormula::Compute(int count, const TCalcArray &values)
{
    IntCompute(m_code, count, values);
    return m_calc.PopS();
}

double TArtFormula::ComputeN(int count, const TCalcArray &values)
{
    IntCompute(m_code, count, values);
    return m_calc.PopN();
}

QString TArtFormula::ComputeStr(const QString &text, int count, const QStringList &names, const TCalcArray &values)
{
    Compile(text, count, names);
    return Compute(count, values);
}

double TArtFormula::ComputeStrN(const QString &text, int count, const QStringList &names, const TCalcArray &values)
{
    Compile(text, count, names);
    return ComputeN(count, values);
}

void TArtFormula::IntCompute(const QByteArray &code, int count, const TCalcArray &values)
{
    m_calc.Clear();
    // Drops the variables defined by the previous run, so the same formula can define them again
    // without "Variable already exists". They remain readable through VarValues until this point.
    m_varNames.resize(std::min<qsizetype>(m_varNames.size(), m_externalCount));
    m_varValues.resize(m_varNames.size());
    // The smallest of the three limits wins; externals beyond it keep their earlier values. With
    // three externals and two values given, the third is left as it was.
    const int given = std::min({count, m_externalCount, int(values.size())});
    for (int i = 0; i < given; ++i)
        m_varValues[i] = values[i];
    m_err = 0;
    m_currentMembers = nullptr;

    const std::vector<FTableItem> &builtins = BuiltinTable();
    const unsigned char *c = reinterpret_cast<const unsigned char *>(code.constData());
    const qsizetype n = code.size();
    qsizetype p = 0;
    qint64 steps = 0;
    TFormulaCalc &calc = m_calc;
    auto need = [&](int k) {
        if (calc.Count < k)
            wrongCode();
    };
    // Checks that the operand bytes lie inside the code before they are read: the last one is at p
    // + bytes, which must stay below n.
    auto operand = [&](qsizetype bytes) {
        if (p + bytes >= n)
            wrongCode();
    };
    auto read32 = [&](qsizetype at) {
        quint32 v;
        std::memcpy(&v, c + at, 4);
        return qFromLittleEndian(v);
    };
    while (p < n) {
        if (Step && QCoreApplication::instance())
            QCoreApplication::processEvents();
        // Backward jumps can loop forever, and this limit ends such a run. With a limit of 3, the
        // fourth instruction throws.
        if (MaxInstructions > 0 && ++steps > MaxInstructions)
            throw FormulaException(QStringLiteral("Too many instructions"));
        switch (c[p]) {
        case 0x00:
            p = n;
            continue;
        // Most operators use their own ASCII character as opcode, such as 0x2B for +. The need
        // check guards the stack before an operator takes its one or two operands.
        case 0x21: need(1); calc.cNOT(); break;
        case 0x25: need(2); calc.cMod(); break;
        case 0x26: need(2); calc.cAND(); break;
        case 0x2A: need(2); calc.Mult(); break;
        case 0x2B: need(2); calc.Plus(); break;
        case 0x2D: need(2); calc.Minus(); break;
        case 0x2F: need(2); calc.Division(); break;
        case 0x3C: need(2); calc.LT(); break;
        case 0x3D: need(2); calc.EQ(); break;
        case 0x3E: need(2); calc.GT(); break;
        case 0x40: need(2); calc.PlusS(); break;
        case 0x5C: need(2); calc.cDiv(); break;
        case 0x5E: need(2); calc.Pow(); break;
        case 0x7C: need(2); calc.cOR(); break;
        case 0xF7: need(2); calc.cXOR(); break;
        case 0xF9: need(2); calc.LE(); break;
        case 0xFA: need(2); calc.GE(); break;
        case 0xFB: need(1); calc.Uminus(); break;
        case 0xFC: need(2); calc.NE(); break;
        // Member calls are reached step by step: E9 selects a user function's members, E8 descends
        // into one of them, and EA calls. E9 2, E8 0, EA 1 3 calls member 1 of member 0 of user
        // function 2 with three arguments.
        case 0xE8: {
            operand(1);
            const unsigned k = c[++p];
            if (!m_currentMembers || k >= m_currentMembers->size())
                wrongCode();
            m_currentMembers = &(*m_currentMembers)[k]->Members;
            break;
        }
        case 0xE9: {
            operand(1);
            const unsigned m = c[++p];
            if (m >= m_userFunctions.size())
                wrongCode();
            m_currentMembers = &m_userFunctions[m]->Members;
            break;
        }
        case 0xEA: {
            operand(2);
            const unsigned k = c[p + 1];
            const int cnt = c[p + 2];
            p += 2;
            if (!m_currentMembers || k >= m_currentMembers->size())
                wrongCode();
            calc.DoFunction((*m_currentMembers)[k]->Fn, cnt, true);
            break;
        }
        case 0xF1:
            need(1);
            // Discards the top value, as its result is not needed.
            --calc.Count;
            break;
        case 0xF2: {
            operand(4);
            const quint32 d = read32(p + 1);
            // Targets are absolute offsets from the start of the code; one equal to n simply ends
            // the loop. The continue matters, since the ++p below would skip the target's first
            // byte.
            if (d > quint64(n))
                wrongCode();
            p = d;
            continue;
        }
        case 0xF4: {
            operand(4);
            const quint32 d = read32(p + 1);
            if (d > quint64(n))
                wrongCode();
            // The condition is popped on both paths, so the stack depth is the same whether or not
            // the jump is taken.
            if (calc.PopN() == 0) {
                p = d;
                continue;
            }
            p += 4;
            break;
        }
        case 0xF5: {
            operand(2);
            const unsigned k = c[p + 1];
            const int cnt = c[p + 2];
            p += 2;
            if (k >= builtins.size())
                wrongCode();
            calc.DoFunction(builtins[k].Fn, cnt, false);
            break;
        }
        case 0xF6: {
            operand(4);
            const quint32 len = read32(p + 1);
            // The length counts UTF-8 bytes, not characters. With a length of 3 the instruction
            // takes 8 bytes: p moves by 7 here and by 1 at the end of the loop.
            if (p + 5 + qsizetype(len) > n)
                wrongCode();
            calc.PushS(QString::fromUtf8(reinterpret_cast<const char *>(c + p + 5), qsizetype(len)));
            p += 4 + len;
            break;
        }
        case 0xF8: {
            operand(2);
            const unsigned k = c[p + 1];
            const int cnt = c[p + 2];
            p += 2;
            if (k >= m_userFunctions.size())
                wrongCode();
            calc.DoFunction(m_userFunctions[k]->Fn, cnt, false);
            break;
        }
        case 0xFD: {
            operand(1);
            const unsigned k = c[++p];
            // Checked against the current size because DEFINE and DEFINES add variables during the
            // run; their indexes become usable only once that call has executed.
            if (k >= unsigned(m_varValues.size()))
                wrongCode();
            calc.Push(m_varValues[k]);
            break;
        }
        case 0xFE: {
            operand(8);
            quint64 bits;
            // Copied through memcpy because the eight bytes may sit at an unaligned address; the
            // swap makes the stored little-endian order work on any host.
            std::memcpy(&bits, c + p + 1, 8);
            bits = qFromLittleEndian(bits);
            double x;
            std::memcpy(&x, &bits, 8);
            calc.PushN(x);
            p += 8;
            break;
        }
        default:
            wrongCode();
        }
        ++p;
    }
}

} // namespace zv::formula
