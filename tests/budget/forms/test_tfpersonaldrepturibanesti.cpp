// The pay entitlements window over the program's data modules, with the budget's note-split
// dialog wired as the program wires it.

#include "employeewindowfixture.h"

#include <forms/tfcontbancar.h>
#include <forms/tfprocentspor.h>
#include <pay/tfminim.h>
#include <pay/tfpersonaldrepturibanesti.h>
#include <unote.h>
#include <notedb.h>

#include <dataset.h>
#include <vextorgrid.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>

using namespace zv::personnel;
using zv::data::DataSetState;

namespace {

// Drives the window as a user would, with keys and clicks while it runs modally. Dialogs opened
// from it are not shown: the hook records their names and the answer function plays the user,
// filling the datasets and returning a result.
class DrepturiBanesti : public zv::test::TimesheetTest {
protected:
    void SetUp() override
    {
        TimesheetTest::SetUp();
        pop = employee(QStringLiteral("POP"), 8, 1500);
        ion = employee(QStringLiteral("ZAMFIR"), 8, 900);
        // The banks, allowances and notes are inserted before open(), so that the data module
        // finds them when it opens.
        db().exec(QStringLiteral("insert into %1 (id, denumire) values (1, 'BCR'), (2, 'BRD')").arg(t("banci")));
        db().exec(QStringLiteral("insert into %1 (id, denumire) values (1, 'SPOR NOAPTE')").arg(t("sporuri")));
        db().exec(QStringLiteral("insert into %1 (id, cod, denumire) values (1, '01', 'PRODUCTIE'), (2, '02', 'ADMINISTRATIE')")
                      .arg(t("note")));
        open();
        w = std::make_unique<TfPersonalDrepturiBanesti>(*dm);
        // A result of 1 confirms the dialog. Without an answer set, 2 is returned, which the
        // window takes as cancelled.
        w->arata = [this](QDialog &d) {
            shown << d.objectName();
            return answer ? answer(d) : 2;
        };
    }
    // The window was built on the data module, so it goes before the base class takes that down.
    void TearDown() override
    {
        w.reset();
        TimesheetTest::TearDown();
    }

    // The check is scheduled before the window is run, because the call that runs it returns only
    // after it is closed.
    void onEmployee(qlonglong idpers, std::function<void()> check)
    {
        ASSERT_TRUE(dm->qSalarizare.locate(QStringLiteral("idpers"), idpers));
        whenModal(w.get(), check);
        w->execOnEmployee();
    }
    // Runs the window without choosing an employee first, so it starts in browsing and a test has
    // to enter editing itself.
    void browse(std::function<void()> check)
    {
        whenModal(w.get(), check);
        w->execBrowsing();
    }
    // Enter in the employee list on `idpers`
    void editInGrid(qlonglong idpers)
    {
        ASSERT_TRUE(dm->qSalarizare.locate(QStringLiteral("idpers"), idpers));
        // The key goes to the employee list, where Enter starts the editing of the row under the
        // cursor.
        w->dbg->setFocus();
        QTest::keyClick(w->dbg, Qt::Key_Return);
    }
    // Counts straight from the table and not from a dataset, so an unsaved record does not count
    // as stored.
    qlonglong rows(const char *table, qlonglong idpers)
    {
        return count(QStringLiteral("select count(*) from %1 where idpers = $1").arg(t(table)), {idpers});
    }
    // Returns the states in the order given, so one comparison covers a group of buttons.
    QList<bool> states(std::initializer_list<QPushButton *> buttons)
    {
        QList<bool> s;
        for (QPushButton *b : buttons)
            s << b->isEnabled();
        return s;
    }
    // Selects the old text first so that the typed keys replace it. Going through the keyboard
    // lets the field handle the input as it does for a user, which setting the text would bypass.
    static void type(QLineEdit *e, const QString &text)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
    }

    std::unique_ptr<TfPersonalDrepturiBanesti> w;
    QStringList shown;
    std::function<int(QDialog &)> answer;
    qlonglong pop = 0, ion = 0;
};

// Type 1 has page 1 and type 3 has page 2. Other values, including -1, fall back to page 0.
TEST(DrepturiBanestiPagini, SchoolsAndUniversitiesHaveTheirOwnPages)
{
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 0}, {3, 2}, {4, 0}, {-1, 0}};
    for (auto [tip, page] : cases)
        EXPECT_EQ(TfPersonalDrepturiBanesti::paginaTipSalarizare(tip), page) << tip;
}

