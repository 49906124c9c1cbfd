#pragma once

// The program's group roles on the test cluster, as schemaseed makes them on an installation:
// company schemas belong to norvale, and the users' functions are for norvaleadministrare. They
// are cluster-wide, made once by whichever suite comes first and never dropped (other suites'
// databases hold objects of theirs).

#include <pgconnection.h>

namespace zv::test {

/// Makes the groups when missing (two suites making them at once is fine) and, for `database`
/// when given, grants the program's group what schemaseed grants it on the main database.
inline void ensureProgramGroups(zv::db::PgConnection &admin, const QString &database = {})
{
    for (const char *group : {"norvale", "norvaleadministrare"})
        admin.exec(QStringLiteral("do $$ begin create role %1 nologin; "
                                  "exception when duplicate_object or unique_violation then null; end $$")
                       .arg(QString::fromLatin1(group)));
    if (!database.isEmpty())
        admin.exec(QStringLiteral("GRANT CONNECT, CREATE, TEMPORARY ON DATABASE %1 TO norvale")
                       .arg(admin.quoteIdentifier(database)));
}

} // namespace zv::test
