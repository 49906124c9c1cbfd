// The meal tickets of one employee offscreen over the data modules: the kind of series shown,
// the lei equivalent, the edit mode and its keys, series typed by hand within the count, the
// generation from the start number, the deletion after two answers and the completion of the
// counts from the hours worked.
#include "../bankfixture.h"
#include "secondclerk.h"

#include <formfit.h>
#include <tftichete.h>

#include <messageboxes.h>
#include <vextorgrid.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace zv::bank;

namespace {

// The other clerk, on January 2011: the liquidation tickets of ZOVIRAV_TEST_IDPERS changed to
// ZOVIRAV_TEST_COUNT in his own form.
const zv::test::ClerkRole kOtherClerk("meal-tickets-form", [] {
    // The role opens a connection of its own, so its write reaches the database apart from the
    // form under test. The employee and the new count arrive through environment variables set by
    // the test that starts it.
    zv::db::PgConnection db;
    if (!db.open(zv::test::clerkSettings()))
        return 4;
    const zv::core::Company c(db, QStringLiteral("zovirav0001"), 1, 2011);
    const std::optional<TicheteAngajat> citite = CitesteTicheteAngajat(c, qEnvironmentVariable("ZOVIRAV_TEST_IDPERS").toLongLong());
    // Apart from the count, the values are carried over from the row just read, so this save
    // changes numartichete alone. The later check that tichete_retinute is still 3 depends on it.
    ModificareTichete m{qEnvironmentVariable("ZOVIRAV_TEST_COUNT").toInt(), citite->nrticheteAvans, citite->ticheteRetinute,
                        citite->sumaTicheteCompensate};
    SalveazaTichete(c, citite->idsalarizare, m, citite);
    return 0;
});

class TicheteAngajatForm : public zv::test::BankTest {
protected:
    // The rows go in before deschide(), and dm is used only after it. The filter and the current
    // employee are set before the form is built, so it comes up on ALBU among the employees of
    // ATELIER.
    void SetUp() override
    {
        BankTest::SetUp();
        parametri(1, 2011);
        // A price of 9.5 makes the rounding visible: 3 retained tickets are worth 28.5 and show as
        // 29, while 10 are worth exactly 95.
        db().exec(QStringLiteral("update parametri set tichetbrut = 9.5"));
        a = sectie(QStringLiteral("ATELIER"));
        albu = angajat(a, QStringLiteral("ALBU"), 2000);
        barbu = angajat(a, QStringLiteral("BARBU"), 2000);
        // ENE belongs to another section, so the filter set on idsectie below leaves him out.
        angajat(sectie(QStringLiteral("BIROU")), QStringLiteral("ENE"), 2000);
        // The count of 4 equals the number of liquidation series inserted below, so ALBU starts
        // with no room for another. The test of series typed by hand relies on this equality.
        db().exec(QStringLiteral("update salarizare set numartichete = 4, tichete_retinute = 3, suma_compensare_n = 12 where idpers = $1"),
                  {albu});
        // No liquidation tickets but 2 in advance: the case in which the form has to turn to the
        // advance series.
        db().exec(QStringLiteral("update salarizare set numartichete = 0, nrtichete_avans = 2 where idpers = $1"), {barbu});
        for (const char *serie : {"101", "102", "103", "104"})
            serieNoua(albu, serie, false);
        // ALBU's one advance series is there as a witness: work on his liquidation series must
        // leave 900 as it is.
        serieNoua(albu, "900", true);
        serieNoua(barbu, "501", true);
        serieNoua(barbu, "502", true);
        deschide();
        dm->tPersonal.setFilter(QStringLiteral("idsectie = '%1'").arg(a));
        dm->tPersonal.setFiltered(true);
        dm->tPersonal.first();
        ASSERT_TRUE(dm->tPersonal.locate(QStringLiteral("id"), albu));
        // The scripted boxes are installed before the form exists, so a message it raises is
        // recorded in script and answered from there instead of waiting for a click.
        boxes = std::make_unique<zv::ui::ScopedMessageBoxes>(&script);
        form = std::make_unique<TfTichete>(*dm);
        form->idsectie = a;
        form->show();
        // The tests read QApplication::focusWidget(), which gives null when no window of the
        // application has the focus; hence the activation and the round of events.
        form->activateWindow();
        QApplication::processEvents();
    }

