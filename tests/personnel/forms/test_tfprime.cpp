// The bonus, incentive and other-rights windows over the program's data modules.

#include "employeewindowfixture.h"

#include <pay/tfminim.h>
#include <pay/tforesporuri.h>
#include <pay/tfprime.h>

#include <dataset.h>
#include <vextorgrid.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QRegularExpression>
#include <QTextBrowser>

using namespace zv::personnel;

namespace {

// Two employees in January 2011, with the contribution rates that the expected amounts are worked
// out from. The windows are modal: a helper queues the checks, runs the window and gets control
// back once it has closed. `row` reads the dataset's current row, unsaved changes included, while
// `pay` reads the stored one, so the two together show what was confirmed and what was cancelled.
class TfPrimeTest : public zv::test::TimesheetTest {
protected:
    void SetUp() override
    {
        TimesheetTest::SetUp();
        db().exec(QStringLiteral("update %1 set procentsomajangajat = 0.5, procentcasangajat = 10.5, "
                                 "procentcassangajat = 5.5, procentimpozit = 16, deducerepersonala = 250, salminim = 670")
                      .arg(t("parametri")));
        pop = employee(QStringLiteral("POP"), 8, 1500);
        ion = employee(QStringLiteral("ZAMFIR"), 8, 900);
        db().exec(QStringLiteral("update %1 set orelucrate = 168").arg(t("salarizare")));
        // Opened last, so that the datasets read the rates, employees and hours written above.
        open();
    }

    void TearDown() override
    {
        // The windows were built on `*dm`, so they are destroyed before the base class takes down
        // its part.
        windows.clear();
        TimesheetTest::TearDown();
    }

    // Builds a window on the test's data modules and leaves `windows` to own it. The reference
    // stays valid until `TearDown` even when more windows are added, since a growing vector moves
    // the pointers and not the windows.
    template <typename W, typename... A> W &make(A &&...args)
    {
        auto *w = new W(*dm, std::forward<A>(args)...);
        windows.emplace_back(w);
        return *w;
    }

    // The check is queued before `execOnEmployee`, which returns only when the window has closed.
    // A failed assertion leaves this helper, not the calling test.
    void onEmployee(FereastraSalarizare &w, qlonglong idpers, std::function<void()> check)
    {
        ASSERT_TRUE(dm->qSalarizare.locate(QStringLiteral("idpers"), idpers));
        whenModal(&w, check);
        w.execOnEmployee();
    }

    void browse(zv::core::FereastraPontaj &w, std::function<void()> check)
    {
        whenModal(&w, check);
        w.execBrowsing();
    }

    QString pay(qlonglong idpers, const char *column)
    {
        return db().scalar(QStringLiteral("select %1::text from %2 where idpers = $1 and luna = 1 and anul = 2011")
                               .arg(QLatin1String(column), t("salarizare")),
                           {idpers})
            .toString();
    }

    QString row(const char *column) { return dm->qSalarizare[QLatin1String(column)].asString(); }

    // The month's net pay as the server's function works it out. It sees saved rows only, so a
    // test compares its value from before the window opens with the one after confirming.
    qlonglong salnet(qlonglong idpers)
    {
        return db().scalar(QStringLiteral("select salnet from zovirav0001.calcul_stat(-1, 1, 2011, $1, 0, 1)"), {idpers})
            .toLongLong();
    }

    static void type(QLineEdit *e, const QString &text)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
    }

    // Enter in the list: the row under the cursor is edited
    static void editCurrent(FereastraSalarizare &w) { editCurrentGrid(w.dbg); }
    static void editCurrentGrid(QWidget *grid)
    {
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Return);
    }

    std::vector<std::unique_ptr<QWidget>> windows;
    qlonglong pop = 0, ion = 0;
};

