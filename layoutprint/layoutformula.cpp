#include "layoutformula.h"

#include <floatconv.h>


#include <string>

namespace zv::layoutprint {

namespace {

LayoutDataset *findDataset(const QList<LayoutDataset *> &datasets, const QString &name)
{
    for (LayoutDataset *d : datasets)
        if (d && d->name() == name)
            return d;
    return nullptr;
}

QString quoted(const QString &text, QChar quote)
{
    QString doubled = text;
    doubled.replace(quote, QString(2, quote));
    return doubled;
}

/// A value as a literal of the formula language.
QString literal(const QString &text, bool numeric)
{
    double value = 0;
    if (numeric && text.trimmed().isEmpty())
        return QStringLiteral("0"); // an empty number field
    if (numeric && zv::rtl::tryStrToFloat(text, value)) {
        const QString canonical = zv::rtl::floatToStr(value);
        return value < 0 ? u'(' + canonical + u')' : canonical;
    }
    return u'\'' + quoted(text, u'\'') + u'\'';
}

/// Restores a dataset's position when a walk over its records ends, however it ends.
class PositionKeeper {
public:
    explicit PositionKeeper(LayoutDataset *d) : m_d(d), m_position(d->position()) {}
    ~PositionKeeper() { m_d->setPosition(m_position); }
    PositionKeeper(const PositionKeeper &) = delete;
    PositionKeeper &operator=(const PositionKeeper &) = delete;

private:
    LayoutDataset *m_d;
    int m_position;
};

/// The number a literal written by `literal` is read back as by the formula reader, when the
/// reader takes it as one number token: digits, an optional fraction and exponent.
bool readBack(const QString &text, double &value)
{
    // [0-9]+(\.[0-9]+)?([Ee][+-]?[0-9]+)? and nothing else
    const qsizetype n = text.size();
    qsizetype i = 0;
    const auto digits = [&] {
        const qsizetype from = i;
        while (i < n && text.at(i) >= u'0' && text.at(i) <= u'9')
            ++i;
        return i > from;
    };
    if (!digits())
        return false;
    if (i < n && text.at(i) == u'.') {
        ++i;
        if (!digits())
            return false;
    }
    if (i < n && (text.at(i) == u'E' || text.at(i) == u'e')) {
        ++i;
        if (i < n && (text.at(i) == u'+' || text.at(i) == u'-'))
            ++i;
        if (!digits())
            return false;
    }
    if (i != n)
        return false;
    std::string s = text.toStdString();
    for (char &c : s)
        if (c == 'E')
            c = 'e';
    return zv::rtl::decimalTextToDouble(s, value);
}

/// The prefix of the values' names; a formula that holds it anyway is not given values.
const QString valuePrefix = QStringLiteral("_ZVVAL");

bool joins(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'\'' || c == u'"' || c == u'#' || c == u'$';
}

QString substitute(const QString &formula, const QList<LayoutDataset *> &datasets, FormulaWithValues *values)
{
    QString out;
    QChar quote; // the quote of the text we are in, or null
    const qsizetype n = formula.size();
    out.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        QChar c = formula.at(i);
        if (c != u'`' && c != u'~') {
            // the run of characters up to the next reference mark, copied at once
            const qsizetype from = i;
            for (;;) {
                if (quote.isNull()) {
                    if (c == u'\'' || c == u'"')
                        quote = c;
                } else if (c == quote) {
                    quote = QChar();
                }
                if (i + 1 >= n || formula.at(i + 1) == u'`' || formula.at(i + 1) == u'~')
                    break;
                c = formula.at(++i);
            }
            out += QStringView(formula).mid(from, i - from + 1);
            continue;
        }
        // A reference: dataset up to the first point, field up to the next mark of the same kind.
        const qsizetype point = formula.indexOf(u'.', i + 1);
        const qsizetype close = formula.indexOf(c, i + 1);
        const qsizetype p2 = point < 0 ? i : point;
        const qsizetype p3 = close < 0 ? i : close;
        const QString datasetName = p2 > i ? formula.mid(i + 1, p2 - i - 1) : QString();
        const QString fieldName = p3 > p2 ? formula.mid(p2 + 1, p3 - p2 - 1) : QString();

        QStringList texts;
        bool numeric = false;
        bool known = false;
        if (LayoutDataset *d = findDataset(datasets, datasetName)) {
            known = true;
            numeric = d->fieldIsNumeric(fieldName);
            // A single reference standing alone outside quotes: an external value.
            const QChar before = out.isEmpty() ? QChar(u' ') : out.back();
            const QChar after = p3 + 1 < n ? formula.at(p3 + 1) : QChar(u' ');
            if (values && values->usable && c == u'`' && quote.isNull() && close > i && !joins(before) && !joins(after)) {
                const QString text = d->fieldText(fieldName);
                const QString lit = literal(text, numeric);
                zv::formula::TCalcItem item;
                if (lit.startsWith(u'\'')) {
                    item = zv::formula::stringItem(text);
                } else {
                    const bool negative = lit.startsWith(QStringLiteral("(-"));
                    double x = 0;
                    if (!readBack(negative ? lit.mid(2, lit.size() - 3) : lit, x)) {
                        values->usable = false;
                        return {};
                    }
                    item = zv::formula::numberItem(negative ? -x : x);
                }
                if (values->names.size() >= 255) {
                    values->usable = false;
                    return {};
                }
                const QString name = valuePrefix + QString::number(values->names.size());
                values->names << name;
                values->values << item;
                out += name;
                i = p3;
                continue;
            }
            if (c == u'`') {
                texts << d->fieldText(fieldName);
            } else {
                PositionKeeper keep(d);
                for (d->first(); !d->eof(); d->next())
                    texts << d->fieldText(fieldName);
            }
        } else {
            texts << datasetName + QStringLiteral(" nu exista");
        }
        QStringList pieces;
        for (const QString &t : std::as_const(texts))
            pieces << (quote.isNull() ? (known ? literal(t, numeric) : literal(t, false)) : quoted(t, quote));
        out += pieces.join(u',');
        i = p3; // continue after the closing mark (or after the lone mark)
    }
    return out;
}

} // namespace

QString insertReferences(const QString &formula, const QList<LayoutDataset *> &datasets)
{
    return substitute(formula, datasets, nullptr);
}

FormulaWithValues referencesAsValues(const QString &formula, const QList<LayoutDataset *> &datasets)
{
    FormulaWithValues result;
    if (formula.contains(u'_') && formula.contains(valuePrefix, Qt::CaseInsensitive))
        return result;
    result.usable = true;
    result.text = substitute(formula, datasets, &result);
    if (!result.usable)
        return FormulaWithValues{};
    return result;
}

QStringList layoutVariableNames(const QString &formula)
{
    QStringList names;
    const qsizetype n = formula.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (formula.at(i) != u'$')
            continue;
        qsizetype j = i + 1;
        while (j < n) {
            const QChar u = formula.at(j).toUpper();
            if (!((u >= u'A' && u <= u'Z') || u == u'_'))
                break;
            ++j;
        }
        const QString name = formula.mid(i + 1, j - i - 1);
        if (!name.isEmpty() && !names.contains(name))
            names << name;
        if (j >= n)
            break;
    }
    return names;
}

} // namespace zv::layoutprint