    // The form goes first because it was built on *dm, and the base class last. TearDown also runs
    // when the ASSERT in SetUp ended it early; the pointers are then still empty and reset() does
    // nothing.
    void TearDown() override
    {
        form.reset();
        boxes.reset();
        BankTest::TearDown();
    }

    // The salary row is found through the employee, so he must already have one. Without it the
    // select yields no row and nothing is inserted, with no error to tell.
    void serieNoua(int idpers, const char *serie, bool avans)
    {
        db().exec(QStringLiteral("insert into tichete (idsalarizare, serie, de_avans) select id, $2, $3 from salarizare where idpers = $1"),
                  {idpers, QString::fromLatin1(serie), avans});
    }

    QStringList grid() const
    {
        QStringList s;
        for (int i = 0; i < form->grid->rowCount(); ++i)
            s << form->grid->item(i, 0)->text();
        return s;
    }

    // Reads the table, not the grid. Ordering by t.id keeps a changed series in its place and puts
    // an added one last, which the expected lists count on.
    QStringList serii(int idpers, bool avans)
    {
        const zv::db::PgResult r = db().exec(QStringLiteral("select t.serie from tichete t join salarizare s on s.id = t.idsalarizare"
                                                            " where s.idpers = $1 and t.de_avans = $2 order by t.id"),
                                             {idpers, avans});
        QStringList s;
        for (int i = 0; i < r.rowCount(); ++i)
            s << r.text(i, 0);
        return s;
    }

    // A column name cannot be bound as a parameter, so it is put into the statement itself; the
    // callers pass literals. The cast to text lets counts and sums be compared as strings.
    QString coloana(int idpers, const char *column)
    {
        return db().scalar(QStringLiteral("select %1::text from salarizare where idpers = $1").arg(QString::fromLatin1(column)), {idpers})
            .toString();
    }

    // The key goes to whichever widget holds the focus, as from a real keyboard, and to the form
    // when none does.
    void f12()
    {
        QWidget *w = QApplication::focusWidget();
        QTest::keyClick(w ? w : form.get(), Qt::Key_F12);
    }

    // A failed ASSERT leaves only this helper: the test is marked as failed, but its following
    // lines still run.
    void editeaza()
    {
        form->dbg->setFocus();
        QTest::keyClick(form->dbg, Qt::Key_Return);
        ASSERT_TRUE(form->modEditare());
    }

