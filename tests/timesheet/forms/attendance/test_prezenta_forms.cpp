// The attendance window, the per-day breakdown editor, the legal-holiday form and the pickers of
// sick leave and cost centres, offscreen over the data modules of a test company.

#include "timesheetfixture.h"

#include <tfpontajprezenta.h>
#include <tfprezentapezi.h>
#include <tfsarbatori.h>
#include <tfselcoduriboli.h>
#include <sarbatori.h>
#include <uselcentrecost.h>

#include <datasetmodel.h>
#include <messageboxes.h>
#include <udm.h>
#include <uextra_dm.h>
#include <vextorgrid.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Each test drives a real window through its fields, keys and buttons and then reads the company's
// tables, so it checks what was stored as well as what was shown. The fixture fills one section
// with two employees of 8 hours a day and two absence codes before it opens the modules on January
// 2011, so the datasets start with these rows. Modal windows block their caller, so the checks are
// queued on a zero timer first and run inside the window's own event loop. The tests share the
// data modules, and what one window posts is read back through SQL.
class AttendanceForms : public zv::test::DataModulesTest {
protected:
    void SetUp() override
    {
        DataModulesTest::SetUp();
        section = addSection(QStringLiteral("PRODUCTIE"));
        idpers = addEmployee(section, QStringLiteral("POPESCU"));
        addEmployee(section, QStringLiteral("ALBU"));
        db().exec(QStringLiteral("update %1 set orepezi = 8").arg(t("personal")));
        db().exec(QStringLiteral("insert into %1 (denumire, prescurtare) values ('Timp lucrat', 'LUC'), ('Odihna', 'CO')")
                      .arg(t("causale")));
        openModules(1, 2011);
    }
    /// Runs `check` once the modal window `w` is up, then closes it.
    template <class W, class F> void whileShown(W &w, F check)
    {
        // The timer is queued before the caller starts the modal loop and fires only once that
        // loop runs. An ASSERT that fails in `check` leaves only `check`, so `done` still runs and
        // the test cannot hang on an open window.
        QTimer::singleShot(0, &w, [&w, check] {
            check();
            w.done(zv::widgets::LookDialog::mrOk);
        });
    }
    // The row is picked by employee alone, with no month, so it must be the employee's only row in
    // the sheet table.
    int stored(const char *column, qlonglong who)
    {
        return db().scalar(QStringLiteral("select %1 from %2 where idpers = $1").arg(QLatin1String(column), t("prezenta")), {who}).toInt();
    }

    qlonglong section = 0, idpers = 0;
};

} // namespace

