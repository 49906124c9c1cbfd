/*
 * Opens libpq connections, runs commands on them and turns failures into exceptions. `open` and
 * `openLike` both build null-terminated keyword and value arrays for libpq; `exec`, `tryExec` and
 * `scalar` all go through `run`, which binds the parameters and sorts a failed command from a
 * broken session. What must be known about breaks lives in a map keyed by the connection's
 * address, shared by all threads under one mutex. `close` erases that entry, and both ways of
 * opening start with `close`, so a session command has to be set after opening. Transaction guards
 * nest through a counter on the connection and must end in reverse order.
 */
#include "pgconnection.h"
#include "dberror.h"
#include "libpqcalls.h"

#include <decimal.h>


#include <QDate>
#include <QDateTime>
#include <QSysInfo>
#include <QTime>

#include <libpq-fe.h>

#include <mutex>
#include <unordered_map>
#include <vector>

namespace zv::db {

using detail::resultError;
using detail::resultState;

namespace {

// What a connection keeps about its breaks, beside it: its session command, whether the
// program was told of the current break, whether it is a helper.
struct LossState {
    // Replayed by resetConnection() on the new server session; empty means there is nothing to
    // replay.
    QString sessionCommand;
    // Set by the first report of a break and cleared once resetConnection() has reconnected, so
    // that the next break is told again.
    bool notified = false;
    bool helper = false;
};

// Guards the map below and is not recursive: a function that holds it must not call another one
// here that locks it.
std::mutex &lossMutex()
{
    static std::mutex m;
    return m;
}

std::unordered_map<const PgConnection *, LossState> &lossStates()
{
    static std::unordered_map<const PgConnection *, LossState> states;
    return states;
}

std::function<void(PgConnection &)> &lostNotifier()
{
    static std::function<void(PgConnection &)> notifier;
    return notifier;
}

// Entries are keyed by address, so one left behind would be inherited by a later connection
// created at the same place.
void forgetLossState(const PgConnection *c)
{
    const std::lock_guard lock(lossMutex());
    lossStates().erase(c);
}

} // namespace

// Returns the error for the caller to throw. Of several commands failing on the same break, the
// first finds `notified` false and calls the notifier; the second finds it true and only gets its
// error.
ConnectionLostError detail::lostConnection(PgConnection &connection, const QString &reason)
{
    bool tell = false;
    {
        const std::lock_guard lock(lossMutex());
        LossState &state = lossStates()[&connection];
        tell = !state.helper && !state.notified;
        state.notified = true;
    }
    // Called with the mutex released, because a notifier that calls resetConnection() or
    // setSessionCommand() on this connection locks it again.
    if (tell && lostNotifier())
        lostNotifier()(connection);
    return ConnectionLostError(reason, &connection);
}

// A connection without a handle is not broken but closed, which requireOpen() reports. PQstatus
// reads libpq's local state without asking the server, so a break shows only after some call has
// run into it.
bool isBroken(const PgConnection &connection)
{
    return connection.handle() && PQstatus(connection.handle()) != CONNECTION_OK;
}

void setSessionCommand(PgConnection &connection, const QString &sql)
{
    const std::lock_guard lock(lossMutex());
    lossStates()[&connection].sessionCommand = sql;
}

QString sessionCommand(const PgConnection &connection)
{
    const std::lock_guard lock(lossMutex());
    const auto it = lossStates().find(&connection);
    return it == lossStates().end() ? QString() : it->second.sessionCommand;
}

// Stored without the mutex, so it belongs in the start-up, before other threads use connections.
void setLostConnectionNotifier(std::function<void(PgConnection &)> notifier) { lostNotifier() = std::move(notifier); }

// Reconnects the same handle in place, so pointers to the connection stay good. False can also
// mean that the server was reached but the session command failed; the connection is then open
// without its session settings.
bool resetConnection(PgConnection &connection, QString *error)
{
    pg_conn *conn = connection.handle();
    if (!conn) {
        if (error)
            *error = QStringLiteral("Conexiunea la baza de date nu este deschisa");
        return false;
    }
    PQreset(conn);
    if (PQstatus(conn) != CONNECTION_OK) {
        if (error)
            *error = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        return false;
    }
    PQsetNoticeProcessor(conn, [](void *, const char *) {}, nullptr);
    {
        // The lock must end with this block: sessionCommand() below takes the same mutex.
        const std::lock_guard lock(lossMutex());
        lossStates()[&connection].notified = false;
    }
    // The helpers' broken sessions are replaced when they are next asked for.
    const QString session = sessionCommand(connection);
    // PQreset starts a new server session, which has lost whatever the old one had set.
    if (!session.isEmpty() && !connection.tryExec(session)) {
        if (error)
            *error = connection.lastError();
        return false;
    }
    return true;
}

// PQfinish is the deleter, so each m_conn.reset() further down also closes the handle it held.
PgConnection::PgConnection() : m_conn(nullptr, PQfinish) {}

PgConnection::~PgConnection() { forgetLossState(this); }

bool PgConnection::open(const ConnectionSettings &settings)
{
    close();
    m_settings = settings;
    m_settings.password.clear();

    // These arrays must live until PQconnectdbParams returns, since `values` holds only pointers
    // into them.
    const QByteArray host = settings.host.toUtf8();
    const QByteArray port = QByteArray::number(settings.port);
    const QByteArray user = settings.user.toUtf8();
    const QByteArray password = settings.password.toUtf8();
    const QByteArray database = settings.database.toUtf8();
    const QByteArray sslMode = settings.sslMode.toUtf8();
    const QByteArray timeout = QByteArray::number(settings.connectTimeoutSeconds);

    std::vector<const char *> keys;
    std::vector<const char *> values;
    auto add = [&](const char *key, const QByteArray &value) {
        // An empty setting is left out altogether, so that libpq falls back on its own default for
        // that keyword.
        if (!value.isEmpty()) {
            keys.push_back(key);
            values.push_back(value.constData());
        }
    };
    add("host", host);
    add("port", port);
    add("user", user);
    add("password", password);
    add("dbname", database);
    add("sslmode", sslMode);
    add("connect_timeout", timeout);
    add("client_encoding", QByteArrayLiteral("UTF8"));
    // Who is connected, for an administrator's pg_stat_activity: the program, the user and the
    // workstation (PGAPPNAME, libpq's own variable, names the sessions otherwise).
    const QByteArray applicationName = qEnvironmentVariableIsEmpty("PGAPPNAME")
        ? (QStringLiteral("zovirav ") + settings.user + QLatin1Char('@') + QSysInfo::machineHostName()).toUtf8().left(63)
        : qgetenv("PGAPPNAME");
    add("application_name", applicationName);
    // libpq reads the two arrays up to the first null keyword.
    keys.push_back(nullptr);
    values.push_back(nullptr);

    // The final 0 keeps libpq from expanding the database name as a connection string.
    m_conn.reset(PQconnectdbParams(keys.data(), values.data(), 0));
    if (!m_conn || PQstatus(m_conn.get()) != CONNECTION_OK) {
        // The message belongs to the handle, so it is copied before the handle is dropped. A null
        // handle means that libpq could not allocate one.
        m_lastError = m_conn ? QString::fromUtf8(PQerrorMessage(m_conn.get())).trimmed()
                             : QStringLiteral("out of memory");
        m_lastSqlState.clear();
        m_conn.reset();
        return false;
    }
    // Server notices (an object that already exists, ...) are not the program's output.
    PQsetNoticeProcessor(m_conn.get(), [](void *, const char *) {}, nullptr);
    m_lastError.clear();
    return true;
}

void PgConnection::close()
{
    m_helpers.clear();
    // Only this side's hold is released: a reader that still has the shared pointer keeps its
    // connection open.
    m_background.reset();
    m_conn.reset();
    forgetLossState(this);
}

// Only grows. Growing may move the slots, so it has to be done before any thread uses `helper`.
void PgConnection::reserveHelpers(int count)
{
    if (int(m_helpers.size()) < count)
        m_helpers.resize(std::size_t(count));
}

// An open helper is reused; a missing or broken one is replaced, which ends references to the old
// object. An index beyond the reserved slots throws std::out_of_range.
PgConnection &PgConnection::helper(int index)
{
    requireOpen();
    std::unique_ptr<PgConnection> &slot = m_helpers.at(std::size_t(index));
    if (slot && slot->isOpen())
        return *slot;
    auto c = std::make_unique<PgConnection>();
    // If this throws, the slot keeps what it had and the next call tries again.
    c->openLike(parameters());
    // openLike() gets only libpq's parameters and does not fill the settings.
    c->m_settings = m_settings;
    slot = std::move(c);
    return *slot;
}

std::shared_ptr<PgConnection> PgConnection::backgroundConnection()
{
    if (!m_background)
        m_background = std::make_shared<PgConnection>();
    return m_background;
}

void PgConnection::beginOnSnapshot(const QByteArray &snapshot, const QByteArray &searchPath, bool readOnly)
{
    requireOpen();
    using detail::simpleCommand;
    using detail::takeCheck;
    PGconn *h = m_conn.get();
    simpleCommand(h, readOnly ? "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY" : "BEGIN ISOLATION LEVEL REPEATABLE READ");
    try {
        // SET takes no bound parameters, hence the quoted literal. The snapshot must be taken on
        // before the transaction's first query, so it comes ahead of the set_config below.
        const QByteArray take = "SET TRANSACTION SNAPSHOT " + quoteLiteral(QString::fromLatin1(snapshot)).toUtf8();
        simpleCommand(h, take.constData());
        simpleCommand(h, "SET LOCAL lock_timeout = '2s'");
        // set_config is a function, so the path can be bound; its last argument `true` limits the
        // setting to this transaction.
        const char *const pathValues[] = {searchPath.constData()};
        PQclear(takeCheck(h, PQexecParams(h, "select set_config('search_path', $1, true)", 1, nullptr, pathValues, nullptr,
                                          nullptr, 0)));
    } catch (...) {
        // The outcome is ignored so that the caller sees the first error, not one from the
        // rollback.
        PQclear(PQexec(h, "ROLLBACK"));
        throw;
    }
}

std::function<void()> PgConnection::canceller() const
{
    if (!m_conn)
        return {};
    // The cancel object is separate from the connection's handle, which is what allows use from
    // another thread. It is shared because a std::function must be copyable; the last copy frees
    // it.
    std::shared_ptr<PGcancel> cancel(PQgetCancel(m_conn.get()), PQfreeCancel);
    if (!cancel)
        return {};
    return [cancel] {
        char error[256];
        PQcancel(cancel.get(), error, int(sizeof error));
    };
}

ConnectionParameters PgConnection::parameters() const
{
    // The parameters libpq used for this connection, the password included, so that nothing
    // has to keep it apart.
    ConnectionParameters p;
    if (!m_conn)
        return p;
    PQconninfoOption *options = PQconninfo(m_conn.get());
    if (!options)
        throw DbError(QStringLiteral("out of memory"));
    // libpq lists every option it knows, ending with a null keyword; those without a value are
    // skipped, as in open().
    for (const PQconninfoOption *o = options; o->keyword; ++o)
        if (o->val && *o->val) {
            p.keys.emplace_back(o->keyword);
            p.values.emplace_back(o->val);
        }
    PQconninfoFree(options);
    return p;
}

void PgConnection::openLike(const ConnectionParameters &parameters)
{
    // Has to precede the helper mark below, since it erases this connection's entry.
    close();
    std::vector<const char *> keys, values;
    for (std::size_t i = 0; i < parameters.keys.size() && i < parameters.values.size(); ++i) {
        keys.push_back(parameters.keys[i].constData());
        values.push_back(parameters.values[i].constData());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    m_conn.reset(PQconnectdbParams(keys.data(), values.data(), 0));
    if (!m_conn || PQstatus(m_conn.get()) != CONNECTION_OK) {
        const QString error = m_conn ? QString::fromUtf8(PQerrorMessage(m_conn.get())).trimmed()
                                     : QStringLiteral("out of memory");
        m_conn.reset();
        throw DbError(error);
    }
    PQsetNoticeProcessor(m_conn.get(), [](void *, const char *) {}, nullptr);
    const std::lock_guard lock(lossMutex());
    // Makes lostConnection() stay silent for this connection. The session command is not run here,
    // so a helper starts with the server's defaults.
    lossStates()[this].helper = true;
}

bool PgConnection::isOpen() const { return m_conn && PQstatus(m_conn.get()) == CONNECTION_OK; }

void PgConnection::requireOpen() const
{
    if (!m_conn)
        throw DbError(QStringLiteral("Conexiunea la baza de date nu este deschisa"));
}

QByteArray PgConnection::parameterText(const QVariant &value, bool *isNull)
{
    *isNull = !value.isValid() || value.isNull();
    if (*isNull)
        return {};
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QByteArrayLiteral("t") : QByteArrayLiteral("f");
    case QMetaType::Double:
    case QMetaType::Float:
        // 17 significant digits bring back exactly the same double: 0.1 goes as
        // 0.10000000000000001.
        return QByteArray::number(value.toDouble(), 'g', 17);
    // An invalid date or time is no value: it goes as NULL, never as an empty text.
    case QMetaType::QDate:
        *isNull = !value.toDate().isValid();
        return *isNull ? QByteArray() : value.toDate().toString(Qt::ISODate).toLatin1();
    case QMetaType::QDateTime:
        *isNull = !value.toDateTime().isValid();
        // No offset is written, so for a `timestamptz` the server reads the clock time in the
        // session's time zone.
        return *isNull ? QByteArray()
                       : value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1();
    case QMetaType::QTime:
        *isNull = !value.toTime().isValid();
        return *isNull ? QByteArray() : value.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toLatin1();
    case QMetaType::QByteArray:
        // Sent unchanged in text format, so the bytes must already be the server's text form of
        // the value.
        return value.toByteArray();
    default:
        if (value.metaType() == QMetaType::fromType<zv::rtl::Decimal>())
            return value.value<zv::rtl::Decimal>().toString().toLatin1();
        return value.toString().toUtf8();
    }
}

PgResult PgConnection::run(const QString &sql, const QVariantList *params)
{
    requireOpen();
    // A session already known to be broken fails here, without sending the command; there is no
    // new message to pass on.
    if (isBroken(*this))
        throw detail::lostConnection(*this, QString());
    const QByteArray text = sql.toUtf8();
    PGresult *raw = nullptr;
    if (!params) {
        // PQexec accepts several statements in one text and returns the last one's result;
        // PQexecParams accepts just one.
        raw = PQexec(m_conn.get(), text.constData());
    } else {
        // Sized once and not resized afterwards, because `values` points into its elements.
        std::vector<QByteArray> storage(params->size());
        std::vector<const char *> values(params->size());
        for (qsizetype i = 0; i < params->size(); ++i) {
            bool null = false;
            storage[i] = parameterText(params->at(i), &null);
            values[i] = null ? nullptr : storage[i].constData();
        }
        raw = PQexecParams(m_conn.get(), text.constData(), int(values.size()), nullptr, values.data(),
                           nullptr, nullptr, 0);
    }
    PgResult result(raw);
    const ExecStatusType status = raw ? PQresultStatus(raw) : PGRES_FATAL_ERROR;
    // An empty command text counts as success. Any other status, such as that of a COPY, is
    // treated as a failure.
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_EMPTY_QUERY) {
        m_lastError = resultError(raw, m_conn.get());
        m_lastSqlState = resultState(raw);
        // Asked after the failure, since it is often the failed command itself that reveals the
        // break.
        if (isBroken(*this)) {
            const ConnectionLostError error = detail::lostConnection(*this, m_lastError);
            m_lastError = error.message();
            m_lastSqlState = error.sqlState();
            throw error;
        }
        throw DbError(m_lastError, m_lastSqlState);
    }
    return result;
}

