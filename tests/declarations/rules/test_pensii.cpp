// The pension-fund declaration's builds over plain data: the persons' rows and the employer's
// row with the worked numbers of the rules.

#include <cifrelegetest.h>
#include <pensii/pensii.h>

#include <gtest/gtest.h>

using namespace zv::declarations;
using zv::rtl::Decimal;

namespace {

// Fills a full-time row (8 of 8 hours) in section 1 with id 1 and one fixed CNP, so a test sets
// just the fields it is about. Rows that must be told apart need their own idpers and cnp, as in
// the corrections test.
RandPensii persoana(const char *nume, std::int64_t salbrut, int grupamunca = 0)
{
    RandPensii r;
    r.nume = QString::fromLatin1(nume);
    r.prenume = QStringLiteral("ION");
    r.cnp = QStringLiteral("1800101221144");
    r.idpers = 1;
    r.idsectie = 1;
    r.salbrut = salbrut;
    r.grupamunca = grupamunca;
    r.orepezi = 8;
    r.orenorma = 8;
    return r;
}

// These defaults come back in later expectations: the county code 12 as a_jud and in the
// contracts' register mark, the phone as the number 264123456. An eight-digit cui is declared as a
// company code, while a 13-digit one is declared as a CNP.
FirmaPensii firma(const char *cui = "18547290", const char *registru = "J40/1234/2005")
{
    FirmaPensii f;
    f.cui = QString::fromLatin1(cui);
    f.numefirma = QStringLiteral("ALFA");
    f.prefix = 1;
    f.sufix = 1;
    f.registrucomertului = QString::fromLatin1(registru);
    f.judet = QStringLiteral("Cluj");
    f.codJudet = QStringLiteral("12");
    f.telefon = QStringLiteral("0264-123456");
    f.sector = QStringLiteral("0");
    return f;
}

// Runs the insured persons' step, always for the default employer; a test that needs another
// employer has to call the build itself. With the default parameters the expectations count on 21
// working days in the month.
DeclaratiePensii construieste(const QList<RandPensii> &r, const OptiuniPensii &o = {}, const ParametriPensii &p = {},
                              const QHash<qint64, int> &sectii = {}, const QHash<qint64, CorectiePensii> &corectii = {},
                              int luna = 1, int anul = 2011)
{
    ParametriPensii q = p;
    // The law's figures are filled in on a copy, and just when the caller left them empty, so a
    // test can change other parameters without having to supply the figures too.
    if (q.cifre.gol())
        q.cifre = zv::test::cifreLegeDinPasi();
    return calculeazaAsiguratiiPensii(r, {}, sectii, corectii, q, o, luna, anul, firma());
}

// Runs the employer's step on a declaration that construieste has already built. The month and
// year are given again here and are independent of the first step, which lets a test date the
// employer's row alone.
QVariantMap angajator(const DeclaratiePensii &d, const OptiuniPensii &o = {}, const ParametriPensii &p = {}, int luna = 1,
                      int anul = 2011, std::int64_t sumait = 0, const FirmaPensii &f = firma())
{
    ParametriPensii q = p;
    if (q.cifre.gol())
        q.cifre = zv::test::cifreLegeDinPasi();
    // The false marks an employees' declaration; the contracts test passes true in this place.
    return calculeazaAngajatorulPensii(d, f, q, o, false, sumait, luna, anul);
}

} // namespace

