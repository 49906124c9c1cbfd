#pragma once

// The backup of the open company: the company's identity row and pg_dump's data-only output of
// its schema, behind one line naming the schema, compressed into one bzip2 file (".dud").
//
// Decompressed, the file holds: "--<schema>" CR LF; the identity line ("update scheme_zovirav set
// numefirma ='...', directorgeneral = '...', ... sufix = '...' where id = ") CR LF, its values with
// quotes and backslashes doubled; then "--" followed by pg_dump's output, byte for byte.

#include <intrebari.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zv::db {
class PgConnection;
}

namespace zv::admin {

class Tbzip2;

/// The identity columns of the company's row in the order of the file's second line.
const QStringList &identityColumns();

/// The proposed file name "salarizare-<name>-MM-YYYY.dud"; characters that would name another
/// folder or that file names cannot hold ("/", "\", NUL, control characters, ".." ) are replaced
/// by "_", so the file stays in the folder it is saved into.
QString backupFileName(const QString &numefirma, int luna, int anul);

/// The file's second line (without its CR LF) for the company row `idFirma` of
/// public.scheme_zovirav: every value as text, a null as an empty text, a missing column too.
QByteArray identityLine(zv::db::PgConnection &db, qint64 idFirma);

/// What the backup needs to know of the open company.
struct BackupSource {
    zv::db::PgConnection *db = nullptr;
    /// The company schema, without the dot.
    QString schema;
    qint64 idFirma = 0;
    int luna = 1;
    int anul = 2009;
    /// The program's writable folder: the automatic backup writes into its "Backup/<schema>" folder.
    QString folder;
};

/// What the backup takes from the program around it; every member may stay empty.
struct BackupServices {
    /// The save dialog, opened on `proposed` (folder and name): the chosen file, nothing on Cancel.
    std::function<std::optional<QString>(const QString &proposed)> chooseFile;
    /// Writes into the main window's banner.
    std::function<void(const QString &)> banner;
    /// Gives the compression component its window (countdown and progress).
    std::function<void(Tbzip2 &)> prepareCompressor;
    /// Lets pending window messages run while the dump program works.
    std::function<void()> processEvents;
    /// Disables the menu while the backup runs (false) and enables it again (true).
    std::function<void(bool)> setEnabled;
    /// The dump program: pg_dump on the search path unless set.
    QString dumpProgram = QStringLiteral("pg_dump");
    /// The questions (a folder that cannot be made, a file to overwrite) and the messages.
    zv::core::Intrebari intrebari;
};

enum class BackupOutcome { Cancelled, Saved, NotSaved, Failed };

/// The backup of the open company, by hand (`automat` false: the save dialog, the success
/// message) or at the opening of a month (`automat` true: into the company's "Backup/<schema>"
/// folder, no message on success). A backup counts as saved only when pg_dump ended with status 0 after its closing
/// line, the dump has at least 99 lines and the written file decompresses to what was dumped;
/// otherwise no file is left. The password goes to pg_dump through an owner-only password file.
BackupOutcome SalvareDate(const BackupSource &source, bool automat, BackupServices &services);

/// The folder the save dialog opens in: the program's folder, then the last one used.
QString &lastBackupFolder();

} // namespace zv::admin
