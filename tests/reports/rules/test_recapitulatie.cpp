// The recapitulation's matrix from one row of totals: the pay elements, the rows split by who
// pays the medical leave and the rows of their own formulas, against figures worked by hand.
#include <recapitulatie.h>

#include <gtest/gtest.h>

#include <QMap>

using zv::reports::RandRecapitulatie;
using zv::reports::RanduriRecapitulatie;
using zv::rtl::Decimal;

namespace {

Decimal d(const char *t) { return Decimal::fromString(QString::fromLatin1(t)); }

/// A month's totals: 3000 gross of which 200 employer-paid and 100 insurance-paid sick leave.
QMap<QString, Decimal> totaluri()
{
    QMap<QString, Decimal> m;
    // The `_cmu` and `_cma` columns are the parts of an amount that fall on the employer-paid and
    // the insurance-paid leave; they are already inside the plain column, so cas 315 includes 21
    // and 10.
    const struct {
        const char *col, *val;
    } v[] = {{"salbrut", "3000"},       {"seflucrat", "2000"},    {"sporuri1", "300"},     {"sporuri2", "50"},
             {"altesporuri", "20"},     {"sumaoresuplim", "30"},  {"sumanoapte", "10"},    {"sumaco", "150"},
             {"primabruta", "40"},      {"salariul13", "0"},      {"diferente", "5"},      {"penalizari_suma", "15"},
             {"majorari_15", "0"},      {"sumaplora", "60"},      {"sumacumul", "25"},     {"sumamasterat", "0"},
             {"suma_cmu", "150"},       {"suma_cmru", "50"},      {"suma_cma", "70"},      {"suma_cml", "20"},
             {"suma_cmr", "10"},        {"somaj", "15"},          {"somaj_cmu", "1"},      {"somaj_cma", "0"},
             {"cas", "315"},            {"cas_cmu", "21"},        {"cas_cma", "10"},       {"cass", "165"},
             {"cass_cmu", "11"},        {"cass_cma", "0"},        {"sindicat", "30"},      {"sindicat_cmu", "0"},
             {"sindicat_cma", "0"},     {"venitnet", "2505"},     {"deducere", "250"},     {"deducere_cmu", "20"},
             {"deducere_cma", "5"},     {"impozit", "360"},       {"impozit_cmu", "26"},   {"impozit_cma", "12"},
             {"salnet", "2115"},        {"avans", "500"},         {"avansco", "100"},      {"primaneta", "30"},
             {"restplata", "1400"},     {"restplata_cmu", "90"},  {"restplata_cma", "48"}, {"retineri1", "80"},
             {"retineri1_cmu", "8"},    {"retineri1_cma", "2"},   {"cardlichidare1", "700"},
             {"cardlichidare1_cmu", "40"}, {"cardlichidare1_cma", "20"}, {"cardlichidare3", "9"}};
    for (const auto &x : v)
        m.insert(QString::fromLatin1(x.col), d(x.val));
    return m;
}

QList<RandRecapitulatie> randuri(bool alteDrepturi = true, const QStringList &banci = {"BCR", "BRD"})
{
    const QMap<QString, Decimal> m = totaluri();
    // A column absent from the totals reads as a default Decimal through value(). The lambda holds
    // the local map by reference, so it may be called only while this call runs. The second
    // callback names dens1 alone and gives an empty text for the others.
    return RanduriRecapitulatie([&m](const QString &c) { return m.value(c); },
                                [](const QString &c) { return c == QLatin1String("dens1") ? QStringLiteral("Spor vechime") : QString(); },
                                banci, alteDrepturi);
}

// Gives the first row with that title, or nullptr. The pointer leads into the caller's list, which
// must outlive it and stay unchanged.
const RandRecapitulatie *rand(const QList<RandRecapitulatie> &r, const QString &titlu)
{
    for (const RandRecapitulatie &x : r)
        if (x.titlu == titlu)
            return &x;
    return nullptr;
}

/// The six cells as texts, "-" for a blank one.
QStringList celule(const RandRecapitulatie &r)
{
    QStringList t;
    // A blank cell must stay distinct from one holding 0, since some rows expect both.
    for (const auto &c : r.celule)
        t << (c ? c->toString() : QStringLiteral("-"));
    return t;
}

} // namespace

