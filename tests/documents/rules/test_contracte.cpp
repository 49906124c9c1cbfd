// The contract net-to-gross search as a table, its agreement with the pay sheet's function, the
// typed net, and the convention sections' rule.

#include "../contractsfixture.h"

#include <contracte.h>

using zv::documents::BrutDinNet;
using zv::documents::CitesteConditii;
using zv::documents::CitesteNet;
using zv::documents::ConditiiContract;
using zv::documents::NetDinBrut;
using zv::rtl::Decimal;

namespace {

// Rates such as 10.5 are read from text, so they reach Decimal without passing through a double.
Decimal D(const char *t) { return Decimal::fromString(QString::fromLatin1(t)); }

// Conditions with a minimum wage of 670 and rates of 0.5% unemployment, 10.5% pension and 5.5%
// health. deducere and impozit are percentages. The cap on the health contribution is left at its
// default, and the cases that need one set it themselves.
ConditiiContract conditii(int deducere, bool somaj, bool pensie, bool sanatate, int impozit, const char *salmediu, int anul)
{
    ConditiiContract c;
    c.deducere = Decimal(deducere);
    c.platesteSomaj = somaj;
    c.platestePensie = pensie;
    c.platesteSanatate = sanatate;
    c.procentImpozit = impozit;
    c.salMediu = D(salmediu);
    c.salMinim = Decimal(670);
    c.procentSomaj = D("0.5");
    c.procentCas = D("10.5");
    c.procentCass = D("5.5");
    // The year serves this flag alone. It is set whatever the tax rate is, and a 16% contract from
    // 2012 is still taxed on the whole gross, as a case below shows.
    c.impozit10FaraContributii = anul >= 2012;
    return c;
}

} // namespace

// Cases for the search itself, among them a net it cannot reach, for which it returns no value
// rather than a near one.
TEST(NetToGross, TheSearchFindsTheGrossOrSaysItCannot)
{
    const ConditiiContract nimic = conditii(0, false, false, false, 0, "2000", 2012);
    // How 1274 gives 1000: the 20% deduction leaves 1019.2 as the base of the contributions, which
    // are 107 and 56. The tax is 10% of 1274 - 163 = 1111, so 111, and 1274 - 163 - 111 = 1000.
    const ConditiiContract expert = conditii(20, false, true, true, 10, "2000", 2012);
    // The contributions' base is capped at five average wages, so an average of 0 brings it to 0
    // and none is owed, though all three flags are set. The 16% tax remains: 1000 - 160 = 840.
    const ConditiiContract faraMedie = conditii(0, true, true, true, 16, "0", 2011);
    const struct {
        const char *caz;
        ConditiiContract c;
        const char *net;
        std::optional<Decimal> brut;
    } cases[] = {
        {"net 0", expert, "0", Decimal(0)},
        {"nothing owed", nimic, "1000", Decimal(1000)},
        {"nothing owed, too far to come down", nimic, "1000000", std::nullopt},
        {"deduction 20, pension and health, 10% in 2012", expert, "1000", Decimal(1274)},
        {"no average wage: only the tax", faraMedie, "840", Decimal(1000)},
    };
    for (const auto &k : cases) {
        const std::optional<Decimal> g = BrutDinNet(D(k.net), k.c);
        EXPECT_EQ(g, k.brut) << k.caz;
        // A gross that was found is turned back into a net, so the two functions are held to each
        // other as well as to the table.
        if (g)
            EXPECT_EQ(NetDinBrut(*g, k.c), D(k.net)) << k.caz;
    }
}

