#pragma once

// The month's statements of the payroll menu printed by section: the bonus breakdown, the
// statement of one deduction type and the cash-desk payment list.

#include "grila.h"

#include <datasetrows.h>
#include <report.h>

class Tdm;
class Textra_dm;

namespace zv::reports {

/// "Centralizator sporuri": the month's bonuses by group (section, or kind of staff when
/// `peTipuri`) over `extra_dm.qDesfasuratorSporuri`, and the total of each of the first 27 bonus
/// types of `dm.tSporuri` (by name) over the printed rows, kept by type.
class TqrDetaliiSporuri : public zv::report::Report {
public:
    TqrDetaliiSporuri(Tdm &dm, Textra_dm &extra);

    /// The groups are the kinds of staff (rows without a section), not the sections.
    bool peTipuri = false;

    /// The total of a bonus type (its `id` as text) over the last preparation's rows.
    zv::rtl::Decimal total(const QString &idspor) const { return m_totaluri.value(idspor); }

private:
    Tdm &m_dm;
    Textra_dm &m_x;
    zv::report::DataSetRows m_rows;
    QHash<QString, zv::rtl::Decimal> m_totaluri;
};

/// "Borderou retineri": one deduction type's employees with the amount to deduct, the amount
/// deducted and the debt carried to the next month, by section with section totals and a grand
/// total, over `extra_dm.qBorderouRetinere`.
class TqrBorderouRetineri : public zv::report::Report {
public:
    TqrBorderouRetineri(Tdm &dm, Textra_dm &extra);

private:
    void sumeaza(const QString &prefix, zv::rtl::Decimal &suma, zv::rtl::Decimal &retinut);

    Tdm &m_dm;
    Textra_dm &m_x;
    zv::report::DataSetRows m_rows;
    zv::rtl::Decimal m_suma, m_retinut, m_sumaSectie, m_retinutSectie;
};

/// "LISTA PLATA CASIERIE": the employees paid at the cash desk with their rest to pay and a place
/// for their signature, by section, over `dm.qManevra`, with the signature footer.
class TqrListaPlata : public zv::report::Report {
public:
    TqrListaPlata(Tdm &dm);

private:
    Tdm &m_dm;
    zv::report::DataSetRows m_rows;
    zv::rtl::Decimal m_sectie, m_total;
};

} // namespace zv::reports
