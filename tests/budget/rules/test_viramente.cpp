// The transfer computation without a database: the sections a run covers, the sums of the rows by
// section type, the amounts with their period switches, the head-count warning, the figures of the
// list and the values of the transfer record.
#include <cifrelegetest.h>
#include <viramente.h>

#include <gtest/gtest.h>

using namespace zv::budget;
using zv::rtl::Decimal;

namespace {

// Builds states and pay rows by hand and checks the figures worked out from them. AcumuleazaRand
// adds rows to a StareViramente one at a time, CalculeazaSume then turns the collected bases into
// amounts, and FigurileListei and InregistrareViramente read the finished state. That order
// matters: the amounts depend on all the rows being in. The helpers below give one fixed set of
// percentages and a plain employee, and each test changes only the fields it is about. Decimals
// come from text so that rates such as 0.85 are exact.
Decimal d(const char *text) { return Decimal::fromString(QString::fromLatin1(text)); }

// Rates are in percent, not fractions: 5.2 on a base of 2000 gives 104. The 20 working days and
// the minimum wage of 600 are round numbers that keep the sick-leave shares easy to work out by
// hand.
ParametriViramente parametri()
{
    ParametriViramente p;
    p.gasit = true;
    p.cifre = zv::test::cifreLegeDinPasi();
    p.zileLucratoare = 20;
    p.procentSomajAngajator = d("0.5");
    p.procentGarantare = d("0.25");
    p.procentCasGrupa1 = d("30.8");
    p.procentCasGrupa2 = d("25.8");
    p.procentCasAngajator = d("20.8");
    p.procentCassAngajator = d("5.2");
    p.procentCassAngajat = d("5.5");
    p.procentFambp = d("0.5");
    p.procentCci = d("0.85");
    p.procentComisionItm = d("0.75");
    p.procentImpozit = d("16");
    p.procentCasAngajat = d("10.5");
    p.salminim = d("600");
    p.salmediu = d("2022");
    return p;
}

/// An employee who pays every contribution on a gross of `brut`, in normal conditions.
RandViramente salariat(int brut)
{
    RandViramente r;
    // Base pay and gross start equal; a test that needs other rights in the gross raises salbrut
    // afterwards.
    r.seflucrat = r.salbrut = Decimal(brut);
    r.asiguratCas = true;
    // Group 3 lands in bazaCas[2], the array being indexed from 0.
    r.grupa = 3;
    r.bazaCas = r.bazaFambp = r.bazaSomaj = r.bazaGarantare = r.bazaSanatate = r.bazaCci = r.bazaItm = Decimal(brut);
    r.grupaSomaj = 1;
    r.asiguratCci = true;
    // Caps belonging to this one row: 5 x 2022 = 10110 for the pension base and 12 x 600 = 7200
    // for the CCI base. Tests that need a cap to bite pass a gross above these.
    r.plafonCas = Decimal(5 * 2022);
    r.plafonCci = Decimal(12 * 600);
    // The withheld amounts use integer division, so a gross in whole thousands keeps them exact:
    // 1000 gives 5, 105, 55 and 100. The tax is simply a tenth of the gross, not the 16 % of the
    // parameters, as it is taken from the row and not computed again.
    r.somaj = Decimal(brut / 200);
    r.cas = Decimal(brut * 105 / 1000);
    r.cass = Decimal(brut * 55 / 1000);
    r.impozit = Decimal(brut / 10);
    return r;
}

// Only the period is set; the sums and counts start from their defaults, so each state collects
// just the rows of its own test.
StareViramente stare(int an, int luna)
{
    StareViramente s;
    s.an = an;
    s.luna = luna;
    return s;
}

} // namespace

