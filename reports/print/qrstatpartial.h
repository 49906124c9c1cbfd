#pragma once

// The partial pay sheets and summaries of the other sums of universities: hourly pay and I.D.D.
// (with course and seminar hours), cumul (the substituted function's hours), one section at a
// time or by section for the whole company or one work point.

#include "tiparirerapoarte.h"

#include <altesume.h>

#include <datasetrows.h>
#include <decimal.h>
#include <report.h>

#include <array>

class Tdm;

namespace zv::reports {

/// "STAT PLATA  CU ORA" / "STAT I.D.D." of one section over `dm.qManevra`, with a "Total" under
/// a person of two or more lines.
class TqrStatPartial : public zv::report::Report {
public:
    explicit TqrStatPartial(Tdm &dm);
    int nrRanduri = 0;

private:
    Tdm &m_dm;
    zv::report::DataSetRows m_rows;
    zv::rtl::Decimal m_subtotal;
    std::array<zv::rtl::Decimal, 3> m_total{};
};

/// "STAT PLATA CUMUL" of one section over `dm.qManevra`.
class TqrStatPartialCumul : public zv::report::Report {
public:
    explicit TqrStatPartialCumul(Tdm &dm);

private:
    Tdm &m_dm;
    zv::report::DataSetRows m_rows;
    std::array<zv::rtl::Decimal, 2> m_total{};
};

/// The summary by section over `dm.qManevra`: "Interni", "Externi" and "Totlal" per section and
/// for all; `cuSeminar` false gives the cumul layout (hours and amount only).
class TqrCentralizatorPartial : public zv::report::Report {
public:
    TqrCentralizatorPartial(Tdm &dm, bool cuSeminar);

private:
    Tdm &m_dm;
    bool m_cuSeminar;
    zv::report::DataSetRows m_rows;
    std::array<zv::rtl::Decimal, 6> m_total{};
};

/// What the dialog of the other-sums documents chose.
struct AlegereAlteState {
    enum class Ce { State, CentralizatorGeneral, CentralizatorPunct } ce = Ce::State;
    FelAlteSume fel = FelAlteSume::PlataCuOra;
    int punct = -1;          ///< the work point of a work-point summary
    QString denumirePunct;   ///< and its name
};

/// The four documents, made once.
struct DocumenteAlteSume {
    explicit DocumenteAlteSume(Tdm &dm) : stat(dm), statCumul(dm), centralizator(dm, true), centralizatorCumul(dm, false) {}
    TqrStatPartial stat;
    TqrStatPartialCumul statCumul;
    TqrCentralizatorPartial centralizator;
    TqrCentralizatorPartial centralizatorCumul;
};

/// Prints the chosen document: the statement of each of `sectii` that has rows (one preview each),
/// or the summary when it has rows; `dm.qManevra` and `dm.tSectii` put back afterwards.
void TiparesteAlteState(Tdm &dm, DocumenteAlteSume &docs, const AlegereAlteState &alegere, const QList<int> &sectii,
                        const ArataRaportFn &arata);

} // namespace zv::reports
