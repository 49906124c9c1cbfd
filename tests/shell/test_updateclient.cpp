/*
 * Drives the update client against a scripted server on this machine, and the update password
 * store against temporary folders. In the network tests a lambda given to FakeServer plays the
 * server's half of one conversation, step by step, while the client function runs in the test; its
 * outcome is then compared with the text blocks the server took in. The password tests look for
 * the clear text in the files left on disk and open further stores over the same secrets, to see
 * what outlives one object. The last test uses the desktop's own secret store and is skipped where
 * none answers, unless the environment demands one.
 */
#include "fakeupdateserver.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <map>
#include <memory>

using namespace zv::shell;
using zv::shell::test::FakeServer;
using zv::shell::test::identity;
using zv::shell::test::payload;

TEST(UpdateBlocks, LayoutOfBlocksAndIdentification)
{
    // A block is 260 bytes: zero-ended text from offset 0, then a four-byte number at offset 256
    // (256 + 4 = 260).
    const QByteArray b = makeBlock(QStringLiteral("descriere"), 0x01020304);
    ASSERT_EQ(b.size(), 260);
    EXPECT_EQ(QByteArray(b.constData()), QByteArray("descriere"));
    EXPECT_EQ(blockNumber(b), 0x01020304);
    // The round trip through blockNumber would succeed with any byte order the two functions
    // shared. Only the raw byte shows that the lowest byte, 0x04, goes first.
    EXPECT_EQ(quint8(b[256]), 0x04); // little-endian
    EXPECT_TRUE(blockBegins(makeBlock(QStringLiteral("md5:ABC")), "md5:"));
    // A text shorter than the prefix must not match on the part it has.
    EXPECT_FALSE(blockBegins(makeBlock(QStringLiteral("md")), "md5:"));

    // The fields stand at fixed offsets in 67 bytes, each read here up to its zero byte. A field
    // that overran its place would show up as a longer text: the one at 20, for example, has four
    // bytes before the next begins at 24.
    const QByteArray r = identificationRecord(identity());
    ASSERT_EQ(r.size(), 67);
    EXPECT_EQ(QByteArray(r.constData()), QByteArray("CLIENT42"));
    EXPECT_EQ(QByteArray(r.constData() + 20), QByteArray("1"));
    EXPECT_EQ(QByteArray(r.constData() + 24), QByteArray("1"));
    EXPECT_EQ(QByteArray(r.constData() + 30), QByteArray("5"));
    EXPECT_EQ(QByteArray(r.constData() + 36), QByteArray("s3cret"));
}

TEST(UpdateCheck, DescriptionFromTheChannelOfTheSetting)
{
    // Setting 1 asks for the "stabil" channel and 2 for "test"; the rest of the conversation is
    // the same.
    for (int setting : {1, 2}) {
        const QByteArray html = "<b>versiunea 1.6</b>";
        FakeServer server([&](FakeServer &s) {
            s.greet();
            s.receiveBlock();
            // The block's number announces how many bytes of description follow it, sent raw and
            // not cut into blocks.
            s.sendBlock("descriere", qint32(html.size()));
            s.send(html);
            s.receiveBlock();
        });
        const CheckResult r = checkForUpdate(setting, server.address(), identity());
        EXPECT_EQ(r.outcome, CheckOutcome::Available);
        EXPECT_EQ(r.description, QString::fromLatin1(html));
        // The client may return before the server's side has noted the last block, so the list is
        // compared after a short pause.
        QThread::msleep(50);
        EXPECT_EQ(server.received(), QStringList({setting == 1 ? QStringLiteral("vreau modificarile la programe:stabil")
                                                               : QStringLiteral("vreau modificarile la programe:test"),
                                                  QStringLiteral("termina-ma")}));
        EXPECT_EQ(QByteArray(server.identification.constData() + 36), QByteArray("s3cret"));
    }
}

