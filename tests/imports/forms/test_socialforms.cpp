// The social-aid windows offscreen over the data modules: the beneficiaries' register (a new
// beneficiary's statement row, a dependant kept after "Renunta", a deletion across months), the
// dependant's editor (types, capitals, the CNP check) and the month's amounts.
#include "../../reports/reportsfixture.h"

#include <forms/tfajutorsocial.h>
#include <forms/tfcoasigurati_sociali.h>
#include <forms/tfstatsocial.h>

#include <define.h>
#include <formfit.h>
#include <messageboxes.h>
#include <unav.h>
#include <vextorgrid.h>
#include <zanboautocompletitionedit.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace zv::imports;

namespace {

class SocialForms : public zv::test::ReportsTest {
protected:
    // The base fixture comes first, as the database and the data module used by the next two calls
    // belong to it. The scripted boxes are put in last and so cover the test body.
    void SetUp() override
    {
        ReportsTest::SetUp();
        parametri(3, 2011);
        deschide(3, 2011);
        scoped = std::make_unique<zv::ui::ScopedMessageBoxes>(&boxes);
    }
    // Takes the scripted boxes out before the base fixture closes down, the reverse of SetUp.
    void TearDown() override
    {
        scoped.reset();
        ReportsTest::TearDown();
    }
    // Reads any single number, not only a count; a null result comes back as 0.
    qlonglong count(const QString &sql) { return db().scalar(sql).toLongLong(); }
    // Sends real key presses, because setText would not emit textEdited or pass through the
    // field's key handling. The keys go in at the cursor, so a field that already holds text must
    // be cleared or selected first.
    static void type(QLineEdit *e, const QString &text)
    {
        e->setFocus();
        QTest::keyClicks(e, text);
    }

