#pragma once

// The program's roles on the test cluster, as schemaseed and the main-database script make them on
// an installation: the users' group norvale, the groups of the rights, and the owner of the
// companies norvaleproprietar (a member of norvale, no login). They are cluster-wide, made once by
// whichever suite comes first and never dropped (other suites' databases hold objects of theirs).

#include <pgconnection.h>

namespace zv::test {

/// Makes the roles when missing (two suites making them at once is fine) and, for `database`
/// when given, grants what the main-database script grants there: connecting to the users' group,
/// creating to the owner alone.
inline void ensureProgramGroups(zv::db::PgConnection &admin, const QString &database = {})
{
    for (const char *group : {"norvale", "norvalevizualizare", "norvaleinserare", "norvalemodificare", "norvalestergere",
                              "norvalepersonal", "norvalesalarizare", "norvaleadministrare", "norvaleproprietar"})
        admin.exec(QStringLiteral("do $$ begin create role %1 nologin; "
                                  "exception when duplicate_object or unique_violation then null; end $$")
                       .arg(QString::fromLatin1(group)));
    admin.exec(QStringLiteral("do $$ begin if not pg_has_role('norvaleproprietar', 'norvale', 'member') then grant norvale to norvaleproprietar; end if; "
                              "exception when others then null; end $$"));
    if (!database.isEmpty()) {
        const QString d = admin.quoteIdentifier(database);
        admin.exec(QStringLiteral("REVOKE CREATE ON DATABASE %1 FROM PUBLIC").arg(d));
        admin.exec(QStringLiteral("GRANT CONNECT, TEMPORARY ON DATABASE %1 TO norvale").arg(d));
        admin.exec(QStringLiteral("GRANT CREATE ON DATABASE %1 TO norvaleproprietar").arg(d));
    }
}

} // namespace zv::test
