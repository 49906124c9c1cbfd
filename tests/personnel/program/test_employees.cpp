/*
 * Tests what happens around an employee's record: the defaults of a new row, the next personnel
 * number, the rows tied to his key, their removal, the duplicate CNP warning and the photo. Some
 * tests call the functions directly; others go through a Clerk, whose dataset has the personnel
 * events attached, and then read the tables over the fixture's own connection. Employees made by
 * addEmployee bypass those events and so have no pay or base row, which the expected counts rely
 * on. The test of simultaneous adding runs two clerk processes and steers them through their input
 * and output.
 */
#include "clerk.h"
#include "companyfixture.h"

#include <dependants.h>
#include <employees.h>
#include <personnelevents.h>
#include <photo.h>

#include <udm.h>

#include <dataset.h>
#include <dataseterror.h>
#include <dberror.h>

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

using namespace zv::personnel;
using zv::core::Company;

namespace {

using zv::test::Clerk;

class Employees : public zv::test::CompanyTest {
protected:
    static void SetUpTestSuite()
    {
        // The base suite comes first, because the seed texts below are run through db().
        CompanyTest::SetUpTestSuite();
        for (const QString &t : {schemaseed::schemeZoviravText(), schemaseed::corText()})
            db().tryExec(t);
    }

    // Another clerk's workstation (a process of its own, personnel_clerk) adding `employees`
    // employees to `section` once let go; started here, ready once the company is open there.
    static std::unique_ptr<QProcess> anotherClerk(qlonglong section, int employees)
    {
        auto p = std::make_unique<QProcess>();
        // The two channels are read for different things: "ready" comes on the standard output,
        // the reason of a failure on the error output.
        p->setProcessChannelMode(QProcess::SeparateChannels);
        // Returns before the program is up, so a program that cannot start is noticed only in
        // ready(). The arguments follow the order clerkprocess.cpp reads them in.
        p->start(QStringLiteral(CLERK_PROGRAM),
                 {database().name(), QString::number(section), QString::number(employees)});
        // The caller owns the process; if an assertion ends the test early, destroying the
        // QProcess kills the clerk.
        return p;
    }

    // Waits for the clerk's "ready"; false, with the reason, when he ended or hung before it.
    static ::testing::AssertionResult ready(QProcess &clerk)
    {
        // Output may arrive in pieces, so it waits until a whole line is there. The minute is the
        // limit for each wait, not for the whole loop.
        while (!clerk.canReadLine()) {
            if (!clerk.waitForReadyRead(60000))
                return ::testing::AssertionFailure() << "the clerk did not open the company: "
                                                     << clerk.errorString().toStdString() << ": "
                                                     << clerk.readAllStandardError().toStdString();
        }
        const QByteArray line = clerk.readLine().trimmed();
        if (line != "ready")
            return ::testing::AssertionFailure() << "the clerk said " << line.toStdString();
        return ::testing::AssertionSuccess();
    }

