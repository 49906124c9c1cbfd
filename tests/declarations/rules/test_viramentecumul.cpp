// The group's transfers list from the consolidated record: the captions it sets, as a table.

#include <cifrelegetest.h>
#include <cumul/viramentecumul.h>
#include <somaj/somaj.h>

#include <gtest/gtest.h>

using namespace zv::declarations;
using zv::rtl::Decimal;

namespace {

ParametriListaCumul parametri()
{
    ParametriListaCumul p;
    p.cifre = zv::test::cifreLegeDinPasi();
    p.procentsomajangajator = Decimal::fromString(u"0.5");
    p.procentgarantare = Decimal::fromString(u"0.25");
    p.procentcasgrupa1 = Decimal(30);
    p.procentcasgrupa2 = Decimal(25);
    p.procentcasangajator = Decimal(20);
    p.procentcassangajator = Decimal(5);
    p.procentcassangajat = Decimal(10);
    p.procentfambp = Decimal(1);
    p.procentcci = Decimal(1);
    p.procentcomisionitm = Decimal::fromString(u"0.75");
    return p;
}

QString captions(const ListaViramenteCumulate &l, std::initializer_list<const char *> names)
{
    QStringList out;
    for (const char *n : names)
        out << l.figuri.text.value(QString::fromLatin1(n), QStringLiteral("?"));
    return out.join(QLatin1Char(','));
}

} // namespace

TEST(ConsolidatedTransfers, CaptionsOfTheList)
{
    struct Case {
        const char *what;
        QMap<QString, std::int64_t> record;
        int luna, anul;
        std::initializer_list<const char *> names;
        const char *expected;
    } cases[] = {
        {"base 99 at 0.5 % raised to 1; 100 gives 1", {{"BAZASOMAJ1", 99}, {"BAZASOMAJ2", 100}}, 3, 2009,
         {"q11", "q12", "q13", "q112", "QRLabel112", "QRLabel71"}, "0.5%,99,1,0.75%,100,1"},
        {"July 2008: the work-accident sick leave out of the health base, in A",
         {{"BAZASANATA", 1000}, {"SUMACMRU", 200}, {"SUMACMR", 100}, {"BAZAFAMBP", 10000}}, 7, 2008,
         {"q32", "q33", "QRLabel94", "QRLabel142", "QRLabel143", "QRLabel144"}, "1000,50,300,30,1,-31"},
        // a company's record of August 2008 holds its health base with the 200 already in it
        {"August 2008: the reverse", {{"BAZASANATA", 1200}, {"SUMACMRU", 200}, {"SUMACMR", 100}, {"BAZAFAMBP", 10000}}, 8, 2008,
         {"q32", "q33", "QRLabel94", "QRLabel142", "QRLabel143", "QRLabel144"}, "1200,60,300,10,1,-11"},
        {"a negative fund to transfer counts against the employer total",
         {{"BAZAFAMBP", 100}, {"SUMACMR", 500}}, 3, 2009, {"q43", "QRLabel144", "q81"}, "1,-554,-554"},
        {"C.C.I. equal to the benefits: to recover, 0", {{"BAZACCI", 1000}, {"PRESTATII", 10}}, 3, 2009,
         {"q53", "q531", "q532", "q533"}, "10,10,0,C.C.I. de recuperat"},
        {"C.C.I. at least 1 with work-accident sick leave", {{"SUMACMRU", 5}}, 3, 2009, {"q53", "q533", "q532"},
         "1,C.C.I. de virat,1"},
        {"pension by group, the sick-leave base with its parenthesis",
         {{"BAZACAS1", 100}, {"PLUSBAZA1", 10}, {"BAZACAS3", 1000}}, 3, 2009, {"q211", "q221", "q241", "q231", "q233", "q225"},
         "30%,100,10 ),33,200,233"},
        {"the deductions once: in TRETINERI and once in the general total",
         {{"RETINERI", 70}, {"SOM_ANG", 5}, {"CAS_ANG", 6}, {"SAN_COL", 7}, {"IMP_COL", 1}}, 3, 2009,
         {"TRETINERI", "s5", "c3", "q81", "TGENERAL"}, "70,11,8,0,89"},
        {"gross pay: all nine", {{"DUD_INCADR", 1}, {"PRIME", 2}, {"PLO", 4}, {"CUMUL", 8}, {"ALTE_DR", 16}}, 3, 2009,
         {"brut", "pl_ora", "cumul"}, "31,,"},
        {"what the record has no figures for is cleared", {}, 3, 2009,
         {"penalizari", "ajutor_deces", "sca1", "nrs", "cv5", "stim", "QRLabel2"}, ",,,,,,Martie - 2009"},
    };
    for (const Case &c : cases) {
        const ListaViramenteCumulate l = listaViramenteCumulate(c.record, parametri(), c.luna, c.anul, QStringLiteral("Martie"), false);
        EXPECT_EQ(captions(l, c.names), QString::fromLatin1(c.expected)) << c.what;
    }
    // the general total handed to the list leaves the deductions to its one line
    const ListaViramenteCumulate l = listaViramenteCumulate({{"RETINERI", 70}, {"SOM_ANG", 5}}, parametri(), 3, 2009, {}, false);
    EXPECT_EQ(l.retineri, 70);
    EXPECT_EQ(l.figuri.totalViramente, 5);
    EXPECT_EQ(l.totalGeneral, 75);
    EXPECT_TRUE(l.figuri.ascunse.contains(QStringLiteral("pl_ora")));
    EXPECT_TRUE(l.figuri.ascunse.contains(QStringLiteral("Datal")));
    ParametriListaCumul ore = parametri();
    ore.tipsalarizare = 1;
    const ListaViramenteCumulate o = listaViramenteCumulate({{"PLO", 4}, {"CUMUL", 8}}, ore, 3, 2009, {}, true);
    EXPECT_EQ(captions(o, {"pl_ora", "cumul", "brut"}), QStringLiteral("4,8,12"));
    EXPECT_FALSE(o.figuri.ascunse.contains(QStringLiteral("pl_ora")));
    EXPECT_FALSE(o.figuri.ascunse.contains(QStringLiteral("Datal")));
    // a month without working days: the reason, no list
    ParametriListaCumul zero = parametri();
    zero.zilelucratoare = 0;
    try {
        listaViramenteCumulate({}, zero, 3, 2009, {}, false);
        FAIL() << "listed";
    } catch (const BuildRefused &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("zile lucratoare")));
    }
}

