/*
 * Compiles the text of a report expression into a tree and evaluates it against the current row,
 * page and time. The constructor runs the parser, which also collects the aggregates, the field
 * names and whether the page count is used. Running totals live in the Expression, outside the
 * tree: accumulate() adds the current row to them, evaluate() reads them and reset() sets them
 * back to zero. A total therefore covers just the rows accumulated since the last reset.
 */
#include "expression.h"

#include "numberformat.h"
#include "rowsource.h"

#include <cmath>

namespace zv::report {

enum class Op {
    Const, Field, Neg, Not, Add, Sub, Mul, Div, Eq, Ne, Lt, Gt, Le, Ge, And, Or,
    If, Sum, Count, RecNo, PageNo, PageCount, Date, Time, Str, Int, FormatNumeric,
};

// Constant while evaluating, so copies of an Expression can share one tree while each keeps its
// own totals. A literal sets just `constant`, since Const is the default operation.
struct Expression::Node {
    Op op = Op::Const;
    QVariant constant;
    QString field;
    std::vector<std::shared_ptr<const Node>> args;
    int slot = -1; // accumulator of SUM and COUNT
};

using NodeP = std::shared_ptr<const Expression::Node>;

namespace {

enum class Tok { End, Number, String, Ident, LParen, RParen, Comma, Plus, Minus, Star, Slash,
                 Eq, Ne, Lt, Gt, Le, Ge };

struct Token {
    Tok kind = Tok::End;
    QString text;
    double number = 0;
    qsizetype pos = 0;
};

// Recursive descent with one token of lookahead: on entry to a parse method m_tok is the first
// token it may use, on return the first it did not. From loosest to tightest the levels are OR,
// AND, NOT, comparison, + and -, * and /, sign. The results go straight into the caller's
// containers, which must outlive the parser.
class Parser {
public:
    Parser(const QString &text, std::vector<NodeP> &aggregates, QStringList &fields, bool &pageCount)
        : m_text(text), m_aggregates(aggregates), m_fields(fields), m_pageCount(pageCount)
    {
        advance();
    }

    NodeP parse()
    {
        NodeP n = parseOr();
        // Text left after a whole expression, as in "a b", is an error rather than being ignored.
        if (m_tok.kind != Tok::End)
            fail(QStringLiteral("unexpected text"));
        return n;
    }

private:
    [[noreturn]] void fail(const QString &what) const
    {
        throw ExpressionError(QStringLiteral("expression \"%1\": %2 at position %3")
                                  .arg(m_text, what).arg(m_tok.pos + 1).toStdString());
    }

