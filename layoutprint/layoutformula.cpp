#include "layoutformula.h"

#include <floatconv.h>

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

} // namespace

QString insertReferences(const QString &formula, const QList<LayoutDataset *> &datasets)
{
    QString out;
    QChar quote; // the quote of the text we are in, or null
    const qsizetype n = formula.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = formula.at(i);
        if (c != u'`' && c != u'~') {
            if (quote.isNull()) {
                if (c == u'\'' || c == u'"')
                    quote = c;
            } else if (c == quote) {
                quote = QChar();
            }
            out += c;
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
