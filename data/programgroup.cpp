#include "programgroup.h"

namespace zv::schema {

bool actAsSchemaGroup(zv::db::PgConnection &db, const QString &schema)
{
    const bool groupOwned =
        db.scalar(QStringLiteral("select pg_catalog.pg_get_userbyid(n.nspowner) = $2 and current_user <> $2"
                                 " from pg_catalog.pg_namespace n where n.nspname = $1"),
                  {schema, kProgramGroup})
            .toBool();
    if (groupOwned)
        actAsProgramGroup(db);
    return groupOwned;
}

void actAsProgramGroup(zv::db::PgConnection &db)
{
    db.exec(QStringLiteral("SET LOCAL ROLE ") + db.quoteIdentifier(kProgramGroup));
}

void actAsSessionUser(zv::db::PgConnection &db)
{
    db.exec(QStringLiteral("SET LOCAL ROLE NONE"));
}

} // namespace zv::schema
