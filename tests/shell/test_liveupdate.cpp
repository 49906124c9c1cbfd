// The update window over a fake update server: what the clerk sees after each kind of download.

#include "fakeupdateserver.h"

#include <liveupdate.h>
#include <messageboxes.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

using namespace zv::shell;
using zv::shell::test::FakeServer;
using zv::shell::test::payload;

namespace {

// With sent below size the transfer is cut short, and rightDigest has no effect because no digest
// follows.
struct Download {
    int size;       ///< bytes announced
    int sent;       ///< bytes sent
    bool rightDigest;
};

/// A server that sends `d` after the usual greeting.
FakeServer::Dialogue serve(const Download &d)
{
    // The lambda keeps its own copy of d, so the dialogue does not depend on the caller's Download
    // staying alive.
    return [d](FakeServer &s) {
        s.greet();
        s.receiveBlock();
        s.sendBlock("vine programu", d.size);
        const QByteArray data = payload(d.sent);
        s.send(data);
        // In the short case 5000 bytes are announced and 1500 sent, so the dialogue ends here with
        // 3500 bytes owed.
        if (d.sent < d.size)
            return;
        // The digest is taken over the bytes just sent; the wrong one is 32 zeros, which has the
        // right length but not the value.
        s.sendBlock(("md5:" + (d.rightDigest ? md5Text(data) : QStringLiteral("0").repeated(32))).toLatin1().constData());
        s.receiveBlock();
        s.receiveBlock();
    };
}

} // namespace

// Every case gets a new folder, server and window, so nothing left by one download can pass for
// the result of the next.
TEST(UpdateWindow, WhatFollowsEachDownload)
{
    const QString verified = QStringLiteral("Actualizarea a fost descarcata si verificata:\n%1\nInstalati-o dupa ce parasiti aplicatia.");
    const struct Case {
        const char *name;
        Download download;
        int action;     ///< 0: stop now, 1: after leaving the program
        bool mandatory;
        bool expectFile, expectTerminate, expectLater;
        QStringList messages; ///< %1 stands for the file
    } cases[] = {
        {"after leaving", {2500, 2500, true}, 1, false, true, false, true, {verified}},
        {"stop now", {2500, 2500, true}, 0, false, true, true, false, {verified, QStringLiteral("Aplicatia se va opri")}},
        {"mandatory", {2500, 2500, true}, 1, true, true, true, false, {verified, QStringLiteral("Aplicatia se va opri")}},
        {"short data", {5000, 1500, true}, 1, false, false, false, false, {QStringLiteral("Date incorecte")}},
        {"wrong digest", {2500, 2500, false}, 1, false, false, false, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        zv::ui::ScriptedMessageBoxes boxes;
        zv::ui::ScopedMessageBoxes scoped(&boxes);
        FakeServer server(serve(c.download));
        TfLiveUpdate w;
        w.server = server.address();
        w.identity = zv::shell::test::identity();
        w.folder = folder.path();
        w.actualizareObligatorie = c.mandatory;
        // The mandatory case ticks 1 here as well, yet expects termination: a mandatory update
        // overrides the choice to wait.
        w.actiune->button(c.action)->setChecked(true);
        bool terminated = false;
        w.terminate = [&] { terminated = true; };
        w.show();
        w.SpeedButton1Click();

        const QString file = QDir(folder.path()).filePath(QStringLiteral("1NorvaleSetup.exe"));
        EXPECT_EQ(QFile::exists(file), c.expectFile);
        EXPECT_EQ(w.kitInstalare, c.expectFile ? file : QString());
        EXPECT_EQ(terminated, c.expectTerminate);
        // descarcat is expected only when installation waits for the clerk to leave; after an
        // immediate stop it is false although the file exists.
        EXPECT_EQ(w.descarcat, c.expectLater);
        QStringList expected;
        for (const QString &m : c.messages)
            expected << (m.contains(QLatin1String("%1")) ? m.arg(file) : m);
        // The whole list is compared in order, so an extra box fails too; the wrong digest case
        // expects none.
        EXPECT_EQ(boxes.texts(), expected);
        if (c.expectFile) {
            EXPECT_EQ(w.desclb->text(), QStringLiteral("Descarcare terminata"));
        }
    }
}
