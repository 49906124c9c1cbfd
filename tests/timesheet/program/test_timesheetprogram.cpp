/*
 * Runs the timesheet part together with the personnel part and real data modules, and drives its
 * windows as a user would. Most tests place the employee and pay row cursors, start an action that
 * opens a modal window, and work inside that window from a callback queued beforehand, because the
 * opening call returns only when the window closes. What the callback sees is stored in local
 * variables and checked afterwards, along with the cursors and the database. Database rows a
 * window should find are usually inserted before start(), which opens the data modules and creates
 * the forms.
 */
#include "employeewindowfixture.h"

#include <timesheetprogram.h>
#include <tfacord.h>
#include <tfpontajsalarizare.h>

#include <program/personnelprogram.h>
#include <program/personnelwiring.h>
#include <programparts.h>
#include <forms/tfmeniupersonal.h>

#include <tfbaze.h>
#include <tfconcediimedicale.h>
#include <tfmeniuprezenta.h>
#include <tfpontajprezenta.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <dateedit.h>
#include <QPushButton>

#include <formfit.h>

namespace {

// Holds the two programs, the parts that link them and the widget that owns the forms. A test
// calls start() itself, after inserting its rows, while the clean-up is automatic.
class TimesheetProgramTest : public zv::test::TimesheetTest {
protected:
    // Takes things down from the users to the used: the owner widget deletes its forms first, then
    // the programs and parts go, and last the base fixture clears up the data modules. The global
    // pointers are reset before that, so they do not outlive what they point to.
    void TearDown() override
    {
        owner.reset();
        timesheet.reset();
        parts.reset();
        personnel.reset();
        ::dm = nullptr;
        ::extra_dm = nullptr;
        TimesheetTest::TearDown();
    }

    // Opens the data modules and builds everything that depends on them. The globals must be set
    // before createForms, and the personnel side must be registered in parts by then, because the
    // timesheet's forms are created with those parts.
    void start()
    {
        open();
        // the sick-leave and attendance forms reach the data modules through the globals
        ::dm = dm.get();
        ::extra_dm = extra.get();
        personnel = std::make_unique<zv::personnel::PersonnelProgram>(*dm, *extra);
        timesheet = std::make_unique<zv::timesheet::TimesheetProgram>(*dm, *extra);
        owner = std::make_unique<QWidget>();
        parts = std::make_unique<zv::core::ProgramParts>();
        zv::personnel::registerPersonnel(*parts, *personnel, *dm);
        timesheet->createForms(owner.get(), *parts);
    }

    std::unique_ptr<zv::core::ProgramParts> parts;
    std::unique_ptr<zv::personnel::PersonnelProgram> personnel;
    std::unique_ptr<zv::timesheet::TimesheetProgram> timesheet;
    std::unique_ptr<QWidget> owner;
};

TEST_F(TimesheetProgramTest, PontajOfTheActionsMenuEditsItsEmployeeAndGivesHimBack)
{
    const qlonglong other = addSection(QStringLiteral("BIROU"));
    // POP and ANA are in different sections, so the test can tell whether the window follows the
    // chosen employee's section.
    const qlonglong pop = employee(QStringLiteral("POP"));
    const qlonglong ana = addEmployee(other, QStringLiteral("ANA"));
    addPayRow(ana, 1, 2011, 3000);
    start();
    ASSERT_TRUE(dm->tPersonal.locate(QStringLiteral("id"), ana));
    zv::timesheet::TfPontajSalarizare *form = timesheet->pontaj();
    ASSERT_NE(form, nullptr);
    bool editing = false;
    QString caption;
    qlonglong row = 0;
    // Queued before the action runs, because run() blocks while the window is open. Form state
    // such as the edit mode can only be read during that time.
    whenModal(form, [&] {
        editing = form->editing();
        caption = form->windowTitle();
        row = dm->qSalarizare["idpers"].asLargeInt();
        // Moves the employee cursor to POP on purpose. Without this the later check for ANA would
        // pass even if nothing put the cursor back.
        dm->tPersonal.locate(QStringLiteral("id"), pop);  // the window moved the employees
    });
    // The action is looked up by its caption, so the test does not depend on its position in the
    // menu.
    personnel->actionsMenu()->run(zv::personnel::TfMeniuPersonal::actions().indexOf(QStringLiteral("&Pontaj")));
    EXPECT_TRUE(editing);
    EXPECT_EQ(caption, QStringLiteral("Pontaj lichidare pentru : ANA ION"));
    EXPECT_EQ(row, ana);
    EXPECT_EQ(dm->tPersonal["id"].asLargeInt(), ana);
    // the section's timesheet is the employee's section's
    EXPECT_EQ(dm->qSalarizare.recordCount(), 1);
}

TEST_F(TimesheetProgramTest, TheDataModulesHooksReachTheTimesheet)
{
    const qlonglong pop = employee(QStringLiteral("POP"));
    // Inserted before start() so that the data modules find the certificate when they open. Its
    // two days in zilecmu are the total expected below.
    db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, serie, numar, dela, panala, zilecmu) "
                             "values ($1, 1, 2011, 'AB', '1', '2011-01-03', '2011-01-04', 2)").arg(t("concediimedicale")),
              {pop});
    start();
    ASSERT_TRUE(dm->qSalarizare.locate(QStringLiteral("idpers"), pop));
    // The data modules reach the form through these hooks. The test calls them directly and checks
    // that the effect arrives at the timesheet window.
    dm->formHooks.callSickLeaveTotals();
    EXPECT_EQ(timesheet->pontaj()->zileMedicale, 2);
    dm->formHooks.callShowNormHours(true);
    EXPECT_FALSE(timesheet->pontaj()->edit("DBEdit61")->isHidden());
    dm->formHooks.callShowNormHours(false);
    EXPECT_TRUE(timesheet->pontaj()->edit("DBEdit61")->isHidden());
}