    int a = 0, albu = 0, barbu = 0;
    // Declared before boxes, which is given its address, so that it is destroyed after it.
    zv::ui::ScriptedMessageBoxes script;
    std::unique_ptr<zv::ui::ScopedMessageBoxes> boxes;
    std::unique_ptr<TfTichete> form;
};

TEST_F(TicheteAngajatForm, TheKindOfSeriesShownFollowsTheEmployee)
{
    EXPECT_FALSE(form->modEditare());
    EXPECT_FALSE(form->Panel3->isEnabled());
    EXPECT_FALSE(form->j1->isVisible());
    EXPECT_EQ(form->windowTitle(), "Tichete de masa");
    // Liquidation tickets: the liquidation series; 3 retained at 9.5 lei are 29 lei.
    EXPECT_EQ(grid(), (QStringList{"101", "102", "103", "104"}));
    EXPECT_EQ(form->Label6->text(), "Echivalent lei = 29");
    EXPECT_EQ(form->DBEdit1->text(), "4");
    EXPECT_EQ(form->DBText1->text(), "12");
    // No liquidation tickets: the advance series.
    ASSERT_TRUE(dm->tPersonal.locate(QStringLiteral("id"), barbu));
    // Only the dataset was moved; the form has to follow the new current employee by itself.
    QApplication::processEvents();
    EXPECT_EQ(grid(), (QStringList{"501", "502"}));
    EXPECT_EQ(form->DBEdit2->text(), "2");
    // SetUp gives BARBU no retained tickets, so the equivalent is 0 whatever the price.
    EXPECT_EQ(form->Label6->text(), "Echivalent lei = 0");
}

TEST_F(TicheteAngajatForm, EditModeAndItsKeys)
{
    editeaza();
    EXPECT_EQ(form->windowTitle(), "Tichete de masa pentru : ALBU ION");
    EXPECT_FALSE(form->Panel2->isEnabled());
    EXPECT_TRUE(form->Panel3->isEnabled());
    for (QPushButton *b : {form->j1, form->j2, form->j3, form->j4, form->JvXPButton1, form->JvXPButton2})
        EXPECT_TRUE(b->isVisible()) << b->objectName().toStdString();
    EXPECT_FALSE(form->b->isEnabled());
    // Enter in the count goes to the start field; the equivalent follows the retained count.
    QTest::keyClick(form->DBEdit1, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form->start);
    form->DBEdit3->setFocus();
    // 10 at 9.5 lei make 95. The equivalent is worked out from the typed value before any save:
    // the table still holds 3 further down.
    form->DBEdit3->setText(QStringLiteral("10"));
    QTest::keyClick(form->DBEdit3, Qt::Key_Return);
    EXPECT_EQ(form->Label6->text(), "Echivalent lei = 95");
    // Esc in a count field only leaves the edit mode, dropping what was typed.
    QTest::keyClick(form->DBEdit2, Qt::Key_Escape);
    // Esc was pressed in DBEdit2 while the change was in DBEdit3, so the checks below show that
    // the whole edit is dropped, not just the field with the focus.
    EXPECT_FALSE(form->modEditare());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(coloana(albu, "tichete_retinute"), "3");
    EXPECT_EQ(form->DBEdit3->text(), "3");
    // F12 while browsing writes nothing and stays browsing.
    f12();
    EXPECT_FALSE(form->modEditare());
    EXPECT_EQ(coloana(albu, "numartichete"), "4");
    // Esc in the employee grid closes the form.
    QTest::keyClick(form->dbg, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(form->isVisible());
}

TEST_F(TicheteAngajatForm, CountsWrittenOnF12)
{
    editeaza();
    // Four different values, so that a field written to the wrong column would show in the checks
    // below.
    form->DBEdit1->setText(QStringLiteral("6"));
    form->DBEdit2->setText(QStringLiteral("1"));
    form->DBEdit3->setText(QStringLiteral("2"));
    form->DBEdit4->setText(QStringLiteral("19"));
    f12();
    EXPECT_FALSE(form->modEditare());
    EXPECT_EQ(coloana(albu, "numartichete"), "6");
    EXPECT_EQ(coloana(albu, "nrtichete_avans"), "1");
    EXPECT_EQ(coloana(albu, "tichete_retinute"), "2");
    EXPECT_EQ(coloana(albu, "suma_tichete_compensate"), "19");
    // BARBU is in the same section and passes the same filter; his unchanged 0 shows that the
    // write touches the current employee alone.
    EXPECT_EQ(coloana(barbu, "numartichete"), "0");
    // "Anuleaza" drops the counts typed.
    editeaza();
    form->DBEdit1->setText(QStringLiteral("9"));
    form->j2->click();
    EXPECT_FALSE(form->modEditare());
    // The value returns to the 6 saved above, not to the 4 from SetUp.
    EXPECT_EQ(coloana(albu, "numartichete"), "6");
    EXPECT_EQ(form->DBEdit1->text(), "6");
}

TEST_F(TicheteAngajatForm, SeriesByHandWithinTheCount)
{
    editeaza();
    // Four series are listed against a count of 4, so the addition is refused and no series edit
    // begins.
    form->JvXPButton2->click();
    EXPECT_EQ(script.texts(), QStringList{"Ati introdus deja 4 tichete!"});
    EXPECT_FALSE(form->modificareSerie);
    EXPECT_TRUE(form->JvXPButton2->isVisible());

    // Deleting asks twice; one Cancel keeps the row.
    script.clear();
    // Rows count from 0, so row 3 holds series 104, the one gone after the second attempt.
    form->grid->setCurrentCell(3, 0);
    script.answer(zv::ui::Answer::Ok);
    script.answer(zv::ui::Answer::Cancel);
    form->j4->click();
    EXPECT_EQ(script.texts(), (QStringList{"Doriti stergerea inregistrarii curente?", "SIGUR ?"}));
    EXPECT_EQ(serii(albu, false).size(), 4);
    script.clear();
    // The answers are used in the order given, one for each question, so a deletion needs two of
    // them.
    script.answer(zv::ui::Answer::Ok);
    script.answer(zv::ui::Answer::Ok);
    form->j4->click();
    EXPECT_EQ(serii(albu, false), (QStringList{"101", "102", "103"}));
    EXPECT_EQ(grid(), (QStringList{"101", "102", "103"}));

    // With three listed a fourth can be added: of the kind shown, trimmed.
    script.clear();
    // The script was cleared first, so the empty list below speaks for this click alone: 3 series
    // are below the count of 4.
    form->JvXPButton2->click();
    EXPECT_TRUE(script.texts().isEmpty());
    EXPECT_TRUE(form->modificareSerie);
    EXPECT_FALSE(form->JvXPButton2->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), form->start);
    QTest::keyClicks(form->start, QStringLiteral("12345678901")); // ten digits at most
    f12();
    EXPECT_FALSE(form->modEditare());
    EXPECT_FALSE(form->modificareSerie);
    EXPECT_EQ(serii(albu, false), (QStringList{"101", "102", "103", "1234567890"}));
    // The new series went to the liquidation kind, the one on screen; the advance kind still has
    // just 900.
    EXPECT_EQ(serii(albu, true), QStringList{"900"});

    // "Modifica" changes the current row; Enter in the grid starts it too.
    editeaza();
    // Row 1 is series 102, which then has to appear in the start field as the text to change.
    form->grid->setCurrentCell(1, 0);
    form->grid->setFocus();
    QTest::keyClick(form->grid, Qt::Key_Return);
    EXPECT_TRUE(form->modificareSerie);
    EXPECT_EQ(form->start->text(), "102");
    EXPECT_FALSE(form->JvXPButton1->isVisible());
    // The spaces around 202 must not reach the table. The row is updated, not replaced, so it
    // stays second in the list.
    form->start->setText(QStringLiteral(" 202 "));
    form->j1->click();
    EXPECT_EQ(serii(albu, false), (QStringList{"101", "202", "103", "1234567890"}));

    // An empty series is refused: nothing written, the edit mode kept.
    editeaza();
    form->grid->setCurrentCell(0, 0);
    form->JvXPButton1->click();
    form->start->clear();
    script.clear();
    form->j1->click();
    EXPECT_EQ(script.shown().size(), 1);
    EXPECT_TRUE(form->modEditare());
    EXPECT_EQ(serii(albu, false).first(), "101");
    // "Anuleaza" drops the row in hand.
    form->j2->click();
    EXPECT_FALSE(form->modEditare());
    EXPECT_EQ(serii(albu, false).first(), "101");
}

TEST_F(TicheteAngajatForm, GenerationFromTheStartNumberWithTheCountInHand)
{
    editeaza();
    // The 5 is typed but not saved. The generation takes it from the field, makes 700 to 704 in
    // place of the old liquidation series, and writes the count as well.
    form->DBEdit1->setText(QStringLiteral("5"));
    form->start->setText(QStringLiteral("700"));
    form->j3->click();
    EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(serii(albu, false), (QStringList{"700", "701", "702", "703", "704"}));
    EXPECT_EQ(serii(albu, true), QStringList{"900"});
    EXPECT_EQ(coloana(albu, "numartichete"), "5");
    EXPECT_EQ(grid(), (QStringList{"700", "701", "702", "703", "704"}));
    EXPECT_TRUE(form->modEditare());

    // An empty start is refused before anything is written.
    form->DBEdit1->setText(QStringLiteral("2"));
    form->start->clear();
    form->j3->click();
    EXPECT_EQ(script.shown().size(), 1);
    // Had the typed 2 been used, there would be two series and a count of 2; both remain as the
    // first generation left them.
    EXPECT_EQ(serii(albu, false).size(), 5);
    EXPECT_EQ(coloana(albu, "numartichete"), "5");
}

TEST_F(TicheteAngajatForm, CountsCompletedFromTheHoursWorkedOfTheSection)
{
    db().exec(QStringLiteral("update personal set orepezi = 8"));
    // 170 hours at 8 a day are 21 whole days, and the 2 days of delegation bring them down to 19.
    db().exec(QStringLiteral("update salarizare set orelucrate = 170, ziledelegatie = 2 where idpers = $1"), {albu});
    // With 0 hours a day there is nothing to divide by: BARBU keeps his count and is named in a
    // message.
    db().exec(QStringLiteral("update personal set orepezi = 0 where id = $1"), {barbu});
    script.answer(zv::ui::Answer::Cancel);
    form->b->click();
    EXPECT_EQ(script.texts(), QStringList{"Se completeaza automat conform orelor lucrate"});
    EXPECT_EQ(coloana(albu, "numartichete"), "4");
    script.clear();
    script.answer(zv::ui::Answer::Ok);
    form->b->click();
    EXPECT_EQ(coloana(albu, "numartichete"), "19"); // 170 div 8 - 2
    EXPECT_EQ(coloana(barbu, "numartichete"), "0");
    // The first text is the question, the second the message about employees left out.
    ASSERT_EQ(script.texts().size(), 2);
    EXPECT_TRUE(script.texts().at(1).contains(QStringLiteral("BARBU ION"))) << script.texts().at(1).toStdString();
    EXPECT_EQ(form->DBEdit1->text(), "19"); // back on the first employee
}

TEST_F(TicheteAngajatForm, FitsTheClerksScreenInBothModes)
{
    EXPECT_EQ(zv::test::formFitProblems(form.get()), QStringList());
    // The edit mode shows buttons hidden while browsing, so the fit is measured again, and the
    // screenshot is taken in this fuller state.
    editeaza();
    EXPECT_EQ(zv::test::formFitProblems(form.get()), QStringList());
    zv::test::keepScreenShot(form.get(), QStringLiteral("bank_forms"), QStringLiteral("fTichete"));
}

} // namespace

