/*
 * Runs whole backups of a test company through SalvareDate and checks the outcome, the message
 * boxes shown and the files left on disc. Each test fills a BackupServices before the call:
 * chooseFile takes the place of the save dialog, dumpProgram that of pg_dump, and
 * prepareCompressor reaches the compressor. What was written is read back with bunzip2, cut into
 * its parts by split and compared with a separate pg_dump run. The remembered backup folder, the
 * file size limit, TMPDIR and the database roles outlive a single call, so they are reset or
 * restored around the tests that touch them.
 */
#include "backupfixture.h"
#include <atentie.h>

#include <backup.h>
#include <bzip2.h>

#include <pgresult.h>

#include <QFileInfo>
#include <QRegularExpression>

using namespace zv::admin;
using zv::test::BackupTest;

namespace {

/// The three parts of a decompressed backup: line 1, line 2, and the dump after its "--".
struct Parts {
    // Neither line keeps its closing CR LF; line2 ends with "where id = " and its trailing space,
    // since the backup leaves the id open there.
    QByteArray line1, line2, dump;
};

// Cuts at fixed marks and not line by line, because a value in the second line can itself hold a
// line break, as strada does in one test.
Parts split(const QByteArray &text)
{
    Parts p;
    const qsizetype a = text.indexOf("\r\n");
    p.line1 = text.left(a);
    // The mark is 15 bytes: 13 up to and including the space after "=", then CR LF. So line2 stops
    // at b + 13 and the dump part starts at b + 15.
    const qsizetype b = text.indexOf("' where id = \r\n", a + 2);
    p.line2 = text.mid(a + 2, b + 13 - (a + 2));
    const QByteArray rest = text.mid(b + 15);
    EXPECT_TRUE(rest.startsWith("--"));
    p.dump = rest.mid(2);
    return p;
}

// The reference dump, taken without any of the backup's own code. Its data options must stay the
// same as the backup's, or the comparisons fail on format alone. The password goes through the
// environment, so it does not show in the argument list.
QByteArray pgDump(const zv::db::ConnectionSettings &s, const QString &password, const QString &schema)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), password);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("pg_dump"), {QStringLiteral("--data-only"), QStringLiteral("--column-inserts"), QStringLiteral("--no-owner"),
                                        QStringLiteral("--schema=") + schema, QStringLiteral("--encoding=UTF8"),
                                        QStringLiteral("-h"), s.host, QStringLiteral("-p"), QString::number(s.port),
                                        QStringLiteral("-U"), s.user, s.database});
    EXPECT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    return p.readAllStandardOutput();
}

// Makes two dumps comparable byte for byte by putting the word KEY where the key stood. Group 1
// puts the "un" back, so an opening line and its closing line still differ; only a line made up
// wholly of the command and its key is touched.
QByteArray masked(const QByteArray &dump)
{
    static const QRegularExpression key(QStringLiteral("^\\\\(un)?restrict [A-Za-z0-9]+$"), QRegularExpression::MultilineOption);
    return QString::fromUtf8(dump).replace(key, QStringLiteral("\\\\\\1restrict KEY")).toUtf8();
}

} // namespace


// The failed attempt must give one message naming the folder and leave nothing behind, so that a
// second attempt at the same path succeeds without an overwrite question.
TEST_F(BackupTest, AFullDiscIsSaidAsSuchAndLeavesNoFile)
{
    const QString target = QDir(folder.path()).filePath(QStringLiteral("plin.dud"));
    BackupServices services;
    services.intrebari = zv::core::intrebariProgram();
    services.chooseFile = [&](const QString &) { return std::optional<QString>(target); };
    {
        // The limit holds only inside these braces; its destructor has to run before the second
        // attempt below. With SIGXFSZ ignored, a write past 512 bytes returns an error where it
        // would otherwise end the test program.
        zv::test::FileSizeLimit full(512);
        EXPECT_EQ(SalvareDate(source(), false, services), BackupOutcome::NotSaved);
    }
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].startsWith(QStringLiteral("Nu este spatiu pe disc (sau nu se poate scrie) in %1: ").arg(folder.path())))
        << boxes.texts()[0].toStdString();
    EXPECT_TRUE(boxes.texts()[0].endsWith(QStringLiteral("\nBaza de date nu a fost salvata.")));
    EXPECT_FALSE(boxes.texts()[0].contains(QStringLiteral("antivirus")));
    EXPECT_FALSE(QFileInfo::exists(target));
    // Hidden files are listed too, so a scratch file with a leading dot would also be noticed.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // with room again the same backup is saved
    boxes.clear();
    EXPECT_EQ(SalvareDate(source(), false, services), BackupOutcome::Saved);
    EXPECT_TRUE(QFileInfo::exists(target));
}