// Follows two nested modal windows: the timesheet opens the certificate, and the certificate's
// link opens the calculation base. The pay row stands on POP and the employee cursor on ANTON, so
// the test shows that the certificate belongs to the pay row's employee and that ANTON is current
// again afterwards.
TEST_F(TimesheetProgramTest, AddingACertificateOpensTheCertificateWindowAndItsBaseLinkTheBase)
{
    const qlonglong pop = employee(QStringLiteral("POP"));
    const qlonglong ion = employee(QStringLiteral("ANTON"));
    start();
    ASSERT_NE(fConcediiMedicale, nullptr);
    ASSERT_TRUE(dm->qSalarizare.locate(QStringLiteral("idpers"), pop));
    ASSERT_TRUE(dm->tPersonal.locate(QStringLiteral("id"), ion));
    bool shown = false, baseFromCertificate = false, baseClosedItself = false;
    int baseWidth = 0;
    qlonglong baseEmployee = 0;
    // b1Click does not return until the certificate window closes, so the work inside it is queued
    // first and runs in that window's event loop.
    QTimer::singleShot(0, fConcediiMedicale, [&] {
        shown = fConcediiMedicale->isVisible() && fConcediiMedicale->esteAfisata;
        EXPECT_TRUE(dm->formHooks.isSickLeaveFormShown());
        zv::data::DataSet &c = dm->tConcediiMedicale;
        c[QStringLiteral("serie")].setValue(QStringLiteral("AB"));
        c[QStringLiteral("numar")].setValue(QStringLiteral("123"));
        c[QStringLiteral("nrzile")].setValue(2);
        c[QStringLiteral("zilecmu")].setValue(2);
        // the base link: the base of the certificate's employee, editing, closing when it ends
        zv::timesheet::TfBazaCm *base = timesheet->bazaCm();
        // The base window is modal too, so its steps are queued before the link is clicked, one
        // level deeper than the certificate's own callback.
        QTimer::singleShot(0, base, [&, base] {
            baseFromCertificate = base->dinConcedii && base->editing();
            baseWidth = base->width();
            baseEmployee = dm->tBazaCm[QStringLiteral("idpers")].asLargeInt();
            // Ending the edit should also close the window when it was opened from a certificate.
            // Visibility is read right after the click to see that it closed by itself.
            base->j5->click();
            baseClosedItself = !base->isVisible();
        });
        // Returns only once the base window is closed. Button1 then accepts the certificate, which
        // is the row counted in the database at the end.
        fConcediiMedicale->Label13Click();
        fConcediiMedicale->Button1->click();
    });
    timesheet->pontaj()->b1Click();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(baseFromCertificate);
    EXPECT_EQ(baseWidth, 356);
    EXPECT_EQ(baseEmployee, pop);
    EXPECT_TRUE(baseClosedItself);
    EXPECT_FALSE(timesheet->bazaCm()->dinConcedii) << "the menu opens it browsing again";
    EXPECT_EQ(dm->tPersonal[QStringLiteral("id")].asLargeInt(), ion) << "the employees are put back";
    EXPECT_FALSE(dm->formHooks.isSickLeaveFormShown());
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where idpers = $1 and serie = 'AB' and numar = '123'").arg(t("concediimedicale")),
                    {pop}),
              1)
        << "De acord stored the certificate";
}

