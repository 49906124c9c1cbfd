#pragma once

// The restore of a backup (see backup.h for its format) into the open company: every table of
// the company emptied and the backup's rows replayed in one transaction, so that a failure leaves
// the company as it was.

#include <intrebari.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <stdexcept>

class QIODevice;

namespace zv::db {
class PgConnection;
}

namespace zv::admin {

/// A backup the restore refuses before it changes anything; what() is the message to show.
class RestoreRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A batch of the replay that the server refused; the transaction has been rolled back.
class RestoreFailed : public std::runtime_error {
public:
    RestoreFailed(const QString &message, QByteArray batch)
        : std::runtime_error(message.toStdString()), batch(std::move(batch)) {}
    QByteArray batch;
};

/// Reads the dump part statement by statement: comment lines and blank lines between
/// statements are passed over; a statement ends at a ";" at the end of a line outside quoted
/// text and identifiers, so a value holding line breaks stays whole. A line beginning with a backslash
/// between statements (psql's "\restrict <key>") is returned on its own.
class DumpStatementReader {
public:
    explicit DumpStatementReader(QIODevice &input) : m_input(input) {}
    /// The next statement (without its final line feed); false at the end of the input. A text
    /// left unfinished at the end throws RestoreRefused.
    bool next(QByteArray &statement);
    /// The number of the line the last statement ended on.
    qint64 line() const { return m_line; }

private:
    QIODevice &m_input;
    qint64 m_line = 0;
};

/// The identity line of a backup read back: the values by column (identityColumns()).
struct IdentityValues {
    QStringList values;
};
/// Parses the identity line (which may span lines) from `text`; throws RestoreRefused when it
/// is not one. `consumed` receives the bytes it took, its CR LF included.
IdentityValues parseIdentityLine(const QByteArray &text, qsizetype *consumed);

/// What one statement of the dump is and where it goes.
struct DumpStatement {
    enum Kind { Setting, SearchPath, Insert, SequenceValue, TriggerSwitch, MetaCommand } kind;
    QString table;        ///< Insert, SequenceValue (the sequence), TriggerSwitch
    QByteArray rewritten; ///< the statement aimed at the target schema, ready to run
    /// Insert: its column list as written ("id, denumire, tip") and its values as one row of
    /// COPY's text form (tab between columns, "\N" for NULL, the text's own backslashes, tabs
    /// and line breaks escaped, a line feed at the end), the same values the INSERT would store.
    QByteArray columns;
    QByteArray copyRow;
};
/// Classifies a statement of pg_dump's data-only output of `recordedSchema` and aims it at
/// `targetSchema`; throws RestoreRefused for any other statement.
DumpStatement classifyStatement(const QByteArray &statement, const QString &recordedSchema, const QString &targetSchema);

struct RestoreOptions {
    /// Told of the line reached after each batch and of the file's line count.
    std::function<void(qint64 line, qint64 lines)> progress;
    std::function<void()> processEvents;
    /// INSERT statements sent to the server in one round trip: the rows of consecutive INSERTs
    /// into one table with the same columns go as one COPY of their values.
    int batchSize = 2000;
};

struct RestoredCompany {
    QString recordedSchema;
    QString numefirma;
    int luna = 0;
    int anul = 0;
};

/// Restores the decompressed backup `input` into the company schema `targetSchema`, whose row
/// of public.scheme_zovirav is `idFirma`. Throws RestoreRefused (nothing changed) for a file that
/// is not a backup of one company's data, RestoreFailed when a batch fails (rolled back).
RestoredCompany restoreBackup(zv::db::PgConnection &db, QIODevice &input, const QString &targetSchema, qint64 idFirma,
                              const RestoreOptions &options = {});

/// The tables (`relkind` r or p) of a schema, by the catalogue.
QStringList companyTables(zv::db::PgConnection &db, const QString &schema);

} // namespace zv::admin

namespace zv::admin {

class Tbzip2;

/// What the restore takes from the program around it; every member may stay empty.
struct RestoreServices {
    /// The open dialog: the chosen backup, nothing on Cancel.
    std::function<std::optional<QString>()> chooseFile;
    /// Disables the menu while the restore runs (false) and enables it again (true).
    std::function<void(bool)> setEnabled;
    std::function<void(Tbzip2 &)> prepareDecompressor;
    /// Closes the company's datasets before their tables are emptied.
    std::function<void()> closeTables;
    /// Brings the program onto the restored data (period, datasets, main window).
    std::function<void(const RestoredCompany &)> restored;
    RestoreOptions options;
    /// The program's writable folder: a failed batch is kept there in "rest_err.txt".
    QString folder;
    /// The three confirmations (Yes or No) and the messages of a refusal or a failure.
    zv::core::Intrebari intrebari;
};

/// The most a backup file of `fileSize` bytes may decompress to: the decompression of a restore
/// stops there, and as soon as the text does not begin as a backup does.
qint64 decompressionBound(qint64 fileSize);

/// The restore as the menu's button runs it: refused without `administrare`, then the file (one
/// that cannot be read is said before any question), three confirmations, the decompression into
/// an owner-only scratch file (bounded by decompressionBound) and the replay (restoreBackup). True
/// when the company now holds the backup's data.
bool RestaurareDate(zv::db::PgConnection &db, const QString &schema, qint64 idFirma, bool administrare,
                    RestoreServices &services);

} // namespace zv::admin
