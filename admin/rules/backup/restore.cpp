/*
 * Replays the text dump of one company's schema into a company schema that already exists, which
 * may have another name. RestaurareDate questions the user, unpacks the archive through
 * BoundedScratch into a scratch file and passes that to restoreBackup. There the two header lines
 * are checked and the target's tables emptied; then one thread cuts the text into statements,
 * classifies and batches them, while the calling thread sends the batches over the connection. The
 * two threads share a queue guarded by one mutex. Only statement forms the classifier recognises
 * go on; the others raise RestoreRefused, and a database error during the replay becomes
 * RestoreFailed with the batch's text.
 */
#include "restore.h"

#include "backup.h"

#include <copyin.h>
#include <dberror.h>
#include <pgconnection.h>
#include <pgresult.h>
#include <programgroup.h>
#include <schemaname.h>

#include <QIODevice>
#include <QRegularExpression>
#include <QSet>

#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace zv::admin {

namespace {

const QString kCorrupt = QStringLiteral("Baza  de date este corupta!!");
const QString kForeign = QStringLiteral("Fisierul nu este o salvare a datelor unei firme.\nNu se pot restaura datele !");

[[noreturn]] void refuse(const QString &message)
{
    // toStdString gives UTF-8, and RestaurareDate decodes what() with fromUtf8, so both ends must
    // keep the same encoding for the message to stay readable.
    throw RestoreRefused(message.toStdString());
}

[[noreturn]] void refuseStatement(const QByteArray &statement)
{
    // Only the first 200 bytes are shown, because an INSERT can be very long; a UTF-8 character
    // cut at that point becomes a replacement character.
    refuse(kForeign + QStringLiteral("\n\n") + QString::fromUtf8(statement.left(200)));
}

// The cast keeps bytes of 128 and above positive, so parts of UTF-8 characters are not taken for
// blanks. Every control character up to 32 counts as one.
bool isSpace(char c) { return uchar(c) <= 32; }

/// A plain or double-quoted identifier at `at`; its name (unquoted, when asked for) and the
/// position after it.
bool readIdentifier(const QByteArray &s, qsizetype &at, QByteArray *name)
{
    if (name)
        name->clear();
    const char *p = s.constData();
    const qsizetype size = s.size();
    // Inside quotes a doubled quote stands for one: "a""b" gives the name a"b. An empty name or a
    // missing closing quote fails, and `at` moves only once the closing quote is found.
    if (at < size && p[at] == '"') {
        qsizetype length = 0;
        for (qsizetype i = at + 1; i < size; ++i) {
            if (p[i] == '"') {
                if (i + 1 < size && p[i + 1] == '"') {
                    if (name)
                        *name += '"';
                    ++length;
                    ++i;
                    continue;
                }
                at = i + 1;
                return length > 0;
            }
            if (name)
                *name += p[i];
            ++length;
        }
        return false;
    }
    qsizetype i = at;
    // Without quotes only lower case letters and underscore may begin a name, with digits and $
    // allowed after that. PostgreSQL folds unquoted names to lower case, so a name with capitals
    // has to arrive quoted.
    while (i < size && ((p[i] >= 'a' && p[i] <= 'z') || p[i] == '_' || (i > at && ((p[i] >= '0' && p[i] <= '9') || p[i] == '$'))))
        ++i;
    if (i == at)
        return false;
    if (name)
        *name = s.mid(at, i - at);
    at = i;
    return true;
}

// Moves `at` only on a full match. Callers rely on this to try alternatives one after another at
// the same position, and to ignore the result where a word is optional.
bool expect(const QByteArray &s, qsizetype &at, QByteArrayView text)
{
    if (s.size() - at < text.size() || std::memcmp(s.constData() + at, text.data(), size_t(text.size())) != 0)
        return false;
    at += text.size();
    return true;
}

/// A literal of pg_dump's INSERT values: a quoted text, a number, NULL, true or false; its
/// value in COPY's text form is appended to `copy`.
bool readValue(const QByteArray &s, qsizetype &at, QByteArray &copy)
{
    const char *p = s.constData();
    const qsizetype size = s.size();
    if (at >= size)
        return false;
    if (p[at] == '\'') {
        // Standard strings: a doubled quote is a quote, nothing else is an escape.
        qsizetype from = at + 1;
        // `from` marks the first byte not yet copied, so ordinary bytes go over in runs. For
        // 'a''b' the run a is copied at the first inner quote, one quote is added, `from` skips to
        // b, and the last quote copies b and ends the value.
        for (qsizetype i = at + 1; i < size; ++i) {
            const char c = p[i];
            if (c == '\'') {
                copy.append(p + from, i - from);
                if (i + 1 < size && p[i + 1] == '\'') {
                    copy += '\'';
                    from = ++i + 1;
                    continue;
                }
                at = i + 1;
                return true;
            }
            // In COPY's text form a tab ends a column, a line break ends a row and a backslash
            // starts an escape, so these bytes inside a value must be written as escapes or the
            // row would fall apart.
            if (c == '\\' || c == '\n' || c == '\r' || c == '\t') {
                copy.append(p + from, i - from);
                copy += '\\';
                copy += c == '\\' ? '\\' : c == '\n' ? 'n' : c == '\r' ? 'r' : 't';
                from = i + 1;
            }
        }
        return false;
    }
    // An unquoted NULL becomes \N. A quoted text '\N' has its backslash doubled by the branch
    // above, so the two stay distinct.
    if (expect(s, at, "NULL")) {
        copy += "\\N";
        return true;
    }
    for (const char *word : {"true", "false"}) {
        const qsizetype from = at;
        if (expect(s, at, word)) {
            copy.append(p + from, at - from);
            return true;
        }
    }
    // A number: [-+]digits[.digits][e[-+]digits]
    qsizetype i = at;
    // Each group of digits needs at least one digit: -12.5e+3 is read whole, while "1." and "2e"
    // are refused. `at` moves only when the entire number has been accepted.
    const auto digits = [&] {
        const qsizetype from = i;
        while (i < size && p[i] >= '0' && p[i] <= '9')
            ++i;
        return i > from;
    };
    if (i < size && (p[i] == '-' || p[i] == '+'))
        ++i;
    if (!digits())
        return false;
    if (i < size && p[i] == '.') {
        ++i;
        if (!digits())
            return false;
    }
    if (i < size && (p[i] == 'e' || p[i] == 'E')) {
        ++i;
        if (i < size && (p[i] == '-' || p[i] == '+'))
            ++i;
        if (!digits())
            return false;
    }
    copy.append(p + at, i - at);
    at = i;
    return true;
}

// The unquoted form uses the same alphabet as readIdentifier, so a name that was read there and
// written here can be read back unchanged. Other names are quoted, with inner quotes doubled.
QByteArray quotedIdentifier(const QByteArray &name)
{
    // Plain: [a-z_][a-z0-9_$]*
    bool plain = !name.isEmpty();
    for (qsizetype i = 0; plain && i < name.size(); ++i) {
        const char c = name[i];
        plain = (c >= 'a' && c <= 'z') || c == '_' || (i > 0 && ((c >= '0' && c <= '9') || c == '$'));
    }
    if (plain)
        return name;
    QByteArray q = name;
    q.replace('"', "\"\"");
    return '"' + q + '"';
}

} // namespace