// The fixture works in January 2011, so a date taken from the machine's clock would show up at
// once as a different one.
TEST_F(TimesheetProgramTest, ANewCertificateOpensOnTheWorkingMonthsFirstDayNotTheMachinesDate)
{
    const qlonglong pop = employee(QStringLiteral("POP"));
    start();
    ASSERT_TRUE(dm->qSalarizare.locate(QStringLiteral("idpers"), pop));
    QStringList shown, stored;
    QTimer::singleShot(0, fConcediiMedicale, [&] {
        // Reads both the text shown in the three date editors and the values in the three fields,
        // since an editor could show one date while the row holds another. Both are read before
        // Button2 closes the window.
        for (zv::controls::DateEdit *d : {fConcediiMedicale->data1, fConcediiMedicale->JvDBDateTimePicker2,
                                          fConcediiMedicale->JvDBDateTimePicker1})
            shown << d->lineEdit()->text();
        for (const char *c : {"dela", "panala", "data_acord"})
            stored << dm->tConcediiMedicale[QLatin1String(c)].asDate().toString(QStringLiteral("dd.MM.yyyy"));
        fConcediiMedicale->Button2->click();
    });
    timesheet->pontaj()->b1Click();
    // the working month is January 2011
    EXPECT_EQ(shown, (QStringList{"01.01.2011", "01.01.2011", "01.01.2011"}));
    EXPECT_EQ(stored, (QStringList{"01.01.2011", "01.01.2011", "01.01.2011"}));
}

TEST_F(TimesheetProgramTest, CalculConcediuSplitsTheWorkingDaysBetweenThePayersByTheCode)
{
    // The holiday table may already exist, and tryExec lets the test go on in that case. A freshly
    // created one is empty, so only weekends are taken out of the period.
    db().tryExec(QStringLiteral("create table public.sarbatori (id serial not null, data date, sarbatoare boolean)"));
    const qlonglong pop = employee(QStringLiteral("POP"));
    start();
    ASSERT_TRUE(dm->qSalarizare.locate(QStringLiteral("idpers"), pop));
    // Monday 10 to Tuesday 18 January 2011: seven working days
    const struct {
        // Each case's four counts add up to the seven working days: 10 to 14 January gives five
        // and 17 to 18 gives two. Codes 01 and 06 split them 5 and 2, code 08 puts all 7 into
        // zilecma, and code 03 uses the other pair of fields with 3 and 4.
        const char *cod;
        int zilecmu, zilecma, zilecmru, zilecmr;
    } cases[] = {{"01", 5, 2, 0, 0}, {"03", 0, 0, 3, 4}, {"08", 0, 7, 0, 0}, {"06", 5, 2, 0, 0}};
    for (const auto &k : cases) {
        QList<int> days;
        QString nrzile;
        QTimer::singleShot(0, fConcediiMedicale, [&] {
            TfConcediiMedicale &w = *fConcediiMedicale;
            // The code is set in both the combo box and the field, because setCurrentText does not
            // emit the activated signal that a user's choice would.
            w.cb1->setCurrentText(QString::fromLatin1(k.cod));
            dm->tConcediiMedicale[QStringLiteral("cod")].setValue(QString::fromLatin1(k.cod));
            // The dates are typed over the selected old text and confirmed with Return, so they
            // pass through the editor's own parsing and not straight into the fields.
            for (const auto &[field, typed] : {std::pair{w.data1, "10.01.2011"}, std::pair{w.JvDBDateTimePicker2, "18.01.2011"}}) {
                field->lineEdit()->setFocus();
                field->lineEdit()->selectAll();
                QTest::keyClicks(field->lineEdit(), QString::fromLatin1(typed));
                QTest::keyClick(field->lineEdit(), Qt::Key_Return);
            }
            w.j1->click();
            nrzile = w.DBEdit4->text();
            // The split is read while the new certificate is still the current row, before Button2
            // closes the window.
            for (const char *c : {"zilecmu", "zilecma", "zilecmru", "zilecmr"})
                days << dm->tConcediiMedicale[QLatin1String(c)].asInteger();
            w.Button2->click();
        });
        timesheet->pontaj()->b1Click();
        EXPECT_EQ(nrzile, "7") << k.cod;
        EXPECT_EQ(days, (QList<int>{k.zilecmu, k.zilecma, k.zilecmru, k.zilecmr})) << k.cod;
    }
}