TEST(UpdateCheck, UnexpectedWordsAndMissingSettings)
{
    // No server is scripted for these two calls: a disabled setting and a missing identification
    // have outcomes of their own, distinct from Unreachable.
    EXPECT_EQ(checkForUpdate(0, {QStringLiteral("127.0.0.1"), 1, 500}, identity()).outcome, CheckOutcome::Disabled);
    EXPECT_EQ(checkForUpdate(1, {QStringLiteral("127.0.0.1"), 1, 500}, std::nullopt).outcome, CheckOutcome::NoPassword);
    {
        // The server asks who is there, takes the identification and turns it down. The client
        // must then send no request, only its goodbye. The identification is read by size and not
        // as a block, so "termina-ma" is the single entry in the list.
        FakeServer refused([](FakeServer &s) {
            s.sendBlock("cine esti?");
            s.receive(kIdentificationSize);
            s.sendBlock("autentificare esuata");
            s.receiveBlock();
        });
        EXPECT_EQ(checkForUpdate(1, refused.address(), identity()).outcome, CheckOutcome::Stopped);
        QThread::msleep(50);
        EXPECT_EQ(refused.received(), QStringList({QStringLiteral("termina-ma")}));
    }
    {
        FakeServer shortText([](FakeServer &s) {
            s.greet();
            s.receiveBlock();
            // 100 bytes are announced and 11 sent before the script ends. The test leaves the
            // exact outcome open, but a cut description must not be reported as available.
            s.sendBlock("descriere", 100);
            s.send("only a part");
        });
        EXPECT_NE(checkForUpdate(1, shortText.address(), identity()).outcome, CheckOutcome::Available);
    }
    // nobody listening
    quint16 freePort;
    {
        // The probe server exists only to obtain a port number. It is destroyed at the end of this
        // scope, so the check below addresses a port that was just given up.
        FakeServer probe([](FakeServer &) {});
        freePort = probe.address().port;
        QTcpSocket s;
        s.connectToHost(QStringLiteral("127.0.0.1"), freePort);
        s.waitForConnected(1000);
    }
    EXPECT_EQ(checkForUpdate(1, {QStringLiteral("127.0.0.1"), freePort, 1000}, identity()).outcome,
              CheckOutcome::Unreachable);
}

TEST(UpdateDownload, VerifiedFileAndDigestCases)
{
    // One folder serves all the cases and the file name is the same each time, so the order of the
    // table matters: the first rejected case runs while the file of the last verified one may
    // still be there, and must leave none behind.
    QTemporaryDir folder;
    // sizes: a multiple of 1024, a remainder; the digest as sent: right, lower case, wrong, missing
    const struct {
        // 3072 is 3 x 1024, 2500 is 2 x 1024 + 452, and 0 is a file without data, which still
        // counts as verified when its digest is right.
        int size;
        const char *digest; // "" = right upper-case digest, "lower" = right digest in lower case
        DownloadOutcome outcome;
        const char *channel;
        int setting;
    } cases[] = {
        {3072, "", DownloadOutcome::Verified, "vreau programul stabil", 1},
        {2500, "", DownloadOutcome::Verified, "vreau programul test", 2},
        {0, "", DownloadOutcome::Verified, "vreau programul stabil", 1},
        {2500, "lower", DownloadOutcome::DigestRejected, "vreau programul stabil", 1},
        {2500, "00000000000000000000000000000000", DownloadOutcome::DigestRejected, "vreau programul stabil", 1},
        {2500, "none", DownloadOutcome::DigestRejected, "vreau programul stabil", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.size);
        SCOPED_TRACE(c.digest);
        const QByteArray data = payload(c.size);
        FakeServer server([&](FakeServer &s) {
            s.greet();
            s.receiveBlock();
            s.sendBlock("vine programu", c.size);
            s.send(data);
            // The digest is taken over the very bytes sent, so the "lower" case differs from the
            // right one in letter case alone and shows that the comparison is exact.
            QString digest = md5Text(data);
            const QString given = QString::fromLatin1(c.digest);
            if (given == QLatin1String("lower"))
                digest = digest.toLower();
            else if (!given.isEmpty())
                digest = given;
            // For "none" a block without the "md5:" prefix stands where the digest should be,
            // which must be rejected like a wrong digest.
            if (given != QLatin1String("none"))
                s.sendBlock(("md5:" + digest).toLatin1().constData());
            else
                s.sendBlock("gata");
            // Two reads suit the verified case, with "md5 ok" and then "termina-ma". After a
            // rejection only the goodbye comes, and the second read yields the empty text removed
            // below.
            s.receiveBlock();
            s.receiveBlock();
        });
        // Starts at -1, which no progress report would give, so a callback that never ran cannot
        // pass for a finished download.
        qint64 last = -1;
        const DownloadResult r = downloadUpdate(c.setting, server.address(), identity(), folder.path(),
                                                [&](qint64 done, qint64 total) {
                                                    EXPECT_EQ(total, c.size);
                                                    last = done;
                                                });
        EXPECT_EQ(r.outcome, c.outcome);
        const QString file = QDir(folder.path()).filePath(QStringLiteral("1NorvaleSetup.exe"));
        QThread::msleep(50);
        QStringList got = server.received();
        got.removeAll(QString()); // a receive after the client closed
        ASSERT_FALSE(got.isEmpty());
        EXPECT_EQ(got.first(), QLatin1String(c.channel));
        if (c.outcome == DownloadOutcome::Verified) {
            EXPECT_EQ(r.file, file);
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), data);
            EXPECT_EQ(got.mid(1), QStringList({QStringLiteral("md5 ok"), QStringLiteral("termina-ma")}));
            // With no data there may be no progress report at all, and last may still be -1.
            if (c.size > 0) {
                EXPECT_EQ(last, c.size);
            }
        } else {
            EXPECT_FALSE(QFile::exists(file)); // nothing left to install
            EXPECT_EQ(got.mid(1), QStringList({QStringLiteral("termina-ma")}));
        }
    }
}

