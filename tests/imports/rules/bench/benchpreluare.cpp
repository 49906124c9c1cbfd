// bench_preluare: times the Ledrox takeover of a folder of 10,000 persons (December, so a full
// year of pay rows each; a dependant, three bonuses and a bank account each), reading and
// writing, against the fixed reference loop measured in the same run. Uses the test cluster
// (ZOVIRAV_TEST_PGHOST, _PGPORT, _PGPASSWORD) and a database of its own, dropped at the end.
#include "../recordlayouts.h"

#include <benchreference.h>
#include <programgroups.h>
#include <schemasteps.h>

#include <preluare.h>

#include <company.h>
#include <dberror.h>
#include <pgconnection.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

namespace L = zv::test::layouts;
using L::Rec;

// With no variables set this reaches a server on the local machine at port 54339, with an empty
// password. Only the database name differs between the two calls in main.
zv::db::ConnectionSettings settings(const QString &database)
{
    zv::db::ConnectionSettings s;
    s.host = qEnvironmentVariable("ZOVIRAV_TEST_PGHOST", QStringLiteral("127.0.0.1"));
    s.port = qEnvironmentVariableIntValue("ZOVIRAV_TEST_PGPORT");
    // 0 stands for a variable that is unset or unreadable as a number.
    if (s.port == 0)
        s.port = 54339;
    s.user = QStringLiteral("postgres");
    s.password = qEnvironmentVariable("ZOVIRAV_TEST_PGPASSWORD");
    s.database = database;
    return s;
}

// Writes the folder that the takeover reads. The records of one person lie in five files, joined
// by cheie, so the one loop builds all five lists with the same i and each file is written whole
// afterwards.
void folder(const QString &f, int persons)
{
    // The folder's month is December 2011, which decides that a full year of pay is taken over,
    // though main opens the company in January.
    L::write(f, QStringLiteral("benef.sta"), {Rec(L::ledroxBenef).set("anul", 2011).set("luna", 12)});
    L::write(f, QStringLiteral("codcase.sat"), {Rec(L::codcase).set("abreviere", "IS").set("denumire", "CASA IASI")});
    L::write(f, QStringLiteral("sporuri.sat"), {Rec(L::ledroxSporuri).set("denumire", "VECHIME"), Rec(L::ledroxSporuri).set("denumire", "NOAPTE")});
    QList<Rec> sections, people, sheets, others, bonuses, dependants;
    // The codes 1 to 40 are exactly the values that 1 + i % 40 can give below, so no person points
    // to a missing section.
    for (int s = 1; s <= 40; ++s)
        sections << Rec(L::ledroxSectie).set("cod", s).set("denumire", QByteArray("SECTIA ") + QByteArray::number(s)).set("tip", 1);
    for (int i = 1; i <= persons; ++i) {
        // The job names repeat after 50 persons and the pay runs from 700 to 3699, so the takeover
        // meets both repeated and differing values.
        people << Rec(L::ledroxPersonal).set("sectie", 1 + i % 40).set("marca", i).set("cheie", i).set("functia", QByteArray("FUNCTIA ") + QByteArray::number(i % 50))
                      .set("tarifar", 700 + i % 3000).set("orepezi", 8.0).set("orelucrate", 168);
        Rec ff(L::ledroxFf1);
        // The number is passed as a double: 13 digits are well within the 53 bits a double holds
        // exactly, so adding i gives each person a number of his own. Person 1 gets 1800101226702.
        ff.set("cheie", i).set("nume", QByteArray("NUME") + QByteArray::number(i)).set("prenume", "ION").set("cnp", 1800101226701.0 + i)
            .set("oras", QByteArray("ORAS ") + QByteArray::number(i % 200)).set("judet", "IASI").set("angajare", "01.02.2003");
        // The months go to positions 1 to 12, not 0 to 11. The tb of December, for example, is
        // 1012.
        for (int m = 1; m <= 12; ++m)
            ff.set("tb", 1000 + m, m).set("venitnet", 800, m).set("impozit", 90, m);
        sheets << ff;
        others << Rec(L::ledroxXpersona).set("cheie", i).set("banca", 1 + i % 12).set("nr_cont", QByteArray("RO") + QByteArray::number(i)).set("bazacm", 1500.5, 0);
        // Three bonuses at positions 0, 1 and 19, the first as a percentage and the other two as
        // sums.
        bonuses << Rec(L::persspor).set("cheie", i).set("procent", 10.0, 0).set("suma", 50, 1).set("suma", 100, 19);
        dependants << Rec(L::ledroxIntretin).set("cheie", i).set("nume", "COPIL").set("rudenie", 2).set("oras", "IASI").set("judet", "IASI");
    }
    L::write(f, QStringLiteral("sectie.sat"), sections);
    L::write(f, QStringLiteral("personal.sat"), people);
    L::write(f, QStringLiteral("ff1.sat"), sheets);
    L::write(f, QStringLiteral("xpersona.sat"), others);
    L::write(f, QStringLiteral("persspor.sat"), bonuses);
    L::write(f, QStringLiteral("intretin.sat"), dependants);
    // The caen code is the one that main enters in public.caen; the two have to be changed
    // together.
    L::write(f, QStringLiteral("firma.sat"), {Rec(L::firma).set("numefirma", "BENCH SA").set("caen", "8520")});
}

} // namespace

