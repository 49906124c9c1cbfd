// The client's reader of the law's figures against the server's `zv_cifra`: every code of the
// company's table, every month of 2007-2018, the same figure; an emptied table leaves both as they
// were; and the table's rule for the months before a code's first row.
#include "companyfixture.h"

#include <cifrelege.h>

#include <gtest/gtest.h>

namespace {

using zv::core::CifreLege;
using zv::rtl::Decimal;

class CifreLegeTest : public zv::test::CompanyTest {};

TEST_F(CifreLegeTest, TheClientReadsEveryFigureOfEveryMonthAsTheServersRulesDo)
{
    // the suite's tables are emptied before each test: the figures are those the steps wrote
    const CifreLege cifre = CifreLege::citeste(*company);
    ASSERT_FALSE(cifre.gol());
    const zv::db::PgResult server = db().exec(QStringLiteral(
        "select c.cod, a.anul, l.luna, zovirav0001.zv_cifra(c.cod, a.anul, l.luna)::text "
        "from (select distinct cod from zovirav0001.zv_cifre_lege_randuri()) c, generate_series(2007, 2018) a (anul), "
        "generate_series(1, 12) l (luna) order by 1, 2, 3"));
    ASSERT_GT(server.rowCount(), 12 * 12 * 40);
    int diferente = 0;
    for (int i = 0; i < server.rowCount(); ++i) {
        const std::optional<Decimal> v = cifre.cifra(server.text(i, 0), server.text(i, 1).toInt(), server.text(i, 2).toInt());
        if (!v || *v != Decimal::fromString(server.text(i, 3))) {
            ADD_FAILURE() << server.text(i, 0).toStdString() << " " << server.text(i, 2).toStdString() << "/"
                          << server.text(i, 1).toStdString();
            if (++diferente > 10)
                break;
        }
    }
    EXPECT_FALSE(cifre.cifra(QStringLiteral("nu_exista"), 2011, 1));
    EXPECT_EQ(cifre.valoare(QStringLiteral("nu_exista"), 2011, 1), Decimal(0));
}

TEST(CifreLege, TheLatestRowAtOrBeforeTheMonthAndTheEarliestBeforeEveryRow)
{
    const CifreLege c({{QStringLiteral("a"), 201103, Decimal(2)}, {QStringLiteral("a"), 200901, Decimal(4)},
                       {QStringLiteral("b"), 201101, Decimal(1)}, {QStringLiteral("b"), 201207, Decimal(0)}});
    struct {
        const char *cod;
        int anul, luna;
        int valoare;
        bool regula;
    } cazuri[] = {{"a", 2005, 6, 4, false}, {"a", 2011, 2, 4, false}, {"a", 2011, 3, 2, false}, {"a", 2020, 1, 2, false},
                  {"b", 2010, 12, 1, true},  {"b", 2012, 6, 1, true},  {"b", 2012, 7, 0, false}};
    for (const auto &k : cazuri) {
        EXPECT_EQ(c.valoare(QString::fromLatin1(k.cod), k.anul, k.luna), Decimal(k.valoare)) << k.cod << k.luna << k.anul;
        EXPECT_EQ(c.regula(QString::fromLatin1(k.cod), k.anul, k.luna), k.regula) << k.cod << k.luna << k.anul;
    }
    EXPECT_TRUE(CifreLege().gol());
    EXPECT_FALSE(CifreLege().regula(QStringLiteral("a"), 2011, 1));
}

} // namespace