TEST_F(TicheteAngajatForm, AnEditStartsFromTheRowAsItIsAndAChangeMeanwhileIsRefusedAndShown)
{
    // The role name has to match the one given to kOtherClerk, and the two variables are those its
    // body reads. Callers assert the result, so the test stops if the other clerk's write did not
    // succeed.
    const auto other = [&](int count) {
        zv::test::SecondClerk o("meal-tickets-form", database().name(), QStringLiteral("ana@post2"),
                                {QStringLiteral("ZOVIRAV_TEST_IDPERS=%1").arg(albu), QStringLiteral("ZOVIRAV_TEST_COUNT=%1").arg(count)});
        return o.finish();
    };
    // ALBU shown with 4 tickets; the other clerk makes them 6 before this clerk starts his edit
    ASSERT_EQ(form->DBEdit1->text(), "4");
    ASSERT_TRUE(other(6));
    // The screen still holds 4 while the table holds 6. Starting the edit reads the row again,
    // which is why the 7 typed next is accepted without a message.
    editeaza();
    EXPECT_EQ(form->DBEdit1->text(), "6");
    form->DBEdit1->setText(QStringLiteral("7"));
    f12();
    EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join(';').toStdString();
    EXPECT_EQ(coloana(albu, "numartichete"), "7");
    // during this clerk's edit the other makes them 8: this clerk's 9 is refused, and the form
    // shows the other's
    editeaza();
    ASSERT_TRUE(other(8));
    form->DBEdit1->setText(QStringLiteral("9"));
    form->DBEdit3->setText(QStringLiteral("1"));
    f12();
    ASSERT_EQ(script.texts().size(), 1);
    EXPECT_TRUE(script.texts()[0].contains("alt utilizator")) << script.texts()[0].toStdString();
    EXPECT_EQ(coloana(albu, "numartichete"), "8");
    // The refusal covers the whole row: the retained count typed as 1 is not written either,
    // although the other clerk changed only the number of tickets.
    EXPECT_EQ(coloana(albu, "tichete_retinute"), "3");
    EXPECT_FALSE(form->modEditare());
    EXPECT_EQ(form->DBEdit1->text(), "8");
}
