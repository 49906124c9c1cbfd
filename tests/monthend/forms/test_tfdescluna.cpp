// "Deschidere luna" over the program's data module open on a company of the test cluster: the
// months it shows, Renunta and Escape, the opening with the backup before it, the datasets and
// the data module on the new month afterwards, a failing backup and a failing opening.

#include "../monthendfixture.h"

#include <companyschema.h>
#include <tfdescluna.h>

#include <messageboxes.h>
#include <udm.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using zv::monthend::ServiciiDescluna;
using zv::monthend::TfDescluna;

namespace {

class MonthOpeningDialog : public zv::test::MonthEndTest {
protected:
    static void SetUpTestSuite()
    {
        MonthEndTest::SetUpTestSuite();
        // The public tables the data module opens with the company.
        for (const QString &text : {schemaseed::caenText(), schemaseed::corText(), schemaseed::coduriBoliText(),
                                    schemaseed::trezoreriiText(), schemaseed::utilizatoriText()})
            db().tryExec(text);
    }

    void SetUp() override
    {
        // Puts the company's row back to 12/2010 and writes an update file without statements, so
        // it has to run before the module is opened on that month.
        MonthEndTest::SetUp();
        const qlonglong s = addSection(QStringLiteral("PRODUCTIE"));
        employee(s, QStringLiteral("POP"), QStringLiteral("orepezi = 8"));
        data = std::make_unique<Tdm>(dir.path());
        dm = data.get();
        // The module works over a connection of its own, apart from the fixture's db(), so what
        // the tests read through db() is what has been committed.
        ASSERT_TRUE(dm->db.open(database().settings()));
        // The module's prefix carries the trailing dot, while substituteAndOpen below takes the
        // bare schema name.
        dm->schema = QStringLiteral("zovirav0001.");
        dm->idFirma = QStringLiteral("1");
        // Month and year must agree with the company's row in public.scheme_zovirav; when they
        // differ the opening is refused, as AStaleWorkstationIsRefusedBeforeItsBackup shows.
        dm->luna = 12;
        dm->anul = 2010;
        const QStringList failed = zv::test::substituteAndOpen(dm->substitution, {dm}, QStringLiteral("zovirav0001"), 2010, 12);
        ASSERT_TRUE(failed.isEmpty()) << failed.join(QLatin1Char('\n')).toStdString();
        // Installed once the datasets are open, so the script records only what is shown from here
        // on.
        boxes = std::make_unique<zv::ui::ScopedMessageBoxes>(&script);
    }
    void TearDown() override
    {
        // The form was built on *dm, so it goes before the module, and the pointer is cleared
        // before the module it points to is freed.
        form.reset();
        boxes.reset();
        dm = nullptr;
        data.reset();
        // The setting belongs to the session, and the connection is shared by the suite, so a path
        // left behind would reach the next test.
        db().exec(QStringLiteral("reset search_path"));
        MonthEndTest::TearDown();
    }

    // The fixture owns the form: the returned reference holds until the next call of dialog() or
    // TearDown.
    TfDescluna &dialog()
    {
        ServiciiDescluna s;
        // The lambda captures the fixture, so backupFails is read when the backup runs, not when
        // the dialog is built. The count is raised before the throw, so a failed backup is counted
        // too.
        s.salvare = [this] {
            ++backups;
            // Read from the database at the moment of the backup: 12 means it ran before the
            // opening, 1 would mean after it.
            monthAtBackup = value(QStringLiteral("select luna from public.scheme_zovirav where id = 1")).toInt();
            if (backupFails)
                throw std::runtime_error("Backup imposibil");
        };
        s.dupaDeschidere = [this] { ++followUps; };
        s.updateXml = updateXml;
        form = std::make_unique<TfDescluna>(*dm, s);
        form->show();
        return *form;
    }

    QTemporaryDir dir;
    std::unique_ptr<Tdm> data;
    zv::ui::ScriptedMessageBoxes script;
    std::unique_ptr<zv::ui::ScopedMessageBoxes> boxes;
    std::unique_ptr<TfDescluna> form;
    int backups = 0, followUps = 0, monthAtBackup = 0;
    bool backupFails = false;
};

} // namespace

