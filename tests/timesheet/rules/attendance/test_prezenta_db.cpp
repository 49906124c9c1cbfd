// The recomputation after an attendance row's save, the attendance codes and list and the
// holiday list of the company schema, on a real server.

#include <companyfixture.h>
#include <holidays.h>
#include <recompute.h>

#include <dataset.h>
#include <pgconnection.h>

#include <gtest/gtest.h>

using namespace zv::timesheet;

namespace {

// Sets up a company schema with one section, one employee and that employee's sheet row for
// January 2011. A save through `sheet` runs the real recomputation against the server, and the
// tests then compare what is stored with SQL reads that bypass the datasets.
class AttendanceDb : public zv::test::CompanyTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the lines below already use the connection and the
        // company's schema.
        CompanyTest::SetUp();
        const qlonglong section = addSection(QStringLiteral("Productie"));
        idpers = addEmployee(section, QStringLiteral("POPESCU"));
        // The splits expected below cut at these 8 hours: 10 entered hours become 8 in the norm
        // and 2 overtime.
        db().exec(QStringLiteral("update %1 set orepezi = 8 where id = $1").arg(t("personal")), {idpers});
        // The seeded 3 (`oresd`) and 2 (`orenemotivate`) come back in the expected totals: the 3
        // is part of `total_lucrate`, the 2 part of `total_nelucrate`.
        db().exec(QStringLiteral("insert into %1 (idpers, idsect, nume, prenume, luna, anul, oresd, orenemotivate) "
                                 "values ($1, $2, 'POPESCU', 'ION', 1, 2011, 3, 2)").arg(t("prezenta")),
                  {idpers, section});
        for (zv::data::Table *ds : {&sheet, &breakdown})
            ds->setConnection(&db());
        sheet.setTableName(company->schema() + QStringLiteral(".prezenta"));
        breakdown.setTableName(company->schema() + QStringLiteral(".justificari"));
        sheet.open();
        // Hooks the recomputation to the save, so a plain `post()` is enough to trigger it. If
        // `afterPost` throws, the assignment does not happen and `last` keeps the result of the
        // run before.
        sheet.afterPost = [this](zv::data::DataSet &) { last = recompute.afterPost(*company, sheet, breakdown, window); };
    }

    /// Sets day `day`'s code and hours as the grid would and saves the row with the cursor on
    /// the column `column`.
    void enter(int day, const QString &code, int hours, int column)
    {
        // Has to be set before `post()`, because the handler hands `window` to the recomputation
        // while the save is still under way.
        window.column = column;
        sheet.edit();
        sheet[QStringLiteral("causal_%1").arg(day)].setValue(code);
        sheet[QStringLiteral("minute_%1").arg(day)].setValue(hours);
        sheet.post();
    }
    // Day 1 has its quantity in column 3 and its code in column 4, day 31 in 63 and 64; the parity
    // of the column tells which of the two cells was edited.
    static int quantityColumn(int day) { return 2 * day + 1; }
    static int codeColumn(int day) { return 2 * day + 2; }

    // Writes a breakdown row straight to the table, for the same month as the sheet row. The
    // columns without a parameter are stored as 0.
    void storeBreakdown(int day, int lucr, int suplim1 = 0, int noapte = 0)
    {
        db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, ziua, lucr, suplim1, suplim2, noapte, stp, nem, ivr) "
                                 "values ($1, 1, 2011, $2, $3, $4, 0, $5, 0, 0, 0)").arg(t("justificari")),
                  {idpers, day, lucr, suplim1, noapte});
        // Drops the rows the dataset may already have read; otherwise a later recomputation could
        // work from a set that lacks the new row.
        breakdown.close();
    }
    // Reads the day in the order `lucr`, `suplim1`, `suplim2`, `noapte`, `stp`. A missing or
    // duplicated row gives an empty list, which fails a comparison with five values, so a deleted
    // row is not mistaken for a cleared one.
    QVariantList storedDay(int day)
    {
        const zv::db::PgResult r = db().exec(
            QStringLiteral("select lucr, suplim1, suplim2, noapte, stp from %1 where idpers = $1 and ziua = $2").arg(t("justificari")),
            {idpers, day});
        if (r.rowCount() != 1)
            return {};
        QVariantList v;
        for (int c = 0; c < 5; ++c)
            v << r.value(0, c).toInt();
        return v;
    }
    // Reads one column of the employee's sheet row. A null comes back as 0 too, so a 0 does not
    // tell whether the column was ever written. The column name goes into the statement as text,
    // hence the literals at the call sites.
    int stored(const char *column)
    {
        return db().scalar(QStringLiteral("select %1 from %2 where idpers = $1").arg(QLatin1String(column), t("prezenta")), {idpers}).toInt();
    }

    qlonglong idpers = 0;
    zv::data::Table sheet, breakdown;
    AttendanceRecompute recompute;
    // Starts with the conditions for a run met and the day editor closed, so a test changes just
    // the switch it is about.
    AttendanceWindowState window{true, true, false, 0};
    AttendanceRecomputed last;
};

} // namespace