// The double bonus needs both the customer switch and the general page: with the switch on it
// still stays hidden on page 1.
TEST_F(DrepturiBanesti, ThePageFollowsTheMonthsSalaryTypeAndDoubleBonusTheCustomerSwitch)
{
    for (auto [tip, tolvina, page] : {std::tuple{3, false, 2}, {1, true, 1}, {0, true, 0}}) {
        db().exec(QStringLiteral("update %1 set tipsalarizare = $1").arg(t("parametri")), {tip});
        // The salary type was changed by SQL behind the dataset, so it is read again before the
        // window opens.
        dm->tParametrii.refresh();
        dm->tolvina = tolvina;
        // Copies are captured because C++17 does not let a lambda capture structured bindings
        // directly.
        browse([&, page = page, tolvina = tolvina] {
            EXPECT_EQ(w->pagini->currentIndex(), page);
            EXPECT_EQ(w->bonusDublu->isVisibleTo(w.get()) && w->pagini->currentIndex() == 0, tolvina && page == 0);
        });
    }
}

// The same window has two ways in: on an employee it opens in editing with the cursor in the first
// field, otherwise it opens on the list with the editing buttons disabled.
TEST_F(DrepturiBanesti, FromTheActionsMenuItEditsTheEmployeeWithEveryListButtonOtherwiseItBrowses)
{
    onEmployee(ion, [&] {
        EXPECT_TRUE(w->editing());
        EXPECT_EQ(w->windowTitle(), "Drepturi banesti pentru : ZAMFIR ION");
        EXPECT_TRUE(w->camp("DBEdit1")->hasFocus());
        // The nine buttons are enabled although this employee has no allowances, notes or accounts
        // yet, unlike when editing is started from the list.
        EXPECT_EQ(states({w->bs1, w->bs2, w->bs3, w->bn1, w->bn2, w->bn3, w->bc1, w->bc2, w->bc3}), QList<bool>(9, true));
        EXPECT_TRUE(w->JvXPButton1->isEnabled());
    });
    browse([&] {
        EXPECT_FALSE(w->editing());
        EXPECT_EQ(w->windowTitle(), "Actualizare drepturi banesti");
        EXPECT_EQ(dm->qSalarizare["nume"].asString(), "POP");
        EXPECT_TRUE(w->dbg->isEnabled());
        EXPECT_EQ(states({w->bs1, w->bn1, w->bc1, w->JvXPButton1, w->b2}), QList<bool>(5, false));
    });
}

