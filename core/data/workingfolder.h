#pragma once

// The folder of the user's working files (Backup/, rest_err.txt, text_stat.txt): the program
// sets the user's data folder at start; without it (tests, tools) the main data module's own.

#include <QString>

class Tdm;

namespace zv::core {

/// Makes `folder` the working folder of every main data module (the program calls it once).
void setWorkingFolder(const QString &folder);
/// The working folder: the one set, else `dm.folder()`.
QString workingFolder(const Tdm &dm);

} // namespace zv::core
