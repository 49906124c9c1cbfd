/*
 * Refuses a dependant row whose surname is missing, empty or only spaces.
 */
#include "dependants.h"

namespace zv::personnel {

bool dependantAcceptable(const QVariantMap &row)
{
    return !row.value(QStringLiteral("nume")).toString().trimmed().isEmpty();
}

} // namespace zv::personnel
