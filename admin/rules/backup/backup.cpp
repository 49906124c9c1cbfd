#include "backup.h"

#include <bzip2.h>
#include <selkarnredirect.h>

#include <connectionpassword.h>
#include <pgconnection.h>
#include <pgresult.h>
#include <schemaname.h>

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

QByteArray escapeValue(const QString &value)
{
    QString v = value;
    v.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    v.replace(QLatin1Char('\''), QStringLiteral("''"));
    return v.toUtf8();
}

/// The backup's text on its way into the compressed file, with what the checks of a finished
/// dump need: its lines, counted up to 99, and its last 4 KB.
class BackupText {
public:
    BackupText(QIODevice &packed, int blockSize) : writer(packed, blockSize, true) {}

    void add(const QByteArray &bytes)
    {
        writer.write(bytes.constData(), bytes.size());
        if (m_lines < kEnoughLines)
            m_lines += qMin<qint64>(kEnoughLines, bytes.count('\n'));
        if (!bytes.isEmpty())
            m_endsWithLineFeed = bytes.endsWith('\n');
        m_tail += bytes;
        if (m_tail.size() > 2 * kTail)
            m_tail.remove(0, m_tail.size() - kTail);
    }

    /// The lines (a last line without a line feed counts), up to 99.
    qint64 lines() const
    {
        const qint64 n = m_lines + (!m_endsWithLineFeed && writer.bytesIn() > 0 ? 1 : 0);
        return qMin(n, kEnoughLines);
    }

    /// True when the text ends with pg_dump's closing comment ("-- PostgreSQL database dump
    /// complete", then only the comment line "--" and psql's closing meta-command).
    bool endsWithClosingLine(const QByteArray &closing) const
    {
        const QByteArray tail = m_tail.right(kTail);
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

    Bzip2Writer writer;

private:
    static constexpr qint64 kEnoughLines = 99;
    static constexpr qsizetype kTail = 4096;
    qint64 m_lines = 0;
    bool m_endsWithLineFeed = false;
    QByteArray m_tail;
};

const QString kNotSaved = QStringLiteral("Atentie !!! \nBaza de date nu a fost salvata.\n"
                                         "Dezactivati antivirusul si/sau firewall-ul si faceti salvarea din nou.");
const QString kWait = QStringLiteral("Va rog asteptati!! Se salveaza baza de date!");
const QByteArray kDumpComplete = "-- PostgreSQL database dump complete";

} // namespace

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

QString &lastBackupFolder()
{
    static QString folder;
    return folder;
}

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

