/*
 * Reads a filter text into a tree of nodes by recursive descent, then evaluates that tree against
 * values fetched by field name. The parser's methods call one another from the loosest binding to
 * the tightest: orExpr, andExpr, unary, comparison, with a parenthesis going back to orExpr. They
 * share one cursor in the text, and each leaves it just past what it has read. Parsing happens
 * once, in the constructor; evaluation only walks the finished tree, so it can be repeated for
 * many rows. Comparisons with a non-null literal end in compareValues, save for the prefix match
 * on a trailing star.
 */
#include "filterexpr.h"

#include <QDate>

#include <cmath>

namespace zv::data {

namespace {

bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

/// A number that a comparison may take as it is: its text would give the same double back.
bool isExactNumber(const QVariant &v)
{
    // Bool is left out because its text is "true" or "false", which does not read back as a
    // number.
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Short:
        return true;
    default:
        return false;
    }
}

} // namespace

int compareValues(const QVariant &a, const QVariant &b, LocateOptions options)
{
    // Nulls equal each other and come before every value, so the steps below need not deal with
    // them.
    const bool na = !a.isValid() || a.isNull(), nb = !b.isValid() || b.isNull();
    if (na || nb)
        return na == nb ? 0 : (na ? -1 : 1);
    if (isExactNumber(a) && isExactNumber(b)) { // as through their texts, without writing them
        const double x = a.toDouble(), y = b.toDouble();
        if (!std::isnan(x) && !std::isnan(y))
            return x < y ? -1 : (x > y ? 1 : 0);
    }
    // One numeric side is enough to try a comparison by number: 5 against the text " 5.0 " gives
    // 0. When either text does not parse, the values go on to the date and text steps. Two texts
    // never come in here, so "10" sorts before "9".
    if (isNumber(a) || isNumber(b)) {
        bool oka = false, okb = false;
        const double x = a.typeId() == QMetaType::Bool ? double(a.toBool()) : a.toString().trimmed().toDouble(&oka);
        const double y = b.typeId() == QMetaType::Bool ? double(b.toBool()) : b.toString().trimmed().toDouble(&okb);
        if (a.typeId() == QMetaType::Bool) oka = true;
        if (b.typeId() == QMetaType::Bool) okb = true;
        // A boolean on the left takes "true", "t" or "1" on the right as true and every other text
        // as false, so true against "T" is 1 - 1 = 0.
        if (b.typeId() == QMetaType::QString && a.typeId() == QMetaType::Bool) {
            const QString t = b.toString().trimmed().toLower();
            const bool bv = t == QLatin1String("true") || t == QLatin1String("t") || t == QLatin1String("1");
            return int(a.toBool()) - int(bv);
        }
        if (oka && okb)
            return x < y ? -1 : (x > y ? 1 : 0);
    }
    // The side that is not a date must read as an ISO date; otherwise both are compared as text.
    if (a.typeId() == QMetaType::QDate || b.typeId() == QMetaType::QDate) {
        const QDate x = a.typeId() == QMetaType::QDate ? a.toDate() : QDate::fromString(a.toString(), Qt::ISODate);
        const QDate y = b.typeId() == QMetaType::QDate ? b.toDate() : QDate::fromString(b.toString(), Qt::ISODate);
        if (x.isValid() && y.isValid())
            return x < y ? -1 : (x > y ? 1 : 0);
    }
    return QString::compare(a.toString(), b.toString(),
                            (options & LocateOption::CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive);
}

// Not uses only `left`, and Compare uses only `field`, `op` and `value`. An invalid `value` stands
// for the literal null.
struct FilterExpression::Node {
    enum Kind { And, Or, Not, Compare } kind = Compare;
    std::shared_ptr<Node> left, right;
    QString field, op;
    QVariant value;
};

namespace {

struct Parser {
    QString s;
    qsizetype i = 0;

    [[noreturn]] void fail() const
    {
        throw DataSetError(QStringLiteral("Filtrul nu este valid: %1").arg(s));
    }
    void skip()
    {
        while (i < s.size() && s[i].isSpace())
            ++i;
    }
    // Takes the word only when it is whole, so a field called "notes" is not read as "not". On a
    // mismatch the cursor has moved past blanks only, and the caller can try something else at the
    // same place.
    bool keyword(const char *kw)
    {
        skip();
        const QLatin1String k(kw);
        if (s.mid(i, k.size()).compare(k, Qt::CaseInsensitive) == 0
            && (i + k.size() >= s.size() || !(s[i + k.size()].isLetterOrNumber() || s[i + k.size()] == QLatin1Char('_')))) {
            i += k.size();
            return true;
        }
        return false;
    }
    // The operands come from andExpr, so "and" binds tighter: "a=1 or b=2 and c=3" becomes Or(a,
    // And(b, c)). Repeated operators nest to the left.
    std::shared_ptr<FilterExpression::Node> orExpr()
    {
        auto l = andExpr();
        while (keyword("or")) {
            auto n = std::make_shared<FilterExpression::Node>();
            n->kind = FilterExpression::Node::Or;
            n->left = l;
            n->right = andExpr();
            l = n;
        }
        return l;
    }
    std::shared_ptr<FilterExpression::Node> andExpr()
    {
        auto l = unary();
        while (keyword("and")) {
            auto n = std::make_shared<FilterExpression::Node>();
            n->kind = FilterExpression::Node::And;
            n->left = l;
            n->right = unary();
            l = n;
        }
        return l;
    }
    // "not" covers only the next operand: "not a=1 and b=2" is And(Not(a), b). Parentheses are
    // needed to negate the whole.
    std::shared_ptr<FilterExpression::Node> unary()
    {
        if (keyword("not")) {
            auto n = std::make_shared<FilterExpression::Node>();
            n->kind = FilterExpression::Node::Not;
            n->left = unary();
            return n;
        }
        skip();
        if (i < s.size() && s[i] == QLatin1Char('(')) {
            ++i;
            auto n = orExpr();
            skip();
            if (i >= s.size() || s[i] != QLatin1Char(')'))
                fail();
            ++i;
            return n;
        }
        return comparison();
    }
    QString identifier()
    {
        skip();
        // Brackets allow a name with blanks, or one that is also a keyword; it runs to the first
        // ']'.
        if (i < s.size() && s[i] == QLatin1Char('[')) {
            const qsizetype e = s.indexOf(QLatin1Char(']'), i);
            if (e < 0)
                fail();
            const QString n = s.mid(i + 1, e - i - 1);
            i = e + 1;
            return n;
        }
        const qsizetype b = i;
        while (i < s.size() && (s[i].isLetterOrNumber() || s[i] == QLatin1Char('_')))
            ++i;
        if (b == i)
            fail();
        return s.mid(b, i - b);
    }
    std::shared_ptr<FilterExpression::Node> comparison()
    {
        auto n = std::make_shared<FilterExpression::Node>();
        n->field = identifier();
        skip();
        // The two-character operators must come first: with "<" ahead of "<=", the "=" would be
        // left over and break the reading of the value.
        static const char *ops[] = {"<>", "<=", ">=", "=", "<", ">"};
        for (const char *op : ops) {
            if (s.mid(i, qsizetype(strlen(op))) == QLatin1String(op)) {
                n->op = QLatin1String(op);
                i += qsizetype(strlen(op));
                break;
            }
        }
        if (n->op.isEmpty())
            fail();
        skip();
        if (i < s.size() && s[i] == QLatin1Char('\'')) {
            QString v;
            ++i;
            while (true) {
                if (i >= s.size())
                    fail();
                if (s[i] == QLatin1Char('\'')) {
                    // A doubled apostrophe stands for one, so 'O''Neil' gives O'Neil.
                    if (i + 1 < s.size() && s[i + 1] == QLatin1Char('\'')) { v += QLatin1Char('\''); i += 2; continue; }
                    ++i;
                    break;
                }
                v += s[i++];
            }
            n->value = v;
        } else if (keyword("null")) {
            n->value = QVariant();
        } else if (keyword("true")) {
            n->value = true;
        } else if (keyword("false")) {
            n->value = false;
        } else {
            const qsizetype b = i;
            while (i < s.size() && (s[i].isDigit() || s[i] == QLatin1Char('.') || s[i] == QLatin1Char('-')))
                ++i;
            bool ok = false;
            const double d = s.mid(b, i - b).toDouble(&ok);
            if (!ok)
                fail();
            n->value = d;
        }
        return n;
    }
};

bool eval(const FilterExpression::Node &n, const FilterExpression::Getter &get, LocateOptions options)
{
    switch (n.kind) {
    // The right side is evaluated, and its fields fetched, only when the left one has not settled
    // the result.
    case FilterExpression::Node::And: return eval(*n.left, get, options) && eval(*n.right, get, options);
    case FilterExpression::Node::Or: return eval(*n.left, get, options) || eval(*n.right, get, options);
    // This is a plain inversion, without SQL's unknown: for a null x, "x < 5" is false and "not x
    // < 5" is true.
    case FilterExpression::Node::Not: return !eval(*n.left, get, options);
    case FilterExpression::Node::Compare: break;
    }
    const QVariant v = get(n.field);
    const bool vNull = !v.isValid() || v.isNull();
    // Against the literal null only = and <> have a meaning; the other operators match no row.
    if (!n.value.isValid()) {
        if (n.op == QLatin1String("="))
            return vNull;
        if (n.op == QLatin1String("<>"))
            return !vNull;
        return false;
    }
    // A null field differs from every literal, so it matches <> and nothing else. In SQL that
    // comparison would not select the row.
    if (vNull)
        return n.op == QLatin1String("<>");
    // A trailing star makes = a prefix match: 'Ion*' accepts "Ionescu". With the other operators
    // the star is an ordinary character.
    if (n.value.typeId() == QMetaType::QString && n.op == QLatin1String("=")
        && n.value.toString().endsWith(QLatin1Char('*'))) {
        const QString prefix = n.value.toString().chopped(1);
        return v.toString().startsWith(prefix, (options & LocateOption::CaseInsensitive) ? Qt::CaseInsensitive
                                                                                       : Qt::CaseSensitive);
    }
    const int c = compareValues(v, n.value, options);
    if (n.op == QLatin1String("=")) return c == 0;
    if (n.op == QLatin1String("<>")) return c != 0;
    if (n.op == QLatin1String("<")) return c < 0;
    if (n.op == QLatin1String(">")) return c > 0;
    if (n.op == QLatin1String("<=")) return c <= 0;
    return c >= 0;
}

} // namespace

FilterExpression::FilterExpression(const QString &text)
{
    Parser p{text};
    m_root = p.orExpr();
    p.skip();
    // orExpr stops without complaint at the first thing that cannot continue the expression, so
    // text left over, as in "a=1 b", has to be refused here.
    if (p.i != text.size())
        p.fail();
}

FilterExpression::~FilterExpression() = default;

bool FilterExpression::evaluate(const Getter &get, LocateOptions options) const
{
    return eval(*m_root, get, options);
}

} // namespace zv::data