TEST(UpdateDownload, ShortDataIsRejected)
{
    // 5000 bytes are announced and 1500 sent, so 3500 are missing and the digest is never reached.
    // The outcome is therefore BadData and not DigestRejected, and the partial file must not
    // remain.
    QTemporaryDir folder;
    FakeServer server([](FakeServer &s) {
        s.greet();
        s.receiveBlock();
        s.sendBlock("vine programu", 5000);
        s.send(payload(1500));
    });
    const DownloadResult r = downloadUpdate(1, server.address(), identity(), folder.path());
    EXPECT_EQ(r.outcome, DownloadOutcome::BadData);
    EXPECT_FALSE(QFile::exists(QDir(folder.path()).filePath(QStringLiteral("1NorvaleSetup.exe"))));
}

TEST(UpdateCheck, ADescriptionLongerThanTheCapIsNotRead)
{
    FakeServer server([](FakeServer &s) {
        s.greet();
        s.receiveBlock();
        // 0x7fffffff is the largest signed 32-bit number, 2,147,483,647 bytes, against the 4096
        // really sent. The client must refuse on the announced length and still say goodbye.
        s.sendBlock("descriere", 0x7fffffff);
        s.send(QByteArray(4096, 'x'));
        s.receiveBlock();
    });
    EXPECT_EQ(checkForUpdate(1, server.address(), identity()).outcome, CheckOutcome::Stopped);
    QThread::msleep(50);
    EXPECT_TRUE(server.received().contains(QStringLiteral("termina-ma")));
}

namespace {

/// A secret store of the test: kept in memory, or none running.
class MemoryStore : public SecretStore {
public:
    explicit MemoryStore(bool running) : m_running(running) {}
    bool available() const override { return m_running; }
    // Needs no check of m_running: store() is the only writer and refuses when not running, so the
    // map is then empty and the answer is nullopt.
    std::optional<QString> lookup(const QString &name) const override
    {
        const auto i = m_secrets.find(name);
        return i == m_secrets.end() ? std::nullopt : std::optional<QString>(i->second);
    }
    bool store(const QString &name, const QString &, const QString &secret) override
    {
        if (!m_running)
            return false;
        m_secrets[name] = secret;
        return true;
    }
    // Erasing a name that is not there also counts as success.
    bool clear(const QString &name) override
    {
        m_secrets.erase(name);
        return true;
    }
    std::map<QString, QString> m_secrets;

private:
    bool m_running;
};

/// Every file under `folder` whose bytes hold `text`.
QStringList filesHolding(const QString &folder, const QByteArray &text)
{
    QStringList found;
    // Hidden files and subfolders are included, so a password left in a dot file would be found
    // too.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(text))
            found << f.fileName();
    }
    return found;
}

