/*
 * Checks the figures of the unemployment declaration on pay rows made by hand.
 * calculeazaCapitolul1 turns pay rows, contracts and corrections into declaration rows with
 * totals; calculeazaCapitolul2 turns such a chapter, the company's data and the subsidies into a
 * map of fields. The chapter 1 tests take ordinary rows from rand, change the fields they are
 * about and pass them through build, which fixes the month and the tax code. The chapter 2 test
 * fills its input chapter by hand, so it doesn't lean on the chapter 1 rules.
 */
#include <somaj/somaj.h>

#include <gtest/gtest.h>

using namespace zv::declarations;
using zv::rtl::Decimal;

namespace {

// Stands for a full month: 168 is 8 hours on each of 21 days. The contribution somaj is passed in
// ready-made, not derived from baza.
RandPlataSomaj rand(const char *nume, const char *cnp, std::int64_t baza, std::int64_t somaj)
{
    RandPlataSomaj r;
    r.nume = QString::fromLatin1(nume);
    r.prenume = QStringLiteral("ION");
    r.cnp = QString::fromLatin1(cnp);
    r.baza_somaj = baza;
    r.somaj = somaj;
    r.orepezi = 8;
    r.orenorma = 8;
    r.norma_somaj = 168;
    return r;
}

// The default parameters give 21 working days. The code is passed with a space on each side, so
// the expected cf also covers the trimming.
Capitolul1 build(const QList<RandPlataSomaj> &rows, const OptiuniSomaj &o = {}, const ParametriSomaj &p = {},
                 const QList<ContractSomaj> &contracts = {}, const QHash<qint64, CorectieSomaj> &corrections = {})
{
    return calculeazaCapitolul1(rows, contracts, corrections, p, o, 3, 2011, QStringLiteral(" 18547290 "));
}

TEST(UnemploymentChapter1, ThePersonsRowWithTheDefaults)
{
    // The spaces around the CNP must not reach the number. The 200 hours set below exceed the norm
    // of 168, so noel keeps 200 and nos, 168 − 200, stops at 0.
    RandPlataSomaj r = rand("POP", " 1800101221144 ", 1500, 8);
    r.zile_st = 3;
    r.norma_somaj = 200;
    const Capitolul1 c = build({r});
    ASSERT_EQ(c.randuri.size(), 1);
    const RandCap1 &x = c.randuri[0];
    EXPECT_EQ(x.ln, 3);
    EXPECT_EQ(x.ad, 2011);
    EXPECT_EQ(x.cf, 18547290);
    EXPECT_EQ(x.cnp, 1800101221144LL);  // thirteen digits, none lost
    EXPECT_EQ(x.nume, "POP ION");
    EXPECT_EQ(x.tc, "1");
    EXPECT_EQ(x.nol, 168);  // 8 h × 21 days
    EXPECT_EQ(x.noel, 200);
    EXPECT_EQ(x.nos, 0);  // never negative
    EXPECT_EQ(x.bc, 1500);
    EXPECT_EQ(x.cid, 8);
    EXPECT_EQ(x.ta, 1);
    EXPECT_EQ(x.nosst, 24);
    EXPECT_EQ(x.nzsst, 3);
    EXPECT_EQ(x.sb, 86);  // 3 × 600 / 21 = 85.71
    EXPECT_TRUE(x.rec.isEmpty());
    EXPECT_EQ(c.totaluri.fs1, 1500);
    EXPECT_EQ(c.totaluri.ni, 1);
    EXPECT_EQ(c.totaluri.tcid, 8);
}

TEST(UnemploymentChapter1, ContractTypeAndGuaranteeClass)
{
    // tc follows from norm and daily hours together: equal hours give one code for the norm (7/7
    // gives 10), fewer hours another (7/4 gives 3). A norm of 4, or more hours than the norm as in
    // 8/9, gives an empty code. ta becomes 2 for a public servant or when the guarantee rate is 0.
    const struct {
        int norma, pezi;
        bool publicServant;
        const char *guarantee;
        const char *tc;
        int ta;
    } cases[] = {
        {8, 8, false, "0.25", "1", 1}, {8, 4, false, "0.25", "2", 1}, {7, 7, false, "0.25", "10", 1},
        {7, 4, false, "0.25", "3", 1}, {6, 6, true, "0.25", "11", 2},  {6, 2, false, "0", "4", 2},
        {4, 4, false, "0.25", "", 1},  {8, 9, false, "0.25", "", 1},
    };
    for (const auto &c : cases) {
        RandPlataSomaj r = rand("A", "1800101221144", 1000, 5);
        r.orenorma = c.norma;
        r.orepezi = c.pezi;
        r.efunctionarpublic = c.publicServant;
        ParametriSomaj p;
        p.procentgarantare = Decimal::fromString(QString::fromLatin1(c.guarantee));
        const Capitolul1 out = build({r}, {}, p);
        EXPECT_EQ(out.randuri[0].tc, c.tc) << c.norma << "/" << c.pezi;
        EXPECT_EQ(out.randuri[0].ta, c.ta) << c.norma << "/" << c.pezi;
        EXPECT_EQ(out.totaluri.fs1 + out.totaluri.fs2, 1000);
        EXPECT_EQ(c.ta == 1 ? out.totaluri.fs1 : out.totaluri.fs2, 1000);
    }
}

// noel is timp + plora cut off at nol, but not below timp itself: 160 + 20 = 180 becomes 168,
// while 200 stays 200. nos is the rest up to nol, as in 168 − 120 = 48.
TEST(UnemploymentChapter1, HoursPaidByTheHourAreWorkedHours)
{
    // 8 h x 21 days = 168 hours of norm
    const struct {
        int timp, plora, noel, nos;
    } cases[] = {
        {0, 20, 20, 148},   // paid only by the hour
        {100, 20, 120, 48}, // time work and hourly pay
        {160, 20, 168, 0},  // within the norm
        {200, 20, 200, 0},  // the time work already above the norm stays
        {168, 0, 168, 0},
    };
    for (const auto &c : cases) {
        RandPlataSomaj r = rand("A", "1800101221144", 500, 3);
        r.norma_somaj = c.timp;
        r.oreplora = c.plora;
        const Capitolul1 out = build({r});
        ASSERT_EQ(out.randuri.size(), 1);
        EXPECT_EQ(out.randuri[0].nol, 168) << c.timp << "+" << c.plora;
        EXPECT_EQ(out.randuri[0].noel, c.noel) << c.timp << "+" << c.plora;
        EXPECT_EQ(out.randuri[0].nos, c.nos) << c.timp << "+" << c.plora;
    }
}

TEST(UnemploymentChapter1, WhoIsLeftOut)
{
    // A contribution of 0 alone doesn't keep a person out; that takes faraSumeNule, which also
    // keeps the base of 1000 out of fs1.
    RandPlataSomaj none = rand("A", "1800101221144", 1000, 0);
    RandPlataSomaj notPaying = rand("B", "2800101221145", 900, 9);
    notPaying.platestesomaj = false;
    EXPECT_EQ(build({none, notPaying}).randuri.size(), 1);
    OptiuniSomaj o;
    o.faraSumeNule = true;
    const Capitolul1 c = build({none, notPaying}, o);
    EXPECT_TRUE(c.randuri.isEmpty());
    EXPECT_EQ(c.totaluri.ni, 0);
    EXPECT_EQ(c.totaluri.fs1, 0);
}

TEST(UnemploymentChapter1, MergingTheRowsOfOneCnp)
{
    RandPlataSomaj first = rand("A", "1800101221144", 1000, 5);
    RandPlataSomaj second = rand("A", "1800101221144", 700, 4);
    // Merging caps the summed hours at nol, unlike a single row, where 200 hours stay 200.
    second.norma_somaj = 40;
    ParametriSomaj p;
    p.procentsomajangajat = Decimal::fromString(u"0.5");
    const Capitolul1 off = build({first, second}, {}, p);
    EXPECT_EQ(off.randuri.size(), 2);
    OptiuniSomaj o;
    o.asiguratUnic = true;
    const Capitolul1 on = build({first, second}, o, p);
    ASSERT_EQ(on.randuri.size(), 1);
    EXPECT_EQ(on.randuri[0].noel, 168);  // 168 + 40 capped at nol
    EXPECT_EQ(on.randuri[0].nos, 0);
    EXPECT_EQ(on.randuri[0].bc, 1700);
    EXPECT_EQ(on.randuri[0].cid, 9);  // 1700 × 0.5 % = 8.5 → 9
    // ni still counts both pay rows, so it isn't the size of randuri.
    EXPECT_EQ(on.totaluri.ni, 2);
    EXPECT_EQ(on.totaluri.tcid, 9);
}

TEST(UnemploymentChapter1, CorrectionCodes)
{
    QHash<qint64, CorectieSomaj> corrections;
    const struct {
        const char *code;
        std::int64_t somaj;
        bool zeroed;
    } cases[] = {{"S", 8, true}, {"C", 8, true}, {"C", 0, false}, {"M", 8, false}, {"A", 8, false}};
    QList<RandPlataSomaj> rows;
    for (int i = 0; i < 5; ++i) {
        // Each i gives a different CNP, so these are five persons. The temporary byte array lives
        // until the call ends, long enough for rand to copy the text.
        RandPlataSomaj r = rand("P", QString::number(1800101221140LL + i).toLatin1().constData(), 1000, cases[i].somaj);
        r.idpers = i + 1;
        r.zile_st = 2;
        rows << r;
        corrections.insert(i + 1, {true, QString::fromLatin1(cases[i].code)});
    }
    RandPlataSomaj unmarked = rand("Q", "2800101221145", 500, 3);
    unmarked.idpers = 99;
    rows << unmarked;
    OptiuniSomaj o;
    o.rectificativa = true;
    ContractSomaj contract{"C", "D", "1700101123450", 1, 20, 300, 2};
    const Capitolul1 c = build(rows, o, {}, {contract}, corrections);
    ASSERT_EQ(c.randuri.size(), 5);  // the unmarked person and the contract make no row
    for (int i = 0; i < 5; ++i) {
        const RandCap1 &r = c.randuri[i];
        EXPECT_EQ(r.rec, cases[i].code) << i;
        // A zeroed row keeps its place and its code. For C this depends on the contribution: 8 is
        // zeroed, 0 is not.
        EXPECT_EQ(r.bc == 0 && r.cid == 0 && r.nol == 0 && r.noel == 0 && r.nosst == 0 && r.sb == 0, cases[i].zeroed) << i;
    }
    // every person counts; "S" is taken off NI and out of the head counts
    EXPECT_EQ(c.totaluri.ni, 6 - 1 + 1);
    // Totals cover the month as paid, not the rows written: 5 × 1000 from the marked persons,
    // zeroed ones included, plus 500 from the unmarked one. Likewise the contract adds its 2 to
    // tcidacc without having a row.
    EXPECT_EQ(c.totaluri.fs1, 5500);
    EXPECT_EQ(c.totaluri.tcidacc, 2);
    EXPECT_EQ(c.totaluri.numarati.size(), 5);
}

TEST(UnemploymentChapter1, ContractsAndExemptions)
{
    RandPlataSomaj exempt = rand("A", "1800101221144", 2000, 10);
    exempt.tasca = 2;
    // The last four values are the kind, the hours, the base and the contribution. Kind 1 gives tc
    // 99 and kind 3 gives 98; the hours fill both nol and noel.
    const QList<ContractSomaj> contracts = {{"C", "D", "1700101123450", 1, 20, 300, 2}, {"E", "F", "2700101123451", 3, 5, 100, 1}};
    const Capitolul1 c = build({exempt}, {}, {}, contracts);
    ASSERT_EQ(c.randuri.size(), 3);
    EXPECT_EQ(c.randuri[1].tc, "99");
    EXPECT_EQ(c.randuri[2].tc, "98");
    EXPECT_EQ(c.randuri[1].nol, 20);
    EXPECT_EQ(c.randuri[1].noel, 20);
    EXPECT_EQ(c.randuri[1].bc, 300);
    EXPECT_EQ(c.randuri[1].ta, 2);
    EXPECT_EQ(c.randuri[1].tasca, 1);
    EXPECT_EQ(c.totaluri.ni, 3);
    EXPECT_EQ(c.totaluri.tcidacc, 3);
    EXPECT_EQ(c.totaluri.fs2, 0);  // contracts enter no fund
    EXPECT_EQ(c.totaluri.exempt1, 2000);
    EXPECT_EQ(c.totaluri.ntasca, 1);
}

TEST(UnemploymentChapter1, RefusesWithoutWorkingDaysOrCnp)
{
    // sb divides by the working days, so a month with 0 of them is refused.
    ParametriSomaj p;
    p.zilelucratoare = 0;
    EXPECT_THROW(build({rand("A", "1800101221144", 1, 1)}, {}, p), BuildRefused);
    try {
        // A blank CNP counts as missing, like an empty one. The persons are gathered into one
        // message in row order.
        build({rand("POP", " ", 1, 1), rand("ION", "1800101221144", 1, 1), rand("DAN", "", 1, 1)});
        ADD_FAILURE();
    } catch (const BuildRefused &e) {
        EXPECT_EQ(e.message(), "Persoane fara CNP: POP ION, DAN ION");
    }
    EXPECT_THROW(build({rand("A", "18001X1221144", 1, 1)}), BuildRefused);
}

TEST(UnemploymentChapter2, ContributionsCountsAndBalance)
{
    Capitolul1 c;
    c.totaluri.fs1 = 10;
    c.totaluri.fs2 = 1000;
    RandCap1 a, b, contract;
    // a and b share a CNP, so they are one person. na comes to 1 although the four rows hold three
    // different CNPs: neither the contract row nor unset, whose tc is not assigned, adds to it.
    a.tc = "1", a.cnp = 1800101221144LL, a.ta = 1;
    b.tc = "2", b.cnp = 1800101221144LL, b.ta = 2;
    contract.tc = "99", contract.cnp = 1700101123450LL, contract.ta = 2;
    RandCap1 unset;
    unset.cnp = 2800101221145LL;
    c.randuri = {a, b, contract, unset};
    FirmaSomaj f;
    // Thirteen digits go to cnpa and leave cf at 0; the eight digits further down do the opposite.
    f.cui = "1800101221144";
    f.prefix = 0;
    f.numefirma = "ALFA";
    f.sufix = 1;
    f.telefon = "  ";
    f.sector = "";
    const QVariantMap v = calculeazaCapitolul2(c, f, {}, false, std::nullopt, {{"sub80rec", 5}, {"sub172rec", 1000}, {"sub80res", 7}});
    EXPECT_EQ(v["den"].toString(), "ALFA S.R.L.");  // "Altele" writes no word
    EXPECT_EQ(v["cf"].toLongLong(), 0);
    EXPECT_EQ(v["cnpa"].toLongLong(), 1800101221144LL);
    EXPECT_EQ(v["cad1"].toLongLong(), 1);   // 0.2 → minimum 1
    EXPECT_EQ(v["cad2"].toLongLong(), 23);  // 22.5 → 23
    EXPECT_EQ(v["tcad"].toLongLong(), 24);
    EXPECT_EQ(v["na"].toInt(), 1);
    EXPECT_EQ(v["nta"].toInt(), 1);
    EXPECT_FALSE(v.contains("tel"));
    EXPECT_FALSE(v.contains("numea"));
    EXPECT_EQ(v["sect"].toString(), "0");
    EXPECT_EQ(v["rec"].toString(), " ");
    EXPECT_EQ(v["ssrr"].toLongLong(), 5);  // the L.72/2007 pair is not deducted
    // 24 − 5 = 19: sub80res plays no part while something is left to pay.
    EXPECT_EQ(v["rp"].toLongLong(), 19);
    EXPECT_EQ(v["ri"].toLongLong(), 0);

    // deductions above the contributions: the refunds
    const QVariantMap w = calculeazaCapitolul2(c, f, {}, true, SemnatarSomaj{"POP", "ION", "DIRECTOR"},
                                               {{"sub80rec", 30}, {"sub80res", 7}, {"sub17bres", 3}, {"sub172res", 100}});
    // 24 − 30 falls below 0, so nothing is due and ri takes the refunds, 7 + 3, without sub172res.
    EXPECT_EQ(w["rp"].toLongLong(), 0);
    EXPECT_EQ(w["ri"].toLongLong(), 10);
    EXPECT_EQ(w["rec"].toString(), "M");
    EXPECT_EQ(w["numea"].toString(), "POP");
    EXPECT_EQ(w["na"].toInt(), 0);  // correction mode counts the counted persons only

    const FirmaSomaj eight{" 18547290 ", 1, 1};
    const QVariantMap e = calculeazaCapitolul2({}, eight, {}, false, std::nullopt, {});
    EXPECT_EQ(e["cf"].toLongLong(), 18547290);
    EXPECT_EQ(e["cnpa"].toLongLong(), 0);
    // The minimum of 1 needs a base above 0; an empty chapter owes nothing.
    EXPECT_EQ(e["cad1"].toLongLong(), 0);
}

} // namespace
