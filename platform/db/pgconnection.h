#pragma once

#include "pgresult.h"
#include "rowreader.h"

#include <QString>
#include <QVariantList>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

struct pg_conn;

namespace zv::db {

class PgConnection;

/// A read in parts that other connections may join once their own reads are done: the read
/// opens it to them once its rows are counted and placed, and each connection that joins takes
/// the next of its slices still unread, in the read's snapshot, until none is left. The read
/// waits for every connection that joined before it ends.
class PartReadShare {
public:
    /// Reads slices of the read open to others, if any, on `connection` (open, outside a
    /// transaction; left outside one); returns whether it joined one. Never throws: a slice it
    /// could not read makes the whole read give up, as a part of its own would.
    bool help(PgConnection &connection);

private:
    friend class PgConnection;
    /// Opens the read to others (`join` reads slices on the connection given it) or, with none,
    /// closes it and waits for those that joined.
    void open(std::function<void(PgConnection &)> join);
    void close();

    std::mutex m_mutex;
    std::condition_variable m_left;
    std::function<void(PgConnection &)> m_join;
    int m_joined = 0;
};

/// Where and as whom to connect. The password is only handed to libpq, never printed.
struct ConnectionSettings {
    QString host = QStringLiteral("127.0.0.1");
    int port = 5432;
    QString user;
    QString password;
    QString database;
    /// libpq's sslmode ("disable", "prefer", "require", ...); empty leaves libpq's default.
    QString sslMode;
    int connectTimeoutSeconds = 10;
};

/// The parameters libpq used for a connection, the password included, taken on the thread that
/// uses the connection, so that another thread can open further connections like it without
/// touching it (see PgConnection::openLike). Kept in memory only, never shown.
struct ConnectionParameters {
    std::vector<QByteArray> keys;
    std::vector<QByteArray> values;
};

/// One connection to a PostgreSQL server over libpq.
///
/// Commands and queries throw DbError with the server's message on failure; `tryExec`
/// is the form that swallows the error and keeps it in `lastError()`.
/// Values always travel as bound parameters: a null QVariant binds NULL.
class PgConnection {
public:
    PgConnection();
    ~PgConnection();
    PgConnection(const PgConnection &) = delete;
    PgConnection &operator=(const PgConnection &) = delete;
    PgConnection(PgConnection &&) noexcept = default;
    PgConnection &operator=(PgConnection &&) noexcept = default;

    /// Opens (or re-opens) the connection. Returns false on failure, with the reason in `lastError()`.
    bool open(const ConnectionSettings &settings);
    void close();
    bool isOpen() const;
    /// The settings of the last open, password excluded.
    const ConnectionSettings &settings() const { return m_settings; }

    /// Runs a command text (it may hold several statements when there are no parameters).
    PgResult exec(const QString &sql);
    /// Runs one statement with `$1`, `$2`, ... bound to `params`.
    PgResult exec(const QString &sql, const QVariantList &params);
    /// Like exec, but a failure only returns false and sets `lastError()`.
    bool tryExec(const QString &sql);
    bool tryExec(const QString &sql, const QVariantList &params);

    /// The first column of the first row, or an invalid QVariant when there is none.
    QVariant scalar(const QString &sql, const QVariantList &params = {});

    QString lastError() const { return m_lastError; }
    QString lastSqlState() const { return m_lastSqlState; }

    /// Quoting by the connection's own rules, for the rare text that cannot be a parameter.
    QString quoteLiteral(const QString &value) const;
    QString quoteIdentifier(const QString &name) const;

    /// A password in the server's stored (hashed) form for `user`, so that the clear
    /// text never appears in a statement.
    QString encryptPassword(const QString &password, const QString &user) const;

    /// The server's version number (e.g. 150018).
    int serverVersion() const;

    /// Whether a transaction is open on the connection (an aborted one included).
    bool inTransaction() const;
    /// Whether the open transaction has failed and only waits for its ROLLBACK.
    bool inFailedTransaction() const;