// Each case isolates one rule, in whole lei. Contributions and tax are rounded one by one before
// they are subtracted, which is why the expected nets depend on the rounding of every part.
TEST(NetToGross, TheNetOfAGrossFollowsThePaySheetsRules)
{
    // 5.5% of 5 is 0.275, which rounds to 0, but a contribution owed on a base above 0 is at least
    // 1 leu: 5 - 1 = 4. A base of 0 is the exception and owes nothing.
    ConditiiContract doarSanatate = conditii(0, false, false, true, 0, "2000", 2011);
    ConditiiContract zece2011 = conditii(0, false, true, true, 10, "2000", 2011);
    ConditiiContract zece2012 = zece2011;
    // The same contract but for this flag, so the step from 740 to 756 comes from the tax base
    // alone: 10% of 1000 against 10% of 1000 - 160.
    zece2012.impozit10FaraContributii = true;
    ConditiiContract saisprezece2012 = conditii(0, false, true, true, 16, "2000", 2012);
    // With no contributions owed, the 20% deduction has nothing to lower. The tax stays 16% of
    // 1000, giving 840, where a lowered tax base would give 872.
    ConditiiContract copyright = conditii(20, false, false, false, 16, "2000", 2011);
    ConditiiContract plafon = conditii(0, false, false, true, 0, "2000", 2011);
    // 1 caps the health base at the minimum wage, 670, and 2 at a third of it, 223.
    plafon.plafonSanatate = 1;
    ConditiiContract treime = plafon;
    treime.plafonSanatate = 2;
    // An average wage of 200 caps the base at 5 x 200 = 1000, so a gross of 5000 pays 105 for
    // pension.
    ConditiiContract capat = conditii(0, false, true, false, 0, "200", 2011);
    const struct {
        const char *caz;
        ConditiiContract c;
        int brut, net;
    } cases[] = {
        {"5.5% of 5 rounds to 0: 1 leu", doarSanatate, 5, 4},
        {"a base of 0 owes nothing", doarSanatate, 0, 0},
        {"10% in 2011: on the whole gross", zece2011, 1000, 740},   // 105 + 55 + 100
        {"10% in 2012: on the gross less the contributions", zece2012, 1000, 756},  // 105 + 55 + 84
        {"16% in 2012: on the whole gross", saisprezece2012, 1000, 680},  // 105 + 55 + 160
        {"copyright: the deduction lowers no tax base", copyright, 1000, 840},
        {"health capped at the minimum wage", plafon, 1000, 963},  // 5.5% of 670 = 37
        {"health capped at a third of it", treime, 1000, 988},     // 5.5% of 223 = 12
        {"5 average wages cap the base", capat, 5000, 4895},       // 10.5% of 1000
    };
    for (const auto &k : cases)
        EXPECT_EQ(NetDinBrut(Decimal(k.brut), k.c), Decimal(k.net)) << k.caz;
}

// Spaces around the number are accepted. An empty text is no net at all, not a net of 0, and a
// fraction is refused, not rounded.
TEST(NetToGross, ATypedNetIsAWholeNumber)
{
    const struct {
        const char *text;
        std::optional<Decimal> net;
    } cases[] = {{"1000", Decimal(1000)}, {" 25 ", Decimal(25)}, {"", std::nullopt}, {"10.5", std::nullopt},
                 {"12a", std::nullopt},   {"abc", std::nullopt}};
    for (const auto &k : cases)
        EXPECT_EQ(CitesteNet(QString::fromLatin1(k.text)), k.net) << k.text;
}

class ContractRules : public zv::test::ContractsTest {};

