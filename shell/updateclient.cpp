/*
 * Talks to the update server over a blocking TCP socket and keeps the password this needs. A check
 * and a download share one opening: connect, answer the server's question with the identification
 * record, then ask for a channel. The check ends with a description; the download ends with a file
 * that is hashed while it is written and then compared with the digest the server sends last. The
 * waits hold up the calling thread. The password store moves older clear-text copies out before it
 * reads or sets a password.
 */
#include "updateclient.h"

#include <inifile.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include "md5.h"

#include <QDir>
#include <QFile>
#include <QTcpSocket>
#include <QThread>

#include <cstring>

namespace zv::shell {

// The text is cut to 255 Latin-1 bytes, so byte 255 stays zero and ends it. The number goes least
// significant byte first: 1000 (0x3E8) becomes E8 03 00 00 in bytes 256 to 259.
QByteArray makeBlock(const QString &text, qint32 number)
{
    QByteArray b(kBlockSize, '\0');
    const QByteArray t = text.toLatin1().left(255);
    std::memcpy(b.data(), t.constData(), size_t(t.size()));
    const quint32 n = quint32(number);
    for (int i = 0; i < 4; ++i)
        b[256 + i] = char((n >> (8 * i)) & 0xff);
    return b;
}

QByteArray identificationRecord(const UpdateIdentity &id)
{
    QByteArray r(kIdentificationSize, '\0');
    auto put = [&](int at, int width, const QString &text) {
        // One byte less than the field's width, so the zero fill leaves a terminator: a codProdus
        // of "12345" is sent as "123".
        const QByteArray t = text.toLatin1().left(width - 1);
        std::memcpy(r.data() + at, t.constData(), size_t(t.size()));
    };
    put(0, 20, id.codClient);
    put(20, 4, id.codProdus);
    put(24, 6, QString::number(id.versiuneMajor));
    put(30, 6, QString::number(id.versiuneMinor));
    put(36, 31, id.password);
    return r;
}

bool blockBegins(const QByteArray &block, const char *word)
{
    const size_t n = std::strlen(word);
    return block.size() >= qsizetype(n) && std::memcmp(block.constData(), word, n) == 0;
}

qint32 blockNumber(const QByteArray &block)
{
    if (block.size() < kBlockSize)
        return 0;
    // Each byte is made unsigned before the shift, which prevents sign extension: E8 03 00 00
    // gives 232 + 3 * 256 = 1000.
    quint32 n = 0;
    for (int i = 0; i < 4; ++i)
        n |= quint32(quint8(block[256 + i])) << (8 * i);
    return qint32(n);
}

namespace {

/// A blocking socket with the whole-message send and receive loops; they end when the peer
/// closes or the time-out passes.
class Channel_ {
public:
    explicit Channel_(const UpdateServer &s) : m_server(s) {}
    bool open()
    {
        m_socket.connectToHost(m_server.host, m_server.port);
        return m_socket.waitForConnected(m_server.timeoutMs);
    }
    bool isOpen() const { return m_socket.state() == QAbstractSocket::ConnectedState; }
    bool send(const QByteArray &data)
    {
        if (!isOpen())
            return false;
        qint64 done = 0;
        // A write may take only part of the data; the loop goes on from the first byte not taken.
        while (done < data.size()) {
            const qint64 n = m_socket.write(data.constData() + done, data.size() - done);
            if (n < 0)
                return false;
            done += n;
        }
        // Bytes taken by write may still sit in the socket's buffer, so true is returned only once
        // that buffer is empty.
        while (m_socket.bytesToWrite() > 0)
            if (!m_socket.waitForBytesWritten(m_server.timeoutMs))
                return false;
        return true;
    }
    bool sendText(const QString &text) { return send(makeBlock(text)); }
    /// Exactly `n` bytes, or false (peer closed, time-out) with `timedOut` telling which.
    bool receive(qint64 n, QByteArray &out)
    {
        out.clear();
        timedOut = false;
        while (out.size() < n) {
            // Bytes already buffered are used first, even after the peer has closed; only an empty
            // buffer makes it wait.
            if (m_socket.bytesAvailable() == 0 && !m_socket.waitForReadyRead(m_server.timeoutMs)) {
                // A time-out counts only while the connection still stands; a closed peer leaves
                // timedOut false.
                timedOut = m_socket.error() == QAbstractSocket::SocketTimeoutError && isOpen();
                if (m_socket.bytesAvailable() == 0)
                    return false;
            }
            out += m_socket.read(n - out.size());
        }
        return true;
    }
    bool receiveBlock(QByteArray &out) { return receive(kBlockSize, out); }
    void close()
    {
        if (m_socket.state() != QAbstractSocket::UnconnectedState) {
            m_socket.disconnectFromHost();
            if (m_socket.state() != QAbstractSocket::UnconnectedState)
                m_socket.waitForDisconnected(1000);
        }
    }
    bool timedOut = false;

private:
    UpdateServer m_server;
    QTcpSocket m_socket;
};

// The result of the farewell is ignored, since the connection may already be gone. With `wait`,
// half a second passes between the farewell and the close.
void finish(Channel_ &c, bool wait = true)
{
    c.sendText(QStringLiteral("termina-ma"));
    if (wait)
        QThread::msleep(500);
    c.close();
}

// The server speaks first. Its question has to be read before the record is sent, or it would be
// taken for the answer to the record.
bool identify(Channel_ &c, const UpdateIdentity &id)
{
    QByteArray b;
    if (!c.receiveBlock(b) || !blockBegins(b, "cine esti?"))
        return false;
    if (!c.send(identificationRecord(id)))
        return false;
    return c.receiveBlock(b) && blockBegins(b, "autentificare reusita,continuam.");
}

} // namespace

CheckResult checkForUpdate(int setting, const UpdateServer &server, const std::optional<UpdateIdentity> &identity)
{
    // This test and the password test come before the socket is opened, so neither result needs
    // the network.
    if (setting == 0)
        return {CheckOutcome::Disabled, {}};
    if (!identity || identity->password.isEmpty())
        return {CheckOutcome::NoPassword, {}};
    Channel_ c(server);
    if (!c.open())
        return {CheckOutcome::Unreachable, {}};
    // timedOut belongs to the last receive: a silent server gives TransmissionError, while a
    // closed peer, an unexpected block or a length out of range gives Stopped.
    auto stopped = [&] {
        const bool timedOut = c.timedOut;
        finish(c);
        return CheckResult{timedOut ? CheckOutcome::TransmissionError : CheckOutcome::Stopped, {}};
    };
    if (!identify(c, *identity))
        return stopped();
    c.sendText(channelFor(setting) == Channel::Stable ? QStringLiteral("vreau modificarile la programe:stabil")
                                                      : QStringLiteral("vreau modificarile la programe:test"));
    QByteArray b;
    if (!c.receiveBlock(b) || !blockBegins(b, "descriere"))
        return stopped();
    const qint32 n = blockNumber(b);
    QByteArray text;
    if (n < 0 || n > kMaxDescriptionSize || !c.receive(n, text))
        return stopped();
    finish(c);
    // The description ends at its first NUL, or after n bytes when it has none. It is read as
    // UTF-8, unlike the Latin-1 texts of the blocks.
    return {CheckOutcome::Available, QString::fromUtf8(text.constData(), qstrnlen(text.constData(), text.size()))};
}

DownloadResult downloadUpdate(int setting, const UpdateServer &server, const std::optional<UpdateIdentity> &identity,
                              const QString &folder, const std::function<void(qint64, qint64)> &progress)
{
    Channel_ c(server);
    // The connection comes before the password test, the reverse of checkForUpdate, so an
    // unreachable server is reported even where no password is held.
    if (!c.open())
        return {DownloadOutcome::Unreachable, {}};
    if (!identity || identity->password.isEmpty()) {
        c.close();
        return {DownloadOutcome::NoPassword, {}};
    }
    if (!identify(c, *identity)) {
        finish(c);
        return {DownloadOutcome::Stopped, {}};
    }
    c.sendText(channelFor(setting) == Channel::Stable ? QStringLiteral("vreau programul stabil")
                                                      : QStringLiteral("vreau programul test"));
    if (folder.isEmpty() || !QDir(folder).exists()) {
        finish(c, false);
        return {DownloadOutcome::NoFolder, {}};
    }
    const QString path = QDir(folder).filePath(identity->codProdus + QStringLiteral("NorvaleSetup.exe"));
    // Removed before the transfer, so that a setup program from an earlier run is not taken for
    // the new one when this download fails.
    QFile::remove(path);
    QThread::msleep(100);
    QByteArray b;
    if (!c.receiveBlock(b) || !blockBegins(b, "vine programu")) {
        finish(c, false);
        return {DownloadOutcome::Stopped, {}};
    }
    const qint64 size = blockNumber(b);
    MD5Context md5;
    MD5Init(md5);
    QFile file(path);
    if (size < 0 || !file.open(QIODevice::WriteOnly)) {
        finish(c, false);
        return {DownloadOutcome::BadData, {}};
    }
    qint64 done = 0;
    // Receives n bytes, reports the progress, adds them to the digest and writes them; false ends
    // the download. The connection must still stand after the read, because the digest block is
    // yet to come.
    auto chunk = [&](qint64 n) {
        if (n == 0)
            return true;
        QByteArray data;
        if (!c.receive(n, data))
            return false;
        done += n;
        if (progress)
            progress(done, size);
        MD5Update(md5, data.constData(), std::int32_t(n));
        return c.isOpen() && file.write(data) == n;
    };
    // A size of 2500 makes 2 chunks of 1024 and a rest of 452. A multiple of 1024 leaves a rest of
    // 0, which chunk accepts without reading.
    for (qint64 i = 0; i < size / 1024; ++i)
        if (!chunk(1024)) {
            finish(c, false);
            file.remove();
            return {DownloadOutcome::BadData, {}};
        }
    if (!chunk(size % 1024)) {
        finish(c, false);
        file.remove();
        return {DownloadOutcome::BadData, {}};
    }
    std::uint8_t digest[16];
    MD5Final(md5, digest);
    file.close();
    const QString expected = md5Text(digest);
    // The 32 characters after "md5:" are compared case-sensitively with the digest of the bytes
    // received.
    if (!c.receiveBlock(b) || !c.isOpen() || !blockBegins(b, "md5:") ||
        QString::fromLatin1(b.constData() + 4, 32) != expected) {
        finish(c, false);
        file.remove();
        return {DownloadOutcome::DigestRejected, {}};
    }
    c.sendText(QStringLiteral("md5 ok"));
    c.sendText(QStringLiteral("termina-ma"));
    c.close();
    return {DownloadOutcome::Verified, path};
}

namespace {

const QString kPasswordName = QStringLiteral("actualizari");
const QString kPasswordLabel = QStringLiteral("Parola serviciului de actualizari (Stipra)");

/// A password given this session where no store keeps it.
QString &sessionPassword()
{
    // One string for the whole process, shared by all UpdatePasswordStore objects.
    static QString p;
    return p;
}

void forget(QString &secret)
{
    secret.fill(QLatin1Char(' '));
    secret.clear();
}

} // namespace

// A null `secrets` selects the desktop's store.
UpdatePasswordStore::UpdatePasswordStore(QString folder, std::shared_ptr<SecretStore> secrets)
    : m_folder(std::move(folder)), m_secrets(secrets ? std::move(secrets) : std::shared_ptr<SecretStore>(desktopSecretStore()))
{
}

QString UpdatePasswordStore::defaultFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)).filePath(QStringLiteral("Norvale"));
}