PgResult PgConnection::exec(const QString &sql) { return run(sql, nullptr); }

PgResult PgConnection::exec(const QString &sql, const QVariantList &params) { return run(sql, &params); }

bool PgConnection::tryExec(const QString &sql)
{
    try {
        run(sql, nullptr);
        return true;
    } catch (const DbError &e) {
        // run() records the server's errors itself, but not the one thrown by requireOpen();
        // copying from the exception covers both. A success does not clear an earlier error, so
        // read it only after false.
        m_lastError = e.message();
        m_lastSqlState = e.sqlState();
        return false;
    }
}

bool PgConnection::tryExec(const QString &sql, const QVariantList &params)
{
    try {
        run(sql, &params);
        return true;
    } catch (const DbError &e) {
        m_lastError = e.message();
        m_lastSqlState = e.sqlState();
        return false;
    }
}

QVariant PgConnection::scalar(const QString &sql, const QVariantList &params)
{
    const PgResult r = run(sql, &params);
    if (r.rowCount() == 0 || r.columnCount() == 0)
        return {};
    return r.value(0, 0);
}

QString PgConnection::quoteLiteral(const QString &value) const
{
    requireOpen();
    const QByteArray raw = value.toUtf8();
    // The result includes the surrounding quotes, `it's` becoming `'it''s'`, and depends on the
    // connection's encoding, hence the need for an open one.
    char *quoted = PQescapeLiteral(m_conn.get(), raw.constData(), size_t(raw.size()));
    if (!quoted)
        throw DbError(QString::fromUtf8(PQerrorMessage(m_conn.get())).trimmed());
    const QString out = QString::fromUtf8(quoted);
    PQfreemem(quoted);
    return out;
}