TEST_F(AttendanceDb, MoreHoursThanTheBreakdownSplitIntoNormAndOvertime)
{
    storeBreakdown(5, 8);
    enter(5, QStringLiteral("LUC"), 10, quantityColumn(5));
    EXPECT_TRUE(last.ran);
    EXPECT_TRUE(last.breakdownChanged) << "S-a modificat automat defalcarea pe zi!";
    EXPECT_EQ(storedDay(5), (QVariantList{8, 2, 0, 0, 0}));
    EXPECT_EQ(stored("suplim1"), 2) << "the row takes the breakdown's sums";
    EXPECT_EQ(stored("total_lucrate_norma"), 10) << "the LUC days' hours";
    // The 10 entered hours, the 2 of `suplim1` and the 3 of the seeded `oresd` make 15.
    EXPECT_EQ(stored("total_lucrate"), 10 + 2 + 3);
    EXPECT_EQ(stored("total_nelucrate"), 2);
    // The flag has to be on again after a run: while it is off, a post recomputes nothing, and the
    // second `enter()` below would have no effect.
    EXPECT_TRUE(recompute.recalculeaza);

    // Going down to 6 hours must also take back the 2 overtime hours, both in the breakdown and in
    // the row's sum.
    enter(5, QStringLiteral("LUC"), 6, quantityColumn(5));
    EXPECT_EQ(storedDay(5), (QVariantList{6, 0, 0, 0, 0}));
    EXPECT_EQ(stored("suplim1"), 0);
}

TEST_F(AttendanceDb, AWorkedDayWithoutBreakdownGetsOneQuietly)
{
    enter(3, QStringLiteral("LUC"), 8, quantityColumn(3));
    // A breakdown row was inserted, yet the flag stays false: here it tells of a change to a
    // breakdown that already existed.
    EXPECT_FALSE(last.breakdownChanged);
    EXPECT_EQ(storedDay(3), (QVariantList{8, 0, 0, 0, 0}));
    // Packs month and year into one number, 1 * 10000 + 2011 = 12011, so a single scalar checks
    // both.
    EXPECT_EQ(db().scalar(QStringLiteral("select luna * 10000 + anul from %1").arg(t("justificari"))).toInt(), 12011)
        << "the breakdown row belongs to the sheet's month";
    EXPECT_EQ(stored("total_lucrate_norma"), 8);
}

TEST_F(AttendanceDb, ADayThatIsNoLongerWorkedHasItsBreakdownCleared)
{
    storeBreakdown(7, 8, 1, 2);
    enter(7, QStringLiteral("CO"), 8, codeColumn(7));
    // The row stays with zeros instead of being deleted, and the overtime and night hours are
    // cleared along with the worked ones.
    EXPECT_EQ(storedDay(7), (QVariantList{0, 0, 0, 0, 0}));
    EXPECT_EQ(stored("co"), 8);
    EXPECT_EQ(stored("total_lucrate_norma"), 0);
    // LEH and MT both count as maternity; AM counts nowhere
    enter(8, QStringLiteral("LEH"), 8, codeColumn(8));
    enter(9, QStringLiteral("MT"), 8, codeColumn(9));
    enter(10, QStringLiteral("AM"), 8, codeColumn(10));
    EXPECT_EQ(stored("lehuzie"), 16);
    // 8 hours of CO, 16 of maternity and the seeded 2 of `orenemotivate` give 26; the 8 hours of
    // AM are missing from the sum.
    EXPECT_EQ(stored("total_nelucrate"), 8 + 16 + 2);
}