// Gives the next statement, without its closing line break, or false at the end of the input. A
// statement ends at a line whose last visible byte is a semicolon outside quotes. A semicolon in
// the middle of a line does not split it, so two statements on one line arrive together and the
// classifier refuses them.
bool DumpStatementReader::next(QByteArray &statement)
{
    statement.clear();
    // Both flags outlive the line, so a text value with line breaks keeps its statement open even
    // when one of its lines ends in a semicolon.
    bool inText = false, inName = false;
    while (!m_input.atEnd()) {
        QByteArray line = m_input.readLine();
        ++m_line;
        // Blank lines, comments and meta-commands are recognised only between statements. Within
        // an open value a line starting with -- or a backslash is data and must be kept.
        if (statement.isEmpty()) {
            qsizetype b = 0, e = line.size();
            while (b < e && isSpace(line[b]))
                ++b;
            if (b == e || line.startsWith("--"))
                continue;
            // A psql meta-command ("\restrict <key>" of pg_dump 15.14 and later) is a line of
            // its own.
            if (line.startsWith('\\')) {
                statement = line.trimmed();
                return true;
            }
        }
        // the quotes of the line, found a run of other bytes at a time (the text ends in a NUL)
        for (const char *p = line.constData(), *end = p + line.size(); p < end; ++p) {
            // A doubled quote flips the flag twice and so leaves it as it was. A NUL inside the
            // line also stops strcspn, but it matches neither quote and the loop steps over it.
            p += std::strcspn(p, "'\"");
            if (p >= end)
                break;
            if (*p == '\'' && !inName)
                inText = !inText;
            else if (*p == '"' && !inText)
                inName = !inName;
        }
        statement += line;
        if (!inText && !inName) {
            qsizetype e = statement.size();
            while (e > 0 && isSpace(statement[e - 1]))
                --e;
            if (e > 0 && statement[e - 1] == ';') {
                // Only the line break goes, as \r\n or \n; the classifier compares whole
                // statements, up to the semicolon.
                if (statement.endsWith('\n'))
                    statement.chop(statement.endsWith("\r\n") ? 2 : 1);
                return true;
            }
        }
    }
    // Text left over means the file ended inside a statement, as a truncated dump does.
    if (!statement.trimmed().isEmpty())
        refuse(kCorrupt);
    return false;
}

// Reads the header's update of scheme_zovirav, whose columns must stand in the order of
// identityColumns(), and returns the unescaped values in that same order. The text is only parsed,
// not executed: restoreBackup writes the values itself as bound parameters. Any departure from the
// expected form refuses the file.
IdentityValues parseIdentityLine(const QByteArray &text, qsizetype *consumed)
{
    IdentityValues result;
    qsizetype at = 0;
    if (!expect(text, at, "update scheme_zovirav set "))
        refuse(kCorrupt);
    const QStringList &columns = identityColumns();
    for (qsizetype i = 0; i < columns.size(); ++i) {
        // The closing quote of one value belongs to the next head. For columns a and b the heads
        // are a =' and ', b = ', the first without a blank after the equals sign.
        const QByteArray head = (i == 0 ? QByteArray() : QByteArray("', ")) + columns[i].toLatin1() + (i == 0 ? " ='" : " = '");
        if (!expect(text, at, head.constData()))
            refuse(kCorrupt);
        QByteArray value;
        for (;; ++at) {
            if (at >= text.size())
                refuse(kCorrupt);
            const char c = text[at];
            // Two backslashes stand for one and two quotes for one; a single backslash is kept as
            // it is. A single quote ends the value, and `at` stays on it for the next head to
            // match.
            if (c == '\\' && at + 1 < text.size() && text[at + 1] == '\\') {
                value += '\\';
                ++at;
            } else if (c == '\'') {
                if (at + 1 < text.size() && text[at + 1] == '\'') {
                    value += '\'';
                    ++at;
                } else {
                    break;
                }
            } else {
                value += c;
            }
        }
        result.values << QString::fromUtf8(value);
    }
    // No id follows in the file: the line must end right here, and the row to change is chosen by
    // the caller's idFirma.
    if (!expect(text, at, "' where id = "))
        refuse(kCorrupt);
    // The result is ignored because the carriage return is optional; the line feed after it is
    // required.
    expect(text, at, "\r");
    if (!expect(text, at, "\n"))
        refuse(kCorrupt);
    // The offset just past the line feed, from which the caller goes on reading the dump.
    if (consumed)
        *consumed = at;
    return result;
}

