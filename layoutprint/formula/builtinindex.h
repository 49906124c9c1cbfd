#pragma once

#include <string_view>

namespace zv::formula {

/// The index of the built-in function of this name (in capitals) in BuiltinTable, or -1.
int builtinIndexOf(std::u16string_view upperName);

} // namespace zv::formula