// Exactly one of cm, cv and pe is set for each person. A pensioner gets pe and another part-time
// person gets cv, both equal to the hours, except that one hour gives 9 in pe and 8 in cv. Without
// a pension, 8 or more hours give cm 1.
TEST(Pensii, ContractCodes)
{
    const struct {
        bool pensionar;
        int orepezi, orenorma;
        int cm, cv, pe;
    } cases[] = {
        {true, 1, 8, 0, 0, 9}, {true, 8, 8, 0, 0, 8}, {true, 6, 8, 0, 0, 6},
        {false, 1, 8, 0, 8, 0}, {false, 4, 8, 0, 4, 0}, {false, 8, 8, 1, 0, 0}, {false, 9, 8, 1, 0, 0},
    };
    for (const auto &c : cases) {
        RandPensii r = persoana("POP", 1000);
        r.pensionar = c.pensionar;
        r.orepezi = c.orepezi;
        r.orenorma = c.orenorma;
        // value(0) gives an empty map when no row was built, so that failure shows up at the norma
        // check instead of as an index out of range.
        const QVariantMap a = construieste({r}).randuri.value(0);
        EXPECT_EQ(a["cm"].toInt(), c.cm) << c.orepezi << c.pensionar;
        EXPECT_EQ(a["cv"].toInt(), c.cv) << c.orepezi << c.pensionar;
        EXPECT_EQ(a["pe"].toInt(), c.pe) << c.orepezi << c.pensionar;
        // a person not in the personnel table is held to 8 hours
        EXPECT_EQ(a["norma"].toInt(), 8);
    }
}

// The work group picks the keys that receive the days, the income and the benefit days: ss, tvs
// and pps for group 1, dd, tvd and ppd for group 2, nn, tvn and pp for group 0. With 18 days of
// zilecfs, 21 - 18 - 5 would be -2, and the days stop at 0.
TEST(Pensii, DaysAndIncomeByWorkGroup)
{
    const struct {
        int grupa, zilecfs, zileCm;
        const char *days, *income, *benefitDays;
        int expectedDays;
        bool ppEmpty;
    } cases[] = {
        {1, 1, 5, "ss", "tvs", "pps", 15, true},   // 20 days worked, 5 sick
        {1, 18, 5, "ss", "tvs", "pps", 0, true},   // 3 days worked, 5 sick
        {2, 1, 5, "dd", "tvd", "ppd", 15, true},
        {0, 1, 5, "nn", "tvn", "pp", 15, false},
    };
    for (const auto &c : cases) {
        RandPensii r = persoana("POP", 1500, c.grupa);
        r.zilecfs = c.zilecfs;
        r.zilecmu = c.zileCm;
        r.suma_cmu = 300;
        r.indcs = 2;
        // The map is const so that reading a key with [] does not insert it; otherwise the
        // contains checks below could find a key that the test itself had added.
        const QVariantMap a = construieste({r}).randuri.value(0);
        EXPECT_EQ(a[c.days].toInt(), c.expectedDays) << c.grupa;
        // The sick pay is taken out of the gross pay: 1500 - 300 = 1200.
        EXPECT_EQ(a[c.income].toInt(), 1200) << c.grupa;
        EXPECT_EQ(a[c.benefitDays].toInt(), c.zileCm) << c.grupa;
        EXPECT_EQ(a["tv"].toInt(), 1200);
        // Unlike the group's days, tt keeps the sick days: in the first case it is 20 while ss is
        // 15.
        EXPECT_EQ(a["tt"].toInt(), 21 - c.zilecfs);
        EXPECT_EQ(a.contains("pp"), !c.ppEmpty) << c.grupa;
        // indcs is set on every row here, yet it reaches the output for group 1 alone.
        EXPECT_EQ(a.contains("ind_cs"), c.grupa == 1);
    }
}

// Hours of absence become whole days of 8 hours, with a half rounded up: 12 / 8 = 1.5 takes off 2
// days, 11 / 8 = 1.375 takes off 1. For a full-time person the average days equal tt.
TEST(Pensii, UnjustifiedAbsenceAndTheDayShare)
{
    for (const auto &[hours, days] : {std::pair{12, 2}, std::pair{11, 1}}) {
        RandPensii r = persoana("POP", 1000);
        r.orenemotivate = hours;
        const DeclaratiePensii d = construieste({r});
        EXPECT_EQ(d.randuri[0]["tt"].toInt(), 21 - days) << hours;
        EXPECT_EQ(d.totaluri.zileMedii, Decimal(21 - days));
    }
}

