/*
 * Runs the section functions against a PostgreSQL database and reads the tables back with SQL:
 * deleting a section with its employees, adding note lines for a new section, and transferring an
 * employee. Sections supplies seeded employees and row counts; SectionTransfer adds one employee
 * with two pay rows and three dependants. The database tests seed rows, call a function on
 * `company`, then compare its result and the rows left behind. The period held by `company` picks
 * the month worked on, January 2011 unless a test changes it.
 */
#include "companyfixture.h"

#include <sections.h>

#include <dberror.h>

using namespace zv::personnel;

namespace {

// Meal tickets (tichete) hang on a pay row through idsalarizare and are not inserted by idpers, so
// they stay out of ownedTables and are counted apart.
class Sections : public zv::test::CompanyTest {
protected:
    // The tables an employee's own rows are in.
    const QStringList ownedTables = {"salarizare", "persoaneretineri", "persoanesporuri", "coasigurati", "bazacalcul",
                                     "studii", "perseval", "conturilabanci", "responsabili"};

    // An employee with two months of pay rows (a meal ticket on one) and one row in each of
    // the other tables he owns.
    qlonglong employeeWithHistory(qlonglong section, const QString &name)
    {
        const qlonglong e = addEmployee(section, name);
        const qlonglong pay = addPayRow(e, 1, 2011, 1500);
        addPayRow(e, 12, 2010, 1400);
        db().exec(QStringLiteral("insert into %1 (idsalarizare) values ($1)").arg(t("tichete")), {pay});
        // Table and column names cannot be bound as $ parameters, so arg() puts them into the text
        // while the values stay bound. Luna 12 goes with 2010 and luna 1 with 2011, the same
        // months as the pay rows.
        for (const char *table : {"persoanesporuri", "persoaneretineri"})
            for (int luna : {12, 1})
                db().exec(QStringLiteral("insert into %1 (idpers, %2, luna, anul) values ($1, 1, $2, $3)")
                              .arg(t(table), table == QLatin1String("persoanesporuri") ? "idspor" : "idretinere"),
                          {e, luna, luna == 1 ? 2011 : 2010});
        db().exec(QStringLiteral("insert into %1 (idpers, luna, anul) values ($1, 1, 2011)").arg(t("conturilabanci")), {e});
        for (const char *table : {"coasigurati", "bazacalcul", "studii", "perseval", "responsabili"})
            db().exec(QStringLiteral("insert into %1 (idpers) values ($1)").arg(t(table)), {e});
        return e;
    }

    // Rows of every table an employee owns, for all employees.
    QList<qlonglong> snapshot()
    {
        QList<qlonglong> counts;
        // Nine owned tables and four others give 13 counts in a fixed order, so two snapshots
        // compare position by position. They hold numbers of rows, not contents.
        for (const QString &table : ownedTables + QStringList{"personal", "tichete", "sectii", "note_cont"})
            counts.append(count(QStringLiteral("select count(*) from %1").arg(company->table(table))));
        return counts;
    }

    qlonglong rowsOf(qlonglong employee)
    {
        qlonglong n = 0;
        for (const QString &table : ownedTables)
            n += count(QStringLiteral("select count(*) from %1 where idpers = $1").arg(company->table(table)), {employee});
        return n;
    }
};

TEST_F(Sections, DeletingASectionDeletesItsEmployeesWithAllTheirRowsAtOnce)
{
    const qlonglong doomed = addSection("DESFIINTATA");
    const qlonglong other = addSection("RAMANE");
    const qlonglong a = employeeWithHistory(doomed, "A");
    const qlonglong b = employeeWithHistory(doomed, "B");
    const qlonglong c = employeeWithHistory(other, "C");
    db().exec(QStringLiteral("insert into %1 (id_sectie, contd, contc) values ($1, '421', '4281'), ($2, '421', '4281')")
                  .arg(t("note_cont")), {doomed, other});
    // Taken before the deletion, so the later check compares with what C really had, whatever the
    // helpers insert.
    const qlonglong before = rowsOf(c);

    EXPECT_EQ(sectionEmployeeCount(*company, doomed), 2);
    // The result is the number of employees deleted, not of rows: 2 here, and 0 for the empty
    // section further down.
    EXPECT_EQ(deleteSection(*company, doomed), 2);

    EXPECT_EQ(rowsOf(a), 0);
    EXPECT_EQ(rowsOf(b), 0);
    EXPECT_EQ(rowsOf(c), before);
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t("personal"))), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t("tichete"))), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where id = $1").arg(t("sectii")), {doomed}), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where id_sectie = $1").arg(t("note_cont")), {doomed}), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t("note_cont"))), 1);

    // A section without employees goes alone.
    const qlonglong empty = addSection("GOALA");
    EXPECT_EQ(deleteSection(*company, empty), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t("sectii"))), 1);
}