    // Waits for the clerk to end; false, with his error output, unless he ended well.
    static ::testing::AssertionResult finished(QProcess &clerk)
    {
        if (!clerk.waitForFinished(120000))
            return ::testing::AssertionFailure() << "the clerk did not end";
        // The exit code means something only after a normal exit, so a crash is tested for
        // separately.
        if (clerk.exitStatus() != QProcess::NormalExit || clerk.exitCode() != 0)
            return ::testing::AssertionFailure() << "the clerk ended with " << clerk.exitCode() << ": "
                                                 << clerk.readAllStandardError().toStdString();
        return ::testing::AssertionSuccess();
    }
};

TEST(EmployeeDefaults, NewRowGetsTheThirtyFourDefaults)
{
    const QVariantMap d = newEmployeeDefaults();
    EXPECT_EQ(d.size(), 34);
    EXPECT_EQ(d.value("orepezi"), 8);
    EXPECT_EQ(d.value("orenormale"), 8);
    EXPECT_EQ(d.value("grupamunca"), 3);
    EXPECT_EQ(d.value("tipcadru"), 3);
    EXPECT_EQ(d.value("tasca"), 1);
    int trueFlags = 0, falseFlags = 0;
    for (auto it = d.begin(); it != d.end(); ++it) {
        // Only real booleans are counted: a number such as 8 would also convert to true.
        if (it.value().typeId() == QMetaType::Bool)
            (it.value().toBool() ? trueFlags : falseFlags)++;
    }
    // With the five numbers checked above, 9 true and 20 false flags make up the 34 defaults.
    EXPECT_EQ(trueFlags, 9);
    EXPECT_EQ(falseFlags, 20);
    EXPECT_TRUE(d.value("arefunctiedebaza").toBool());
    EXPECT_TRUE(d.value("plateste_fambp").toBool());
    EXPECT_FALSE(d.value("norma_inegala").toBool());
    EXPECT_FALSE(d.value("bonus_dublu").toBool());
}

TEST(EmployeeDefaults, APublicInstitutionsNewEmployeePaysNoGuaranteeFund)
{
    // the salary types of the month: the public institutions (1 to 4) pay no wage-guarantee fund
    const struct {
        int tipsalarizare;
        bool garantare;
    } cases[] = {{0, true}, {1, false}, {2, false}, {3, false}, {4, false}, {6, true}, {7, true}};
    for (const auto &c : cases) {
        const QVariantMap d = newEmployeeDefaults(c.tipsalarizare);
        EXPECT_EQ(d.value("plateste_garantare").toBool(), c.garantare) << c.tipsalarizare;
        // The size stays 34 for each type: the fund's flag changes its value and is not left out,
        // and the unemployment flag beside it stays true.
        EXPECT_EQ(d.size(), 34) << c.tipsalarizare;
        EXPECT_TRUE(d.value("platestesomaj").toBool()) << c.tipsalarizare;
    }
}

TEST_F(Employees, NextMarcaIsTheGreatestNumberPlusOne)
{
    struct Case {
        QStringList marci;
        QString next;
    };
    // In the third case, comparing as text would make "9" the greatest and give 10; as numbers, 41
    // wins and gives 42. One number with a letter is enough to leave the proposal empty, even
    // beside a usable 41.
    const Case cases[] = {
        {{}, {}},                       // the first employee: empty, no error
        {{"41"}, "42"},
        {{"9", "41", "7"}, "42"},       // compared as numbers, not as text
        {{" 41 ", "3"}, "42"},
        {{"41", "", "  "}, "42"},       // blank numbers are not counted
        {{"41", "A12"}, {}},            // not all digits: the user types the number
    };
    for (const Case &c : cases) {
        // Each case starts from an empty table, otherwise the numbers of the case before would
        // count too.
        db().exec(QStringLiteral("delete from %1").arg(t("personal")));
        for (const QString &m : c.marci)
            db().exec(QStringLiteral("insert into %1 (nume, marca) values ('X', $1)").arg(t("personal")), {m});
        EXPECT_EQ(nextMarca(*company), c.next) << c.marci.join(u',').toStdString();
    }
}

TEST_F(Employees, NewEmployeeGetsPayRowAndBaseRowTiedToHisKey)
{
    const qlonglong sectie = addSection("PRODUCTIE");
    addEmployee(sectie, "VECHI", "41");
    Clerk clerk(database().settings());
    // No marca is given, so the events have to supply it; tip_contract shows that a value set by
    // the caller survives the defaults.
    const qlonglong id = clerk.add(sectie, "POPESCU", {{"tip_contract", 4}});

    EXPECT_EQ(clerk.personal()["marca"].asString(), "42");  // the next number
    // Read over the fixture's connection, which sees the clerk's rows only once they are
    // committed.
    auto p = db().exec(QStringLiteral("select marca, tip_contract, nrcopii from %1 where id = $1").arg(t("personal")), {id});
    ASSERT_EQ(p.rowCount(), 1);
    EXPECT_EQ(p.text(0, 0), "42");
    EXPECT_EQ(p.text(0, 1), "4");
    EXPECT_EQ(p.text(0, 2), "0");

    auto s = db().exec(QStringLiteral("select id, luna, anul, profesorconsultant, tarifar, avans, normalunii, salnet"
                                      " from %1 where idpers = $1").arg(t("salarizare")), {id});
    ASSERT_EQ(s.rowCount(), 1);
    const qlonglong payRow = s.text(0, 0).toLongLong();
    EXPECT_EQ(s.text(0, 1), "1");
    EXPECT_EQ(s.text(0, 2), "2011");
    EXPECT_EQ(s.text(0, 3), "f");
    // Columns 4 to 7 are tarifar, avans, normalunii and salnet. A missing value becomes -1, so an
    // empty column fails instead of passing for 0.
    for (int c = 4; c < 8; ++c)
        EXPECT_EQ(s.toDouble(0, s.columnName(c)).value_or(-1), 0.0) << s.columnName(c).toStdString();
    // Not one amount or count of the new pay row is left empty.
    EXPECT_EQ(count(QStringLiteral("select count(*) from information_schema.columns c"
                                   " join (select (jsonb_each(to_jsonb(s))).* from %1 s where id = $1) j on j.key = c.column_name"
                                   " where c.table_schema = 'zovirav0001' and c.table_name = 'salarizare'"
                                   " and c.data_type in ('smallint', 'integer', 'bigint', 'numeric', 'real', 'double precision')"
                                   " and c.column_name not like '%id%' and c.column_name not in ('luna', 'anul')"
                                   " and j.value <> '0'::jsonb").arg(t("salarizare")),
                    {payRow}),
              0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where idpers = $1").arg(t("bazacalcul")), {id}), 1);
}

TEST_F(Employees, TypedMarcaIsKeptAndADuplicateLeavesNothingBehind)
{
    const qlonglong sectie = addSection("PRODUCTIE");
    addEmployee(sectie, "VECHI", "41");
    Clerk clerk(database().settings());
    clerk.add(sectie, "NOU", {{"marca", "100"}});
    // The greatest number is 41, so a proposal would have been 42; the typed 100 stays.
    EXPECT_EQ(clerk.personal()["marca"].asString(), "100");

    try {
        // The leading blank does not make it another number: it still collides with VECHI's 41.
        clerk.add(sectie, "NOU", {{"marca", " 41"}});
        FAIL() << "a duplicate personnel number was accepted";
    } catch (const zv::db::DbError &e) {
        // PostgreSQL's state for a unique violation: the database itself refuses the number.
        EXPECT_EQ(e.sqlState(), "23505");
    }
    // Drops the refused record, so that the dataset is free for the next append.
    clerk.personal().cancel();
    // VECHI and the employee with 100 remain. Only the latter has a pay row and a base row, so a
    // count of 2 in either table would mean the refused one left something behind.
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t("personal"))), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t("salarizare"))), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t("bazacalcul"))), 1);

    // a column the table does not have cannot be given a value
    clerk.personal().append();
    // Refused at the assignment, before any post, hence a dataset error and not a database one.
    EXPECT_THROW(clerk.personal()["nu_exista"].setValue(1), zv::data::DataSetError);
    clerk.personal().cancel();
}

