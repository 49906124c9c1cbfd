#pragma once

// The 13th salary's documents: the pay sheet and the payslips of one section over
// `extra_dm.qStat_Dud13`, and the summary by section over `extra_dm.qCentralizator_dud13` with
// the employer's contributions on the five gross bases the caller hands over.

#include <salariul13.h>
#include <tiparirerapoarte.h>

#include <datasetrows.h>
#include <decimal.h>
#include <report.h>

#include <array>

class Tdm;
class Textra_dm;

namespace zv::payroll {

/// The employer's contributions on the 13th salary: each amount is base x rate %, rounded half up
/// to the leu. Bases in whole lei, rates in percent, as `parametri` holds them.
struct ProcenteDud13 {
    zv::rtl::Decimal somaj, sanatate, fambp, cci, garantare, itm, cas3, cas2, cas1;
};
struct ViramenteDud13 {
    qint64 somaj1 = 0, somaj2 = 0, sanatate = 0, fambp = 0, cci = 0, garantare = 0, itm = 0, cas1 = 0, cas2 = 0, cas3 = 0;
};
ViramenteDud13 CalculViramenteDud13(const BazeDud13 &b, const ProcenteDud13 &p);

/// "Stat de plata salariul13" of one section; `sect` holds the section's name.
class TqrStatDud13 : public zv::report::Report {
public:
    TqrStatDud13(Tdm &dm, Textra_dm &extra);

private:
    Tdm &m_dm;
    Textra_dm &m_extra;
    zv::report::DataSetRows m_rows;
    std::array<zv::rtl::Decimal, 7> m_total;
};

/// The 13th salary's payslips of one section, six to a page; `QRLabel7` holds the period.
class TqrFluturasDud13 : public zv::report::Report {
public:
    TqrFluturasDud13(Tdm &dm, Textra_dm &extra);

private:
    Tdm &m_dm;
    zv::report::DataSetRows m_rows;
};

/// "Centralizator state de plata salariul13": one line per section, the totals and the
/// employer's contributions ("Viramente unitate:") on the bases set before each showing.
class TqrCentralizator_dud13 : public zv::report::Report {
public:
    TqrCentralizator_dud13(Tdm &dm, Textra_dm &extra);

    qint64 brutContracte = 0, brutFunctionari = 0, brutGrupa1 = 0, brutGrupa2 = 0, brutGrupa3 = 0;

private:
    Tdm &m_dm;
    zv::report::DataSetRows m_rows;
    std::array<zv::rtl::Decimal, 7> m_total;
};

/// "Stat salariul 13": for each section of `sectii` (in that order) `extra_dm.qStat_Dud13` opened
/// on it, `sect` set to its name, the report shown and the query closed again, also when the
/// preview fails.
void TiparesteStatDud13(Tdm &dm, Textra_dm &x, TqrStatDud13 &r, const QList<int> &sectii,
                        const zv::reports::ArataRaportFn &arata);
/// "Fluturasi salariul 13": the same walk, with `QRLabel7` set to the month's name and the year.
void TiparesteFluturasiDud13(Tdm &dm, Textra_dm &x, TqrFluturasDud13 &r, const QList<int> &sectii,
                             const zv::reports::ArataRaportFn &arata);
/// "Centralizator salariul 13": `extra_dm.qCentralizator_dud13` opened, the five bases set from
/// the same function, the report shown and the query closed again.
void TiparesteCentralizatorDud13(Tdm &dm, Textra_dm &x, TqrCentralizator_dud13 &r, const zv::reports::ArataRaportFn &arata);

} // namespace zv::payroll
