#pragma once

// The two bulk corrections of the pay rows that feed the tax sheets, each in one transaction.
// They write the pay rows of the working year alone, its closed months included (through the
// owner's mark of the transaction, 'fise_fiscale'); the rows of earlier years, declared and
// closed, are left as they are.

#include <functional>

namespace zv::core {
class Company;
}

namespace zv::taxsheets {

/// "Completare venit brut": every empty numeric value (smallint, integer, real, double precision,
/// numeric; not 64-bit integers, not `id`) of `personal` and `salarizare` becomes 0, a column that
/// both tables have being done in `salarizare` (every year's rows); then every pay row of every
/// year gets
/// `tb` = `salbrut` + `stimulente` + `venitaltaunitate` - `suma_cml`.
void completeazaVenitBrut(const zv::core::Company &company);

/// "Eliminare sume in afara intervalului de activitate": the tax-sheet amounts (`tb`, `venitnet`,
/// `deducere`, `altededuceri`, `venitdebaza`, `impozit`) of the pay rows of the working year in
/// months outside each employee's activity (luniInAfaraActivitatii) become 0; then every pay row
/// of every year of an employee whose job is not their main function gets `altededuceri` = 0.
/// Both write closed months under the owner's mark of their transaction. `progres` gets
/// the employees done and their number. The pay rows changed.
long long eliminaSumeInAfaraActivitatii(const zv::core::Company &company, const std::function<void(int, int)> &progres = {});

} // namespace zv::taxsheets
