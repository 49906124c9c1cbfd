// bench_backup: times the backup of a company of N employees (default 10,000) with 24 months of
// pay rows, and its restore into a second company (the decompression and the replay in one
// transaction). Prints the reference loop, both times with their ratio to it, the sizes and the
// load average. Uses the test cluster (ZOVIRAV_TEST_PGHOST, _PGPORT, _PGPASSWORD) and a database
// of its own, dropped at the end.
#include <programgroups.h>
#include <backup.h>
#include <benchreference.h>
#include <bzip2.h>
#include <restore.h>
#include <schemasteps.h>
#include <seedtexts.h>

#include <dberror.h>
#include <pgconnection.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QThread>

#include <algorithm>
#include <cstdio>

namespace {

zv::db::ConnectionSettings settings(const QString &database)
{
    zv::db::ConnectionSettings s;
    s.host = qEnvironmentVariable("ZOVIRAV_TEST_PGHOST", QStringLiteral("127.0.0.1"));
    // This gives 0 for an unset variable and also for text that is not a number, so both cases
    // take the default port.
    s.port = qEnvironmentVariableIntValue("ZOVIRAV_TEST_PGPORT");
    if (s.port == 0)
        s.port = 54339;
    s.user = QStringLiteral("postgres");
    s.password = qEnvironmentVariable("ZOVIRAV_TEST_PGPASSWORD");
    s.database = database;
    return s;
}

// Registers a company, creates its schema and, when n is above 0, fills it. With n = 0 the schema
// gets no generated rows, which makes it the target of the restore. The insert names codtara, so
// that column must have been added to the list of companies first.
void company(zv::db::PgConnection &c, const QString &schema, int id, int n)
{
    c.exec(QStringLiteral("insert into public.scheme_zovirav (id, nume, numefirma, luna, anul, cui, codtara)"
                          " values ($1, $2, 'BENCH SRL', 12, 2011, '123456', 'RO')"), {id, schema});
    zv::schema::createCompanySchema(c, schema);
    if (n == 0)
        return;
    // Lets the inserts below use bare table names. The path belongs to the connection, so it must
    // be reset at the end, or later bare names would still resolve to this company.
    c.exec(QStringLiteral("set search_path to %1, public").arg(schema));
    c.exec(QStringLiteral("insert into sectii (id, denumire, tip) select s, 'SECTIA ' || s, 1 from generate_series(1, 40) s;"
                          "insert into sporuri (denumire) select 'Spor ' || s from generate_series(1, 20) s;"));
    // The section number 1 + i % 40 stays within the 40 sections made above: employee 39 gets
    // section 40, employee 40 gets section 1.
    c.exec(QStringLiteral("insert into personal (id, nume, prenume, cnp, marca, idsectie, strada, dataangajarii)"
                          " select i, 'NUME' || i, 'PRENUME ' || i, '1' || lpad(i::text, 12, '0'), i::text, 1 + i % 40,"
                          " 'Strada Lunga nr. ' || i, '2009-03-05' from generate_series(1, $1) i"), {n});
    // Pairs every employee with 24 months: k = 0 is January 2010 and k = 23 is December 2011, the
    // company's working month. So 10,000 employees give 240,000 pay rows.
    c.exec(QStringLiteral("insert into salarizare (idpers, luna, anul, tarifar, orelucrate)"
                          " select p.id, m.luna, m.anul, 1000 + p.id % 2000, 168 from personal p,"
                          " (select 1 + (k % 12) luna, 2010 + k / 12 anul from generate_series(0, 23) k) m"));
    // One row of parameters for each of the same 24 months.
    c.exec(QStringLiteral("insert into parametri (luna, anul, zilelucratoare, salminim, salmediu)"
                          " select 1 + (k % 12), 2010 + k / 12, 21, 670, 2022 from generate_series(0, 23) k"));
    c.exec(QStringLiteral("reset search_path"));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // At least 100 employees; an argument that is not a number is read as 0 and so also becomes
    // 100.
    const int n = argc > 1 ? std::max(100, atoi(argv[1])) : 10000;
    // The process id keeps runs at the same time on one machine from using the same database name.
    const QString name = QStringLiteral("zvbench_backup_%1").arg(QCoreApplication::applicationPid());
    zv::db::PgConnection admin;
    if (!admin.open(settings(QStringLiteral("postgres")))) {
        std::fprintf(stderr, "bench_backup: %s\n", qPrintable(admin.lastError()));
        return 1;
    }
    // Creating and dropping the database needs a connection to another one, which is why admin
    // stays on postgres throughout.
    admin.exec(QStringLiteral("create database %1").arg(name));
    zv::test::ensureProgramGroups(admin, name);
    int rc = 0;
    try {
        zv::db::PgConnection c;
        if (!c.open(settings(name)))
            throw zv::db::DbError(c.lastError());
        c.exec(schemaseed::schemeZoviravText());
        c.exec(QStringLiteral("alter table public.scheme_zovirav add column codtara varchar(3)"));
        company(c, QStringLiteral("zovirav0001"), 1, n);
        company(c, QStringLiteral("zovirav0002"), 2, 0);
        // Counted before the backup, to compare with the second company after the restore.
        const qlonglong payRows = c.scalar(QStringLiteral("select count(*) from zovirav0001.salarizare")).toLongLong();
        const double ref = zv::test::printReferenceLoop();

        QTemporaryDir folder;
        zv::admin::BackupSource source;
        source.db = &c;
        source.schema = QStringLiteral("zovirav0001");
        source.idFirma = 1;
        source.luna = 12;
        source.anul = 2011;
        source.folder = folder.path();
        zv::admin::BackupServices services;
        QElapsedTimer t;
        t.start();
        // Any other outcome ends the run, since the times would not describe a full backup.
        if (zv::admin::SalvareDate(source, true, services) != zv::admin::BackupOutcome::Saved)
            throw std::runtime_error("the backup was not saved");
        const double backupMs = double(t.nsecsElapsed()) / 1e6;
        // The name repeats the company's name, month and year, so it must change together with the
        // row inserted by company() and the source above.
        const QString file = QDir(folder.path()).filePath(QStringLiteral("Backup/salarizare-BENCH SRL-12-2011.dud"));

        t.restart();
        QFile packed(file);
        if (!packed.open(QIODevice::ReadOnly))
            throw std::runtime_error("the backup file cannot be read");
        QTemporaryFile text;
        if (!text.open())
            throw std::runtime_error("no scratch file");
        zv::admin::Tbzip2 z;
        z.Decomprima(packed, text);
        // Writes out what is still buffered, so that this work counts in the decompression time.
        text.flush();
        const double unpackMs = double(t.nsecsElapsed()) / 1e6;
        zv::admin::restoreBackup(c, text, QStringLiteral("zovirav0002"), 2);
        // The timer was not restarted after the decompression, so this total includes it: 3000 ms
        // here with 800 ms for unpackMs leaves 2200 ms for the replay.
        const double restoreMs = double(t.nsecsElapsed()) / 1e6;
        // Compares only the number of pay rows, not their contents.
        if (c.scalar(QStringLiteral("select count(*) from zovirav0002.salarizare")).toLongLong() != payRows)
            throw std::runtime_error("the restore lost pay rows");
        // The compression alone, as the backup runs it (block size 1, buffers of 150 KB).
        QTemporaryFile repacked;
        if (!repacked.open())
            throw std::runtime_error("no scratch file");
        zv::admin::Tbzip2 packer;
        packer.setBufferSize(150);
        // Restarted after the set-up, so that only the compression is measured.
        t.restart();
        packer.Comprima(text, repacked);
        const double packMs = double(t.nsecsElapsed()) / 1e6;

        std::printf("company of %d employees, %lld pay rows; backup file %.1f MB, decompressed %.1f MB\n", n, payRows,
                    double(QFileInfo(file).size()) / 1e6, double(text.size()) / 1e6);
        std::printf("backup: %.0f ms (compression %.0f ms on %d threads), ratio %.1f\n", backupMs, packMs,
                    QThread::idealThreadCount(), backupMs / ref);
        std::printf("restore: %.0f ms (decompression %.0f ms), ratio %.1f\n", restoreMs, unpackMs, restoreMs / ref);
        std::printf("load average %.1f\n", zv::test::loadAverage());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_backup: %s\n", e.what());
        // Only records the failure; control goes on to the drop below, so a failed run also
        // removes its database.
        rc = 1;
    }
    // PostgreSQL refuses to drop a database that still has sessions; force ends them first.
    admin.exec(QStringLiteral("drop database if exists %1 with (force)").arg(name));
    return rc;
}
