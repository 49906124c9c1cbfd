#include <pipereader.h>

#include <gtest/gtest.h>

#include <QStringList>

#include <mutex>
#include <unistd.h>

using namespace zv::helpers;

namespace {
/// Writes each chunk to a pipe (waiting for the reader between them), closes it and returns what
/// the reader handed on.
QStringList readChunks(const QList<QByteArray> &chunks)
{
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    ReadFromStdout reader;
    reader.handle = fds[0];
    std::mutex m;
    QStringList got;
    int calls = 0;
    reader.onOutput = [&](ReadFromStdout *sender, const QString &text) {
        EXPECT_EQ(sender, &reader);
        EXPECT_EQ(QThread::currentThread(), &reader);
        std::lock_guard l(m);
        got << text;
        ++calls;
    };
    reader.start();
    for (const QByteArray &c : chunks) {
        EXPECT_EQ(::write(fds[1], c.constData(), size_t(c.size())), c.size());
        QThread::msleep(60); // one read per chunk
    }
    ::close(fds[1]);
    EXPECT_TRUE(reader.wait(5000));
    ::close(fds[0]);
    return got;
}
} // namespace

TEST(PipeReader, Chunks)
{
    EXPECT_EQ(readChunks({}), QStringList());                                       // child wrote nothing
    EXPECT_EQ(readChunks({"\n"}), QStringList({QString()}));                        // a lone line feed
    EXPECT_EQ(readChunks({QByteArray("abc\0def\n", 8)}), QStringList({"abc"}));     // cut at the NUL
    EXPECT_EQ(readChunks({"one\ntwo\n", "thr", "ee\n"}),                            // lines not reassembled
              QStringList({"one\ntwo", "thr", "ee"}));
    EXPECT_EQ(readChunks({QByteArray("\0x", 2), "z"}), QStringList({"z"}));         // empty text: no call
}

TEST(PipeReader, NoHandleEndsAtOnce)
{
    ReadFromStdout reader;
    bool called = false;
    reader.onOutput = [&](ReadFromStdout *, const QString &) { called = true; };
    reader.start();
    EXPECT_TRUE(reader.wait(2000));
    EXPECT_FALSE(called);
}

TEST(PipeReader, BytesEventKeepsEveryByte)
{
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ReadFromStdout reader;
    reader.handle = fds[0];
    QByteArray got;
    bool textCalled = false;
    reader.onOutput = [&](ReadFromStdout *, const QString &) { textCalled = true; };
    reader.onBytes = [&](ReadFromStdout *sender, const QByteArray &bytes) {
        EXPECT_EQ(sender, &reader);
        got += bytes; // one reader thread: no lock needed until wait()
    };
    reader.start();
    const QByteArray sent("a\n\0b\n\n", 6);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(::write(fds[1], sent.constData(), size_t(sent.size())), sent.size());
        QThread::msleep(30);
    }
    ::close(fds[1]);
    ASSERT_TRUE(reader.wait(5000));
    ::close(fds[0]);
    EXPECT_EQ(got, sent + sent + sent);
    EXPECT_FALSE(textCalled);
}