namespace {

/// Classifies the statements of one dump: the schemas' names are made once, and an INSERT's
/// column list that is byte for byte the one checked for the statement before is not checked again.
class StatementClassifier {
public:
    StatementClassifier(const QString &recordedSchema, const QString &targetSchema)
        : m_recorded(recordedSchema.toUtf8()), m_target(targetSchema.toUtf8()), m_quotedTarget(quotedIdentifier(m_target))
    {
    }
    DumpStatement classify(const QByteArray &s);

private:
    // m_target must stay declared before m_quotedTarget, which the constructor computes from it;
    // members are initialised in the order of declaration.
    QByteArray m_recorded, m_target, m_quotedTarget;
    QByteArray m_checkedColumns; ///< the last column list found plain identifiers split by ", "
};

} // namespace

// For a single statement: a new classifier each time, so no column list is remembered between
// calls.
DumpStatement classifyStatement(const QByteArray &s, const QString &recordedSchema, const QString &targetSchema)
{
    return StatementClassifier(recordedSchema, targetSchema).classify(s);
}

// Recognises a statement by its beginning, checks it to its last byte and returns its kind with
// the text to replay. Names must carry the recorded schema, which is replaced by the target.
// TriggerSwitch and MetaCommand come back without text, as nothing is replayed for them. What fits
// no form throws, so the function has no return at its end.
DumpStatement StatementClassifier::classify(const QByteArray &s)
{
    const QByteArray &recorded = m_recorded;
    const QByteArray &target = m_target;
    qsizetype at = 0;
    QByteArray schema, name;
    // The INSERTs first: they are nearly all of a dump.
    if (expect(s, at, "INSERT INTO ")) {
        if (!readIdentifier(s, at, &schema) || schema != recorded || !expect(s, at, ".") || !readIdentifier(s, at, &name))
            refuseStatement(s);
        const qsizetype rest = at;
        // The column list, then the values, each a literal: nothing else may run.
        if (!expect(s, at, " ("))
            refuseStatement(s);
        const qsizetype columnsFrom = at;
        const qsizetype known = m_checkedColumns.size();
        // The byte after the known list must be the closing bracket. Otherwise, after "a, b", a
        // list "a, b, c" would match on its first bytes alone; with the test it takes the full
        // check and becomes the remembered list.
        if (known > 0 && s.size() - at > known && s[at + known] == ')'
            && std::memcmp(s.constData() + at, m_checkedColumns.constData(), std::size_t(known)) == 0) {
            at += known;
        } else {
            do {
                if (!readIdentifier(s, at, nullptr))
                    refuseStatement(s);
            } while (expect(s, at, ", "));
            m_checkedColumns = s.mid(columnsFrom, at - columnsFrom);
        }
        const qsizetype columnsTo = at;
        if (!expect(s, at, ") VALUES ("))
            refuseStatement(s);
        QByteArray row;
        row.reserve(s.size() - at + 16);
        do {
            if (!readValue(s, at, row))
                refuseStatement(s);
            // Each value is followed by a tab, and the last tab is then turned into the line feed
            // that ends a COPY row: (1, 'x', NULL) becomes 1, tab, x, tab, \N, line feed. At least
            // one value has been read, so the row is not empty.
            row += '\t';
        } while (expect(s, at, ", "));
        row.back() = '\n';
        // Nothing may follow the semicolon, which shuts out a second statement on the same line.
        if (!expect(s, at, ");") || at != s.size())
            refuseStatement(s);
        // The INSERT with the target's name serves as readable text for a failed batch;
        // restoreBackup sends copyRow instead. Everything after the table's name is taken over
        // byte for byte, and 12 is the length of "INSERT INTO ".
        QByteArray rewritten;
        const QByteArray table = quotedIdentifier(name);
        rewritten.reserve(12 + m_quotedTarget.size() + 1 + table.size() + s.size() - rest);
        rewritten.append("INSERT INTO ").append(m_quotedTarget).append('.').append(table).append(s.constData() + rest, s.size() - rest);
        DumpStatement d{DumpStatement::Insert, QString::fromUtf8(name), std::move(rewritten), {}, {}};
        d.columns = s.mid(columnsFrom, columnsTo - columnsFrom);
        d.copyRow = std::move(row);
        return d;
    }
    if (s.startsWith("SET ")) {
        static const QRegularExpression setting(QStringLiteral(
            "^SET (statement_timeout|lock_timeout|idle_in_transaction_session_timeout|transaction_timeout|client_encoding|"
            "standard_conforming_strings|check_function_bodies|xmloption|client_min_messages|row_security|"
            "default_tablespace|default_table_access_method) = ('[A-Za-z0-9_]*'|[A-Za-z0-9_]+);$"));
        // The value must be one plain word, quoted or not. A setting that passes is made local:
        // "SET row_security = off;" becomes "SET LOCAL row_security = off;".
        if (const QRegularExpressionMatch m = setting.match(QString::fromUtf8(s)); m.hasMatch()) {
            // Names and values are handled as UTF-8 bytes from here to the server, so a dump in
            // another encoding would be misread.
            if (m.captured(1) == QLatin1String("client_encoding") && m.captured(2).compare(QLatin1String("'UTF8'"), Qt::CaseInsensitive) != 0)
                refuseStatement(s);
            // With this setting off a backslash in a quoted text would be an escape, while
            // readValue takes it as an ordinary character.
            if (m.captured(1) == QLatin1String("standard_conforming_strings") && m.captured(2) != QLatin1String("on"))
                refuseStatement(s);
            // Within the restore's transaction only: the connection's own settings come back after it.
            return {DumpStatement::Setting, {}, "SET LOCAL " + s.mid(4), {}, {}};
        }
        refuseStatement(s);
    }
    if (s.startsWith('\\')) {
        static const QRegularExpression meta(QStringLiteral("^\\\\(un)?restrict [A-Za-z0-9]+$"));
        if (meta.match(QString::fromUtf8(s)).hasMatch())
            return {DumpStatement::MetaCommand, {}, {}, {}, {}};
        refuseStatement(s);
    }
    // The last argument turns from false to true, which limits the empty search path to the
    // transaction. While it holds, tables are found only with their schema in front, hence the
    // full names in the later statements.
    if (s == "SELECT pg_catalog.set_config('search_path', '', false);")
        return {DumpStatement::SearchPath, {}, "SELECT pg_catalog.set_config('search_path', '', true);", {}, {}};

    if (expect(s, at, "SELECT pg_catalog.setval('")) {
        if (!readIdentifier(s, at, &schema) || schema != recorded || !expect(s, at, ".") || !readIdentifier(s, at, &name)
            || !expect(s, at, "', "))
            refuseStatement(s);
        static const QRegularExpression tail(QStringLiteral("^[0-9]+, (true|false)\\);$"));
        const QByteArray rest = s.mid(at);
        if (!tail.match(QString::fromLatin1(rest)).hasMatch())
            refuseStatement(s);
        // The qualified name stands inside a text literal, so after the quoting of identifiers its
        // apostrophes must be doubled as well.
        QByteArray qualified = quotedIdentifier(target) + '.' + quotedIdentifier(name);
        qualified.replace('\'', "''");
        return {DumpStatement::SequenceValue, QString::fromUtf8(name), "SELECT pg_catalog.setval('" + qualified + "', " + rest, {}, {}};
    }
    if (expect(s, at, "ALTER TABLE ")) {
        // ONLY may be present or not, so the result is not looked at.
        expect(s, at, "ONLY ");
        if (!readIdentifier(s, at, &schema) || schema != recorded || !expect(s, at, ".") || !readIdentifier(s, at, &name))
            refuseStatement(s);
        const QByteArray rest = s.mid(at);
        if (rest != " DISABLE TRIGGER ALL;" && rest != " ENABLE TRIGGER ALL;")
            refuseStatement(s);
        // The dump's own trigger switches are recognised but carry no text: restoreBackup turns
        // triggers off and on itself, around the whole replay.
        return {DumpStatement::TriggerSwitch, QString::fromUtf8(name), {}, {}, {}};
    }
    refuseStatement(s);
}

