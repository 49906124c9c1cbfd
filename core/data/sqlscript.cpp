/*
 * Searches an SQL script for a statement that begins, ends or divides a transaction. The script is
 * split into statements, the comments before each one's first word are dropped, and its first two
 * words are compared with the control words. The first match ends the search.
 */
#include "sqlscript.h"

#include <sqltext.h>

#include <QStringList>

namespace zv::core {

namespace {

/// The statement without the comments and blanks before its first word.
QString withoutLeadingComments(const QString &statement)
{
    qsizetype i = 0;
    const qsizetype n = statement.size();
    for (;;) {
        while (i < n && statement.at(i).isSpace())
            ++i;
        if (statement.mid(i, 2) == QLatin1String("--")) {
            while (i < n && statement.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (statement.mid(i, 2) == QLatin1String("/*")) {
            int depth = 0;
            do {
                if (statement.mid(i, 2) == QLatin1String("/*")) {
                    ++depth;
                    i += 2;
                } else if (statement.mid(i, 2) == QLatin1String("*/")) {
                    --depth;
                    i += 2;
                } else {
                    ++i;
                }
            } while (i < n && depth > 0);
        } else {
            return statement.mid(i);
        }
    }
}

QStringList firstWords(const QString &text, int count)
{
    QStringList words;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (words.size() < count && i < n) {
        while (i < n && text.at(i).isSpace())
            ++i;
        const qsizetype start = i;
        // Any other character ends a word, so `COMMIT;` gives `commit`, and a text starting with
        // `(` gives no words.
        while (i < n && (text.at(i).isLetter() || text.at(i) == QLatin1Char('_')))
            ++i;
        if (i == start)
            break;
        words << text.mid(start, i - start).toLower();
    }
    return words;
}

} // namespace

QString transactionControlStatement(const QString &script)
{
    for (const QString &statement : zv::data::splitStatements(script)) {
        const QString text = withoutLeadingComments(statement);
        const QStringList words = firstWords(text, 2);
        if (words.isEmpty())
            continue;
        const QString &first = words.first();
        const QString second = words.value(1);
        // `start` and `prepare` count only with `transaction` after them, since a plain PREPARE
        // makes a prepared statement.
        const bool control = first == u"begin" || first == u"commit" || first == u"end" || first == u"rollback"
                             || first == u"abort" || first == u"savepoint" || first == u"release"
                             || (first == u"start" && second == u"transaction")
                             || (first == u"prepare" && second == u"transaction");
        if (control)
            return text.simplified();
    }
    return {};
}

} // namespace zv::core
