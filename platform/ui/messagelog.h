#pragma once

// The support log's side of the message boxes: errors and warnings shown through showError,
// showMessage's kin and messageDlg are written to the log (zv::rtl::logLine) with the window
// they came from.

#include <QString>

#include <functional>

namespace zv::ui {

/// What names the window a box comes from in the log (the program sets the active window's
/// caption and object name); empty until set.
void setMessageContext(std::function<QString()> context);

} // namespace zv::ui
