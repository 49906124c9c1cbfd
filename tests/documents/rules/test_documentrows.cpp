// The rows the personnel documents are made from, read from a company schema; the decision kind
// stored as text.
#include <documentfiles.h>
#include <documentrows.h>

#include <company.h>
#include <schemasteps.h>
#include <seedtexts.h>
#include <testdatabase.h>

#include <pgconnection.h>
#include <pgresult.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace zv::documents;
using zv::rtl::Decimal;

namespace {

// Runs the document readers against a real PostgreSQL company schema. The suite setup builds the
// schema once; SetUp then empties its tables and inserts one employee with county, locality,
// health house and occupation, so a test adds just the pay, leave or dependant rows it needs. The
// company is opened on March 2010, which makes February 2010 the month before the open one in the
// expected numbers. Two tests step outside this pattern: one fills a template file in a temporary
// folder, the other builds a second schema to watch the decision kind turn into text.
class DocumentRows : public zv::test::DbTest {
protected:
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        db().exec(schemaseed::schemeZoviravText());
        db().exec(schemaseed::corText());
        // Prefix 2 and suffix 0 shape the full name that readCompanyDoc returns, and street,
        // number and telephone give the header address, so changing this row changes the company
        // expectations of the first test.
        db().exec(QStringLiteral("insert into public.scheme_zovirav (id, nume, numefirma, cui, prefix, sufix, localitate, "
                                 "strada, nr, judet, registrucomertului, directorgeneral, telefon) values (1, "
                                 "'zovirav0001', 'ALFA', '123453', 2, 0, 'Craiova', 'Unirii', '5', 'Dolj', 'J16/1/2000', "
                                 "'IONESCU ANA', '0251')"));
        zv::schema::createCompanySchema(db(), QStringLiteral("zovirav0001"));
    }

    void SetUp() override
    {
        DbTest::SetUp();
        // The table names are gathered into one list so that a single truncate covers them all:
        // PostgreSQL refuses to truncate a table that another one references unless both are in
        // the same command or cascade is given.
        const auto r = db().exec(QStringLiteral("select string_agg(quote_ident(schemaname) || '.' || quote_ident(tablename), "
                                                "', ') from pg_tables where schemaname = 'zovirav0001'"));
        db().exec(QStringLiteral("truncate %1 restart identity").arg(r.text(0, 0)));
        company = std::make_unique<zv::core::Company>(db(), QStringLiteral("zovirav0001"), 3, 2010);
        // The lookup rows go in from the outside inwards, county, then locality, then employee,
        // because each insert needs the id returned by the one before.
        const QVariant judet = db().scalar(QStringLiteral("insert into zovirav0001.judete (nume) values ('Dolj') returning id"));
        const QVariant loc = db().scalar(
            QStringLiteral("insert into zovirav0001.localitati (nume, idjudet) values ('Craiova', $1) returning id"), {judet});
        const QVariant casa =
            db().scalar(QStringLiteral("insert into zovirav0001.casesanatate (denumire) values ('CAS Dolj') returning id"));
        // The occupation code is taken from the seeded table instead of being written here, and
        // the expected name is read from the same row, so the test holds whichever code comes
        // first.
        const QVariant cor = db().scalar(QStringLiteral("select cod from public.cor order by cod limit 1"));
        corName = db().scalar(QStringLiteral("select denumire from public.cor where cod = $1"), {cor}).toString();
        corCode = cor.toLongLong();
        idpers = db().scalar(QStringLiteral("insert into zovirav0001.personal (nume, prenume, cnp, idlocalitate, "
                                            "idcasaasigurari, cor, strada, dataangajarii, angajatperioadadeterminata) "
                                            "values ('POPESCU', 'ION', '1800101123456', $1, $2, $3, 'Unirii', "
                                            "'2008-03-01', true) returning id"),
                             {loc, casa, cor})
                     .toLongLong();
    }

    // Empty until SetUp creates it over the freshly emptied tables; the fixture owns it, and a new
    // one is made for each test.
    std::unique_ptr<zv::core::Company> company;
    qlonglong idpers = 0;
    QString corName;
    qlonglong corCode = 0;
};

} // namespace

