#include <selkarnredirect.h>

#include <messageboxes.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <mutex>
#include <sys/wait.h>

using zv::core::TSelkarnRedirect;

namespace {

/// Runs `script` under /bin/sh through the runner and gives back what arrived, whole.
struct Collected {
    std::mutex m;
    QByteArray got;
    int pieces = 0;
    bool onReaderThread = true;

    void attach(TSelkarnRedirect &runner)
    {
        QThread *main = QThread::currentThread();
        runner.OnReadFromPipe = [this, main](QObject *, const QByteArray &text) {
            std::lock_guard l(m);
            got += text;
            ++pieces;
            if (QThread::currentThread() == main)
                onReaderThread = false;
        };
    }
};

void waitEnd(TSelkarnRedirect &runner)
{
    QElapsedTimer t;
    t.start();
    while (runner.IsAlive() && t.elapsed() < 10000)
        QThread::msleep(10);
    ASSERT_TRUE(runner.waitForOutput(10000));
}

} // namespace

TEST(SelkarnRedirect, LargeOutputArrivesWholeWithStandardErrorMerged)
{
    TSelkarnRedirect runner;
    Collected run;
    run.attach(runner);
    // 100,000 bytes in writes of uneven sizes, some on standard error, ending in a line feed.
    ASSERT_TRUE(runner.StartProcess(QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), QStringLiteral("i=0; while [ $i -lt 2500 ]; do printf '%039d\\n' $i;"
                                              " if [ $((i % 97)) -eq 0 ]; then printf 'E%038d\\n' $i >&2; fi;"
                                              " i=$((i+1)); done")}));
    waitEnd(runner);
    QByteArray expected;
    for (int i = 0; i < 2500; ++i) {
        expected += QByteArray::number(i).rightJustified(39, '0') + '\n';
        if (i % 97 == 0)
            expected += 'E' + QByteArray::number(i).rightJustified(38, '0') + '\n';
    }
    EXPECT_EQ(runner.exitCode(), 0);
    EXPECT_EQ(run.got.size(), expected.size());
    EXPECT_EQ(run.got, expected);
    EXPECT_TRUE(run.onReaderThread);
    EXPECT_GE(run.pieces, 1);
}

TEST(SelkarnRedirect, ExactBytesWhateverThePieces)
{
    // Pieces end in the middle of lines and in line feeds; a NUL passes too.
    TSelkarnRedirect runner;
    Collected run;
    run.attach(runner);
    ASSERT_TRUE(runner.StartProcess(QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), QStringLiteral("printf 'ab'; sleep 0.2; printf 'c\\n'; sleep 0.2; printf '\\n\\000x'; sleep 0.2;"
                                              " head -c 100000 /dev/zero | tr '\\000' 'z'")}));
    waitEnd(runner);
    EXPECT_EQ(run.got, QByteArray("abc\n\n\0x", 7) + QByteArray(100000, 'z'));
    EXPECT_GE(run.pieces, 3);
}

TEST(SelkarnRedirect, WriteToPipe)
{
    TSelkarnRedirect runner;
    Collected run;
    run.attach(runner);
    // The child echoes each line it reads, then ends at the end of its input or at "end".
    ASSERT_TRUE(runner.StartProcess(QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), QStringLiteral("while read l; do [ \"$l\" = end ] && exit 3; echo \"<$l>\"; done")}));
    EXPECT_EQ(runner.WriteToPipe("abc"), 4u);
    EXPECT_EQ(runner.WriteToPipe("de\n"), 3u);
    EXPECT_EQ(runner.WriteToPipe(""), 0u);
    EXPECT_EQ(runner.WriteToPipe("end"), 4u);
    waitEnd(runner);
    EXPECT_FALSE(runner.IsAlive());
    EXPECT_EQ(runner.exitCode(), 3); // ended with an error code: no longer alive all the same
    EXPECT_EQ(run.got, QByteArray("<abc>\n<de>\n"));
    // A write after the child has gone returns 0 and does not end this program.
    EXPECT_EQ(runner.WriteToPipe("late"), 0u);
}

TEST(SelkarnRedirect, MissingProgramGivesTheTwoMessages)
{
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scope(&boxes);
    TSelkarnRedirect runner;
    bool called = false;
    runner.OnReadFromPipe = [&](QObject *, const QByteArray &) { called = true; };
    EXPECT_FALSE(runner.StartProcess(QStringLiteral("zovirav-no-such-program"), {QStringLiteral("-x")}));
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("CreateProcess failed"), QStringLiteral("Create process failed")}));
    EXPECT_FALSE(runner.IsAlive());
    EXPECT_FALSE(called);
}

TEST(SelkarnRedirect, ArgumentsReachTheChildUnsplit)
{
    TSelkarnRedirect runner;
    Collected run;
    run.attach(runner);
    // No shell between: blanks, quotes and $ stay inside their argument.
    ASSERT_TRUE(runner.StartProcess(QStringLiteral("printf"),
        {QStringLiteral("[%s]"), QStringLiteral("a b"), QStringLiteral("'$HOME'"), QStringLiteral("x;y")},
        {QStringLiteral("ZV_RUNNER_TEST=1")}));
    waitEnd(runner);
    EXPECT_EQ(run.got, QByteArray("[a b]['$HOME'][x;y]"));
}

TEST(SelkarnRedirect, ChildLeftRunningWhenTheRunnerGoes)
{
    pid_t pid = -1;
    {
        TSelkarnRedirect runner;
        Collected run;
        run.attach(runner);
        ASSERT_TRUE(runner.StartProcess(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("sleep 30")}));
        pid = runner.processId();
        EXPECT_TRUE(runner.IsAlive());
        QElapsedTimer t;
        t.start();
    } // destroyed while the child runs: the reader ends at once
    ASSERT_GT(pid, 0);
    EXPECT_EQ(::kill(pid, 0), 0) << "the child still runs";
    ::kill(pid, SIGKILL);
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, 0), pid);
}

// run(): the program's way of starting a program and waiting for it (the declaration's kit, the
// CD writer, the form printers).
TEST(SelkarnRedirectRun, ExitCodeFolderClosedInputAndStartFailure)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString sh = QStringLiteral("/bin/sh");
    const auto c = [](const char *script) { return QStringList{QStringLiteral("-c"), QString::fromLatin1(script)}; };
    // The child starts in the folder given and sees the end of its input at once (cat ends).
    EXPECT_EQ(TSelkarnRedirect::run(sh, c("cat; pwd > here.txt; exit 3"), dir.path()), std::optional<int>(3));
    QFile here(QDir(dir.path()).filePath(QStringLiteral("here.txt")));
    ASSERT_TRUE(here.open(QIODevice::ReadOnly));
    EXPECT_EQ(QDir(QString::fromLocal8Bit(here.readAll().trimmed())).canonicalPath(), QDir(dir.path()).canonicalPath());
    EXPECT_EQ(TSelkarnRedirect::run(sh, c("exit 0")), std::optional<int>(0));
    // Ended by a signal: -1; a program that does not exist: nothing, and no message (the caller
    // says what failed).
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scope(&boxes);
    EXPECT_EQ(TSelkarnRedirect::run(sh, c("kill -9 $$")), std::optional<int>(-1));
    EXPECT_EQ(TSelkarnRedirect::run(dir.filePath(QStringLiteral("none")), {}), std::nullopt);
    EXPECT_TRUE(boxes.shown().isEmpty());
}
