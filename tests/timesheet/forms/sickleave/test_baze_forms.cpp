// The calculation-base editors offscreen over the data modules of a test company of May 2011.

#include "timesheetfixture.h"

#include <tfbaze.h>
#include <vextorgrid.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using zv::widgets::LookDialog;
using namespace zv::timesheet;

namespace {

// The tests open the two base editors, type or click in them, and compare the fields with the
// stored bazacalcul row to see when an edit is pending, kept or dropped. POP starts with a full
// base and ANTON with none, which covers both the stored and the missing row. Pay rows and
// parameters are inserted first, then `open` loads the modules for the month, and `run` shows the
// window and executes the checks inside its modal loop. Messages raised meanwhile are answered
// from the fixture's script.
class BaseWindows : public zv::test::DataModulesTest {
protected:
    void SetUp() override
    {
        DataModulesTest::SetUp();
        zv::widgets::dialogLook().valoareAlpha = 255;
        const qlonglong section = addSection(QStringLiteral("PRODUCTIE"));
        pop = addEmployee(section, QStringLiteral("POP"));
        ion = addEmployee(section, QStringLiteral("ANTON"));
        db().exec(QStringLiteral("update %1 set orepezi = 8").arg(t("personal")));
        // POP's stored base: the twelve months before May 2011, base 2000 + k
        zv::test::storeSickLeaveBase(db(), *company, pop, 5, 2011, [](int k) { return 2000 + k; }, 20, 21);
        // Slots 1 to 3 hold 7, 8 and 9, so a field's text tells which slot it shows. This is an
        // update, so POP's base row must have been stored first.
        db().exec(QStringLiteral("update %1 set bazaco1 = 7, zco1 = 7, bazaco2 = 8, zco2 = 8, bazaco3 = 9, zco3 = 9 "
                                 "where idpers = $1").arg(t("bazacalcul")), {pop});
    }

    void open(int luna, int anul)
    {
        openModules(luna, anul);
        // Both datasets have to be active before a window is built on them, and those that
        // openModules already opened are left alone. The casts give the list one common element
        // type.
        for (zv::data::DataSet *d : {static_cast<zv::data::DataSet *>(&dm->tPersonal),
                                     static_cast<zv::data::DataSet *>(&dm->tBazaCm)})
            if (!d->isActive())
                d->open();
    }

    /// Runs `check` once `w` is on screen, then closes it when still open; returns the result.
    template <class W, class F> int run(W &w, F check, bool fromCertificate = false)
    {
        // The check may close the window itself. `done` is then skipped, because a second call
        // would replace the window's own result, such as mrOk, with mrCancel before it is
        // returned.
        QTimer::singleShot(0, &w, [&w, check] {
            check();
            if (w.isVisible())
                w.done(LookDialog::mrCancel);
        });
        // The choice is made at compile time, so TfBazaCo needs neither execDinConcedii nor
        // execDinMeniu; for it `fromCertificate` has no effect.
        if constexpr (std::is_same_v<W, TfBazaCm>)
            return fromCertificate ? w.execDinConcedii() : w.execDinMeniu();
        else
            return w.execBrowsing();
    }

    // A null column reads as -1, which keeps it apart from a stored 0.
    int stored(const char *column, qlonglong idpers)
    {
        return db().scalar(QStringLiteral("select coalesce(%1, -1) from %2 where idpers = $1").arg(QLatin1String(column), t("bazacalcul")),
                           {idpers})
            .toInt();
    }
    // The key is inserted first and the rest set by an update, so `sets` can be any list of SQL
    // assignments; columns it does not name keep their defaults.
    void payRow(qlonglong idpers, int luna, int anul, const char *sets)
    {
        db().exec(QStringLiteral("insert into %1 (idpers, luna, anul) values ($1, $2, $3)").arg(t("salarizare")),
                  {idpers, luna, anul});
        db().exec(QStringLiteral("update %1 set %2 where idpers = $1 and luna = $2 and anul = $3")
                      .arg(t("salarizare"), QLatin1String(sets)),
                  {idpers, luna, anul});
    }
    void parameters(int luna, int anul, int zile, int salminim)
    {
        db().exec(QStringLiteral("insert into %1 (luna, anul, zilelucratoare, salminim) values ($1, $2, $3, $4)").arg(t("parametri")),
                  {luna, anul, zile, salminim});
    }

    qlonglong pop = 0, ion = 0;
};

} // namespace