QString PgConnection::quoteIdentifier(const QString &name) const
{
    requireOpen();
    const QByteArray raw = name.toUtf8();
    char *quoted = PQescapeIdentifier(m_conn.get(), raw.constData(), size_t(raw.size()));
    if (!quoted)
        throw DbError(QString::fromUtf8(PQerrorMessage(m_conn.get())).trimmed());
    const QString out = QString::fromUtf8(quoted);
    PQfreemem(quoted);
    return out;
}

QString PgConnection::encryptPassword(const QString &password, const QString &user) const
{
    requireOpen();
    const QByteArray pw = password.toUtf8();
    const QByteArray us = user.toUtf8();
    // With no algorithm named, libpq asks the server for `password_encryption`, so this makes a
    // round trip and needs a connection able to run a query.
    char *hashed = PQencryptPasswordConn(m_conn.get(), pw.constData(), us.constData(), nullptr);
    if (!hashed)
        throw DbError(QString::fromUtf8(PQerrorMessage(m_conn.get())).trimmed());
    const QString out = QString::fromLatin1(hashed);
    PQfreemem(hashed);
    return out;
}

int PgConnection::serverVersion() const { return m_conn ? PQserverVersion(m_conn.get()) : 0; }

// The first guard sends BEGIN and leaves `m_savepoint` empty; one inside it gets zv_savepoint_1,
// and one inside that zv_savepoint_2. A BEGIN run by hand counts as the outer transaction too.
Transaction::Transaction(PgConnection &connection) : m_connection(connection)
{
    if (!m_connection.inTransaction()) {
        m_connection.exec(QStringLiteral("BEGIN"));
        return;
    }
    if (m_connection.inFailedTransaction())
        throw DbError(QStringLiteral("Tranzactia curenta a esuat si trebuie anulata inainte de alte comenzi"),
                      QStringLiteral("25P02"));
    // Inside a transaction: the work of this one is a savepoint of it, which the outer
    // transaction commits or rolls back with its own.
    m_savepoint = QStringLiteral("zv_savepoint_%1").arg(++m_connection.m_savepoints);
    try {
        m_connection.exec(QStringLiteral("SAVEPOINT ") + m_savepoint);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the count is taken back here.
        --m_connection.m_savepoints;
        throw;
    }
}

// Uses tryExec because a destructor must not throw.
Transaction::~Transaction()
{
    if (m_savepoint.isEmpty()) {
        if (!m_done)
            m_connection.tryExec(QStringLiteral("ROLLBACK"));
        return;
    }
    // ROLLBACK TO undoes the work but keeps the savepoint itself, so it is released as well.
    if (!m_done && m_connection.tryExec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_savepoint))
        m_connection.tryExec(QStringLiteral("RELEASE SAVEPOINT ") + m_savepoint);
    // Done after a commit too: the next guard at this depth reuses the name.
    --m_connection.m_savepoints;
}

void Transaction::commit()
{
    m_connection.exec(m_savepoint.isEmpty() ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE SAVEPOINT ") + m_savepoint);
    // Set only once the server has accepted the command; if exec throws, the destructor still
    // rolls back.
    m_done = true;
}

} // namespace zv::db
