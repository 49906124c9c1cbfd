#pragma once

#include <QString>

namespace zv::formula {

/// The index of the built-in function of this name (in capitals) in BuiltinTable, or -1.
int builtinIndexOf(const QString &upperName);

} // namespace zv::formula