// When editing starts from the list, change and delete depend on the list having something in it.
// Allowances and accounts are followed separately, so emptying one must not disable the buttons of
// the other.
TEST_F(DrepturiBanesti, ChangesAreOfferedAfterAnAddAndWithdrawnWithTheLastAccount)
{
    browse([&] {
        editInGrid(pop);
        ASSERT_TRUE(w->editing());
        EXPECT_EQ(states({w->bs1, w->bs2, w->bs3, w->bc1, w->bc2, w->bc3}), (QList<bool>{true, false, false, true, false, false}));

        // an allowance whose dialog was cancelled: nothing stored, the changes offered all the same
        w->bs1->click();
        // No answer is set yet, so the dialog counts as cancelled and the new record must not
        // reach the table.
        EXPECT_EQ(rows("persoanesporuri", pop), 0);
        EXPECT_EQ(states({w->bs2, w->bs3}), (QList<bool>{true, true}));
        // confirmed without a type: dropped; with one: stored for the month
        answer = [](QDialog &) { return 1; };
        w->bs1->click();
        // Confirmed, but no allowance type was chosen, so the record is dropped as if cancelled.
        EXPECT_EQ(rows("persoanesporuri", pop), 0);
        answer = [this](QDialog &) {
            // Writes into the dataset record the window has started, as the fields of the real
            // dialog would.
            dm->tPersoaneSporuri[QStringLiteral("idspor")].setValue(1);
            dm->tPersoaneSporuri[QStringLiteral("procent")].setValue(15);
            return 1;
        };
        // The Insert key in the list must do the same as the add button.
        QTest::keyClick(w->DBGrid1, Qt::Key_Insert);
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where idpers = $1 and idspor = 1 and luna = 1 and anul = 2011 and procent = 15")
                            .arg(t("persoanesporuri")), {pop}), 1);
        EXPECT_EQ(dm->qPersoaneSporuri.recordCount(), 1);
        // Three dialogs were shown: one cancelled, one confirmed empty and one stored.
        EXPECT_EQ(shown, (QStringList{"fProcentSpor", "fProcentSpor", "fProcentSpor"}));
        EXPECT_TRUE(w->fProcentSpor->cuAlegere);

        // a bank account, then its deletion
        answer = [this](QDialog &) {
            dm->tConturiLaBanci[QStringLiteral("idbanca")].setValue(2);
            dm->tConturiLaBanci[QStringLiteral("simbol")].setValue(QStringLiteral("RO49BRDE"));
            return 1;
        };
        w->bc1->click();
        EXPECT_EQ(rows("conturilabanci", pop), 1);
        // The list shows the bank's name for the chosen id 2, so it was read again after the save.
        EXPECT_EQ(dm->qPersoaneConturi["denumire"].asString(), "BRD");
        EXPECT_EQ(states({w->bc2, w->bc3}), (QList<bool>{true, true}));
        boxes.answer(zv::ui::Answer::Ok);
        w->bc3->click();
        EXPECT_EQ(boxes.texts(), QStringList{"Doriti stergerea contului?"});
        EXPECT_EQ(rows("conturilabanci", pop), 0);
        // The last account is gone and with it the account buttons, while the allowance still in
        // its list keeps its own.
        EXPECT_EQ(states({w->bc2, w->bc3, w->bs2, w->bs3}), (QList<bool>{false, false, true, true}));

        // the allowance deleted: its changes withdrawn, the accounts' untouched
        boxes.answer(zv::ui::Answer::Ok);
        QTest::keyClick(w->DBGrid1, Qt::Key_Delete);
        EXPECT_EQ(rows("persoanesporuri", pop), 0);
        EXPECT_EQ(states({w->bs2, w->bs3}), (QList<bool>{false, false}));
    });
    // The other employee must not have gained anything from the work done on POP.
    EXPECT_EQ(rows("persoanesporuri", ion), 0);
}

// Both accounts are at bank 1, so employee, month and bank do not tell them apart. A change or
// deletion by those alone would hit both.
TEST_F(DrepturiBanesti, OfTwoAccountsAtOneBankTheOneUnderTheCursorIsChangedAndDeleted)
{
    for (const char *simbol : {"UNU", "DOI"})
        db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, idbanca, simbol) values ($1, 1, 2011, 1, $2)").arg(t("conturilabanci")),
                  {pop, QString::fromLatin1(simbol)});
    // The accounts were inserted by SQL after the data module was opened, so the dataset has to
    // read them.
    dm->tConturiLaBanci.refresh();
    const auto simboluri = [this] {
        return db().scalar(QStringLiteral("select string_agg(simbol, ',' order by id) from %1").arg(t("conturilabanci"))).toString();
    };
    onEmployee(pop, [&] {
        ASSERT_EQ(dm->qPersoaneConturi.recordCount(), 2);
        // Moves to the second account, DOI, because a mistake that always took the first one would
        // not show on UNU.
        dm->qPersoaneConturi.last();
        answer = [this](QDialog &) {
            dm->tConturiLaBanci[QStringLiteral("simbol")].setValue(QStringLiteral("NOU"));
            return 1;
        };
        boxes.answer(zv::ui::Answer::Yes);
        QTest::keyClick(w->DBGrid2, Qt::Key_Return);
        EXPECT_EQ(boxes.texts(), QStringList{"Doriti modificarea contului?"});
        // Only the second symbol has changed and the order by id is the same, so the row was
        // updated and not replaced.
        EXPECT_EQ(simboluri(), "UNU,NOU");
        // The cursor is placed again, since the test cannot count on its position after the
        // change.
        dm->qPersoaneConturi.last();
        boxes.answer(zv::ui::Answer::Ok);
        w->bc3->click();
        EXPECT_EQ(simboluri(), "UNU");
        // One account is left, so change and delete stay available.
        EXPECT_EQ(states({w->bc2, w->bc3}), (QList<bool>{true, true}));
    });
}