TEST(Recapitulatie, EachRowSplitsItsAmountAsTheMatrixSays)
{
    const QList<RandRecapitulatie> r = randuri();
    // M = 150+50+70+20+10 = 300, MU = 200, MA = 100
    const struct {
        const char *titlu;
        // The order is: the whole amount, the amount without medical leave, the amount without the
        // insurance-paid part, then the leave in all, its employer part and its insurance part.
        // For "Brut": 3000, 3000 - 300, 3000 - 100, 300, 200, 100.
        QStringList celule;
    } cases[] = {
        {"Sal. efectiv", {"2000", "2000", "2000", "0", "0", "0"}},
        {"Spor vechime", {"300", "300", "300", "0", "0", "0"}},
        {"Avans", {"600", "600", "600", "0", "0", "0"}},
        // 3000 - 2000 - 350 - 20 - 30 - 10 - 40 - 0 - 150 - 300 - 60 - 25 - 0 + 15 + 5
        {"Alte drepturi", {"35", "35", "35", "0", "0", "0"}},
        {"Brut salarii", {"2915", "2615", "2815", "300", "200", "100"}},
        {"Brut", {"3000", "2700", "2900", "300", "200", "100"}},
        {"C.a.s. (pensie)", {"315", "284", "305", "31", "21", "10"}},
        // TL: 2700 - (14 + 284 + 154 + 30); TLU: 2900 - (15 + 305 + 165 + 30); med: 300 - (1+31+11+0)
        {"Venit net", {"2475", "2218", "2385", "257", "167", "90"}},
        {"Ven. impozabil", {"2225", "1993", "2140", "232", "147", "85"}},
        // NU = 200 - 1 - 21 - 26 = 152, NA = 100 - 10 - 12 = 78
        {"Sal. net", {"2115", "1885", "2037", "230", "152", "78"}},
        {"Rest plata", {"1400", "-", "-", "138", "90", "48"}},
        {"BCR", {"700", "640", "680", "60", "40", "20"}},
    };
    // "Venit net" is worked out from the gross, not read from venitnet: 3000 - 15 - 315 - 165 - 30
    // = 2475, the column's 2505 less the union dues. "Ven. impozabil" then takes off the deduction
    // in the same split: 2475 - 250, 2218 - 225, 2385 - 245. "Avans" adds avans and avansco, 500 +
    // 100.
    for (const auto &c : cases) {
        const RandRecapitulatie *x = rand(r, QString::fromLatin1(c.titlu));
        // Stops here on a missing title, because the next line dereferences the pointer.
        ASSERT_NE(x, nullptr) << c.titlu;
        EXPECT_EQ(celule(*x), c.celule) << c.titlu;
    }
}

TEST(Recapitulatie, RowsStandInOrderWithTheirSectionsAndBanks)
{
    const QList<RandRecapitulatie> r = randuri();
    // The positions below reach index 50, so a shorter list must end the test before it is
    // indexed.
    ASSERT_EQ(r.size(), 51);
    EXPECT_EQ(r[0].titlu, "Sal. efectiv");
    // A section's heading sits on its first row, beside that row's own title, and takes no row of
    // its own.
    EXPECT_EQ(r[1].sectiune, "S P O R U R I");
    EXPECT_EQ(r[1].titlu, "Spor vechime");
    EXPECT_EQ(r[20].titlu, "Alte drepturi");
    EXPECT_EQ(r[33].titlu, "Sal. net");
    EXPECT_EQ(r[36].sectiune, "R E T I N E R I");
    // 80 withheld, with 8 and 2 on the two kinds of leave: 80 - 10 = 70 and 80 - 2 = 78.
    EXPECT_EQ(celule(r[36]), (QStringList{"80", "70", "78", "10", "8", "2"}));
    EXPECT_EQ(r[46].titlu, "Alte retineri");
    // two banks: the third card row has no caption and still its amounts
    EXPECT_EQ(r[47].titlu, "BCR");
    EXPECT_EQ(r[48].titlu, "BRD");
    EXPECT_EQ(r[49].titlu, QString());
    EXPECT_EQ(r[50].titlu, "Rest plata");
}

TEST(Recapitulatie, ThirdBankRowAndOtherRightsWithoutTheirCells)
{
    QList<RandRecapitulatie> r = randuri(false, {"BCR", "BRD"});
    const RandRecapitulatie *alte = rand(r, QStringLiteral("Alte drepturi"));
    ASSERT_NE(alte, nullptr);
    // Switching the other rights off blanks only the first three cells; the medical leave cells
    // still print 0.
    EXPECT_EQ(celule(*alte), (QStringList{"-", "-", "-", "0", "0", "0"}));
    // the card rows: BCR, BRD, then the unnamed third one with its own amounts
    int carduri = 0;
    for (int i = 0; i < r.size(); ++i)
        if (r[i].titlu == QLatin1String("BRD")) {
            // The row after BRD is read next, so it has to exist.
            ASSERT_LT(i + 1, r.size());
            EXPECT_EQ(r[i + 1].titlu, QString());
            // The 9 is the total of cardlichidare3, which shows that the amount doesn't depend on
            // a bank's name being given.
            EXPECT_EQ(r[i + 1].celule[0]->toString(), "9");
            carduri = i;
        }
    // Fails when BRD was never found, as the checks inside the loop would then not have run. Index
    // 0 can't be BRD, since the first row is "Sal. efectiv".
    EXPECT_GT(carduri, 0);
}