TEST(Viramente, SectionSelection)
{
    // The third value is the section type, 0 being the passive one. It sits second in the list so
    // that marks counted by plain position would go to the wrong sections.
    const QList<SectieViramente> sectii = {
        {7, QStringLiteral("A"), 1, 0}, {3, QStringLiteral("B PASIVI"), 0, 0}, {12, QStringLiteral("C"), 2, 0},
        {15, QStringLiteral("D"), 4, 0}, {20, QStringLiteral("E NOUA"), 1, 0}};
    struct {
        QList<bool> bife;
        QList<qint64> incluse;
        bool toate;
    } cazuri[] = {
        {{true, true, true, true}, {7, 12, 15, 20}, true},
        // the passive section never counts; a section added after the list was filled takes the last mark
        {{true, true, false}, {7, 12}, false},
        {{false, false, true}, {15, 20}, false},
        {{}, {}, false},
    };
    // With marks true, true, false the sections 7, 12 and 15 take them in turn and 20 reuses the
    // last, false, which leaves 7 and 12.
    for (const auto &c : cazuri) {
        const SelectieSectii s = SelecteazaSectii(sectii, c.bife);
        EXPECT_EQ(s.incluse, c.incluse);
        EXPECT_EQ(s.toateSectiile, c.toate);
    }
    const SelectieSectii s = SelecteazaSectii(sectii, {true, true, false, false});
    // The condition is a ready piece of SQL with a leading blank, compared literally because it is
    // meant to be put into a query. With nothing ticked it is empty, so a caller must not take an
    // empty condition for an empty selection without checking.
    EXPECT_EQ(s.conditieSectii, " (pers.idsectie=7) or (pers.idsectie=12)");
    EXPECT_EQ(s.tipuri, (QList<int>{1, 2}));
    EXPECT_TRUE(SelecteazaSectii(sectii, {false, false, false, false}).conditieSectii.isEmpty());
    // an unchecked section without employees still leaves the caps out
    EXPECT_FALSE(SelecteazaSectii({{1, QStringLiteral("GOALA"), 3, 0}}, {false}).toateSectiile);
}

TEST(Viramente, CollaboratorsEmployeesAndTheAdministrator)
{
    // Four equal rows, one for each section type, so every sum shows directly how many types feed
    // it: a multiple of one row's amount.
    const ParametriViramente p = parametri();
    StareViramente s = stare(2011, 3);
    for (int tip : {1, 2, 3, 4})
        AcumuleazaRand(s, salariat(1000), tip, p);
    // every type feeds the bases alike; only employees feed the commission and the counts
    EXPECT_EQ(s.bazaCas[2], Decimal(4000));
    EXPECT_EQ(s.bazaSomaj1, Decimal(4000));
    // 1000 and not 4000: of the four rows only type 1 reaches this base.
    EXPECT_EQ(s.bazaItm, Decimal(1000));
    EXPECT_EQ(s.nrSalariati, 1);
    EXPECT_EQ(s.nrColaboratori, 3);
    // the administrator's health contribution and tax go with the employees', his pension and
    // unemployment with the collaborators'
    EXPECT_EQ(s.cassSalariati, Decimal(110));
    EXPECT_EQ(s.impozitSalariati, Decimal(200));
    EXPECT_EQ(s.cassColaboratori, Decimal(110));
    EXPECT_EQ(s.impozitColaboratori, Decimal(200));
    // Types 2, 3 and 4 at 105 give 315 and at 5 give 15, while the employee's 105 stays alone.
    // Moving the administrator to the other side would make these 210, 10 and 210.
    EXPECT_EQ(s.casColaboratori, Decimal(315));
    EXPECT_EQ(s.somajColaboratori, Decimal(15));
    EXPECT_EQ(s.casSalariati, Decimal(105));
}

TEST(Viramente, SickLeaveOfTheHealthFundForEmployeesOnly)
{
    const ParametriViramente p = parametri();
    StareViramente s = stare(2011, 3);
    RandViramente r = salariat(1000);
    // The pension share is 177 at 10.5 % = 18.585, rounded to 19.
    r.bazaCasFnuass = Decimal(177);
    r.sumaCma = Decimal(1000);
    r.deducere = Decimal(300);
    // The deduction counts only for the days paid by the fund, here 10 of the 20 working days,
    // hence 150 of the 300.
    r.zilecmbfunass = Decimal(10);
    AcumuleazaRand(s, r, 1, p);
    // The same row under type 2 must add nothing; counted twice, the pension share would be 37
    // instead of 19.
    AcumuleazaRand(s, r, 2, p);
    EXPECT_EQ(s.casConcediiFnuass, 19);
    // 1000 - 19 - 300 x 10/20 = 831 at 16 % = 132.96
    EXPECT_EQ(s.impozitConcedii, 133);
}

