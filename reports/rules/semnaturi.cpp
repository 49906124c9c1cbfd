/*
 * Builds the four texts under a statement, either from the signatories, in columns of equal width,
 * or by cutting a closing text at its line feeds.
 */
#include "semnaturi.h"

#include <textstat.h>

namespace zv::reports {

namespace {

QString potrivit(const QString &s, int w)
{
    // The width is 0 when there are more signatories than characters in the line.
    if (w <= 0)
        return {};
    return s.size() >= w ? s.left(w) : s + QString(w - s.size(), QLatin1Char(' '));
}

QString faraCr(QString s)
{
    if (s.endsWith(QLatin1Char('\r')))
        s.chop(1);
    return s;
}

/// The text before the next line feed (empty when there is none); `rest` loses it and the line
/// feed, and stays as it is when there is no line feed.
QString taie(QString &rest)
{
    const qsizetype i = rest.indexOf(QLatin1Char('\n'));
    if (i < 0)
        return {};
    const QString piece = rest.left(i);
    rest = rest.mid(i + 1);
    return faraCr(piece);
}

} // namespace

Semnaturi CompleteazaSemnaturi(const QString &text, const QList<std::optional<PersoanaSemnatar>> &semnatari,
                               int latime, TextAbsent regula, const QString &certificaDesign)
{
    Semnaturi s;
    // A lone CR LF has 2 characters: absent under SubTrei, present under Gol.
    const bool absent = regula == TextAbsent::Gol ? text.isEmpty() : text.size() < 3;
    if (absent) {
        s.certifica = certificaDesign;
        const int n = int(semnatari.size());
        if (n == 0)
            return s;
        const int w = latime / n;
        for (int i = 0; i < n; ++i) {
            const std::optional<PersoanaSemnatar> &p = semnatari.at(i);
            // No blanks are added for a missing person, so the next one moves left into the free
            // place; when the last row is missing, no "Intocmit" prints.
            if (!p)
                continue;
            const QString s1 = i == n - 1 ? QStringLiteral("Intocmit") : p->functia;
            const QString s2 = p->nume + QLatin1Char(' ') + p->prenume;
            const QString s3(s2.size(), QLatin1Char('.'));
            s.linia1 += potrivit(s1, w);
            s.linia2 += potrivit(s2, w);
            s.linia3 += potrivit(s3, w);
        }
        return s;
    }
    QString rest = text;
    // For "A\r\nB" this cut gives "A"; the next two find no line feed and give empty texts,
    // leaving "B" for linia3.
    s.certifica = taie(rest);
    s.linia1 = taie(rest);
    s.linia2 = taie(rest);
    // Text after a fourth line feed is dropped.
    const qsizetype i = rest.indexOf(QLatin1Char('\n'));
    s.linia3 = faraCr(i < 0 ? rest : rest.left(i));
    return s;
}

QString CitesteTextStat(const QString &path) { return zv::core::CitesteTextStat(path); }

} // namespace zv::reports
