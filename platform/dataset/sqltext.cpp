/*
 * Splits and rewrites SQL text by scanning characters, without a full grammar. The scans all rely
 * on skipQuoted, which steps over literals, quoted names and comments, so that a colon, semicolon,
 * comma or keyword inside them has no effect. On top of it, parseParameters turns named markers
 * into numbered ones, splitStatements cuts a script at its semicolons, and splitUpdate takes a
 * simple update apart by the positions that scanTopLevel collects. Table names are checked and
 * quoted separately, piece by piece.
 */
#include "sqltext.h"
#include "dataseterror.h"

namespace zv::data {

namespace {

bool isWordStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

/// Length of the quoted section or comment that starts at `i`, or 0 when none starts there.
qsizetype skipQuoted(const QString &s, qsizetype i)
{
    const qsizetype n = s.size();
    const QChar c = s[i];
    // A doubled quote stays inside the section: 'a''b' is one section of length 6. An unclosed one
    // runs to the end of the text.
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        qsizetype j = i + 1;
        while (j < n) {
            if (s[j] == c) {
                if (j + 1 < n && s[j + 1] == c) { j += 2; continue; }
                return j + 1 - i;
            }
            ++j;
        }
        return n - i;
    }
    if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
        qsizetype j = s.indexOf(QLatin1Char('\n'), i);
        return (j < 0 ? n : j) - i;
    }
    if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
        qsizetype j = s.indexOf(QLatin1String("*/"), i + 2);
        return (j < 0 ? n : j + 2) - i;
    }
    if (c == QLatin1Char('$')) {
        // $tag$ ... $tag$ (tag empty or an identifier); `$1` is a marker, not a quote.
        qsizetype j = i + 1;
        while (j < n && isWordChar(s[j]) && !(j == i + 1 && s[j].isDigit()))
            ++j;
        if (j < n && s[j] == QLatin1Char('$')) {
            // The tag is kept with both its dollar signs, and only the same tag closes the
            // section; another one, such as $b$ inside $a$, is part of the content.
            const QString tag = s.mid(i, j - i + 1);
            qsizetype end = s.indexOf(tag, j + 1);
            return (end < 0 ? n : end + tag.size()) - i;
        }
    }
    return 0;
}

} // namespace

// Replaces each :name with $ and its place in `names`. "a = :x and b = :Y or c = :X" becomes "a =
// $1 and b = $2 or c = $1", with the names x and Y, so the caller has one value to supply for each
// distinct name.
ParsedStatement parseParameters(const QString &sql)
{
    ParsedStatement out;
    out.text.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        if (const qsizetype q = skipQuoted(sql, i)) {
            out.text += QStringView(sql).mid(i, q);
            i += q;
            continue;
        }
        const QChar c = sql[i];
        if (c == QLatin1Char(':')) {
            // Both colons of a cast are taken together; otherwise the second one would start a
            // marker, and "a::text" would gain a parameter called text.
            if (i + 1 < n && sql[i + 1] == QLatin1Char(':')) {
                out.text += QLatin1String("::");
                i += 2;
                continue;
            }
            // A colon right after a word or a closing bracket belongs to something else, such as
            // the array slice a[lo:hi], and is copied as it is.
            const bool afterWord = i > 0 && (isWordChar(sql[i - 1]) || sql[i - 1] == QLatin1Char(']'));
            if (!afterWord && i + 1 < n && isWordStart(sql[i + 1])) {
                qsizetype j = i + 1;
                while (j < n && isWordChar(sql[j]))
                    ++j;
                const QString name = sql.mid(i + 1, j - i - 1);
                qsizetype k = -1;
                // Names match without regard to case, and the first spelling met is the one kept.
                for (qsizetype m = 0; m < out.names.size(); ++m) {
                    if (out.names[m].compare(name, Qt::CaseInsensitive) == 0) { k = m; break; }
                }
                if (k < 0) {
                    out.names << name;
                    k = out.names.size() - 1;
                }
                out.text += QLatin1Char('$') + QString::number(k + 1);
                i = j;
                continue;
            }
        }
        out.text += c;
        ++i;
    }
    return out;
}

QStringList splitStatements(const QString &script)
{
    QStringList out;
    QString current;
    const qsizetype n = script.size();
    qsizetype i = 0;
    auto flush = [&] {
        // Blank pieces are dropped, so "a; ;b" gives two statements. A piece holding only a
        // comment is kept, since its text is not empty.
        const QString t = current.trimmed();
        if (!t.isEmpty())
            out << t;
        current.clear();
    };
    while (i < n) {
        if (const qsizetype q = skipQuoted(script, i)) {
            current += QStringView(script).mid(i, q);
            i += q;
            continue;
        }
        if (script[i] == QLatin1Char(';'))
            flush();
        else
            current += script[i];
        ++i;
    }
    // The last statement may come without a semicolon.
    flush();
    return out;
}

