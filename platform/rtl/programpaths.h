#pragma once

// Where the program reads and writes its files. Three places:
//  - the defaults, read-only: the installation's `share/zovirav/` (next to `bin/`), or the
//    program's own folder when it runs from the build folder; update.xml, Data/, the default
//    zovirav.xml and app.ini, translations, templates and layouts are read from there;
//  - the user's settings (`QStandardPaths::AppConfigLocation`, ~/.config/zovirav): app.ini and
//    zovirav.xml, copied from the defaults on first use and never overwritten afterwards;
//  - the user's data (`QStandardPaths::AppDataLocation`, ~/.local/share/zovirav): Backup/,
//    rest_err.txt, text_stat.txt, zovirav.log, the working copies (Data/viramente.dbf) and the
//    filled documents (Documente/).
// The environment variables ZOVIRAV_DEFAULTS_DIR, ZOVIRAV_CONFIG_DIR and ZOVIRAV_DATA_DIR name
// another folder for a place (two clerks' test set-ups, a support session).

#include <QString>

namespace zv::rtl {

/// The folder of the read-only defaults.
QString defaultsFolder();
/// The user's settings folder (made when missing).
QString settingsFolder();
/// The user's data folder (made when missing).
QString dataFolder();
/// The user's folder for filled documents (`<data>/Documente`, made when missing): documents
/// written from templates for the clerk to open, print or keep.
QString documentsFolder();

/// The path of `name` among the defaults (it may not exist).
QString defaultFile(const QString &name);
/// The path of the user's settings file `name` (app.ini, zovirav.xml); a missing one is first
/// copied from the defaults (made writable). A file the user has is never overwritten.
QString settingsFile(const QString &name);
/// The path of `name` (a relative path, "Backup" or "Data/viramente.dbf") in the user's data
/// folder, its folder made when missing. With `copyDefault` a missing file is first copied from
/// the defaults: a working copy the program changes.
QString dataFile(const QString &name, bool copyDefault = false);

/// Copies `from` to `to` when `to` does not exist (its folder made), the copy made writable by
/// its owner. False when `to` is missing afterwards.
bool copyWhenMissing(const QString &from, const QString &to);

} // namespace zv::rtl
