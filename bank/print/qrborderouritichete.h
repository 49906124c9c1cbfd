#pragma once

// The meal-ticket statements of the working month: the tickets ordered by section
// ("Tichete de masa"), the tickets paid in money ("Liste cu persoanele cu tichete compensate in
// lei") and the tickets per section ("Centralizator tichete masa").

#include <listatichete.h>

#include <report.h>

#include <QHash>

#include <functional>

namespace zv::bank {

/// "Tichete de masa": one group per section with its total, and the grand total.
class TqrNumarTichete : public zv::report::Report {
public:
    TqrNumarTichete();
    void umple(const QList<RandNumarTichete> &randuri, const QString &numefirma, const QString &luna);
    zv::report::MemoryRowSource rows;

private:
    QHash<qlonglong, qlonglong> m_grupe;
};

/// "Liste cu persoanele cu tichete compensate in lei": one group per section with its totals.
class TqrTicheteCompensate : public zv::report::Report {
public:
    TqrTicheteCompensate();
    void umple(const QList<RandTicheteCompensate> &randuri, const QString &numefirma, const QString &luna);
    zv::report::MemoryRowSource rows;

private:
    struct Totaluri {
        zv::rtl::Decimal necesar, compensare;
        qlonglong retinute = 0;
    };
    QHash<qlonglong, Totaluri> m_grupe;
};

/// "Centralizator tichete masa": the tickets of each section, their total and the signatures.
class TqrCentralizatorTichete : public zv::report::Report {
public:
    TqrCentralizatorTichete();
    void umple(const QList<RandCentralizatorTichete> &randuri, const QString &numefirma, const QString &luna);
    /// Fills the signature labels (`certifica`, `QRLabel12` to `QRLabel14`) before the summary.
    std::function<void(zv::report::Report &)> semnaturi;
    zv::report::MemoryRowSource rows;
};

} // namespace zv::bank