TEST_F(Employees, TwoClerksAddingAtOnceGetDifferentNumbers)
{
    const qlonglong sectie = addSection("PRODUCTIE");
    addEmployee(sectie, "VECHI", "41");
    // Two workstations, each its own process and connection, let go together: both are often
    // proposed the same number.
    const std::unique_ptr<QProcess> a = anotherClerk(sectie, 15);
    const std::unique_ptr<QProcess> b = anotherClerk(sectie, 15);
    // Both must be ready before either is let go; otherwise one could finish its 15 employees
    // while the other is still opening the company.
    ASSERT_TRUE(ready(*a));
    ASSERT_TRUE(ready(*b));
    // The line end matters, as the clerk waits in getline for a whole line.
    for (QProcess *clerk : {a.get(), b.get()})
        clerk->write("go\n");
    // No event loop runs here, so the written bytes are pushed out explicitly.
    for (QProcess *clerk : {a.get(), b.get()})
        ASSERT_TRUE(clerk->waitForBytesWritten(10000));
    ASSERT_TRUE(finished(*a));
    ASSERT_TRUE(finished(*b));
    // VECHI and twice 15 new employees make 31.
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t("personal"))), 31);
    EXPECT_EQ(count(QStringLiteral("select count(distinct marca) from %1").arg(t("personal"))), 31);
    // 41 + 30 = 71: together with the 31 distinct numbers, no number was skipped when the clerks
    // collided. The cast makes max compare numbers, not text.
    EXPECT_EQ(count(QStringLiteral("select max(marca::integer) from %1").arg(t("personal"))), 71);
    // Each new employee has one pay row; VECHI, inserted directly, has none.
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 s join %2 p on p.id = s.idpers")
                        .arg(t("salarizare"), t("personal"))),
              30);
}

