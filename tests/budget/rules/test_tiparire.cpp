// Starting a form printer: absolute path, argument list, a private folder for the hand-off
// files that is the printer's working folder and is removed afterwards; saving a declaration file.
#include <tiparireformulare.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace zv::budget;

namespace {

// Runs small shell scripts in the place of the form printers and looks at what they saw.
// CaleProgram gives the path where PornesteTiparirea looks for a program, so each test puts its
// script there and makes it executable before the call. A script leaves its observations in a
// second folder, because its own working folder no longer exists when the call returns. The last
// test covers SalveazaFisier, where an empty string means success and any other text is the error.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(PornesteTiparirea, RunsThePrinterInAPrivateFolder)
{
    QTemporaryDir programs, out;
    const QString script = CaleProgram(programs.path(), "payorder");
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Each argument goes on its own line in brackets, so an extra, split or empty argument would
    // change the args file.
    f.write("#!/bin/sh\n"
            "pwd > \"$ZV_OUT/cwd\"\n"
            "for a in \"$@\"; do echo \"[$a]\"; done > \"$ZV_OUT/args\"\n"
            "cat op.txt > \"$ZV_OUT/op\"\n"
            "stat -c %a . > \"$ZV_OUT/perm\"\n"
            "stat -c %a op.txt > \"$ZV_OUT/fileperm\"\n");
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The script inherits the test's environment, which is how it learns where to leave its notes
    // without an extra argument.
    qputenv("ZV_OUT", out.path().toLocal8Bit());
    // Carriage returns, a quote and a semicolon show that the content arrives byte for byte
    // through the file and is not interpreted by a shell.
    const QByteArray bytes("1\r\n\"; rm -rf x\r\n");
    EXPECT_EQ(PornesteTiparirea(programs.path(), "payorder", {"1"}, {{"op.txt", bytes}}), StareTiparire::Terminat);
    EXPECT_EQ(readAll(out.filePath("op")), bytes);
    EXPECT_EQ(readAll(out.filePath("args")), "[1]\n");
    // Only the owner may enter the folder (700) or read and write the hand-off file (600).
    EXPECT_EQ(readAll(out.filePath("perm")).trimmed(), "700");
    EXPECT_EQ(readAll(out.filePath("fileperm")).trimmed(), "600");
    const QString folder = QString::fromLocal8Bit(readAll(out.filePath("cwd")).trimmed());
    EXPECT_TRUE(folder.startsWith(QDir::tempPath()));
    EXPECT_FALSE(QFileInfo::exists(folder)); // removed after the run
}

TEST(PornesteTiparirea, TheProgramsEventsRunWhileThePrinterIsOpen)
{
    QTemporaryDir programs;
    const QString script = CaleProgram(programs.path(), "depositslip");
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\nsleep 0.4\n");
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    // At 20 ms the timer can fire about 20 times in the script's 0.4 s; a wait that blocked the
    // event loop would leave the count at 0. The limits of 5 ticks and 350 ms leave room for a
    // slow machine.
    timer.start(20);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(PornesteTiparirea(programs.path(), "depositslip", {"0"}, {{"fv.txt", "x"}}), StareTiparire::Terminat);
    EXPECT_GE(clock.elapsed(), 350); // it waited for the printer to end
    EXPECT_GE(ticks, 5);             // and the program's timers (and paints) ran meanwhile
}

TEST(PornesteTiparirea, MissingProgram)
{
    QTemporaryDir programs;
    EXPECT_EQ(PornesteTiparirea(programs.path(), "obligform", {}, {{"decl100.txt", "x"}}), StareTiparire::LipsaProgram);
    EXPECT_EQ(MesajLipsaProgram, "Nu gasesc executabilul pentru tiparire!");
}

TEST(SalveazaFisier, ReplacesAndReportsFailures)
{
    QTemporaryDir dir;
    EXPECT_EQ(SalveazaFisier(dir.path(), "100_0309_J1234567.txt", "a\r\n"), QString());
    // The second save under the same name must replace the content, not fail or append.
    EXPECT_EQ(SalveazaFisier(dir.path(), "100_0309_J1234567.txt", "b\r\n"), QString());
    EXPECT_EQ(readAll(dir.filePath("100_0309_J1234567.txt")), "b\r\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1); // no temporary file left
    EXPECT_FALSE(SalveazaFisier(dir.filePath("missing/folder"), "x.txt", "a").isEmpty());
}

} // namespace