TEST_F(BaseWindows, FromTheMenuItBrowsesAddsAMissingRowAndEditsOnEnter)
{
    // April 2011: 160 hours of 8, 2 leave days, 3 sick days of the employer: 25 capped to 21
    payRow(pop, 4, 2011, "orelucrate = 160, zileco = 2, zilecmu = 3, salbrut = 2000, stimulente = 100");
    // April's 21 working days are both the cap on the 25 computed days and the value the fill puts
    // in zl.
    parameters(4, 2011, 21, 670);
    open(5, 2011);
    TfBazaCm w(*dm);
    run(w, [&] {
        EXPECT_EQ(w.windowTitle(), "Baza calcul concedii medicale");
        EXPECT_EQ(w.width(), 731);
        EXPECT_TRUE(w.dbg->isVisible());
        EXPECT_FALSE(w.cotizare->isVisible());
        EXPECT_FALSE(w.panel->isEnabled());
        EXPECT_EQ(w.jvt->text(), "Stagiu de cotizare");
        // the first employee (ANTON) had no base row: one is added
        EXPECT_EQ(dm->tPersonal[QStringLiteral("id")].asLargeInt(), ion);
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where idpers = $1").arg(t("bazacalcul")), {ion}), 1);
        EXPECT_EQ(dm->tBazaCm[QStringLiteral("idpers")].asLargeInt(), ion);
        // the base follows the cursor
        dm->tPersonal.next();
        EXPECT_EQ(dm->tBazaCm[QStringLiteral("idpers")].asLargeInt(), pop);
        // Field index 0 stands for column 1, the month just before May: 2000 + 1 for April.
        EXPECT_EQ(w.bazacm[0]->text(), "2001");
        EXPECT_EQ(w.luna[0]->currentText(), "Aprilie");
        // Enter on the grid starts the edit. The grid is disabled meanwhile, so the cursor cannot
        // leave the employee being edited.
        QTest::keyClick(w.dbg, Qt::Key_Return);
        EXPECT_EQ(w.windowTitle(), "Baza medicale pentru : POP ION");
        EXPECT_TRUE(w.panel->isEnabled());
        EXPECT_FALSE(w.dbg->isEnabled());
        // the fill asks first; Cancel changes nothing
        script.answer(zv::ui::Answer::Cancel);
        // The answer is scripted before the click, because the question is put and answered while
        // the click is still being handled.
        w.JvXPButton1->click();
        ASSERT_EQ(script.texts(), QStringList{"Doriti preluarea automata a stagiului de cotizare?"});
        EXPECT_EQ(script.shown().front().title, "Atentie!");
        EXPECT_EQ(w.bazacm[0]->text(), "2001");
        script.answer(zv::ui::Answer::Ok);
        w.JvXPButton1->click();
        // salbrut 2000 + stimulente 100 = 2100, in place of the stored 2001.
        EXPECT_EQ(w.bazacm[0]->text(), "2100");
        EXPECT_EQ(w.zc[0]->text(), "21");
        EXPECT_EQ(w.zl[0]->text(), "21");
        EXPECT_EQ(w.bazacm[1]->text(), "2002") << "a month without a pay row keeps its slot";
        // The fill changes only the record being edited, so the table keeps 2001 until j4 posts
        // it.
        EXPECT_EQ(stored("bazacm1", pop), 2001) << "stored only by De acord";
        w.j4->click();
        EXPECT_EQ(stored("bazacm1", pop), 2100);
        EXPECT_EQ(stored("zc1", pop), 21);
        EXPECT_FALSE(w.panel->isEnabled());
        EXPECT_TRUE(w.isVisible()) << "from the menu the window stays open";
        // Renunta drops the edit; a month picked in the box is stored as its number
        QTest::keyClick(w.dbg, Qt::Key_Return);
        // The field is emptied in code, but 999 is typed key by key, as setText does not send the
        // signal of a user's edit. Escape then drops the change and slot 3 keeps 2000 + 3.
        w.bazacm[2]->setText(QString());
        QTest::keyClicks(w.bazacm[2], QStringLiteral("999"));
        QTest::keyClick(w.bazacm[2], Qt::Key_Escape);
        EXPECT_EQ(stored("bazacm3", pop), 2003);
        EXPECT_FALSE(w.panel->isEnabled());
        QTest::keyClick(w.dbg, Qt::Key_Return);
        w.luna[4]->setCurrentIndex(0);
        // setCurrentIndex does not emit `activated`, which Qt sends only for a user's choice, so
        // it is emitted by hand. Index 0 is January, stored as 1; slot 5 held December, five
        // months before May.
        emit w.luna[4]->activated(0);
        w.j4->click();
        EXPECT_EQ(stored("luna5", pop), 1);
    });
}

