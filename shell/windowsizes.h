#pragma once

// The sizes of the program's windows, kept per window (by object name) in the user's settings:
// a window the clerk made larger or smaller opens again at that size.

#include <QString>

class QObject;

namespace zv::shell {

/// Remembers the size of every resizable window of the program that has an object name, the main
/// window aside, in the INI file `iniPath` (group "ferestre"): stored when it is hidden, given
/// back (within the screen and never under the window's least size) when it is next shown. An
/// application event filter owned by `owner`.
void rememberWindowSizes(QObject *owner, const QString &iniPath);

} // namespace zv::shell