    void advance()
    {
        const qsizetype n = m_text.size();
        while (m_pos < n && m_text[m_pos].isSpace())
            ++m_pos;
        m_tok = Token{};
        // Noted before the token is scanned, so that fail() points at its first character, counted
        // from 1.
        m_tok.pos = m_pos;
        if (m_pos >= n)
            return;
        const QChar c = m_text[m_pos];
        if (c.isDigit() || (c == u'.' && m_pos + 1 < n && m_text[m_pos + 1].isDigit())) {
            qsizetype s = m_pos;
            // Takes every digit and point in one go, so "1.2.3" is reported as one bad number
            // instead of being split in two.
            while (m_pos < n && (m_text[m_pos].isDigit() || m_text[m_pos] == u'.'))
                ++m_pos;
            m_tok.kind = Tok::Number;
            bool ok = false;
            m_tok.number = m_text.mid(s, m_pos - s).toDouble(&ok);
            if (!ok)
                fail(QStringLiteral("bad number"));
            return;
        }
        if (c == u'\'') {
            QString s;
            ++m_pos;
            for (;;) {
                if (m_pos >= n)
                    fail(QStringLiteral("unterminated text"));
                if (m_text[m_pos] == u'\'') {
                    // A doubled quote stands for one quote inside the text: 'd''or' gives d'or.
                    if (m_pos + 1 < n && m_text[m_pos + 1] == u'\'') {
                        s += u'\'';
                        m_pos += 2;
                        continue;
                    }
                    ++m_pos;
                    break;
                }
                s += m_text[m_pos++];
            }
            m_tok.kind = Tok::String;
            m_tok.text = s;
            return;
        }
        if (c.isLetter() || c == u'_') {
            qsizetype s = m_pos;
            // Points belong to the name, so a qualified field such as t.luna is one token;
            // parsePrimary cuts off the qualifier.
            while (m_pos < n && (m_text[m_pos].isLetterOrNumber() || m_text[m_pos] == u'_' || m_text[m_pos] == u'.'))
                ++m_pos;
            m_tok.kind = Tok::Ident;
            m_tok.text = m_text.mid(s, m_pos - s);
            return;
        }
        ++m_pos;
        switch (c.unicode()) {
        case '(': m_tok.kind = Tok::LParen; return;
        case ')': m_tok.kind = Tok::RParen; return;
        case ',': m_tok.kind = Tok::Comma; return;
        case '+': m_tok.kind = Tok::Plus; return;
        case '-': m_tok.kind = Tok::Minus; return;
        case '*': m_tok.kind = Tok::Star; return;
        case '/': m_tok.kind = Tok::Slash; return;
        case '=': m_tok.kind = Tok::Eq; return;
        case '<':
            if (m_pos < n && m_text[m_pos] == u'>') { ++m_pos; m_tok.kind = Tok::Ne; return; }
            if (m_pos < n && m_text[m_pos] == u'=') { ++m_pos; m_tok.kind = Tok::Le; return; }
            m_tok.kind = Tok::Lt;
            return;
        case '>':
            if (m_pos < n && m_text[m_pos] == u'=') { ++m_pos; m_tok.kind = Tok::Ge; return; }
            m_tok.kind = Tok::Gt;
            return;
        default:
            --m_pos;
            fail(QStringLiteral("unexpected character '%1'").arg(c));
        }
    }

    static NodeP make(Op op, std::vector<NodeP> args = {})
    {
        auto n = std::make_shared<Expression::Node>();
        n->op = op;
        n->args = std::move(args);
        return n;
    }

    bool isKeyword(const char *kw) const
    {
        return m_tok.kind == Tok::Ident && m_tok.text.compare(QLatin1String(kw), Qt::CaseInsensitive) == 0;
    }

    NodeP parseOr()
    {
        NodeP l = parseAnd();
        // Looping over the tighter level makes a OR b AND c mean a OR (b AND c).
        while (isKeyword("OR")) {
            advance();
            l = make(Op::Or, {l, parseAnd()});
        }
        return l;
    }
    NodeP parseAnd()
    {
        NodeP l = parseNot();
        while (isKeyword("AND")) {
            advance();
            l = make(Op::And, {l, parseNot()});
        }
        return l;
    }
    // Looser than comparison: NOT a = 1 negates the whole of a = 1.
    NodeP parseNot()
    {
        if (isKeyword("NOT")) {
            advance();
            return make(Op::Not, {parseNot()});
        }
        return parseCmp();
    }
    NodeP parseCmp()
    {
        NodeP l = parseAdd();
        Op op;
        switch (m_tok.kind) {
        case Tok::Eq: op = Op::Eq; break;
        case Tok::Ne: op = Op::Ne; break;
        case Tok::Lt: op = Op::Lt; break;
        case Tok::Gt: op = Op::Gt; break;
        case Tok::Le: op = Op::Le; break;
        case Tok::Ge: op = Op::Ge; break;
        // At most one comparison to a level: a second operator, as in a = b = c, is left unread
        // and ends as an error in the caller. Parentheses are needed to compare a result again.
        default: return l;
        }
        advance();
        return make(op, {l, parseAdd()});
    }
    NodeP parseAdd()
    {
        NodeP l = parseMul();
        // Each turn wraps what has been read so far as the left operand, so 10 - 4 - 3 is (10 - 4)
        // - 3 = 3.
        while (m_tok.kind == Tok::Plus || m_tok.kind == Tok::Minus) {
            const Op op = m_tok.kind == Tok::Plus ? Op::Add : Op::Sub;
            advance();
            l = make(op, {l, parseMul()});
        }
        return l;
    }
    NodeP parseMul()
    {
        NodeP l = parseUnary();
        while (m_tok.kind == Tok::Star || m_tok.kind == Tok::Slash) {
            const Op op = m_tok.kind == Tok::Star ? Op::Mul : Op::Div;
            advance();
            l = make(op, {l, parseUnary()});
        }
        return l;
    }
    // The sign binds tighter than * and may repeat: --5 is 5. A plus leaves no node, so +'a' stays
    // a text.
    NodeP parseUnary()
    {
        if (m_tok.kind == Tok::Minus) {
            advance();
            return make(Op::Neg, {parseUnary()});
        }
        if (m_tok.kind == Tok::Plus) {
            advance();
            return parseUnary();
        }
        return parsePrimary();
    }