TEST_F(MonthOpeningDialog, ShowsBothMonthsAndRenuntaOrEscapeChangeNothing)
{
    // Taken before the dialog exists, so the comparison at the end covers building it, showing it
    // and both ways of leaving it.
    const QString before = snapshot();
    TfDescluna &f = dialog();
    EXPECT_EQ(f.Label1->text(), QStringLiteral("Se inchide luna Decembrie 2010"));
    // December rolls over into the next year: 12/2010 is followed by 1/2011.
    EXPECT_EQ(f.Label2->text(), QStringLiteral("Se deschide luna Ianuarie 2011"));
    EXPECT_TRUE(f.Label3->text().isEmpty());
    EXPECT_FALSE(f.label_salvare->isVisible());
    EXPECT_EQ(f.lunaNoua, 1);
    EXPECT_EQ(f.anulNou, 2011);
    EXPECT_LE(f.width(), 1280);
    EXPECT_LE(f.height(), 800);
    QTest::mouseClick(f.j2, Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), QDialog::Rejected);
    // The click has hidden the dialog, so it is shown again to try Escape on the same instance.
    f.show();
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(backups, 0);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(dm->luna, 12);
}

TEST_F(MonthOpeningDialog, DeAcordBacksUpThenOpensTheNextMonth)
{
    TfDescluna &f = dialog();
    QTest::mouseClick(f.j1, Qt::LeftButton);
    EXPECT_EQ(backups, 1);
    EXPECT_EQ(monthAtBackup, 12); // the backup holds the closing month
    EXPECT_EQ(followUps, 1);
    // nothing but the final word: no message about a dataset that has nothing to show
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("Luna 01/2011 a fost deschisa.")})
        << script.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(f.isVisible());
    // A successful opening also ends with Rejected, so the dialog's result cannot tell it from a
    // cancelled one; the module's month can.
    EXPECT_EQ(f.result(), QDialog::Rejected);
    EXPECT_EQ(dm->luna, 1);
    EXPECT_EQ(dm->anul, 2011);
    EXPECT_EQ(dm->firma.luna, 1);
    // The month lives in the module, in its firma record and in the company's row, and all three
    // must move together.
    EXPECT_EQ(value(QStringLiteral("select luna || '/' || anul from public.scheme_zovirav where id = 1")).toString(),
              QStringLiteral("1/2011"));
    EXPECT_EQ(f.pb->value(), f.pb->maximum());
    // Every recorded query text names the new month.
    int named = 0;
    for (const auto &e : dm->substitution.originaleQuery + dm->substitution.originaleReadOnly) {
        // A component without a recorded text gives an empty string here and is skipped with those
        // that do not depend on the year.
        const QString original = e.original.value(0);
        if (!original.contains(QLatin1String(":anul_curent")))
            continue;
        ++named;
        const QString now = e.component->texts().value(0);
        EXPECT_FALSE(now.contains(QLatin1String(":anul_curent"))) << e.component->name().toStdString();
        EXPECT_TRUE(now.contains(QLatin1String("2011"))) << e.component->name().toStdString();
    }
    // Guards against a loop that skipped every entry and so checked nothing.
    EXPECT_GT(named, 0);
    ASSERT_TRUE(dm->tParametrii.isActive());
    EXPECT_EQ(dm->tParametrii.fieldByName(QStringLiteral("luna")).asInteger(), 1);

    // Shown again: the next pair of months, ready to run.
    f.show();
    // The labels are worked out again on showing, from the module's new month: 1/2011 closes and
    // 2/2011 opens, with no change of year.
    EXPECT_EQ(f.Label1->text(), QStringLiteral("Se inchide luna Ianuarie 2011"));
    EXPECT_EQ(f.Label2->text(), QStringLiteral("Se deschide luna Februarie 2011"));
    EXPECT_TRUE(f.j1->isEnabled());
}

TEST_F(MonthOpeningDialog, AFailedBackupDoesNotStopTheOpening)
{
    backupFails = true;
    TfDescluna &f = dialog();
    f.j1Click();
    // The order matters: the backup's error is shown first, and the opening still runs to its
    // final message.
    EXPECT_EQ(script.texts(), QStringList({QStringLiteral("Backup imposibil"), QStringLiteral("Luna 01/2011 a fost deschisa.")}));
    EXPECT_EQ(dm->luna, 1);
    EXPECT_EQ(value(QStringLiteral("select luna from public.scheme_zovirav where id = 1")).toInt(), 1);
}

