#pragma once

namespace zv::core {

/// Whether a month of the salary type `tipsalarizare` (parametri.tipsalarizare) pays no
/// wage-guarantee fund: the public institutions (1 schools, 2 hospitals and health institutions,
/// 3 universities, 4 other budget institutions) are outside Law 200/2006, whatever the persons'
/// "plateste Fond Garantare" marks. The server's `zv_fara_fond_garantare` says the same.
bool FaraFondGarantare(int tipsalarizare);

} // namespace zv::core
