#pragma once

// The checks of the tax sheets' data, which only read; and the tax by month of the filing
// employees.

#include <decimal.h>

#include <QString>

#include <vector>

namespace zv::core {
class Company;
}

namespace zv::taxsheets {

/// One finding: the section, the employee and the situation marked ("X").
struct Constatare {
    QString sectia, nume;
    /// 1: amounts in months of the year before the hire or after the leave; 2: no income type
    /// outside the main job; 3: a deduction, tax base or tax below 0 in the year.
    int situatia = 0;
};

/// The findings of the working year, situation 1, then 2, then 3. They pass through the
/// connection's work table `verif`, which a run left by a failure does not block and which is
/// dropped on every path.
std::vector<Constatare> verificaFise(const zv::core::Company &company);

struct CnpEronat {
    QString nume, cnp, denumire;
};
/// The employees whose personal numeric code `check_cui` refuses, by section and name.
std::vector<CnpEronat> cnpEronate(const zv::core::Company &company);

/// One line of the tax by month: a section (0 and a blank name for the whole company) and month.
struct ImpozitLuna {
    qint64 idsectie = 0;
    QString denumire;
    int luna = 0;
    int anul = 0;
    zv::rtl::Decimal tb, venitnet, venitdebaza, impozit;
};
/// The sums of the filing employees' pay rows of the working year from January to the month
/// before the working month, and the working month from the pay sheet as it stands (its pay rows
/// get their results only when it closes), by month, for the company or (`peSectii`) by section
/// and month.
std::vector<ImpozitLuna> impozitPeLuni(const zv::core::Company &company, bool peSectii);

} // namespace zv::taxsheets
