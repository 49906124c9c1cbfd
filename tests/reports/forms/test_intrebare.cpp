// The run dialogs of the payroll menu's documents: their choices, Enter and Esc on a choice or a
// button, the first choice selected on every showing, and the work-point picker's row.
#include <QLineEdit>

#include <uintrebare.h>
#include <vextorgrid.h>

#include "../../core/data/companyschema.h"

#include <testdatabase.h>
#include <udm.h>
#include <uextra_dm.h>

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Being a template, it serves each dialog type as itself. The ASSERT returns from this helper
// only: on a failed activation the failure is recorded and the calling test still goes on.
template <class F> void arata(F &f)
{
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
}

// The choice's button is found by its object name, numbered from 0 as index() counts: i = 2 gives
// "rg1_2", the third choice. A name not found gives null.
QRadioButton *alegerea(QDialog &f, int i) { return f.findChild<QRadioButton *>(QStringLiteral("rg1_%1").arg(i)); }

TEST(Intrebare, ThreeOrFiveChoicesTheFirstSelectedEachTime)
{
    TfIntrebare f;
    // Set before the dialog is shown, since the choices are read after the showing: three here,
    // five once it is false.
    f.optiuniReduse = true;
    arata(f);
    EXPECT_EQ(f.items(), (QStringList{"Centralizator &general", "Centralizator general &selectiv",
                                      "Centralizator pe tipuri de &personal"}));
    EXPECT_EQ(f.index(), 0);
    // The key goes straight to the third button, which was not checked before, so Enter both
    // selects that choice and accepts.
    QTest::keyClick(alegerea(f, 2), Qt::Key_Return);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(f.index(), 2);

    f.optiuniReduse = false;
    arata(f);
    EXPECT_EQ(f.items().size(), 5);
    EXPECT_EQ(f.items().at(3), QStringLiteral("Centralizator pe pun&cte de lucru/surse de finantare"));
    EXPECT_EQ(f.items().at(4), QStringLiteral("Centralizator concedii asigurari"));
    // The same object was accepted with index 2 earlier, so 0 here shows that a new showing drops
    // the old choice.
    EXPECT_EQ(f.index(), 0);
    QTest::keyClick(alegerea(f, 4), Qt::Key_Return);
    EXPECT_EQ(f.index(), 4);
    arata(f);
    QTest::keyClick(alegerea(f, 1), Qt::Key_Escape);
    EXPECT_EQ(f.result(), QDialog::Rejected);
    arata(f);
    QTest::mouseClick(f.j1, Qt::LeftButton);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(f.index(), 0);
    arata(f);
    // Enter on the cancel button itself must reject, not act as the accepting button.
    QTest::keyClick(f.j2, Qt::Key_Return);
    EXPECT_EQ(f.result(), QDialog::Rejected);
}

TEST(Intrebare, TheSheetButtonsQuestion)
{
    TfIntrebareStat f;
    arata(f);
    EXPECT_EQ(f.items(), (QStringList{"&Stat plata lichidare", "&Lista lichidare"}));
    EXPECT_EQ(f.index(), 0);
    EXPECT_EQ(f.j1->text(), QStringLiteral("&De acord"));
    EXPECT_EQ(f.j2->text(), QStringLiteral("A&nuleaza"));
    // Key_Enter is the keypad's key, distinct from the Key_Return used in the other test.
    QTest::keyClick(alegerea(f, 1), Qt::Key_Enter);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(f.index(), 1);
    arata(f);
    QTest::keyClick(alegerea(f, 0), Qt::Key_Escape);
    EXPECT_EQ(f.result(), QDialog::Rejected);
}

class SelPunctLucru : public zv::test::DbTest {
protected:
    static void SetUpTestSuite()
    {
        // The company's schema is created once for the suite, after the base set-up.
        DbTest::SetUpTestSuite();
        zv::test::createCompany(db(), QStringLiteral("zovirav0001"));
    }
};

TEST_F(SelPunctLucru, EnterPicksTheCurrentWorkPointAndEscCancels)
{
    db().exec("insert into zovirav0001.punctelucru (id, denumire) values (1, 'NORD'), (2, 'SUD')");
    QTemporaryDir dir;
    auto data = std::make_unique<Tdm>(dir.path());
    dm = data.get();
    ASSERT_TRUE(dm->db.open(database().settings()));
    // The second module is built on the opened connection, and the work points are opened only
    // after the substitution for the company and January 2011.
    Textra_dm extra(*dm);
    dm->schema = QStringLiteral("zovirav0001.");
    zv::test::substituteAndOpen(dm->substitution, {dm, &extra}, QStringLiteral("zovirav0001"), 2011, 1);
    dm->tPuncteLucru.open();
    {
        // The inner block destroys the dialog while dm and its tables still exist.
        TfSelPunctLucru f;
        arata(f);
        EXPECT_EQ(f.DBGrid1->model()->rowCount(), 2);
        // Down moves from NORD to SUD; the pick is then read from the table's current row, not
        // from the dialog.
        QTest::keyClick(f.DBGrid1, Qt::Key_Down);
        QTest::keyClick(f.DBGrid1, Qt::Key_Return);
        EXPECT_EQ(f.result(), QDialog::Accepted);
        EXPECT_EQ(dm->tPuncteLucru[QStringLiteral("denumire")].asString(), QStringLiteral("SUD"));
        arata(f);
        QTest::keyClick(f.DBGrid1, Qt::Key_Escape);
        EXPECT_EQ(f.result(), QDialog::Rejected);
    }
    dm = nullptr;
}

} // namespace
