/*
 * Plays the server's side of an update conversation over a real loopback socket, from a script
 * that the test supplies. The constructor opens the port and starts a thread, which accepts one
 * connection and runs the script against it; the script talks through the send and receive
 * methods. The test's own thread takes the address for its client and reads the collected block
 * texts under a mutex. Destruction waits for the thread, so the script must be able to end. Fixed
 * identity and payload data complete the set.
 */
#pragma once

// A fake update server on 127.0.0.1 for the update client's tests.

#include <md5.h>
#include <updateclient.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <arpa/inet.h>
#include <cstring>
#include <functional>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace zv::shell::test {

/// An update server on 127.0.0.1 that plays one dialogue per connection and keeps the texts
/// of the blocks it received.
class FakeServer {
public:
    using Dialogue = std::function<void(FakeServer &)>;
    explicit FakeServer(Dialogue d) : m_dialogue(std::move(d))
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        // Zeroed, so the port stays 0 and the system picks a free one; getsockname below reads
        // back which.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listen, reinterpret_cast<sockaddr *>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&a), &len);
        m_port = ntohs(a.sin_port);
        ::listen(m_listen, 1);
        // Started last, once the socket listens and the port is known, so a client may connect as
        // soon as the constructor returns.
        m_thread = std::thread([this] {
            m_fd = ::accept(m_listen, nullptr, nullptr);
            // accept fails when the object is destroyed before a client came; the dialogue is then
            // skipped.
            if (m_fd >= 0) {
                m_dialogue(*this);
                ::shutdown(m_fd, SHUT_RDWR);
                ::close(m_fd);
            }
        });
    }
    // Shutting the listening socket down wakes a thread still waiting in accept; without that the
    // join could wait forever.
    ~FakeServer()
    {
        ::shutdown(m_listen, SHUT_RDWR);
        ::close(m_listen);
        m_thread.join();
    }
    UpdateServer address() const { return {QStringLiteral("127.0.0.1"), m_port, 3000}; }

    // MSG_NOSIGNAL keeps a client that has already hung up from ending the test process with
    // SIGPIPE.
    void send(const QByteArray &data) { ::send(m_fd, data.constData(), size_t(data.size()), MSG_NOSIGNAL); }
    void sendBlock(const char *text, qint32 n = 0) { send(makeBlock(QString::fromLatin1(text), n)); }
    // TCP may deliver a message in pieces, so this loops until `n` bytes are in. It returns fewer
    // when the client closes or an error occurs.
    QByteArray receive(int n)
    {
        QByteArray out;
        char buf[512];
        while (out.size() < n) {
            // Never asks for more than is still missing, so the next message stays in the socket:
            // for 600 bytes, at most 512 and then the rest.
            const ssize_t r = ::recv(m_fd, buf, size_t(std::min<qsizetype>(sizeof buf, n - out.size())), 0);
            if (r <= 0)
                break;
            out.append(buf, r);
        }
        return out;
    }
    /// Receives a block and keeps its text.
    QString receiveBlock()
    {
        const QByteArray b = receive(kBlockSize);
        // The text ends at the first zero byte, or at the end of what arrived when the block came
        // short.
        const QString t = QString::fromLatin1(b.constData(), qstrnlen(b.constData(), b.size()));
        // Locked only after the blocking read, so received() never waits for the network.
        std::lock_guard l(m_mutex);
        m_received << t;
        return t;
    }
    QStringList received()
    {
        std::lock_guard l(m_mutex);
        return m_received;
    }
    QByteArray identification;

    /// Identification and authentication as the real server does them.
    void greet()
    {
        sendBlock("cine esti?");
        identification = receive(kIdentificationSize);
        sendBlock("autentificare reusita,continuam.");
    }

private:
    Dialogue m_dialogue;
    int m_listen = -1, m_fd = -1;
    quint16 m_port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    QStringList m_received;
};

inline UpdateIdentity identity()
{
    UpdateIdentity id;
    id.codClient = QStringLiteral("CLIENT42");
    id.versiuneMajor = 1;
    id.versiuneMinor = 5;
    id.password = QStringLiteral("s3cret");
    return id;
}

inline QByteArray payload(int size)
{
    QByteArray p;
    // The shifted term changes every 8 bytes, so the pattern doesn't simply repeat every 256 and a
    // misplaced chunk is likelier to show.
    for (int i = 0; i < size; ++i)
        p.append(char((i * 31) ^ (i >> 3)));
    return p;
}

} // namespace zv::shell::test