// Section 1 is given type 2, which turns cm into 3 and clears the days, while the 1000 of income
// stays in tvn. The excluded person adds nothing to the average days either.
TEST(Pensii, ExcludedPersonsKeepTheirIncomeButNoDays)
{
    RandPensii r = persoana("POP", 1000);
    const DeclaratiePensii d = construieste({r}, {}, {}, {{1, 2}});
    const QVariantMap a = d.randuri.value(0);
    EXPECT_EQ(a["cm"].toInt(), 3);
    EXPECT_EQ(a["tt"].toInt(), 0);
    EXPECT_EQ(a["nn"].toInt(), 0);
    EXPECT_EQ(a["tvn"].toInt(), 1000);
    EXPECT_TRUE(d.totaluri.zileMedii.isZero());
    // the universities' rule: the staff type decides instead of the section
    ParametriPensii p;
    p.tipsalarizare = 3;
    r.tipcadru = 4;
    EXPECT_EQ(construieste({r}, {}, p).randuri[0]["cm"].toInt(), 3);
    r.tipcadru = 1;
    // The same section type 2 is passed again and must be ignored under tipsalarizare 3, because
    // staff type 1 is an ordinary contract.
    EXPECT_EQ(construieste({r}, {}, p, {{1, 2}}).randuri[0]["cm"].toInt(), 1);
}

// The three persons have 21, 7 and 0 days of technical unemployment out of 21. The normal
// declaration keeps the last two and the special one keeps the first two, so a person with a
// partly idle month stands in both.
TEST(Pensii, TechnicalUnemployment)
{
    RandPensii idle = persoana("POP", 1000);
    idle.zile_st = Decimal(21);
    RandPensii some = persoana("ION", 1000);
    some.zile_st = Decimal(7);
    some.cas = 50;
    RandPensii none = persoana("DAN", 1000);
    // the normal declaration leaves out the whole month of technical unemployment
    EXPECT_EQ(construieste({idle, some, none}).randuri.size(), 2);
    OptiuniPensii o;
    o.somajTehnic = true;
    const DeclaratiePensii d = construieste({idle, some, none}, o);
    ASSERT_EQ(d.randuri.size(), 2);
    const QVariantMap a = d.randuri[1];
    EXPECT_EQ(a["cm"].toInt(), 5);
    EXPECT_EQ(a["tt"].toInt(), 7);
    EXPECT_EQ(a["nn"].toInt(), 7);
    EXPECT_EQ(a["tvn"].toInt(), 200); // 7 x 600 / 21
    EXPECT_EQ(a["tv"].toInt(), 200);
    // The contribution of 50 on the row is not carried over into this declaration.
    EXPECT_EQ(a["casat"].toInt(), 0);
    // The letter of the register prefix J40 gives way to a star.
    EXPECT_EQ(d.registru.rj, "*40");
    const QVariantMap e = angajator(d, o);
    // The idle person counts 21 x 600 / 21 = 600 and the other one 200.
    EXPECT_EQ(e["fs"].toInt(), 800);
    EXPECT_EQ(e["fsn"].toInt(), 800);
    for (const char *c : {"casan", "casvir", "caambp", "fambpv", "datorat", "pcambp", "cass"})
        EXPECT_EQ(e[c].toInt(), 0) << c;
    EXPECT_EQ(e["rj"].toString(), "*40");
}

// Up to July 2008 both benefit sums bear the 5.5 %: 200 gives 11. From August one of them drops
// out, and 100 gives 5.5.
TEST(Pensii, HealthOnBenefitsBeforeAndAfterAugust2008)
{
    RandPensii r = persoana("POP", 1000);
    r.suma_cmr = 100;
    r.suma_cmru = 100;
    EXPECT_EQ(construieste({r}, {}, {}, {}, {}, 7, 2008).totaluri.cassPrestatii, 11);
    EXPECT_EQ(construieste({r}, {}, {}, {}, {}, 8, 2008).totaluri.cassPrestatii, 6); // 5.5 rounded
}