    // The parentheses may be left out where no argument is needed: COUNT and COUNT() are the same.
    // Each argument is a full expression, starting again at the OR level.
    std::vector<NodeP> parseArgs(int min, int max, const QString &name)
    {
        std::vector<NodeP> args;
        if (m_tok.kind != Tok::LParen) {
            if (min > 0)
                fail(QStringLiteral("%1 needs arguments").arg(name));
            return args;
        }
        advance();
        if (m_tok.kind != Tok::RParen) {
            for (;;) {
                args.push_back(parseOr());
                if (m_tok.kind == Tok::Comma) {
                    advance();
                    continue;
                }
                break;
            }
        }
        if (m_tok.kind != Tok::RParen)
            fail(QStringLiteral("')' expected"));
        advance();
        if (int(args.size()) < min || int(args.size()) > max)
            fail(QStringLiteral("wrong number of arguments to %1").arg(name));
        return args;
    }

    NodeP parsePrimary()
    {
        switch (m_tok.kind) {
        case Tok::Number: {
            auto n = std::make_shared<Expression::Node>();
            n->constant = m_tok.number;
            advance();
            return n;
        }
        case Tok::String: {
            auto n = std::make_shared<Expression::Node>();
            n->constant = m_tok.text;
            advance();
            return n;
        }
        case Tok::LParen: {
            advance();
            NodeP n = parseOr();
            if (m_tok.kind != Tok::RParen)
                fail(QStringLiteral("')' expected"));
            advance();
            return n;
        }
        case Tok::Ident:
            break;
        default:
            fail(QStringLiteral("value expected"));
        }
        const QString name = m_tok.text;
        const QString up = name.toUpper();
        advance();
        struct Fn { const char *name; Op op; int min, max; };
        static const Fn fns[] = {
            {"IF", Op::If, 3, 3}, {"SUM", Op::Sum, 1, 1}, {"COUNT", Op::Count, 0, 0},
            {"RECORDNUMBER", Op::RecNo, 0, 0}, {"PAGENUMBER", Op::PageNo, 0, 0},
            {"PAGECOUNT", Op::PageCount, 0, 0}, {"DATE", Op::Date, 0, 0}, {"TIME", Op::Time, 0, 0},
            {"STR", Op::Str, 1, 1}, {"INT", Op::Int, 1, 1}, {"FORMATNUMERIC", Op::FormatNumeric, 2, 2},
        };
        // TRUE, FALSE and the function names win over fields in any letter case. A field called
        // DATE is still reached with a qualifier, as t.DATE, because the whole name is what is
        // compared.
        if (up == QLatin1String("TRUE") || up == QLatin1String("FALSE")) {
            auto n = std::make_shared<Expression::Node>();
            n->constant = up == QLatin1String("TRUE");
            return n;
        }
        for (const Fn &f : fns) {
            if (up == QLatin1String(f.name)) {
                auto n = std::make_shared<Expression::Node>();
                n->op = f.op;
                n->args = parseArgs(f.min, f.max, up);
                if (f.op == Op::Sum || f.op == Op::Count) {
                    // The arguments are already parsed here, so an aggregate inside another has
                    // the lower slot and accumulate() updates it first. The slot is the node's
                    // index in m_aggregates and must stay so, as m_sums is indexed by both.
                    n->slot = int(m_aggregates.size());
                    m_aggregates.push_back(n);
                }
                if (f.op == Op::PageCount)
                    m_pageCount = true;
                return n;
            }
        }
        auto n = std::make_shared<Expression::Node>();
        n->op = Op::Field;
        // Only the part after the last point is kept, so t.luna and luna read the same field.
        const qsizetype dot = name.lastIndexOf(u'.');
        n->field = dot >= 0 ? name.mid(dot + 1) : name;
        // Listed once whatever the letter case, in the first spelling met; the node keeps its own
        // spelling.
        if (!m_fields.contains(n->field, Qt::CaseInsensitive))
            m_fields << n->field;
        return n;
    }

