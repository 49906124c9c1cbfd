/*
 * Checks when a dataset is read from the database and when it keeps the rows it has. The first
 * test takes a table through the three opening modes; the second opens a query by employee, month
 * and year, with and without a fresh read. Rows added between the calls, or changed parameters,
 * reveal whether a read took place.
 */
#include "companyfixture.h"

#include <deschiderepersonal.h>

#include <dataset.h>

using namespace zv::personnel::rules;

namespace {

class OpeningsTest : public zv::test::CompanyTest {};

TEST_F(OpeningsTest, ATableOpenedWhenClosedReadAgainOrLeftClosed)
{
    zv::data::Table sectii;
    sectii.setConnection(&db());
    sectii.setTableName(QStringLiteral("zovirav0001.sectii"));
    addSection(QStringLiteral("PRODUCTIE"));
    deschide(sectii, Deschidere::DacaEInchis);
    ASSERT_TRUE(sectii.isActive());
    // The record count tells a fresh read from a kept one: it stays 1 after the second section is
    // inserted, until a mode that reads again makes it 2.
    EXPECT_EQ(sectii.recordCount(), 1);
    addSection(QStringLiteral("VANZARI"));
    deschide(sectii, Deschidere::DacaEInchis);  // open: left as it is
    EXPECT_EQ(sectii.recordCount(), 1);
    deschide(sectii, Deschidere::DinNouDacaEDeschis);
    EXPECT_EQ(sectii.recordCount(), 2);
    sectii.close();
    deschide(sectii, Deschidere::DinNouDacaEDeschis);  // closed: stays closed
    EXPECT_FALSE(sectii.isActive());
    addSection(QStringLiteral("ADMINISTRATIE"));
    deschide(sectii, Deschidere::DinNou);
    ASSERT_TRUE(sectii.isActive());
    EXPECT_EQ(sectii.recordCount(), 3);
}

TEST_F(OpeningsTest, TheEmployeesRowsOfTheMonthChosen)
{
    const qlonglong section = addSection(QStringLiteral("PRODUCTIE"));
    const qlonglong ana = addEmployee(section, QStringLiteral("ANA"));
    const qlonglong dan = addEmployee(section, QStringLiteral("DAN"));
    addPayRow(ana, 1, 2011, 1000);
    addPayRow(ana, 2, 2011, 1100);
    addPayRow(dan, 2, 2011, 2000);
    zv::data::Query q;
    q.setConnection(&db());
    q.setSql(QStringLiteral("select idpers, tarifar from %1 where idpers = :idpers and luna = :luna and anul = :anul")
                 .arg(t("salarizare")));
    // Gives -1 when the query has no rows, a value that none of the inserted salaries has.
    const auto tarifar = [&q] { return q.isEmpty() ? -1 : q[QStringLiteral("tarifar")].asInteger(); };

    deschideRandurilePersoanei(q, {ana, 2, 2011});
    EXPECT_EQ(tarifar(), 1100);
    deschideRandurilePersoanei(q, {dan, 2, 2011});  // read again for the other employee
    EXPECT_EQ(tarifar(), 2000);
    deschideRandurilePersoanei(q, {dan, 1, 2011});
    EXPECT_EQ(tarifar(), -1);
    // not read again: an open query keeps its rows (the employee file closes its lists first)
    deschideRandurilePersoanei(q, {ana, 1, 2011, false});
    // The query still holds the empty result for dan in January, although ana has a row of 1000
    // for that month; once closed, the same call fetches it.
    EXPECT_EQ(tarifar(), -1);
    q.close();
    deschideRandurilePersoanei(q, {ana, 1, 2011, false});
    EXPECT_EQ(tarifar(), 1000);
}

} // namespace