// The note shares of an employee may add up to 100 at most. POP starts at 60 and can add 40, while
// ION, the employee named ZAMFIR, starts at 100 and can add nothing.
TEST_F(DrepturiBanesti, ANewNoteShareIsBoundedByTheRestAndNoneIsStartedAtAHundred)
{
    zv::budget::TfRepartizareNote share([this] { return std::optional<zv::core::Company>(*company); });
    // The window reaches the budget dialog through these callbacks, which is why the test wires
    // them itself. The dialog runs for real here and does not pass through the arata hook.
    w->repartizeazaNota = [&share](const CotaNotaSalariat &c) { return share.editeaza({c.id, c.idpers, c.idnota, c.procent}); };
    w->stergeCotaNota = [this](qint64 id) { zv::budget::StergeCota(*company, id); };
    db().exec(QStringLiteral("insert into %1 (idpers, idnota, procent) values ($1, 1, 60), ($2, 1, 100)").arg(t("persoane_note")), {pop, ion});
    int dialogs = 0;
    double bound = -1, proposed = -1;
    // the dialog, when it is shown, is accepted with its other type
    const auto acceptShare = [&] {
        // The timer is set before the click because the dialog blocks until it is closed; the
        // timer then fires inside the dialog's own event loop.
        QTimer::singleShot(0, &share, [&] {
            ++dialogs;
            bound = share.JvDBSpinEdit1->maximum();
            proposed = share.JvDBSpinEdit1->value();
            // The proposed share is accepted for the second note type, since the first is the one
            // already used.
            share.DBLookupComboBox1->setCurrentIndex(share.DBLookupComboBox1->findData(2));
            share.accept();
        });
    };
    onEmployee(pop, [&] {
        EXPECT_EQ(dm->qPersoaneNote.recordCount(), 1);
        acceptShare();
        w->bn1->click();
        EXPECT_EQ(dialogs, 1);
        // 100 less the 60 already given is both the limit and the proposed value.
        EXPECT_EQ(bound, 40);
        EXPECT_EQ(proposed, 40);
        EXPECT_EQ(dm->qPersoaneNote.recordCount(), 2);
        // the shares now reach 100: nothing is started
        w->bn1->click();
        // No acceptance was scheduled for this click, because no dialog is expected to open.
        EXPECT_EQ(dialogs, 1);
        EXPECT_EQ(dm->qPersoaneNote.recordCount(), 2);
    });
    EXPECT_EQ(db().scalar(QStringLiteral("select string_agg(idnota || ':' || procent, ',' order by id) from %1 where idpers = $1")
                              .arg(t("persoane_note")), {pop}).toString(),
              "1:60,2:40");
    onEmployee(ion, [&] {
        w->bn1->click();
        // Still the single share of 100: the add button did nothing.
        EXPECT_EQ(rows("persoane_note", ion), 1);
        // deleting asks first
        boxes.answer(zv::ui::Answer::Cancel);
        w->bn3->click();
        EXPECT_EQ(rows("persoane_note", ion), 1);
        boxes.answer(zv::ui::Answer::Ok);
        w->bn3->click();
        // Asked once for each press, so a cancelled deletion does not spare the next one its
        // question.
        EXPECT_EQ(boxes.texts(), (QStringList{"Stergeti?", "Stergeti?"}));
        EXPECT_EQ(rows("persoane_note", ion), 0);
        EXPECT_EQ(dm->qPersoaneNote.recordCount(), 0);
    });
}

// The table is computed from the month's minimum wage: the figures expected for 705 are 916 and
// 881, not 705 itself.
TEST_F(DrepturiBanesti, TheMinimumWageTableShowsTheMonthsMinimumWage)
{
    db().exec(QStringLiteral("update %1 set salminim = 705").arg(t("parametri")));
    dm->tParametrii.refresh();
    onEmployee(pop, [&] {
        w->JvXPButton1->click();
        EXPECT_EQ(shown, QStringList{"fMinim"});
        // The hook has only recorded the dialog, so the test shows it before reading its text and
        // hides it again afterwards.
        w->fMinim->show();
        const QString text = w->fMinim->html->toPlainText();
        EXPECT_TRUE(text.contains("SalMinim=916")) << text.toStdString();
        EXPECT_TRUE(text.contains("SalMinim=881"));
        w->fMinim->hide();
    });
}