// A corrective build with no marks gives no rows at all. The marks are keyed by idpers, hence the
// second id; they also carry the correction's type and the former name and CNP.
TEST(Pensii, CorrectionsListOnlyTheMarkedPersons)
{
    RandPensii a = persoana("POP", 1000);
    RandPensii b = persoana("ION", 2000);
    b.idpers = 2;
    b.cnp = QStringLiteral("2800101221145");
    OptiuniPensii o;
    o.rectificativa = true;
    EXPECT_TRUE(construieste({a, b}, o).randuri.isEmpty());
    const DeclaratiePensii d =
        construieste({a, b}, o, {}, {}, {{2, CorectiePensii{true, QStringLiteral("M"), QStringLiteral("VECHI"), QStringLiteral("5")}}});
    ASSERT_EQ(d.randuri.size(), 1);
    EXPECT_EQ(d.randuri[0]["nume"].toString(), "ION ION");
    EXPECT_EQ(d.randuri[0]["tipd"].toString(), "R");
    EXPECT_EQ(d.randuri[0]["tipr"].toString(), "M");
    EXPECT_EQ(d.randuri[0]["numeant"].toString(), "VECHI");
    EXPECT_EQ(d.randuri[0]["cnpant"].toLongLong(), 5);
    // the totals still cover everyone
    EXPECT_EQ(d.totaluri.baze[2], 3000);
    EXPECT_EQ(angajator(d, o)["tipd"].toString(), "R");
    // In a normal declaration tipd is one space, not an empty text.
    EXPECT_EQ(angajator(construieste({a})).value("tipd").toString(), " ");
}

TEST(Pensii, EmployerAmounts)
{
    RandPensii special = persoana("POP", 1000, 1);
    RandPensii normal = persoana("ION", 10000);
    DeclaratiePensii d = construieste({special, normal});
    QVariantMap e = angajator(d);
    // The rates differ by work group: 1000 x 29.5 % and 10000 x 19.5 %.
    EXPECT_EQ(e["casan"].toInt(), 2245); // 295 + 1950
    EXPECT_EQ(e["fs"].toInt(), 11000);
    EXPECT_EQ(e["fss"].toInt(), 1000);
    EXPECT_EQ(e["fsn"].toInt(), 10000);
    // 0.4 % of the whole 11000. The flag datorat below is 1 when this amount is due and 0 when it
    // is not.
    EXPECT_EQ(e["caambp"].toInt(), 44);
    EXPECT_EQ(e["datorat"].toInt(), 1);
    // The prefix and suffix numbers 1 of the employer expand to the legal form around the plain
    // name ALFA.
    EXPECT_EQ(e["den"].toString(), "S.C. ALFA S.R.L.");
    EXPECT_EQ(e["telefon"].toLongLong(), 264123456);
    EXPECT_EQ(e["a_jud"].toString(), "12");
    EXPECT_EQ(e["rj"].toString(), "J40");
    EXPECT_EQ(e["rn"].toInt(), 1234);
    // the work-accident fund's minimum of one leu, and none without a rate
    d = construieste({persoana("POP", 100)});
    EXPECT_EQ(angajator(d)["caambp"].toInt(), 1);
    ParametriPensii p;
    // With a zero rate the minimum must not apply, or the employer would owe one leu for nothing.
    // The rows built above are reused, as the rate matters in the employer's step.
    p.procentfambp = Decimal();
    e = angajator(d, {}, p);
    EXPECT_EQ(e["caambp"].toInt(), 0);
    EXPECT_EQ(e["datorat"].toInt(), 0);
    // the sick-leave bases enter the fund's base from 2008 on
    RandPensii withPlus = persoana("POP", 1000);
    withPlus.plusbazacas = 1000;
    // The row itself is built for 2011; the employer's step alone sees the year. At 0.4 %, 2007
    // counts the pay of 1000 and gives 4, and 2008 adds the other 1000 and gives 8.
    EXPECT_EQ(angajator(construieste({withPlus}), {}, {}, 1, 2007)["caambp"].toInt(), 4);
    e = angajator(construieste({withPlus}), {}, {}, 1, 2008);
    EXPECT_EQ(e["caambp"].toInt(), 8);
    EXPECT_EQ(e["casan_cm"].toInt(), 195);
    EXPECT_EQ(e["tbass"].toInt(), 1000);
    EXPECT_EQ(e["tbass_n"].toInt(), 1000);
    // death aid and the accident benefits
    RandPensii death = persoana("POP", 10000);
    death.ajutordeces = 300;
    // These 200 leave the contribution base, which falls to 9800, and then reduce what is owed to
    // the accident fund.
    death.suma_cmr = 200;
    e = angajator(construieste({death}), {}, {}, 1, 2011, 1000);
    EXPECT_EQ(e["nrcazd"].toInt(), 1);
    EXPECT_EQ(e["sumad"].toInt(), 300);
    EXPECT_EQ(e["casvir"].toInt(), 1911 - 300); // 9800 x 19.5 %
    EXPECT_EQ(e["contr_cm"].toInt(), 9);         // 1000 x 0.85 %
    EXPECT_EQ(e["cass145a"].toInt(), 11);
    // 39 is 0.4 % of 9800. The benefits, the health contribution on them (200 x 5.5 % = 11) and
    // the leave contribution are taken off without a floor, so the amount becomes -181.
    EXPECT_EQ(e["fambpv"].toInt(), 39 - 200 - 11 - 9);
}