namespace {

/// The top-level pieces of a statement: the positions (outside quotes, comments and
/// parentheses) of its commas and of the words asked for.
struct TopLevel {
    QList<qsizetype> commas;
    QList<QPair<qsizetype, QString>> words; // position, word in lower case
};

TopLevel scanTopLevel(const QString &s, const QStringList &wanted)
{
    TopLevel out;
    const qsizetype n = s.size();
    int depth = 0;
    qsizetype i = 0;
    while (i < n) {
        if (const qsizetype q = skipQuoted(s, i)) {
            i += q;
            continue;
        }
        const QChar c = s[i];
        if (c == QLatin1Char('(') || c == QLatin1Char('[')) {
            ++depth;
        } else if (c == QLatin1Char(')') || c == QLatin1Char(']')) {
            --depth;
        } else if (depth == 0 && c == QLatin1Char(',')) {
            // A word after a point or a colon is a column or a marker, not a keyword: neither
            // "t.set" nor ":from" counts.
            out.commas << i;
        } else if (isWordStart(c) && (i == 0 || !(isWordChar(s[i - 1]) || s[i - 1] == QLatin1Char(':')
                                                 || s[i - 1] == QLatin1Char('.')))) {
            qsizetype j = i + 1;
            while (j < n && isWordChar(s[j]))
                ++j;
            // Words in parentheses are stepped over but not recorded, so the "from" and "where" of
            // a subquery do not disturb the outer statement.
            if (depth == 0) {
                const QString word = s.mid(i, j - i).toLower();
                if (wanted.contains(word))
                    out.words << qMakePair(i, word);
            }
            i = j;
            continue;
        }
        ++i;
    }
    return out;
}

} // namespace

UpdateParts splitUpdate(const QString &statement)
{
    UpdateParts out;
    const QString s = statement.trimmed();
    // "from" and "returning" are asked for only so that their presence spoils the count of three
    // words below, which turns such updates away.
    const TopLevel top = scanTopLevel(s, {QStringLiteral("update"), QStringLiteral("set"), QStringLiteral("where"),
                                          QStringLiteral("from"), QStringLiteral("returning")});
    // exactly: update T set ... where ...
    if (top.words.size() != 3 || top.words[0] != qMakePair(qsizetype(0), QStringLiteral("update"))
        || top.words[1].second != QLatin1String("set") || top.words[2].second != QLatin1String("where"))
        return out;
    const qsizetype set = top.words[1].first, where = top.words[2].first;
    // The numbers 6, 3 and 5 are the lengths of "update", "set" and "where". In "update t set a =
    // 1 where id = 3", "set" is at 9, so the table is the three characters from 6, trimmed to "t".
    out.table = s.mid(6, set - 6).trimmed();
    out.condition = s.mid(where + 5).trimmed();
    qsizetype from = set + 3;
    QList<qsizetype> ends;
    // Only commas between "set" and "where" part the assignments; the one in coalesce(a, 0) was
    // never listed, being in parentheses. The position of "where" closes the last assignment.
    for (qsizetype c : top.commas)
        if (c > set && c < where)
            ends << c;
    ends << where;
    for (qsizetype end : ends) {
        const QString assignment = s.mid(from, end - from);
        // The first = is the assignment and any later one belongs to the value: "f = x = 1" gives
        // column f and value "x = 1".
        const qsizetype eq = assignment.indexOf(QLatin1Char('='));
        if (eq < 0)
            return {};
        const QString column = assignment.left(eq).trimmed();
        // A qualified or quoted column, or a list in parentheses, gives up on the whole statement;
        // the fresh result drops the assignments gathered so far.
        if (!isPlainIdentifier(column))
            return {};
        out.assignments << qMakePair(column, assignment.mid(eq + 1).trimmed());
        from = end + 1;
    }
    out.valid = !out.table.isEmpty() && !out.condition.isEmpty();
    return out;
}

bool isPlainIdentifier(const QString &name)
{
    if (name.isEmpty() || name.size() > 63 || !(name[0].isLetter() || name[0] == QLatin1Char('_')))
        return false;
    for (QChar c : name) {
        // isLetterOrNumber also accepts accented letters, so the limit of 127 is what keeps the
        // name to ASCII.
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_')) || c.unicode() > 127)
            return false;
    }
    return true;
}

// Accepts a table with or without a schema: Public.Clienti becomes "public"."clienti". An empty
// name, or one with three parts, throws.
QString quotedTableName(const QString &name)
{
    const QStringList parts = name.trimmed().split(QLatin1Char('.'));
    if (parts.isEmpty() || parts.size() > 2)
        throw DataSetError(QStringLiteral("Numele de tabela nu este valid: \"%1\"").arg(name));
    QStringList quoted;
    for (const QString &p : parts) {
        if (!isPlainIdentifier(p))
            throw DataSetError(QStringLiteral("Numele de tabela nu este valid: \"%1\"").arg(name));
        // Quoting stops the server from folding case, so the name is put in lower case here. A
        // plain identifier holds no quote that would need doubling.
        quoted << QLatin1Char('"') + p.toLower() + QLatin1Char('"');
    }
    return quoted.join(QLatin1Char('.'));
}

} // namespace zv::data
