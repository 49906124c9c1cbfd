#pragma once

// The reports of the checks and of the tax by month.

#include <rules/verificari.h>

#include <report.h>
#include <rowsource.h>

#include <map>

namespace zv::taxsheets {

/// "Raport verificare corectitudine date din fisele fiscale": one line per finding.
class TqrVerificareFise : public zv::report::Report {
public:
    TqrVerificareFise();
    void umple(const std::vector<Constatare> &c, const QString &numefirma);

private:
    zv::report::MemoryRowSource m_rows;
};

/// "CNP-uri incorecte".
class TqrCnp_eronat : public zv::report::Report {
public:
    TqrCnp_eronat();
    void umple(const std::vector<CnpEronat> &c, const QString &numefirma);

private:
    zv::report::MemoryRowSource m_rows;
};

/// "IMPOZIT PE SALARII": the months, grouped by section, with the sections' sums and the total.
class TqrListaImpozit : public zv::report::Report {
public:
    TqrListaImpozit();
    void umple(const std::vector<ImpozitLuna> &l, const QString &numefirma);

private:
    zv::report::MemoryRowSource m_rows;
    std::map<qint64, std::array<zv::rtl::Decimal, 4>> m_sectii;
};

} // namespace zv::taxsheets