// Takes a manual backup with awkward values in the company's row and checks the proposed name, the
// message, the permissions and all three parts of the file.
TEST_F(BackupTest, ManualBackupHoldsTheThreePartsAndPgDumpsOwnOutput)
{
    fillCompany();
    // Covers a quote, a backslash, a null and a line break at once. The second line must hold them
    // as a doubled quote, a doubled backslash, an empty string and a raw line feed; in the file
    // name the quote stays and the backslash becomes "_".
    db().exec(QStringLiteral("update public.scheme_zovirav set numefirma = 'O''NEIL \\ SRL', sector = null, strada = E'Str. Lunga\\nnr. 2'"
                             " where id = 1"));
    QString proposed;
    BackupServices services;
    services.intrebari = zv::core::intrebariProgram();
    services.chooseFile = [&](const QString &p) -> std::optional<QString> {
        proposed = p;
        return p;
    };
    ASSERT_EQ(SalvareDate(source(), false, services), BackupOutcome::Saved);
    EXPECT_EQ(proposed, QDir(folder.path()).filePath(QStringLiteral("salarizare-O'NEIL _ SRL-05-2010.dud")));
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("Salvarea s-a incheiat cu succes!!!")}));
    keep(proposed, QStringLiteral("admin"));
    // The file holds pay data in full, so neither the group nor others may read it.
    EXPECT_EQ(QFileInfo(proposed).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);

    const QByteArray text = bunzip2(proposed);
    const Parts parts = split(text);
    EXPECT_EQ(parts.line1, QByteArray("--zovirav0001"));
    EXPECT_TRUE(parts.line2.startsWith("update scheme_zovirav set numefirma ='O''NEIL \\\\ SRL', directorgeneral = '', contabilsef = '', judet = 'CLUJ', strada = 'Str. Lunga\nnr. 2', nr = ''"));
    // The month is plain '5' here, while the file name pads it to 05.
    EXPECT_TRUE(parts.line2.contains(", luna = '5', anul = '2010', sector = '', ziualichidarii = '', lichidareainluna = '', codtara = 'RO', b1 = ''"));
    EXPECT_TRUE(parts.line2.endsWith(", f2 = '', prefix = '0', sufix = '0' where id = "));
    // pg_dump writes a random key of its own into psql's "\restrict" lines at each run.
    EXPECT_EQ(masked(parts.dump), masked(pgDump(db().settings(), zv::test::adminSettings().password, QStringLiteral("zovirav0001"))));
    EXPECT_TRUE(parts.dump.contains("INSERT INTO zovirav0001.personal"));
    EXPECT_FALSE(text.contains(zv::test::adminSettings().password.toUtf8()));
    // No scratch or password file is left behind.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(BackupTest, TheLevelChosenInTheCountdownHolds)
{
    // The dump is compressed as it arrives, so the countdown runs before it; the level the user
    // leaves there is the file's.
    fillCompany();
    const QString target = QDir(folder.path()).filePath(QStringLiteral("level.dud"));
    BackupServices services;
    services.intrebari = zv::core::intrebariProgram();
    services.chooseFile = [&](const QString &) { return std::optional<QString>(target); };
    int countdowns = 0;
    // The hook receives the compressor before it is used, which lets the test install a countdown
    // that acts as the user changing the level.
    services.prepareCompressor = [&](Tbzip2 &z) {
        z.countdown = [&](Tbzip2 &c) {
            ++countdowns;
            c.setBlockSize(9);
        };
    };
    ASSERT_EQ(SalvareDate(source(), false, services), BackupOutcome::Saved);
    EXPECT_EQ(countdowns, 1);
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A bzip2 stream starts with "BZh" and the block size digit, so the fourth byte shows which
    // level was really used.
    EXPECT_EQ(f.read(4), QByteArray("BZh9"));
    const Parts parts = split(bunzip2(target));
    EXPECT_EQ(masked(parts.dump), masked(pgDump(db().settings(), zv::test::adminSettings().password, QStringLiteral("zovirav0001"))));
}