// The ASSERT ends only this helper: the calling test records the failure but goes on. The bytes
// are on disk when the function returns, because f closes as it goes out of scope.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(UpdatePasswords, NeverInClearOnDiskKeptByTheSecretStoreOrForTheSessionOnly)
{
    // The same steps run with a store that keeps secrets and with one that is not running. In both
    // the password must be usable and absent from the files; what differs is whether the store
    // holds it.
    for (const bool running : {true, false}) {
        SCOPED_TRACE(running ? "a secret store runs" : "no secret store");
        QTemporaryDir home, program;
        const QString appIni = program.filePath(QStringLiteral("app.ini"));
        writeFile(appIni, "[Actualizari]\r\nserver=actualizari.example\r\nparola=s3cret\r\n");
        auto secrets = std::make_shared<MemoryStore>(running);
        UpdatePasswordStore store(home.filePath(QStringLiteral("Norvale")), secrets);
        // A password kept for the session outlives the UpdatePasswordStore object, so it is
        // emptied here and again at the end of the round; otherwise one round or test would see
        // another's.
        ASSERT_TRUE(store.setPassword(QString()));
        EXPECT_TRUE(store.password().isEmpty());
        EXPECT_EQ(store.keepsPasswords(), running);
        store.takeFromAppIni(appIni);
        EXPECT_EQ(store.password(), QStringLiteral("s3cret"));
        QFile f(appIni);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Only the "parola" line is taken out; the other lines keep their bytes, CRLF endings
        // included.
        EXPECT_EQ(f.readAll(), QByteArray("[Actualizari]\r\nserver=actualizari.example\r\n"));
        EXPECT_EQ(filesHolding(home.path(), "s3cret"), QStringList());
        EXPECT_EQ(filesHolding(program.path(), "s3cret"), QStringList());
        EXPECT_EQ(secrets->lookup(QStringLiteral("actualizari")).value_or(QString()), running ? QStringLiteral("s3cret") : QString());
        // a password typed when asked: kept the same way
        EXPECT_EQ(store.setPassword(QStringLiteral("alta")), running);
        // A new object over the same folder and secrets finds the password even with no store
        // running, so in that case it comes from the memory of the process.
        EXPECT_EQ(UpdatePasswordStore(home.filePath(QStringLiteral("Norvale")), secrets).password(), QStringLiteral("alta"));
        EXPECT_EQ(filesHolding(home.path(), "alta"), QStringList());
        ASSERT_TRUE(store.setPassword(QString()));
        EXPECT_TRUE(store.password().isEmpty());
    }
}

TEST(UpdatePasswords, TheClearFileOfAnOlderInstallationIsEmptiedIntoTheStore)
{
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("Norvale"));
    writeFile(QDir(folder).filePath(QStringLiteral("actualizari.ini")), "[Actualizari]\nparola=vechi\n");
    auto secrets = std::make_shared<MemoryStore>(true);
    UpdatePasswordStore store(folder, secrets);
    EXPECT_EQ(store.password(), QStringLiteral("vechi"));
    // Once the password has been read, the old file must be gone and its value in the store, so
    // that it exists in one place only.
    EXPECT_FALSE(QFileInfo::exists(store.filePath()));
    EXPECT_EQ(secrets->lookup(QStringLiteral("actualizari")), std::optional<QString>(QStringLiteral("vechi")));
    EXPECT_EQ(filesHolding(home.path(), "vechi"), QStringList());
    ASSERT_TRUE(store.setPassword(QString()));
}

// Run for real by the ctest entry that starts a session bus and a keyring daemon of its own
// (shell.UpdatePasswords.DesktopSecretStore); elsewhere only when a store answers.
TEST(UpdatePasswords, TheDesktopSecretStoreKeepsItBetweenSessions)
{
    const std::unique_ptr<SecretStore> desktop = desktopSecretStore();
    if (!desktop->available()) {
        // With this variable set, a missing store is a failure, so the run meant to test it cannot
        // pass by skipping.
        if (qEnvironmentVariableIsSet("ZOVIRAV_SECRET_STORE_TEST"))
            FAIL() << "no secret store answers on the session bus";
        GTEST_SKIP() << "no secret store in this session";
    }
    QTemporaryDir home;
    // The process id in the name keeps simultaneous runs apart and away from the entry the program
    // itself uses.
    const QString name = QStringLiteral("test-%1").arg(QCoreApplication::applicationPid());
    ASSERT_TRUE(desktop->store(name, QStringLiteral("test"), QStringLiteral("din portofel")));
    // Looked up through a second store object, which stands for the next session: the first one's
    // memory cannot supply the answer.
    EXPECT_EQ(desktopSecretStore()->lookup(name), std::optional<QString>(QStringLiteral("din portofel")));
    // This is the real keyring of whoever runs the test, so the entry must be removed.
    EXPECT_TRUE(desktop->clear(name));
    EXPECT_EQ(desktopSecretStore()->lookup(name), std::nullopt);
}
