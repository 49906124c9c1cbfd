#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

/// Starting a form printer (obligform, depositslip, payorder) on its hand-off files.
namespace zv::budget {

/// A hand-off file: its bare name and its bytes.
struct FisierPredare {
    QString nume;
    QByteArray continut;
};

/// How a printer's run ended.
enum class StareTiparire { Terminat, LipsaProgram, EroareFisiere };

/// "Nu gasesc executabilul pentru tiparire!"
extern const QString MesajLipsaProgram;

/// Writes the files into a folder made for this run (owner-only, in the system's temporary
/// folder), starts `program` of `folderProgram` by its absolute path with `argumente` (no shell)
/// in that folder, waits for it to end and removes the folder. The printer's exit code is not
/// looked at. `eroare` receives the reason of an EroareFisiere.
StareTiparire PornesteTiparirea(const QString &folderProgram, const QString &program, const QStringList &argumente,
                                const QList<FisierPredare> &fisiere, QString *eroare = nullptr);

/// The absolute path of a printer in the program's folder ("obligform.exe" on Windows).
QString CaleProgram(const QString &folderProgram, const QString &program);

/// Writes the bytes of a declaration file into `folder` under `nume`, replacing an older file;
/// the file appears whole or not at all. Returns the reason of a failure, empty on success.
QString SalveazaFisier(const QString &folder, const QString &nume, const QByteArray &continut);

} // namespace zv::budget
