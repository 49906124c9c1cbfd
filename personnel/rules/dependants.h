#pragma once

#include <QVariantMap>

namespace zv::personnel {


/// The dependant dialog closes with OK only when the surname, trimmed, is not empty.
bool dependantAcceptable(const QVariantMap &row);

} // namespace zv::personnel
