#pragma once

// The program's language: the Romanian locale (month and day names of the calendars, Qt's own
// formats) and the Romanian texts of the Qt dialogs a person meets (standard buttons, message
// boxes, file dialogs, the edit fields' context menus), which Qt 6.4 does not ship.

#include <QString>

namespace zv::widgets {

/// The compiled translation of ours in a program folder: `folder`/translations/zovirav_ro.qm.
QString translationFile(const QString &programFolder);

/// Makes `ro_RO` the default locale and installs the translation found in `programFolder`
/// (once per process; a second call does nothing). False when the file is missing or unreadable;
/// the locale is set either way.
bool installRomanian(const QString &programFolder);

/// The product's name and version as window titles show them: "Stipra Professional v1.26" (the
/// application's name and the first two numbers of its version).
QString productTitle();

} // namespace zv::widgets
