#pragma once

// "Lista de acordare tichete de masa": the nominal list of one section's meal tickets.

#include <listatichete.h>

#include <report.h>

#include <functional>

namespace zv::bank {

class TqrListaTichete : public zv::report::Report {
public:
    TqrListaTichete();

    /// Prepares a run: the list, the company, the section, the month's caption and whether the
    /// listing date prints.
    void umple(const ListaTichete &lista, const QString &numefirma, const QString &sectia, const QString &luna,
               bool dataPeListe);
    /// Fills the signature labels (`certifica`, `QRLabel12` to `QRLabel14`) before the summary.
    std::function<void(zv::report::Report &)> semnaturi;

    zv::report::MemoryRowSource rows;
};

} // namespace zv::bank