// Switches off the three conditions for a run one at a time, turning the former one back on first,
// so that a skipped run can be put down to a single cause.
TEST_F(AttendanceDb, NothingChangesWithoutTheCheckBoxOrWhileBulkWritesRun)
{
    storeBreakdown(5, 8);
    window.recomputeTotals = false;
    enter(5, QStringLiteral("LUC"), 10, quantityColumn(5));
    EXPECT_FALSE(last.ran);
    // The 10 hours were saved in the sheet, but the breakdown still holds the 8 from before.
    EXPECT_EQ(storedDay(5), (QVariantList{8, 0, 0, 0, 0}));
    EXPECT_EQ(stored("total_lucrate"), 0);

    window.recomputeTotals = true;
    recompute.recalculeaza = false;
    enter(5, QStringLiteral("LUC"), 10, quantityColumn(5));
    EXPECT_FALSE(last.ran);
    EXPECT_EQ(stored("total_lucrate"), 0);

    recompute.recalculeaza = true;
    window.active = false;
    enter(5, QStringLiteral("LUC"), 10, quantityColumn(5));
    EXPECT_FALSE(last.ran);
}

// Covers the two sources of the norm hours: the breakdown's sum while the editor is open, the LUC
// cells' hours otherwise.
TEST_F(AttendanceDb, WhileTheDayEditorIsOpenTheNormHoursAreTheBreakdowns)
{
    storeBreakdown(1, 6);
    storeBreakdown(2, 7);
    window.editingByDay = true;
    enter(4, QStringLiteral("LUC"), 8, codeColumn(4)); // a code column: the breakdown stays
    // 6 + 7 from the stored breakdowns; the 8 hours of day 4 do not count, since no breakdown was
    // made for that day.
    EXPECT_EQ(stored("total_lucrate_norma"), 13);
    window.editingByDay = false;
    enter(4, QStringLiteral("LUC"), 8, codeColumn(4));
    // Now only the LUC cell of day 4 counts. Days 1 and 2 have a breakdown but no code in the
    // sheet, so they add nothing.
    EXPECT_EQ(stored("total_lucrate_norma"), 8);
}

TEST_F(AttendanceDb, AFailedRunStoresNothingAndLeavesTheTotalsToBeRecomputed)
{
    storeBreakdown(5, 8);
    // A first run that succeeds, so the failure below hits a row whose totals are already stored.
    enter(6, QStringLiteral("CO"), 8, codeColumn(6));
    ASSERT_EQ(stored("co"), 8);
    // the totals' write fails after the breakdown was written
    db().exec(QStringLiteral("create function %1.refuza() returns trigger language plpgsql as "
                             "$$ begin if new.suplim1 = 2 then raise exception 'refuzat'; end if; return new; end $$")
                  .arg(company->schema()));
    db().exec(QStringLiteral("create trigger refuza before update on %1 for each row execute function %2.refuza()")
                  .arg(t("prezenta"), company->schema()));
    EXPECT_ANY_THROW(enter(5, QStringLiteral("LUC"), 10, quantityColumn(5)));
    EXPECT_TRUE(recompute.recalculeaza) << "the next post recomputes again";
    // Back to 8 and 0: the split into 8 and 2 was undone together with the refused totals.
    EXPECT_EQ(storedDay(5), (QVariantList{8, 0, 0, 0, 0})) << "the breakdown went with the totals";
    EXPECT_EQ(stored("suplim1"), 0);
    // The dataset must not be left in edit mode, or showing values that were rolled back; the same
    // entry is repeated below on this row.
    EXPECT_EQ(sheet.state(), zv::data::DataSetState::Browse);
    EXPECT_EQ(sheet[QStringLiteral("suplim1")].asInteger(), 0) << "the row shows what is stored";

    db().exec(QStringLiteral("drop trigger refuza on %1").arg(t("prezenta")));
    // The same entry as the refused one, now going through, shows that the failure left nothing
    // behind that blocks a later run.
    enter(5, QStringLiteral("LUC"), 10, quantityColumn(5));
    EXPECT_TRUE(last.ran);
    EXPECT_EQ(storedDay(5), (QVariantList{8, 2, 0, 0, 0}));
    EXPECT_EQ(stored("suplim1"), 2);
}