TEST_F(Employees, EmptyColumnsAreFilledAfterASave)
{
    const qlonglong id = addEmployee(addSection("A"), "POP");
    db().exec(QStringLiteral("update %1 set grupamunca = null, pensionar = null, id_functie = null,"
                             " idcasaasigurari = null, vechime_aa = null where id = $1").arg(t("personal")), {id});
    const qlonglong other = addEmployee(addSection("B"), "ALT");
    // A second employee with the same gap shows that only the given key is filled.
    db().exec(QStringLiteral("update %1 set grupamunca = null where id = $1").arg(t("personal")), {other});

    fillEmployeeEmptyColumns(*company, id);
    auto r = db().exec(QStringLiteral("select grupamunca, pensionar, id_functie, idcasaasigurari, vechime_aa"
                                      " from %1 where id = $1").arg(t("personal")), {id});
    EXPECT_EQ(r.text(0, 0), "0");
    EXPECT_EQ(r.text(0, 1), "f");
    EXPECT_TRUE(r.isNull(0, 2));  // names containing "id" keep their NULL
    EXPECT_TRUE(r.isNull(0, 3));
    EXPECT_EQ(r.text(0, 4), "0");
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where id = $1 and grupamunca is null").arg(t("personal")),
                    {other}),
              1);
}

TEST_F(Employees, LeaveBaseRowIsCreatedOnce)
{
    const qlonglong other = addEmployee(addSection("B"), "ALT");
    // The first call creates the row and the other must find it, so both give the same key.
    EXPECT_EQ(ensureBaseRow(*company, other), ensureBaseRow(*company, other));
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where idpers = $1").arg(t("bazacalcul")), {other}), 1);
}

