#pragma once

// Three short lists of the lists menu: the personnel list of the chosen sections, the employees
// hired and gone in the month, and those whose bonus of one type is new or changed.

#include "tiparirerapoarte.h"

#include <datasetrows.h>
#include <decimal.h>
#include <report.h>

#include <array>

class Tdm;
class Textra_dm;

namespace zv::reports {

/// "Lista personal" over `extra_dm.qCalcul`: by section, each employee's job, base salary, hours,
/// gross and net pay, with the section's and the list's totals.
class TqListaPersonal : public zv::report::Report {
public:
    TqListaPersonal(Tdm &dm, Textra_dm &extra);

private:
    Tdm &m_dm;
    Textra_dm &m_x;
    zv::report::DataSetRows m_rows;
    std::array<zv::rtl::Decimal, 4> m_sectie{}, m_total{};
};

/// "Persoane angajate/plecate in luna curenta" over `dm.qManevra`: the hired, then the gone, each
/// group with its count.
class TqrAngajatiPlecati : public zv::report::Report {
public:
    explicit TqrAngajatiPlecati(Tdm &dm);

private:
    Tdm &m_dm;
    zv::report::DataSetRows m_rows;
    int m_grup = 0, m_total = 0;
};

/// "Persoane cu sporul modificat" over `dm.qManevra`: by section, the employees whose bonus of
/// one type is new this month or has another percentage than last month.
class TqrListaVechime : public zv::report::Report {
public:
    explicit TqrListaVechime(Tdm &dm);

private:
    Tdm &m_dm;
    zv::report::DataSetRows m_rows;
};

/// Button '1': the list of the chosen sections (none: nothing is printed), ordered as
/// `dm.sortareListe` says; `extra_dm.qCalcul` put back afterwards, also when the preview fails.
void TiparesteListaPersonal(Tdm &dm, Textra_dm &x, TqListaPersonal &r, const QList<int> &sectii, const ArataRaportFn &arata);
/// Button 'F': the hired and gone of the month; `dm.qManevra` put back afterwards.
void TiparesteAngajatiPlecati(Tdm &dm, TqrAngajatiPlecati &r, const ArataRaportFn &arata);
/// Button '8': the changed bonuses of the type (`idspor`, named `denumire`) against the month
/// before (December of the year before for January); `dm.qManevra` put back afterwards.
void TiparesteSporuriModificate(Tdm &dm, TqrListaVechime &r, int idspor, const QString &denumire, const ArataRaportFn &arata);

} // namespace zv::reports