    const QString &m_text;
    std::vector<NodeP> &m_aggregates;
    QStringList &m_fields;
    bool &m_pageCount;
    qsizetype m_pos = 0;
    Token m_tok;
};

bool isText(const QVariant &v) { return v.typeId() == QMetaType::QString; }

bool isNumberLike(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Int: case QMetaType::UInt:
    case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Short: case QMetaType::Long:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// The numeric reading of a value: null and text that is not a number count as 0. Text must use the
// decimal point, so ' 1.5 ' gives 1.5 and '1,5' gives 0.
double num(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return 0;
    if (isText(v)) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        return ok ? d : 0;
    }
    return v.toDouble();
}

// Numeric only when both sides are numbers, booleans or null, with null as 0; otherwise both are
// compared as text, letter case included. So 10 < 9 is false, but '10' < '9' is true because '1'
// sorts before '9'.
int compare(const QVariant &a, const QVariant &b)
{
    if ((isNumberLike(a) || a.isNull()) && (isNumberLike(b) || b.isNull())) {
        const double x = num(a), y = num(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return QString::compare(textOf(a), textOf(b));
}

// Walks the tree for a single evaluation. It holds only references, so the scope and the totals
// must outlive it.
struct Evaluator {
    const EvalScope &scope;
    const std::vector<double> &sums;

    QVariant eval(const Expression::Node &n) const
    {
        switch (n.op) {
        case Op::Const: return n.constant;
        case Op::Field: return scope.fieldValue(n.field);
        case Op::Neg: return -num(eval(*n.args[0]));
        case Op::Not: return !isTruthy(eval(*n.args[0]));
        case Op::Add: {
            const QVariant a = eval(*n.args[0]), b = eval(*n.args[1]);
            // One text or date operand turns + into joining: 1 + 2 adds, '1' + '2' joins. As +
            // runs from the left, 1 + 2 + 'a' adds first and then joins.
            if (isText(a) || isText(b) || a.typeId() == QMetaType::QDate || b.typeId() == QMetaType::QDate)
                return textOf(a) + textOf(b);
            return num(a) + num(b);
        }
        case Op::Sub: return num(eval(*n.args[0])) - num(eval(*n.args[1]));
        case Op::Mul: return num(eval(*n.args[0])) * num(eval(*n.args[1]));
        case Op::Div: {
            const double d = num(eval(*n.args[1]));
            // Dividing by zero, or by a null or non-numeric value that reads as zero, gives 0
            // instead of infinity in the report.
            return d == 0 ? 0.0 : num(eval(*n.args[0])) / d;
        }
        case Op::Eq: return compare(eval(*n.args[0]), eval(*n.args[1])) == 0;
        case Op::Ne: return compare(eval(*n.args[0]), eval(*n.args[1])) != 0;
        case Op::Lt: return compare(eval(*n.args[0]), eval(*n.args[1])) < 0;
        case Op::Gt: return compare(eval(*n.args[0]), eval(*n.args[1])) > 0;
        case Op::Le: return compare(eval(*n.args[0]), eval(*n.args[1])) <= 0;
        case Op::Ge: return compare(eval(*n.args[0]), eval(*n.args[1])) >= 0;
        case Op::And: return isTruthy(eval(*n.args[0])) && isTruthy(eval(*n.args[1]));
        case Op::Or: return isTruthy(eval(*n.args[0])) || isTruthy(eval(*n.args[1]));
        // Only the chosen branch is evaluated here, yet a SUM in the other one still gathers its
        // rows, because accumulate() goes through the list of aggregates and not the tree.
        case Op::If: return isTruthy(eval(*n.args[0])) ? eval(*n.args[1]) : eval(*n.args[2]);
        // Totals passed to evaluateWith() may be fewer than the aggregates; those lacking read as
        // 0.
        case Op::Sum: return size_t(n.slot) < sums.size() ? sums[size_t(n.slot)] : 0.0;
        case Op::Count: return size_t(n.slot) < sums.size() ? sums[size_t(n.slot)] : 0.0;
        case Op::RecNo: return double(scope.recordNumber());
        case Op::PageNo: return double(scope.pageNumber());
        case Op::PageCount: return double(scope.pageCount());
        // A text, not a date: 5 March 2010 gives 5/3/2010, so comparing it with something goes by
        // text.
        case Op::Date: return scope.now().date().toString(QStringLiteral("d/M/yyyy"));
        case Op::Time: return scope.now().time().toString(QStringLiteral("hh:mm:ss"));
        case Op::Str: return textOf(eval(*n.args[0]));
        // Cuts toward zero: 2.7 gives 2 and -2.7 gives -2.
        case Op::Int: return std::trunc(num(eval(*n.args[0])));
        case Op::FormatNumeric:
            // The mask comes first and the number second.
            return formatFloat(textOf(eval(*n.args[0])), num(eval(*n.args[1])));
        }
        return {};
    }
};

} // namespace

bool isTruthy(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return false;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (isText(value)) {
        const QString s = value.toString();
        // Text counts as true only as "True" in any letter case or as a lower-case "t"; '1' and
        // 'T' are false, although the number 1 is true.
        return s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || s == QLatin1String("t");
    }
    return num(value) != 0;
}

Expression::Expression() = default;
Expression::~Expression() = default;
Expression::Expression(const Expression &) = default;
Expression &Expression::operator=(const Expression &) = default;

// Blank text gives an empty expression, which evaluates to an invalid value. A parse error leaves
// the constructor as an ExpressionError, so no half-built expression exists.
Expression::Expression(const QString &text) : m_text(text)
{
    if (text.trimmed().isEmpty())
        return;
    Parser p(m_text, m_aggregateNodes, m_fields, m_usesPageCount);
    m_root = p.parse();
    // One total for each aggregate, in slot order; accumulate() relies on the two sizes being
    // equal.
    m_sums.assign(m_aggregateNodes.size(), 0.0);
}

bool Expression::isEmpty() const { return !m_root; }

QVariant Expression::evaluate(const EvalScope &scope) const { return evaluateWith(scope, m_sums); }

// Reads the given totals in place of the running ones, which stay as they are.
QVariant Expression::evaluateWith(const EvalScope &scope, const std::vector<double> &aggregates) const
{
    if (!m_root)
        return {};
    return Evaluator{scope, aggregates}.eval(*m_root);
}

// To be called once for each row to be counted, while the scope stands on it; a second call counts
// the row twice. With field values 10, null and 5, SUM goes 10, 10, 15 while COUNT reaches 3,
// since it counts rows and not values.
void Expression::accumulate(const EvalScope &scope)
{
    for (size_t i = 0; i < m_aggregateNodes.size(); ++i) {
        const Node &n = *m_aggregateNodes[i];
        if (n.op == Op::Count)
            m_sums[i] += 1;
        else
            m_sums[i] += num(Evaluator{scope, m_sums}.eval(*n.args[0]));
    }
}

// Zeroes the totals but keeps their number, so the slots stay valid for the next rows.
void Expression::reset() { std::fill(m_sums.begin(), m_sums.end(), 0.0); }

} // namespace zv::report
