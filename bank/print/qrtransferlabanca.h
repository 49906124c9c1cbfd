#pragma once

// "Borderou": the printed transfer list that the employer hands to a bank.

#include <listatransfer.h>

#include <report.h>

#include <functional>

namespace zv::bank {

/// The transfer list of one bank for a month: a line per transfer, grouped by section (the
/// civil contracts without groups), totals per group and for the list, the bank's collecting
/// account and the signature footer. The totals are the sums of the printed lines.
class TqrTransferLaBanca : public zv::report::Report {
public:
    TqrTransferLaBanca();

    /// Prepares a run: the list, the kind of amount, the bank, the company's name and the
    /// period's caption ("Martie - 2010").
    void umple(const ListaTransfer &lista, FelSuma fel, const Banca &banca, const QString &numefirma, const QString &luna);
    /// Fills the signature labels (`certifica`, `QRLabel12` to `QRLabel14`) before the summary.
    std::function<void(zv::report::Report &)> semnaturi;

    zv::report::MemoryRowSource rows;

    /// The amount heading of a kind for a bank's report type.
    static QString TitluSuma(FelSuma fel, int tipRaportare);

private:
    struct Totaluri {
        zv::rtl::Decimal suma, comision;
    };
    QMap<qlonglong, Totaluri> m_grupe;
    Totaluri m_total;
};

} // namespace zv::bank