// Covers the two ways a user backs out: closing the dialog without a file, and answering No to the
// overwrite question.
TEST_F(BackupTest, CancelAndRefusedOverwriteWriteNothing)
{
    BackupServices services;
    services.intrebari = zv::core::intrebariProgram();
    services.chooseFile = [](const QString &) { return std::optional<QString>(); };
    EXPECT_EQ(SalvareDate(source(), false, services), BackupOutcome::Cancelled);
    const QString existing = QDir(folder.path()).filePath(QStringLiteral("x.dud"));
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
    f.close();
    services.chooseFile = [&](const QString &) { return std::optional<QString>(existing); };
    boxes.answer(zv::ui::Answer::No);
    EXPECT_EQ(SalvareDate(source(), false, services), BackupOutcome::Cancelled);
    // The list holds this question alone, which also proves that the cancelled dialog before it
    // showed no box.
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("SALVARE DATE\nFisierul %1 exista!\nDoriti sa-l suprascrieti?").arg(existing)}));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old"));
}

// A dump counts as good only if it is long enough, ends with pg_dump's closing line and exits with
// 0. The cases break one condition at a time, except the one that dies, which lacks both the
// closing line and the status.
TEST_F(BackupTest, FailingDumpsAreNotSavedAndLeaveNoFile)
{
    struct Case {
        const char *what;
        // Counts the closing or error line too. With the two lines in front, 96 gives 98 and is
        // refused, while 97 gives 99 and is the shortest that is saved.
        int lines;
        bool complete;
        int status;
        bool saved;
    };
    // The scratch file holds the two lines of its own before the dump's lines.
    const Case cases[] = {
        {"98 lines", 96, true, 0, false},
        {"99 lines", 97, true, 0, true},
        {"dies part-way with status 1", 500, false, 1, false},
        {"closing line but status 1", 500, true, 1, false},
        {"status 0 without the closing line", 500, false, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        const QString target = QDir(folder.path()).filePath(QStringLiteral("stand-in.dud"));
        // The 99-line case leaves a saved file; without this removal the next case would meet it
        // and get an overwrite question.
        QFile::remove(target);
        BackupServices services;
        services.intrebari = zv::core::intrebariProgram();
        services.dumpProgram = standIn(c.lines, c.complete, c.status);
        services.chooseFile = [&](const QString &) { return std::optional<QString>(target); };
        EXPECT_EQ(SalvareDate(source(), false, services), c.saved ? BackupOutcome::Saved : BackupOutcome::NotSaved);
        EXPECT_EQ(QFileInfo::exists(target), c.saved);
        // value(0) gives an empty string when no box was shown, so this one comparison serves the
        // saved case as well.
        EXPECT_EQ(boxes.texts().value(0).startsWith(QLatin1String("Atentie !!! \nBaza de date nu a fost salvata.")), !c.saved);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), c.saved ? 1 : 0);
    }
}

TEST_F(BackupTest, WrongPasswordIsNotSaved)
{
    // A login whose password changes after it connected: pg_dump is handed the old one.
    db().exec(QStringLiteral("drop role if exists zv_backup_user"));
    db().exec(QStringLiteral("create role zv_backup_user login password 'first-Secret1'"));
    db().exec(QStringLiteral("grant usage on schema zovirav0001 to zv_backup_user"));
    db().exec(QStringLiteral("grant select on all tables in schema zovirav0001 to zv_backup_user"));
    db().exec(QStringLiteral("grant select on public.scheme_zovirav to zv_backup_user"));
    zv::db::ConnectionSettings s = database().settings();
    s.user = QStringLiteral("zv_backup_user");
    s.password = QStringLiteral("first-Secret1");
    zv::db::PgConnection other;
    ASSERT_TRUE(other.open(s)) << other.lastError().toStdString();
    // PostgreSQL checks a password only when a session opens. The connection in other therefore
    // keeps working, while pg_dump, which opens its own, is refused.
    db().exec(QStringLiteral("alter role zv_backup_user password 'second-Secret2'"));
    BackupSource src = source();
    src.db = &other;
    const QString target = QDir(folder.path()).filePath(QStringLiteral("wrong.dud"));
    BackupServices services;
    services.intrebari = zv::core::intrebariProgram();
    services.chooseFile = [&](const QString &) { return std::optional<QString>(target); };
    EXPECT_EQ(SalvareDate(src, false, services), BackupOutcome::NotSaved);
    EXPECT_FALSE(QFileInfo::exists(target));
    other.close();
    // The role's grants have to go first: PostgreSQL refuses to drop a role that still holds
    // privileges.
    db().exec(QStringLiteral("drop owned by zv_backup_user"));
    db().exec(QStringLiteral("drop role zv_backup_user"));
}

