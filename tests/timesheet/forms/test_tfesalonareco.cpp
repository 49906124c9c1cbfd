// The leave carried into the next month, offscreen over the data modules of a test company.

#include "employeewindowfixture.h"

#include <tfesalonareco.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace zv::timesheet;

namespace {

// Starts with the pay dataset on POP's row, since the dialog is given only the data module and
// takes the employee from there.
class TfEsalonareCoTest : public zv::test::TimesheetTest {
protected:
    void SetUp() override
    {
        TimesheetTest::SetUp();
        pop = employee(QStringLiteral("POP"));
        open();
        ASSERT_TRUE(dm->qSalarizare.locate(QStringLiteral("idpers"), pop));
    }

    /// The stored `column` of POP's pay row of `luna`/`anul`; -1 for NULL, -2 without a row.
    qlonglong stored(const char *column, int luna, int anul)
    {
        const QVariant v = db().scalar(QStringLiteral("select coalesce(%1, -1) from %2 where idpers = $1 and luna = $2 and anul = $3")
                                           .arg(QLatin1String(column), t("salarizare")),
                                       {pop, luna, anul});
        return v.isValid() ? v.toLongLong() : -2;
    }

    qlonglong pop = 0;
};

} // namespace

TEST_F(TfEsalonareCoTest, InDecemberItEditsJanuaryAndPricesTheDays)
{
    // December is the one month that also moves the year; May stands for the ordinary step.
    EXPECT_EQ(TfEsalonareCo::lunaUrmatoare(12, 2010), std::pair(1, 2011));
    EXPECT_EQ(TfEsalonareCo::lunaUrmatoare(5, 2011), std::pair(6, 2011));
    dm->luna = 12;
    dm->anul = 2010;
    TfEsalonareCo w(*dm);
    // The daily value is set before the dialog is shown; Enter on 3 days then gives 3 x 152 = 456.
    w.valoareZi = 152;
    whenModal(&w, [&] {
        EXPECT_EQ(dm->tSalarizare[QStringLiteral("luna")].asInteger(), 1);
        EXPECT_EQ(dm->tSalarizare[QStringLiteral("anul")].asInteger(), 2011);
        EXPECT_EQ(w.focusWidget(), w.DBEdit1);
        w.DBEdit1->selectAll();
        QTest::keyClicks(w.DBEdit1, QStringLiteral("3"));
        QTest::keyClick(w.DBEdit1, Qt::Key_Return);
        EXPECT_EQ(w.DBEdit2->text(), "456");
        EXPECT_EQ(w.focusWidget(), w.DBEdit2);
        QTest::keyClicks(w.DBEdit3, QStringLiteral("100"));
        w.JX1->click();
    });
    w.exec();
    EXPECT_EQ(stored("zileco", 1, 2011), 3);
    EXPECT_EQ(stored("sumaco", 1, 2011), 456);
    EXPECT_EQ(stored("avansco", 1, 2011), 100);
}

TEST_F(TfEsalonareCoTest, WithoutADailyValueEnterChangesNothingAndCancelKeepsOnlyTheAddedRow)
{
    // Proves that the February row found at the end was added by the dialog.
    ASSERT_EQ(stored("id", 2, 2011), -2) << "no February row yet";
    TfEsalonareCo w(*dm);
    w.valoareZi = 0;
    whenModal(&w, [&] {
        w.DBEdit1->selectAll();
        QTest::keyClicks(w.DBEdit1, QStringLiteral("4"));
        const QString before = w.DBEdit2->text();
        QTest::keyClick(w.DBEdit1, Qt::Key_Return);
        EXPECT_EQ(w.DBEdit2->text(), before);
        EXPECT_EQ(w.focusWidget(), w.DBEdit1);
        QTest::keyClick(w.DBEdit1, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    });
    w.exec();
    // The row is stored apart from the edits made on it, so Escape can drop the typed 4 days and
    // still leave the row.
    EXPECT_NE(stored("id", 2, 2011), -2) << "the added row stays";
    // Accepts 0 as well as NULL, which stored() gives as -1. A missing row, -2, would pass too,
    // but the check above rules it out.
    EXPECT_LE(stored("zileco", 2, 2011), 0) << "its edits are dropped";
    EXPECT_LE(stored("sumaco", 2, 2011), 0);
}