// The order matters: the registry, the caen table and the company's schema are made first, then
// the folder is written, and only then are the company opened and the clock started. An exception
// in these steps is printed and gives exit status 1, after the database is dropped.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Fewer than 100 persons are raised to 100, so an argument that is not a number still gives a
    // run, only a small one.
    const int persons = argc > 1 ? std::max(100, atoi(argv[1])) : 10000;
    const QString name = QStringLiteral("zvbenchprel_%1").arg(QCoreApplication::applicationPid());
    zv::db::PgConnection admin;
    if (!admin.open(settings(QStringLiteral("postgres")))) {
        std::fprintf(stderr, "bench_preluare: %s\n", qPrintable(admin.lastError()));
        return 1;
    }
    // A database name cannot be passed as a parameter of the statement, so it is quoted as an
    // identifier and put into the text.
    admin.exec(QStringLiteral("create database %1").arg(admin.quoteIdentifier(name)));
    zv::test::ensureProgramGroups(admin, name);
    int status = 0;
    try {
        zv::db::PgConnection c;
        if (!c.open(settings(name)))
            throw zv::db::DbError(c.lastError());
        c.exec(QStringLiteral("create table public.scheme_zovirav (id serial, nume varchar(50), luna int2, anul int2, versiune_major int2,"
                              " versiune_minor int2, versiune_text varchar(25), numefirma varchar(100),"
                              " localitate varchar(50), judet varchar(50), cui varchar(20), strada varchar(100), nr varchar(20), bloc varchar(20),"
                              " scara varchar(10), etaj varchar(10), apartament varchar(10), registrucomertului varchar(30), telefon varchar(50),"
                              " email varchar(100), b1 varchar(50), f1 varchar(50), c1 varchar(50), b2 varchar(50), f2 varchar(50), c2 varchar(50),"
                              " b3 varchar(50), f3 varchar(50), c3 varchar(50), ziualichidarii int2, lichidareainluna boolean)"));
        c.exec(QStringLiteral("create table public.caen (id serial, caen varchar(4), tarif numeric(6,3))"));
        c.exec(QStringLiteral("insert into public.caen (caen, tarif) values ('8520', 0.4)"));
        zv::schema::createCompanySchema(c, QStringLiteral("zovirav0001"));
        // The registry row names the same schema, month and year as the Company opened below.
        c.exec(QStringLiteral("insert into public.scheme_zovirav (nume, luna, anul) values ('zovirav0001', 1, 2011)"));
        QTemporaryDir dir;
        // Written before the clock starts, so the making of the files is not part of the result.
        folder(dir.path(), persons);
        zv::core::Company company(c, QStringLiteral("zovirav0001"), 1, 2011);
        const double reference = zv::test::printReferenceLoop();
        QElapsedTimer t;
        t.start();
        // Reading only fills p, while the database is written by the call after it; this split
        // lets the two be timed apart.
        const zv::imports::ledro::Preluare p = zv::imports::ledro::citesteLedrox(dir.path(), true);
        const double readMs = double(t.nsecsElapsed()) / 1e6;
        zv::imports::ledro::scriePreluare(company, p);
        // The clock is not restarted after the reading, so this is the whole time: with 400 ms
        // read and 3000 ms whole, the writing took 2600 ms. The ratio is taken from the whole.
        const double ms = double(t.nsecsElapsed()) / 1e6;
        // The schema is written out because this connection is given no search path here. For
        // 10,000 persons a full year makes 120,000 rows, so a smaller count shows that the time
        // was measured on less work.
        const qlonglong rows = c.scalar(QStringLiteral("select count(*) from zovirav0001.salarizare")).toLongLong();
        std::printf("Ledrox takeover: %d persons, %lld pay rows, read %.0f ms, whole %.0f ms, ratio %.1f (target at most 600)\n", persons, rows,
                    readMs, ms, ms / reference);
        std::printf("load average %.1f\n", zv::test::loadAverage());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_preluare: %s\n", e.what());
        status = 1;
    }
    // Reached after success and after a caught error alike, with c already closed at the end of
    // the try block.
    admin.exec(QStringLiteral("drop database %1 with (force)").arg(admin.quoteIdentifier(name)));
    return status;
}