// The payment falls in the month after the declared one, so December 2009 rolls over to January
// 2010 unless lichidareainluna keeps it in December. A 13-digit employer code fills cnpa and
// leaves cf at 0.
TEST(Pensii, PaymentDateAndEmployerCode)
{
    FirmaPensii f = firma("1800101221144", "");
    f.ziualichidarii = 10;
    const DeclaratiePensii d = calculeazaAsiguratiiPensii({persoana("POP", 1000)}, {}, {}, {}, {}, {}, 12, 2009, f);
    const QVariantMap e = angajator(d, {}, {}, 12, 2009, 0, f);
    EXPECT_EQ(e["dczz"].toInt(), 10);
    EXPECT_EQ(e["dcll"].toInt(), 1);
    EXPECT_EQ(e["dcaa"].toInt(), 2010);
    EXPECT_EQ(e["cf"].toLongLong(), 0);
    EXPECT_EQ(e["cnpa"].toLongLong(), 1800101221144LL);
    // An empty register leaves a null value here, not a zero.
    EXPECT_FALSE(e["rn"].isValid());
    EXPECT_EQ(d.randuri[0]["cnpa"].toLongLong(), 1800101221144LL);
    EXPECT_FALSE(d.randuri[0].contains("rj"));
    f.lichidareainluna = true;
    EXPECT_EQ(angajator(d, {}, {}, 12, 2009, 0, f)["dcll"].toInt(), 12);
}

// Spaces around the parts are dropped. An empty text is accepted and gives zeros, but other
// separators, a letter in the number or a missing year are refused.
TEST(Pensii, TradeRegister)
{
    const RegistruComert r = imparteRegistrul(QStringLiteral("J40/ 1234 /2005"));
    EXPECT_EQ(r.rj, "J40");
    EXPECT_EQ(r.rn, 1234);
    EXPECT_EQ(r.ra, 2005);
    EXPECT_EQ(imparteRegistrul(QString()).rn, 0);
    for (const char *bad : {"J40-1234-2005", "J40/12a/2005", "J40/1234"})
        EXPECT_THROW(imparteRegistrul(QString::fromLatin1(bad)), BuildRefused) << bad;
}

