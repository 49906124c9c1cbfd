/*
 * Reads the columns of a company table from PostgreSQL's catalogues and uses their kinds to
 * replace NULLs in one row. fillEmptyColumns takes the column list from tableColumns, builds a
 * single update from it and falls back to one update per column when that is refused. The
 * connection and the schema both come from the Company passed in.
 */
#include "tablecolumns.h"

#include "company.h"

#include <pgconnection.h>

namespace zv::core {

QList<TableColumn> tableColumns(const Company &company, const QString &table)
{
    // Both names are bound as plain values, so they must match the catalogue's spelling, case
    // included. System columns have an attnum below 1 and dropped columns stay in pg_attribute,
    // hence the two filters.
    const zv::db::PgResult r = company.db().exec(
        QStringLiteral("select a.attname, t.typname from pg_attribute a"
                       " join pg_class c on c.oid = a.attrelid"
                       " join pg_namespace n on n.oid = c.relnamespace"
                       " join pg_type t on t.oid = a.atttypid"
                       " where n.nspname = $1 and c.relname = $2 and a.attnum > 0 and not a.attisdropped"
                       " order by a.attnum"),
        {company.schema(), table});
    QList<TableColumn> columns;
    columns.reserve(r.rowCount());
    for (int i = 0; i < r.rowCount(); ++i) {
        const QString type = r.text(i, 1);
        TableColumn c;
        c.name = r.text(i, 0);
        // These are pg_type's internal names: an integer column reads int4. Types such as money,
        // or a domain over a number, stay Other.
        if (type == u"int2" || type == u"int4" || type == u"int8" || type == u"float4" || type == u"float8"
            || type == u"numeric")
            c.kind = ColumnKind::Number;
        else if (type == u"bool")
            c.kind = ColumnKind::Flag;
        columns.append(c);
    }
    return columns;
}

bool tableExists(const Company &company, const QString &table)
{
    // pg_tables leaves out views, although tableColumns would list the columns of one.
    return company.db()
        .scalar(QStringLiteral("select count(*) from pg_tables where schemaname = $1 and tablename = $2"),
                {company.schema(), table})
        .toInt() > 0;
}

QStringList fillEmptyColumns(const Company &company, const QString &table, qlonglong id, bool flagsToo)
{
    zv::db::PgConnection &db = company.db();
    QStringList assignments;
    QStringList names;
    for (const TableColumn &c : tableColumns(company, table)) {
        if (c.name.contains(u"id"))
            continue;
        QString empty;
        if (c.kind == ColumnKind::Number)
            empty = QStringLiteral("0");
        else if (c.kind == ColumnKind::Flag && flagsToo)
            empty = QStringLiteral("false");
        else
            continue;
        const QString q = db.quoteIdentifier(c.name);
        // A number column suma gives suma = coalesce(suma, 0), with the name quoted, so a value
        // already present is kept.
        assignments.append(QStringLiteral("%1 = coalesce(%1, %2)").arg(q, empty));
        names.append(c.name);
    }
    if (assignments.isEmpty())
        return {};
    const QString target = company.table(table);
    if (db.tryExec(QStringLiteral("update %1 set %2 where id = $1").arg(target, assignments.join(u", ")), {id}))
        return {};
    QStringList failed;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString q = db.quoteIdentifier(names.at(i));
        // The null test keeps columns that already have a value out of the retry: no row matches
        // for them.
        if (!db.tryExec(QStringLiteral("update %1 set %2 where id = $1 and %3 is null").arg(target, assignments.at(i), q),
                        {id}))
            failed.append(names.at(i));
    }
    return failed;
}

} // namespace zv::core