// One window serves both ways of opening. The second run must keep nothing of the first: editing
// is off, the title has no name, the list is back on POP and `Edit1` reads 0.
TEST_F(TfPrimeTest, OpenedOnAnEmployeeItEditsHimOtherwiseItBrowsesFromTheFirst)
{
    TfPrime &w = make<TfPrime>(*extra);
    onEmployee(w, ion, [&] {
        EXPECT_TRUE(w.editing());
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Prime pentru : ZAMFIR ION"));
        EXPECT_TRUE(w.camp("DBEdit28")->hasFocus());
        EXPECT_TRUE(w.b2->isEnabled());
        EXPECT_FALSE(w.dbg->isEnabled());
        // the row is not put into edit until something is typed
        EXPECT_EQ(dm->qSalarizare.state(), zv::data::DataSetState::Browse);
        EXPECT_FALSE(w.DBEdit4->isEnabled());
    });
    browse(w, [&] {
        EXPECT_FALSE(w.editing());
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Prime"));
        EXPECT_EQ(row("nume"), QStringLiteral("POP"));
        EXPECT_FALSE(w.b2->isEnabled());
        // F12 while browsing does nothing
        QTest::keyClick(&w, Qt::Key_F12);
        EXPECT_FALSE(w.editing());
        EXPECT_EQ(w.Edit1->text(), QStringLiteral("0"));
    });
}

// With gross 1426 and the rates of `SetUp`, 0.5% is 7.13, stored as 7; 10.5% is 149.73, stored as
// 150; 5.5% is 78.43, stored as 78. That leaves 1191, of which 16% is 190.56, stored as 191, so
// the net is 1000. The personal deduction of 250 plays no part in this tax.
TEST_F(TfPrimeTest, PaidApartTheGrossGivesItsContributionsAndF12StoresThem)
{
    dm->primeAvans = true;
    TfPrime &w = make<TfPrime>(*extra);
    browse(w, [&] {
        editCurrent(w);
        ASSERT_TRUE(w.editing());
        type(w.camp("DBEdit28"), QStringLiteral("1426"));
        QTest::keyClick(w.camp("DBEdit28"), Qt::Key_Return);  // leaving the gross computes
        EXPECT_EQ(row("prima_somaj"), QStringLiteral("7"));
        EXPECT_EQ(row("prima_cas"), QStringLiteral("150"));
        EXPECT_EQ(row("prima_sanatate"), QStringLiteral("78"));
        EXPECT_EQ(row("prima_impozit"), QStringLiteral("191"));
        EXPECT_EQ(row("primaneta"), QStringLiteral("1000"));
        QTest::keyClick(&w, Qt::Key_F12);
        EXPECT_FALSE(w.editing());
        EXPECT_EQ(row("nume"), QStringLiteral("POP"));  // back on the same employee
    });
    EXPECT_EQ(pay(pop, "primabruta"), QStringLiteral("1426"));
    EXPECT_EQ(pay(pop, "primaneta"), QStringLiteral("1000"));
}

// The reverse way: a net typed in `Edit1` gives the gross. Text that is no number is refused and
// keeps the focus, a negative amount gives gross 0, and 1000 finds 1426, matching the sums of the
// test above. Esc then drops the result, so the stored gross stays 0.
TEST_F(TfPrimeTest, TheWantedNet)
{
    dm->primeAvans = true;
    TfPrime &w = make<TfPrime>(*extra);
    browse(w, [&] {
        editCurrent(w);
        type(w.Edit1, QStringLiteral("10a0"));
        QTest::keyClick(w.Edit1, Qt::Key_Return);
        EXPECT_EQ(boxes.texts().value(0), QStringLiteral("Valoare eronata !!!"));
        EXPECT_TRUE(w.Edit1->hasFocus());
        type(w.Edit1, QStringLiteral("-50"));
        QTest::keyClick(w.Edit1, Qt::Key_Return);
        EXPECT_EQ(row("primabruta"), QStringLiteral("0"));
        type(w.Edit1, QStringLiteral("1000"));
        QTest::keyClick(w.Edit1, Qt::Key_Return);
        EXPECT_EQ(row("primabruta"), QStringLiteral("1426"));
        EXPECT_EQ(row("primaneta"), QStringLiteral("1000"));
        EXPECT_FALSE(w.Edit1->hasFocus());
        // Esc cancels
        QTest::keyClick(w.camp("DBEdit1"), Qt::Key_Escape);
        EXPECT_FALSE(w.editing());
    });
    EXPECT_EQ(pay(pop, "primabruta"), QStringLiteral("0"));
}