TEST_F(Sections, AFailurePartWayThroughTheCascadeLeavesEverything)
{
    const qlonglong doomed = addSection("DESFIINTATA");
    employeeWithHistory(doomed, "A");
    employeeWithHistory(doomed, "B");
    const QList<qlonglong> before = snapshot();
    // The bank accounts refuse to go, after the pay rows and bonuses have gone.
    db().exec(QStringLiteral("create function zovirav0001.refuz() returns trigger language plpgsql as"
                             " $$ begin raise exception 'conturi blocate'; end $$"));
    // The trigger fires once per row, so it needs the bank accounts that employeeWithHistory
    // inserts. Its exception aborts the delete and reaches the caller as DbError.
    db().exec(QStringLiteral("create trigger refuz before delete on %1 for each row execute function zovirav0001.refuz()")
                  .arg(t("conturilabanci")));
    EXPECT_THROW(deleteSection(*company, doomed), zv::db::DbError);
    // The trigger goes before its function, because PostgreSQL refuses to drop a function that a
    // trigger still depends on.
    db().exec(QStringLiteral("drop trigger refuz on %1").arg(t("conturilabanci")));
    db().exec(QStringLiteral("drop function zovirav0001.refuz()"));
    EXPECT_EQ(snapshot(), before);
}

TEST_F(Sections, NewSectionGetsANoteLinePerObligationWhenNotesAreSplit)
{
    db().exec(QStringLiteral("insert into %1 (nume, contd, contc) values ('CAS', '431', '4315'), ('SINDICAT', '421', '4281')")
                  .arg(t("obligatii")));
    const qlonglong s = addSection("NOUA");
    EXPECT_EQ(addSectionNoteLines(*company, s), 0);  // no parameters for the month
    db().exec(QStringLiteral("insert into %1 (luna, anul, notedefalcate) values (1, 2011, false)").arg(t("parametri")));
    EXPECT_EQ(addSectionNoteLines(*company, s), 0);
    db().exec(QStringLiteral("update %1 set notedefalcate = true").arg(t("parametri")));
    EXPECT_EQ(addSectionNoteLines(*company, s), 2);
    // Reads the lines left by all three calls, so finding two also proves that the calls returning
    // 0 inserted nothing.
    auto r = db().exec(QStringLiteral("select n.contd, n.contc, o.nume from %1 n join %2 o on o.id = n.id_oblig"
                                      " where n.id_sectie = $1 order by o.id").arg(t("note_cont"), t("obligatii")), {s});
    ASSERT_EQ(r.rowCount(), 2);
    EXPECT_EQ(r.text(0, 0) + r.text(0, 1) + r.text(0, 2), "4314315CAS");
    EXPECT_EQ(r.text(1, 0) + r.text(1, 1) + r.text(1, 2), "4214281SINDICAT");
}

TEST(SectionTransferDates, LastDayOfThePreviousMonth)
{
    struct Case {
        int luna, anul;
        QDate day;
    };
    // January steps back into the year before: 1/2011 gives 31 December 2010. February has 29 days
    // in 2012 and also in 2000, a century year divisible by 400, but 28 in 2011.
    const Case cases[] = {{1, 2011, {2010, 12, 31}}, {3, 2012, {2012, 2, 29}}, {3, 2011, {2011, 2, 28}},
                          {3, 2000, {2000, 2, 29}},  {5, 2011, {2011, 4, 30}}, {12, 2011, {2011, 11, 30}}};
    for (const Case &c : cases)
        EXPECT_EQ(lastDayOfPreviousMonth(c.luna, c.anul), c.day) << c.luna << "/" << c.anul;
}