TEST_F(BaseWindows, FromACertificateItEditsOneEmployeeAndClosesWhenTheEditingEnds)
{
    open(5, 2011);
    // The certificate path edits the employee under the cursor, so POP is located before the
    // window is opened.
    dm->tPersonal.locate(QStringLiteral("id"), pop);
    TfBazaCm w(*dm);
    bool printed = false;
    // Called from inside the click on `cotizare`. It reads the table through SQL, so the pending
    // edit must already be posted, which the Browse state confirms.
    w.listeazaStagiu = [&] {
        printed = true;
        EXPECT_EQ(stored("anul2", pop), 2010) << "the pending change is stored before the record";
        EXPECT_EQ(dm->tBazaCm.state(), zv::data::DataSetState::Browse);
    };
    const int result = run(
        w,
        [&] {
            EXPECT_EQ(w.width(), 356);
            EXPECT_FALSE(w.dbg->isVisible());
            EXPECT_TRUE(w.cotizare->isVisible());
            EXPECT_TRUE(w.cotizare->isEnabled());
            EXPECT_EQ(w.jvt->text(), "Stagiu de cotizare pentru POP ION");
            EXPECT_TRUE(w.panel->isEnabled()) << "editing at once";
            EXPECT_EQ(dm->tBazaCm.state(), zv::data::DataSetState::Edit);
            dm->tBazaCm[QStringLiteral("anul2")].setValue(2010);
            // One click goes through three steps: post the edit, call listeazaStagiu, then start
            // editing again. Without the last one the clerk could not go on typing.
            w.cotizare->click();
            EXPECT_TRUE(printed);
            EXPECT_EQ(dm->tBazaCm.state(), zv::data::DataSetState::Edit) << "editing again after the record";
            // Enter on the last base field is De acord, which ends the window
            w.bazacm[11]->setFocus();
            // The window closes itself here, so `run` does not call `done` and the mrOk checked
            // below is the window's own answer.
            QTest::keyClick(w.bazacm[11], Qt::Key_Return);
            EXPECT_FALSE(w.isVisible());
        },
        true);
    EXPECT_EQ(result, LookDialog::mrOk);
    EXPECT_EQ(stored("anul2", pop), 2010);
}

TEST_F(BaseWindows, HolidayBaseInMarchNamesTheMonthsBackAcrossTheYearAndFillsThem)
{
    payRow(pop, 2, 2011, "bazaco = 1500");
    // January gets parameters but no pay row, so its 21 working days are known and its slot must
    // still stay as it was: the pay row decides whether a month is filled.
    parameters(2, 2011, 20, 670);
    parameters(1, 2011, 21, 670);
    open(3, 2011);
    TfBazaCo w(*dm);
    run(w, [&] {
        EXPECT_EQ(w.windowTitle(), "Baza calcul concedii de odihna");
        EXPECT_EQ(w.Label1->text(), "Februarie");
        EXPECT_EQ(w.Label2->text(), "Ianuarie");
        // Counting back from March crosses the year: month 2, month 1, then 12 and not 0.
        EXPECT_EQ(w.Label4->text(), "Decembrie");
        dm->tPersonal.locate(QStringLiteral("id"), pop);
        EXPECT_EQ(w.bazaco[0]->text(), "7");
        QTest::keyClick(w.dbg, Qt::Key_Return);
        EXPECT_EQ(w.windowTitle(), "Baza concediu de odihna pentru : POP ION");
        EXPECT_EQ(w.focusWidget(), w.zco[0]);
        script.answer(zv::ui::Answer::Ok);
        w.JvXPButton1->click();
        EXPECT_EQ(script.texts(), QStringList{"Doriti preluarea automata a bazei de calcul CO?"});
        EXPECT_EQ(w.bazaco[0]->text(), "1500");
        // The days come from February's 20 working days in the parameters, the base from bazaco in
        // the pay row.
        EXPECT_EQ(w.zco[0]->text(), "20");
        EXPECT_EQ(w.bazaco[1]->text(), "8") << "January has no pay row";
        w.j4->click();
        EXPECT_EQ(stored("bazaco1", pop), 1500);
        EXPECT_EQ(stored("zco1", pop), 20);
        EXPECT_EQ(stored("bazaco2", pop), 8);
    });
}