TEST_F(MonthOpeningDialog, AFailedOpeningLeavesTheDialogReady)
{
    // The trigger below fires only for an inserted row, so this row in dda gives the opening
    // something to insert into sdda.
    db().exec(QStringLiteral("insert into %1 (nume) values ('D')").arg(t("dda")));
    db().exec(QStringLiteral("create function zovirav0001.refuza() returns trigger language plpgsql as "
                             "$$ begin raise exception 'sdda refuzat'; end $$"));
    db().exec(QStringLiteral("create trigger refuza before insert on zovirav0001.sdda for each row execute function "
                             "zovirav0001.refuza()"));
    const QString before = snapshot();
    TfDescluna &f = dialog();
    f.j1Click();
    // The trigger goes first because the server will not drop a function that a trigger still
    // uses. Both go before the checks, so a failed assertion leaves neither behind, and the second
    // attempt below needs them gone.
    db().exec(QStringLiteral("drop trigger refuza on zovirav0001.sdda"));
    db().exec(QStringLiteral("drop function zovirav0001.refuza()"));
    ASSERT_EQ(script.texts().size(), 1);
    EXPECT_TRUE(script.texts().value(0).contains(QLatin1String("sdda refuzat")));
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.j1->isEnabled());
    EXPECT_FALSE(f.ruleaza());
    EXPECT_EQ(dm->luna, 12);
    // The follow-up belongs to a successful opening only.
    EXPECT_EQ(followUps, 0);

    // The same dialog then opens the month.
    script.clear();
    f.j1Click();
    EXPECT_EQ(dm->luna, 1);
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("Luna 01/2011 a fost deschisa.")});
}

TEST_F(MonthOpeningDialog, APercentagesErrorIsShownOnceAndTheMonthOpens)
{
    // The statement names a table that does not exist, so it fails on the server when the opening
    // runs it.
    writeUpdateXml(QStringLiteral("update :schema.nuexista set x = 1;"));
    TfDescluna &f = dialog();
    f.j1Click();
    ASSERT_EQ(script.texts().size(), 2);
    // Only the beginning is compared, since the details of the error come after it.
    EXPECT_TRUE(script.texts().value(0).startsWith(zv::monthend::mesajEroareProcente()));
    EXPECT_EQ(script.texts().value(1), QStringLiteral("Luna 01/2011 a fost deschisa."));
    EXPECT_EQ(dm->luna, 1);
    EXPECT_EQ(followUps, 1);
}

// Another workstation opened January meanwhile: this one, still showing December, is refused
// before its backup runs, and nothing changes.
TEST_F(MonthOpeningDialog, AStaleWorkstationIsRefusedBeforeItsBackup)
{
    TfDescluna &f = dialog();
    // Opens the month over the fixture's connection, so the database moves to 1/2011 while the
    // module still holds 12/2010.
    open();
    db().exec(QStringLiteral("reset search_path"));
    // Taken after the other opening, so the later comparison shows that the refused click itself
    // wrote nothing.
    const QString after = snapshot();
    QTest::mouseClick(f.j1, Qt::LeftButton);
    EXPECT_EQ(backups, 0);
    EXPECT_EQ(script.texts(),
              QStringList({QStringLiteral("Firma este deja in luna 1/2011: luna 12/2010 a fost deschisa intre timp.")}));
    EXPECT_EQ(snapshot(), after);
    EXPECT_EQ(dm->luna, 12);
}

TEST_F(MonthOpeningDialog, TheClerkIsToldWhoLeftAndIsStillInAnActiveSection)
{
    const qlonglong s = value(QStringLiteral("select id from %1 where denumire = 'PRODUCTIE'").arg(t("sectii"))).toLongLong();
    // The departure date falls inside the closing month, and the employee stays in the section,
    // which is what the second message reports.
    employee(s, QStringLiteral("IONESCU"), QStringLiteral("orepezi = 8, prenume = 'ANA', dataplecarii = '2010-12-23'"));
    TfDescluna &f = dialog();
    QTest::mouseClick(f.j1, Qt::LeftButton);
    ASSERT_EQ(script.texts().size(), 2) << script.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(script.texts().at(0), QStringLiteral("Luna 01/2011 a fost deschisa."));
    EXPECT_TRUE(script.texts().at(1).contains(QStringLiteral("\"Angajati pasivi\""))) << script.texts().at(1).toStdString();
    // IONESCU must be on the last line, with 2010-12-23 shown as 23.12.2010.
    EXPECT_TRUE(script.texts().at(1).endsWith(QStringLiteral("\nIONESCU ANA (plecat la 23.12.2010, sectia PRODUCTIE)")))
        << script.texts().at(1).toStdString();
}
