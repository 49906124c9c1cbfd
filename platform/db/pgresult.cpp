/*
 * Wraps one libpq result and reads it by row and by column index or name. The readers that take a
 * column name resolve it through requireColumn, which throws DbError for an unknown name, and then
 * work by index. The typed readers test for NULL first and convert the text anew on each call,
 * with nothing cached. Copies of a PgResult share the same handle.
 */
#include "pgresult.h"
#include "dberror.h"

#include <QDate>
#include <QDateTime>

#include <libpq-fe.h>

namespace zv::db {

namespace {
// Type oids of the server's built-in types (pg_type.h).
enum : Oid {
    // These are the types value() converts; a column of another type comes back as text.
    BoolOid = 16, Int8Oid = 20, Int2Oid = 21, Int4Oid = 23, OidOid = 26,
    Float4Oid = 700, Float8Oid = 701, NumericOid = 1700,
    DateOid = 1082, TimestampOid = 1114, TimestampTzOid = 1184,
};
} // namespace

// Takes ownership: the caller must not clear the result. The last copy calls PQclear, which
// ignores a null pointer.
PgResult::PgResult(pg_result *result) : m_result(result, PQclear) {}

int PgResult::rowCount() const { return m_result ? PQntuples(m_result.get()) : 0; }
int PgResult::columnCount() const { return m_result ? PQnfields(m_result.get()) : 0; }

QString PgResult::columnName(int column) const
{
    return QString::fromUtf8(PQfname(m_result.get(), column));
}

int PgResult::columnIndex(const QString &name) const
{
    if (!m_result)
        return -1;
    const QByteArray wanted = name.toUtf8();
    const int n = columnCount();
    for (int i = 0; i < n; ++i) {
        // Letter case is ignored, so "ID" finds a column reported as "id". Each read by name
        // repeats this scan.
        if (qstricmp(PQfname(m_result.get(), i), wanted.constData()) == 0)
            return i;
    }
    return -1;
}

unsigned PgResult::columnType(int column) const { return PQftype(m_result.get(), column); }

int PgResult::requireColumn(const QString &name) const
{
    const int c = columnIndex(name);
    // Stops a -1 from reaching libpq as a column number. An object without a result ends here too,
    // as columnIndex gives -1 for it.
    if (c < 0)
        throw DbError(QStringLiteral("Coloana %1 nu exista in rezultat").arg(name));
    return c;
}

bool PgResult::isNull(int row, int column) const
{
    return PQgetisnull(m_result.get(), row, column) != 0;
}

bool PgResult::isNull(int row, const QString &column) const { return isNull(row, requireColumn(column)); }

QString PgResult::text(int row, int column) const
{
    const int len = PQgetlength(m_result.get(), row, column);
    return QString::fromUtf8(PQgetvalue(m_result.get(), row, column), len);
}

QString PgResult::text(int row, const QString &column) const { return text(row, requireColumn(column)); }

const char *PgResult::textOrEmpty(int row, int column) const { return PQgetvalue(m_result.get(), row, column); }

QByteArrayView PgResult::bytes(int row, int column) const
{
    // The view points into the result's own memory, so it must not outlive the last PgResult
    // sharing that result.
    return QByteArrayView(PQgetvalue(m_result.get(), row, column), PQgetlength(m_result.get(), row, column));
}

std::optional<qlonglong> PgResult::toLongLong(int row, const QString &column) const
{
    const int c = requireColumn(column);
    if (isNull(row, c))
        return std::nullopt;
    bool ok = false;
    const qlonglong v = bytes(row, c).toByteArray().toLongLong(&ok);
    // Text that is not a whole number, such as "12.50", gives the same nullopt as NULL.
    if (!ok)
        return std::nullopt;
    return v;
}

std::optional<double> PgResult::toDouble(int row, const QString &column) const
{
    const int c = requireColumn(column);
    if (isNull(row, c))
        return std::nullopt;
    bool ok = false;
    const double v = bytes(row, c).toByteArray().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

std::optional<bool> PgResult::toBool(int row, const QString &column) const
{
    const int c = requireColumn(column);
    if (isNull(row, c))
        return std::nullopt;
    const QByteArrayView v = bytes(row, c);
    // Only the first character counts: "t", "true" and "1" give true, and other non-NULL text, the
    // empty one included, gives false.
    return !v.isEmpty() && (v[0] == 't' || v[0] == 'T' || v[0] == '1');
}

QVariant PgResult::value(int row, int column) const
{
    // Must come before the conversions: a NULL has empty text, which toInt() would turn into 0.
    if (isNull(row, column))
        return {};
    const QByteArray raw = bytes(row, column).toByteArray();
    switch (columnType(column)) {
    case BoolOid:
        return raw == "t";
    case Int2Oid:
    case Int4Oid:
        return raw.toInt();
    case Int8Oid:
    case OidOid:
        return raw.toLongLong();
    case Float4Oid:
    case Float8Oid:
    case NumericOid:
        return raw.toDouble();
    case DateOid:
        return QDate::fromString(QString::fromLatin1(raw), Qt::ISODate);
    case TimestampOid:
    case TimestampTzOid:
        // "2024-03-05 14:07:09.25" becomes "2024-03-05T14:07:09.25" before parsing. Dates and
        // timestamps need the server's ISO date style; text in another order gives an invalid
        // date.
        return QDateTime::fromString(QString::fromLatin1(raw).replace(QLatin1Char(' '), QLatin1Char('T')),
                                     Qt::ISODateWithMs);
    default:
        return QString::fromUtf8(raw);
    }
}

QVariant PgResult::value(int row, const QString &column) const { return value(row, requireColumn(column)); }

qlonglong PgResult::affectedRows() const
{
    // The count arrives as text, "3" after an update of three rows. A command without a count,
    // such as CREATE TABLE, gives empty text and so 0.
    return m_result ? QByteArray(PQcmdTuples(m_result.get())).toLongLong() : 0;
}

} // namespace zv::db