TEST(Viramente, AmountsAndTheirSwitches)
{
    ParametriViramente p = parametri();
    // The rows sit on either side of the months when the rule changes: July and August 2008 for
    // the health base, then 2011 for the end of the enlargement and the start of the FAMBP
    // addition. 2200 at 5.2 % is 114.4, hence 114.
    struct {
        int an, luna;
        qint64 cass, fambpCm;
    } cazuri[] = {
        {2008, 7, 104, 0},     // health on 2000
        {2008, 8, 114, 0},     // health on 2000 + 200 employer-borne work-accident pay
        {2011, 1, 104, 150},   // no longer enlarged; 600 x 5 / 20 added to the FAMBP base
    };
    for (const auto &c : cazuri) {
        StareViramente s = stare(c.an, c.luna);
        // The state is built by hand and not through SelecteazaSectii, so the mark of a run over
        // all the sections has to be set here.
        s.selectie.toateSectiile = true;
        RandViramente r = salariat(2000);
        r.sumaCmru = Decimal(200);
        r.zilecmu = Decimal(5);
        AcumuleazaRand(s, r, 1, p);
        // Runs after the row is in, since it works from the collected bases; a row added later
        // would not be in the amounts.
        CalculeazaSume(s, p);
        EXPECT_EQ(s.cassUnitate, c.cass) << c.an << "/" << c.luna;
        EXPECT_EQ(s.bazaFambpCm, c.fambpCm) << c.an << "/" << c.luna;
    }
    // work-accident benefits above the contribution: a negative balance
    StareViramente s = stare(2011, 3);
    s.selectie.toateSectiile = true;
    RandViramente r = salariat(1000);
    r.sumaCmr = Decimal(300);
    AcumuleazaRand(s, r, 1, p);
    CalculeazaSume(s, p);
    EXPECT_EQ(s.fambpUnitate, 5);
    // The balance comes to -315 and is kept below zero, not cut at 0.
    EXPECT_EQ(s.fambpDeVirat, 5 - 17 - 3 - 300);
    // the CCI cap lowers the base the list and the record show
    s = stare(2011, 3);
    s.selectie.toateSectiile = true;
    AcumuleazaRand(s, salariat(9000), 1, p);
    CalculeazaSume(s, p);
    // A base of 9000 is brought down to the row's cap of 7200, and 0.85 % of that is 61.2, hence
    // 61; without the cap the base would give 76.5.
    EXPECT_EQ(s.bazaCci, Decimal(7200));
    EXPECT_EQ(s.cciUnitate, 61);
}

TEST(Viramente, HeadCountWarning)
{
    ParametriViramente p = parametri();
    // The table walks the limits one at a time: 50 employees give no warning and 51 do, an average
    // of exactly 50 gives none, and the note given as first argument silences it. An average of 0
    // warns from December 2008 but not in November.
    struct {
        int an, luna, salariati;
        const char *nrMediu;
        bool nota;
        bool avertizeaza;
    } cazuri[] = {
        {2012, 5, 60, "45.5", false, true},  {2012, 5, 50, "45.5", false, false}, {2012, 5, 51, "45.5", false, true},
        {2012, 5, 60, "50", false, false},   {2012, 5, 60, "45.5", true, false},  {2008, 11, 60, "0", false, false},
        {2008, 12, 60, "0", false, true},
    };
    for (const auto &c : cazuri) {
        StareViramente s = stare(c.an, c.luna);
        s.nrSalariati = c.salariati;
        // The parameters are shared by all the rounds, so the average is set anew in each one.
        p.nrMediu = d(c.nrMediu);
        EXPECT_EQ(AvertismentNumarMediu(c.nota, s, p).has_value(), c.avertizeaza) << c.an << "/" << c.luna << " " << c.salariati;
    }
    StareViramente s = stare(2012, 5);
    s.nrSalariati = 60;
    // The trailing zero must not reach the message: 45.50 is shown as 45.5.
    p.nrMediu = d("45.50");
    EXPECT_EQ(AvertismentNumarMediu(false, s, p).value(), "Atentie aveti peste 50 salariati, iar numarul mediu de salariati este 45.5 !");
}