// Holds the C++ search against the database's own calculation. For each mix of contract, cap and
// net it stores a contract, finds the gross, enters it as that month's income, and compares the
// net from calcul_stat_dda() with the one wanted. A rule changed on one side alone shows up here.
TEST_F(ContractRules, EveryGrossFoundGivesTheWantedNetOnThePaySheet)
{
    for (int anul : {2011, 2012}) {
        // The second year starts without the first one's contracts and parameters, so parametri()
        // can write a fresh set for its own year.
        db().exec(QStringLiteral("delete from dda"));
        db().exec(QStringLiteral("delete from parametri"));
        parametri(1, anul);
        // The conditions are read through company, so its period has to move together with the
        // parameters.
        company->setPeriod(1, anul);
        struct Persoana {
            int tip, deducere;
            bool somaj, pensie, sanatate;
            int impozit;
        };
        // Types 1 to 6 with the contributions switched on and off in different mixes. The rates
        // include 10%, whose tax base changes between the two years, and 0.
        const Persoana kinds[] = {{1, 0, true, true, false, 16}, {2, 20, false, true, true, 16}, {2, 25, false, false, true, 10},
                                  {3, 0, true, true, true, 10},  {4, 0, false, false, false, 2}, {5, 0, true, false, true, 3},
                                  {6, 20, true, true, true, 0}};
        for (const Persoana &p : kinds)
            for (int plafon : {0, 1, 2})
                for (int net : {0, 1, 37, 999, 1000, 4321, 15000}) {
                    // A new contract for every combination, 7 kinds x 3 caps x 7 nets = 147 a
                    // year, so each one has a single month of pay behind its result.
                    const qlonglong id =
                        db().scalar(QStringLiteral("insert into dda (nume, tip, deducere, platestesomaj, platestepensie,"
                                                   " platestesanatate, procentimpozit, plafon_sanatate) values"
                                                   " ('X', $1, $2, $3, $4, $5, $6, $7) returning id"),
                                    {p.tip, p.deducere, p.somaj, p.pensie, p.sanatate, p.impozit, plafon})
                            .toLongLong();
                    const std::optional<ConditiiContract> c = CitesteConditii(*company, id);
                    ASSERT_TRUE(c);
                    const std::optional<Decimal> g = BrutDinNet(Decimal(net), *c);
                    // Where the search finds no gross there is nothing to enter on the pay sheet,
                    // and the combination is passed over.
                    if (!g)
                        continue;
                    db().exec(QStringLiteral("insert into sdda (idpers, luna, anul, zile, venit) values ($1, 1, $2, 1, $3)"),
                              {id, anul, g->toString()});
                    // The cast to text hands the numeric to Decimal as written, without a double
                    // in between.
                    const QString salnet =
                        db().scalar(QStringLiteral("select salnet::text from calcul_stat_dda(1, $1) where idpers = $2"), {anul, id})
                            .toString();
                    EXPECT_EQ(Decimal::fromString(salnet), Decimal(net))
                        << anul << " tip " << p.tip << " plafon " << plafon << " net " << net << " gross " << g->toString().toStdString();
                }
    }
}

TEST_F(ContractRules, ANewContractStartsWithTheContributionsTheLawOfTheMonthOwes)
{
    // the pension and health contributions on civil-law contracts and author rights from 2011
    const struct {
        // December 2010 and January 2011 stand on either side of the change for types 1 and 2.
        // Type 3 stays without the contributions even in 2012.
        int tip, luna, anul;
        bool pensie;
    } cases[] = {{1, 12, 2010, false}, {1, 1, 2011, true}, {2, 12, 2010, false}, {2, 6, 2012, true}, {3, 6, 2012, false}};
    for (const auto &k : cases) {
        company->setPeriod(k.luna, k.anul);
        const QMap<QString, bool> bife = zv::documents::bifeConventieNoua(*company, k.tip);
        // The default of true makes a missing entry fail, so the unemployment flag must be present
        // and false. The two lookups below have no default, and there a missing entry reads as
        // false.
        EXPECT_EQ(bife.value(QStringLiteral("platestesomaj"), true), false) << k.tip << " " << k.luna << "/" << k.anul;
        EXPECT_EQ(bife.value(QStringLiteral("platestepensie")), k.pensie) << k.tip << " " << k.luna << "/" << k.anul;
        EXPECT_EQ(bife.value(QStringLiteral("platestesanatate")), k.pensie) << k.tip << " " << k.luna << "/" << k.anul;
    }
}

// Walks through all four states of the option and the sections: neither, the option alone, both,
// and a section alone. Only both together count as in use.
TEST_F(ContractRules, SectionsAreInUseWithTheOptionAndAtLeastOneSection)
{
    parametri();
    EXPECT_FALSE(zv::documents::SectiiConventiiFolosite(*company));
    db().exec(QStringLiteral("update parametri set folosescsectiiconventii = true"));
    EXPECT_FALSE(zv::documents::SectiiConventiiFolosite(*company)) << "no section yet";
    db().exec(QStringLiteral("insert into sectii_conventii (denumire) values ('CULTURA')"));
    EXPECT_TRUE(zv::documents::SectiiConventiiFolosite(*company));
    // The section stays in the table, so this shows that switching the option off is enough by
    // itself.
    db().exec(QStringLiteral("update parametri set folosescsectiiconventii = false"));
    EXPECT_FALSE(zv::documents::SectiiConventiiFolosite(*company));
}
