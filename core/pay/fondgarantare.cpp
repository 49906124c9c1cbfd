/*
 * Answers from the salary type alone; other values give false.
 */
#include "fondgarantare.h"

namespace zv::core {

bool FaraFondGarantare(int tipsalarizare) { return tipsalarizare >= 1 && tipsalarizare <= 4; }

} // namespace zv::core