// Ordinary and partitioned tables of the schema, sorted by name; views, indexes and sequences are
// left out. An empty list means that the schema has no tables or does not exist.
QStringList companyTables(zv::db::PgConnection &db, const QString &schema)
{
    const zv::db::PgResult r = db.exec(QStringLiteral("select c.relname from pg_class c join pg_namespace n on n.oid = c.relnamespace"
                                                      " where n.nspname = $1 and c.relkind in ('r', 'p') order by c.relname"),
                                       {schema});
    QStringList tables;
    for (int i = 0; i < r.rowCount(); ++i)
        tables << r.text(i, 0);
    return tables;
}

// Needs an input that can seek and a target with tables. The header is checked before the database
// is changed; the emptying, the replay and the new identity then share one transaction, so
// tx.commit() is reached only if all of them succeed. The result holds the schema named in the
// file and the name and month read back from the company's row.
RestoredCompany restoreBackup(zv::db::PgConnection &db, QIODevice &input, const QString &targetSchema, qint64 idFirma,
                              const RestoreOptions &options)
{
    if (!zv::schema::isCompanySchemaName(targetSchema))
        throw std::invalid_argument("not a company schema");
    // The file's lines: fewer than 100 cannot be a company's backup.
    input.seek(0);
    // Starting at 1 counts a last line without a line break: 99 line breaks make 100 lines, just
    // enough. The total also serves as the upper end of the progress.
    qint64 lines = 1;
    {
        char buffer[65536];
        for (qint64 n; (n = input.read(buffer, sizeof buffer)) > 0;)
            lines += std::count(buffer, buffer + n, '\n');
    }
    if (lines < 100)
        refuse(kCorrupt);

    input.seek(0);
    const QByteArray first = input.readLine();
    if (!first.startsWith("--"))
        refuse(kCorrupt);
    // "--zovirav12\r\n" loses its dashes, then everything from the carriage return, leaving
    // zovirav12; trimming handles a line that ends in \n alone. At most 99 bytes are considered.
    QByteArray recordedBytes = first.mid(2, 99);
    if (const qsizetype cr = recordedBytes.indexOf('\r'); cr >= 0)
        recordedBytes.truncate(cr);
    recordedBytes = recordedBytes.trimmed();
    RestoredCompany restored;
    restored.recordedSchema = QString::fromUtf8(recordedBytes);
    if (!zv::schema::isCompanySchemaName(restored.recordedSchema))
        refuse(kCorrupt);

    // The identity line, which a value with line breaks spreads over several lines.
    const qint64 identityStart = input.pos();
    // One MiB is read at once, so the identity must end within it. The read runs into the
    // statements behind, which is why the position is set back to just after the identity.
    const QByteArray head = input.read(1 << 20);
    qsizetype consumed = 0;
    const IdentityValues identity = parseIdentityLine(head, &consumed);
    input.seek(identityStart + consumed);

    const QStringList tables = companyTables(db, targetSchema);
    if (tables.isEmpty())
        refuse(QStringLiteral("Firma deschisa nu are tabele."));
    // This set and the one of the sequences are complete before the second thread starts and only
    // read afterwards, so they need no lock.
    const QSet<QString> tableSet(tables.begin(), tables.end());
    QSet<QString> sequences;
    {
        const zv::db::PgResult r = db.exec(QStringLiteral("select c.relname from pg_class c join pg_namespace n on n.oid = c.relnamespace"
                                                          " where n.nspname = $1 and c.relkind = 'S'"), {targetSchema});
        for (int i = 0; i < r.rowCount(); ++i)
            sequences << r.text(i, 0);
    }
    const QString schemaQ = db.quoteIdentifier(targetSchema);
    QStringList qualified;
    for (const QString &t : tables)
        qualified << schemaQ + QLatin1Char('.') + db.quoteIdentifier(t);
    // Tables with triggers of their own: those are switched off for the replay.
    QStringList withTriggers;
    {
        const zv::db::PgResult r = db.exec(
            QStringLiteral("select distinct c.relname from pg_trigger g join pg_class c on c.oid = g.tgrelid"
                           " join pg_namespace n on n.oid = c.relnamespace where n.nspname = $1 and not g.tgisinternal"),
            {targetSchema});
        for (int i = 0; i < r.rowCount(); ++i)
            withTriggers << schemaQ + QLatin1Char('.') + db.quoteIdentifier(r.text(i, 0));
    }

    // The tables belong to the owner of the companies: a user who is no administrator of the
    // server empties them (their triggers off) through the owner's function.
    const bool throughOwner =
        !zv::schema::isSuperuser(db)
        && db.scalar(QStringLiteral("select to_regprocedure('public.restaurare_firma(text,boolean)') is not null")).toBool();
    // TRUNCATE, the switching of triggers and the rows all belong to this transaction, and the
    // dump's SET LOCAL values end with it.
    zv::db::Transaction tx(db);
    // When the function does not exist, to_regprocedure gives null and the direct statements below
    // are used, whoever the user is.
    if (throughOwner) {
        db.exec(QStringLiteral("select public.restaurare_firma($1, true)"), {targetSchema});
    } else {
        // USER leaves out the internal triggers behind foreign keys, so those constraints are
        // still checked during the replay.
        for (const QString &t : withTriggers)
            db.exec(QStringLiteral("ALTER TABLE %1 DISABLE TRIGGER USER").arg(t));
        // All tables go into one command, because PostgreSQL refuses to truncate a table that
        // another one references unless both are named together.
        db.exec(QStringLiteral("TRUNCATE %1").arg(qualified.join(QStringLiteral(", "))));
    }

    // A batch: the statements as they are replayed (kept for the administrator when the server
    // refuses one) and the steps that send them, each either statements as one command text or
    // the rows of consecutive INSERTs into one table with the same columns as one COPY. The
    // file is read and its statements checked and turned into batches on a thread of its own,
    // while the connection sends the batch before: the server stores one batch's rows as the
    // next is made. Batches go to the server in the file's order; a statement refused, or a
    // batch the server refuses, stops the replay where it would have stopped one at a time.
    struct Step {
        // With `copy` set, sql is the COPY command and rows its data; otherwise sql holds one or
        // more complete statements and rows stays empty.
        bool copy = false;
        QByteArray sql;
        QByteArray rows;
        // Set for COPY steps only, and compared, like `columns`, with the next INSERT to decide
        // whether its row can join the step.
        QString table;
        QByteArray columns;
    };
    struct Batch {
        QByteArray text;
        std::vector<Step> steps;
        // The reader's line count when the batch was handed over, used for the progress.
        qint64 line = 0;
        bool last = false; ///< the statements after the last full batch
    };
    // Guards ready, spare, finished, stop and failure. The condition variable is signalled when
    // ready, finished or stop changes; nobody waits for spare.
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::unique_ptr<Batch>> ready, spare;
    bool finished = false, stop = false;
    std::exception_ptr failure;
    constexpr std::size_t kAhead = 2; // batches made ahead of the one being sent
    // Runs on the second thread and does not touch `db`, which the calling thread is using
    // meanwhile; identifiers are therefore quoted by quotedIdentifier. In return, `input` is left
    // to this thread until it ends.
    const auto make = [&] {
        StatementClassifier classifier(restored.recordedSchema, targetSchema);
        DumpStatementReader reader(input);
        QByteArray statement;
        QString allowedTable; // the last table found in the open company
        std::unique_ptr<Batch> batch;
        int counted = 0;
        // hands the batch made to the sender; false when the sender has stopped
        const auto handOn = [&](bool last) {
            std::unique_lock lock(mutex);
            // With two batches waiting, the maker pauses until the sender takes one. At most four
            // exist at a time: one being made, two waiting and one being sent.
            changed.wait(lock, [&] { return stop || ready.size() < kAhead; });
            if (stop)
                return false;
            batch->line = reader.line();
            batch->last = last;
            // The move leaves `batch` empty, so fresh() has to run before another statement is
            // added.
            ready.push_back(std::move(batch));
            changed.notify_all();
            return true;
        };
        const auto fresh = [&] {
            {
                const std::lock_guard lock(mutex);
                if (!spare.empty()) {
                    batch = std::move(spare.front());
                    spare.pop_front();
                }
            }
            // A new batch is made only when no sent one has come back yet.
            if (!batch)
                batch = std::make_unique<Batch>();
            // the text of a batch sent is used again: its memory is not taken afresh
            batch->text.resize(0);
            batch->steps.clear();
            counted = 0;
        };
        fresh();
        while (reader.next(statement)) {
            DumpStatement d = classifier.classify(statement);
            switch (d.kind) {
            case DumpStatement::TriggerSwitch:
            case DumpStatement::MetaCommand:
                continue;
            case DumpStatement::Insert:
                // INSERTs for one table usually follow each other, so the set is searched only
                // when the name changes.
                if (d.table != allowedTable) {
                    if (!tableSet.contains(d.table))
                        refuse(QStringLiteral("Tabela %1 nu exista in firma deschisa.\nNu se pot restaura datele !").arg(d.table));
                    allowedTable = d.table;
                }
                // Rows of these two tables are checked like the others, but are neither put into
                // the batch nor counted.
                if (d.table == QLatin1String("utilizatori") || d.table == QLatin1String("sarbatori"))
                    continue;
                ++counted;
                break;
            case DumpStatement::SequenceValue:
                if (!sequences.contains(d.table))
                    refuse(QStringLiteral("Secventa %1 nu exista in firma deschisa.\nNu se pot restaura datele !").arg(d.table));
                break;
            default:
                break;
            }
            batch->text += d.rewritten;
            batch->text += "\r\n";
            std::vector<Step> &steps = batch->steps;
            if (d.kind == DumpStatement::Insert) {
                // Only neighbouring rows are joined, which keeps the file's order: rows for a, a,
                // b, a make three COPY steps. A different column list also starts a new step,
                // since one COPY has a single list.
                if (steps.empty() || !steps.back().copy || steps.back().table != d.table || steps.back().columns != d.columns) {
                    Step step;
                    step.copy = true;
                    step.table = d.table;
                    step.columns = d.columns;
                    // The column list goes in as it stands, because the classifier has found it to
                    // be identifiers separated by commas.
                    step.sql = "COPY " + quotedIdentifier(targetSchema.toUtf8()) + '.' + quotedIdentifier(d.table.toUtf8()) + " ("
                               + d.columns + ") FROM STDIN";
                    steps.push_back(std::move(step));
                }
                steps.back().rows += d.copyRow;
            } else {
                if (steps.empty() || steps.back().copy)
                    steps.emplace_back();
                steps.back().sql += d.rewritten;
                steps.back().sql += "\r\n";
            }
            // Only counted INSERTs fill a batch. With a batchSize of 100, 250 of them make two
            // full batches and a last one of 50, which also takes any sequence values that follow.
            if (counted >= options.batchSize) {
                // False means that the sender has given up; its own exception is already on its
                // way, so this thread ends without a failure.
                if (!handOn(false))
                    return;
                fresh();
            }
        }
        if (!batch->steps.empty())
            handOn(true);
    };
    // An exception that left the thread's function would end the program, so it is stored and
    // thrown again on the calling thread. The lock in the handler is released before the second
    // one is taken, as the mutex is not recursive.
    std::jthread maker([&] {
        try {
            make();
        } catch (...) {
            const std::lock_guard lock(mutex);
            failure = std::current_exception();
        }
        const std::lock_guard lock(mutex);
        // Set after `failure`, so a sender that sees `finished` also sees what went wrong.
        finished = true;
        changed.notify_all();
    });
    // Whatever ends the replay, the thread making the batches stops before the transaction goes.
    struct Stopper {
        std::mutex &mutex;
        std::condition_variable &changed;
        bool &stop;
        std::jthread &maker;
        // A std::jthread joins by itself but knows nothing of `stop`, so a maker waiting for room
        // in the queue would keep the join from ending. The lock is released before the join
        // because the maker needs the mutex to finish.
        ~Stopper()
        {
            {
                const std::lock_guard lock(mutex);
                stop = true;
                changed.notify_all();
            }
            if (maker.joinable())
                maker.join();
        }
    } stopper{mutex, changed, stop, maker};
    for (;;) {
        std::unique_ptr<Batch> batch;
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return !ready.empty() || finished; });
            // The queue is emptied before `failure` is looked at, so the batches made ahead of a
            // refused statement are still sent first.
            if (ready.empty()) {
                if (failure)
                    std::rethrow_exception(failure);
                break;
            }
            batch = std::move(ready.front());
            ready.pop_front();
            // Wakes the maker, which may be waiting for room.
            changed.notify_all();
        }
        try {
            // Sending happens without the lock, so the next batch can be made in the meantime.
            for (const Step &step : batch->steps) {
                if (step.copy)
                    zv::db::copyIn(db, QString::fromUtf8(step.sql), step.rows);
                else
                    db.exec(QString::fromUtf8(step.sql));
            }
        } catch (const zv::db::DbError &e) {
            // The exception carries the text of the whole batch, not only of the step that failed.
            throw RestoreFailed(e.message(), std::move(batch->text));
        }
        // Copied before the batch goes to `spare`, from where the maker may take it and change it
        // at once.
        const qint64 line = batch->line;
        const bool last = batch->last;
        {
            const std::lock_guard lock(mutex);
            spare.push_back(std::move(batch));
        }
        if (last)
            continue;
        // The reader counts from behind the header, so its two lines are added.
        if (options.progress)
            options.progress(2 + line, lines);
        if (options.processEvents)
            options.processEvents();
    }
    // Only a replay that ran to its end gets here, and the triggers are back on before the commit.
    if (throughOwner) {
        db.exec(QStringLiteral("select public.restaurare_firma($1, false)"), {targetSchema});
    } else {
        for (const QString &t : withTriggers)
            db.exec(QStringLiteral("ALTER TABLE %1 ENABLE TRIGGER USER").arg(t));
    }

    // The company's identity and working month, on the open company's row, as bound values.
    const zv::db::PgResult present = db.exec(QStringLiteral("select column_name::text, data_type::text from information_schema.columns"
                                                            " where table_schema = 'public' and table_name = 'scheme_zovirav'"));
    QHash<QString, QString> types;
    for (int i = 0; i < present.rowCount(); ++i)
        types.insert(present.text(i, 0), present.text(i, 1));
    QStringList assignments;
    QVariantList values;
    const QStringList &columns = identityColumns();
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const auto type = types.constFind(columns[i]);
        // A column that the server's table does not have is skipped together with its value.
        if (type == types.constEnd())
            continue;
        // The index ties the value to its column, since parseIdentityLine used the same list. The
        // parameter's number follows the values actually added: with columns a, b, c and b
        // missing, a is $1, c is $2 and the id $3.
        values << identity.values.value(i);
        const QString p = QStringLiteral("$%1").arg(values.size());
        // Types other than text cannot take an empty string, so it becomes null before the cast;
        // an integer column gets cast(nullif($2, '') as integer).
        if (type->startsWith(QLatin1String("character")) || *type == QLatin1String("text"))
            assignments << QStringLiteral("%1 = %2").arg(columns[i], p);
        else
            assignments << QStringLiteral("%1 = cast(nullif(%2, '') as %3)").arg(columns[i], p, *type);
    }
    values << idFirma;
    db.exec(QStringLiteral("update public.scheme_zovirav set %1 where id = $%2").arg(assignments.join(QStringLiteral(", "))).arg(values.size()),
            values);
    tx.commit();
    if (options.progress)
        options.progress(lines, lines);

    // Read from the table after the commit, so the caller gets what was stored. Without exactly
    // one row, these three fields keep their initial values.
    const zv::db::PgResult row = db.exec(QStringLiteral("select coalesce(numefirma, ''), luna, anul from public.scheme_zovirav where id = $1"),
                                         {idFirma});
    if (row.rowCount() == 1) {
        restored.numefirma = row.text(0, 0);
        restored.luna = row.text(0, 1).toInt();
        restored.anul = row.text(0, 2).toInt();
    }
    return restored;
}

} // namespace zv::admin