// Follows the automatic backup when its folder can be made, then the folder's effect on a later
// manual one, then both answers when the folder cannot be made.
TEST_F(BackupTest, AutomaticBackupFolder)
{
    BackupServices services;
    services.intrebari = zv::core::intrebariProgram();
    services.dumpProgram = standIn(200);
    bool dialog = false;
    // Returns no file, so if the dialog were opened by mistake the outcome would be Cancelled as
    // well as the flag set.
    services.chooseFile = [&](const QString &) {
        dialog = true;
        return std::optional<QString>();
    };
    // The Backup folder is made and used without a dialog or a message.
    EXPECT_EQ(SalvareDate(source(), true, services), BackupOutcome::Saved);
    EXPECT_FALSE(dialog);
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(QDir(folder.path()).filePath(QStringLiteral("Backup/zovirav0001/salarizare-ALFA SRL-05-2010.dud"))));
    // A later manual backup opens in the Backup folder.
    QString proposed;
    services.chooseFile = [&](const QString &p) {
        proposed = p;
        return std::optional<QString>();
    };
    // Only the proposed path matters here; the chooser gives no file, so nothing is written.
    SalvareDate(source(), false, services);
    EXPECT_EQ(proposed, QDir(folder.path()).filePath(QStringLiteral("Backup/zovirav0001/salarizare-ALFA SRL-05-2010.dud")));

    // A Backup folder that cannot be made: No writes into the program's folder, Yes opens the dialog.
    QTemporaryDir other;
    // A plain file already bearing the name Backup makes creating the folder fail, whatever rights
    // the test runs with.
    QFile blocker(QDir(other.path()).filePath(QStringLiteral("Backup")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    BackupSource src = source();
    src.folder = other.path();
    boxes.clear();
    boxes.answer(zv::ui::Answer::No);
    EXPECT_EQ(SalvareDate(src, true, services), BackupOutcome::Saved);
    EXPECT_TRUE(boxes.texts().value(0).startsWith(QLatin1String("Folderul ")));
    EXPECT_TRUE(boxes.texts().value(0).endsWith(QLatin1String(" nu se poate crea.\n Salvarea automata nu se poate efectua.\n Este recomandat "
                                                              "sa faceti o salvare de date inainte de a deschide luna.\n Continuati ?")));
    EXPECT_TRUE(QFileInfo::exists(QDir(other.path()).filePath(QStringLiteral("salarizare-ALFA SRL-05-2010.dud"))));
    boxes.clear();
    boxes.answer(zv::ui::Answer::Yes);
    dialog = false;
    // The chooser set earlier records only the proposed path, so one that raises the flag again is
    // needed here.
    services.chooseFile = [&](const QString &) {
        dialog = true;
        return std::optional<QString>();
    };
    EXPECT_EQ(SalvareDate(src, true, services), BackupOutcome::Cancelled);
    EXPECT_TRUE(dialog);
}

TEST_F(BackupTest, TwoCompaniesOfOneNameKeepTheirOwnAutomaticBackups)
{
    // as a restore of the first into the second leaves them: one name, one working month
    db().exec(QStringLiteral("update public.scheme_zovirav set numefirma = 'ALFA SRL', cui = 'RO123', luna = 5, anul = 2010"));
    BackupServices services;
    services.intrebari = zv::core::intrebariProgram();
    services.dumpProgram = standIn(200);
    // source(2) gives month 2 of 2011; both are changed to match company 1, so the two file names
    // are equal and only the schema's folder keeps them apart.
    BackupSource second = source(2);
    second.luna = 5;
    second.anul = 2010;
    EXPECT_EQ(SalvareDate(source(1), true, services), BackupOutcome::Saved);
    EXPECT_EQ(SalvareDate(second, true, services), BackupOutcome::Saved);
    // no question to overwrite the other's: each has its own file, with its own schema
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
    for (const char *schema : {"zovirav0001", "zovirav0002"}) {
        const QString file = QDir(folder.path()).filePath(QStringLiteral("Backup/%1/salarizare-ALFA SRL-05-2010.dud").arg(QLatin1String(schema)));
        ASSERT_TRUE(QFileInfo::exists(file)) << file.toStdString();
        EXPECT_TRUE(bunzip2(file).startsWith(QByteArray("--") + schema + "\r\n")) << schema;
    }
}

// Checks the name builder alone, then through a real backup. The month is padded to two digits and
// the year to four, so 999 becomes 0999.
TEST_F(BackupTest, FileNameStaysInsideTheFolder)
{
    EXPECT_EQ(backupFileName(QStringLiteral("ALFA SRL"), 5, 2010), QStringLiteral("salarizare-ALFA SRL-05-2010.dud"));
    EXPECT_EQ(backupFileName(QStringLiteral("O'NEIL"), 12, 999), QStringLiteral("salarizare-O'NEIL-12-0999.dud"));
    // The six leading underscores come from two dots, a slash, two dots and a slash; with no
    // separator left, the name cannot lead to another folder.
    EXPECT_EQ(backupFileName(QStringLiteral("../../etc/A/B"), 1, 2011), QStringLiteral("salarizare-______etc_A_B-01-2011.dud"));
    EXPECT_EQ(backupFileName(QStringLiteral("A\\B\nC"), 1, 2011), QStringLiteral("salarizare-A_B_C-01-2011.dud"));
    db().exec(QStringLiteral("update public.scheme_zovirav set numefirma = '../X/Y' where id = 1"));
    BackupServices services;
    services.intrebari = zv::core::intrebariProgram();
    services.dumpProgram = standIn(200);
    EXPECT_EQ(SalvareDate(source(), true, services), BackupOutcome::Saved);
    EXPECT_TRUE(QFileInfo::exists(QDir(folder.path()).filePath(QStringLiteral("Backup/zovirav0001/salarizare-___X_Y-05-2010.dud"))));
}

// The script stands in for pg_dump and writes its findings to notes, a folder outside the two it
// searches, so its own files cannot appear among the matches.
TEST_F(BackupTest, ABackupKilledMidwayLeavesNoPasswordAnywhere)
{
    // The dump program, killed while it runs: it looks for the password in the temporary folder
    // and the backup folder first (as anyone could while a backup runs, or after it was killed),
    // and notes whether it had one in its environment.
    QTemporaryDir temporary, notes;
    const QByteArray savedTmp = qgetenv("TMPDIR");
    // Qt takes its temporary folder from TMPDIR, so scratch files made during the backup land in a
    // folder that starts empty and can be searched whole.
    qputenv("TMPDIR", temporary.path().toLocal8Bit());
    const QString script = QDir(notes.path()).filePath(QStringLiteral("killed.sh"));
    {
        // The inner block closes the file before it is run; Linux refuses to execute a file that
        // is still open for writing.
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\necho '-- line 1'\n"
                               "[ -n \"$PGPASSWORD\" ] && echo given > '%1/env'\n"
                               "grep -rlF -e \"$PGPASSWORD\" '%2' '%3' > '%1/found' 2>/dev/null\n"
                               "kill -9 $$\n")
                    .arg(notes.path(), temporary.path(), folder.path())
                    .toUtf8());
    }
    QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    BackupServices services;
    services.intrebari = zv::core::intrebariProgram();
    services.dumpProgram = script;
    EXPECT_EQ(SalvareDate(source(), true, services), BackupOutcome::NotSaved);
    // Restored before the ASSERT lines, which leave the test at once on failure and would pass the
    // changed folder on to later tests. A null value means the variable was not set, which differs
    // from set but empty.
    if (savedTmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", savedTmp);

    QFile env(QDir(notes.path()).filePath(QStringLiteral("env")));
    // The script makes this file only if PGPASSWORD was not empty. Without that check the search
    // below could come out empty for lack of anything to look for.
    ASSERT_TRUE(env.open(QIODevice::ReadOnly)) << "the dump had no password in its environment";
    QFile found(QDir(notes.path()).filePath(QStringLiteral("found")));
    ASSERT_TRUE(found.open(QIODevice::ReadOnly));
    // grep -l prints the names of matching files, so an empty result means that no file in either
    // folder held the password while the dump ran.
    EXPECT_EQ(found.readAll(), QByteArray());
    // Nothing is left in either folder but the backup folder the program made.
    EXPECT_EQ(QDir(temporary.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    for (const QFileInfo &f : QDir(folder.path()).entryInfoList(QDir::Files | QDir::Hidden))
        ADD_FAILURE() << "left: " << f.fileName().toStdString();
}