TEST_F(DocumentRows, EmployeeAndCompanyWithTheirLookups)
{
    EmployeeDoc e = readEmployeeDoc(*company, idpers);
    EXPECT_EQ(e.fullName(), QStringLiteral("POPESCU ION"));
    EXPECT_EQ(e.localitate, QStringLiteral("Craiova"));
    EXPECT_EQ(e.judet, QStringLiteral("Dolj"));
    EXPECT_EQ(e.casaSanatate, QStringLiteral("CAS Dolj"));
    EXPECT_EQ(e.ocupatie, corName);
    EXPECT_EQ(e.codOcupatie, corCode);
    EXPECT_TRUE(e.determinata);
    EXPECT_EQ(e.dataangajarii, QDate(2008, 3, 1));

    // a locality that is not in the table: empty locality and county; a code not in cor: empty, 0
    db().exec(QStringLiteral("update zovirav0001.personal set idlocalitate = 999, cor = -5, idcasaasigurari = null"));
    e = readEmployeeDoc(*company, idpers);
    EXPECT_EQ(e.localitate, QString());
    EXPECT_EQ(e.judet, QString());
    EXPECT_EQ(e.casaSanatate, QString());
    EXPECT_EQ(e.ocupatie, QString());
    EXPECT_EQ(e.codOcupatie, 0);
    // The code as stored, -5, is kept as text although its lookup failed. That is how a code
    // missing from the table differs from no code at all, a difference decisionDocument depends
    // on.
    EXPECT_FALSE(e.cor.isEmpty());
    // SetUp inserts a single employee, so this id has no row, and a missing employee is an error
    // and not an empty record.
    EXPECT_THROW(readEmployeeDoc(*company, idpers + 100), DocumentError);

    // the legal-form prefix 2 and the suffix 0 ("Altele", no text): the blank stays at the end
    const CompanyDoc c = readCompanyDoc(*company);
    // Together the two checks prove that the prefix text is there: the name has something other
    // than a blank before " ALFA ", and the empty suffix still leaves its separating blank.
    EXPECT_TRUE(c.fullName.endsWith(QStringLiteral(" ALFA "))) << c.fullName.toStdString();
    EXPECT_FALSE(c.fullName.startsWith(QLatin1Char(' '))) << c.fullName.toStdString();
    EXPECT_EQ(c.directorgeneral, QStringLiteral("IONESCU ANA"));
    EXPECT_EQ(headerAddress(c, QStringLiteral(", Tel. ")), QStringLiteral("Str.Unirii, Nr. 5, Tel. 0251"));
}