    // Declared before the guard that holds its address, so it outlives the guard.
    zv::ui::ScriptedMessageBoxes boxes;
    std::unique_ptr<zv::ui::ScopedMessageBoxes> scoped;
};

TEST_F(SocialForms, ANewBeneficiaryGetsItsStatementRowAndKeepsADependantAfterRenunta)
{
    TfAjutorSocial form(*dm);
    TfCoasigurati_sociali dependant(&dm->sCoasigurari_sociali, IsValidFiscalCode, [](const QString &t) { zv::ui::showMessage(t); });
    // Plays the clerk in the dependant's editor without a modal loop: fills the row, then returns
    // 1, the result exec() gives for "De acord".
    form.editeazaCoasigurat = [&] {
        dependant.show();
        type(dependant.DBEdit1, QStringLiteral("pop"));
        type(dependant.DBEdit2, QStringLiteral("mia"));
        dependant.JvDBComboBox1->setCurrentIndex(1);
        // Setting the index from code doesn't emit activated, which Qt keeps for a choice by the
        // user, so the signal is sent by hand. Index 1 is stored as type 2, as the query at the
        // end checks.
        emit dependant.JvDBComboBox1->activated(1);
        dependant.hide();
        return 1;
    };
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(zv::test::formFitProblems(&form), QStringList{});

    // "Adauga" and "De acord": one beneficiary, one statement row of the work month
    form.nav->Apasa(0);
    type(form.DBEdit1, QStringLiteral("ionescu"));
    type(form.DBEdit2, QStringLiteral("ana"));
    type(form.DBEdit7, QStringLiteral("300"));
    form.nav->DeAcord();
    EXPECT_EQ(count(QStringLiteral("select count(*) from ajutor_social where nume = 'IONESCU' and prenume = 'ANA' and suma = 300")), 1);
    // The new row belongs to the work month and has no calculated amount yet: null, not 0.
    EXPECT_EQ(count(QStringLiteral("select count(*) from stat_social s join ajutor_social a on a.id = s.idpers"
                                   " where s.luna = 3 and s.anul = 2011 and s.suma_calc is null")), 1);
    EXPECT_FALSE(form.panel->isEnabled());

    // a second one: a dependant added while it is new, then "Renunta": all three rows stay
    form.nav->Apasa(0);
    type(form.DBEdit1, QStringLiteral("barbu"));
    form.JvXPButton1Click();
    form.nav->Renunta();
    // The dependant's row points to its beneficiary through idpers. If "Renunta" took the
    // beneficiary back, the dependant would be left pointing at nobody, so the beneficiary and its
    // statement row stay too.
    EXPECT_EQ(count(QStringLiteral("select count(*) from ajutor_social where nume = 'BARBU'")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from stat_social s join ajutor_social a on a.id = s.idpers where a.nume = 'BARBU'")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from coasigurati_sociali c join ajutor_social a on a.id = c.idpers"
                                   " where a.nume = 'BARBU' and c.nume = 'POP' and c.prenume = 'MIA' and c.tip = 2")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from ajutor_social")), 2);
}

TEST_F(SocialForms, AHealthFundTypedThatIsInNoListIsPickedInTheHealthFundsEditor)
{
    db().exec(QStringLiteral("insert into casesanatate (denumire) values ('CAS IASI')"));
    // The row was inserted by plain SQL after SetUp had opened the tables, so the open dataset has
    // to read it again.
    dm->tCaseAsigurari.refresh();
    TfAjutorSocial form(*dm);
    QStringList offered;
    QString picked;
    // Stands for the health funds editor. It returns the name in small letters on purpose, so the
    // form has to find the fund regardless of case; an empty text means the clerk chose nothing.
    form.selecteazaCasa = [&](const QString &text) {
        offered << text;
        // the editor adds the fund the clerk names
        if (!picked.isEmpty())
            db().exec(QStringLiteral("insert into casesanatate (denumire) values ($1)"), {picked});
        return picked.toLower();
    };
    form.show();
    QApplication::processEvents();
    form.nav->Apasa(0);
    TZANBOAutoCompletitionEdit *casa = form.ZANBOAutoCompletitionEdit3;

    // a fund added in the editor: its name, found whatever its letter case, fills the field
    picked = QStringLiteral("CAS VASLUI");
    casa->setText(QStringLiteral("CAS VAS"));
    form.ZANBOAutoCompletitionEdit3NotInListSource();
    EXPECT_EQ(casa->text(), QStringLiteral("CAS VASLUI"));
    EXPECT_EQ(casa->cursorPosition(), int(casa->text().size()));
    // the editor left without a choice: the text loses its last character
    picked.clear();
    casa->setText(QStringLiteral("CAS XYZ"));
    form.ZANBOAutoCompletitionEdit3NotInListSource();
    // Losing one character lets the clerk go on from the last text that may still match, instead
    // of being asked again about the same one.
    EXPECT_EQ(casa->text(), QStringLiteral("CAS XY"));
    EXPECT_EQ(offered, (QStringList{QStringLiteral("CAS VAS"), QStringLiteral("CAS XYZ")}));
    form.nav->Renunta();
}

TEST_F(SocialForms, DeletingABeneficiaryTakesItsRowsOfEveryMonthAndItsDependants)
{
    const qlonglong id = db().scalar(QStringLiteral("insert into ajutor_social (nume, suma) values ('ZETA', 100) returning id")).toLongLong();
    // A second beneficiary with rows of its own, to show that the deletion doesn't reach past the
    // chosen one.
    const qlonglong other = db().scalar(QStringLiteral("insert into ajutor_social (nume, suma) values ('ALFA', 100) returning id")).toLongLong();
    db().exec(QStringLiteral("insert into stat_social (idpers, luna, anul) values ($1, 1, 2011), ($1, 2, 2011), ($1, 3, 2011), ($2, 3, 2011)"),
              {id, other});
    db().exec(QStringLiteral("insert into coasigurati_sociali (idpers, nume) values ($1, 'A'), ($1, 'B'), ($2, 'C')"), {id, other});
    // Opens the month again so that the datasets hold the rows just inserted by SQL.
    deschide(3, 2011);
    TfAjutorSocial form(*dm);
    form.show();
    QApplication::processEvents();
    ASSERT_TRUE(dm->tAjutor.locate(QStringLiteral("id"), id));
    boxes.answer(zv::ui::Answer::Cancel); // the first question refused: nothing goes
    form.nav->Apasa(1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from ajutor_social")), 2);
    // The deletion asks two questions, and each takes one prepared answer.
    boxes.answer(zv::ui::Answer::Ok);
    boxes.answer(zv::ui::Answer::Ok);
    // The button works on the current row, so the beneficiary is located again after the refused
    // attempt.
    ASSERT_TRUE(dm->tAjutor.locate(QStringLiteral("id"), id));
    form.nav->Apasa(1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from ajutor_social")), 1);
    // Of the four statement rows, three were the deleted beneficiary's, in three different months;
    // only the other one's is left.
    EXPECT_EQ(count(QStringLiteral("select count(*) from stat_social")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from coasigurati_sociali")), 1);
}

TEST_F(SocialForms, TheDependantsEditorTypesCapitalsAndTheCnpCheck)
{
    const qlonglong id = db().scalar(QStringLiteral("insert into ajutor_social (nume) values ('ZETA') returning id")).toLongLong();
    db().exec(QStringLiteral("insert into coasigurati_sociali (idpers, nume, tip) values ($1, 'S', 1), ($1, 'C', 2), ($1, 'A', 0)"), {id});
    deschide(3, 2011);
    TfCoasigurati_sociali form(&dm->sCoasigurari_sociali, IsValidFiscalCode, [](const QString &t) { zv::ui::showMessage(t); });
    ASSERT_EQ(form.JvDBComboBox1->count(), 3);
    // The order of the captions is not the order of the stored values: list positions 0, 1 and 2
    // stand for types 1, 2 and 0.
    const struct {
        const char *name;
        const char *caption;
    } types[] = {{"S", "Sot/Sotie"}, {"C", "Copii"}, {"A", "Alti intretinuti"}};
    form.show();
    for (const auto &t : types) {
        ASSERT_TRUE(dm->tCoasigurati_sociali.locate(QStringLiteral("nume"), QString::fromLatin1(t.name)));
        QApplication::processEvents();
        EXPECT_EQ(form.JvDBComboBox1->currentText(), QString::fromLatin1(t.caption)) << t.name;
    }
    // choosing "Alti intretinuti" stores 0
    ASSERT_TRUE(dm->tCoasigurati_sociali.locate(QStringLiteral("nume"), QStringLiteral("C")));
    // The row must be in edit state before the choice, or there would be no open row to write the
    // type into.
    dm->tCoasigurati_sociali.edit();
    form.JvDBComboBox1->setCurrentIndex(2);
    emit form.JvDBComboBox1->activated(2);
    EXPECT_EQ(dm->tCoasigurati_sociali[QStringLiteral("tip")].asInteger(), 0);
    // names in capitals; a wrong check digit warned on Enter, the value kept
    form.DBEdit1->selectAll();
    type(form.DBEdit1, QStringLiteral("ionescu"));
    EXPECT_EQ(dm->tCoasigurati_sociali[QStringLiteral("nume")].asString(), QStringLiteral("IONESCU"));
    form.DBEdit3->clear();
    // Only the last digit differs from the valid number typed later. The first twelve digits,
    // weighted 2 7 9 1 4 6 3 5 8 2 7 9, add up to 152, and 152 mod 11 is 9, so the number must end
    // in 9 and not in 2.
    type(form.DBEdit3, QStringLiteral("1800101226702"));
    QTest::keyClick(form.DBEdit3, Qt::Key_Return);
    EXPECT_EQ(boxes.texts(), QStringList{"CNP eronat !!!"});
    EXPECT_EQ(dm->tCoasigurati_sociali[QStringLiteral("cnp")].asString(), QStringLiteral("1800101226702"));
    boxes.clear();
    form.DBEdit3->selectAll();
    type(form.DBEdit3, QStringLiteral("1800101226709"));
    QTest::keyClick(form.DBEdit3, Qt::Key_Return);
    EXPECT_EQ(boxes.texts(), QStringList{});
    // "De acord" 1, Esc 2; the editor neither saves nor cancels the row
    int result = 0;
    // exec() doesn't return until the dialog closes, so the click is queued beforehand and
    // delivered inside the dialog's own loop.
    QTimer::singleShot(0, &form, [&] { QTest::mouseClick(form.JvXPButton1, Qt::LeftButton); });
    result = form.exec();
    EXPECT_EQ(result, 1);
    // The row is left open after "De acord": saving or cancelling it is up to the caller, here the
    // cancel() at the end.
    EXPECT_EQ(dm->tCoasigurati_sociali.state(), zv::data::DataSetState::Edit);
    QTimer::singleShot(0, &form, [&] { QTest::keyClick(&form, Qt::Key_Escape); });
    EXPECT_EQ(form.exec(), 2);
    dm->tCoasigurati_sociali.cancel();
}

TEST_F(SocialForms, TheAmountsEditorRefusesABadPercentageAndRecalculates)
{
    const qlonglong id = db().scalar(QStringLiteral("insert into ajutor_social (nume, suma) values ('ZETA', 300) returning id")).toLongLong();
    db().exec(QStringLiteral("insert into stat_social (idpers, luna, anul, incalzire) values ($1, 3, 2011, 40)"), {id});
    deschide(3, 2011);
    TfStatSocial form(*dm);
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(zv::test::formFitProblems(&form), QStringList{});
    // Before the calculation only the percentage can be entered; the grid opens and the button
    // locks once the amounts exist.
    EXPECT_TRUE(form.DBEdit4->isEnabled());
    EXPECT_FALSE(form.dbg->isEnabled());
    form.DBEdit4->setText(QStringLiteral("8x"));
    form.recClick();
    EXPECT_EQ(boxes.texts(), QStringList{"Procentul de plata \"8x\" nu este un numar."});
    // The refusal comes before any write, so no row has an amount.
    EXPECT_EQ(count(QStringLiteral("select count(*) from stat_social where suma_calc is not null")), 0);
    form.DBEdit4->setText(QStringLiteral("85"));
    form.recClick();
    // 85 percent of the 300 set for the beneficiary is 255.
    EXPECT_EQ(count(QStringLiteral("select suma_calc from stat_social")), 255);
    EXPECT_TRUE(form.dbg->isEnabled());
    EXPECT_FALSE(form.rec->isEnabled());
    // Enter on the beneficiary: its row opened; "De acord" saves the correction
    ASSERT_TRUE(dm->tAjutor.locate(QStringLiteral("id"), id));
    form.editRow();
    EXPECT_TRUE(form.panel->isEnabled());
    form.DBEdit3->setFocus();
    QTest::keyClicks(form.DBEdit3, QStringLiteral("12"));
    form.j1Click();
    EXPECT_EQ(count(QStringLiteral("select diferente from stat_social")), 12);
    // Saving one corrected field must leave the heating amount entered earlier as it was.
    EXPECT_EQ(count(QStringLiteral("select incalzire from stat_social")), 40);
    EXPECT_FALSE(form.panel->isEnabled());
}

} // namespace
