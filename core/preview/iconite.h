#pragma once

// The pictures of the previews' buttons that Qt's styles do not have.

#include <QIcon>

namespace zv::preview {

/// "Tipareste": the desktop theme's printer when it has one, else a printer drawn here (a paper
/// coming out of a grey body).
QIcon iconTiparire();

} // namespace zv::preview