// A bonus paid with the month's pay gets no contributions of its own. The gross is searched so
// that the server's net rises by the wanted 400, and it has to exceed 400 because contributions
// and tax come off it.
TEST_F(TfPrimeTest, WithTheMonthsPayTheSearchedGrossRaisesTheServersNetByTheWantedAmount)
{
    dm->primeAvans = false;
    const qlonglong before = salnet(ion);
    TfPrime &w = make<TfPrime>(*extra);
    int tickets = 0;
    w.dupaConfirmare = [&tickets] { ++tickets; };
    onEmployee(w, ion, [&] {
        // leaving the gross computes nothing when the bonus is paid with the month
        type(w.camp("DBEdit28"), QStringLiteral("100"));
        QTest::keyClick(w.camp("DBEdit28"), Qt::Key_Return);
        EXPECT_EQ(row("prima_somaj"), QStringLiteral("0"));
        EXPECT_EQ(row("primaneta"), QStringLiteral("0"));
        QTest::keyClick(w.camp("DBEdit1"), Qt::Key_Escape);
        editCurrent(w);
        type(w.Edit1, QStringLiteral("400"));
        QTest::keyClick(w.Edit1, Qt::Key_Return);
        EXPECT_EQ(dm->qSalarizare.state(), zv::data::DataSetState::Edit);
        EXPECT_GT(row("primabruta").toLongLong(), 400);
        w.b2->click();
    });
    // Once, though the row was edited twice: Esc does not call `dupaConfirmare`, the confirming
    // `b2` does.
    EXPECT_EQ(tickets, 1);
    EXPECT_EQ(salnet(ion), before + 400) << pay(ion, "primabruta").toStdString();
    EXPECT_EQ(pay(ion, "prima_somaj"), QStringLiteral("0"));
}

TEST_F(TfPrimeTest, IncentivesPaidApartAndWithTheMonth)
{
    db().exec(QStringLiteral("update %1 set platesteimpozit = false").arg(t("personal")));
    // The change was made through the fixture's connection, so the open dataset has to be
    // refreshed to see it.
    dm->tPersonal.refresh();
    TfStimulente &w = make<TfStimulente>();
    // Paid apart, 1426 splits into the same amounts as a bonus; paid with the month, the five
    // amounts stay at zero.
    for (const bool apart : {true, false}) {
        dm->stimulenteAvans = apart;
        browse(w, [&] {
            EXPECT_EQ(w.windowTitle(), QStringLiteral("Stimulente"));
            editCurrent(w);
            EXPECT_EQ(w.windowTitle(), QStringLiteral("Stimulente pentru : POP ION"));
            type(w.camp("DBEdit28"), QStringLiteral("1426"));
            QTest::keyClick(w.camp("DBEdit28"), Qt::Key_Return);
            w.b2->click();
        });
        SCOPED_TRACE(apart);
        // a non-taxpayer is taxed all the same
        const QStringList expected = apart ? QStringList{"78", "150", "7", "191", "1000"} : QStringList{"0", "0", "0", "0", "0"};
        EXPECT_EQ((QStringList{pay(pop, "stimulente_sanatate"), pay(pop, "stimulente_cas"), pay(pop, "stimulente_somaj"),
                               pay(pop, "stimulente_impozit"), pay(pop, "stimulente_nete")}),
                  expected);
        // The first pass leaves its amounts in the row. They are set to zero and the dataset is
        // reopened, or the second pass would find old amounts where it expects none.
        db().exec(QStringLiteral("update %1 set stimulente_sanatate = 0, stimulente_cas = 0, stimulente_somaj = 0, "
                                 "stimulente_impozit = 0, stimulente_nete = 0").arg(t("salarizare")));
        dm->qSalarizare.close();
        dm->qSalarizare.open();
    }
}

