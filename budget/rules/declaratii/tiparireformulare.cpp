/*
 * Runs an external form printer on files prepared for it, and stores declaration files. A run
 * resolves and checks the printer's path, writes the hand-off files into a temporary folder,
 * starts the program there and holds the caller until it ends. The folder lives only as long as
 * the call. Saving a declaration is independent of such a run and writes into the folder the
 * caller names.
 */
#include "tiparireformulare.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

namespace zv::budget {

const QString MesajLipsaProgram = QStringLiteral("Nu gasesc executabilul pentru tiparire!");

// A relative folder is resolved against the current directory. The path has to be absolute because
// the printer is given another working directory.
QString CaleProgram(const QString &folderProgram, const QString &program)
{
#ifdef Q_OS_WIN
    return QDir(folderProgram).absoluteFilePath(program + QStringLiteral(".exe"));
#else
    return QDir(folderProgram).absoluteFilePath(program);
#endif
}

StareTiparire PornesteTiparirea(const QString &folderProgram, const QString &program, const QStringList &argumente,
                                const QList<FisierPredare> &fisiere, QString *eroare)
{
    const QString cale = CaleProgram(folderProgram, program);
    const QFileInfo info(cale);
    if (!info.isFile() || !info.isExecutable())
        return StareTiparire::LipsaProgram;

    QTemporaryDir folder(QDir(QDir::tempPath()).filePath(QStringLiteral("zovirav-tiparire-XXXXXX")));
    if (!folder.isValid()) {
        if (eroare)
            *eroare = QStringLiteral("Nu pot crea folderul pentru tiparire: ") + folder.errorString();
        return StareTiparire::EroareFisiere;
    }
    QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    for (const FisierPredare &f : fisiere) {
        QFile file(folder.filePath(f.nume));
        // NewOnly refuses an existing file, so two entries with the same name end in
        // EroareFisiere. Comparing the sizes catches a short write.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)
            || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) || file.write(f.continut) != f.continut.size()
            || !file.flush()) {
            if (eroare)
                *eroare = QStringLiteral("Nu pot scrie fisierul %1: %2").arg(f.nume, file.errorString());
            return StareTiparire::EroareFisiere;
        }
    }
    // The printer runs while the program's windows keep painting; what the clerk types meanwhile
    // is not taken, as the program waits for the printer to end.
    QProcess printer;
    printer.setWorkingDirectory(folder.path());
    printer.setProcessChannelMode(QProcess::ForwardedChannels);
    QEventLoop wait;
    QObject::connect(&printer, &QProcess::finished, &wait, &QEventLoop::quit);
    // errorOccurred can also report errors of a process that still runs; the wait ends only for a
    // failed start or a process no longer running.
    QObject::connect(&printer, &QProcess::errorOccurred, &wait, [&wait, &printer](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart || printer.state() == QProcess::NotRunning)
            wait.quit();
    });
    printer.start(cale, argumente);
    if (!printer.waitForStarted(30000))
        return StareTiparire::LipsaProgram;
    // Without an application object the wait simply blocks. A printer that has already ended must
    // not be waited for in the loop: its signal has passed, and exec would not return.
    if (!QCoreApplication::instance())
        printer.waitForFinished(-1);
    else if (printer.state() != QProcess::NotRunning)
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    // `printer` is declared after `folder`, so it is destroyed first and the folder is removed
    // after it.
    return StareTiparire::Terminat;
}

QString SalveazaFisier(const QString &folder, const QString &nume, const QByteArray &continut)
{
    QSaveFile file(QDir(folder).filePath(nume));
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(continut) != continut.size()) {
        // The reason is read before cancelWriting, so it is the one of the failed write.
        const QString e = file.errorString();
        file.cancelWriting();
        return e;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

} // namespace zv::budget
