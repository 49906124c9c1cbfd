#pragma once

// The whole-number options of app.ini (section "Configurari"), each with its default and range.

#include "inifile.h"

#include <QStringList>

namespace zv::core {

/// The value of the whole-number option `key` ("sortareliste", "sortareselectie",
/// "StimulenteAvans", "PrimeAvans"): its default when missing; when it is no whole number of
/// its range also its default, with a line naming the file, section and key added to `problems`.
int appIniInteger(const IniFile &ini, const char *key, QStringList *problems = nullptr);

/// Every refused whole-number option of the app.ini at `path` (empty when all are good).
QStringList appIniProblems(const QString &path);

} // namespace zv::core
