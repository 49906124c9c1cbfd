/*
 * Computes what an employer owes for one month and writes it into the declaration's `angajator`
 * element. The month's totals, the run's rates and the period go through sumeAngajator into one
 * set of amounts, which sumeObligatii spreads over the numbered obligation rows and cuSume copies
 * into the table of obligations. The rows and codes come from one of two lists chosen by the
 * period, so verificaObligatii, sumeObligatii and the writers must be given the same month.
 * scrieAngajator comes last: it writes sections A to F from those same amounts and then refuses
 * any negative value. Conditions that make the declaration impossible are thrown as RunOprit with
 * a message for the user.
 */
#include "angajator.h"

#include <contributii.h>
#include <define.h>

#include <QRegularExpression>

namespace zv::d112 {

namespace {

std::int64_t putere10(int n)
{
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// Brings the whole amounts returned by the zv::budget functions back into Decimal, so that they
// can be added to and compared with the month's totals without leaving exact arithmetic.
Decimal lei(qint64 suma) { return Decimal(static_cast<long long>(suma)); }

/// a / b with the precision the roundings need.
Decimal cat(const Decimal &a, const Decimal &b) { return a.divide(b, 12); }

// The form in which the sections write their amounts: rounded to no decimals, then text. Sums are
// added up before they come here, so a total is rounded once and not built from rounded parts.
QString w(const Decimal &v) { return v.round(0).toString(); }

/// The whole amount of a column of the month's figures (an empty column reads as 0).
Decimal col(const Rand &r, const char *coloana) { return r.has(QString::fromLatin1(coloana)) ? r.whole(coloana) : Decimal(); }

// Works on the finished tree and not on the figures, so it catches a negative whatever formula or
// typed column it came from. It stops at the first one found and names the section, the value and
// the field.
void verificaNegativeAngajator(const Element &e)
{
    for (const QString &n : e.attributeNames()) {
        // The bytes are kept in a variable because attr takes a plain pointer, which must stay
        // valid during the call.
        const QByteArray nume = n.toLatin1();
        const QString v = e.attr(nume.constData()).trimmed();
        // Anchored at both ends, so only a text that is wholly a negative number matches: "-12"
        // and "-12.5" do, while a code with a dash inside, such as "5502XXXXXX-412", does not.
        static const QRegularExpression negativ(QStringLiteral("^-[0-9]+(\\.[0-9]*)?$"));
        if (negativ.match(v).hasMatch())
            throw RunOprit(QStringLiteral("Sectiunea %1 a angajatorului are o valoare negativa (%2) in campul %3: "
                                          "corectati datele lunii, apoi generati din nou.")
                               .arg(e.name(), v, n));
    }
    // Goes down through the children, so one call on `angajator` covers every section below it at
    // any depth.
    for (const Element &c : e.children())
        verificaNegativeAngajator(c);
}

// Rows 01 to 24, the part that both period lists start with; a change here changes both. Each code
// must keep its shape of ten characters, a dash and three characters, because scrieSectiuneaA cuts
// it by position: "5502XXXXXX-412" gives the budget code "5502XXXXXX" and the obligation code
// "412".
const std::vector<ObligatieD112> &obligatiiComune()
{
    static const std::vector<ObligatieD112> l = {
        {"01", "20470101XX-602", true, "Impozit pe venitul din salarii"},
        {"02", "5502XXXXXX-412", true, "Contributia individuala de asigurari sociale retinuta de la asigurati"},
        {"03", "5502XXXXXX-413", false,
         "Contributia de asigurari sociale datorata pentru persoanele pentru care plata drepturilor se suporta din "
         "bugetul asigurarilor pentru somaj"},
        {"04", "5502XXXXXX-418", false,
         "Contributia de asigurare pentru accidente de munca si boli profesionale pentru someri"},
        {"05", "5502XXXXXX-411", true, "Contributia de asigurari sociale datorata de angajator"},
        {"06", "5502XXXXXX-416", true,
         "Contributia de asigurare pentru accidente de munca si boli profesionale datorata de angajator"},
        {"07", "5502XXXXXX-432", true, "Contributia pentru asigurari sociale de sanatate retinuta de la asigurati"},
        {"08", "5502XXXXXX-433", false,
         "Contributia pentru asigurari sociale de sanatate datorata pentru persoanele pentru care plata drepturilor "
         "se suporta din bugetul asigurarilor pentru somaj"},
        {"09", "5502XXXXXX-438", false,
         "Contributia de asigurari sociale de sanatate, datorata pentru persoanele care se afla in concediu medical "
         "pentru incapacitate de munca din cauza de accident  de munca sau boala profesionala suportata de angajator "
         ", conform Legii nr.95/2006, cu modificarile si completarile ulterioare"},
        {"10", "5502XXXXXX-441", false,
         "Contributia pentru  asigurari sociale de sanatate datorata pentru persoanele care executa o pedeapsa "
         "privativa de libertate sau se afla in arest preventiv"},
        {"11", "5502XXXXXX-435", false,
         "Contributia pentru  asigurari sociale de sanatate datorata pentru persoanele care executa o pedeapsa "
         "privativa de libertate sau se afla in arest preventiv"},
        {"12", "5502XXXXXX-437", false,
         "Contributia individuala pentru asigurari sociale de sanatate pentru persoanele aflate in concediu pentru "
         "cresterea copilului pana la implinirea varstei de 2 ani si in cazul copilului cu handicap pana la "
         "implinirea de catre copil a varstei de 3 ani"},
        {"13", "5502XXXXXX-431", true, "Contributia pentru asigurari sociale de sanatate datorata de angajator"},
        {"14", "5502XXXXXX-440", false, "Contributia pentru concedii si indemnizatii datorata de persoanele aflate in somaj"},
        {"15", "5502XXXXXX-439", false,
         "Contributia pentru concedii si indemnizatii de la persoanele juridice sau fizice care au calitatea de "
         "angajator"},
        {"16", "5502XXXXXX-422", true, "Contributia individuala de asigurari pentru somaj retinuta de la asigurati"},
        {"17", "5502XXXXXX-421", true, "Contributia de asigurari pentru somaj datorata de angajator"},
        {"18", "5502XXXXXX-423", true,
         "Contributia angajatorilor la Fondul de garantare pentru plata creantelor salariale"},
        {"19", "5502XXXXXX-444", false,
         "Contributia pentru asigurari sociale de sanatate datorata pentru persoanele care fac parte dintr-o familie "
         "care are dreptul la ajutor social, potrivit Legii nr.416/ 2001 privind venitul minim garantat"},
        {"20", "5502XXXXXX-445", false,
         "Contributia individuala de sanatate datorata pentru persoanele care sunt returnate sau expulzate ori sunt "
         "victime ale traficului de persoane si se afla in timpul procedurilor necesare stabilirii identitatii"},
        {"21", "5502XXXXXX-446", false,
         "Contributia individuala de sanatate datorata pentru persoanele care se afla in executarea masurilor "
         "prevazute la art. 105, 113, 114 din Codul penal;"},
        {"22", "5502XXXXXX-447", false,
         "Contributia individuala de sanatate datorata pentru personalul monahal al cultelor recunoscute"},
        {"23", "5502XXXXXX-449", false,
         "Contributia individuala de sanatate datorata pentru persoanele, cetateni romani, care sunt victime ale "
         "traficului de persoane, pentru o perioada de cel mult 12 luni"},
        {"24", "5502XXXXXX-448", false,
         "Contributia de asigurari sociale de sanatate datorata de angajator pentru persoanele care se afla in "
         "concediu medical pentru incapacitate de munca, urmare unui accident de munca sau boala profesionala"},
    };
    return l;
}

// The list for months before July 2012: a copy of the common rows, then rows 25 to 29. Rows 25 and
// 26 exist only here, so sumeObligatii fills them only for these months.
std::vector<ObligatieD112> listaInainte()
{
    std::vector<ObligatieD112> l = obligatiiComune();
    const ObligatieD112 rest[] = {
        {"25", "5502XXXXXX-419", false,
         "Contributia individuala de asigurari sociale datorata de persoanele care realizeaza venituri de natura "
         "profesionala, altele decat cele de natura salariala"},
        {"26", "5502XXXXXX-424", false,
         "Contributia individuala de asigurari pentru somaj datorata de persoanele care realizeaza venituri de natura "
         "profesionala, altele decat cele de natura salariala"},
        {"27", "20470101XX-607", false, "Impozit pe veniturile din pensii"},
        {"28", "20470101XX-611", false,
         "Impozit pe veniturile din drepturi de autor si drepturi conexe, definite potrivit art.7 alin.(1) pct.13^1 "
         "din Legea nr.571/2003 privind Codul fiscal, cu modificarile si completarile ulterioare"},
        {"29", "20470101XX-616", false,
         "Impozit pe veniturile rezultate din activitati profesionale desfasurate in baza contractelor/conventiilor "
         "incheiate potrivit Codului civil"},
    };
    l.insert(l.end(), std::begin(rest), std::end(rest));
    return l;
}

// The list from July 2012 on. It goes from row 24 straight to 27, without 25 and 26, and reaches
// row 41; rows 27 to 29 keep their codes from the earlier list, though 28 and 29 have other texts.
std::vector<ObligatieD112> listaDinIulie2012()
{
    std::vector<ObligatieD112> l = obligatiiComune();
    const ObligatieD112 rest[] = {
        {"27", "20470101XX-607", false, "Impozit pe veniturile din pensii"},
        {"28", "20470101XX-611", false, "Impozit pe veniturile din drepturi de proprietate intelectuala"},
        {"29", "20470101XX-616", false,
         "Impozit pe veniturile din activitati desfasurate in baza contractelor/conventiilor incheiate potrivit "
         "Codului civil precum si a contractelor de agent"},
        {"30", "5502XXXXXX-451", false,
         "Contributia individuala de asigurari sociale datorata de persoanele care realizeaza venituri din dr. de "
         "proprietate intelectuala"},
        {"31", "5502XXXXXX-461", false,
         "Contributia individuala de asigurari sociale de sanatate datorata de persoanele care realizeaza venituri "
         "din dr. de proprietate intelectuala"},
        {"32", "5502XXXXXX-462", false,
         "Contributia individuala de asigurari sociale de sanatate datorata de persoanele care realizeaza venituri "
         "din activitati desfasurate in baza contractelor/conventiilor incheiate potrivit Codului civil precum si a "
         "contractelor de agent"},
        {"33", "5502XXXXXX-452", false,
         "Contributia individuala de asigurari sociale datorata de persoanele care realizeaza venituri din activitati "
         "desfasurate in baza contractelor/conventiilor incheiate potrivit Codului civil precum si a contractelor de "
         "agent"},
        {"34", "5502XXXXXX-453", false,
         "Contributia individuala de asigurari sociale datorata de persoanele care realizeaza venituri din "
         "activitatea de expertiza contabila si tehnica, judiciara si extrajudiciara"},
        {"35", "5502XXXXXX-463", false,
         "Contributia individuala de asigurari sociale de sanatate datorata de persoanele care realizeaza venituri "
         "din activitatea de expertiza contabila si tehnica, judiciara si extrajudiciara"},
        {"36", "5502XXXXXX-464", false,
         "Contributia individuala de asigurari sociale de sanatate datorata de persoanele care realizeaza venitul "
         "obtinut dintr-o asociere cu o persoana juridica contribuabil"},
        {"37", "5502XXXXXX-465", false,
         "Contributia individuala de asigurari sociale de sanatate datorata de persoanele care realizeaza venituri, "
         "in regim de retinere la sursa a imp. pe ven., din asocieri fara pers. juridica"},
        {"38", "5502XXXXXX-466", false,
         "Contributia individuala de asigurari sociale de sanatate datorata de persoanele care realizeaza venituri, "
         "in regim de retinere la sursa a imp. pe ven., din activitati agricole"},
        {"39", "20470101XX-615", false,
         "Impozit pe veniturile din activitatea de expertiza contabila si tehnica, judiciara si extrajudiciara"},
        {"40", "20470101XX-122", false,
         "Impozit pe venitul obtinut dintr-o asociere cu o persoana juridica contribuabil"},
        {"41", "20470101XX-613", false, "Impozit aferent veniturilor din activitati agricole"},
    };
    l.insert(l.end(), std::begin(rest), std::end(rest));
    return l;
}

// Finds a row by its number in the period's list, ignoring case but not blanks, so callers trim
// typed text first. The pointer stays valid after the return because listaObligatii hands out
// lists that live as long as the program. A number that is not in that month's list gives null.
const ObligatieD112 *dinLista(const Perioada &p, const QString &rand)
{
    for (const ObligatieD112 &o : listaObligatii(p))
        if (rand.compare(QLatin1String(o.rand), Qt::CaseInsensitive) == 0)
            return &o;
    return nullptr;
}

} // namespace

Decimal rotunjit(const Decimal &x) { return Decimal(static_cast<long long>(zv::budget::Rotunjit(x))); }

// The employer's pension contribution: three work groups, each with its own rate, then a cap that
// applies only in the periods where plafonCasAngajator holds. The groups are added before
// rounding, since rounding each one could move the total by a leu or more. The rates are
// percentages, hence the factor 0.01: a base of 10000 at 20.8 gives 2080.
Decimal casAngajator(const Totaluri &t, const ValoriRun &v, const Perioada &p)
{
    // (base + plus-base - exempted base) x rate of each group, summed exactly, then rounded
    const Decimal parti =
        ((t.total_baza_cas_grupa_1 + t.total_plusbazacas_grupa_1 - t.scutit_grupa_1) * v.procentcasgrupa1 +
         (t.total_baza_cas_grupa_2 + t.total_plusbazacas_grupa_2 - t.scutit_grupa_2) * v.procentcasgrupa2 +
         (t.total_baza_cas_grupa_normala + t.total_plusbazacas_grupa_normala - t.scutit_grupa_normala) *
             v.procentcasangajator) *
        Decimal::fromMantissa(1, 2);
    // Rounded here and again after the cap: the capped amount is scaled from the whole
    // contribution, not from the exact sum.
    Decimal cas = rotunjit(parti);
    // the cap: the persons counted for pension at five average wages, the bases without exemptions
    const Decimal plafon = t.total_B_pensie * v.salmediu * Decimal(5);
    const Decimal s = t.total_baza_cas_grupa_1 + t.total_baza_cas_grupa_2 + t.total_baza_cas_grupa_normala +
                      t.total_plusbazacas_grupa_1 + t.total_plusbazacas_grupa_2 + t.total_plusbazacas_grupa_normala;
    // Above the cap the contribution is reduced in proportion, which keeps the mix of group rates.
    // With 3 persons and an average wage of 2000 the cap is 30000; if the bases add up to 40000
    // and the contribution is 8000, the result is 8000 x 30000 / 40000 = 6000. The zero test keeps
    // the division from running on an empty sum.
    if (p.plafonCasAngajator() && s > plafon && !s.isZero())
        cas = rotunjit(cat(cas * plafon, s));
    return cas;
}

// Values the sick days counted in total_zile_cmu_bfunass at the minimum wage per working day. The
// result goes into the base of fambp, so sumeAngajator has to compute it first.
Decimal indemnizatieZileCm(const Totaluri &t, const ValoriRun &v, const Perioada &p)
{
    // The number of working days is the divisor below, so a month whose parameters still hold 0
    // stops the run with a request to fill them in.
    if (v.zilelucratoare == 0)
        throw RunOprit(QStringLiteral("Luna %1/%2 are 0 zile lucratoare in parametri: completati-le, apoi generati "
                                      "din nou.")
                           .arg(p.luna)
                           .arg(p.anul));
    // Multiplies before dividing, so only one quotient is cut to 12 decimals: a minimum wage of
    // 700, 6 days and 21 working days give 4200 / 21 = 200.
    return rotunjit(cat(v.salminim * t.total_zile_cmu_bfunass, Decimal(v.zilelucratoare)));
}

// The work-accident contribution. Its base is the three groups' pension bases plus the value of
// the sick days, less the exempted bases and total_baza_fara_fambp, with total_scutire_og6 added
// back. Unlike casAngajator it leaves out the plus-bases. `indemnizatieZile` must be the amount
// from indemnizatieZileCm for the same month.
Decimal fambp(const Totaluri &t, const ValoriRun &v, const Decimal &indemnizatieZile)
{
    const Decimal f = t.total_baza_cas_grupa_1 + t.total_baza_cas_grupa_2 + t.total_baza_cas_grupa_normala +
                      indemnizatieZile - t.scutit_grupa_1 - t.scutit_grupa_2 - t.scutit_grupa_normala -
                      t.total_baza_fara_fambp + t.total_scutire_og6;
    // Only a positive base goes through the shared calculation. A negative base can give a
    // negative contribution here, which is kept as it is; once it reaches section A, the last
    // check of scrieAngajator stops the declaration.
    if (f > Decimal(0))
        return lei(zv::budget::FambpUnitate(f, 0, v.procentfambp));
    // no minimum on a base that is not positive; a half goes up
    return RoundHalfUp(f * v.procentfambp * Decimal::fromMantissa(1, 2), 0);
}

// The health-leave contribution on salaries. The base is the gross pay, and the cap handed over
// with it is twelve minimum wages for each person counted for health insurance: 10 persons at 700
// give 84000.
Decimal cciSalarii(const Totaluri &t, const ValoriRun &v, const Perioada &p)
{
    Decimal baza = t.total_B_brutSalarii;
    // The per diem differences leave the base only when both conditions hold: the run charges
    // contributions on per diem, and the month is before 2012.
    if (v.contributiiLaDiurna && !p.din2012())
        baza -= t.total_diferentediurna;
    const Decimal plafon = v.salminim * t.total_B_sanatate * Decimal(12);
    return lei(zv::budget::CciUnitate(baza, plafon, true, v.procentcci).unitate);
}

namespace {

/// The work-accident fund's pay of the temporary incapacity: every amount of the fund but the
/// temporary move to other work (code 11), which bears neither the health contribution nor the
/// health-leave contribution (the kit charges both on section C3's first row).
Decimal fambpIncapacitate(const Totaluri &t) { return t.total_suma_cmr - t.fambp[1].suma; }

/// The employer's first days of the temporary incapacity.
Decimal unitateIncapacitate(const Totaluri &t) { return t.total_suma_cmru - (t.fambp[1].tsuma - t.fambp[1].suma); }

} // namespace

// The same contribution on the work-accident fund's pay. It uses the incapacity part alone, so the
// amounts for a temporary move to other work do not raise it.
Decimal cciConcedii(const Totaluri &t, const ValoriRun &v)
{
    return lei(zv::budget::CciPrestatiiFambp(fambpIncapacitate(t), v.procentcci));
}

// The employer's health contribution, on the health base reduced by total_baza_cas_tasca.
Decimal cassAngajator(const Totaluri &t, const ValoriRun &v)
{
    return lei(zv::budget::CassUnitate(t.total_baza_cass - t.total_baza_cas_tasca, v.procentcassangajator));
}

// The base is the fund's pay of the incapacity, and the rate is the insured persons' one, not the
// employer's. The result becomes cass_cmr, which is declared on row 24 and is also deducted from
// the work-accident contribution on row 06.
Decimal cassConcediiAngajator(const Totaluri &t, const ValoriRun &v)
{
    return lei(zv::budget::CassCmru(fambpIncapacitate(t), v.procentcassangajat));
}

// The counterpart of cassConcediiAngajator on the other part of the incapacity: the base is the
// employer's first days, at the same insured persons' rate. The result becomes cass_cmru and goes
// to row 09; it is not deducted from row 06.
Decimal cassConcediiFambp(const Totaluri &t, const ValoriRun &v)
{
    return lei(zv::budget::CassCmru(unitateIncapacitate(t), v.procentcassangajat));
}

// The percentage is rounded first and the one-leu minimum is applied to the rounded amount; the
// base and the rate are passed along with it. This is the amount before the exemption, as section
// C6 declares it.
Decimal somajAngajator(const Totaluri &t, const ValoriRun &v)
{
    const Decimal &p = v.procentsomajangajator;
    return lei(zv::budget::MinimUnLeu(zv::budget::ProcentRotunjit(t.total_baza_somaj, p), t.total_baza_somaj, &p));
}

// The exempted part of the unemployment contribution, rounded without the minimum used in
// somajAngajator. Section C4 shows it, and row 17 owes the difference between the two.
Decimal somajAngajatorScutit(const Totaluri &t, const ValoriRun &v)
{
    return lei(zv::budget::ProcentRotunjit(t.total_baza_somaj_tasca, v.procentsomajangajator));
}

// A negative base counts as 0. sumeAngajator stores this value, so section C7 declares the very
// base on which the contribution was calculated.
Decimal bazaGarantare(const Totaluri &t)
{
    return t.total_baza_garantare < Decimal(0) ? Decimal(0) : t.total_baza_garantare;
}

// Takes the base as bazaGarantare returns it, already held at 0 or above.
Decimal fondGarantare(const Decimal &baza, const ValoriRun &v)
{
    return lei(zv::budget::FondGarantare(baza, v.procentgarantare));
}

// Sets the health-leave contributions against the certificates paid. With 500 of contributions and
// 800 of certificates, 500 is covered, 300 is to be recovered and nothing is to be paid over; with
// the figures swapped, 500 is covered, nothing is to be recovered and 300 is to be paid over. At
// most one of the last two amounts is above 0.
CompensareCci compensareCci(const Decimal &cciSalarii, const Decimal &cciConcedii, const Decimal &sumaCertificate)
{
    const Decimal t = cciSalarii + cciConcedii;
    CompensareCci c;
    if (t < sumaCertificate) {
        c.cm_din_cci = t;
        c.cm_de_recuperat = sumaCertificate - t;
    } else {
        c.cm_din_cci = sumaCertificate;
    }
    c.cci_de_virat = t - sumaCertificate < Decimal(0) ? Decimal(0) : t - sumaCertificate;
    return c;
}

// Calculates all the employer's amounts once, so that the obligation rows and the sections draw on
// the same figures. The order matters in three places: the value of the sick days comes before
// fambp, the guarantee base before its contribution, and both health-leave contributions before
// their compensation. A month with 0 working days ends in the RunOprit of indemnizatieZileCm.
SumeAngajator sumeAngajator(const Totaluri &t, const ValoriRun &v, const Perioada &p)
{
    SumeAngajator s;
    s.cas_angajator = casAngajator(t, v, p);
    s.indemnizatie_zile_cm = indemnizatieZileCm(t, v, p);
    s.fambp = fambp(t, v, s.indemnizatie_zile_cm);
    s.cci_zovirav = cciSalarii(t, v, p);
    s.cci_cm = cciConcedii(t, v);
    s.cass_angajator = cassAngajator(t, v);
    s.cass_cmr = cassConcediiAngajator(t, v);
    s.cass_cmru = cassConcediiFambp(t, v);
    s.somaj_angajator = somajAngajator(t, v);
    s.somaj_angajator_scutit = somajAngajatorScutit(t, v);
    s.total_baza_garantare = bazaGarantare(t);
    s.fond_garantare = fondGarantare(s.total_baza_garantare, v);
    // The certificates of all kinds together, taken from the same column that section C2 writes
    // and totals.
    Decimal certificate;
    for (const TotalCm &g : t.totaluri_cm)
        certificate += g.sumacma;
    s.compensare = compensareCci(s.cci_zovirav, s.cci_cm, certificate);
    return s;
}

// Both lists are built once, on the first call, and never change afterwards. The references and
// the pointers from dinLista rely on this.
const std::vector<ObligatieD112> &listaObligatii(const Perioada &p)
{
    static const std::vector<ObligatieD112> inainte = listaInainte();
    static const std::vector<ObligatieD112> dinIulie = listaDinIulie2012();
    return p.dinIulie2012() ? dinIulie : inainte;
}

// Gives the amount of each row that can be calculated for the month. The rows not named here, such
// as 03, 08 or 27, are absent from the result, so cuSume leaves their typed amounts alone.
std::vector<SumaD100> sumeObligatii(const Totaluri &t, const SumeAngajator &s, const Perioada &p,
                                    const Decimal &impozitZilieri, const Decimal &subventiiRecuperate)
{
    // An empty `deductibil` means that nothing was calculated for it and the typed value stays; a
    // Decimal of 0 is a calculated value and replaces what was typed.
    struct Intrare {
        const char *rand;
        Decimal datorat;
        std::optional<Decimal> deductibil;
    };
    // The two amounts are rounded separately and only one has the minimum, so the difference is
    // held at 0 on row 17 to keep a larger exemption from giving a negative debt.
    const Decimal somaj = s.somaj_angajator - s.somaj_angajator_scutit;
    std::vector<Intrare> l = {
        {"01", impozitZilieri + t.total_impozit, {}},
        {"02", t.total_cas, {}},
        {"05", s.cas_angajator, t.total_ajutordeces},
        {"06", s.fambp, t.total_suma_cmr + s.cass_cmr + s.cci_cm},
        {"07", t.total_cass, {}},
        {"09", s.cass_cmru, {}},
        {"24", s.cass_cmr, {}},
        {"13", s.cass_angajator, {}},
        {"15", s.cci_zovirav + s.cci_cm, s.compensare.cm_din_cci},
        {"16", t.total_somaj, {}},
        {"17", somaj < Decimal(0) ? Decimal(0) : somaj, subventiiRecuperate},
        {"18", s.fond_garantare, {}},
    };
    // Before July 2012 the other income fills four rows, with the tax split only between type 1
    // and the rest. Later months have a row for each type and contribution, so the amounts come
    // from arrays indexed by type.
    if (!p.dinIulie2012()) {
        l.push_back({"25", t.total_cas_dda, {}});
        l.push_back({"26", t.total_somaj_dda, {}});
        l.push_back({"28", t.impozit_dda_alte, {}});
        l.push_back({"29", t.impozit_dda_tip1, {}});
    } else {
        // The index is the type of income, and the order of rows does not follow it. Type 1 fills
        // 29 for tax, 32 for health and 33 for pension; type 2 fills 28, 31 and 30; type 3 fills
        // 39, 35 and 34. Types 4 and 5 have tax and health only, and type 6 has only health, on
        // row 37.
        const auto &imp = t.impozit_dda_tip, &cas = t.cas_dda_tip, &cass = t.cass_dda_tip;
        const Intrare dupa[] = {{"28", imp[2], {}},  {"29", imp[1], {}},  {"30", cas[2], {}},  {"31", cass[2], {}},
                                {"32", cass[1], {}}, {"33", cas[1], {}},  {"34", cas[3], {}},  {"35", cass[3], {}},
                                {"36", cass[5], {}}, {"37", cass[6], {}}, {"38", cass[4], {}}, {"39", imp[3], {}},
                                {"40", imp[5], {}},  {"41", imp[4], {}}};
        l.insert(l.end(), std::begin(dupa), std::end(dupa));
    }
    std::vector<SumaD100> out;
    for (const Intrare &i : l) {
        // The code is taken from the list, so it is written in one place. The pointer is used
        // directly, which holds because each row number above is in the list of its own period; a
        // row added above must be added to that list too.
        const ObligatieD112 *o = dinLista(p, QString::fromLatin1(i.rand));
        out.push_back({QString::fromLatin1(i.rand), QString::fromLatin1(o->cod), i.datorat, i.deductibil});
    }
    return out;
}

// Checks the table of obligations against the month's list before its amounts are used. A table
// from the other period or a changed code stops the run, because its amounts would be declared
// under the wrong obligation. Missing rows only bring a warning; an empty result means that the
// table is complete.
QStringList verificaObligatii(const std::vector<RandD100> &randuri, const Perioada &p)
{
    const QString lista = p.dinIulie2012() ? QStringLiteral("din iulie 2012") : QStringLiteral("de dinainte de iulie 2012");
    const QString initializare = QStringLiteral("Apasati \"&Initializare\" ca sa asezati lista obligatiilor lunii, "
                                                "completati sumele tastate de mana, apoi generati din nou.")
                                     .remove(QLatin1Char('&'));
    if (randuri.empty())
        throw RunOprit(QStringLiteral("Tabelul obligatiilor declaratiei (d100) nu are niciun rand. ") + initializare);
    QStringList gasite;
    for (const RandD100 &r : randuri) {
        const ObligatieD112 *o = dinLista(p, r.rand.trimmed());
        // Three cases end here: a number outside the month's list, a number with another code than
        // the list's, and a number met a second time. The row number is compared without case, the
        // code exactly, both without outer blanks.
        if (!o || r.cod.trimmed() != QLatin1String(o->cod) || gasite.contains(QLatin1String(o->rand)))
            throw RunOprit(QStringLiteral("Tabelul obligatiilor declaratiei (d100) nu tine lista %1: randul %2 are "
                                          "codul %3. ")
                               .arg(lista, r.rand.trimmed(), r.cod.trimmed()) +
                           initializare);
        // Keeps the list's own spelling of the number and not the typed one, so that the search
        // for duplicates and for missing rows compares equal texts.
        gasite << QLatin1String(o->rand);
    }
    // The missing rows are gathered into a single warning, in the list's order, each with its
    // code.
    QStringList lipsa;
    for (const ObligatieD112 &o : listaObligatii(p))
        if (!gasite.contains(QLatin1String(o.rand)))
            lipsa << QStringLiteral("%1 (%2)").arg(QLatin1String(o.rand), QLatin1String(o.cod));
    if (lipsa.isEmpty())
        return {};
    return {QStringLiteral("Din tabelul obligatiilor lipsesc randurile %1: sumele lor nu sunt declarate. Apasati "
                           "\"Initializare\" pentru lista intreaga.")
                .arg(lipsa.join(QStringLiteral(", ")))};
}

// Works on its own copy of the table and returns it. An amount is copied only where both the row
// number and the code agree, so a row with another code keeps what it had, and so does a row for
// which nothing was calculated.
std::vector<RandD100> cuSume(std::vector<RandD100> randuri, const std::vector<SumaD100> &sume)
{
    for (const SumaD100 &s : sume)
        for (RandD100 &r : randuri)
            if (r.rand.trimmed().compare(s.rand, Qt::CaseInsensitive) == 0 && r.cod.trimmed() == s.cod) {
                r.datorat = s.datorat;
                // Without a calculated deduction the one typed in the table is kept.
                if (s.deductibil)
                    r.deductibil = *s.deductibil;
            }
    return randuri;
}

// Adds up the recovered part of the ten subsidies, the same columns that section C5 lists one by
// one. The sum is meant for sumeObligatii, where it is the deduction of the unemployment
// contribution on row 17.
Decimal subventiiRecuperate(const Rand &cap2)
{
    Decimal s;
    for (const char *c : {"sub80rec", "sc80144rec", "sub85rec", "sc85144rec", "sub58rec", "sub116rec", "red9394rec",
                          "sub17arec", "sub17brec", "sub172rec"})
        s += col(cap2, c);
    return s;
}

// Writes one `angajatorA` for each row with something to declare, and the total to pay on
// `angajator` itself. The total adds the payments after the deductions are limited, so an excess
// on one row does not lower the debt of another.
void scrieSectiuneaA(Element angajator, const std::vector<RandD100> &randuri)
{
    Decimal total;
    for (const RandD100 &r : randuri) {
        // A row with neither debt nor deduction is left out unless it is marked to be reported
        // when it is null.
        if (r.datorat.isZero() && r.deductibil.isZero() && !r.valNul)
            continue;
        Element a = angajator.append("angajatorA");
        Decimal plata = r.datorat - r.deductibil, dedus = r.deductibil;
        // No more can be deducted than is owed: with 300 owed and 450 to deduct, the row declares
        // a deduction of 300 and a payment of 0. For the death benefits and the work-accident
        // fund, section C1 carries the remaining excess in C1_6 and C1_7.
        if (r.datorat < r.deductibil) {
            dedus = r.datorat;
            plata = Decimal(0);
        }
        a.set("A_codOblig", r.cod.mid(11, 3));
        a.set("A_codBugetar", r.cod.left(10));
        a.set("A_datorat", w(r.datorat));
        a.set("A_deductibil", w(dedus));
        a.set("A_plata", w(plata));
        total += plata;
    }
    angajator.set("totalPlata_A", w(total));
}

// Writes the numbers of persons, the pension bases and the medical certificates. These come from
// the month's totals and from the amounts already calculated, so the sections agree with the rows
// of section A when both are given the same `s`.
void scrieSectiuniBC(Element angajator, const Totaluri &t, const SumeAngajator &s)
{
    Element b = angajator.append("angajatorB");
    b.set("B_cnp", w(t.total_B_cnp));
    b.set("B_sanatate", w(t.total_B_sanatate));
    b.set("B_pensie", w(t.total_B_pensie));
    b.set("B_brutSalarii", w(t.total_B_brutSalarii));

    Element c1 = angajator.append("angajatorC1");
    // The first digit runs from normal conditions to group 2 and then group 1, the reverse of the
    // group numbers: C1_11 is the normal base and C1_31 the base of group 1. The second digit is
    // the column: base, plus-base, exempted base.
    c1.set("C1_11", w(t.total_baza_cas_grupa_normala));
    c1.set("C1_12", w(t.total_plusbazacas_grupa_normala));
    c1.set("C1_13", w(t.scutit_grupa_normala));
    c1.set("C1_21", w(t.total_baza_cas_grupa_2));
    c1.set("C1_22", w(t.total_plusbazacas_grupa_2));
    c1.set("C1_23", w(t.scutit_grupa_2));
    c1.set("C1_31", w(t.total_baza_cas_grupa_1));
    c1.set("C1_32", w(t.total_plusbazacas_grupa_1));
    c1.set("C1_33", w(t.scutit_grupa_1));
    c1.set("C1_T1", w(t.total_baza_cas_grupa_normala + t.total_baza_cas_grupa_2 + t.total_baza_cas_grupa_1));
    c1.set("C1_T2", w(t.total_plusbazacas_grupa_normala + t.total_plusbazacas_grupa_2 + t.total_plusbazacas_grupa_1));
    c1.set("C1_T", w(t.scutit_grupa_normala + t.scutit_grupa_2 + t.scutit_grupa_1));
    c1.set("C1_T3", w(s.cas_angajator));
    c1.set("C1_5", w(t.total_indemnizatie_st));
    // Present only when the death benefits exceed the pension contribution that should cover them.
    // This is the part that section A cuts from the deduction of row 05.
    if (t.total_ajutordeces > s.cas_angajator)
        c1.set("C1_6", w(t.total_ajutordeces - s.cas_angajator));
    // The same sum that sumeObligatii deducts on row 06. What exceeds the work-accident
    // contribution is declared in C1_7, and the attribute is absent when there is no excess.
    const Decimal cm = t.total_suma_cmr + s.cci_cm + s.cass_cmr;
    if (cm > s.fambp)
        c1.set("C1_7", w(cm - s.fambp));

    Element c2 = angajator.append("angajatorC2");
    const auto &g = t.totaluri_cm;
    c2.set("C2_11", w(g[0].nrcaz));
    c2.set("C2_12", w(g[0].nrzile));
    c2.set("C2_13", w(g[0].zilecmu));
    c2.set("C2_14", w(g[0].zilecma));
    c2.set("C2_15", w(g[0].sumacmu));
    c2.set("C2_16", w(g[0].sumacma));
    // The other four kinds have no columns 3 and 5, the days and amounts borne by the employer,
    // which are written only for the first kind. The name is built from the kind and the column,
    // so i = 1 with column 4 gives C2_24.
    for (int i = 1; i < 5; ++i) {
        // Returns the bytes by value; each temporary lives until the end of the statement that
        // calls set, so the pointer from constData must not be kept beyond it.
        const auto nume = [i](int coloana) { return QStringLiteral("C2_%1%2").arg(i + 1).arg(coloana).toLatin1(); };
        c2.set(nume(1).constData(), w(g[i].nrcaz));
        c2.set(nume(2).constData(), w(g[i].nrzile));
        c2.set(nume(4).constData(), w(g[i].zilecma));
        c2.set(nume(6).constData(), w(g[i].sumacma));
    }
    Decimal certificate;
    for (const TotalCm &x : g)
        certificate += x.sumacma;
    c2.set("C2_T6", w(certificate));
    c2.set("C2_7", w(s.cci_zovirav));
    c2.set("C2_8", w(s.cci_cm));
    c2.set("C2_9", w(s.cci_zovirav + s.cci_cm));
    c2.set("C2_10", w(certificate));
    // The three amounts of the compensation fit the figures above: C2_110 + C2_120 gives the
    // contributions in C2_9, and C2_110 + C2_130 gives the certificates in C2_10.
    c2.set("C2_110", w(s.compensare.cm_din_cci));
    c2.set("C2_120", w(s.compensare.cci_de_virat));
    c2.set("C2_130", w(s.compensare.cm_de_recuperat));
}

// Writes the work-accident benefits, the exempted unemployment contribution, the subsidies, and
// the bases with their contributions for unemployment and for the guarantee fund. Part of the
// figures were typed by the user, in `a12` and `cap2`; the others come from the month's totals.
void scrieSectiuniC3C7(Element angajator, const Totaluri &t, const SumeAngajator &s, const FiguriLuna &f)
{
    Element c3 = angajator.append("angajatorC3");
    const char *const feluri[] = {"it", "tt", "rt", "cc"};
    Decimal total, suma;
    for (int i = 0; i < 4; ++i) {
        const QString k = QString::fromLatin1(feluri[i]);
        // Reads a typed column whose name is the prefix followed by the kind, for example "nrcaz"
        // and "it" give "nrcazit".
        const auto c = [&](const char *prefix) { return col(f.a12, (QLatin1String(prefix) + k).toLatin1().constData()); };
        const auto nume = [i](int coloana) { return QStringLiteral("C3_%1%2").arg(i + 1).arg(coloana).toLatin1(); };
        // the temporary incapacity and the move to other work are the pay rows' when they hold any
        // (the kit's A87.2, A88.2, A65 compare them with the persons' B3); else the typed row
        const CazuriFambp *platit = nullptr;
        // Only the first two kinds have totals from the pay rows, at the same index in t.fambp;
        // "rt" and "cc" always use the typed figures.
        if (i < 2) {
            const CazuriFambp &x = t.fambp[i];
            if (!x.nrcaz.isZero() || !x.nrpp.isZero() || !x.tsuma.isZero() || !x.suma.isZero())
                platit = &x;
        }
        // All four figures of a kind come from one source. A zero among the pay rows' figures is
        // therefore declared as zero and not filled from the typed row, which would mix two
        // different counts.
        const Decimal nrcaz = platit ? platit->nrcaz : c("nrcaz"), nrpp = platit ? platit->nrpp : c("nrpp"),
                      tsuma = platit ? platit->tsuma : c("tsuma"), s4 = platit ? platit->suma : c("suma");
        c3.set(nume(1).constData(), w(nrcaz));
        c3.set(nume(2).constData(), w(nrpp));
        c3.set(nume(3).constData(), w(tsuma));
        c3.set(nume(4).constData(), w(s4));
        total += tsuma;
        suma += s4;
    }
    c3.set("C3_total", w(total));
    c3.set("C3_suma", w(suma));
    c3.set("C3_aj_nr", w(t.nr_ajutordeces));
    c3.set("C3_aj_suma", w(t.total_ajutordeces));

    angajator.append("angajatorC4").set("C4_scutitaSo", w(s.somaj_angajator_scutit));

    // The position in this array, counted from 1, is what C5_subv declares: "sub80" is 1 and
    // "sub58" is 5. A new name in the middle or another order would declare the amounts under
    // other subsidies.
    const char *const subventii[] = {"sub80", "sc80144", "sub85",   "sc85144", "sub58",
                                     "sub116", "red9394", "sub17a", "sub17b", "sub172"};
    Decimal toate;
    for (const char *k : subventii)
        toate += col(f.cap2, (QLatin1String(k) + QLatin1String("rec")).toLatin1().constData()) +
                 col(f.cap2, (QLatin1String(k) + QLatin1String("res")).toLatin1().constData());
    if (!toate.isZero())
        for (int i = 0; i < 10; ++i) {
            const Decimal rec = col(f.cap2, (QLatin1String(subventii[i]) + QLatin1String("rec")).toLatin1().constData());
            const Decimal res = col(f.cap2, (QLatin1String(subventii[i]) + QLatin1String("res")).toLatin1().constData());
            // A subsidy without recovered or returned amounts gets no element, but the numbers of
            // the others do not shift, since they come from the position in the array.
            if (rec.isZero() && res.isZero())
                continue;
            Element c5 = angajator.append("angajatorC5");
            c5.set("C5_subv", i + 1);
            c5.set("C5_recuperat", w(rec));
            c5.set("C5_restituit", w(res));
        }

    Element c6 = angajator.append("angajatorC6");
    c6.set("C6_baza", w(t.total_baza_somaj));
    // The contribution before the exemption; row 17 of section A owes it less the amount in
    // C4_scutitaSo.
    c6.set("C6_ct", w(s.somaj_angajator));
    Element c7 = angajator.append("angajatorC7");
    c7.set("C7_baza", w(s.total_baza_garantare));
    c7.set("C7_ct", w(s.fond_garantare));
}

// Writes the sections that not every employer has: D and E1 only when there is a pension base in
// total_baza_cas_dda, F1 and F2 only with more than one place of work, since the tax is split only
// then.
void scrieSectiuniDF(Element angajator, const Totaluri &t, const std::vector<PunctLucruF> &puncte, const QString &cui)
{
    if (!t.total_baza_cas_dda.isZero()) {
        Element d = angajator.append("angajatorD");
        d.set("D1", w(t.nr_somaj_dda));
        d.set("D2", 0);
        d.set("D3", 0);
        d.set("D4", 0);
        Element e1 = angajator.append("angajatorE1");
        e1.set("E1_venit", w(t.total_baza_cas_dda));
        e1.set("E1_baza", 0);
        e1.set("E1_ct", 0);
    }
    if (puncte.size() <= 1)
        return;
    const QString cod = cui.trimmed();
    Decimal f1;
    // F1 holds the tax of the places that work under the employer's own fiscal code, the day
    // labourers' tax included. Both codes are trimmed, because a blank would otherwise send a
    // place to F2.
    for (const PunctLucruF &p : puncte)
        if (p.codfiscal && p.codfiscal->trimmed() == cod)
            f1 += p.impozit + p.impozitzilieri;
    angajator.append("angajatorF1").set("F1_suma", w(f1));
    // Counts the elements written and not the places, so F2_id stays consecutive when places are
    // passed over.
    int id = 1;
    for (const PunctLucruF &p : puncte) {
        if (!p.codfiscal || p.codfiscal->trimmed().isEmpty() || p.codfiscal->trimmed() == cod)
            continue;
        // The code is declared as bare digits, 2 to 10 of them with the first not 0: "12345"
        // passes, while "RO12345" and "012345" stop the run with a message that names the code.
        static const QRegularExpression codFiscal(QStringLiteral("^[1-9][0-9]{1,9}$"));
        if (!codFiscal.match(p.codfiscal->trimmed()).hasMatch())
            throw RunOprit(QStringLiteral("Punctul de lucru cu codul fiscal \"%1\" nu are un cod fiscal valid (2-10 cifre, "
                                          "prima nu 0): corectati-l in nomenclatorul punctelor de lucru, apoi generati "
                                          "din nou.")
                               .arg(p.codfiscal->trimmed()));
        Element f2 = angajator.append("angajatorF2");
        f2.set("F2_cif", p.codfiscal->trimmed());
        f2.set("F2_id", id++);
        f2.set("F2_suma", w(p.impozit + p.impozitzilieri));
    }
}

// Fills the `angajator` element, which must already be in the root. Elements are handles on the
// same tree, so what the sections append through their copies is seen here. A RunOprit can come
// after some sections have been written, so the document must not be used once this has thrown.
void scrieAngajator(Element radacina, const Totaluri &t, const SumeAngajator &s, const std::vector<RandD100> &randuri,
                    const FiguriLuna &f, const std::vector<PunctLucruF> &puncte, const QString &cui)
{
    Element a = radacina.firstChild("angajator");
    scrieSectiuneaA(a, randuri);
    // Tested on the tree just after section A, because scrieSectiuneaA may pass over every row. A
    // table full of zeros with no row marked for reporting ends here.
    if (!a.firstChild("angajatorA"))
        throw RunOprit(QStringLiteral("Nicio obligatie din tabelul obligatiilor nu are o suma sau marca \"Se raporteaza "
                                      "cind e nul?\": declaratia trebuie sa aiba cel putin una. Apasati "
                                      "\"Initializare\", apoi generati din nou."));
    scrieSectiuniBC(a, t, s);
    scrieSectiuniC3C7(a, t, s, f);
    scrieSectiuniDF(a, t, puncte, cui);
    // Must stay after all the sections, since it sees only what has already been written.
    verificaNegativeAngajator(a);
}

} // namespace zv::d112
