#pragma once

// The annual tax sheet (form 210) of one employee for one year, built from the employee's
// personnel row, dependants and pay rows of the year; and the months in which an employee counts
// as employed in a year, which the sheet's editors, checks and corrections share.

#include <decimal.h>

#include <QDate>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace zv::taxsheets {

/// The personnel row of one employee as the sheet reads it; the locality and county are their
/// names (empty when the employee's locality or its county is not found).
struct PersoanaFisa {
    qint64 id = 0;
    bool sedepuneff = true;
    bool arefunctiedebaza = true;
    /// 0 when empty.
    int tipvenitff2 = 0;
    QString cnp, nume, prenume;
    QString judet, localitate, strada, nr, bloc, scara, etaj, ap, codpostal, telefon, email;
    /// A null date when empty.
    QDate dataangajarii, dataplecarii;
    /// A section of `sectii` (checks and lists only).
    qint64 idsectie = 0;
};

/// One row of `coasigurati`: a dependant and the dates between which the employee maintained them.
struct Coasigurat {
    QString cnp;
    QDate startintretinere, stopintretinere;
};

/// The five amounts of a month's pay row (`tb`, `deducere`, `altededuceri`, `venitdebaza`,
/// `impozit`), each empty when NULL.
struct SumeLuna {
    std::array<std::optional<zv::rtl::Decimal>, 5> sume;
};

/// The first pay row of each month of the year (index 0 is January), none for a month without.
using LuniSalarizare = std::array<std::optional<SumeLuna>, 12>;

/// The sheet: one row of the work table `dec210` (its `id`, `rectif` and `misdipl` stay empty).
struct FisaFiscala {
    /// 1 at the main job, 2 outside it.
    int tip = 1;
    /// The employee's personal numeric code; empty when there is none.
    QString cod;
    QString denumire, adresa;
    /// The income-type marks `tv1` ... `tv7`: empty (NULL) at the main job, "X" or "" outside it.
    std::array<std::optional<QString>, 7> tv;
    /// Null when not written.
    QDate dataAngaj, dataIncet;
    struct Intretinut {
        QString cnp;
        /// "X" in month m when true (index 0 is January).
        std::array<bool, 12> luni{};
    };
    /// In the order of the dependants' rows, every one of them.
    std::vector<Intretinut> intretinuti;
    /// Gross income, personal deduction, other deductions, tax base and tax of each month, each
    /// as whole lei; empty for a month without a pay row.
    std::array<std::optional<std::array<qint64, 5>>, 12> luni;
    /// The year's totals: the sums of the rounded months.
    std::array<qint64, 5> total{};
};

/// An amount as whole lei for the tax sheets: rounded to the nearest integer, a half going to the
/// even neighbour (1234.50 -> 1234, 1235.50 -> 1236); an empty amount counts as 0.
qint64 leiIntregi(const std::optional<zv::rtl::Decimal> &suma);

/// The employee's address line: county, locality, street, number, block, staircase, floor, flat,
/// postal code, telephone and e-mail, every label written whatever follows it.
QString adresaSalariat(const PersoanaFisa &p);

/// The months (index 0 is January) of year `anul` in which dependant `c` was maintained.
std::array<bool, 12> luniIntretinere(const Coasigurat &c, const QDate &angajare, const QDate &plecare, int anul);

/// The employee's sheet for year `anul`; nothing when the employee files none (`sedepuneff` false).
std::optional<FisaFiscala> GenereazaFisa(const PersoanaFisa &p, const std::vector<Coasigurat> &intretinuti,
                                         const LuniSalarizare &luni, int anul);

/// The months of activity (index 0 is January) of an employee in year `anul`, from the hire and
/// leave dates (null when empty). Months before the hire month are active when the hire is in an
/// earlier year; the months from the hire to the leave month are active; the months after the
/// leave month are active when the leave is in an earlier year. A leave in a later year leaves
/// every month from the hire month on active, and a hire in a later year none, so that no month
/// in which the employee was employed in `anul` is inactive.
std::array<bool, 12> luniActive(const QDate &angajare, const QDate &plecare, int anul);

/// The months of year `anul` outside the employee's activity, whose amounts the clean-up clears:
/// before the hire month when the hire is in `anul`, after the leave month when the leave is in
/// `anul`. Dates in other years set no bound, so no month of employment is ever among them.
std::array<bool, 12> luniInAfaraActivitatii(const QDate &angajare, const QDate &plecare, int anul);

/// The editors' tax: the whole part, toward zero, of base x percent / 100 + 0.5 (2700 at 16 -> 432,
/// 1003 -> 160, 1004 -> 161, -100 -> -15).
qint64 impozitLunar(qint64 baza, const zv::rtl::Decimal &procent);

} // namespace zv::taxsheets