TEST_F(AttendanceDb, AttendanceListByCode)
{
    // XX, used below, is left out of the codes on purpose, to see what the list does with a code
    // that has no name.
    db().exec(QStringLiteral("insert into %1 (denumire, prescurtare) values ('Timp lucrat', 'LUC'), ('Odihna', 'CO')").arg(t("causale")));
    const qlonglong other = addEmployee(addSection(QStringLiteral("Birou")), QStringLiteral("ALBU"));
    db().exec(QStringLiteral("update %1 set causal_1 = 'LUC', causal_2 = 'CO', causal_3 = 'LUC', causal_4 = 'XX' "
                             "where idpers = $1").arg(t("prezenta")), {idpers});
    // The second employee has CO on the first and last day of January, which must give one line,
    // and a February row that makes February the latest sheet.
    db().exec(QStringLiteral("insert into %1 (idpers, nume, prenume, luna, anul, causal_1, causal_31) values "
                             "($1, 'ALBU', 'ION', 1, 2011, 'CO', 'CO'), ($1, 'ALBU', 'ION', 2, 2011, 'LUC', null)").arg(t("prezenta")),
              {other});
    // the company's open month is its row's in the list of companies; without one, the sheets' latest
    const zv::db::PgResult latest = db().exec(QStringLiteral("select * from %1.prezenta_pe_causale()").arg(company->schema()));
    // Without a company row the list is February's, where a single employee has a single code; the
    // null day gives no line.
    ASSERT_EQ(latest.rowCount(), 1);
    EXPECT_EQ(latest.text(0, QStringLiteral("codice")), "LUC");
    EXPECT_EQ(latest.text(0, QStringLiteral("nume")), "ALBU ION");

    // The table lies in `public`, outside the company's schema, so it may already exist; `tryExec`
    // lets the test go on in that case.
    db().tryExec(QStringLiteral("create table public.scheme_zovirav (id serial, nume varchar(50), luna integer, anul integer)"));
    db().exec(QStringLiteral("delete from public.scheme_zovirav where nume = 'zovirav0001'"));
    // Makes January the open month although a February sheet exists.
    db().exec(QStringLiteral("insert into public.scheme_zovirav (nume, luna, anul) values ('zovirav0001', 1, 2011)"));
    const zv::db::PgResult r = db().exec(QStringLiteral("select nume, idpers, codice, descrizione from %1.prezenta_pe_causale()")
                                             .arg(company->schema()));
    QStringList rows;
    // The ids differ from run to run, so the employee is written as "p" or "o" to keep the
    // expected lines fixed.
    for (int i = 0; i < r.rowCount(); ++i)
        rows << QStringLiteral("%1|%2|%3|%4").arg(r.text(i, 0), r.value(i, 1).toLongLong() == idpers ? "p" : "o", r.text(i, 2), r.text(i, 3));
    // One line per employee and code, however many days carry it, by name and then code. XX is
    // listed with an empty description instead of being dropped.
    EXPECT_EQ(rows, (QStringList{"ALBU ION|o|CO|Odihna", "POPESCU ION|p|CO|Odihna", "POPESCU ION|p|LUC|Timp lucrat",
                                 "POPESCU ION|p|XX|"}));
    // The row is in `public` and would go on setting the open month for a later test or run that
    // uses the same schema name.
    db().exec(QStringLiteral("delete from public.scheme_zovirav where nume = 'zovirav0001'"));
}