QString UpdatePasswordStore::filePath() const { return QDir(m_folder).filePath(QStringLiteral("actualizari.ini")); }

void UpdatePasswordStore::takeFromOldFile() const
{
    if (!QFileInfo::exists(filePath()))
        return;
    QString old;
    {
        const QSettings file(filePath(), QSettings::IniFormat);
        old = file.value(QStringLiteral("Actualizari/parola")).toString();
    }
    // When the store refuses the password, the session copy takes over, so removing the file does
    // not lose it for this run. QString detaches on write, so forget(old) leaves that copy intact.
    if (!old.isEmpty() && !m_secrets->store(kPasswordName, kPasswordLabel, old))
        sessionPassword() = old;
    forget(old);
    QFile::remove(filePath());
}

QString UpdatePasswordStore::password() const
{
    takeFromOldFile();
    // A stored password wins over the session's; an empty stored one counts as none.
    if (const std::optional<QString> kept = m_secrets->lookup(kPasswordName); kept && !kept->isEmpty())
        return *kept;
    return sessionPassword();
}

bool UpdatePasswordStore::keepsPasswords() const { return m_secrets->available(); }

bool UpdatePasswordStore::setPassword(const QString &password)
{
    // The old file is dealt with first; otherwise a later call would find it and put its password
    // over the new one.
    takeFromOldFile();
    if (password.isEmpty()) {
        forget(sessionPassword());
        return m_secrets->clear(kPasswordName);
    }
    if (m_secrets->store(kPasswordName, kPasswordLabel, password)) {
        // A session copy left here would come back from password() once the store's entry was
        // gone.
        forget(sessionPassword());
        return true;
    }
    sessionPassword() = password;
    return false;
}

void UpdatePasswordStore::takeFromAppIni(const QString &appIni)
{
    // The old file goes first, so when both hold a password, the one from app.ini is set last and
    // stays.
    takeFromOldFile();
    IniFile ini(appIni);
    if (!ini.hasKey(QStringLiteral("Actualizari"), QStringLiteral("parola")))
        return;
    QString old = ini.readString(QStringLiteral("Actualizari"), QStringLiteral("parola"), QString());
    // The result can be ignored: on false the password is held for the session. An empty entry is
    // not set, but its key is still removed below.
    if (!old.isEmpty())
        setPassword(old);
    forget(old);
    ini.removeKey(QStringLiteral("Actualizari"), QStringLiteral("parola"));
    ini.save();
}

} // namespace zv::shell
