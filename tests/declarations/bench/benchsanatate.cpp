// bench_sanatate: times the health-fund declaration's build (the pay sheet of every section, the
// houses, the co-insured, the certificates and the social-aid persons read, the five work tables,
// the houses' sums and the two list tables written) over a company of N employees in 40 sections
// and three houses (default 10,000; one in four with two co-insured, one in ten with a sick-leave
// certificate, 100 social-aid persons with a dependant each). Prints the reference loop, the time
// of the first build of a showing and of a later build (median of three) with their ratios to the
// reference, and the load average. Uses the test cluster (ZOVIRAV_TEST_PGHOST, _PGPORT,
// _PGPASSWORD) and a database of its own, dropped at the end.
#include <programgroups.h>
#include <benchreference.h>
#include <company.h>
#include <seedtexts.h>
#include <sanatate/sanatatedb.h>

#include "benchsanatatefirma.h"

#include <dberror.h>
#include <pgconnection.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double medianBuild(zv::db::PgConnection &c, const QString &schema, bool first, int *rows)
{
    const zv::core::Company company(c, schema, 3, 2011);
    std::vector<double> ms;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        zv::declarations::OptiuniSanatate o;
        o.recalculeazaCase = first;
        *rows = int(zv::declarations::construiesteDeclaratiaSanatate(company, o, 0, false).a3a.size());
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[1];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::max(400, atoi(argv[1])) : 10000;
    const QString name = QStringLiteral("zvbench_sanatate_%1").arg(QCoreApplication::applicationPid());
    zv::db::PgConnection admin;
    if (!admin.open(zv::test::settings(QStringLiteral("postgres")))) {
        std::fprintf(stderr, "bench_sanatate: %s\n", qPrintable(admin.lastError()));
        return 1;
    }
    admin.exec(QStringLiteral("create database %1").arg(name));
    zv::test::ensureProgramGroups(admin, name);
    int rc = 0;
    try {
        zv::db::PgConnection c;
        if (!c.open(zv::test::settings(name)))
            throw zv::db::DbError(c.lastError());
        c.exec(schemaseed::schemeZoviravText());
        zv::test::firmaSanatate(c, QStringLiteral("zovirav0001"), n, true);
        const double ref = zv::test::printReferenceLoop();
        int rows = 0;
        const double first = medianBuild(c, QStringLiteral("zovirav0001"), true, &rows);
        const double later = medianBuild(c, QStringLiteral("zovirav0001"), false, &rows);
        std::printf("health declaration of %d employees (%d insured rows), first build of a showing: %.0f ms, ratio %.2f\n", n, rows,
                    first, first / ref);
        std::printf("health declaration, later build: %.0f ms, ratio %.2f\n", later, later / ref);
        std::printf("load average %.1f\n", zv::test::loadAverage());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_sanatate: %s\n", e.what());
        rc = 1;
    }
    admin.exec(QStringLiteral("drop database if exists %1 with (force)").arg(name));
    return rc;
}