TEST_F(DocumentRows, SickDaysLeaveDaysDependantsAndLogos)
{
    for (const auto &[luna, anul, zile] : {std::tuple{2, 2010, 4}, {1, 2010, 3}, {11, 2009, 9}})
        db().exec(QStringLiteral("insert into zovirav0001.concediimedicale (idpers, luna, anul, nrzile) values ($1, $2, $3, $4)"),
                  {idpers, luna, anul, zile});
    // a second certificate of February does not count: the month's first one does
    db().exec(QStringLiteral("insert into zovirav0001.concediimedicale (idpers, luna, anul, nrzile) values ($1, 2, 2010, 20)"),
              {idpers});
    // February gives 4 and January 3; December 2009 has no certificate and ends the walk, so the 9
    // days of November are not reached. Adding the second February certificate would have given
    // 27.
    EXPECT_EQ(healthCertificateSickDays(*company, idpers), 7);

    // 21 days without bands; 10 taken this year
    for (int luna : {1, 2})
        db().exec(QStringLiteral("insert into zovirav0001.salarizare (idpers, luna, anul, zileco) values ($1, $2, 2010, 5)"),
                  {idpers, luna});
    // Leave of the year before the open one stays out of the sum: 5 + 5 = 10, not 17.
    db().exec(QStringLiteral("insert into zovirav0001.salarizare (idpers, luna, anul, zileco) values ($1, 12, 2009, 7)"), {idpers});
    EmployeeDoc e = readEmployeeDoc(*company, idpers);
    EXPECT_EQ(leaveDaysTaken(*company, idpers), 10);
    db().exec(QStringLiteral("insert into zovirav0001.transev (dela, panala, zileco) values (0, 5, 21), (5, 10, 23), (11, 99, 25)"));
    db().exec(QStringLiteral("update zovirav0001.personal set vechime_aa = 12"));
    // The employee is read again after each change of seniority, so that the record handed to
    // leaveDaysDue is not older than the row. Twelve years fall in the band 11 to 99, which gives
    // 25 days.
    e = readEmployeeDoc(*company, idpers);
    EXPECT_EQ(leaveDaysDue(*company, e), 25);
    db().exec(QStringLiteral("update zovirav0001.personal set vechime_aa = 200"));
    EXPECT_EQ(leaveDaysDue(*company, readEmployeeDoc(*company, idpers)), 0) << "no band matches";
    db().exec(QStringLiteral("update zovirav0001.personal set vechime_aa = null, vechime_ll = null"));
    EXPECT_EQ(leaveDaysDue(*company, readEmployeeDoc(*company, idpers)), 21) << "no seniority set";

    // One row for each rule: ANA has kind 1 and counts without the flag, DAN has kind 2 and counts
    // because the flag is set, ION has kind 2 without it and is left out, and the last row belongs
    // to another employee.
    db().exec(QStringLiteral("insert into zovirav0001.coasigurati (idpers, nume, prenume, cnp, tip, seraporteazalacass) values "
                             "($1, 'POPESCU', 'ANA', '2900101', 1, false), ($1, 'POPESCU', 'DAN', '5100101', 2, true), "
                             "($1, 'POPESCU', 'ION', '1500101', 2, false), ($1 + 1, 'ALTUL', 'X', '1', 1, true)"),
              {idpers});
    const std::vector<Dependant> deps = familyDoctorDependants(*company, idpers);
    ASSERT_EQ(deps.size(), 2u);
    EXPECT_EQ(deps[0].prenume, QStringLiteral("ANA"));
    EXPECT_EQ(deps[1].prenume, QStringLiteral("DAN"));

    // logos of 10 characters or fewer are none
    db().exec(QStringLiteral("insert into zovirav0001.parametri (luna, anul, sigla, iso, procentcomisionitm) values "
                             "(3, 2010, '0123456789', $1, 0.5)"),
              {QString::fromLatin1(QByteArray("BM-picture-bytes").toBase64())});
    // The first logo is exactly 10 characters long and is dropped; the second is 24 characters of
    // base64 and comes back decoded to its 16 bytes.
    const MonthLogos logos = readMonthLogos(*company);
    EXPECT_TRUE(logos.monthFound);
    EXPECT_TRUE(logos.sigla.isEmpty());
    EXPECT_EQ(logos.iso, QByteArray("BM-picture-bytes"));
    EXPECT_EQ(monthItmPercent(*company), Decimal::fromString(u"0.5"));
}

TEST_F(DocumentRows, IncomeTableFromThePayRowsAndTheOpenMonthsChecks)
{
    // Gross pay from February 2010 backwards, one month each. The seventh value lands in August
    // 2009, outside the six months, and is large enough to spoil the average if it were counted.
    const char *gross[] = {"1000.40", "1000.50", "1001.50", "1500", "1200", "1300", "9999"};
    int luna = 2, anul = 2010;
    for (const char *g : gross) {
        db().exec(QStringLiteral("insert into zovirav0001.salarizare (idpers, luna, anul, salbrut) values ($1, $2, $3, $4)"),
                  {idpers, luna, anul, QString::fromLatin1(g)});
        if (--luna == 0) {
            luna = 12;
            --anul;
        }
    }
    const IncomeTable t = readIncomeTable(*company, idpers);
    ASSERT_EQ(t.months.size(), 6u);
    // The months are rounded first, halves to the even neighbour: 1000 + 1000 + 1002 + 1500 + 1200
    // + 1300 = 7002, and 7002 / 6 = 1167.
    EXPECT_EQ(t.average, Decimal(1167));
    EXPECT_EQ(t.periodStart, QStringLiteral("01/9/2009"));
    EXPECT_EQ(t.periodEnd, QStringLiteral("28/2/2010"));

    // no pay row in the open month: the first check stops it; a full row passes, its sheet reads
    IncomePay pay = readIncomePay(*company, idpers);
    EXPECT_FALSE(pay.found);
    EXPECT_THROW(checkIncomePay(pay), DocumentError);
    db().exec(QStringLiteral("insert into zovirav0001.salarizare (idpers, luna, anul, tarifar, orelucrate) values "
                             "($1, 3, 2010, 1500, 0)"),
              {idpers});
    pay = readIncomePay(*company, idpers);
    try {
        checkIncomePay(pay);
        ADD_FAILURE() << "no hours worked must stop the certificate";
    } catch (const DocumentError &e) {
        // This message belongs to the second check, so the hours per day have already passed,
        // although the insert above does not set them.
        EXPECT_EQ(e.message(), QStringLiteral("Nu are ore lucrate introduse!!!"));
    }
    // The sheet can be read even from pay that checkIncomePay refuses; stopping the certificate is
    // left to the check.
    EXPECT_NO_THROW(readIncomeSheet(*company, idpers, pay));

    // an employee without a row in the month before the open one is refused, not divided by 0
    db().exec(QStringLiteral("delete from zovirav0001.salarizare where luna = 2 and anul = 2010"));
    // The rows of January and earlier are still there, so it is the gap right before the open
    // month that raises the error.
    EXPECT_THROW(readIncomeTable(*company, idpers), DocumentError);
}

