/*
 * Works out where defaults, settings and data live, and seeds the user's copies from the defaults.
 * For each place an environment variable wins, and an empty one counts as unset. settingsFile()
 * and dataFile() join a name to its folder and pass through copyWhenMissing(), which leaves an
 * existing file alone. Folders are looked up again on each call, so nothing is cached here.
 */
#include "programpaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace zv::rtl {

namespace {

QString fromEnvironment(const char *name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

QString made(const QString &folder)
{
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    return folder;
}

QString programFolder()
{
    // applicationDirPath() needs an application object; before one exists the current folder
    // stands in.
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
}

/// The standard location, for the program's own name even when the application's name is the
/// product's (the caption "Stipra Professional"): the folders are ~/.config/zovirav and
/// ~/.local/share/zovirav.
QString standardFolder(QStandardPaths::StandardLocation location)
{
    const QString base = QStandardPaths::writableLocation(
        location == QStandardPaths::AppConfigLocation ? QStandardPaths::GenericConfigLocation
                                                      : QStandardPaths::GenericDataLocation);
    return QDir(base).filePath(QStringLiteral("zovirav"));
}

} // namespace

QString defaultsFolder()
{
    // Unlike the settings and data folders, this one is read-only, so it is returned without being
    // created.
    if (const QString e = fromEnvironment("ZOVIRAV_DEFAULTS_DIR"); !e.isEmpty())
        return e;
    const QString program = programFolder();
    const QString installed = QDir(program).filePath(QStringLiteral("../share/zovirav"));
    // update.xml marks a real installation; without it the program's own folder is used.
    if (QFileInfo::exists(QDir(installed).filePath(QStringLiteral("update.xml"))))
        return QDir::cleanPath(installed);
    return program;
}

QString settingsFolder()
{
    const QString e = fromEnvironment("ZOVIRAV_CONFIG_DIR");
    return made(e.isEmpty() ? standardFolder(QStandardPaths::AppConfigLocation) : e);
}

QString dataFolder()
{
    const QString e = fromEnvironment("ZOVIRAV_DATA_DIR");
    return made(e.isEmpty() ? standardFolder(QStandardPaths::AppDataLocation) : e);
}

QString documentsFolder()
{
    return made(QDir(dataFolder()).filePath(QStringLiteral("Documente")));
}

QString defaultFile(const QString &name)
{
    return QDir(defaultsFolder()).filePath(name);
}

bool copyWhenMissing(const QString &from, const QString &to)
{
    if (QFileInfo::exists(to))
        return true;
    // QFile::copy does not create folders, so the target's folder comes first.
    QDir().mkpath(QFileInfo(to).absolutePath());
    if (!QFileInfo::exists(from) || !QFile::copy(from, to))
        return false;
    // The copy takes over the permissions of its source, and an installed default may be
    // read-only; this lets the owner write to it.
    QFile(to).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return true;
}

QString settingsFile(const QString &name)
{
    const QString path = QDir(settingsFolder()).filePath(name);
    // The result is not needed: with no default to copy, the caller still gets the path and can
    // create the file.
    copyWhenMissing(defaultFile(name), path);
    return path;
}

QString dataFile(const QString &name, bool copyDefault)
{
    const QString path = QDir(dataFolder()).filePath(name);
    if (copyDefault)
        copyWhenMissing(defaultFile(name), path);
    else
        QDir().mkpath(QFileInfo(path).absolutePath());
    return path;
}

} // namespace zv::rtl