TEST(ConsolidatedTransfers, TheGroupsContributionsAreTheSumsOfEachCompanysOwn)
{
    // two companies: work-accident rates of their own (0.5 % and 0.9 %), inspectorate bases each
    // rounded up on its own
    const QList<ViramenteFirma> firme = {
        {QStringLiteral("a"), {{"BAZAFAMBP", 3200}, {"BAZAITM", 5270}, {"BAZASOMAJ1", 3300}}, Decimal::fromString(u"0.5")},
        {QStringLiteral("b"), {{"BAZAFAMBP", 3100}, {"BAZAITM", 5270}, {"BAZASOMAJ1", 3300}}, Decimal::fromString(u"0.9")},
    };
    const ListaViramenteCumulate l = listaViramenteGrup(firme, parametri(), 11, 2012, QStringLiteral("Noiembrie"), false);
    // bases summed; fund 16 + 28 = 44 (not 63 at the month's 1 %); commission 40 + 40 = 80 (not 79 on 10540);
    // unemployment R(16.5) + R(16.5) = 34 (not 33 on 6600)
    EXPECT_EQ(captions(l, {"q42", "q41", "q43", "q72", "q73", "q12", "q13"}), QStringLiteral("6300,0.5% / 0.9%,44,10540,80,6600,34"));
    EXPECT_EQ(l.figuri.totalViramente, 44 + 80 + 34);
    // a company whose record has no rate of its own: the work month's
    const ListaViramenteCumulate m = listaViramenteGrup(
        QList<ViramenteFirma>{{QStringLiteral("c"), {{"BAZAFAMBP", 3150}}, std::nullopt}}, parametri(), 11, 2012, {}, false);
    EXPECT_EQ(captions(m, {"q41", "q43"}), QStringLiteral("1%,32"));
}

TEST(ConsolidatedTransfers, OneCompanysListIsItsOwnTransfersList)
{
    // a company with employer-borne (200) and fund-borne (100) work-accident sick pay: its own
    // transfers list, the record it saves for the consolidation, and the group's list of that one
    // record show the same health base, health contribution and health on the benefits, in the
    // months either side of the law's two rules (the health base with the employer-borne pay from
    // August 2008 to December 2010; the benefits' health on the fund-borne pay from August 2008)
    zv::budget::ParametriViramente pv;
    pv.gasit = true;
    pv.cifre = zv::test::cifreLegeDinPasi();
    pv.zileLucratoare = 21;
    pv.procentCassAngajator = Decimal(5);
    pv.procentCassAngajat = Decimal(10);
    pv.procentCci = Decimal(1);
    pv.procentFambp = Decimal(1);
    ParametriListaCumul pc = parametri();
    pc.procentcassangajator = pv.procentCassAngajator;
    pc.procentcassangajat = pv.procentCassAngajat;
    const struct {
        int luna, anul;
        const char *figuri; // q32, q33, QRLabel142
    } cases[] = {{7, 2008, "2000,100,30"}, {8, 2008, "2200,110,10"}, {12, 2010, "2200,110,10"}, {1, 2011, "2000,100,10"}};
    for (const auto &c : cases) {
        zv::budget::StareViramente s;
        s.an = c.anul;
        s.luna = c.luna;
        s.selectie.toateSectiile = true;
        zv::budget::RandViramente r;
        r.seflucrat = r.salbrut = Decimal(2300);
        r.asiguratCas = true;
        r.grupa = 3;
        r.bazaCas = r.bazaFambp = r.bazaSanatate = r.bazaCci = Decimal(2000);
        r.asiguratCci = true;
        r.sumaCmru = Decimal(200);
        r.sumaCmr = Decimal(100);
        zv::budget::AcumuleazaRand(s, r, 1, pv);
        zv::budget::CalculeazaSume(s, pv);
        const zv::budget::EticheteViramente proprie =
            zv::budget::FigurileListei(s, pv, {}, {}, QStringLiteral("Luna"));
        const QStringList names = {QStringLiteral("q32"), QStringLiteral("q33"), QStringLiteral("QRLabel142")};
        QStringList own;
        for (const QString &n : names)
            own << proprie.text.value(n, QStringLiteral("?"));
        EXPECT_EQ(own.join(QLatin1Char(',')), QString::fromLatin1(c.figuri)) << c.luna << "/" << c.anul;
        // the record as the consolidation reads it back from the company's file
        QMap<QString, std::int64_t> inregistrare;
        const QMap<QString, qint64> salvata = zv::budget::InregistrareViramente(s, {});
        for (auto it = salvata.cbegin(); it != salvata.cend(); ++it)
            inregistrare.insert(it.key(), it.value());
        const ListaViramenteCumulate grup = listaViramenteCumulate(inregistrare, pc, c.luna, c.anul, QStringLiteral("Luna"), false);
        EXPECT_EQ(captions(grup, {"q32", "q33", "QRLabel142"}), own.join(QLatin1Char(','))) << c.luna << "/" << c.anul;
    }
}