TEST_F(AttendanceForms, TheSectionsSheetIsMadeAndEachSaveRecomputesTheRow)
{
    TfPontajPrezenta w(*dm, *extra_dm);
    // Set on the last line of the lambda: it stays false when the window never ran its loop or an
    // ASSERT left the checks early.
    bool checked = false;
    whileShown(w, [&] {
        zv::data::Table &sheet = extra_dm->tPrezenta;
        ASSERT_EQ(sheet.recordCount(), 2) << "a row for each employee of the section";
        ASSERT_TRUE(sheet.locate(QStringLiteral("idpers"), idpers));
        // day 5's hours typed in the grid, then day 6's code: the cursor's column decides the step
        const auto *model = w.dbg1->dataModel();
        // columnOf counts from 0 while the expected numbers count the row indicator too: minute_5
        // is model column 10, so 10 + 1 = 2 x 5 + 1 = 11, and causal_x1 is column 3, so 4.
        const int hours5 = model->columnOf(QStringLiteral("minute_5"));
        EXPECT_EQ(hours5 + 1, 2 * 5 + 1) << "the grid's columns count from the row indicator";
        EXPECT_EQ(model->columnOf(QStringLiteral("causal_x1")) + 1, 4);
        // recNo counts from 1 and model rows from 0. The cursor has to stand on day 5 before the
        // post, because the recomputation looks at the current column.
        w.dbg1->setCurrentIndex(w.dbg1->model()->index(sheet.recNo() - 1, hours5));
        sheet.edit();
        sheet[QStringLiteral("causal_5")].setValue(QStringLiteral("LUC"));
        sheet[QStringLiteral("minute_5")].setValue(10);
        // The post starts the recomputation: day 5 is the only day with hours, so the month's
        // total and that day's new breakdown row both hold 10.
        sheet.post();
        EXPECT_EQ(stored("total_lucrate_norma", idpers), 10);
        EXPECT_EQ(db().scalar(QStringLiteral("select lucr from %1 where idpers = $1 and ziua = 5").arg(t("justificari")), {idpers}).toInt(), 10);
        EXPECT_TRUE(script.texts().isEmpty()) << "a new breakdown row is no change";

        // the breakdown of 10 now disagrees with 9 hours: split anew, the clerk is told
        sheet.edit();
        // The breakdown row still says 10, so the two disagree. Against the employee's 8 hours a
        // day, 9 hours leave 1 in suplim1.
        sheet[QStringLiteral("minute_5")].setValue(9);
        sheet.post();
        EXPECT_EQ(script.texts(), QStringList{"S-a modificat automat defalcarea pe zi!"});
        EXPECT_EQ(stored("suplim1", idpers), 1);

        // without the check box nothing is recomputed
        w.CheckBox1->setChecked(false);
        sheet.edit();
        sheet[QStringLiteral("causal_6")].setValue(QStringLiteral("CO"));
        sheet[QStringLiteral("minute_6")].setValue(8);
        sheet.post();
        EXPECT_EQ(stored("co", idpers), 0);
        w.CheckBox1->setChecked(true);
        // An edit and post with no new value is enough to recompute once the box is ticked again;
        // the 8 hours of CO on day 6, skipped before, now reach the co total.
        sheet.edit();
        sheet.post();
        EXPECT_EQ(stored("co", idpers), 8);
        EXPECT_TRUE(w.recalculeaza());
        checked = true;
    });
    w.deschide(section, QStringLiteral("PRODUCTIE"));
    EXPECT_TRUE(checked);
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t("prezenta"))), 2);
    // opened again: no second row
    TfPontajPrezenta again(*dm, *extra_dm);
    // No check is needed here: opening the window is what would add the rows, and the count after
    // it must still be 2.
    whileShown(again, [] {});
    again.deschide(section, QStringLiteral("PRODUCTIE"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t("prezenta"))), 2);
}

TEST_F(AttendanceForms, TheDayEditorSetsTheFlagAndItsBreakdownGivesTheNormHours)
{
    TfPontajPrezenta w(*dm, *extra_dm);
    bool during = false;
    whileShown(w, [&] {
        zv::data::Table &sheet = extra_dm->tPrezenta;
        ASSERT_TRUE(sheet.locate(QStringLiteral("idpers"), idpers));
        // The December row shares day 4 with a January row, so a filter on person and day alone
        // would let it in. The month's total must be 6 + 7 = 13; with December it would be 18.
        db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, ziua, lucr) values ($1, 1, 2011, 3, 6), ($1, 1, 2011, 4, 7), "
                                 "($1, 12, 2010, 4, 5)").arg(t("justificari")), {idpers});
        // The rows went in through SQL, behind the dataset, which sees them only after a refresh.
        dm->tJustificari.refresh();
        // editarePeZi blocks in a second modal loop, so this timer is queued before the call and
        // fires while the editor is the active modal window.
        QTimer::singleShot(0, &w, [&] {
            auto *editor = qobject_cast<TfPrezentaPeZi *>(QApplication::activeModalWidget());
            ASSERT_NE(editor, nullptr);
            // Copied while the editor is open, because the flag is false again as soon as
            // editarePeZi returns.
            during = w.editarePeZile;
            EXPECT_EQ(dm->tJustificari.recordCount(), 2) << "the person's days of the month";
            editor->done(zv::widgets::LookDialog::mrOk);
        });
        w.editarePeZi();
        EXPECT_FALSE(w.editarePeZile);
        EXPECT_FALSE(dm->tJustificari.filtered());
        EXPECT_EQ(stored("total_lucrate_norma", idpers), 13);
    });
    w.deschide(section, QStringLiteral("PRODUCTIE"));
    EXPECT_TRUE(during);
}

