// The cost-centre dialog and the allocation screen offscreen: a centre added with its colour, the
// swatch following the current row, a period added, refused when it ends before it starts, and the
// month grid shown with its colours.
#include "companyfixture.h"

#include <culori.h>
#include <ucentrecost.h>
#include <urepartizare.h>

#include <messageboxes.h>

#include <QApplication>
#include <QComboBox>
#include <dateedit.h>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace zv::budget;

namespace {

// Fixture for both screens: each takes a function that yields the company, and their message boxes
// are answered by a script instead of a user.
class CentreScreens : public zv::test::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // The scope keeps a pointer to script, so script is declared before boxes and is destroyed
        // after it.
        boxes = std::make_unique<zv::ui::ScopedMessageBoxes>(&script);
        firma = [this] { return std::optional<zv::core::Company>(*company); };
    }
    void TearDown() override { boxes.reset(); }

    std::function<std::optional<zv::core::Company>()> firma;
    zv::ui::ScriptedMessageBoxes script;
    std::unique_ptr<zv::ui::ScopedMessageBoxes> boxes;
};

} // namespace

TEST_F(CentreScreens, CostCentresWithTheirColours)
{
    TfActualizare_CentreCost d(firma);
    // Stands in for the modal colour dialog, which would otherwise wait for a user. It returns the
    // same orange whatever colour it is given.
    d.ColorDialog1 = [](const QColor &) { return std::optional<QColor>(QColor(255, 128, 0)); };
    d.show();
    QApplication::processEvents();
    EXPECT_EQ(d.dbg->count(), 0);
    QTest::keyClick(d.dbg, Qt::Key_Insert);
    EXPECT_TRUE(d.panel->isEnabled());
    d.DBEdit1->setText(QStringLiteral("BIROU"));
    d.SpeedButton1Click();
    d.DeAcord();
    // The stored text holds the bytes as blue, green, red: QColor(255, 128, 0) gives 00, 80, FF,
    // hence $000080FF.
    EXPECT_EQ(db().scalar(QStringLiteral("select culoare from %1 where denumire = 'BIROU'").arg(t("centre_cost"))).toString(),
              "$000080FF");
    // Esc while adding discards the row
    d.Adauga();
    d.DBEdit1->setText(QStringLiteral("ANULAT"));
    QTest::keyClick(d.DBEdit1, Qt::Key_Escape);
    // The one row left is BIROU, so ANULAT never reached the table.
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t("centre_cost"))), 1);
    EXPECT_TRUE(d.dbg->isEnabled());
    // the swatch follows the current row; a text that is no colour keeps it
    db().exec(QStringLiteral("insert into %1 (denumire, culoare) values ('ATELIER', 'clRed'), ('CANTINA', 'gresit')").arg(t("centre_cost")));
    // The rows were inserted behind the dialog's back, so it is shown again to reload. The list is
    // ordered by name: ATELIER 0, BIROU 1, CANTINA 2.
    d.hide();
    d.show();
    QApplication::processEvents();
    ASSERT_EQ(d.dbg->count(), 3);
    d.dbg->setCurrentRow(0); // ATELIER
    EXPECT_EQ(d.culoare(), QColor(255, 0, 0));
    // Visited straight after ATELIER, not after BIROU, so the red expected here can only be the
    // colour kept from the row before.
    d.dbg->setCurrentRow(2); // CANTINA
    EXPECT_EQ(d.culoare(), QColor(255, 0, 0));
    d.dbg->setCurrentRow(1); // BIROU
    EXPECT_EQ(d.culoare(), QColor(255, 128, 0));
}

TEST_F(CentreScreens, AllocationGridAndPeriods)
{
    const qlonglong s = addSection(QStringLiteral("ATELIER"));
    const qlonglong e = addEmployee(s, QStringLiteral("POPESCU"));
    const qint64 centru = SalveazaCentru(*company, {0, QStringLiteral("ATELIER"), QStringLiteral("clLime")});
    db().exec(QStringLiteral("create table if not exists public.sarbatori (id serial, data date, sarbatoare boolean)"));
    TfRepartizare_CentruCost r(firma);
    r.seteazaAngajat(e, QStringLiteral("POPESCU ION"), s, QStringLiteral("ATELIER"));
    r.show();
    QApplication::processEvents();
    EXPECT_EQ(r.windowTitle(), "Repartizare pentru POPESCU ION");
    EXPECT_EQ(r.dbg->rowCount(), 0);
    EXPECT_FALSE(r.Panel1->isVisible());
    QTest::keyClick(r.dbg, Qt::Key_Return); // Enter on an empty grid adds
    EXPECT_TRUE(r.Panel1->isEnabled());
    // The 12th to the 10th is refused. The panel stays open with the entries kept, so correcting
    // the end to the 14th is enough for the second try.
    r.dataStart->setDate({2011, 1, 12});
    r.dataSfarsit->setDate({2011, 1, 10});
    // The combo box carries the centre's id as item data, so the id returned by SalveazaCentru
    // finds the entry.
    r.DBLookupComboBox1->setCurrentIndex(r.DBLookupComboBox1->findData(centru));
    r.JvXPButton1Click();
    EXPECT_EQ(script.texts(), QStringList{MesajPerioadaInvalida()});
    EXPECT_TRUE(r.Panel1->isEnabled());
    r.dataSfarsit->setDate({2011, 1, 14});
    r.JvXPButton1Click();
    ASSERT_EQ(r.dbg->rowCount(), 1);
    EXPECT_EQ(r.dbg->item(0, 0)->text(), "ATELIER");
    // Column 0 holds the name, so column n is day n: the period starts in column 12, and column 11
    // is the last day before it.
    EXPECT_EQ(r.dbg->item(0, 12)->text(), "X");
    EXPECT_EQ(r.dbg->item(0, 11)->text(), "");
    // Covered days take the centre's own colour: clLime is (0, 255, 0).
    EXPECT_EQ(r.dbg->item(0, 12)->background().color(), QColor(0, 255, 0));
    EXPECT_EQ(r.dbg->item(0, 1)->background().color(), QColor(255, 0, 0)); // 1 January 2011: a Saturday
}
