#pragma once

// The datasets of a data module as components of the placeholder substitution.

#include "substitution.h"

class QObject;

namespace zv::core {

/// Every table, query, read-only query and update object owned by `module`, in the module's
/// component order. The same dataset always gives the same component, so that the record of
/// design texts recognises it at the next opening.
DataModule dataModuleOf(QObject *module);

} // namespace zv::core