#include <bzip2.h>
#include <connectionloss.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace zv::admin {

namespace {

/// The scratch file of a restore, written by the decompressor: it stops at `bound` bytes, and as
/// soon as the text does not begin as a backup does (its first line the company's schema, its
/// second the company's identity), so that a crafted file never fills the disc.
class BoundedScratch : public QIODevice {
public:
    // The reason writeData returned -1. The decompressor reports a Bzip2Error whatever the cause,
    // and RestaurareDate chooses its message by this value.
    enum class Stop { None, Bound, NotABackup, WriteFailed };

    // The device opens itself so that it can be written to at once. The target is only referred to
    // and must outlive it.
    BoundedScratch(QIODevice &target, qint64 bound) : m_target(target), m_bound(bound) { open(QIODevice::WriteOnly); }
    Stop stop() const { return m_stop; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        // Tested before anything is written: a chunk that would cross the bound is refused whole,
        // so the target does not grow past it.
        if (m_written + size > m_bound) {
            m_stop = Stop::Bound;
            return -1;
        }
        // The beginning is collected whatever the size of the chunks and checked again with each
        // one until it is full. This precedes the write, so a chunk that fails does not reach the
        // target.
        if (m_head.size() < kHead) {
            m_head.append(data, qMin<qint64>(size, kHead - m_head.size()));
            if (!headCanBeABackup()) {
                m_stop = Stop::NotABackup;
                return -1;
            }
        }
        if (m_target.write(data, size) != size) {
            m_stop = Stop::WriteFailed;
            return -1;
        }
        m_written += size;
        return size;
    }

private:
    // Room for a first line of up to 133 bytes, its line feed and the 26 bytes compared in the
    // second line.
    static constexpr qsizetype kHead = 160;
    /// What has arrived of the first line ("--zovirav" and digits) and of the second ("update
    /// scheme_zovirav set ") agrees with a backup.
    bool headCanBeABackup() const
    {
        static const QByteArray first = "--zovirav";
        static const QByteArray second = "update scheme_zovirav set ";
        const qsizetype end = m_head.indexOf('\n');
        const QByteArray line = end < 0 ? m_head : m_head.left(end);
        // Only as many bytes as have arrived are compared: after "--zo" the answer is still yes,
        // and the next chunk decides further.
        if (!first.startsWith(line.left(first.size())))
            return false;
        // After the prefix only digits may follow, and a carriage return only as the last byte.
        for (qsizetype i = first.size(); i < line.size(); ++i)
            if (!(line[i] >= '0' && line[i] <= '9') && !(line[i] == '\r' && i == line.size() - 1))
                return false;
        // Without a line feed yet, the line may still grow, but must stay below 64 bytes.
        if (end < 0)
            return line.size() < 64;
        // Empty when the chunk ended at the line feed, and an empty beginning agrees with any
        // text.
        const QByteArray next = m_head.mid(end + 1, second.size());
        return second.startsWith(next);
    }