    /// Reads every row of one statement (`$1`, `$2`, ... bound to `params`) into `sink`.
    /// Outside a transaction the rows come through a cursor, in batches of 2,000 rows with two
    /// batches asked for ahead of the one being stored (libpq's pipeline mode), in its own
    /// transaction; inside one, or for a statement a cursor cannot run, one by one. Rows come in
    /// binary form when the sink's `describe` asks for it. Throws DbError with the server's message.
    void readRows(const QString &sql, const QVariantList &params, RowSink &sink);
    /// Reads every row of `table` (a quoted name) in parts at once, outside a transaction: up to
    /// `maxParts`, one for every `pagesPerPart` pages of 8 kB that the table takes, each reading
    /// only the pages of its range (whatever the size of the server's shared buffers), on helper
    /// connections that take on this connection's
    /// exported snapshot, each part copied in text form. Returns false, having stored nothing the
    /// caller should keep, when the table cannot be read so: inside a transaction, a table too
    /// small, a sink that refuses its columns, any part that fails (a lock held elsewhere for more
    /// than 2 s, a connection refused).
    /// With `share`, the read is opened to other connections once its rows are placed (see
    /// PartReadShare): its slices, several to a part, go to whichever connection is free first.
    bool readTableInParts(const QString &table, int maxParts, int pagesPerPart, PartSink &sink,
                          PartReadShare *share = nullptr);
    /// The slices of each part's pages in readTableInParts, each copied by whichever of the
    /// read's connections is free first.
    static constexpr int slicesPerPart = 8;
    /// Reads every row of `table` as readTableInParts does, in one part on this connection
    /// alone, whatever its size: counted, then copied in text form straight to the rows' places.
    bool readTableCopied(const QString &table, PartSink &sink);

    pg_conn *handle() const { return m_conn.get(); }

    /// A further connection kept for one reader in the background at a time, with helpers of
    /// its own: not opened here (the reader opens it with openLike on its thread when it is not
    /// open), closed when neither this connection nor the reader holds it any longer.
    std::shared_ptr<PgConnection> backgroundConnection();

    /// This connection's parameters, for openLike (empty when it is not open).
    ConnectionParameters parameters() const;
    /// Begins a repeatable-read transaction on this connection (a further one, from any thread)
    /// that reads what another connection's exported `snapshot` reads, with that connection's
    /// `searchPath`, read-only with `readOnly`; a statement of it that waits more than 2 s on
    /// another session's lock fails, so that the work it shares gives way. Throws DbError, the
    /// transaction rolled back.
    void beginOnSnapshot(const QByteArray &snapshot, const QByteArray &searchPath, bool readOnly);
    /// A request to the server to cancel the statement this connection is running, which may be
    /// sent from any thread while the connection stays open; nothing when none is running. Empty
    /// when the connection is not open.
    std::function<void()> canceller() const;
    /// Opens a further connection with another's parameters, from any thread: a helper of that
    /// connection, whose break is not told to the program. Throws DbError when it cannot.
    void openLike(const ConnectionParameters &parameters);

    /// Further connections to the same server, database and user, for reading in parallel:
    /// opened on first use with this connection's parameters and closed with it.
    /// `reserveHelpers` makes room for `count` of them; afterwards each `helper(i)` slot may be
    /// used from a thread of its own (one thread per slot). `helper` throws DbError when the
    /// connection cannot be opened.
    void reserveHelpers(int count);
    PgConnection &helper(int index);

    /// The text form in which a value is sent to the server.
    static QByteArray parameterText(const QVariant &value, bool *isNull);

private:
    PgResult run(const QString &sql, const QVariantList *params);
    void requireOpen() const;
    /// readTableInParts, or whole when `pagesPerPart` is 0.
    bool copyTable(const QString &table, int maxParts, int pagesPerPart, PartSink &sink, PartReadShare *share);

    std::unique_ptr<pg_conn, void (*)(pg_conn *)> m_conn;
    std::vector<std::unique_ptr<PgConnection>> m_helpers;
    std::shared_ptr<PgConnection> m_background;
    ConnectionSettings m_settings;
    QString m_lastError;
    QString m_lastSqlState;
    int m_savepoints = 0; ///< the savepoints of nested Transaction guards
    friend class Transaction;
};

/// A transaction on a connection: begun on construction, rolled back in the destructor
/// unless `commit()` was called. Opened inside another transaction it is a savepoint of it:
/// `commit()` keeps its work within the outer transaction (which alone commits it), the
/// destructor without `commit()` undoes only its own work. Inside a failed transaction it
/// refuses to start (DbError).
class Transaction {
public:
    explicit Transaction(PgConnection &connection);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();

private:
    PgConnection &m_connection;
    QString m_savepoint; ///< empty for a transaction of its own
    bool m_done = false;
};

} // namespace zv::db