TEST(Viramente, FiguresOfTheList)
{
    ParametriViramente p = parametri();
    p.nrMediu = d("50");
    StareViramente s = stare(2011, 3);
    s.selectie.toateSectiile = true;
    RandViramente a = salariat(3000);
    // Two days at the minimum wage, 600 x 2 / 20 = 60, are the second term of the "5000+60" in
    // q42; 5060 at 0.5 % is 25.3, shown as 25.
    a.zilecmu = Decimal(2);
    RandViramente b = salariat(2000);
    b.sumaCma = b.prestatiiCci = Decimal(400); // the fund's sick pay, set off against the CCI
    b.handicapat = false;
    AcumuleazaRand(s, a, 1, p);
    AcumuleazaRand(s, b, 1, p);
    // Rows without pay bring the head count to 50 and leave the sums of the first two employees as
    // they are.
    for (int i = 0; i < 48; ++i)
        AcumuleazaRand(s, salariat(0), 1, p);
    CalculeazaSume(s, p);
    // The first value is the number of contracts and the fourth, 55, is their health contribution,
    // kept apart from the other three in some months.
    TotaluriConventii conv{2, Decimal(10), Decimal(105), Decimal(55), Decimal(100)};
    SumeCard card{Decimal(4000), Decimal(500), Decimal(0), Decimal(0), Decimal(0)};
    const EticheteViramente e = FigurileListei(s, p, conv, card, QStringLiteral("Martie"));
    // Halves round up: 5000 at 0.25 % is 12.5 and shows 13, at 0.85 % it is 42.5 and shows 43. The
    // 400 of benefits less those 43 leaves 357 to recover. The withheld amounts 525 + 275 + 25 +
    // 500 make 1325 in s5, and 1644 + 1325 + 215 + 55 gives the general total of 3239.
    const QMap<QString, QString> asteptat = {
        {"q11", "0.5%"}, {"q12", "5000"}, {"q13", "25"}, {"q112", "0.75%"}, {"q811", "0.25%"}, {"q812", "5000"},
        {"q813", "13"}, {"q213", "20.8%"}, {"q223", "5000"}, {"q243", "0 )"}, {"q233", "1040"}, {"q225", "1040"},
        {"q32", "5000"}, {"q33", "260"}, {"q42", "5000+60"}, {"q43", "25"}, {"q52", "5000"}, {"q53", "43"},
        {"q531", "400"}, {"q533", "C.C.I. de recuperat"}, {"q532", "357"}, {"q61", "2"}, {"q62", "600"},
        {"q63", "600"}, {"q72", "5000"}, {"q73", "38"},
        // 1040 + 25 + 0 + 260 + 25 - 400 + 43 + 38 + 13 + 600
        // the contracts' health contribution apart from their total (10 + 105 + 100), in the general one
        {"q81", "1644"}, {"s5", "1325"}, {"c3", "0"}, {"cv4", "215"}, {"cvcass", "55"}, {"TGENERAL", "3239"},
        {"nrcv", "Numar conventii,dda:  2"}, {"nrs", "Numar salariati:  50"}, {"nrc", "Numar colaboratori:  0"},
        {"QRLabel2", "Martie - 2011"}, {"lichidare", "4000"}, {"avans", "500"}, {"brut", "5000"}, {"incadrare", "5000"},
        {"alte_dr", "0"}, {"QRLabel144", "25"},
    };
    for (auto it = asteptat.begin(); it != asteptat.end(); ++it)
        EXPECT_EQ(e.text.value(it.key()), it.value()) << qPrintable(it.key());
    // The number behind TGENERAL is checked apart from its text, as callers can take either.
    EXPECT_EQ(e.totalViramente, 3239);
    EXPECT_TRUE(e.ascunse.contains("plafon"));
    EXPECT_TRUE(e.ascunse.contains("Datal"));
    EXPECT_TRUE(e.ascunse.contains("pl_ora"));
    EXPECT_FALSE(e.ascunse.contains("q63"));

    // the contracts' health contribution: apart up to June 2012 (no obligation code declares it),
    // in the contracts' block and total from July 2012; the general total the same
    struct {
        int an, luna;
        bool apart;
    } const luni[] = {{2011, 3, true}, {2012, 6, true}, {2012, 7, false}, {2013, 1, false}};
    for (const auto &l : luni) {
        // A copy with only the period changed: the amounts are not computed again, so any
        // difference comes from how the list lays out that month.
        StareViramente u = s;
        u.an = l.an;
        u.luna = l.luna;
        const EticheteViramente c = FigurileListei(u, p, conv, card, QStringLiteral("Martie"));
        // From July 2012 the 55 joins the block, 215 + 55 = 270.
        EXPECT_EQ(c.text.value("cv4"), l.apart ? "215" : "270") << l.an << "/" << l.luna;
        EXPECT_EQ(c.text.contains("cvcass"), l.apart) << l.an << "/" << l.luna;
        EXPECT_EQ(c.cassConventiiNedeclarata, l.apart ? 55 : 0) << l.an << "/" << l.luna;
        EXPECT_EQ(c.ascunse.contains("cv5"), l.apart) << l.an << "/" << l.luna;
        EXPECT_EQ(c.ascunse.contains("cv5t"), l.apart) << l.an << "/" << l.luna;
        // The text of cv5 is filled in every month; whether it is printed depends only on the list
        // of hidden items, so the two have to be checked separately.
        EXPECT_EQ(c.text.value("cv5"), "55");
        EXPECT_EQ(c.totalViramente, 3239) << l.an << "/" << l.luna;
    }
    // a month before July 2012 without it: no line
    const EticheteViramente z = FigurileListei(s, p, {2, Decimal(10), Decimal(105), Decimal(0), Decimal(100)}, card,
                                               QStringLiteral("Martie"));
    EXPECT_FALSE(z.text.contains("cvcass"));
    EXPECT_EQ(z.text.value("cv4"), "215");

    // exempted from the fund: the row is not printed and the total leaves it out; the record keeps it
    p.farahandicapati = true;
    // The comma is the decimal separator of the printed rates, and the last argument keeps Datal
    // visible. The exemption stays set in the shared parameters for the rest of the test.
    const EticheteViramente f = FigurileListei(s, p, conv, card, QStringLiteral("Martie"), QLatin1Char(','), true);
    EXPECT_EQ(f.text.value("q63"), "0");
    // 1644 less the 600 of the fund.
    EXPECT_EQ(f.text.value("q81"), "1044");
    EXPECT_TRUE(f.ascunse.contains("QRLabel28"));
    EXPECT_FALSE(f.ascunse.contains("Datal"));
    EXPECT_EQ(f.text.value("q11"), "0,5%");
    EXPECT_EQ(InregistrareViramente(s, card).value("BAZAHANDIC"), 600);

    // 2010: the FAMBP base alone; equal CCI and benefits settle at 0 "de recuperat"
    StareViramente t = stare(2010, 3);
    RandViramente c = salariat(10000);
    c.prestatiiCci = Decimal(61); // the CCI on the capped base of 7200
    AcumuleazaRand(t, c, 1, p);
    // 7200 at 0.85 % is 61.2, so the 61 of benefits meet the contribution exactly; the uncapped
    // 10000 would give 85 and leave an amount to pay.
    CalculeazaSume(t, p);
    const EticheteViramente g = FigurileListei(t, p, conv, card, QStringLiteral("Martie"));
    EXPECT_EQ(g.text.value("q42"), "10000");
    EXPECT_EQ(g.text.value("q533"), "C.C.I. de recuperat");
    EXPECT_EQ(g.text.value("q532"), "0");
}

