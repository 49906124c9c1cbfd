// Writing the declaration's PDF to disc: the burner's argument list, a fake burner that succeeds
// or fails, no burner configured, and a PDF that is missing.
#include <cd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zv::d112;

namespace {

// Returns the path, so a file can be written and named in one expression. The open is checked with
// EXPECT because ASSERT can leave only a function that returns void.
QString scrie(const QString &cale, const QByteArray &text, bool executabil = false)
{
    QFile f(cale);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    if (executabil)
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return cale;
}

} // namespace

TEST(Cd, ArgumentsNameTheFileWholeAndClose)
{
    // The code's trailing blank is trimmed and the month padded to 03. The blank in the directory
    // stays inside a single argument, so the list needs no quoting.
    const QString pdf = fisierPdf(QStringLiteral("/home/ana/D112 martie"), QStringLiteral("1234567 "), 2013, 3);
    EXPECT_EQ(pdf, "/home/ana/D112 martie/d112_1234567_2013_03.pdf");
    EXPECT_EQ(argumenteCd(QStringLiteral("/dev/sr0"), pdf),
              (QStringList{"-outdev", "/dev/sr0", "-blank", "as_needed", "-map", "/home/ana/D112 martie/d112_1234567_2013_03.pdf",
                           "/d112_1234567_2013_03.pdf", "-close", "on", "-commit", "-eject", "all"}));
}

TEST(Cd, FakeBurnerNoBurnerAndNoPdf)
{
    QTemporaryDir dir;
    const QString pdf = scrie(dir.filePath("d112_123456_2011_03.pdf"), "%PDF-1.4\n");
    const QString primite = dir.filePath("argumente.txt");
    ConfigCd c;
    c.dispozitiv = QStringLiteral("/dev/sr1");
    // The script writes its arguments to a file, one to a line, and exits with rc. That checks
    // both the message chosen from the exit code and the arguments the burner really received.
    for (const auto &[rc, mesaj] : {std::pair{0, "Salvarea efectuata cu succes!"}, std::pair{1, "Salvarea nu a putut fi efectuata!"}}) {
        c.inscriptor = scrie(dir.filePath(QStringLiteral("ardere%1.sh").arg(rc)),
                             QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '%1'\nexit %2\n")
                                 .arg(primite)
                                 .arg(rc)
                                 .toUtf8(),
                             true);
        EXPECT_EQ(scrieCd(c, pdf), QString::fromLatin1(mesaj));
        QFile f(primite);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts), argumenteCd(c.dispozitiv, pdf));
    }
    // An empty setting, a bare program name and a path without a file all count as no burner and
    // get the same message.
    for (const QString &lipsa : {QString(), QStringLiteral("xorriso"), dir.filePath("nu-exista")}) {
        c.inscriptor = lipsa;
        EXPECT_EQ(scrieCd(c, pdf), "Pentru a putea inscriptiona CD-ul trebuie sa aveti instalat xorriso.");
    }
    // without the PDF no burner is started
    c.inscriptor = dir.filePath("ardere0.sh");
    // The loop above left this file behind; it must go, or the last check would find the old one
    // and not show whether a burner was started.
    QFile::remove(primite);
    const QString mesaj = scrieCd(c, dir.filePath("d112_123456_2011_04.pdf"));
    EXPECT_TRUE(mesaj.contains("nu exista")) << mesaj.toStdString();
    EXPECT_FALSE(QFile::exists(primite));
}

TEST(Cd, SettingsDefaultToXorriso)
{
    QTemporaryDir dir;
    // The settings file does not exist yet, so these are the defaults; the second reading takes
    // both values from the file.
    ConfigCd c = ConfigCd::citeste(dir.filePath("app.ini"));
    EXPECT_EQ(c.inscriptor, "/usr/bin/xorriso");
    EXPECT_EQ(c.dispozitiv, "/dev/sr0");
    scrie(dir.filePath("app.ini"), "[D112]\nInscriptorCd=/opt/ardere\nDispozitivCd=/dev/sr2\n");
    c = ConfigCd::citeste(dir.filePath("app.ini"));
    EXPECT_EQ(c.inscriptor, "/opt/ardere");
    EXPECT_EQ(c.dispozitiv, "/dev/sr2");
}
