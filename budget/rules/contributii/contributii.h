#pragma once

// The amounts of the employer's contributions and of the contributions on sick-leave benefits,
// computed from the month's bases (summed from calcul_baze_angajator and calcul_stat) and the
// month's rates of `parametri`, in whole lei. Every product is exact; an amount is rounded as
// trunc(base x rate x 0.01 + 0.5). Rules that changed with the law take the work month, never
// today's date, and read the month's rule from the company's table of the law's figures.

#include <cifrelege.h>
#include <decimal.h>

#include <QString>

#include <array>
#include <optional>

namespace zv::budget {

using zv::rtl::Decimal;

/// x + 0.5 truncated toward zero, to whole lei (halves up for the non-negative values that occur).
qint64 Rotunjit(const Decimal &x);
/// x truncated toward zero.
qint64 Trunchiat(const Decimal &x);
/// Rotunjit(base x rate x 0.01): the rate in per cent.
qint64 ProcentRotunjit(const Decimal &baza, const Decimal &procent);
/// The minimum of one leu: 1 when the amount is 0 while the base is not (and, when asked, the
/// rate is not 0 either).
qint64 MinimUnLeu(qint64 suma, const Decimal &baza, const Decimal *procent = nullptr);


/// The employer's unemployment contribution of one group: the amount on the whole base less the
/// exempt part's amount, at least one leu on a reduced base that is not 0.
struct SumaSomaj {
    qint64 unitate = 0;    ///< to transfer, after the exempt part
    qint64 scutit = 0;     ///< the exempt part's amount
    Decimal bazaRedusa;    ///< the base without its exempt part
};
SumaSomaj SomajUnitate(const Decimal &baza, const Decimal &bazaScutita, const Decimal &procent);

/// The employer's pension contribution (CAS) of the three work groups (1 special, 2 particular,
/// 3 normal conditions).
struct SumaCas {
    std::array<Decimal, 3> grupa;  ///< (base + sick-leave base) x rate, not rounded
    qint64 faraPlafon = 0;         ///< the sum of the groups, rounded
    Decimal plafon;                ///< the cap
    Decimal bazaTotala;            ///< the six bases summed
    bool plafonAplicat = false;
    qint64 unitate = 0;            ///< to transfer: capped, less the death benefits
};
/// `plafon` is the sum of the insured rows' caps (none: no cap in the month); the cap applies only
/// when the computation covers every section and the bases exceed it.
SumaCas CasUnitate(const std::array<Decimal, 3> &baze, const std::array<Decimal, 3> &plusBaze,
                   const std::array<Decimal, 3> &procente, const std::optional<Decimal> &plafon, bool toateSectiile,
                   const Decimal &ajutorDeces);

/// The employer's health base takes the employer-borne work-accident sick pay as well (the
/// figure `cass_angajator_cu_cmru`: August 2008 to December 2010).
bool SanatateCuCmru(const zv::core::CifreLege &cifre, int an, int luna);
/// The employer's health contribution, no minimum.
qint64 CassUnitate(const Decimal &bazaSanatate, const Decimal &procent);

/// The minimum wage's share for the sick-leave days added to the work-accident base, in the months
/// of the figure `fambp_salariu_minim_zile_cm` (from 2011).
qint64 BazaFambpCm(const zv::core::CifreLege &cifre, int an, int luna, const Decimal &salminim, const Decimal &zileCm,
                   int zileLucratoare);
/// The work-accident fund (FAMBP): at least one leu when its base and rate are not 0.
qint64 FambpUnitate(const Decimal &bazaFambp, qint64 bazaCm, const Decimal &procent);
/// Health contribution on the work-accident benefits: on the fund-borne sick pay (with the
/// employer-borne one too where the figure `cass_prestatii_fambp_doar_cmr` is 0, before August
/// 2008), at least one leu when that pay and the rate are not 0.
qint64 CassPrestatiiFambp(const zv::core::CifreLege &cifre, int an, int luna, const Decimal &sumaCmru,
                          const Decimal &sumaCmr, const Decimal &procent);
/// Health contribution on the employer-borne work-accident sick pay, no minimum.
qint64 CassCmru(const Decimal &sumaCmru, const Decimal &procent);
/// Sick-leave contribution on the work-accident benefits, at least one leu.
qint64 CciPrestatiiFambp(const Decimal &sumaCmr, const Decimal &procent);

/// The sick-leave contribution (CCI) and its base, lowered to the cap when the computation covers
/// every section.
struct SumaCci {
    Decimal baza;
    qint64 unitate = 0;
};
SumaCci CciUnitate(const Decimal &baza, const Decimal &plafon, bool toateSectiile, const Decimal &procent);

/// The wage-guarantee fund and the labour-inspectorate commission: at least one leu when base and
/// rate are not 0.
qint64 FondGarantare(const Decimal &baza, const Decimal &procent);
qint64 ComisionItm(const Decimal &baza, const Decimal &procent);

/// The fund for disabled persons: 4 % of the average head-count (in the months of the figure
/// `handicap_numar_mediu`, from December 2008; of the employees counted before) from 50 employees
/// on, each one missing at half a minimum wage.
struct SumaHandicap {
    Decimal efectiv;     ///< the head-count the quota applies to
    Decimal necesari;    ///< the disabled employees the quota requires
    qint64 fond = 0;
};
SumaHandicap FondHandicap(const zv::core::CifreLege &cifre, int an, int luna, const Decimal &nrMediu, int nrSalariati, int nrHandicapati,
                          const Decimal &salminim);

/// The pension contribution on a row's sick-leave benefits paid by the health fund: its base
/// (calcul_baze_angajator's baza_cas_fnuass) at the employee's rate.
qint64 CasConcediu(const Decimal &bazaCasFnuass, const Decimal &procentCasAngajat);
/// The tax on those benefits: (indemnity - its pension contribution - the part of the personal
/// deduction for the sick days) at the tax rate, 0 on a negative base; nothing when the row has
/// no such days. `zile` is the health fund's, work-accident fund's and consultants' days.
qint64 ImpozitConcediu(const Decimal &sumaCma, qint64 casConcediu, const Decimal &deducere, const Decimal &zile,
                       int zileLucratoare, const Decimal &procentImpozit);

/// A number in the general form: the decimals it needs, no trailing zeros ("0.5", "45.5", "2").
QString TextGeneral(const Decimal &x);

} // namespace zv::budget
