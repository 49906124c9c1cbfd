#pragma once

// The company the health-fund benchmarks build on the test cluster: N employees in 40 sections
// (every one in house 1, or spread over the three houses), one in four with two co-insured, one in
// ten with a sick-leave certificate, 100 social-aid persons with a dependant each; March 2011.
#include <schemasteps.h>

#include <pgconnection.h>

#include <QString>

namespace zv::test {

/// The test cluster's settings (ZOVIRAV_TEST_PGHOST, _PGPORT, _PGPASSWORD) for `database`.
inline zv::db::ConnectionSettings settings(const QString &database)
{
    zv::db::ConnectionSettings s;
    s.host = qEnvironmentVariable("ZOVIRAV_TEST_PGHOST", QStringLiteral("127.0.0.1"));
    s.port = qEnvironmentVariableIntValue("ZOVIRAV_TEST_PGPORT");
    if (s.port == 0)
        s.port = 54339;
    s.user = QStringLiteral("postgres");
    s.password = qEnvironmentVariable("ZOVIRAV_TEST_PGPASSWORD");
    s.database = database;
    return s;
}

/// Company `schema` (its row in the companies' table, its schema and data); `treiCase` spreads the
/// employees over the three houses. Leaves the search path at `public`.
inline void firmaSanatate(zv::db::PgConnection &c, const QString &schema, int n, bool treiCase)
{
    c.exec(QStringLiteral("insert into public.scheme_zovirav (id, nume, numefirma, cui, registrucomertului, localitate)"
                          " values (1, $1, 'BENCH', '123456', 'J22/1234/2001', 'Iasi')"),
           {schema});
    zv::schema::createCompanySchema(c, schema);
    c.exec(QStringLiteral("set search_path to %1, public").arg(schema));
    c.exec(QStringLiteral(
        "insert into casesanatate (id, denumire, abreviere, sediu, casigvirat) values (1, 'IASI', 'IS', true, 'true'),"
        " (2, 'VASLUI', 'VS', false, 'false'), (3, 'BACAU', 'BC', false, 'true');"
        "insert into sectii (id, denumire, tip) select s, 'S' || s, 1 from generate_series(1, 40) s;"
        "insert into parametri (luna, anul, zilelucratoare, salminim, salmediu, procentcci, procentcassangajat,"
        " procentcassangajator) values (3, 2011, 21, 670, 2022, 0.85, 5.5, 5.2);"));
    c.exec(QStringLiteral("insert into personal (id, nume, prenume, cnp, idsectie, idcasaasigurari, dataangajarii) "
                          "select i, 'NUME' || i, 'PRENUME', '1' || lpad(i::text, 12, '0'), 1 + i % 40, "
                          "case when $2 then 1 + i % 3 else 1 end, '2009-03-05' from generate_series(1, $1) i"),
           {n, treiCase});
    c.exec(QStringLiteral("insert into salarizare (idpers, luna, anul, tarifar, orelucrate) "
                          "select id, 3, 2011, 1000 + id % 2000, 168 from personal"));
    c.exec(QStringLiteral("insert into coasigurati (idpers, nume, prenume, cnp, tip, seraporteazalacass) "
                          "select p.id, 'CO' || p.id, 'X', '2' || lpad((p.id * 2 + k)::text, 12, '0'), k, true "
                          "from personal p cross join generate_series(1, 2) k where p.id % 4 = 0"));
    c.exec(QStringLiteral("insert into concediimedicale (idpers, luna, anul, serie, numar, cod, nrzile, zilecmu, sumacmu, zilecma,"
                          " sumacma, medie) select id, 3, 2011, 'CCMAA', id::text, lpad((1 + id % 16)::text, 2, '0'), 5, 3, 150,"
                          " 2, 100, 50.1234 from personal where id % 10 = 0"));
    c.exec(QStringLiteral("insert into ajutor_social (id, nume, prenume, cnp, suma, plateste_sanatate, idcasaasigurari,"
                          " date_angajarii) select i, 'SOC' || i, 'Y', '6' || lpad(i::text, 12, '0'), 400, true, 1 + i % 3,"
                          " '2010-01-01' from generate_series(1, 100) i;"
                          "insert into stat_social (idpers, luna, anul, suma) select id, 3, 2011, 400 from ajutor_social;"
                          "insert into coasigurati_sociali (idpers, nume, prenume, cnp, tip) select id, 'DEP' || id, 'Z',"
                          " '5' || lpad(id::text, 12, '0'), 2 from ajutor_social;"));
    c.exec(QStringLiteral("analyze; set search_path to public"));
}

} // namespace zv::test