TEST(Pensii, NoWorkingDaysIsRefused)
{
    ParametriPensii p;
    p.zilelucratoare = 0;
    EXPECT_THROW(construieste({persoana("POP", 1000)}, {}, p), BuildRefused);
    // The contracts' build refuses too, even with no payments in the list.
    EXPECT_THROW(calculeazaConventiilePensii({}, p, 1, 2011, firma()), BuildRefused);
}

// The third payment has no contribution and is left out of the rows and of the sums, so its empty
// CNP does no harm. Payment type 1 becomes cm 7 and type 2 becomes cm 6.
TEST(Pensii, Contracts)
{
    const QList<PlataConventie> plati = {
        {QStringLiteral("POP"), QStringLiteral("ION"), QStringLiteral("1800101221144"), 1, Decimal(10), 1000, 105},
        {QStringLiteral("DAN"), QStringLiteral("ION"), QStringLiteral("1700101123450"), 2, Decimal(5), 500, 52},
        {QStringLiteral("ZERO"), QStringLiteral("ION"), QString(), 1, Decimal(5), 500, 0},
    };
    ParametriPensii p;
    p.zilelucratoare = 20;
    DeclaratiePensii d = calculeazaConventiilePensii(plati, p, 1, 2011, firma());
    ASSERT_EQ(d.randuri.size(), 2);
    EXPECT_EQ(d.registru.rj, "$40");
    EXPECT_EQ(d.randuri[0]["cm"].toInt(), 7);
    EXPECT_EQ(d.randuri[1]["cm"].toInt(), 6);
    EXPECT_EQ(d.randuri[0]["tt"].toInt(), 10);
    EXPECT_EQ(d.randuri[0]["tvn"].toInt(), 1000);
    EXPECT_EQ(d.randuri[0]["casat"].toInt(), 105);
    EXPECT_EQ(d.randuri[0]["rn"].toInt(), 1234);
    EXPECT_FALSE(d.randuri[0].contains("cnpa"));
    p.cifre = zv::test::cifreLegeDinPasi();
    QVariantMap e = calculeazaAngajatorulPensii(d, firma(), p, {}, true, 0, 1, 2011);
    // The average is (10 + 5) / 20 days. Comparing as Decimal keeps the check free of how the
    // number is written, such as trailing zeros.
    EXPECT_EQ(Decimal::fromString(e["nrm"].toString()), Decimal::fromString(u"0.75"));
    EXPECT_EQ(e["fs"].toInt(), 1500);
    EXPECT_EQ(e["cass"].toInt(), 157);
    for (const char *c : {"casan", "casvir", "caambp", "fambpv", "datorat"})
        EXPECT_EQ(e[c].toInt(), 0) << c;
    // a register prefix of one letter takes the county's code
    d = calculeazaConventiilePensii(plati, p, 1, 2011, firma("18547290", "F/12/2001"));
    EXPECT_EQ(d.registru.rj, "$12");
    d = calculeazaConventiilePensii(plati, p, 1, 2011, firma("18547290", ""));
    EXPECT_EQ(d.registru.rj, "$12");
    EXPECT_EQ(d.randuri[0]["rn"].toInt(), 0);
    FirmaPensii noCounty = firma("18547290", "");
    noCounty.codJudet.clear();
    d = calculeazaConventiilePensii(plati, p, 1, 2011, noCounty);
    EXPECT_EQ(d.registru.rj, "$");
    // With neither a register nor a county code the lone $ stays in the declaration's register,
    // and the rows omit the key.
    EXPECT_FALSE(d.randuri[0].contains("rj"));
    e = calculeazaAngajatorulPensii(d, noCounty, p, {}, true, 0, 1, 2011);
    EXPECT_FALSE(e["rn"].isValid());
    EXPECT_EQ(e["a_jud"].toString(), "161");
}