TEST_F(Employees, DeletingAnEmployeeRemovesEverythingHeOwns)
{
    // The tables tied to the employee by idpers. The tichete rows are not among them: they hang on
    // a pay row through idsalarizare and are checked separately.
    const QStringList kOwnedTables = {"salarizare", "persoaneretineri", "persoanesporuri", "coasigurati", "bazacalcul",
                                      "studii", "perseval", "conturilabanci", "responsabili"};
    const qlonglong s = addSection("A");
    const qlonglong gone = addEmployee(s, "POP");
    const qlonglong kept = addEmployee(s, "ALT");
    // Both employees get the same rows, so a deletion that reaches too far shows up on the one who
    // is kept.
    for (qlonglong e : {gone, kept}) {
        const qlonglong pay = addPayRow(e, 1, 2011);
        // A pay row of another month and year: the removal is not limited to the open month.
        addPayRow(e, 12, 2010);
        db().exec(QStringLiteral("insert into %1 (idsalarizare) values ($1)").arg(t("tichete")), {pay});
        for (const QString &table : kOwnedTables)
            if (table != "salarizare" && table != "persoaneretineri" && table != "persoanesporuri"
                && table != "conturilabanci")
                db().exec(QStringLiteral("insert into %1 (idpers) values ($1)").arg(company->table(table)), {e});
        db().exec(QStringLiteral("insert into %1 (idpers, idretinere, luna, anul) values ($1, 1, 1, 2011)")
                      .arg(t("persoaneretineri")), {e});
        db().exec(QStringLiteral("insert into %1 (idpers, idspor, luna, anul) values ($1, 1, 1, 2011)")
                      .arg(t("persoanesporuri")), {e});
        db().exec(QStringLiteral("insert into %1 (idpers, luna, anul) values ($1, 1, 2011)").arg(t("conturilabanci")), {e});
    }
    Clerk clerk(database().settings());
    ASSERT_TRUE(clerk.personal().locate("id", gone));
    // Removes the current record, hence the asserted locate before it; the events take care of the
    // rows he owns.
    clerk.personal().remove();
    for (const QString &table : kOwnedTables) {
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where idpers = $1").arg(company->table(table)), {gone}), 0)
            << table.toStdString();
        EXPECT_GT(count(QStringLiteral("select count(*) from %1 where idpers = $1").arg(company->table(table)), {kept}), 0)
            << table.toStdString();
    }
    // There was one tichete row for each employee, and the kept one's remains.
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t("tichete"))), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t("personal"))), 1);
}

TEST_F(Employees, DuplicateCnpWarnsButNotForTheSameEmployee)
{
    const qlonglong s = addSection("A");
    const qlonglong pop = addEmployee(s, "POPESCU");
    db().exec(QStringLiteral("update %1 set cnp = '1800101221144', prenume = 'ANA' where id = $1").arg(t("personal")), {pop});
    const qlonglong ion = addEmployee(s, "IONESCU");

    // The last argument is the key of the employee being edited, or nullopt when there is none
    // yet.
    EXPECT_EQ(duplicateCnpWarning(*company, "1800101221144", std::nullopt), "Cnp existent la POPESCU ANA");
    EXPECT_EQ(duplicateCnpWarning(*company, "1800101221144", ion), "Cnp existent la POPESCU ANA");
    // His own row is not a duplicate, otherwise saving him again would always warn.
    EXPECT_EQ(duplicateCnpWarning(*company, "1800101221144", pop), "");
    EXPECT_EQ(duplicateCnpWarning(*company, "2800101221140", std::nullopt), "");
    // The text is a value, never SQL.
    EXPECT_EQ(duplicateCnpWarning(*company, "' or ''='", std::nullopt), "");
    EXPECT_EQ(duplicateCnpWarning(*company, "", std::nullopt), "");
}

TEST(Dependants, TheDialogNeedsASurname)
{
    // Blanks alone count as no surname, and so does a missing key; a leading blank before a real
    // name is accepted.
    EXPECT_FALSE(dependantAcceptable({{"nume", "   "}}));
    EXPECT_FALSE(dependantAcceptable({}));
    EXPECT_TRUE(dependantAcceptable({{"nume", " ANA"}}));
}

TEST(EmployeePhoto, DecodedInMemory)
{
    // Unequal sides, so that swapped width and height would be noticed.
    QImage picture(12, 7, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // The image goes straight into the byte array through the buffer; everything below needs it,
    // hence the assertion.
    ASSERT_TRUE(picture.save(&buffer, "JPG"));
    const QImage back = decodePhoto(QString::fromLatin1(jpeg.toBase64()));
    // Only the size is compared, because JPEG does not keep the exact pixels.
    EXPECT_EQ(back.size(), QSize(12, 7));
    // An empty text and one that holds no picture both give a null image, and a file that cannot
    // be read gives an empty text, so callers test the result and need not catch anything.
    EXPECT_TRUE(decodePhoto({}).isNull());
    EXPECT_TRUE(decodePhoto("bm90IGEgcGljdHVyZQ==").isNull());
    EXPECT_TRUE(encodePhotoFile("/nonexistent/poza.jpg").isEmpty());
}

} // namespace
