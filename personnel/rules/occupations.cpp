/*
 * Reloads the occupation table from a script while accepting only a narrow set of statements.
 * liniiFisierCor splits the file into lines, and reincarcaCor has felLinieCor judge each of them
 * before the first one runs. felLinieCor works in two stages: tokens cuts the line up or gives up
 * on it, then Reader checks the tokens against the allowed grammar. The text sent to the server is
 * the trimmed line itself, not something rebuilt from tokens, so whatever the tokenizer lets
 * through must mean the same to the server.
 */
#include "occupations.h"

#include <boundedfile.h>

#include <dberror.h>
#include <pgconnection.h>

#include <QFile>

#include <optional>

namespace zv::personnel {

QString functieDinCor(const QString &denumire)
{
    // The cut counts UTF-16 units, and a shorter name is returned whole.
    return denumire.left(29);
}

namespace {

/// Blanks and control characters at both ends removed, as the script's lines are read.
QString trimmed(const QString &line)
{
    // The `b < e` and `e > b` guards let a line of blanks shrink to an empty text, which
    // felLinieCor reports as Goala.
    qsizetype b = 0, e = line.size();
    while (b < e && line.at(b).unicode() <= ' ')
        ++b;
    while (e > b && line.at(e - 1).unicode() <= ' ')
        --e;
    return line.mid(b, e - b);
}

// `text` holds the content without its quotes. A Word is stored in lower case, a QuotedWord as
// written.
struct Token {
    enum Kind { Word, QuotedWord, Number, Text, Symbol } kind;
    QString text;
};

/// The tokens of a line, or nothing when it holds what no reload statement needs (comments,
/// escape strings, dollar quotes, unclosed quotes, operators).
std::optional<QList<Token>> tokens(const QString &s)
{
    QList<Token> out;
    qsizetype i = 0;
    const qsizetype n = s.size();
    const auto wordChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    while (i < n) {
        const QChar c = s.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == u'\'') {
            QString t;
            ++i;
            for (;;) {
                if (i >= n)
                    return std::nullopt;
                if (s.at(i) == u'\'') {
                    // A doubled quote stands for one quote inside the text: 'a''b' is read as a'b.
                    if (i + 1 < n && s.at(i + 1) == u'\'') {
                        t += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                t += s.at(i++);
            }
            out.append({Token::Text, t});
        } else if (c == u'"') {
            // A doubled quote inside a quoted name is not joined: "a""b" becomes two names in a
            // row, which the grammar then refuses.
            const qsizetype end = s.indexOf(u'"', i + 1);
            if (end < 0)
                return std::nullopt;
            out.append({Token::QuotedWord, s.mid(i + 1, end - i - 1)});
            i = end + 1;
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && s.at(i + 1).isDigit())) {
            const qsizetype b = i;
            bool point = false;
            // A second point ends the number: 1.2.3 gives 1.2 and .3, and the line is refused
            // later because no comma stands between them.
            while (i < n && (s.at(i).isDigit() || (s.at(i) == u'.' && !point))) {
                point = point || s.at(i) == u'.';
                ++i;
            }
            // A number running into a letter, such as 1e5 or 12abc, makes the whole line foreign.
            if (i < n && wordChar(s.at(i)))
                return std::nullopt;
            out.append({Token::Number, s.mid(b, i - b)});
        } else if (c.isLetter() || c == u'_') {
            const qsizetype b = i;
            while (i < n && wordChar(s.at(i)))
                ++i;
            // a quote right after a word is a prefixed string (E'', U&'', B''): not a plain literal
            if (i < n && (s.at(i) == u'\'' || s.at(i) == u'&'))
                return std::nullopt;
            // Folding to lower case mirrors how PostgreSQL reads unquoted names, so COR matches
            // `cor` while the quoted "COR" does not.
            out.append({Token::Word, s.mid(b, i - b).toLower()});
        } else if (QStringLiteral("(),.;+-").contains(c)) {
            // "--" opens a comment
            if (c == u'-' && i + 1 < n && s.at(i + 1) == u'-')
                return std::nullopt;
            out.append({Token::Symbol, QString(c)});
            ++i;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

// A cursor over the tokens: word, symbol, identifier and literal step forward only on a match, so
// alternatives can be tried one after another. The list is held by reference and must outlive the
// reader.
class Reader {
public:
    explicit Reader(const QList<Token> &t) : m_t(t) {}
    bool word(const char *w)
    {
        if (m_i < m_t.size() && m_t[m_i].kind == Token::Word && m_t[m_i].text == QLatin1String(w)) {
            ++m_i;
            return true;
        }
        return false;
    }
    bool symbol(char c)
    {
        if (m_i < m_t.size() && m_t[m_i].kind == Token::Symbol && m_t[m_i].text == QString(QLatin1Char(c))) {
            ++m_i;
            return true;
        }
        return false;
    }
    /// An identifier, plain (folded) or quoted; `expected` when given must match.
    bool identifier(const char *expected = nullptr)
    {
        if (m_i >= m_t.size())
            return false;
        const Token &t = m_t[m_i];
        if (t.kind != Token::Word && t.kind != Token::QuotedWord)
            return false;
        // Only unquoted reserved words are refused; a quoted "select" is an ordinary name.
        if (t.kind == Token::Word && isReserved(t.text))
            return false;
        if (expected && t.text != QLatin1String(expected))
            return false;
        ++m_i;
        return true;
    }
    bool literal()
    {
        if (m_i >= m_t.size())
            return false;
        const Token &t = m_t[m_i];
        // A sign counts only directly before a number, and the two are consumed together as one
        // literal.
        if (t.kind == Token::Symbol && (t.text == QLatin1String("+") || t.text == QLatin1String("-"))) {
            if (m_i + 1 < m_t.size() && m_t[m_i + 1].kind == Token::Number) {
                m_i += 2;
                return true;
            }
            return false;
        }
        if (t.kind == Token::Number || t.kind == Token::Text) {
            ++m_i;
            return true;
        }
        return word("null") || word("true") || word("false") || word("default");
    }
    bool table()
    {
        const qsizetype start = m_i;
        if (identifier("public") && symbol('.') && identifier("cor"))
            return true;
        // The first attempt may already have consumed `public` and the point, so the position is
        // put back before the plain name is tried.
        m_i = start;
        return identifier("cor");
    }
    bool end()
    {
        // The semicolon is optional, hence the ignored result. Requiring the end of the tokens
        // after it refuses a second statement on the same line.
        symbol(';');
        return m_i == m_t.size();
    }

private:
    static bool isReserved(const QString &w)
    {
        static const QStringList reserved = {"select", "values", "default", "null", "true", "false", "from", "into",
                                             "where", "returning", "on", "with"};
        return reserved.contains(w);
    }
    const QList<Token> &m_t;
    qsizetype m_i = 0;
};

} // namespace

LinieCor felLinieCor(const QString &line)
{
    const QString s = trimmed(line);
    if (s.isEmpty())
        return LinieCor::Goala;
    const std::optional<QList<Token>> t = tokens(s);
    if (!t)
        return LinieCor::Straina;
    Reader r(*t);
    // Since the end must follow the table name, a delete with a WHERE clause is foreign.
    if (r.word("delete"))
        return r.word("from") && r.table() && r.end() ? LinieCor::Stergere : LinieCor::Straina;
    if (!r.word("insert") || !r.word("into") || !r.table())
        return LinieCor::Straina;
    if (r.symbol('(')) {
        do {
            if (!r.identifier())
                return LinieCor::Straina;
        } while (r.symbol(','));
        if (!r.symbol(')'))
            return LinieCor::Straina;
    }
    if (!r.word("values"))
        return LinieCor::Straina;
    // The outer loop reads rows, the inner one their values: (1,'a'),(2,'b') takes two outer
    // rounds of two literals each. Whether the value count fits the columns is left to the server.
    do {
        if (!r.symbol('('))
            return LinieCor::Straina;
        do {
            if (!r.literal())
                return LinieCor::Straina;
        } while (r.symbol(','));
        if (!r.symbol(')'))
            return LinieCor::Straina;
    } while (r.symbol(','));
    return r.end() ? LinieCor::Adaugare : LinieCor::Straina;
}

RezultatCor reincarcaCor(zv::db::PgConnection &db, const QStringList &lines, const std::function<void(int)> &pas)
{
    // This pass comes before the transaction, so a foreign line leaves the table untouched. It is
    // reported with an empty `eroare`, which tells it from a refusal by the server.
    for (int i = 0; i < lines.size(); ++i)
        if (felLinieCor(lines[i]) == LinieCor::Straina)
            return {false, i + 1, {}};
    zv::db::Transaction tx(db);
    // the table as the statements name it: the public nomenclature, whatever the search path
    db.exec(QStringLiteral("set local search_path to public"), {});
    for (int i = 0; i < lines.size(); ++i) {
        if (felLinieCor(lines[i]) != LinieCor::Goala) {
            try {
                // one statement each, with no parameters: the server refuses a second statement
                db.exec(trimmed(lines[i]), {});
            } catch (const zv::db::DbError &e) {
                // Returning here skips the commit, so the statements already run are undone with
                // the transaction.
                return {false, i + 1, e.message()};
            }
        }
        // Blank lines are reported too, so the count reaches `lines.size()`. The callback runs
        // while the transaction is still open.
        if (pas)
            pas(i + 1);
    }
    tx.commit();
    return {true, 0, {}};
}

QStringList liniiFisierCor(const QString &path)
{
    const zv::rtl::FileRead file = zv::rtl::readBoundedFile(path, zv::rtl::kMaxTextFileBytes);
    if (!file.ok())
        return {};
    QString text = QString::fromUtf8(file.bytes);
    // Line ends are unified first so that chopping one character removes a whole line end:
    // "a\r\nb\r\n" becomes the two lines a and b.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.endsWith(u'\n'))
        text.chop(1);
    // Splitting an empty text would give one empty line instead of none.
    if (text.isEmpty())
        return {};
    return text.split(u'\n');
}

} // namespace zv::personnel
