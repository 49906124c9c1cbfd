/*
 * Chooses the folder a save dialog opens in and keeps the last choice of each kind in a
 * process-wide table, which is lost when the program ends. `chooseSaveFolder` both reads and
 * updates that table; callers with a file dialog of their own pair `saveStartPath` with
 * `rememberSaveFolder`.
 */
#include "savefolders.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>

namespace zv::widgets {

namespace {

QHash<QString, QString> &remembered()
{
    static QHash<QString, QString> folders;
    return folders;
}

QString canonical(const QString &folder)
{
    const QString c = QFileInfo(folder).canonicalFilePath();
    // The canonical path is empty for a folder that does not exist, so the cleaned absolute path
    // stands in for it.
    return c.isEmpty() ? QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) : c;
}

bool usable(const QString &folder) { return !folder.isEmpty() && QFileInfo(folder).isDir() && !isTemporaryFolder(folder); }

} // namespace

bool isTemporaryFolder(const QString &folder)
{
    const QString temp = canonical(QDir::tempPath());
    const QString f = canonical(folder);
    // The added slash keeps a sibling such as /tmpdata from counting as inside /tmp.
    return f == temp || f.startsWith(temp + QLatin1Char('/'));
}

QString saveStartFolder(const QString &kind)
{
    // Checked at each use, since the folder may have been removed after it was remembered.
    if (const QString last = remembered().value(kind); usable(last))
        return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (usable(documents))
        return documents;
    return QDir::homePath();
}

QString saveStartPath(const QString &kind, const QString &proposed)
{
    const QString folder = saveStartFolder(kind);
    const QString name = QFileInfo(proposed).fileName();
    return name.isEmpty() ? folder : QDir(folder).filePath(name);
}

void rememberSaveFolder(const QString &kind, const QString &path, bool isFolder)
{
    if (path.isEmpty())
        return;
    remembered().insert(kind, isFolder ? QDir::cleanPath(path) : QFileInfo(path).absolutePath());
}

QString chooseSaveFolder(QWidget *parent, const QString &title, const QString &kind)
{
    const QString folder = QFileDialog::getExistingDirectory(parent, title, saveStartFolder(kind));
    if (!folder.isEmpty())
        rememberSaveFolder(kind, folder, true);
    return folder;
}

} // namespace zv::widgets