    QIODevice &m_target;
    qint64 m_bound;
    qint64 m_written = 0;
    QByteArray m_head;
    Stop m_stop = Stop::None;
};

} // namespace

// The most bytes that an archive of this size may unpack to: for 5000 bytes, 67108864 + 5000000 =
// 72108864.
qint64 decompressionBound(qint64 fileSize)
{
    // A backup is text that bzip2 packs well, never by a thousand to one beyond a first 64 MiB.
    return (qint64(64) << 20) + fileSize * 1000;
}

// Returns true only after the restore has been committed. Refusals, a cancelled choice and the
// failures caught below give false, while other exceptions, such as the one for a scratch file
// that cannot be created, go to the caller.
bool RestaurareDate(zv::db::PgConnection &db, const QString &schema, qint64 idFirma, bool administrare,
                    RestoreServices &services)
{
    if (!administrare) {
        services.intrebari.spune(QStringLiteral("Nu aveti drepturi pentru a accesa aceasta prelucrare !"));
        return false;
    }
    const std::optional<QString> file = services.chooseFile ? services.chooseFile() : std::nullopt;
    if (!file || file->isEmpty())
        return false;
    // A file that is not there, or cannot be read, is said before any question.
    QFile backup(*file);
    if (!QFileInfo(*file).isFile() || !backup.open(QIODevice::ReadOnly)) {
        services.intrebari.spune(QStringLiteral("Fisierul %1 nu exista sau nu poate fi citit.\nNu se pot restaura datele !").arg(*file));
        return false;
    }
    const auto ask = [&services](const char *text) { return services.intrebari.raspuns(QString::fromLatin1(text)); };
    // The second question must be answered with No, so a user who clicks Yes each time stops
    // there. The first answer that does not fit ends the dialogue with nothing changed.
    if (ask("Sunteti sigur/a ca doriti sa restaurati baza de date selectata?") != true
        || ask("Apasati NO pentru a continua!!!") != false
        || ask("Sunteti sigur/a ca doriti sa continuati restaurarea?") != true)
        return false;

    struct Enable {
        // Enables the caller's controls again on every exit, exceptions included.
        RestoreServices &s;
        ~Enable()
        {
            if (s.setEnabled)
                s.setEnabled(true);
        }
    } enable{services};
    if (services.setEnabled)
        services.setEnabled(false);

    // The company's data in clear: an owner-only scratch file, removed on every way out.
    QTemporaryFile scratch(QDir(QDir::tempPath()).filePath(QStringLiteral("zvrestXXXXXX")));
    if (!scratch.open())
        throw std::runtime_error(QStringLiteral("Nu se poate crea fisierul temporar: %1").arg(scratch.errorString()).toStdString());
    scratch.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Declared after `scratch`, which it refers to, and so destroyed before it.
    BoundedScratch bounded(scratch, decompressionBound(backup.size()));
    try {
        Tbzip2 decompressor;
        if (services.prepareDecompressor)
            services.prepareDecompressor(decompressor);
        // The whole archive is unpacked before the database is touched, so a damaged file is found
        // while the company's data is still in place.
        decompressor.Decomprima(backup, bounded);
    } catch (const Bzip2Error &) {
        if (bounded.stop() == BoundedScratch::Stop::WriteFailed)
            services.intrebari.spune(QStringLiteral("Nu este spatiu pe disc in dosarul temporar (%1) pentru restaurare: %2\n"
                                               "Nu se pot restaura datele !")
                                    .arg(QDir::tempPath(), scratch.errorString()));
        else if (bounded.stop() == BoundedScratch::Stop::Bound)
            services.intrebari.spune(QStringLiteral("Fisierul %1 se dezarhiveaza la mai mult decat poate tine o salvare; nu este o "
                                               "salvare a programului.\nNu se pot restaura datele !").arg(*file));
        else
            services.intrebari.spune(QStringLiteral("Baza de date este corupta !\nNu se pot restaura datele !"));
        return false;
    }
    // The file is buffered, so a full disc may show only now, after every write has reported
    // success.
    if (!scratch.flush()) {
        services.intrebari.spune(QStringLiteral("Nu este spatiu pe disc in dosarul temporar (%1) pentru restaurare: %2\n"
                                           "Nu se pot restaura datele !")
                                .arg(QDir::tempPath(), scratch.errorString()));
        return false;
    }
    // Called only once the archive is unpacked; with a damaged one the tables stay open.
    if (services.closeTables)
        services.closeTables();

    RestoredCompany restored;
    try {
        // restoreBackup moves to the start of the scratch file itself, so its position after
        // writing does not matter.
        restored = restoreBackup(db, scratch, schema, idFirma, services.options);
    } catch (const RestoreRefused &e) {
        services.intrebari.spune(QString::fromUtf8(e.what()));
        return false;
    } catch (const RestoreFailed &e) {
        // The failed batch, for the administrator: in the program's folder, readable by its user only.
        const QString path = QDir(services.folder).filePath(QStringLiteral("rest_err.txt"));
        // NewOnly fails on an existing file, so the earlier one is removed first; the permissions
        // then hold from the moment of creation. If the file cannot be made, the user still gets
        // the message below.
        QFile::remove(path);
        QFile err(path);
        if (err.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            err.write(e.batch);
        services.intrebari.spune(zv::db::isBroken(db) ? zv::db::ConnectionLostError::lostText() : QStringLiteral("Eroare !!!!"));
        return false;
    } catch (const zv::db::ConnectionLostError &e) {
        services.intrebari.spune(e.message());
        return false;
    }
    // Runs before Enable's destructor, so the controls are still disabled during this call.
    if (services.restored)
        services.restored(restored);
    return true;
}

} // namespace zv::admin
