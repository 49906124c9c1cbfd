/*
 * Saves one company's schema as bzip2-compressed pg_dump text. SalvareDate drives the run: it
 * settles the target path, writes a header with identityLine into a scratch file, lets pg_dump's
 * output follow, and tests the result with endsWithClosingLine and countLines. It then compresses
 * into a second temporary file beside the target, decompresses that into a HashDevice, and
 * replaces the target only when the hashes agree. The folder held by lastBackupFolder carries over
 * from one run to the next. Cancelling, a failed dump and success are returned as outcomes, while
 * file errors are thrown.
 */
#include "backup.h"

#include <bzip2.h>
#include <selkarnredirect.h>

#include <connectionpassword.h>
#include <messageboxes.h>
#include <pgconnection.h>
#include <pgresult.h>
#include <schemaname.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryFile>
#include <QThread>

#include <memory>
#include <mutex>

namespace zv::admin {

namespace {

/// A device that only hashes what is written into it: the check that a file decompresses to
/// what was dumped, without a second copy on disc.
class HashDevice : public QIODevice {
public:
    HashDevice() : m_hash(QCryptographicHash::Sha256) { open(QIODevice::WriteOnly); }
    QByteArray result() const { return m_hash.result(); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    // Reports the full size as written, because Tbzip2 treats a shorter count as a write error.
    qint64 writeData(const char *data, qint64 size) override
    {
        m_hash.addData(QByteArrayView(data, size));
        return size;
    }

private:
    QCryptographicHash m_hash;
};

// Rewinds first, since the caller may have left the position at the end, and leaves it at the end
// again.
QByteArray fileHash(QIODevice &file)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    file.seek(0);
    hash.addData(&file);
    return hash.result();
}

// Doubles backslashes and single quotes for use inside a quoted SQL value: O'Neil becomes O''Neil.
// Neither replacement adds the other's character, so their order does not matter.
QByteArray escapeValue(const QString &value)
{
    QString v = value;
    v.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    v.replace(QLatin1Char('\''), QStringLiteral("''"));
    return v.toUtf8();
}

/// The lines of `file` (a last line without a line feed counts), counted up to `limit`.
int countLines(QIODevice &file, int limit)
{
    file.seek(0);
    int lines = 0;
    char buffer[65536];
    // Set while the current line has text but no line feed yet: "a\nb" counts one line in the loop
    // and one more for the pending "b".
    bool pending = false;
    for (qint64 n; lines < limit && (n = file.read(buffer, sizeof buffer)) > 0;) {
        for (qint64 i = 0; i < n && lines < limit; ++i) {
            if (buffer[i] == '\n') {
                ++lines;
                pending = false;
            } else {
                pending = true;
            }
        }
    }
    return lines + (pending && lines < limit ? 1 : 0);
}

/// True when `file` ends with pg_dump's closing comment ("-- PostgreSQL database dump
/// complete", then only the comment line "--" and psql's closing meta-command).
bool endsWithClosingLine(QIODevice &file, const QByteArray &closing)
{
    const qint64 size = file.size();
    file.seek(qMax<qint64>(0, size - 4096));
    const QByteArray tail = file.readAll();
    // The closing text must start a line, hence the line feed in front. Only the last 4096 bytes
    // are searched, so the cost does not grow with the dump.
    const qsizetype at = tail.lastIndexOf('\n' + closing);
    if (at < 0)
        return false;
    // pg_dump 15.14 and later close with psql's "\unrestrict <key>" after the comment.
    const QList<QByteArray> after = tail.mid(at + 1 + closing.size()).split('\n');
    for (const QByteArray &line : after) {
        const QByteArray l = line.trimmed();
        if (!l.isEmpty() && l != "--" && !l.startsWith("\\unrestrict "))
            return false;
    }
    return true;
}

/// The password file pg_dump reads (PGPASSFILE): owner-only, removed when it goes.
std::unique_ptr<QTemporaryFile> passwordFile(const QByteArray &password)
{
    auto file = std::make_unique<QTemporaryFile>(QDir(QDir::tempPath()).filePath(QStringLiteral("zvpassXXXXXX")));
    if (!file->open())
        throw std::runtime_error("Nu se poate crea fisierul temporar al parolei");
    // On Unix, libpq ignores a password file that group or others can access.
    file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QByteArray escaped = password;
    // Backslashes go first; otherwise those added before the colons would be doubled as well. For
    // example, a:b\c becomes a\:b\\c.
    escaped.replace('\\', "\\\\").replace(':', "\\:");
    file->write("*:*:*:*:" + escaped + "\n");
    // The file stays open here while another process reads it, so the line must leave the buffer
    // now.
    file->flush();
    return file;
}

const QString kNotSaved = QStringLiteral("Atentie !!! \nBaza de date nu a fost salvata.\n"
                                         "Dezactivati antivirusul si/sau firewall-ul si faceti salvarea din nou.");
const QString kWait = QStringLiteral("Va rog asteptati!! Se salveaza baza de date!");
const QByteArray kDumpComplete = "-- PostgreSQL database dump complete";

} // namespace

// Columns of scheme_zovirav that identityLine copies into the header. The first entry must stay
// numefirma: identityLine writes that one by itself and loops over the rest.
const QStringList &identityColumns()
{
    static const QStringList columns = {
        QStringLiteral("numefirma"), QStringLiteral("directorgeneral"), QStringLiteral("contabilsef"),
        QStringLiteral("judet"), QStringLiteral("strada"), QStringLiteral("nr"), QStringLiteral("codpostal"),
        QStringLiteral("bloc"), QStringLiteral("scara"), QStringLiteral("etaj"), QStringLiteral("apartament"),
        QStringLiteral("telefon"), QStringLiteral("email"), QStringLiteral("localitate"),
        QStringLiteral("registrucomertului"), QStringLiteral("cui"), QStringLiteral("luna"), QStringLiteral("anul"),
        QStringLiteral("sector"), QStringLiteral("ziualichidarii"), QStringLiteral("lichidareainluna"),
        QStringLiteral("codtara"), QStringLiteral("b1"), QStringLiteral("f1"), QStringLiteral("c1"),
        QStringLiteral("b2"), QStringLiteral("c2"), QStringLiteral("b3"), QStringLiteral("f3"), QStringLiteral("c3"),
        QStringLiteral("f2"), QStringLiteral("prefix"), QStringLiteral("sufix"),
    };
    return columns;
}

// Returns a reference to the single static string, so what SalvareDate assigns lasts until the
// program ends.
QString &lastBackupFolder()
{
    static QString folder;
    return folder;
}

// Slashes, backslashes and control characters become "_", so the name cannot add a folder level.
// For example, "A/B..C" with month 3 of 2024 gives salarizare-A_B__C-03-2024.dud.
QString backupFileName(const QString &numefirma, int luna, int anul)
{
    QString name;
    for (QChar c : numefirma)
        name += (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 32 || c.unicode() == 127)
                    ? QLatin1Char('_') : c;
    // ".." or a leading dot would name a folder above or a hidden file: dots of a run of two or
    // more become "_" as well.
    while (name.contains(QLatin1String("..")))
        name.replace(QLatin1String(".."), QLatin1String("__"));
    return QStringLiteral("salarizare-%1-%2-%3.dud")
        .arg(name)
        .arg(luna, 2, 10, QLatin1Char('0'))
        .arg(anul, 4, 10, QLatin1Char('0'));
}

// Builds the header's update statement from the company's row and throws when no row has this id.
// The text stops right after "where id = ", without an id value.
QByteArray identityLine(zv::db::PgConnection &db, qint64 idFirma)
{
    const QString json = db.scalar(QStringLiteral("select row_to_json(s)::text from public.scheme_zovirav s where id = $1"),
                                   {idFirma}).toString();
    if (json.isEmpty())
        throw std::runtime_error(QStringLiteral("Firma %1 nu exista in lista firmelor").arg(idFirma).toStdString());
    const QJsonObject row = QJsonDocument::fromJson(json.toUtf8()).object();
    // Turns a JSON value into plain text: null or a missing column gives an empty string, and 17
    // significant digits are enough to carry a double without loss.
    const auto text = [&row](const QString &column) {
        const QJsonValue v = row.value(column);
        if (v.isNull() || v.isUndefined())
            return QString();
        if (v.isBool())
            return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        if (v.isDouble())
            return QString::number(v.toDouble(), 'g', 17);
        return v.toString();
    };
    QByteArray line = "update scheme_zovirav set numefirma ='" + escapeValue(text(QStringLiteral("numefirma")));
    // Each round first closes the quote left open by the value before it, and the text after the
    // loop closes the last one. The column names go in unescaped, which works because they come
    // from the fixed list.
    for (const QString &column : identityColumns().mid(1))
        line += "', " + column.toLatin1() + " = '" + escapeValue(text(column));
    line += "' where id = ";
    return line;
}

// Throws std::invalid_argument before touching anything when there is no connection or the schema
// is not a company's.
BackupOutcome SalvareDate(const BackupSource &source, bool automat, BackupServices &services)
{
    if (!source.db || !zv::schema::isCompanySchemaName(source.schema))
        throw std::invalid_argument("no company schema is open");
    zv::db::PgConnection &db = *source.db;
    const QString numefirma =
        db.scalar(QStringLiteral("select coalesce(numefirma, '') from public.scheme_zovirav where id = $1"), {source.idFirma})
            .toString();
    const QString fileName = backupFileName(numefirma, source.luna, source.anul);
    QString &dialogFolder = lastBackupFolder();
    if (dialogFolder.isEmpty())
        dialogFolder = source.folder;

    // The file.
    QString target;
    // Sets target and remembers its folder for the next dialog. A missing chooser, a dismissed
    // dialog and an empty path all count as cancelled.
    const auto choose = [&]() -> bool {
        if (!services.chooseFile)
            return false;
        const std::optional<QString> chosen = services.chooseFile(QDir(dialogFolder).filePath(fileName));
        if (!chosen || chosen->isEmpty())
            return false;
        target = *chosen;
        dialogFolder = QFileInfo(target).absolutePath();
        return true;
    };
    if (automat) {
        // Automatic saves go into a Backup folder under the source folder, which then also becomes
        // the folder offered by the next file dialog.
        const QString folder = QDir(source.folder).filePath(QStringLiteral("Backup"));
        if (QDir().mkpath(folder)) {
            dialogFolder = folder;
            target = QDir(folder).filePath(fileName);
        } else {
            const zv::ui::Answer a = zv::ui::messageDlg(
                QStringLiteral("Folderul %1 nu se poate crea.\n Salvarea automata nu se poate efectua.\n Este recomandat sa "
                               "faceti o salvare de date inainte de a deschide luna.\n Continuati ?")
                    .arg(QDir::toNativeSeparators(QFileInfo(folder).absoluteFilePath())),
                zv::ui::MsgType::Confirmation, zv::ui::Yes | zv::ui::No);
            if (a == zv::ui::Answer::Yes) {
                if (!choose())
                    return BackupOutcome::Cancelled;
            } else {
                target = QDir(source.folder).filePath(fileName);
            }
        }
    } else if (!choose()) {
        return BackupOutcome::Cancelled;
    }
    // Asked for automatic saves too; any answer but Yes leaves the existing file alone.
    if (QFileInfo::exists(target)
        && zv::ui::messageDlg(QStringLiteral("SALVARE DATE\nFisierul %1 exista!\nDoriti sa-l suprascrieti?").arg(target),
                              zv::ui::MsgType::Warning, zv::ui::Yes | zv::ui::No) != zv::ui::Answer::Yes)
        return BackupOutcome::Cancelled;

    // Its destructor enables the window again on every return and exception from here on.
    struct Restore {
        BackupServices &s;
        ~Restore()
        {
            if (s.setEnabled)
                s.setEnabled(true);
        }
    } restore{services};
    if (services.banner)
        services.banner(kWait);
    if (services.setEnabled)
        services.setEnabled(false);

    // The scratch file: owner-only, removed on every way out.
    QTemporaryFile scratch(QDir(QDir::tempPath()).filePath(QStringLiteral("zvdumpXXXXXX")));
    if (!scratch.open())
        throw std::runtime_error(QStringLiteral("Nu se poate crea fisierul temporar: %1").arg(scratch.errorString()).toStdString());
    scratch.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The header comes before the dump: a comment line naming the schema, then the identity line.
    // The final "--" has no line end, so the first line pg_dump prints is joined to it and becomes
    // part of a comment.
    scratch.write("--" + source.schema.toLatin1() + "\r\n");
    scratch.write(identityLine(db, source.idFirma) + "\r\n");
    scratch.write("--");
    scratch.flush();

    // The dump.
    int exitCode = -1;
    bool writeFailed = false;
    {
        const zv::db::ConnectionSettings &cs = db.settings();
        const QByteArray password = zv::db::connectionPassword(db);
        // Declared before the runner, so it is destroyed after it and the password file exists for
        // as long as pg_dump may read it.
        std::unique_ptr<QTemporaryFile> passFile;
        QStringList environment;
        if (!password.isEmpty()) {
            passFile = passwordFile(password);
            environment << QStringLiteral("PGPASSFILE=") + passFile->fileName();
        }
        std::mutex m;
        TSelkarnRedirect runner;
        // Appends output as it arrives. A short write is only noted here and makes the dump count
        // as failed once the process is over.
        runner.OnReadFromPipe = [&](QObject *, const QByteArray &text) {
            std::lock_guard l(m);
            if (scratch.write(text) != text.size())
                writeFailed = true;
        };
        // With --no-password pg_dump fails instead of waiting for a prompt nobody could answer.
        const QStringList arguments = {
            QStringLiteral("--data-only"), QStringLiteral("--column-inserts"), QStringLiteral("--no-owner"),
            QStringLiteral("--schema=") + source.schema, QStringLiteral("--encoding=UTF8"), QStringLiteral("--no-password"),
            QStringLiteral("--host=") + cs.host, QStringLiteral("--port=") + QString::number(cs.port),
            QStringLiteral("--username=") + cs.user, QStringLiteral("--dbname=") + cs.database,
        };
        if (runner.StartProcess(services.dumpProgram, arguments, environment)) {
            // Polls every 20 ms so that the window can keep handling events during a long dump.
            while (runner.IsAlive()) {
                if (services.processEvents)
                    services.processEvents();
                QThread::msleep(20);
            }
            // Output can still sit in the pipe after the process has ended, so it is awaited
            // before the file is judged.
            runner.waitForOutput();
            exitCode = runner.exitCode();
        }
    }
    // The runner is gone with its reader: the scratch file is the main thread's alone now.
    scratch.flush();

    // A zero exit code alone is not enough: the closing comment must be there and the file must
    // have at least 99 lines, those of the header included. Counting stops at the 99th.
    const bool dumped = exitCode == 0 && !writeFailed && endsWithClosingLine(scratch, kDumpComplete)
                        && countLines(scratch, 99) >= 99;
    if (!dumped) {
        zv::ui::showMessage(kNotSaved);
        return BackupOutcome::NotSaved;
    }

    // The compressed file, written beside the target and put in its place once it checks.
    QTemporaryFile packed(QFileInfo(target).absolutePath() + QStringLiteral("/.zvbackupXXXXXX"));
    if (!packed.open())
        throw std::runtime_error(
            QStringLiteral("Fisierul %1 nu poate fi creat: %2").arg(target, packed.errorString()).toStdString());
    packed.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    {
        Tbzip2 compressor;
        if (services.prepareCompressor)
            services.prepareCompressor(compressor);
        if (services.banner)
            services.banner(kWait);
        // Set after prepareCompressor, so these values replace any sizes chosen there. A countdown
        // installed there can still change them, because Comprima runs it before reading the
        // sizes.
        compressor.setBufferSize(150);
        compressor.setBlockSize(1);
        compressor.Comprima(scratch, packed);
        packed.flush();
        HashDevice unpacked;
        bool decompresses = true;
        // Only an error while reading the archive back is turned into NotSaved; one thrown by
        // Comprima leaves the function.
        try {
            Tbzip2 check;
            check.setBufferSize(150);
            check.Decomprima(packed, unpacked);
        } catch (const Bzip2Error &) {
            decompresses = false;
        }
        // Both hashes cover the header as well as the dump, since Comprima starts from the
        // beginning of the scratch file.
        if (!decompresses || unpacked.result() != fileHash(scratch)) {
            zv::ui::showMessage(kNotSaved);
            return BackupOutcome::NotSaved;
        }
    }
    packed.close();
    // Qt's rename does not overwrite an existing file, so the old backup has to go first.
    if (QFileInfo::exists(target) && !QFile::remove(target))
        throw std::runtime_error(QStringLiteral("Fisierul %1 nu poate fi inlocuit").arg(target).toStdString());
    if (!packed.rename(target))
        throw std::runtime_error(QStringLiteral("Fisierul %1 nu poate fi scris: %2").arg(target, packed.errorString()).toStdString());
    // After the rename the temporary file object refers to the target, and its destructor would
    // delete the finished backup.
    packed.setAutoRemove(false);
    if (!automat)
        zv::ui::showMessage(QStringLiteral("Salvarea s-a incheiat cu succes!!!"));
    return BackupOutcome::Saved;
}

} // namespace zv::admin