QByteArray identityLine(zv::db::PgConnection &db, qint64 idFirma)
{
    const QString json = db.scalar(QStringLiteral("select row_to_json(s)::text from public.scheme_zovirav s where id = $1"),
                                   {idFirma}).toString();
    if (json.isEmpty())
        throw std::runtime_error(QStringLiteral("Firma %1 nu exista in lista firmelor").arg(idFirma).toStdString());
    const QJsonObject row = QJsonDocument::fromJson(json.toUtf8()).object();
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
    for (const QString &column : identityColumns().mid(1))
        line += "', " + column.toLatin1() + " = '" + escapeValue(text(column));
    line += "' where id = ";
    return line;
}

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
        // A folder of the company's own: companies of the same name (a restore gives the backup's
        // name to the company it restores into) never overwrite each other's backups.
        const QString folder = QDir(source.folder).filePath(QStringLiteral("Backup/") + source.schema);
        if (QDir().mkpath(folder)) {
            dialogFolder = folder;
            target = QDir(folder).filePath(fileName);
        } else {
            const std::optional<bool> a = services.intrebari.raspuns(
                QStringLiteral("Folderul %1 nu se poate crea.\n Salvarea automata nu se poate efectua.\n Este recomandat sa "
                               "faceti o salvare de date inainte de a deschide luna.\n Continuati ?")
                    .arg(QDir::toNativeSeparators(QFileInfo(folder).absoluteFilePath())));
            if (a == true) {
                if (!choose())
                    return BackupOutcome::Cancelled;
            } else {
                target = QDir(source.folder).filePath(fileName);
            }
        }
    } else if (!choose()) {
        return BackupOutcome::Cancelled;
    }
    if (QFileInfo::exists(target)
        && services.intrebari.raspunsAvertizare(QStringLiteral("SALVARE DATE\nFisierul %1 exista!\nDoriti sa-l suprascrieti?").arg(target))
               != true)
        return BackupOutcome::Cancelled;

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

    // The compressed file, written beside the target while the dump arrives and put in its place
    // once it checks: the company's data is never on disc uncompressed.
    QTemporaryFile packed(QFileInfo(target).absolutePath() + QStringLiteral("/.zvbackupXXXXXX"));
    if (!packed.open())
        throw std::runtime_error(
            QStringLiteral("Fisierul %1 nu poate fi creat: %2").arg(target, packed.errorString()).toStdString());
    packed.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The component's window shows while the dump is compressed, and goes before any message.
    auto compressor = std::make_unique<Tbzip2>();
    if (services.prepareCompressor)
        services.prepareCompressor(*compressor);
    if (services.banner)
        services.banner(kWait);
    compressor->setBufferSize(150);
    compressor->setBlockSize(1);
    // The countdown comes before the dump, since the dump is compressed as it arrives.
    compressor->waitForStart();

    BackupText text(packed, compressor->BlockSize());
    text.add("--" + source.schema.toLatin1() + "\r\n");
    text.add(identityLine(db, source.idFirma) + "\r\n");
    text.add("--");

    // The dump, compressed piece by piece on every core as the reader hands it on.
    int exitCode = -1;
    bool writeFailed = false;
    {
        const zv::db::ConnectionSettings &cs = db.settings();
        const QByteArray password = zv::db::connectionPassword(db);
        // The password reaches pg_dump only in its environment: nothing of it is written anywhere,
        // and no password file of the user's is read instead.
        QStringList environment{QStringLiteral("PGPASSFILE=/dev/null")};
        if (!password.isEmpty())
            environment << QStringLiteral("PGPASSWORD=") + QString::fromUtf8(password);
        std::mutex m;
        zv::core::TSelkarnRedirect runner;
        runner.OnReadFromPipe = [&](QObject *, const QByteArray &bytes) {
            std::lock_guard l(m);
            if (writeFailed)
                return;
            try {
                text.add(bytes);
            } catch (const std::exception &) {
                writeFailed = true;
            }
        };
        const QStringList arguments = {
            QStringLiteral("--data-only"), QStringLiteral("--column-inserts"), QStringLiteral("--no-owner"),
            QStringLiteral("--schema=") + source.schema, QStringLiteral("--encoding=UTF8"), QStringLiteral("--no-password"),
            QStringLiteral("--host=") + cs.host, QStringLiteral("--port=") + QString::number(cs.port),
            QStringLiteral("--username=") + cs.user, QStringLiteral("--dbname=") + cs.database,
        };
        if (runner.StartProcess(services.dumpProgram, arguments, environment)) {
            while (runner.IsAlive()) {
                if (services.processEvents)
                    services.processEvents();
                QThread::msleep(20);
            }
            runner.waitForOutput();
            exitCode = runner.exitCode();
        }
    }
    // The runner is gone with its reader: the text is the main thread's alone now.
    try {
        text.writer.finish();
    } catch (const std::exception &) {
        writeFailed = true;
    }
    compressor.reset();

    const bool dumped = exitCode == 0 && !writeFailed && text.endsWithClosingLine(kDumpComplete) && text.lines() >= 99;
    // The written file decompresses, by the library, to exactly what was dumped.
    const bool flushed = !writeFailed && packed.flush();
    const bool written = dumped && flushed && text.writer.checked() && packed.size() == text.writer.bytesOut();
    if (!written) {
        // A file that could not be written is said as such (a full disc, most often).
        if (writeFailed || !flushed)
            services.intrebari.spune(QStringLiteral("Nu este spatiu pe disc (sau nu se poate scrie) in %1: %2\n"
                                                    "Baza de date nu a fost salvata.")
                                         .arg(QFileInfo(target).absolutePath(), packed.errorString()));
        else
            services.intrebari.spune(kNotSaved);
        return BackupOutcome::NotSaved;
    }
    packed.close();
    if (QFileInfo::exists(target) && !QFile::remove(target))
        throw std::runtime_error(QStringLiteral("Fisierul %1 nu poate fi inlocuit").arg(target).toStdString());
    if (!packed.rename(target))
        throw std::runtime_error(QStringLiteral("Fisierul %1 nu poate fi scris: %2").arg(target, packed.errorString()).toStdString());
    packed.setAutoRemove(false);
    if (!automat)
        services.intrebari.spune(QStringLiteral("Salvarea s-a incheiat cu succes!!!"));
    return BackupOutcome::Saved;
}

} // namespace zv::admin
