// A report over a dataset of the data layer: its rows, group totals and exact decimal texts.
#include <datasetrows.h>
#include <report.h>

#include <dataset.h>
#include <testdatabase.h>

#include <gtest/gtest.h>

using namespace zv::report;

class DataSetRowsTest : public zv::test::DbTest {};

TEST_F(DataSetRowsTest, AReportOverAQuery)
{
    db().exec("create table stat (idsectie int, nume varchar(30), salbrut numeric(12,2), ore float8)");
    db().exec("insert into stat values (1, 'POP', 1234.50, 8), (1, 'ION', 100, 7.5), (2, 'ANA', 10.25, 8)");
    zv::data::Query q;
    q.setConnection(&db());
    // Ordering by idsectie keeps each group's rows together; the descending name puts POP before
    // ION, the order expected below.
    q.setSql("select * from stat order by idsectie, nume desc");
    // Wrapping the query does not open it; that is left to the preparation.
    DataSetRows rows(&q);
    EXPECT_FALSE(rows.isOpen());

    Report r;
    Band *gh = r.addGroupHeader("gh", "idsectie", 5);
    gh->addExpression("s", {0, 0, 50, 5}, "'Sectia ' + STR(idsectie)");
    Band *d = r.addBand(BandType::Detail, "d", 5);
    d->addField("n", {0, 0, 50, 5}, "nume");
    d->addField("b", {60, 0, 30, 5}, "salbrut");
    d->addField("bm", {100, 0, 30, 5}, "salbrut", "#,##0.0");
    r.addGroupFooter(gh, "gf", 5)->addExpression("t", {0, 0, 50, 5}, "SUM(salbrut)", "0.00");
    r.setRowSource(&rows);
    r.prepare(); // opens the query
    EXPECT_TRUE(q.isActive());
    std::vector<QString> texts;
    for (const QString &t : r.pages()[0].texts())
        texts.push_back(t);
    // Without a mask a numeric(12,2) prints with its two decimals, so 100 gives 100.00. With one
    // decimal 10.25 rounds up to 10.3. The footer of section 1 holds 1234.50 + 100 = 1334.50.
    EXPECT_EQ(texts, (std::vector<QString>{"Sectia 1", "POP", "1234.50", "1,234.5", "ION", "100.00", "100.0",
                                           "1334.50", "Sectia 2", "ANA", "10.25", "10.3", "10.25"}));
    // The report has read through the rows, so the query is put back on the first record before
    // its number is checked.
    q.first();
    EXPECT_TRUE(rows.field(q.fieldByName("salbrut").index()).isFloat());
    EXPECT_TRUE(rows.field(q.fieldByName("ore").index()).isFloat());
    EXPECT_FALSE(rows.field(q.fieldByName("idsectie").index()).isFloat());
    EXPECT_EQ(rows.recordNumber(), 1);
}
