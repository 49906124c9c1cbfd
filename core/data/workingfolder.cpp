/*
 * Holds one folder for the whole process and falls back to the data module's own while it is
 * empty.
 */
#include "workingfolder.h"

#include "udm.h"

namespace zv::core {

namespace {
QString g_folder;
}

void setWorkingFolder(const QString &folder) { g_folder = folder; }

QString workingFolder(const Tdm &dm) { return g_folder.isEmpty() ? dm.folder() : g_folder; }

} // namespace zv::core
