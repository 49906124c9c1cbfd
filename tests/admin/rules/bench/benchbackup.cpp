// bench_backup: times the backup of a company of N employees (default 10,000) with 24 months of
// pay rows, and its restore into a second company (the decompression and the replay in one
// transaction). Prints the reference loop, both times with their ratio to it, the sizes and the
// load average, and the restore's ratio to its floor: the same decompression plus the same rows
// of every table sent by COPY into an empty third company, in one transaction. Uses the test cluster (ZOVIRAV_TEST_PGHOST, _PGPORT, _PGPASSWORD) and a database
// of its own, dropped at the end.
#include <programgroups.h>
#include <atentie.h>
#include <backup.h>
#include <benchreference.h>
#include <bzip2.h>
#include <bzip2block.h>
#include <restore.h>
#include <schemasteps.h>
#include <seedtexts.h>

#include <dberror.h>
#include <copyin.h>
#include <pgconnection.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QThread>

#include <bzlib.h>

#include <algorithm>
#include <cstdio>

namespace {

zv::db::ConnectionSettings settings(const QString &database)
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

void company(zv::db::PgConnection &c, const QString &schema, int id, int n)
{
    c.exec(QStringLiteral("insert into public.scheme_zovirav (id, nume, numefirma, luna, anul, cui, codtara)"
                          " values ($1, $2, 'BENCH SRL', 12, 2011, '123456', 'RO')"), {id, schema});
    zv::schema::createCompanySchema(c, schema);
    if (n == 0)
        return;
    c.exec(QStringLiteral("set search_path to %1, public").arg(schema));
    // the months before the company's current one are closed: the fixture writes them as an administrator
    c.exec(QStringLiteral("set zovirav.luna_inchisa_permisa = 'da'"));
    c.exec(QStringLiteral("insert into sectii (id, denumire, tip) select s, 'SECTIA ' || s, 1 from generate_series(1, 40) s;"
                          "insert into sporuri (denumire) select 'Spor ' || s from generate_series(1, 20) s;"));
    c.exec(QStringLiteral("insert into personal (id, nume, prenume, cnp, marca, idsectie, strada, dataangajarii)"
                          " select i, 'NUME' || i, 'PRENUME ' || i, '1' || lpad(i::text, 12, '0'), i::text, 1 + i % 40,"
                          " 'Strada Lunga nr. ' || i, '2009-03-05' from generate_series(1, $1) i"), {n});
    c.exec(QStringLiteral("insert into salarizare (idpers, luna, anul, tarifar, orelucrate)"
                          " select p.id, m.luna, m.anul, 1000 + p.id % 2000, 168 from personal p,"
                          " (select 1 + (k % 12) luna, 2010 + k / 12 anul from generate_series(0, 23) k) m"));
    c.exec(QStringLiteral("insert into parametri (luna, anul, zilelucratoare, salminim, salmediu)"
                          " select 1 + (k % 12), 2010 + k / 12, 21, 670, 2022 from generate_series(0, 23) k"));
    c.exec(QStringLiteral("reset zovirav.luna_inchisa_permisa"));
    c.exec(QStringLiteral("reset search_path"));
}

/// One thread compressing the first 8 MB of `text` in blocks of size 1: by the program's block
/// encoder (`own`) and by the bzip2 library; MB/s each.
void oneThreadSpeeds(QIODevice &text, double &own, double &library)
{
    text.seek(0);
    QByteArray in = text.read(8000000);
    QElapsedTimer t;
    t.start();
    const std::size_t limit = zv::admin::bz::blockInputLimit(1);
    for (qsizetype at = 0; at < in.size(); at += qsizetype(limit))
        zv::admin::bz::encodeBlock(reinterpret_cast<const unsigned char *>(in.constData()) + at,
                                   std::min<std::size_t>(limit, std::size_t(in.size() - at)), 1);
    own = double(in.size()) / 1e3 / (double(t.nsecsElapsed()) / 1e6);
    QByteArray out(in.size() + in.size() / 100 + 1200, '\0');
    unsigned int size = unsigned(out.size());
    t.restart();
    BZ2_bzBuffToBuffCompress(out.data(), &size, in.data(), unsigned(in.size()), 1, 0, 0);
    library = double(in.size()) / 1e3 / (double(t.nsecsElapsed()) / 1e6);
}

/// pg_dump of `schema` with the backup's options, its output read and dropped; its size.
qint64 plainDump(const zv::db::ConnectionSettings &s, const QString &schema)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), qEnvironmentVariable("ZOVIRAV_TEST_PGPASSWORD"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("pg_dump"), {QStringLiteral("--data-only"), QStringLiteral("--column-inserts"), QStringLiteral("--no-owner"),
                                        QStringLiteral("--schema=") + schema, QStringLiteral("--encoding=UTF8"),
                                        QStringLiteral("--host=") + s.host, QStringLiteral("--port=") + QString::number(s.port),
                                        QStringLiteral("--username=") + s.user, QStringLiteral("--dbname=") + s.database});
    qint64 size = 0;
    while (p.state() != QProcess::NotRunning || p.bytesAvailable() > 0) {
        p.waitForReadyRead(100);
        size += p.readAll().size();
    }
    return size;
}

