// bench_fisieresanatate: times (1) the six health-fund files of a company of N employees in one
// house (default 10,000; benchsanatatefirma.h) saved through private copies, and (2) the consolidation of three folders holding
// such a company's ten declaration files and its transfer record each. Prints the reference loop
// and each time with its ratio to it (targets: at most 50 and at most 150), and the load average.
// Uses the test cluster (ZOVIRAV_TEST_PGHOST, _PGPORT, _PGPASSWORD) and a database of its own,
// dropped at the end.
#include <programgroups.h>
#include <benchreference.h>
#include <company.h>
#include <seedtexts.h>
#include <cumul/cumul.h>
#include <dbf/fisieredbf.h>
#include <sanatate/fisieresanatate.h>
#include <sanatate/sanatatedb.h>

#include "benchsanatatefirma.h"

#include <dberror.h>
#include <dbffile.h>
#include <pgconnection.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

void firma(zv::db::PgConnection &c, const QString &schema, int n)
{
    zv::test::firmaSanatate(c, schema, n, false);
    c.exec(QStringLiteral("set search_path to %1, public").arg(schema));
    // the pension and unemployment work tables as their builds would leave them
    c.exec(QStringLiteral("insert into a11 (an, ln, cnp, tv) select 2011, 3, ('1' || lpad(i::text, 12, '0'))::bigint, 1000 from"
                          " generate_series(1, $1) i"),
           {n});
    c.exec(QStringLiteral("insert into a12 (an, ln, den, fsn) values (2011, 3, 'BENCH', 1000000)"));
    c.exec(QStringLiteral("insert into cap1 (ln, ad, nume) select 3, 2011, 'NUME' || i from generate_series(1, $1) i"), {n});
    c.exec(QStringLiteral("insert into cap2 (ld, ad, den, fs1) values (3, 2011, 'BENCH', 1000000)"));
    c.exec(QStringLiteral("analyze; set search_path to public"));
}

double msSince(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    zv::test::writeClosedMonths(); // the fixture's months before the company's current one are closed
    const int n = argc > 1 ? std::max(400, atoi(argv[1])) : 10000;
    const QString templates = QStringLiteral(TEMPLATE_DIR);
    const QString name = QStringLiteral("zvbench_fisiere_%1").arg(QCoreApplication::applicationPid());
    zv::db::PgConnection admin;
    if (!admin.open(zv::test::settings(QStringLiteral("postgres")))) {
        std::fprintf(stderr, "bench_fisieresanatate: %s\n", qPrintable(admin.lastError()));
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
        firma(c, QStringLiteral("zovirav0001"), n);
        const zv::core::Company company(c, QStringLiteral("zovirav0001"), 3, 2011);
        zv::declarations::construiesteDeclaratiaSanatate(company, {}, 0, false);
        const double ref = zv::test::printReferenceLoop();
        QTemporaryDir work;

        // (1) the six health files of house 1 (every person)
        const QString out = QDir(work.path()).filePath(QStringLiteral("out"));
        QDir().mkpath(out);
        QElapsedTimer t;
        t.start();
        zv::declarations::salveazaDeclaratie(templates, out, zv::declarations::fisiereSanatate(company, 1, QStringLiteral("123456")));
        const double files = msSince(t);
        std::printf("the six health files of %d insured persons: %.0f ms, ratio %.2f (target at most 50)\n", n, files, files / ref);

        // (2) three folders of the ten files and a transfer record each, consolidated
        QStringList folders;
        for (const char *f : {"a", "b", "c"}) {
            const QString d = QDir(work.path()).filePath(QString::fromLatin1(f));
            QDir().mkpath(d);
            zv::declarations::salveazaDeclaratie(templates, d, zv::declarations::fisiereCumulate(company, QStringLiteral("123456")));
            const QString v = QDir(d).filePath(QStringLiteral("viramente.dbf"));
            QFile::copy(QStringLiteral(VIRAMENTE_DBF), v);
            QFile::setPermissions(v, QFile::ReadOwner | QFile::WriteOwner);
            zv::dbase::DbfFile file = zv::dbase::DbfFile::open(v);
            const int r = file.appendRecord();
            file.setValue(r, 0, QStringLiteral("1"));
            for (int k = 1; k < file.fields().size(); ++k)
                file.setValue(r, k, 100);
            file.flush();
            file.close();
            folders << d;
        }
        const QString program = QDir(work.path()).filePath(QStringLiteral("viramente.dbf"));
        QFile::copy(QStringLiteral(VIRAMENTE_DBF), program);
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner);
        t.restart();
        const zv::declarations::DateCumul d = zv::declarations::citesteCumul(folders, 3, 2011, QStringLiteral("123456"));
        zv::declarations::scrieCumul(company,
                                     zv::declarations::calculeazaCumul(d, zv::declarations::citesteParametriCumul(company),
                                                                       zv::declarations::coloaneTabeleCumul(company)),
                                     program);
        const double cumul = msSince(t);
        const qlonglong rows = c.scalar(QStringLiteral("select count(*) from zovirav0001.a3a")).toLongLong();
        std::printf("consolidation of three folders of %d insured each (%lld insured rows): %.0f ms, ratio %.2f (target at most 150)\n",
                    n, rows, cumul, cumul / ref);
        std::printf("load average %.1f\n", zv::test::loadAverage());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_fisieresanatate: %s\n", e.what());
        rc = 1;
    }
    admin.exec(QStringLiteral("drop database if exists %1 with (force)").arg(name));
    return rc;
}
