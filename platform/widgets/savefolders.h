#pragma once

// Where a save dialog starts: the folder the clerk last chose for that kind of file in this run,
// else the documents folder of the home; never the program's folder (the process's working
// folder) nor a temporary folder, which may be removed with what was saved there.

#include <QString>

class QWidget;

namespace zv::widgets {

/// The folder a save dialog of `kind` ("pdf", "export", "banca", ...) starts in: the one last
/// remembered for `kind` while it exists and is no temporary folder; else the home's documents
/// folder when it exists; else the home.
QString saveStartFolder(const QString &kind);
/// `proposed`'s file name (its folder left aside) inside `saveStartFolder(kind)`; the folder alone
/// when `proposed` names no file.
QString saveStartPath(const QString &kind, const QString &proposed = {});
/// Remembers the folder of the chosen file `path` (or `path` itself when `isFolder`) for `kind`.
void rememberSaveFolder(const QString &kind, const QString &path, bool isFolder = false);
/// True for a folder inside the system's temporary folder (or that folder itself).
bool isTemporaryFolder(const QString &folder);

/// A folder chosen for writing files of `kind`, the dialog starting as above; empty when given up.
QString chooseSaveFolder(QWidget *parent, const QString &title, const QString &kind);

} // namespace zv::widgets
