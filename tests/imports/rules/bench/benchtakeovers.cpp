// bench_takeovers: times the import of an outside dBase file of 10,000 records into the pay rows
// (two pay-row columns and a personnel field, by personnel number) and the takeover of 10,000
// annual tax sheets, against the fixed reference loop measured in the same run. The files are
// written by python3-dbf. Uses the test cluster (ZOVIRAV_TEST_PGHOST, _PGPORT, _PGPASSWORD) and
// a database of its own, dropped at the end.
#include <benchreference.h>
#include <programgroups.h>
#include <schemasteps.h>

#include <fisefiscale.h>
#include <preluareexterna.h>

#include <company.h>
#include <dberror.h>
#include <dbffile.h>
#include <pgconnection.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <stdexcept>

namespace {

// The environment is read anew on each call, so the admin connection and the working one get the
// same server and login and differ only in the database.
zv::db::ConnectionSettings settings(const QString &database)
{
    zv::db::ConnectionSettings s;
    s.host = qEnvironmentVariable("ZOVIRAV_TEST_PGHOST", QStringLiteral("127.0.0.1"));
    s.port = qEnvironmentVariableIntValue("ZOVIRAV_TEST_PGPORT");
    // The fallback also covers a port variable that holds no number, since that is read as 0.
    if (s.port == 0)
        s.port = 54339;
    s.user = QStringLiteral("postgres");
    s.password = qEnvironmentVariable("ZOVIRAV_TEST_PGPASSWORD");
    s.database = database;
    return s;
}

// Runs a script given as text. With -c the script's own arguments begin at sys.argv[1], in the
// order of args. A failure is thrown with what Python wrote to its error output, so main prints
// the reason, for instance a dbf module that is not installed.
void python(const QString &script, const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + args);
    // Waits up to ten minutes, as the time to write the files grows with the number of records.
    // The wait also fails when the interpreter cannot be started.
    if (!p.waitForFinished(600000) || p.exitCode() != 0)
        throw std::runtime_error("python3-dbf: " + p.readAllStandardError().toStdString());
}

} // namespace