TEST(Viramente, GrossPayBreakdownOtherRights)
{
    StareViramente s = stare(2011, 3);
    s.totalBrut = Decimal(5000);
    s.totalIncadrare = Decimal(3000);
    s.totalPlataOra = Decimal(500);
    s.totalCumul = Decimal(300);
    s.totalPenalizari = Decimal(100);
    // Penalties are added back, as they have already lowered the gross: 5000 - 3000 + 100 = 2100.
    // In the second form the 500 and the 300 are taken out too, leaving 1300.
    EXPECT_EQ(AlteDrepturi(s, 0), Decimal(2100));
    EXPECT_EQ(AlteDrepturi(s, 1), Decimal(1300));
    s.totalIncadrare = Decimal(6000);
    // 5000 - 6000 + 100 would be -900; the result stops at 0.
    EXPECT_EQ(AlteDrepturi(s, 0), Decimal(0));
}

TEST(Viramente, RecordFields)
{
    ParametriViramente p = parametri();
    StareViramente s = stare(2011, 3);
    s.selectie.toateSectiile = true;
    // Base pay stays at 3000 while the gross is raised to 4000, so the holiday pay, the bonus and
    // the remainder each have something to show. With the collaborator's 1000 the totals become
    // 4000 and 5000, and 300 is left for ALTE_DR.
    RandViramente r = salariat(3000);
    r.sumaco = Decimal(500);
    r.sporuri1 = Decimal(200);
    r.salbrut = Decimal(4000);
    // The exempt part comes off the unemployment base: 3000 + 1000 - 1000 = 3000 in BAZASOMAJ1,
    // while BAZACAS3 keeps the full 4000.
    r.bazaSomajScutita = Decimal(1000);
    AcumuleazaRand(s, r, 1, p);
    AcumuleazaRand(s, salariat(1000), 2, p);
    CalculeazaSume(s, p);
    const QMap<QString, qint64> m = InregistrareViramente(s, {Decimal(11), Decimal(22), Decimal(33), Decimal(44), Decimal(55)});
    EXPECT_EQ(CampuriViramente().size(), 38);
    // One less than the columns: RETINERI gets no value, and the absent key is what leaves it
    // blank in the file.
    EXPECT_EQ(m.size(), 37);
    EXPECT_FALSE(m.contains("RETINERI"));
    const QMap<QString, qint64> asteptat = {
        {"DUD_INCADR", 4000}, {"ODIHNA", 500}, {"SPORURI", 200}, {"ALTE_DR", 5000 - 500 - 200 - 4000},
        {"BAZASOMAJ1", 3000}, {"BAZACAS3", 4000}, {"BAZAITM", 3000}, {"SOM_ANG", 15 + 5}, {"CAS_ANG", 315},
        {"CAS_COL", 105}, {"SAN_COL", 55}, {"IMP_COL", 100}, {"CARD_LICH", 11}, {"CARD_AVANS", 22},
        {"CARD_PRIMA", 33}, {"CARD_S13", 44},
    };
    for (auto it = asteptat.begin(); it != asteptat.end(); ++it)
        EXPECT_EQ(m.value(it.key()), it.value()) << qPrintable(it.key());
}