class SectionTransfer : public Sections {
protected:
    void SetUp() override
    {
        Sections::SetUp();
        from = addSection("PRODUCTIE");
        active = addSection("ADMINISTRATIE");
        passive = addSection("PASIVI", PassiveEmployees);
        employee = addEmployee(from, "POP");
        payNow = addPayRow(employee, 1, 2011, 1500);
        payBefore = addPayRow(employee, 12, 2010, 1500);
        // Without a where clause both pay rows get these amounts, and none is zero, so a cleared
        // column shows.
        db().exec(QStringLiteral("update %1 set salbaza = 1500, salbazalucrat = 1500, salbrut = 1600, tb = 1, salnet = 1100,"
                                 " venitnet = 1200, deducere = 250, venitdebaza = 950, impozit = 152, altededuceri = 5")
                      .arg(t("salarizare")));
        for (bool supported : {true, true, false})
            db().exec(QStringLiteral("insert into %1 (idpers, nume, esteinintretinere) values ($1, 'COPIL', $2)")
                          .arg(t("coasigurati")), {employee, supported});
    }

    QString amounts(qlonglong pay)
    {
        // The ten amounts set in SetUp come first; tarifar, which that update leaves alone, comes
        // last. concat_ws skips NULLs, so a column set to NULL instead of 0 would shorten the list
        // and fail the comparison.
        return db().exec(QStringLiteral("select concat_ws(',', salbaza::int, salbazalucrat::int, salbrut::int, tb::int,"
                                        " salnet::int, venitnet::int, deducere::int, venitdebaza::int, impozit::int,"
                                        " altededuceri::int, tarifar::int) from %1 where id = $1").arg(t("salarizare")),
                         {pay})
            .text(0, 0);
    }
    qlonglong sectionOf() { return count(QStringLiteral("select idsectie from %1 where id = $1").arg(t("personal")), {employee}); }
    QString dependants()
    {
        // concat turns a NULL date into nothing, so a supported dependant without an end date
        // reads "t " with a trailing space. Ordering by id keeps the rows comparable between
        // calls.
        return db().exec(QStringLiteral("select string_agg(concat(esteinintretinere, ' ', stopintretinere), ';' order by id)"
                                        " from %1").arg(t("coasigurati")))
            .text(0, 0);
    }

    qlonglong from = 0, active = 0, passive = 0, employee = 0, payNow = 0, payBefore = 0;
};

TEST_F(SectionTransfer, ToAnActiveSectionClearsTheMonthsComputedAmountsOnly)
{
    int asked = 0;
    // The comma expression counts the call and answers yes, so a question asked without need would
    // show in `asked`.
    EXPECT_EQ(transferEmployee(*company, employee, active, [&] { return ++asked, true; }), TransferOutcome::Done);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(sectionOf(), active);
    EXPECT_EQ(amounts(payNow), "0,0,0,0,0,0,0,0,0,0,1500");
    EXPECT_EQ(amounts(payBefore), "1500,1500,1600,1,1100,1200,250,950,152,5,1500");
    EXPECT_EQ(dependants(), "t ;t ;f ");
}

TEST_F(SectionTransfer, ToAPassiveSectionEndsTheSupportOfDependantsAtTheEndOfLastMonth)
{
    int asked = 0;
    bool inTransaction = false;
    // The callback notes the transaction state at the moment of the question, which can no longer
    // be seen once the call has returned.
    EXPECT_EQ(transferEmployee(*company, employee, passive, [&] { return inTransaction = db().inTransaction(), ++asked, true; }),
              TransferOutcome::Done);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(inTransaction); // the question is asked with nothing held on the server
    EXPECT_EQ(sectionOf(), passive);
    EXPECT_EQ(dependants(), "f 2010-12-31;f 2010-12-31;f ");

    // March of a leap year: the end of February is the 29th.
    db().exec(QStringLiteral("update %1 set esteinintretinere = true, stopintretinere = null").arg(t("coasigurati")));
    // He goes back to the first section so that the second transfer again leads from there to the
    // passive one. The update above marked all three dependants as supported, hence three dates
    // below instead of two.
    db().exec(QStringLiteral("update %1 set idsectie = $1").arg(t("personal")), {from});
    company->setPeriod(3, 2012);
    EXPECT_EQ(transferEmployee(*company, employee, passive, [] { return true; }), TransferOutcome::Done);
    EXPECT_EQ(dependants(), "f 2012-02-29;f 2012-02-29;f 2012-02-29");
}

TEST_F(SectionTransfer, DecliningTheQuestionTransfersNothing)
{
    EXPECT_EQ(transferEmployee(*company, employee, passive, [] { return false; }), TransferOutcome::Cancelled);
    EXPECT_EQ(sectionOf(), from);
    EXPECT_EQ(dependants(), "t ;t ;f ");
    EXPECT_EQ(amounts(payNow), "1500,1500,1600,1,1100,1200,250,950,152,5,1500");
}

} // namespace
