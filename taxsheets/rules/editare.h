#pragma once

// The per-person editors of the tax-sheet amounts: an employee's months of the working year read
// from the pay rows, and written back in one transaction.

#include <decimal.h>

#include <QString>

#include <array>
#include <optional>
#include <stdexcept>

namespace zv::core {
class Company;
}

namespace zv::taxsheets {

/// The six amounts of a month: gross, net (the tax base outside the main job), deduction, other
/// deductions, tax base, tax; whole lei.
using SumeEditor = std::array<qint64, 6>;

struct DateEditor {
    QString nume;
    bool arefunctiedebaza = true;
    int tipvenitff2 = 0;
    /// The months of activity (luniActive); only they are shown, edited and saved.
    std::array<bool, 12> active{};
    /// The months' amounts (zeros for an active month without a pay row, which is not added).
    std::array<SumeEditor, 12> luni{};
    /// `procentimpozit` of the working month.
    zv::rtl::Decimal procent;

    /// What was read, so that a save writes only what the clerk changed, and only while the row
    /// still holds what was read: the pay row of each month (0: none), its six columns as the
    /// server gave them (tb, venitnet, deducere, altededuceri, venitdebaza, impozit; nullopt for
    /// NULL), the amounts as shown and the income type.
    std::array<qint64, 12> randuri{};
    std::array<std::array<std::optional<QString>, 6>, 12> exacte{};
    std::array<SumeEditor, 12> citite{};
    int tipvenitff2Citit = 0;
};

/// A save refused because another session changed or deleted, meanwhile, what it was to write
/// (or added the month's pay row): nothing was written.
class FisaModificataError : public std::runtime_error {
public:
    explicit FisaModificataError(const QString &text) : std::runtime_error(text.toStdString()) {}
};

/// The employee's year as the editors show it; amounts rounded half to even. Writes nothing.
DateEditor citesteEditor(const zv::core::Company &company, qint64 idpers);

/// Writes the active months back in one transaction: of an existing pay row only the amounts the
/// clerk changed, each while the row still holds the value read; a missing one is added (in any
/// active month of the year, after the working month too; the closed months under the owner's mark
/// of the transaction, 'fise_fiscale' of the working year). Outside the main job (`ff2`) the base
/// goes to `venitnet` and `venitdebaza` and the income type to `personal`. A month that another
/// session changed or deleted meanwhile, or whose row it added, refuses the whole save
/// (`FisaModificataError`, naming the month).
void salveazaEditor(const zv::core::Company &company, qint64 idpers, const DateEditor &date, bool ff2);

} // namespace zv::taxsheets