TEST_F(AttendanceDb, ANewCompanyStartsWithTheDefaultCodes)
{
    zv::schema::createCompanySchema(db(), QStringLiteral("zovirav0002"));
    // Ordering by id gives the order in which the codes were inserted, so the positions checked
    // below fix that order as well.
    const zv::db::PgResult r = db().exec(QStringLiteral("select prescurtare, denumire from zovirav0002.causale order by id"));
    ASSERT_EQ(r.rowCount(), 24);
    EXPECT_EQ(r.text(0, 0), "LUC");
    EXPECT_EQ(r.text(0, 1), "Timp lucrat");
    EXPECT_EQ(r.text(12, 0), "MT");
    EXPECT_EQ(r.text(12, 1), "Lehuzie");
    EXPECT_EQ(r.text(23, 0), "N");
    EXPECT_EQ(r.text(23, 1), "Nemotivate");
    // the breakdown columns
    for (const char *c : {"lucr", "suplim1", "suplim2", "noapte", "stp", "nem", "ivr"})
        EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from information_schema.columns where table_schema = 'zovirav0002' "
                                             "and table_name = 'justificari' and column_name = $1"), {QString::fromLatin1(c)}).toInt(), 1) << c;
    // The fixture's company is another schema; this one was created by the test, which has to drop
    // it itself.
    db().exec(QStringLiteral("drop schema zovirav0002 cascade"));
}

TEST_F(AttendanceDb, TheHolidayListHoldsEveryDayOfTheMonthAskedAndKeepsItsMarks)
{
    db().tryExec(QStringLiteral("create table public.sarbatori (id serial not null, data date, sarbatoare boolean)"));
    // The count further down, 29 + 28 + 31 = 88, holds only if the table starts empty.
    db().exec(QStringLiteral("delete from public.sarbatori"));
    zv::data::Query q;
    zv::data::UpdateSql u;
    // One preparation serves the openings below as well as the saving of the ticked day.
    rules::pregatesteSarbatori(q, u);
    // February of a leap year, February of a common year and a month of 31 days, reached at the
    // year's end.
    const struct {
        int luna, anul, zile;
    } months[] = {{2, 2012, 29}, {2, 2011, 28}, {12, 2011, 31}};
    for (const auto &m : months) {
        rules::deschideSarbatori(*company, q, {m.luna, m.anul});
        // The table was emptied, so the days counted here can come only from the opening, which
        // adds the ones that are missing.
        EXPECT_EQ(q.recordCount(), m.zile) << m.luna << "." << m.anul;
        q.first();
        EXPECT_EQ(q[QStringLiteral("data")].asDate(), QDate(m.anul, m.luna, 1));
        q.last();
        EXPECT_EQ(q[QStringLiteral("data")].asDate(), QDate(m.anul, m.luna, m.zile));
    }
    // a day ticked through the list is saved; the month opened again adds no day and keeps it
    rules::deschideSarbatori(*company, q, {2, 2012});
    // Stops the test if the day is not found; going on would tick whichever row the cursor is on.
    ASSERT_TRUE(q.locate(QStringLiteral("data"), QDate(2012, 2, 14)));
    q.edit();
    q[QStringLiteral("sarbatoare")].setValue(true);
    q.post();
    rules::deschideSarbatori(*company, q, {2, 2012});
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from public.sarbatori")).toInt(), 29 + 28 + 31);
    // Joins the ticked dates into one text, so a second ticked day would show up as well as a
    // missing one.
    EXPECT_EQ(db().scalar(QStringLiteral("select string_agg(data::text, ',') from public.sarbatori where sarbatoare")).toString(),
              QStringLiteral("2012-02-14"));
    ASSERT_TRUE(q.locate(QStringLiteral("data"), QDate(2012, 2, 14)));
    EXPECT_TRUE(q[QStringLiteral("sarbatoare")].asBoolean());
}