TEST_F(TimesheetProgramTest, TheAttendanceMenuOpensTheSectionsSheetListsTheCodesAndSplitsByCostCentre)
{
    const qlonglong pop = employee(QStringLiteral("POP"));
    start();
    zv::timesheet::TfMeniuPrezenta *menu = timesheet->meniuPrezenta();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(fPontajPrezenta, nullptr);
    // The section choice is replaced by a fixed answer, so no selection window waits for a user.
    menu->alegeSectia = [this] { return std::optional<qlonglong>(section); };
    QString caption;
    int rows = 0;
    whenModal(fPontajPrezenta, [&] {
        caption = fPontajPrezenta->windowTitle();
        rows = extra->tPrezenta.recordCount();
    });
    menu->JvXPButton1->click();
    EXPECT_EQ(caption, QStringLiteral("Pontaj prezenta : PRODUCTIE"));
    EXPECT_EQ(rows, 1) << "the section's employee got his sheet row";

    // the list of the codes used in the month's sheets
    db().exec(QStringLiteral("update %1 set causal_1 = 'CO', causal_2 = 'CO'").arg(t("prezenta")));
    QStringList listed;
    // Takes the place of showing the report: it is prepared in memory and the texts of its first
    // page are collected.
    menu->arata = [&](zv::report::Report &r) {
        r.prepare();
        for (const QString &text : r.pages().front().texts())
            listed << text;
    };
    menu->JvXPButton3->click();
    EXPECT_TRUE(listed.contains(QStringLiteral("Lista prezenta pe cauze")));
    EXPECT_TRUE(listed.contains(QStringLiteral("POP ION")));
    // The update gave two days the same code CO, so a list with one line per day would contain it
    // twice.
    EXPECT_EQ(listed.count(QStringLiteral("CO")), 1) << "one line per person and code";

    // the cost-centre split of the sheet's current person; the menu closes after it
    qlonglong split = 0;
    bool tablesOpen = false;
    // Records the person and whether the cost-centre tables are open at the moment of the call.
    // After the menu closes they are expected to be closed again.
    menu->repartizareCentre = [&](qlonglong idpers) {
        split = idpers;
        tablesOpen = extra->tCentreCost.isActive() && extra->tRepartizare_centre.isActive();
    };
    // Locating needs an open dataset, and the steps before may have left the attendance table
    // closed.
    if (!extra->tPrezenta.isActive())
        extra->tPrezenta.open();
    ASSERT_TRUE(extra->tPrezenta.locate(QStringLiteral("idpers"), pop));
    // Queued before exec, which blocks until the menu closes. The click has to end the menu with
    // mrOk, otherwise exec would not return that result.
    QTimer::singleShot(0, menu, [menu] { menu->JvXPButton12->click(); });
    EXPECT_EQ(menu->exec(), zv::widgets::LookDialog::mrOk);
    EXPECT_EQ(split, pop);
    EXPECT_TRUE(tablesOpen);
    EXPECT_FALSE(extra->tCentreCost.isActive());
    EXPECT_FALSE(extra->tRepartizare_centre.isActive());
    EXPECT_EQ(dm->tPersonal[QStringLiteral("id")].asLargeInt(), pop);
}

TEST_F(TimesheetProgramTest, EveryWindowFitsTheScreenOfAClerk)
{
    employee(QStringLiteral("POP"));
    start();
    QList<QWidget *> windows;
    QStringList swept;
    // The owner can hold dialogs of other parts too, so windows are picked by the namespace in
    // their class name. Dialogs declared outside zv::timesheet are not swept here.
    for (QDialog *window : owner->findChildren<QDialog *>())
        if (QByteArray(window->metaObject()->className()).startsWith("zv::timesheet::")) {
            windows << window;
            swept << window->objectName();
        }
    const QStringList problems = zv::test::sweepForms(windows, QStringLiteral("timesheet_forms"));
    // With no windows collected the sweep would have nothing to report, so two known windows must
    // be in the list for the empty result to mean anything.
    EXPECT_TRUE(windows.contains(timesheet->pontaj())) << swept.join(' ').toStdString();
    EXPECT_TRUE(windows.contains(timesheet->acord())) << swept.join(' ').toStdString();
    EXPECT_EQ(problems, QStringList{}) << problems.join(QLatin1Char('\n')).toStdString();
}

} // namespace