TEST(Viramente, ReductionsGoldenCase)
{
    ParametriViramente p = parametri();
    // Lowered from 0.5 so that this rate differs from the unemployment one and l9 shows which of
    // them was printed.
    p.procentFambp = d("0.4");
    Diminuari dim;
    RandViramente r;
    r.penalizari = Decimal(2000);
    r.platestecas = r.platestesomaj = r.platestecass = true;
    r.grupamunca = 0; // any group other than 1 and 2 is group 3
    AcumuleazaDiminuare(dim, r);
    RandViramente fara = r;
    fara.platestecas = fara.platestesomaj = fara.platestecass = false;
    fara.penalizari = Decimal(500);
    // Totals become 2500 overall but 2000 for the contributions paid: 2000 at 20.8 % is 416, at
    // 5.2 % it is 104 and at 0.85 % it is 17. The two tens are 2000 at 0.5 % and 2500 at 0.4 %.
    AcumuleazaDiminuare(dim, fara); // counts in the total and the work-accident base only
    CalculeazaDiminuari(dim, p);
    const QMap<QString, QString> e = EticheteDiminuari(dim, p, QStringLiteral("Martie - 2011"), QLatin1Char(','));
    const QMap<QString, QString> asteptat = {{"l1", "2500"}, {"l2", "10"}, {"l3", "416"}, {"l4", "0"}, {"l5", "0"},
                                             {"l6", "104"}, {"l7", "17"}, {"l8", "10"}, {"l9", "0,4%"}};
    for (auto it = asteptat.begin(); it != asteptat.end(); ++it)
        EXPECT_EQ(e.value(it.key()), it.value()) << qPrintable(it.key());
}

TEST(Viramente, RecapitulationSourceAndTheMay2011Cells)
{
    // The result is optional: preset 0 gives the id -1 with an empty name, preset 3 passes the
    // given source through, and the presets in the loop give no value at all.
    EXPECT_EQ(SursaRecapitulatiei(0, 5, QStringLiteral("IASI"))->idsursa, -1);
    EXPECT_TRUE(SursaRecapitulatiei(0, 5, QStringLiteral("IASI"))->sursa.isEmpty());
    EXPECT_EQ(SursaRecapitulatiei(3, 5, QStringLiteral("IASI"))->idsursa, 5);
    EXPECT_EQ(SursaRecapitulatiei(3, 5, QStringLiteral("IASI"))->sursa, "IASI");
    for (int preset : {1, 2, 4})
        EXPECT_FALSE(SursaRecapitulatiei(preset, 5, QStringLiteral("IASI")));
    // The first row meets every condition for leaving the cells out, even with blanks around the
    // schema name; each later row breaks just one of them (schema, month, type) and the cells are
    // printed again.
    struct {
        int an, luna, tip;
        const char *schema;
        bool tiparite;
    } cazuri[] = {
        {2011, 5, 1, " zovirav0002 ", false}, {2011, 5, 1, "zovirav002", true}, {2011, 6, 1, "zovirav0002", true},
        {2011, 5, 0, "zovirav0002", true},
    };
    for (const auto &c : cazuri)
        EXPECT_EQ(AlteDrepturiRecapitulatie(zv::test::cifreLegeDinPasi(), c.an, c.luna, c.tip, QString::fromLatin1(c.schema)), c.tiparite) << c.schema << c.luna;
}