TEST_F(TfPrimeTest, OtherRightsWalkTheirFieldsAndConfirmWithTheMealTickets)
{
    TfAlteDrepturi &w = make<TfAlteDrepturi>();
    int tickets = 0;
    w.dupaConfirmare = [&tickets] { ++tickets; };
    onEmployee(w, ion, [&] {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Alte drepturi pentru : ZAMFIR ION"));
        EXPECT_TRUE(w.camp("DBEdit3")->hasFocus());
        // Enter walks the fields in their order: the two simultaneous and rural differences
        // come after the buttons
        QStringList order;
        // Each step notes the focused field, then moves on. Enter on a button would press it, so
        // Tab is used there. `mid(13, 5)` below takes the last five of the eighteen names.
        for (int i = 0; i < 18; ++i) {
            QWidget *f = QApplication::focusWidget();
            order << (f ? f->objectName() : QString());
            if (qobject_cast<QPushButton *>(f))
                QTest::keyClick(f, Qt::Key_Tab);
            else
                QTest::keyClick(f, Qt::Key_Return);
        }
        EXPECT_EQ(order.mid(13, 5), (QStringList{"DBEdit13", "b2", "b3", "DBEdit14", "DBEdit15"}));
        type(w.camp("DBEdit1"), QStringLiteral("750"));
        QTest::keyClick(&w, Qt::Key_F12);
        EXPECT_FALSE(w.editing());
        EXPECT_EQ(row("nume"), QStringLiteral("ZAMFIR"));
    });
    EXPECT_EQ(tickets, 1);
    EXPECT_EQ(pay(ion, "salariul13"), QStringLiteral("750"));
}

// Products are cut down, not rounded: 705 x 1.3 = 916.5 gives 916 and 999 x 1.3 = 1298.7 gives
// 1298. A whole product such as 600 x 1.2 = 720 must come out unchanged.
TEST(Minim, TheMinimumSalariesOfTheCoefficientsTruncateTheExactProduct)
{
    struct Case {
        qint64 s;
        const char *coeficient;
        qint64 value;
    };
    const Case cases[] = {{705, "1.3", 916}, {705, "1.25", 881}, {705, "1.5", 1057}, {705, "2", 1410},
                          {600, "1.2", 720}, {0, "1.25", 0},    {999, "1.3", 1298}};
    for (const Case &c : cases)
        EXPECT_EQ(salariuMinimCoeficient(c.s, c.coeficient), c.value) << c.s << " x " << c.coeficient;
    const QString text = textMinim(705);
    for (const char *part : {"SalMinim=</i>916", "SalMinim=</i>881", "SalMinim=</i>705", "SalMinim=</i>846",
                             "SalMinim=</i>1410", "pe anii 2007-2010:", "condtia de preg. este "})
        EXPECT_TRUE(text.contains(QLatin1String(part))) << part;
    EXPECT_FALSE(textMinim(0).contains(QRegularExpression(QStringLiteral("SalMinim=</i>[1-9]"))));
}

