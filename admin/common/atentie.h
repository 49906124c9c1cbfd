#pragma once

// The administrator's confirmation of a bulk or destructive operation: the text under the title
// "ATENTIE!" with OK and Cancel (or Yes and No).

#include <QString>

namespace zv::admin {

/// True when the user answers OK.
bool atentie(const QString &text);
/// True when the user answers Yes.
bool atentieDaNu(const QString &text);

} // namespace zv::admin
