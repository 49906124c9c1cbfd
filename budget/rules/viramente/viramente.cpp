/*
 * Turns payroll rows into the month's contributions and lays them out as list captions and as a
 * record. The sections are selected first; AcumuleazaRand then adds the rows to a StareViramente,
 * CalculeazaSume derives the amounts from the sums, and FigurileListei, TotalUnitate and
 * InregistrareViramente read the finished state. CalculeazaSume overwrites some of the bases it
 * reads, so it runs once, after the last row and before those readers. The salary reductions
 * follow the same path of adding, computing and printing in a Diminuari of their own, apart from
 * that state.
 */
#include "viramente.h"

namespace zv::budget {

// A passive section uses up no mark, so the marks stay aligned with the list shown. Types 1, 0, 2
// with the marks true, false: the first section is included, the second is skipped, the third
// takes the second mark and clears `toateSectiile`. When no section is listed at all,
// `toateSectiile` stays true.
SelectieSectii SelecteazaSectii(const QList<SectieViramente> &sectii, const QList<bool> &bife)
{
    SelectieSectii sel;
    int index = 0;
    for (const SectieViramente &s : sectii) {
        if (s.tip == 0)
            continue;
        // Without marks nothing is checked; the test also keeps the index from becoming -1. With
        // two marks and four listed sections, the third and fourth take the second mark.
        const bool bifat = !bife.isEmpty() && bife.at(qMin(index, int(bife.size()) - 1));
        ++index;
        ++sel.listate;
        if (!bifat) {
            sel.toateSectiile = false;
            continue;
        }
        // The terms are joined by "or" with no outer brackets, so a query that adds an "and" has
        // to bracket the whole. With nothing checked the text stays empty, which is not a
        // condition that matches no row.
        sel.conditieSectii += (sel.conditieSectii.isEmpty() ? QStringLiteral(" (pers.idsectie=") : QStringLiteral(" or (pers.idsectie="))
                              + QString::number(s.id) + QLatin1Char(')');
        sel.incluse.append(s.id);
        sel.tipuri.append(s.tip);
    }
    return sel;
}

QList<SectieViramente> SectiiListate(const QList<SectieViramente> &sectii)
{
    QList<SectieViramente> l;
    for (const SectieViramente &s : sectii)
        if (s.tip != 0)
            l.append(s);
    return l;
}

// The result holds one mark for each section given, in the same order. The argument therefore has
// to be the list from SectiiListate: with passive sections in it, the marks would shift against
// those SelecteazaSectii expects.
QList<bool> BifeDupaPreset(const QList<SectieViramente> &listate, int preset, const QList<bool> &curente)
{
    if (preset < 0 || preset > 2)
        return curente;
    QList<bool> b;
    for (const SectieViramente &s : listate)
        b.append(preset == 0 || (preset == 1 && s.tip == 1) || (preset == 2 && s.tip >= 2 && s.tip <= 4));
    return b;
}

QList<bool> BifePunctLucru(const QList<SectieViramente> &listate, qint64 idPunctLucru)
{
    QList<bool> b;
    for (const SectieViramente &s : listate)
        b.append(s.idPunctLucru == idPunctLucru);
    return b;
}

// The sums down to the temporary-move amounts take rows of any section type; after them the row
// goes either to the collaborators or to the employees. The split follows `tip`, not the row's own
// `tipSectie`, so the caller has to pass the right type.
void AcumuleazaRand(StareViramente &s, const RandViramente &r, int tip, const ParametriViramente &p)
{
    s.totalIncadrare += r.seflucrat;
    s.totalOdihna += r.sumaco;
    s.totalCmUnitate += r.sumaCmu + r.sumaCmru;
    s.totalCmAsigurari += r.sumaCma + r.sumaCmr + r.sumaCml;
    s.totalPrime += r.primabruta + r.salariul13;
    s.totalSporuri += r.sporuri1 + r.sporuri2;
    s.totalPlataOra += r.sumaplora;
    s.totalCumul += r.sumacumul;
    s.totalPenalizari += r.penalizari;
    s.totalBrut += r.salbrut;
    s.ajutorDeces += r.ajutordeces;

    s.prestatiiCci += r.prestatiiCci;
    s.sumaCmu += r.sumaCmu;
    s.zileCm += r.zilecmu + r.zilecmbfunass + r.zileCml;

    if (r.asiguratCas) {
        // The clamp keeps the index within 0 to 2: a group 0 is added to group 1, a group 7 to
        // group 3.
        const int g = qBound(1, r.grupa, 3) - 1;
        s.bazaCas[g] += r.bazaCas;
        s.plusBazaCas[g] += r.plusBazaCas;
        ++s.nrAsiguratiCas;
        // The total stays unset until a row brings a cap, so "no cap known" remains distinct from
        // a cap of 0.
        if (r.plafonCas)
            s.plafonCasTotal = s.plafonCasTotal.value_or(Decimal()) + *r.plafonCas;
    }
    s.bazaFambp += r.bazaFambp;
    // A row of neither group adds nothing to the unemployment bases, but its guarantee, health and
    // CCI bases below are still added.
    if (r.grupaSomaj == 1) {
        s.bazaSomaj1 += r.bazaSomaj;
        s.bazaSomajScutita1 += r.bazaSomajScutita;
    } else if (r.grupaSomaj == 2) {
        s.bazaSomaj2 += r.bazaSomaj;
        s.bazaSomajScutita2 += r.bazaSomajScutita;
    }
    s.bazaGarantare += r.bazaGarantare;
    s.bazaSanatate += r.bazaSanatate;
    s.bazaCci += r.bazaCci;
    if (r.asiguratCci) {
        ++s.nrAsiguratiCci;
        s.plafonCciTotal += r.plafonCci;
    }

    s.avansuri += r.avans + r.avansco;
    s.sumaCmru += r.sumaCmru;
    s.sumaCmr += r.sumaCmr;
    s.sumaCmruMutare += r.sumaCmruMutare;
    s.sumaCmrMutare += r.sumaCmrMutare;

    // Type 4 is split: pension and unemployment go to the collaborators' sums, health and tax to
    // the employees', while the person counts as a collaborator. The return keeps all three types
    // out of the commission base, the leave amounts and the employee and disabled head counts.
    if (tip == 2 || tip == 3 || tip == 4) {
        s.casColaboratori += r.cas;
        s.somajColaboratori += r.somaj;
        if (tip == 4) {
            s.cassSalariati += r.cass;
            s.impozitSalariati += r.impozit;
        } else {
            s.cassColaboratori += r.cass;
            s.impozitColaboratori += r.impozit;
        }
        ++s.nrColaboratori;
        return;
    }
    s.bazaItm += r.bazaItm;
    s.somajSalariati += r.somaj;
    s.casSalariati += r.cas;
    s.cassSalariati += r.cass;
    s.impozitSalariati += r.impozit;
    // Worked out row by row in whole lei and then summed, so the month's figure is a sum of whole
    // amounts, not one percentage of the total base. The leave's tax below needs this row's
    // contribution, hence the order.
    const qint64 casConcediu = CasConcediu(r.bazaCasFnuass, p.procentCasAngajat);
    s.casConcediiFnuass += casConcediu;
    s.impozitConcedii += ImpozitConcediu(r.sumaCma, casConcediu, r.deducere,
                                         r.zilecmbfunass + r.zilecmfambp + r.indprofconsultanti, p.zileLucratoare,
                                         p.procentImpozit);
    ++s.nrSalariati;
    if (r.handicapat)
        ++s.nrHandicapati;
}

// Needs `an`, `luna` and `selectie` already set in the state besides the sums: the legal rules are
// looked up by month, and both cap computations are told whether the selection left a listed
// section out.
void CalculeazaSume(StareViramente &s, const ParametriViramente &p)
{
    const bool toate = s.selectie.toateSectiile;
    s.somaj1 = SomajUnitate(s.bazaSomaj1, s.bazaSomajScutita1, p.procentSomajAngajator);
    // The second group pays the unemployment rate and the guarantee rate together, the same sum
    // that the list prints as q112.
    s.somaj2 = SomajUnitate(s.bazaSomaj2, s.bazaSomajScutita2, p.procentSomajAngajator + p.procentGarantare);
    // From here on the bases are without their exempt parts. With a base of 1000 and 200 exempt,
    // the state keeps 800; a second run would take the 200 off again and leave 600.
    s.bazaSomaj1 = s.somaj1.bazaRedusa;
    s.bazaSomaj2 = s.somaj2.bazaRedusa;

    // The rates stand in the order of the base arrays, group 1 first; the general employer's rate
    // is that of group 3.
    s.cas = CasUnitate(s.bazaCas, s.plusBazaCas, {p.procentCasGrupa1, p.procentCasGrupa2, p.procentCasAngajator},
                       s.plafonCasTotal, toate, s.ajutorDeces);

    // Has to come before the contribution below, which is charged on the enlarged base; the list
    // and the record show that base too.
    if (SanatateCuCmru(p.cifre, s.an, s.luna))
        s.bazaSanatate += s.sumaCmru;
    s.cassUnitate = CassUnitate(s.bazaSanatate, p.procentCassAngajator);

    s.bazaFambpCm = BazaFambpCm(p.cifre, s.an, s.luna, p.salminim, s.zileCm, p.zileLucratoare);
    s.fambpUnitate = FambpUnitate(s.bazaFambp, s.bazaFambpCm, p.procentFambp);
    // the health and the health-leave contributions on the temporary incapacity's pay alone
    const Decimal cmrIncapacitate = s.sumaCmr - s.sumaCmrMutare, cmruIncapacitate = s.sumaCmru - s.sumaCmruMutare;
    // The move's amounts are contained in the two sums, so they were taken off first: of a
    // `sumaCmr` of 500 with 120 for the move, 380 is charged. The fund's deduction below still
    // uses the full 500.
    s.cassPrestatiiFambp =
        CassPrestatiiFambp(p.cifre, s.an, s.luna, cmruIncapacitate, cmrIncapacitate, p.procentCassAngajat);
    s.cassCmru = CassCmru(cmruIncapacitate, p.procentCassAngajat);
    s.cciPrestatiiFambp = CciPrestatiiFambp(cmrIncapacitate, p.procentCci);
    // What is left to pay to the fund after the benefits and the contributions on them: 300 - 20 -
    // 5 - 100 = 175. Nothing holds it at zero, so benefits of 400 give -125, and TotalUnitate
    // takes that value as it is.
    s.fambpDeVirat = s.fambpUnitate - s.cassPrestatiiFambp - s.cciPrestatiiFambp - Trunchiat(s.sumaCmr);

    const SumaCci cci = CciUnitate(s.bazaCci, s.plafonCciTotal, toate, p.procentCci);
    // The base that CciUnitate used replaces the summed one, so the printed base matches the
    // amount beside it.
    s.bazaCci = cci.baza;
    s.cciUnitate = cci.unitate;

    s.fondGarantare = FondGarantare(s.bazaGarantare, p.procentGarantare);
    s.comisionItm = ComisionItm(s.bazaItm, p.procentComisionItm);
    s.handicap = FondHandicap(p.cifre, s.an, s.luna, p.nrMediu, s.nrSalariati, s.nrHandicapati, p.salminim);
}

std::optional<QString> AvertismentNumarMediu(bool modNota, const StareViramente &s, const ParametriViramente &p)
{
    // Both limits are strict: 51 employees with an average of 49.999 give the warning, 50
    // employees or an average of exactly 50 do not. Collaborators are not in `nrSalariati`.
    if (modNota || s.nrSalariati <= 50 || !(p.nrMediu < Decimal(50)) || !p.cifre.regula(QStringLiteral("handicap_numar_mediu"), s.an, s.luna))
        return std::nullopt;
    return QStringLiteral("Atentie aveti peste 50 salariati, iar numarul mediu de salariati este ") + TextGeneral(p.nrMediu)
           + QStringLiteral(" !");
}

Decimal AlteDrepturi(const StareViramente &s, int tipsalarizare)
{
    // Gross 3000, bonuses 200, leave 300, supplements 100, base pay 2300 and reductions 50 leave
    // 150. For type 1, hourly pay 40 and cumulated pay 30 bring it down to 80. With a base pay of
    // 2500 the rest would be -50 and 0 is returned.
    Decimal a = s.totalBrut - s.totalPrime - s.totalOdihna - s.totalCmUnitate - s.totalCmAsigurari - s.totalSporuri
                - s.totalIncadrare + s.totalPenalizari;
    if (tipsalarizare == 1)
        a -= s.totalPlataOra + s.totalCumul;
    return a.isNegative() ? Decimal() : a;
}

qint64 TotalUnitate(const StareViramente &s, bool farahandicapati)
{
    // The contributions on the fund's benefits were taken out of `fambpDeVirat` and are added back
    // here, since they are paid under health and CCI instead. With 175 left, 20 and 5, the three
    // give 200, the fund's 300 less the 100 of benefits.
    return s.cas.unitate + s.somaj1.unitate + s.somaj2.unitate + s.cassUnitate + s.fambpDeVirat + s.cciUnitate
           - Trunchiat(s.prestatiiCci) + s.comisionItm + s.fondGarantare + (farahandicapati ? 0 : s.handicap.fond)
           + s.cassPrestatiiFambp + s.cassCmru + s.cciPrestatiiFambp;
}

namespace {
// Two overloads, so that counts and whole amounts print directly while decimal sums first pass
// through Trunchiat. An int argument picks the qint64 one.
QString N(qint64 x) { return QString::number(x); }
QString N(const Decimal &x) { return QString::number(Trunchiat(x)); }
} // namespace

// The keys are the names of the report's labels, so a renamed label has to be renamed here as
// well. A label in `ascunse` may still have a caption; the set alone says that it is not printed.
// Expects the state after CalculeazaSume.
EticheteViramente FigurileListei(const StareViramente &s, const ParametriViramente &p, const TotaluriConventii &c,
                                 const SumeCard &card, const QString &numeLuna, QChar decimal, bool dataPeListe)
{
    EticheteViramente e;
    auto &t = e.text;
    // Only the point is exchanged for the separator in force: a rate text of 15.8 becomes "15,8%"
    // with a comma.
    const auto P = [decimal](const Decimal &x) {
        return TextGeneral(x).replace(QLatin1Char('.'), decimal) + QLatin1Char('%');
    };
    t[QStringLiteral("q11")] = P(p.procentSomajAngajator);
    t[QStringLiteral("q12")] = N(s.bazaSomaj1);
    t[QStringLiteral("q13")] = N(s.somaj1.unitate);
    t[QStringLiteral("sca1")] = N(s.somaj1.scutit);
    t[QStringLiteral("q112")] = P(p.procentSomajAngajator + p.procentGarantare);
    t[QStringLiteral("QRLabel112")] = N(s.bazaSomaj2);
    t[QStringLiteral("QRLabel71")] = N(s.somaj2.unitate);
    t[QStringLiteral("sca2")] = N(s.somaj2.scutit);
    t[QStringLiteral("q811")] = P(p.procentGarantare);
    t[QStringLiteral("q812")] = N(s.bazaGarantare);
    t[QStringLiteral("q813")] = N(s.fondGarantare);
    t[QStringLiteral("plafon")] = QStringLiteral("Baza CAS depaseste plafonul !!!  (") + N(s.cas.faraPlafon) + QStringLiteral(" x ")
                                  + TextGeneral(s.cas.plafon).replace(QLatin1Char('.'), decimal) + QStringLiteral(" / ")
                                  + N(s.cas.bazaTotala) + QStringLiteral(" )");
    if (!s.cas.plafonAplicat)
        e.ascunse.insert(QStringLiteral("plafon"));
    const std::array<Decimal, 3> procente = {p.procentCasGrupa1, p.procentCasGrupa2, p.procentCasAngajator};
    // The group number completes the key: q211 to q213 are rates, q221 to q223 bases, and q225
    // below is the total. Each group's amount is rounded for itself, while the total is the one
    // from CasUnitate, not a sum of the printed rows.
    for (int g = 0; g < 3; ++g) {
        const QString k = QString::number(g + 1);
        t[QStringLiteral("q21") + k] = P(procente[g]);
        t[QStringLiteral("q22") + k] = N(s.bazaCas[g]);
        t[QStringLiteral("q24") + k] = N(s.plusBazaCas[g]) + QStringLiteral(" )");
        t[QStringLiteral("q23") + k] = N(Rotunjit(s.cas.grupa[g]));
    }
    t[QStringLiteral("q225")] = N(s.cas.unitate);
    t[QStringLiteral("q31")] = P(p.procentCassAngajator);
    t[QStringLiteral("q32")] = N(s.bazaSanatate);
    t[QStringLiteral("q33")] = N(s.cassUnitate);
    t[QStringLiteral("QRLabel121")] = N(s.cassPrestatiiFambp + s.cassCmru);
    t[QStringLiteral("q41")] = P(p.procentFambp);
    t[QStringLiteral("q42")] = p.cifre.regula(QStringLiteral("fambp_salariu_minim_zile_cm"), s.an, s.luna) ? N(s.bazaFambp) + QLatin1Char('+') + N(s.bazaFambpCm) : N(s.bazaFambp);
    t[QStringLiteral("q43")] = N(s.fambpUnitate);
    t[QStringLiteral("QRLabel94")] = N(s.sumaCmru + s.sumaCmr);
    t[QStringLiteral("QRLabel141")] = N(s.sumaCmr);
    t[QStringLiteral("QRLabel142")] = N(s.cassPrestatiiFambp);
    t[QStringLiteral("QRLabel143")] = N(s.cciPrestatiiFambp);
    t[QStringLiteral("QRLabel144")] = N(s.fambpDeVirat);
    t[QStringLiteral("q51")] = P(p.procentCci);
    t[QStringLiteral("q52")] = N(s.bazaCci);
    t[QStringLiteral("q53")] = N(s.cciUnitate);
    t[QStringLiteral("q531")] = N(s.prestatiiCci);
    t[QStringLiteral("QRLabel118")] = N(s.cciPrestatiiFambp);
    const qint64 cci = s.cciUnitate + s.cciPrestatiiFambp, prestatii = Trunchiat(s.prestatiiCci);
    // The sign is carried by the caption and the amount is printed positive. Contributions of 900
    // + 50 against benefits of 1200 print 250 to recover; equal sums print 0, also as to recover.
    if (cci > prestatii) {
        t[QStringLiteral("q533")] = QStringLiteral("C.C.I. de virat");
        t[QStringLiteral("q532")] = N(cci - prestatii);
    } else {
        t[QStringLiteral("q533")] = QStringLiteral("C.C.I. de recuperat");
        t[QStringLiteral("q532")] = N(prestatii - cci);
    }
    // Shows the posts still missing: 2.4 required with 1 employed gives 1.4; with 3 employed the
    // difference is negative and "0" is printed.
    const Decimal lipsa = s.handicap.necesari - Decimal(s.nrHandicapati);
    t[QStringLiteral("q61")] = lipsa > Decimal() ? TextGeneral(lipsa).replace(QLatin1Char('.'), decimal) : QStringLiteral("0");
    t[QStringLiteral("q62")] = N(p.salminim);
    t[QStringLiteral("q63")] = N(p.farahandicapati ? 0 : s.handicap.fond);
    if (p.farahandicapati)
        for (const char *n : {"q61", "q62", "q63", "QRLabel10", "QRLabel22", "QRLabel67", "QRLabel28"})
            e.ascunse.insert(QString::fromLatin1(n));
    t[QStringLiteral("ajutor_deces")] = N(s.ajutorDeces);
    t[QStringLiteral("q71")] = P(p.procentComisionItm);
    t[QStringLiteral("q72")] = N(s.bazaItm);
    t[QStringLiteral("q73")] = N(s.comisionItm);
    // Takes the same exemption flag as q63 above, so that the total agrees with the fund's line.
    const qint64 unitate = TotalUnitate(s, p.farahandicapati);
    t[QStringLiteral("q81")] = N(unitate);
    // Added first and cut to whole lei once, so with fractions the total may exceed the printed
    // rows: 10.6 and 20.6 print as 10 and 20, their total as 31.
    const qint64 salariati = Trunchiat(s.somajSalariati + s.casSalariati + s.cassSalariati + s.impozitSalariati);
    t[QStringLiteral("s1")] = N(s.somajSalariati);
    t[QStringLiteral("s2")] = N(s.casSalariati);
    t[QStringLiteral("s3")] = N(s.cassSalariati);
    t[QStringLiteral("s4")] = N(s.impozitSalariati);
    t[QStringLiteral("s5")] = N(salariati);
    const qint64 colaboratori = Trunchiat(s.somajColaboratori + s.casColaboratori + s.cassColaboratori + s.impozitColaboratori);
    t[QStringLiteral("c5")] = N(s.somajColaboratori);
    t[QStringLiteral("c4")] = N(s.casColaboratori);
    t[QStringLiteral("c1")] = N(s.cassColaboratori);
    t[QStringLiteral("c2")] = N(s.impozitColaboratori);
    t[QStringLiteral("c3")] = N(colaboratori);
    const qint64 conventii = Trunchiat(c.somaj + c.cas + c.impozit + c.cass);
    t[QStringLiteral("cv1")] = N(c.somaj);
    t[QStringLiteral("cv2")] = N(c.cas);
    t[QStringLiteral("cv5")] = N(c.cass);
    t[QStringLiteral("cv3")] = N(c.impozit);
    t[QStringLiteral("cv4")] = N(conventii);
    if (!p.cifre.regula(QStringLiteral("cass_conventii_declarata"), s.an, s.luna)) {
        // no obligation code of the month carries it: apart, outside the contracts' total
        t[QStringLiteral("cv4")] = N(c.somaj + c.cas + c.impozit);
        e.ascunse.insert(QStringLiteral("cv5"));
        e.ascunse.insert(QStringLiteral("cv5t"));
        e.cassConventiiNedeclarata = conventii - Trunchiat(c.somaj + c.cas + c.impozit);
        if (e.cassConventiiNedeclarata != 0)
            t[QStringLiteral("cvcass")] = N(e.cassConventiiNedeclarata);
    }
    t[QStringLiteral("nrcv")] = QStringLiteral("Numar conventii,dda:  ") + N(c.numar);
    t[QStringLiteral("QRLabel2")] = numeLuna + QStringLiteral(" - ") + QString::number(s.an);
    // Adds the four block totals already in whole lei, so the general total matches them. The
    // advances and the card payments are shown for information and do not enter it.
    e.totalViramente = unitate + salariati + colaboratori + conventii;
    t[QStringLiteral("TGENERAL")] = N(e.totalViramente);
    t[QStringLiteral("nrs")] = QStringLiteral("Numar salariati:  ") + N(s.nrSalariati);
    t[QStringLiteral("nrc")] = QStringLiteral("Numar colaboratori:  ") + N(s.nrColaboratori);
    t[QStringLiteral("QRLabel123")] = N(s.avansuri);
    if (!dataPeListe)
        e.ascunse.insert(QStringLiteral("Datal"));

    // the gross-pay breakdown and the card payments
    t[QStringLiteral("incadrare")] = N(s.totalIncadrare);
    t[QStringLiteral("co")] = N(s.totalOdihna);
    t[QStringLiteral("cm")] = N(s.totalCmUnitate);
    t[QStringLiteral("cma")] = N(s.totalCmAsigurari);
    t[QStringLiteral("prima")] = N(s.totalPrime);
    t[QStringLiteral("spor")] = N(s.totalSporuri);
    t[QStringLiteral("penalizari")] = N(s.totalPenalizari);
    t[QStringLiteral("pl_ora")] = N(s.totalPlataOra);
    t[QStringLiteral("cumul")] = N(s.totalCumul);
    // Goes with AlteDrepturi, which for these companies leaves the hourly and cumulated pay inside
    // the other rights; printed here too, they would appear twice.
    if (p.tipsalarizare != 1)
        for (const char *n : {"pl_ora", "cumul", "pl_ora1", "cumul1"})
            e.ascunse.insert(QString::fromLatin1(n));
    t[QStringLiteral("alte_dr")] = N(AlteDrepturi(s, p.tipsalarizare));
    t[QStringLiteral("brut")] = N(s.totalBrut);
    t[QStringLiteral("lichidare")] = N(card.lichidare);
    t[QStringLiteral("prime")] = N(card.prima);
    t[QStringLiteral("avans")] = N(card.avans);
    t[QStringLiteral("dud13")] = N(card.dud13);
    t[QStringLiteral("stim")] = N(card.stim);
    return e;
}

void AcumuleazaDiminuare(Diminuari &d, const RandViramente &r)
{
    d.total += r.penalizari;
    // A work group other than 1 or 2 counts as group 3, so a 0 lands in the third group, unlike
    // the clamp in AcumuleazaRand. The total and the work-accident base take the reduction
    // whatever the payer flags say.
    if (r.platestecas)
        d.cas[(r.grupamunca == 1 ? 1 : r.grupamunca == 2 ? 2 : 3) - 1] += r.penalizari;
    d.fambp += r.penalizari;
    if (r.platestesomaj)
        d.somaj += r.penalizari;
    if (r.platestecass) {
        d.sanatate += r.penalizari;
        d.cci += r.penalizari;
    }
}

void CalculeazaDiminuari(Diminuari &d, const ParametriViramente &p)
{
    d.somajSuma = ProcentRotunjit(d.somaj, p.procentSomajAngajator);
    const std::array<Decimal, 3> procente = {p.procentCasGrupa1, p.procentCasGrupa2, p.procentCasAngajator};
    // The scale leaves room for the exact result: a base with 2 decimals and a rate with 1 give a
    // product with 3, and dividing by 100 needs 5, which is 1 + 2 + 2. Rounding waits until
    // EticheteDiminuari.
    for (int g = 0; g < 3; ++g)
        d.casSume[g] = (d.cas[g] * procente[g]).divide(Decimal(100), procente[g].scale() + d.cas[g].scale() + 2);
    d.sanatateSuma = ProcentRotunjit(d.sanatate, p.procentCassAngajator);
    d.fambpSuma = ProcentRotunjit(d.fambp, p.procentFambp);
    d.cciSuma = ProcentRotunjit(d.cci, p.procentCci);
}

// The pension labels run against the array: l3 is group 3, l4 group 2 and l5 group 1. Only the
// work-accident fund's rate is printed, in l9.
QMap<QString, QString> EticheteDiminuari(const Diminuari &d, const ParametriViramente &p, const QString &perioada, QChar decimal)
{
    return {
        {QStringLiteral("l1"), N(d.total)},
        {QStringLiteral("l2"), N(d.somajSuma)},
        {QStringLiteral("l3"), N(Rotunjit(d.casSume[2]))},
        {QStringLiteral("l4"), N(Rotunjit(d.casSume[1]))},
        {QStringLiteral("l5"), N(Rotunjit(d.casSume[0]))},
        {QStringLiteral("l6"), N(d.sanatateSuma)},
        {QStringLiteral("l7"), N(d.cciSuma)},
        {QStringLiteral("l8"), N(d.fambpSuma)},
        {QStringLiteral("l9"), TextGeneral(p.procentFambp).replace(QLatin1Char('.'), decimal) + QLatin1Char('%')},
        {QStringLiteral("QRLabel17"), perioada},
    };
}

std::optional<SursaRecapitulatie> SursaRecapitulatiei(int preset, qint64 idPunctLucru, const QString &punctLucru)
{
    if (preset == 0)
        return SursaRecapitulatie{};
    if (preset == 3)
        return SursaRecapitulatie{idPunctLucru, punctLucru};
    return std::nullopt;
}

QString MesajPresetRecapitulatie()
{
    return QStringLiteral("Selectati <<Toate sectiile>> sau <<Punct de lucru/sursa finantare>> !");
}

bool AlteDrepturiRecapitulatie(const zv::core::CifreLege &cifre, int an, int luna, int tipsalarizare,
                               const QString &schemacealalta)
{
    // All three conditions must hold for the cells to be left out. The length test is strict: a
    // schema name of exactly 10 characters after trimming still has them printed.
    return !(schemacealalta.trimmed().size() > 10 && cifre.regula(QStringLiteral("luna_schema_a_doua"), an, luna)
             && tipsalarizare == 1);
}

// The order is binding: InregistrareViramente pairs its values with these names by position. A new
// field needs its value at the same place there, and RETINERI, which has none, has to stay last.
const QList<QString> &CampuriViramente()
{
    static const QList<QString> campuri = {
        QStringLiteral("DUD_INCADR"), QStringLiteral("ODIHNA"),     QStringLiteral("CMU"),        QStringLiteral("CMA"),
        QStringLiteral("PRIME"),      QStringLiteral("SPORURI"),    QStringLiteral("ALTE_DR"),    QStringLiteral("PLO"),
        QStringLiteral("CUMUL"),      QStringLiteral("BAZASOMAJ1"), QStringLiteral("BAZASOMAJ2"), QStringLiteral("BAZAGAR"),
        QStringLiteral("BAZACAS1"),   QStringLiteral("BAZACAS2"),   QStringLiteral("BAZACAS3"),   QStringLiteral("PLUSBAZA1"),
        QStringLiteral("PLUSBAZA2"),  QStringLiteral("PLUSBAZA3"),  QStringLiteral("BAZASANATA"), QStringLiteral("BAZAFAMBP"),
        QStringLiteral("SUMACMR"),    QStringLiteral("SUMACMRU"),   QStringLiteral("BAZACCI"),    QStringLiteral("PRESTATII"),
        QStringLiteral("BAZAHANDIC"), QStringLiteral("BAZAITM"),    QStringLiteral("SOM_ANG"),    QStringLiteral("CAS_ANG"),
        QStringLiteral("SAN_ANG"),    QStringLiteral("IMP_ANG"),    QStringLiteral("CAS_COL"),    QStringLiteral("SAN_COL"),
        QStringLiteral("IMP_COL"),    QStringLiteral("CARD_LICH"),  QStringLiteral("CARD_PRIMA"), QStringLiteral("CARD_AVANS"),
        QStringLiteral("CARD_S13"),   QStringLiteral("RETINERI"),
    };
    return campuri;
}

QMap<QString, qint64> InregistrareViramente(const StareViramente &s, const SumeCard &card)
{
    // Not the figure of AlteDrepturi: the hourly and cumulated pay come off for any company type,
    // the reductions are not added back and a negative rest is kept. The numbers of the example
    // there give 3000 - 200 - 300 - 100 - 40 - 30 - 2300 = 30.
    const Decimal alte = s.totalBrut - s.totalPrime - s.totalOdihna - s.totalCmUnitate - s.totalCmAsigurari
                         - s.totalSporuri - s.totalPlataOra - s.totalCumul - s.totalIncadrare;
    const QList<qint64> v = {
        Trunchiat(s.totalIncadrare), Trunchiat(s.totalOdihna), Trunchiat(s.totalCmUnitate), Trunchiat(s.totalCmAsigurari),
        Trunchiat(s.totalPrime), Trunchiat(s.totalSporuri), Trunchiat(alte), Trunchiat(s.totalPlataOra),
        Trunchiat(s.totalCumul), Trunchiat(s.bazaSomaj1), Trunchiat(s.bazaSomaj2), Trunchiat(s.bazaGarantare),
        Trunchiat(s.bazaCas[0]), Trunchiat(s.bazaCas[1]), Trunchiat(s.bazaCas[2]), Trunchiat(s.plusBazaCas[0]),
        Trunchiat(s.plusBazaCas[1]), Trunchiat(s.plusBazaCas[2]), Trunchiat(s.bazaSanatate), Trunchiat(s.bazaFambp),
        Trunchiat(s.sumaCmr), Trunchiat(s.sumaCmru), Trunchiat(s.bazaCci), Trunchiat(s.prestatiiCci),
        s.handicap.fond, Trunchiat(s.bazaItm), Trunchiat(s.somajSalariati + s.somajColaboratori), Trunchiat(s.casSalariati),
        Trunchiat(s.cassSalariati), Trunchiat(s.impozitSalariati), Trunchiat(s.casColaboratori), Trunchiat(s.cassColaboratori),
        Trunchiat(s.impozitColaboratori), Trunchiat(card.lichidare), Trunchiat(card.prima), Trunchiat(card.avans),
        Trunchiat(card.dud13),
    };
    QMap<QString, qint64> m;
    // The loop is bounded by the 37 values, not the 38 names, so RETINERI never becomes a key and
    // ScrieViramente leaves that field empty. A value list longer than the names would make `at`
    // run out of range.
    for (int i = 0; i < v.size(); ++i)
        m.insert(CampuriViramente().at(i), v.at(i));
    return m;
}

} // namespace zv::budget