TEST(Minim, TheWindowReadsTheMinimumWageAtEachShowing)
{
    // The callback reads this variable by reference, so the change to 600 must show at the next
    // `show`: 720, from 600 x 1.2, appears and 916, from 705 x 1.3, is gone.
    qint64 s = 705;
    TfMinim w([&s] { return s; });
    w.show();
    EXPECT_TRUE(w.html->toPlainText().contains(QStringLiteral("SalMinim=916")));
    w.hide();
    s = 600;
    w.show();
    EXPECT_TRUE(w.html->toPlainText().contains(QStringLiteral("SalMinim=720")));
    EXPECT_FALSE(w.html->toPlainText().contains(QStringLiteral("SalMinim=916")));
    QTest::keyClick(w.html, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

class TfOreSporuriTest : public TfPrimeTest {
protected:
    qlonglong spor(const char *name)
    {
        return db().scalar(QStringLiteral("insert into %1 (denumire, modcalcul) values ($1, 1) returning id").arg(t("sporuri")),
                           {QString::fromLatin1(name)})
            .toLongLong();
    }
};

// The window pairs the allowance type current in `tSporuri` with the employee's row for the month.
// NOAPTE has such a row; TOXIC has one for December 2010 only, so it must count as missing.
TEST_F(TfOreSporuriTest, OnlyTheEmployeesAllowancesOfTheMonthAreEdited)
{
    const qlonglong noapte = spor("NOAPTE"), toxic = spor("TOXIC");
    db().exec(QStringLiteral("insert into %1 (idpers, idspor, luna, anul, procent, suma, nrore) values ($1, $2, 1, 2011, 15, 0, 40)")
                  .arg(t("persoanesporuri")),
              {pop, noapte});
    // the same type in another month is not his of this month
    db().exec(QStringLiteral("insert into %1 (idpers, idspor, luna, anul, procent) values ($1, $2, 12, 2010, 10)")
                  .arg(t("persoanesporuri")),
              {pop, toxic});
    // The rows were inserted after `SetUp` had opened the data, so both datasets are read again,
    // or opened if they were not. The casts give the list one element type.
    for (zv::data::DataSet *ds : {static_cast<zv::data::DataSet *>(&dm->tSporuri), static_cast<zv::data::DataSet *>(&dm->tPersoaneSporuri)}) {
        if (ds->isActive())
            ds->refresh();
        else
            ds->open();
    }
    ASSERT_TRUE(dm->qSalarizare.locate(QStringLiteral("idpers"), pop));
    TfOreSporuri &w = make<TfOreSporuri>();
    dm->setActiveForm(QStringLiteral("TfOreSporuri"));  // the window in front, as the events see it
    dm->tSporuri.locate(QStringLiteral("id"), noapte);
    browse(w, [&] {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Calcul sporuri"));
        EXPECT_TRUE(w.sporExistent);
        EXPECT_EQ(w.pagini->currentIndex(), 0);
        EXPECT_TRUE(w.DBEdit1->isVisible());
        EXPECT_EQ(w.DBEdit3->text(), QStringLiteral("40.00"));
        editCurrentGrid(w.dbg);
        ASSERT_TRUE(w.editing());
        type(w.DBEdit3, QStringLiteral("32"));
        // Only this edit is given up: the stored hours stay 40.00, while the 25 confirmed next is
        // saved. The query after the window closes checks both together.
        QTest::keyClick(w.DBEdit3, Qt::Key_Escape);  // Esc gives the typed value up
        EXPECT_FALSE(w.editing());
        editCurrentGrid(w.dbg);
        type(w.DBEdit1, QStringLiteral("25"));
        w.jx1->click();
        EXPECT_FALSE(w.editing());
        // a type he lacks this month: "nedefinit", and Enter does nothing
        dm->tSporuri.locate(QStringLiteral("id"), toxic);
        EXPECT_FALSE(w.sporExistent);
        EXPECT_FALSE(w.DBEdit1->isVisible());
        EXPECT_TRUE(w.nedefinit1->isVisible());
        EXPECT_TRUE(w.nedefinit2->isVisible());
        editCurrentGrid(w.dbg);
        EXPECT_FALSE(w.editing());
    });
    EXPECT_EQ(db().scalar(QStringLiteral("select procent::text || '/' || nrore::text from %1 where idspor = $1").arg(t("persoanesporuri")),
                          {noapte}).toString(),
              QStringLiteral("25.0000/40.00"));
    // a university asks for the hours per day and the days worked
    db().exec(QStringLiteral("update %1 set tipsalarizare = 3").arg(t("parametri")));
    // The salary type was changed behind the open dataset; once it is refreshed, the same window
    // picks the other page when it is run again.
    dm->tParametrii.refresh();
    browse(w, [&] { EXPECT_EQ(w.pagini->currentIndex(), 1); });
}

} // namespace
