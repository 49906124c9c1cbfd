#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

struct pg_result;

namespace zv::db {

/// The rows of one query, read by row number and column name or index.
/// Values are the server's text form; typed accessors convert on read. Owns the libpq result.
class PgResult {
public:
    PgResult() = default;
    explicit PgResult(pg_result *result);

    int rowCount() const;
    int columnCount() const;
    QString columnName(int column) const;
    /// -1 when the result has no column of that name (the first one wins on duplicates).
    int columnIndex(const QString &name) const;
    /// The server's type oid of a column.
    unsigned columnType(int column) const;

    bool isNull(int row, int column) const;
    bool isNull(int row, const QString &column) const;
    /// The value as text; an empty string for NULL.
    QString text(int row, int column) const;
    QString text(int row, const QString &column) const;
    /// The value as raw bytes (no copy is kept), an empty view for NULL.
    QByteArrayView bytes(int row, int column) const;
    /// The value's bytes ending in a NUL (no copy is kept): an empty text for NULL and for an
    /// empty value alike, for a reader to whom both are the same.
    const char *textOrEmpty(int row, int column) const;
    std::optional<qlonglong> toLongLong(int row, const QString &column) const;
    std::optional<double> toDouble(int row, const QString &column) const;
    std::optional<bool> toBool(int row, const QString &column) const;
    /// The value converted after the column's type; an invalid QVariant for NULL.
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString &column) const;

    /// Rows changed by a command (INSERT, UPDATE, DELETE).
    qlonglong affectedRows() const;

    pg_result *handle() const { return m_result.get(); }

private:
    int requireColumn(const QString &name) const;
    std::shared_ptr<pg_result> m_result;
};

} // namespace zv::db