TEST_F(DocumentRows, FilledDocumentsGoToTheWorkFolderAndFailuresNameTheFile)
{
    QTemporaryDir program;
    QDir(program.path()).mkpath(QStringLiteral("Data"));
    QFile f(QDir(program.path()).filePath(QStringLiteral("Data/proba.rtf")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{\\rtf1 Nume: v01\\par}");
    // Closed before fillDocument runs, so that the buffered text is on disk when the template is
    // read.
    f.close();
    const QString out = fillDocument(program.path(), QStringLiteral("proba.rtf"), {{QStringLiteral("v01"), QStringLiteral("A{B}")}},
                                     QStringLiteral("raport.rtf"));
    EXPECT_EQ(QFileInfo(out).absolutePath(), QDir(workFolder()).absolutePath());
    QFile r(out);
    ASSERT_TRUE(r.open(QIODevice::ReadOnly));
    // Braces in a value are escaped, since bare ones would open and close an RTF group; the rest
    // of the template comes through byte for byte.
    EXPECT_EQ(r.readAll(), QByteArray("{\\rtf1 Nume: A\\{B\\}\\par}"));
    try {
        fillDocument(program.path(), QStringLiteral("lipsa.rtf"), {}, QStringLiteral("raport.rtf"));
        ADD_FAILURE() << "a missing template must stop the document";
    } catch (const DocumentError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("lipsa.rtf"))) << e.message().toStdString();
    }
}

TEST_F(DocumentRows, TheDecisionKindBecomesItsText)
{
    const QString s = QStringLiteral("zovirav0002");
    // Clears what an earlier run leaves behind when a failed assertion ends the test before its
    // last line.
    db().exec(QStringLiteral("drop schema if exists zovirav0002 cascade"));
    db().exec(QStringLiteral("create schema zovirav0002"));
    QList<zv::schema::Step> before, after;
    for (const zv::schema::Step &step : zv::schema::steps())
        (step.version < zv::schema::Version{1, 50} ? before : after).append(step);
    ASSERT_FALSE(after.isEmpty());
    // The conversion is expected at version 1.50 exactly; if the second half began elsewhere, the
    // old rows below would be inserted at the wrong stage of the schema.
    ASSERT_EQ(after.front().version, (zv::schema::Version{1, 50}));
    zv::schema::applySteps(db(), s, before);
    // Inserted between the two halves of the steps, while the kind is still a number, so that the
    // later steps meet existing data. The numbers a to e fix the order in which the rows are read
    // back.
    db().exec(QStringLiteral("insert into zovirav0002.personal_decizii (idpers, nr, tip) values (1, 'a', 0), (1, 'b', 1), "
                             "(1, 'c', 2), (1, 'd', null), (1, 'e', 7)"));
    zv::schema::applySteps(db(), s, after, before.back().version);
    // The null is turned into a visible mark, so that it cannot be mistaken for an empty text.
    const auto r = db().exec(QStringLiteral("select coalesce(tip, '<null>') from zovirav0002.personal_decizii order by nr"));
    QStringList kinds;
    for (int i = 0; i < r.rowCount(); ++i)
        kinds << r.text(i, 0);
    // 0, 1 and 2 become their names, null stays null, and the unknown 7 is kept as its digits
    // instead of being lost.
    EXPECT_EQ(kinds, (QStringList{QStringLiteral("Somaj tehnic"), QStringLiteral("Suspendare"), QStringLiteral("Incetare"),
                                  QStringLiteral("<null>"), QStringLiteral("7")}));
    // A kind outside the three known names must be accepted too, which a numeric column would
    // refuse.
    db().exec(QStringLiteral("insert into zovirav0002.personal_decizii (idpers, tip) values (1, 'Transfer de personal')"));
    db().exec(QStringLiteral("drop schema zovirav0002 cascade"));
}
