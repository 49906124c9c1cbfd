/*
 * Computes contribution and tax amounts in whole lei from exact decimal bases and rates. Rounding
 * goes through one helper that takes numerator and denominator apart, so a product is not rounded
 * before its division. Where a one-leu minimum exists, it is applied to the amount already
 * rounded. Nothing is kept between calls; rules that depend on the month are looked up with the
 * year and month passed in.
 */
#include "contributii.h"

#include <rotunjire.h>

namespace zv::budget {

namespace {

using Int = __int128;

// For n of 0 or less the loop does not run and the result is 1, which leaves a value without
// decimals unchanged in Trunchiat.
Int putere10(int n)
{
    Int p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

/// trunc(a / b + 0.5), exactly.
qint64 rotunjitCat(const Decimal &a, const Decimal &b)
{
    return zv::core::roundHalfUpByTrunc(a, b).mantissa();
}

} // namespace

qint64 Rotunjit(const Decimal &x) { return rotunjitCat(x, Decimal(1)); }

// Integer division drops the decimals toward zero: 12.75 is 1275 at scale 2, and 1275 / 100 gives
// 12; -12.75 gives -12.
qint64 Trunchiat(const Decimal &x) { return qint64(Int(x.mantissa()) / putere10(x.scale())); }

qint64 ProcentRotunjit(const Decimal &baza, const Decimal &procent) { return rotunjitCat(baza * procent, Decimal(100)); }

// Only an amount of exactly 0 is raised. A base of 40 at 0.5 per cent is 0.20, rounds to 0 and
// becomes 1. A null procent means that the rate is not looked at.
qint64 MinimUnLeu(qint64 suma, const Decimal &baza, const Decimal *procent)
{
    if (suma == 0 && !baza.isZero() && (!procent || !procent->isZero()))
        return 1;
    return suma;
}

// The two amounts are rounded separately and then subtracted: 1000 with 400 exempt at 0.5 per cent
// gives 5 - 2 = 3.
SumaSomaj SomajUnitate(const Decimal &baza, const Decimal &bazaScutita, const Decimal &procent)
{
    SumaSomaj s;
    s.unitate = ProcentRotunjit(baza, procent);
    s.scutit = ProcentRotunjit(bazaScutita, procent);
    s.bazaRedusa = baza - bazaScutita;
    s.unitate = MinimUnLeu(s.unitate, s.bazaRedusa) - s.scutit;
    return s;
}

SumaCas CasUnitate(const std::array<Decimal, 3> &baze, const std::array<Decimal, 3> &plusBaze,
                   const std::array<Decimal, 3> &procente, const std::optional<Decimal> &plafon, bool toateSectiile,
                   const Decimal &ajutorDeces)
{
    SumaCas c;
    Decimal suma;
    for (int g = 0; g < 3; ++g) {
        // The scale is that of the product plus two digits for the division by 100, so nothing is
        // lost while plusBaze has no more decimals than baze: 1000.50 x 20.8 per cent keeps five
        // decimals, 208.10400.
        c.grupa[g] = ((baze[g] + plusBaze[g]) * procente[g]).divide(Decimal(100), procente[g].scale() + 2 + baze[g].scale());
        suma += c.grupa[g];
        c.bazaTotala += baze[g] + plusBaze[g];
    }
    c.unitate = Rotunjit(suma);
    c.faraPlafon = c.unitate;
    c.plafon = plafon.value_or(Decimal());
    if (toateSectiile && plafon && c.bazaTotala > *plafon) {
        // Scales the rounded amount by cap over bases: 2080 on bases of 10000 with a cap of 8000
        // becomes 1664. The bases exceed the cap here, so with a cap of 0 or more the divisor is
        // positive.
        c.unitate = rotunjitCat(Decimal(c.unitate) * *plafon, c.bazaTotala);
        c.plafonAplicat = true;
    }
    // Taken off after the cap, so the cap does not shrink the deduction; 150.90 takes off 150.
    c.unitate -= Trunchiat(ajutorDeces);
    return c;
}

bool SanatateCuCmru(const zv::core::CifreLege &cifre, int an, int luna)
{
    return cifre.regula(QStringLiteral("cass_angajator_cu_cmru"), an, luna);
}

qint64 CassUnitate(const Decimal &bazaSanatate, const Decimal &procent) { return ProcentRotunjit(bazaSanatate, procent); }

qint64 BazaFambpCm(const zv::core::CifreLege &cifre, int an, int luna, const Decimal &salminim, const Decimal &zileCm,
                   int zileLucratoare)
{
    // The test for 0 working days also protects the division below. A wage of 670 with 3 days out
    // of 21 gives 95.71, so 96.
    if (!cifre.regula(QStringLiteral("fambp_salariu_minim_zile_cm"), an, luna) || zileLucratoare == 0)
        return 0;
    return rotunjitCat(salminim * zileCm, Decimal(zileLucratoare));
}

qint64 FambpUnitate(const Decimal &bazaFambp, qint64 bazaCm, const Decimal &procent)
{
    const qint64 s = ProcentRotunjit(bazaFambp + Decimal(bazaCm), procent);
    // The minimum looks at bazaFambp alone; bazaCm enters the product but does not by itself bring
    // the one leu.
    return MinimUnLeu(s, bazaFambp, &procent);
}

qint64 CassPrestatiiFambp(const zv::core::CifreLege &cifre, int an, int luna, const Decimal &sumaCmru,
                          const Decimal &sumaCmr, const Decimal &procent)
{
    const qint64 s = cifre.regula(QStringLiteral("cass_prestatii_fambp_doar_cmr"), an, luna) ? ProcentRotunjit(sumaCmr, procent)
                                                : ProcentRotunjit(sumaCmru + sumaCmr, procent);
    return MinimUnLeu(s, sumaCmr, &procent);
}

qint64 CassCmru(const Decimal &sumaCmru, const Decimal &procent) { return ProcentRotunjit(sumaCmru, procent); }

qint64 CciPrestatiiFambp(const Decimal &sumaCmr, const Decimal &procent)
{
    return MinimUnLeu(ProcentRotunjit(sumaCmr, procent), sumaCmr, &procent);
}

SumaCci CciUnitate(const Decimal &baza, const Decimal &plafon, bool toateSectiile, const Decimal &procent)
{
    SumaCci c;
    c.baza = toateSectiile && baza > plafon ? plafon : baza;
    c.unitate = MinimUnLeu(ProcentRotunjit(c.baza, procent), c.baza);
    return c;
}

qint64 FondGarantare(const Decimal &baza, const Decimal &procent)
{
    return MinimUnLeu(ProcentRotunjit(baza, procent), baza, &procent);
}

qint64 ComisionItm(const Decimal &baza, const Decimal &procent)
{
    return MinimUnLeu(ProcentRotunjit(baza, procent), baza, &procent);
}

SumaHandicap FondHandicap(const zv::core::CifreLege &cifre, int an, int luna, const Decimal &nrMediu, int nrSalariati,
                          int nrHandicapati, const Decimal &salminim)
{
    SumaHandicap h;
    const bool medie = cifre.regula(QStringLiteral("handicap_numar_mediu"), an, luna);
    h.efectiv = medie ? nrMediu : Decimal(nrSalariati);
    if (h.efectiv < Decimal(50))
        return h;
    // With the average, the rounded product becomes hundredths: 62.5 x 4 = 250, read as 2.50
    // persons. With the plain count the quota is whole: 62 x 0.04 = 2.48, so 2.
    h.necesari = medie ? Decimal::fromMantissa(Rotunjit(nrMediu * Decimal(4)), 2)
                       : Decimal(Rotunjit(Decimal(nrSalariati) * Decimal::fromMantissa(4, 2)));
    if (Decimal(nrHandicapati) < h.necesari) {
        const Decimal datorat = (h.necesari - Decimal(nrHandicapati)) * salminim * Decimal::fromMantissa(5, 1);
        h.fond = Trunchiat(datorat.round(2));
    }
    return h;
}

qint64 CasConcediu(const Decimal &bazaCasFnuass, const Decimal &procentCasAngajat)
{
    return ProcentRotunjit(bazaCasFnuass, procentCasAngajat);
}

qint64 ImpozitConcediu(const Decimal &sumaCma, qint64 casConcediu, const Decimal &deducere, const Decimal &zile,
                       int zileLucratoare, const Decimal &procentImpozit)
{
    if (zile.isZero() || zileLucratoare == 0)
        return 0;
    // base x zl = (indemnity - contribution) x zl - deduction x days; the tax is rounded once.
    const Decimal bazaOriZile = (sumaCma - Decimal(casConcediu)) * Decimal(zileLucratoare) - deducere * zile;
    if (!(bazaOriZile > Decimal()))
        return 0;
    // For 1000 less 100, a deduction of 210, 5 days out of 21 and 16 per cent: 900 x 21 - 210 x 5
    // = 17850, then 17850 x 16 / 2100 = 136.
    return rotunjitCat(bazaOriZile * procentImpozit, Decimal(100 * zileLucratoare));
}

QString TextGeneral(const Decimal &x)
{
    QString t = x.toString();
    if (t.contains(QLatin1Char('.'))) {
        // Zeros are cut only after a decimal point, so "100" stays whole while "2.00" becomes "2."
        // and then "2". "-0.00" ends as "-0", which the return turns into "0".
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    return t == QStringLiteral("-0") ? QStringLiteral("0") : t;
}

} // namespace zv::budget