// Both files are made by Python before the reference loop and the clock, so their cost stays out
// of the figures. The two takeovers then run one after the other on the same company, the second
// on the rows the first has changed.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The one number sets the employees, the records of the import file and the tax sheets, so all
    // three grow together.
    const int records = argc > 1 ? std::max(100, atoi(argv[1])) : 10000;
    const QString name = QStringLiteral("zvbenchtko_%1").arg(QCoreApplication::applicationPid());
    zv::db::PgConnection admin;
    if (!admin.open(settings(QStringLiteral("postgres")))) {
        std::fprintf(stderr, "bench_takeovers: %s\n", qPrintable(admin.lastError()));
        return 1;
    }
    admin.exec(QStringLiteral("create database %1").arg(admin.quoteIdentifier(name)));
    zv::test::ensureProgramGroups(admin, name);
    int status = 0;
    try {
        zv::db::PgConnection c;
        if (!c.open(settings(name)))
            throw zv::db::DbError(c.lastError());
        c.exec(QStringLiteral("create table public.zilelucratoare (luna int2, anul int2, zilelucratoare int2)"));
        c.exec(QStringLiteral("insert into public.zilelucratoare select m, 2011, 21 from generate_series(1, 12) m"));
        zv::schema::createCompanySchema(c, QStringLiteral("zovirav0001"));
        // The personnel numbers are the texts 1, 2, 3 and so on, just as the script below writes
        // them to MARCA, so each record finds its employee. The pay rows are for June 2011, the
        // month in which the company is opened.
        c.exec(QStringLiteral(R"(
insert into zovirav0001.sectii (denumire, tip) values ('P', 1);
insert into zovirav0001.personal (nume, prenume, idsectie, marca) select 'NUME' || i, 'P', 1, i::text from generate_series(1, %1) i;
insert into zovirav0001.salarizare (idpers, luna, anul, tarifar, orelucrate) select id, 6, 2011, 1000, 168 from zovirav0001.personal;
analyze;
)").arg(records));
        const zv::core::Company company(c, QStringLiteral("zovirav0001"), 6, 2011);
        QTemporaryDir dir;
        const QString external = dir.filePath(QStringLiteral("import.dbf"));
        // Hours run from 160 to 168 and sums from 1000 to 1976. Record 10 gets 161, 1010 and
        // Strada 10, where the pay row held 168 and 1000, so the import has real changes to write.
        python(QStringLiteral("import dbf, sys\n"
                              "t = dbf.Table(sys.argv[1], 'MARCA C(10); ORE N(6,1); SUMA N(12,2); STRADA C(30)', dbf_type='db3', codepage='cp1250')\n"
                              "t.open(dbf.READ_WRITE)\n"
                              "for i in range(1, int(sys.argv[2]) + 1):\n"
                              "    t.append((str(i), 160 + i % 9, 1000 + i % 977, 'Strada %d' % i))\n"
                              "t.close()\n"),
               {external, QString::number(records)});
        // The order of these columns is a contract with the second script, which appends plain
        // tuples without field names: 6 fixed columns, 36 for the months and 7 for cnp_1 to cnp_7,
        // 49 in all. A column added here needs its value at the same place there.
        QStringList sheetColumns{QStringLiteral("tip N(1,0)"), QStringLiteral("denumire C(40)"), QStringLiteral("cod C(13)"),
                                 QStringLiteral("data_angaj D"), QStringLiteral("data_incet D"), QStringLiteral("adresa C(120)")};
        // Gives vbrut_1 to vbrut_12, then the same for dedu_ and impozit_: grouped by kind and not
        // by month, as the script's three runs of 12 equal values expect.
        for (const char *stem : {"vbrut_", "dedu_", "impozit_"})
            for (int m = 1; m <= 12; ++m)
                sheetColumns << QStringLiteral("%1%2 N(10,0)").arg(QString::fromLatin1(stem)).arg(m);
        for (int n = 1; n <= 7; ++n)
            sheetColumns << QStringLiteral("cnp_%1 C(13)").arg(n);
        const QString sheets = dir.filePath(QStringLiteral("ff.dbf"));
        // All sheets carry the same cod and are told apart by the number in denumire. The None
        // leaves data_incet empty. County and town come from i % 41 and i % 300, so the address
        // parts repeat at different rates.
        python(QStringLiteral("import dbf, sys, datetime\n"
                              "t = dbf.Table(sys.argv[1], sys.argv[2], dbf_type='db3', codepage='cp1250')\n"
                              "t.open(dbf.READ_WRITE)\n"
                              "for i in range(1, int(sys.argv[3]) + 1):\n"
                              "    t.append(tuple([1 + i % 2, 'NUME%d PRENUME' % i, '1800101226701', datetime.date(2005, 1, 1), None,\n"
                              "        'jud. J%d, loc. L%d, str. S, nr. 1, bl. 2, sc. 3, et. 4, ap. 5,' % (i % 41, i % 300)]\n"
                              "        + [1500 + i % 100] * 12 + [250] * 12 + [120] * 12 + ['2900101226702', '', '', '', '', '', '']))\n"
                              "t.close()\n"),
               {sheets, sheetColumns.join(QStringLiteral("; ")), QString::number(records)});

        const double reference = zv::test::printReferenceLoop();
        QElapsedTimer t;
        t.start();
        // The file is opened within the call, so opening it counts in the time. The first list of
        // pairs goes to the pay row and the second to the personnel record, each pair giving the
        // file's field and then the column.
        const zv::imports::PayImportOutcome o = zv::imports::importIntoPayRows(
            company, zv::dbase::DbfFile::open(external, true), QStringLiteral("MARCA"), QStringLiteral("marca"),
            {{QStringLiteral("ORE"), QStringLiteral("orelucrate")}, {QStringLiteral("SUMA"), QStringLiteral("tarifar")}},
            {{QStringLiteral("STRADA"), QStringLiteral("strada")}});
        const double externalMs = double(t.nsecsElapsed()) / 1e6;
        std::printf("external import: %d records, %d written, %.0f ms, ratio %.1f (target at most 100)\n", o.records, o.written,
                    externalMs, externalMs / reference);
        // The first import and its printed line are left out of the second figure.
        t.restart();
        // Opening, reading and writing are timed together here; read holds all the sheets in
        // memory before the first is taken over.
        const std::vector<zv::imports::TaxSheet> read = zv::imports::readTaxSheets(zv::dbase::DbfFile::open(sheets, true));
        zv::imports::takeOverTaxSheets(company, read);
        const double sheetsMs = double(t.nsecsElapsed()) / 1e6;
        std::printf("tax-sheet takeover: %d persons, %.0f ms, ratio %.1f (target at most 600)\n", int(read.size()), sheetsMs,
                    sheetsMs / reference);
        // Printed last, so that a high ratio can be weighed against how busy the machine was.
        std::printf("load average %.1f\n", zv::test::loadAverage());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_takeovers: %s\n", e.what());
        status = 1;
    }
    // Dropped through the admin connection, since a session cannot drop the database it is
    // connected to.
    admin.exec(QStringLiteral("drop database %1 with (force)").arg(admin.quoteIdentifier(name)));
    return status;
}
