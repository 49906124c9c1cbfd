#pragma once

// An update of one row that writes only the columns a clerk changed, each only while the row still
// holds what was read: `update <table> set a = $n, ... where <key> and <read-as> is not distinct
// from $m::<type> ...`. A save built on it refuses, instead of overwriting, a row another session
// changed or deleted meanwhile.

#include <QString>
#include <QStringList>
#include <QVariant>

namespace zv::db {

class PgConnection;

class GuardedUpdate {
public:
    /// `table` quoted by the caller; `key` the row's condition over `$1` ... `$k`, `keyParameters`
    /// their values (e.g. "id = $1", {id}).
    GuardedUpdate(QString table, QString key, QVariantList keyParameters);

    /// Writes `value` into `column` (a column name of the caller's own, not outside input).
    void set(const QString &column, const QVariant &value);
    /// Writes only while `readAs` (the column, or an expression over it such as
    /// "coalesce(suma, 0)") is not distinct from `read` cast to `type`.
    void guard(const QString &readAs, const QVariant &read, const QString &type);

    bool empty() const { return m_set.isEmpty(); }

    /// True when the row was written; with no column to write, true when the row is still there
    /// (nothing is written then).
    bool run(PgConnection &db) const;

private:
    QString m_table;
    QStringList m_set, m_where;
    QVariantList m_parameters;
    int m_keyParameters = 0;
};

} // namespace zv::db
