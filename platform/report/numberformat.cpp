#include "numberformat.h"

#include <QList>

#include <cmath>

namespace zv::report {

QString formatGeneral(double value, QChar decimal)
{
    if (!std::isfinite(value))
        return value != value ? QStringLiteral("NAN") : (value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF"));
    if (value == 0)
        return QStringLiteral("0");
    QString s;
    const double a = std::fabs(value);
    if (a >= 1e15 || a < 1e-5) {
        s = QString::number(value, 'e', 14);
        const qsizetype e = s.indexOf(u'e');
        QString mant = s.left(e);
        int exp = s.mid(e + 1).toInt();
        if (mant.contains(u'.')) {
            while (mant.endsWith(u'0'))
                mant.chop(1);
            if (mant.endsWith(u'.'))
                mant.chop(1);
        }
        s = mant + u'E' + QString::number(exp);
    } else {
        s = QString::number(value, 'g', 15);
        if (s.contains(u'e')) // 'g' may still choose an exponent for numbers such as 1e14
            s = QString::number(value, 'f', std::max(0, 14 - int(std::floor(std::log10(a)))));
        if (s.contains(u'.')) {
            while (s.endsWith(u'0'))
                s.chop(1);
            if (s.endsWith(u'.'))
                s.chop(1);
        }
    }
    if (decimal != u'.')
        s.replace(u'.', decimal);
    return s;
}

namespace {

QList<QString> splitSections(QStringView mask)
{
    QList<QString> out;
    QString cur;
    QChar quote;
    for (QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            cur += c;
        } else if (c == u'\'' || c == u'"') {
            quote = c;
            cur += c;
        } else if (c == u';') {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

QString unquote(const QString &s)
{
    QString out;
    QChar quote;
    for (QChar c : s) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                out += c;
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else {
            out += c;
        }
    }
    return out;
}

struct Section {
    QString prefix, suffix;
    int intZeros = 0;
    int decZeros = 0;
    int decMax = 0;
    bool thousands = false;
    bool hasPlaceholder = false;
};

Section parseSection(const QString &s)
{
    Section sec;
    // Find the placeholder region outside quotes.
    qsizetype firstP = -1, lastP = -1;
    QChar quote;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            continue;
        }
        if (c == u'0' || c == u'#' || ((c == u'.' || c == u',') && firstP >= 0)) {
            if (firstP < 0)
                firstP = i;
            if (c == u'0' || c == u'#')
                lastP = i;
        } else if ((c == u'.' || c == u',') && firstP < 0) {
            // a separator before any digit placeholder still belongs to the number (".00")
            qsizetype j = i + 1;
            while (j < s.size() && (s[j] == u'.' || s[j] == u','))
                ++j;
            if (j < s.size() && (s[j] == u'0' || s[j] == u'#'))
                firstP = i;
        }
    }
    if (firstP < 0) {
        sec.prefix = unquote(s);
        return sec;
    }
    sec.hasPlaceholder = true;
    sec.prefix = unquote(s.left(firstP));
    sec.suffix = unquote(s.mid(lastP + 1));
    bool afterPoint = false;
    for (qsizetype i = firstP; i <= lastP; ++i) {
        const QChar c = s[i];
        if (c == u'.' && !afterPoint)
            afterPoint = true;
        else if (c == u',' && !afterPoint)
            sec.thousands = true;
        else if (c == u'0' && !afterPoint)
            ++sec.intZeros;
    }
    // Decimal placeholders: both kinds count for the maximum; up to the last '0' is the minimum.
    if (afterPoint) {
        bool ap = false;
        int lastZero = 0;
        for (qsizetype i = firstP; i <= lastP; ++i) {
            const QChar c = s[i];
            if (c == u'.' && !ap) {
                ap = true;
                continue;
            }
            if (!ap)
                continue;
            if (c == u'0' || c == u'#') {
                ++sec.decMax;
                if (c == u'0')
                    lastZero = sec.decMax;
            }
        }
        sec.decZeros = lastZero;
    }
    return sec;
}

double roundHalfAway(double v, int decimals)
{
    const double p = std::pow(10.0, decimals);
    const double scaled = v * p;
    // Correct binary noise such as 1.005 * 100 = 100.49999999999999 before rounding.
    const double r = std::round(scaled + (scaled >= 0 ? 1e-9 : -1e-9));
    return r / p;
}

} // namespace

QString formatFloat(QStringView mask, double value, NumberSeparators separators)
{
    if (mask.isEmpty())
        return formatGeneral(value, separators.decimal);
    const QList<QString> sections = splitSections(mask);
    Section pos = parseSection(sections.at(0));
    const double roundedPos = roundHalfAway(std::fabs(value), pos.decMax);

    const Section *sec = &pos;
    Section neg, zero;
    bool minus = false;
    if (roundedPos == 0 && sections.size() >= 3 && !sections.at(2).isEmpty()) {
        zero = parseSection(sections.at(2));
        sec = &zero;
    } else if (value < 0 && roundedPos != 0) {
        if (sections.size() >= 2 && !sections.at(1).isEmpty()) {
            neg = parseSection(sections.at(1));
            sec = &neg;
        } else {
            minus = true;
        }
    }
    if (!sec->hasPlaceholder)
        return (minus ? QStringLiteral("-") : QString()) + sec->prefix;

    const double a = roundHalfAway(std::fabs(value), sec->decMax);
    QString digits = QString::number(a, 'f', sec->decMax);
    QString intPart = digits, frac;
    if (const qsizetype dot = digits.indexOf(u'.'); dot >= 0) {
        intPart = digits.left(dot);
        frac = digits.mid(dot + 1);
    }
    while (frac.size() > sec->decZeros && frac.endsWith(u'0'))
        frac.chop(1);
    if (intPart == QLatin1String("0") && sec->intZeros == 0)
        intPart.clear();
    while (intPart.size() < sec->intZeros)
        intPart.prepend(u'0');
    if (sec->thousands && intPart.size() > 3) {
        QString grouped;
        const qsizetype n = intPart.size();
        for (qsizetype i = 0; i < n; ++i) {
            if (i > 0 && (n - i) % 3 == 0)
                grouped += separators.thousands;
            grouped += intPart[i];
        }
        intPart = grouped;
    }
    QString out = intPart;
    if (!frac.isEmpty())
        out += separators.decimal + frac;
    return (minus ? QStringLiteral("-") : QString()) + sec->prefix + out + sec->suffix;
}

} // namespace zv::report