/// The rows of `table` of `schema` in COPY's text form.
QByteArray copyText(zv::db::PgConnection &c, const QString &schema, const QString &table)
{
    const zv::db::PgResult r = c.exec(QStringLiteral("select * from %1.%2").arg(schema, c.quoteIdentifier(table)));
    QByteArray out;
    for (int row = 0; row < r.rowCount(); ++row) {
        for (int col = 0; col < r.columnCount(); ++col) {
            if (col > 0)
                out += '\t';
            if (r.isNull(row, col)) {
                out += "\\N";
                continue;
            }
            for (const char ch : r.bytes(row, col)) {
                switch (ch) {
                case '\\': out += "\\\\"; break;
                case '\t': out += "\\t"; break;
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                default: out += ch;
                }
            }
        }
        out += '\n';
    }
    return out;
}

/// The COPY part of the restore's floor: every table's rows of `from` (made into COPY text
/// beforehand, not timed) sent into the company `to` in one transaction, its tables emptied and
/// its triggers off as the restore has them. Milliseconds.
double copyFloor(zv::db::PgConnection &c, const QString &from, const QString &to)
{
    std::vector<std::pair<QString, QByteArray>> rows;
    for (const QString &table : zv::admin::companyTables(c, from))
        rows.emplace_back(table, copyText(c, from, table));
    QElapsedTimer t;
    t.start();
    c.exec(QStringLiteral("begin"));
    const zv::db::PgResult triggers = c.exec(
        QStringLiteral("select distinct c.relname from pg_catalog.pg_trigger g join pg_catalog.pg_class c on c.oid = g.tgrelid"
                       " join pg_catalog.pg_namespace n on n.oid = c.relnamespace where n.nspname = $1 and not g.tgisinternal"),
        {to});
    for (int i = 0; i < triggers.rowCount(); ++i)
        c.exec(QStringLiteral("alter table %1.%2 disable trigger user").arg(to, c.quoteIdentifier(triggers.text(i, 0))));
    QStringList all;
    for (const auto &row : rows)
        all << to + QLatin1Char('.') + c.quoteIdentifier(row.first);
    c.exec(QStringLiteral("truncate %1").arg(all.join(QStringLiteral(", "))));
    for (const auto &[table, data] : rows)
        if (!data.isEmpty())
            zv::db::copyIn(c, QStringLiteral("copy %1.%2 from stdin").arg(to, c.quoteIdentifier(table)), data);
    c.exec(QStringLiteral("commit"));
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::max(100, atoi(argv[1])) : 10000;
    const QString name = QStringLiteral("zvbench_backup_%1").arg(QCoreApplication::applicationPid());
    zv::db::PgConnection admin;
    if (!admin.open(settings(QStringLiteral("postgres")))) {
        std::fprintf(stderr, "bench_backup: %s\n", qPrintable(admin.lastError()));
        return 1;
    }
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
        company(c, QStringLiteral("zovirav0003"), 3, 0);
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
        services.intrebari = zv::core::intrebariProgram();
        QElapsedTimer t;
        t.start();
        if (zv::admin::SalvareDate(source, true, services) != zv::admin::BackupOutcome::Saved)
            throw std::runtime_error("the backup was not saved");
        const double backupMs = double(t.nsecsElapsed()) / 1e6;
        const QString file = QDir(folder.path()).filePath(QStringLiteral("Backup/") + source.schema + QStringLiteral("/salarizare-BENCH SRL-12-2011.dud"));

        t.restart();
        QFile packed(file);
        if (!packed.open(QIODevice::ReadOnly))
            throw std::runtime_error("the backup file cannot be read");
        QTemporaryFile text;
        if (!text.open())
            throw std::runtime_error("no scratch file");
        zv::admin::Tbzip2 z;
        z.Decomprima(packed, text);
        text.flush();
        const double unpackMs = double(t.nsecsElapsed()) / 1e6;
        zv::admin::restoreBackup(c, text, QStringLiteral("zovirav0002"), 2);
        const double restoreMs = double(t.nsecsElapsed()) / 1e6;
        if (c.scalar(QStringLiteral("select count(*) from zovirav0002.salarizare")).toLongLong() != payRows)
            throw std::runtime_error("the restore lost pay rows");
        // the floor of the restore, right after it: the same decompression plus the same rows sent by COPY
        const double copyMs = copyFloor(c, QStringLiteral("zovirav0001"), QStringLiteral("zovirav0003"));
        // every row of every table as it was: the MD5 of each table's rows, sorted, in both companies
        int tables = 0;
        for (const QString &table : zv::admin::companyTables(c, QStringLiteral("zovirav0001"))) {
            const QString sum = QStringLiteral("select md5(coalesce(string_agg(t::text, E'\\n' order by t::text), '')) from %1.%2 t");
            const QString quoted = c.quoteIdentifier(table);
            if (c.scalar(sum.arg(QStringLiteral("zovirav0001"), quoted)).toString()
                != c.scalar(sum.arg(QStringLiteral("zovirav0002"), quoted)).toString())
                throw std::runtime_error(("the restored rows of " + table + " differ").toStdString());
            ++tables;
        }
        // The compression alone, as the backup runs it (block size 1, buffers of 150 KB), and the
        // library's own one-thread compression of the same text for comparison.
        QTemporaryFile repacked;
        if (!repacked.open())
            throw std::runtime_error("no scratch file");
        zv::admin::Tbzip2 packer;
        packer.setBufferSize(150);
        t.restart();
        packer.Comprima(text, repacked);
        const double packMs = double(t.nsecsElapsed()) / 1e6;
        double ownSpeed = 0, librarySpeed = 0;
        oneThreadSpeeds(text, ownSpeed, librarySpeed);
        // pg_dump alone, its output read and dropped: what the backup cannot go below.
        t.restart();
        const qint64 dumped = plainDump(c.settings(), source.schema);
        const double dumpMs = double(t.nsecsElapsed()) / 1e6;

        std::printf("company of %d employees, %lld pay rows; backup file %.1f MB, decompressed %.1f MB\n", n, payRows,
                    double(QFileInfo(file).size()) / 1e6, double(text.size()) / 1e6);
        std::printf("backup: %.0f ms, ratio %.1f\n", backupMs, backupMs / ref);
        std::printf("  pg_dump alone: %.0f ms for %.1f MB, ratio %.1f\n", dumpMs, double(dumped) / 1e6, dumpMs / ref);
        std::printf("  compression alone: %.0f ms on %d threads, ratio %.1f; on one thread the block encoder"
                    " %.1f MB/s, the bzip2 library %.1f MB/s\n",
                    packMs, QThread::idealThreadCount(), packMs / ref, ownSpeed, librarySpeed);
        std::printf("restore: %.0f ms (decompression %.0f ms), ratio %.1f; the rows of all %d tables the same as the"
                    " company's\n", restoreMs, unpackMs, restoreMs / ref, tables);
        std::printf("  the same rows by COPY alone: %.0f ms\n", copyMs);
        zv::test::printFloorRatio("restore", restoreMs, "its decompression plus COPY of the same rows", unpackMs + copyMs, 2);
        std::printf("load average %.1f\n", zv::test::loadAverage());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_backup: %s\n", e.what());
        rc = 1;
    }
    admin.exec(QStringLiteral("drop database if exists %1 with (force)").arg(name));
    return rc;
}