TEST_F(AttendanceForms, AHolidayTickedInTheFormChangesTheCertificatesWorkingDays)
{
    db().tryExec(QStringLiteral("create table public.sarbatori (id serial not null, data date, sarbatoare boolean)"));
    // The holidays are in the public schema, not in a table of the test company, so older rows are
    // removed for the count of 31 to hold.
    db().exec(QStringLiteral("delete from public.sarbatori"));
    TfSarbatori w;
    w.show();
    QApplication::processEvents();
    // the company's month, opened without ticking anything: the days stay working days
    ASSERT_EQ(w.qSarbatori.recordCount(), 31);
    w.done(zv::widgets::LookDialog::mrOk);
    // 3 January 2011 is a Monday and 14 January a Friday: two full weeks, 10 working days.
    // Wednesday the 5th, ticked below, brings them to 9.
    EXPECT_EQ(zv::timesheet::certificateWorkingDays(db(), QDate(2011, 1, 3), QDate(2011, 1, 14)), 10);

    w.show();
    QApplication::processEvents();
    ASSERT_TRUE(w.qSarbatori.locate(QStringLiteral("data"), QDate(2011, 1, 5)));
    const QModelIndex tick = w.dbg->model()->index(w.qSarbatori.recNo() - 1, 1);
    // The tick goes through the model with the check-state role, the way a click in the grid's
    // check box does.
    ASSERT_TRUE(w.dbg->model()->setData(tick, Qt::Checked, Qt::CheckStateRole));
    w.done(zv::widgets::LookDialog::mrOk);
    EXPECT_EQ(zv::timesheet::certificateWorkingDays(db(), QDate(2011, 1, 3), QDate(2011, 1, 14)), 9);
    EXPECT_EQ(count(QStringLiteral("select count(*) from public.sarbatori")), 31) << "opening again adds no day";
}

TEST_F(AttendanceForms, TheDiseaseCodePickerShowsOneListAndAnswersItsKeys)
{
    db().tryExec(schemaseed::coduriBoliText());
    db().exec(QStringLiteral("delete from public.coduriboli"));
    // One code has tip true and two have it false, so the record count alone tells which list the
    // picker shows: 1 with `urgente`, 2 without.
    db().exec(QStringLiteral("insert into public.coduriboli (id, cod, denumire, tip) values (1, '101', ' Holera;', false), "
                             "(2, '201', ' Infarct;', true), (3, '102', ' Ciuma;', false)"));
    // Closed so that the picker's own opening reads the rows just inserted.
    dm->tCoduriBoli.close();
    TfSelCoduriBoli picker(*dm);
    picker.urgente = true;
    int result = 0;
    QTimer::singleShot(0, &picker, [&] {
        EXPECT_EQ(dm->tCoduriBoli.recordCount(), 1);
        QTest::keyClick(picker.dbg, Qt::Key_Return);
    });
    result = picker.exec();
    EXPECT_EQ(result, zv::widgets::LookDialog::mrOk);
    EXPECT_EQ(dm->tCoduriBoli[QStringLiteral("cod")].asString(), "201");

    picker.urgente = false;
    QTimer::singleShot(0, &picker, [&] {
        EXPECT_EQ(dm->tCoduriBoli.recordCount(), 2);
        QTest::keyClick(picker.dbg, Qt::Key_Escape);
    });
    EXPECT_EQ(picker.exec(), zv::widgets::LookDialog::mrCancel);
}

TEST_F(AttendanceForms, TheCostCentrePickerOpensTheEditorOnInsert)
{
    db().exec(QStringLiteral("insert into %1 (denumire) values ('Atelier'), ('Birou')").arg(t("centre_cost")));
    extra_dm->tCentreCost.open();
    int edited = 0;
    // The editor is set on the class, not on one picker, and this one refers to the local counter.
    // It has to be cleared before the test ends, or a later picker would call into a dead
    // variable.
    TfSelCentreCost::setCostCentreEditor([&] { ++edited; });
    TfSelCentreCost picker;
    QTimer::singleShot(0, &picker, [&] {
        // Insert calls the editor and leaves the picker open; the cursor is then moved to Birou,
        // so Return accepts that row.
        QTest::keyClick(picker.dbg, Qt::Key_Insert);
        extra_dm->tCentreCost.locate(QStringLiteral("denumire"), QStringLiteral("Birou"));
        QTest::keyClick(picker.dbg, Qt::Key_Return);
    });
    EXPECT_EQ(picker.exec(), QDialog::Accepted);
    EXPECT_EQ(edited, 1);
    EXPECT_EQ(extra_dm->tCentreCost[QStringLiteral("denumire")].asString(), "Birou");
    TfSelCentreCost::setCostCentreEditor(nullptr);
}