// F12 stands for the De acord button. One confirmation writes to two tables: the salary to the
// month's pay row, the seniority and the average flag to the employee.
TEST_F(DrepturiBanesti, DeAcordStoresThePayRowAndTheEmployeesColumnsAndStaysOnHim)
{
    browse([&] {
        editInGrid(ion);
        type(w->camp("DBEdit1"), "2500");
        type(w->camp("DBEdit2"), "7");
        w->tarifarLaMedie->click();
        QTest::keyClick(w.get(), Qt::Key_F12);
        EXPECT_FALSE(w->editing());
        // After the save the cursor is still on ZAMFIR and has not gone back to the first row.
        EXPECT_EQ(dm->qSalarizare["idpers"].asLargeInt(), ion);
    });
    EXPECT_EQ(db().scalar(QStringLiteral("select tarifar::text from %1 where idpers = $1").arg(t("salarizare")), {ion}).toString(), "2500.00");
    EXPECT_EQ(db().scalar(QStringLiteral("select concat(vechime_aa, '/', tarifarlamedie) from %1 where id = $1").arg(t("personal")), {ion})
                  .toString(),
              "7/t");
}

// Esc means two things. In a list it only returns the window to browsing, with the row still in
// Edit and 1800 in it. In a field it cancels the row's changes.
TEST_F(DrepturiBanesti, EscInAListBrowsesWithTheTypedChangesStillPendingAndEscInAFieldCancels)
{
    browse([&] {
        editInGrid(pop);
        type(w->camp("DBEdit1"), "1800");
        QTest::keyClick(w->DBGrid1, Qt::Key_Escape);
        EXPECT_FALSE(w->editing());
        EXPECT_EQ(dm->qSalarizare.state(), DataSetState::Edit);
        EXPECT_EQ(dm->qSalarizare["tarifar"].asString(), "1800.00");
        w->dbg->setFocus();
        // Enter takes up the pending row again, which makes the cancelling Esc possible.
        QTest::keyClick(w->dbg, Qt::Key_Return);
        ASSERT_TRUE(w->editing());
        QTest::keyClick(w->camp("DBEdit1"), Qt::Key_Escape);
        EXPECT_FALSE(w->editing());
        EXPECT_EQ(dm->qSalarizare.state(), DataSetState::Browse);
    });
    // The 1800 was held in the dataset and never reached the table.
    EXPECT_EQ(db().scalar(QStringLiteral("select tarifar::text from %1 where idpers = $1").arg(t("salarizare")), {pop}).toString(), "1500.00");
}

// Leaving the field with Tab or with Enter has to give the same refusal, so both keys go through
// the whole sequence.
TEST_F(DrepturiBanesti, ARefusedSalaryIsSaidAndNotKeptAndEscLeavesTheRowAsItWas)
{
    for (const auto key : {Qt::Key_Tab, Qt::Key_Return}) {
        boxes.clear();
        browse([&] {
            editInGrid(pop);
            ASSERT_TRUE(w->editing());
            // The second character is the letter o, which makes the text no number although it
            // looks like 3000.
            type(w->camp("DBEdit1"), "3o00");
            QTest::keyClick(w->camp("DBEdit1"), key);
            // Exactly one message: leaving the field must not report the same mistake twice.
            ASSERT_EQ(boxes.texts().size(), 1) << boxes.texts().join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(boxes.texts()[0].contains(QStringLiteral("Salariul de incadrare"))) << boxes.texts()[0].toStdString();
            EXPECT_EQ(dm->qSalarizare["tarifar"].asString(), "1500.00");
            // The field shows the old value again, so what is on the screen agrees with the row.
            EXPECT_EQ(w->camp("DBEdit1")->text(), "1500.00");
            // Sent from the second field, as the first has been left, and it must still cancel the
            // edit without another complaint about the refused text.
            QTest::keyClick(w->camp("DBEdit2"), Qt::Key_Escape);
            EXPECT_FALSE(w->editing());
            EXPECT_EQ(dm->qSalarizare.state(), DataSetState::Browse);
            EXPECT_EQ(dm->qSalarizare["tarifar"].asString(), "1500.00");
        });
        EXPECT_EQ(db().scalar(QStringLiteral("select tarifar::text from %1 where idpers = $1").arg(t("salarizare")), {pop}).toString(),
                  "1500.00");
    }
}

} // namespace
