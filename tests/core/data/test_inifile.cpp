// app.ini written as the installation keeps it: one key changes, nothing else.

#include <inifile.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened reads as empty, so a save that wrote no file fails the comparison
// with the expected bytes.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE needs a void function and leaves only this one, not the test that called it. The
// QFile closes on return, so the bytes are on disk before an IniFile reads them.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file of an older installation: Windows-1250 letters (s and t with comma below, a with breve
// as 0xBA 0xFE 0xE3), backslashes, a key with a blank, comments and CR LF line ends.
const QByteArray kWindowsIni =
    "; setarile programului\r\n"
    "[Configurari]\r\n"
    "firma=1\r\n"
    "id_firma=3\r\n"
    "Cale fisier=C:\\Plati\\ordine\r\n"
    "Denumire=Societatea \xba\xfe\xe3 SRL\r\n"
    "\r\n"
    "# banca\r\n"
    "[Banca]\r\n"
    "Dosar=D:\\Banca\\export\r\n";

} // namespace

TEST(IniFile, WritingOneKeyKeepsTheRestOfTheFileByteForByte)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("app.ini"));
    writeAll(path, kWindowsIni);
    IniFile ini(path);
    // Section and key are found whatever their case, and the backslashes come back as they stand,
    // not as escapes.
    EXPECT_EQ(ini.readString(QStringLiteral("configurari"), QStringLiteral("cale fisier"), QString()),
              QStringLiteral("C:\\Plati\\ordine"));
    // The bytes 0xBA 0xFE 0xE3 are decoded as Windows-1250, which gives U+015F, U+0163 and U+0103.
    EXPECT_EQ(ini.readString(QStringLiteral("Configurari"), QStringLiteral("Denumire"), QString()),
              QString::fromUtf8("Societatea \u015f\u0163\u0103 SRL"));
    ini.writeString(QStringLiteral("Configurari"), QStringLiteral("id_firma"), QStringLiteral("12"));
    ASSERT_TRUE(ini.save());
    // The expected file is the original with one line replaced. The new value is a byte longer, so
    // everything after it must move along unchanged, including comments, blank lines and the
    // Windows-1250 letters.
    QByteArray expected = kWindowsIni;
    expected.replace("id_firma=3\r\n", "id_firma=12\r\n");
    EXPECT_EQ(readAll(path), expected);
}

TEST(IniFile, NewKeysGoToTheEndOfTheirSectionOrANewSection)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("app.ini"));
    writeAll(path, "[Configurari]\nfirma=1\n\n[Banca]\nDosar=x\n");
    IniFile ini(path);
    ini.writeString(QStringLiteral("Configurari"), QStringLiteral("id_firma"), QStringLiteral("7"));
    ini.writeString(QStringLiteral("D112"), QStringLiteral("DosarDeclaratii"), QStringLiteral("C:\\D112"));
    ASSERT_TRUE(ini.save());
    // The new key goes after the last key of its section, before the blank line that separates the
    // next one. The new section gets a blank line of its own, and the file's LF line ends are
    // kept.
    EXPECT_EQ(readAll(path), QByteArray("[Configurari]\nfirma=1\nid_firma=7\n\n[Banca]\nDosar=x\n\n[D112]\n"
                                        "DosarDeclaratii=C:\\D112\n"));

    const QString fresh = dir.filePath(QStringLiteral("nou.ini"));
    IniFile none(fresh);
    none.writeString(QStringLiteral("Configurari"), QStringLiteral("id_firma"), QString::fromUtf8("\u0219"));
    ASSERT_TRUE(none.save());
    // A file that did not exist is written with CR LF line ends and in UTF-8, where U+0219 is the
    // two bytes C8 99.
    EXPECT_EQ(readAll(fresh), QByteArray("[Configurari]\r\nid_firma=\xc8\x99\r\n"));
}

TEST(IniFile, IntegersOutsideTheirRangeTakeTheDefaultAndAreNamed)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("app.ini"));
    writeAll(path, "[Configurari]\nsortareliste=300\nsortareselectie= 2 \nStimulenteAvans=abc\n");
    const IniFile ini(path);
    struct Case {
        const char *key;
        int expected;
        bool problem;
    };
    // The default is 1 and the range 0 to 2. 300 is out of range and "abc" is no number, so both
    // give 1 and a problem; " 2 " is read without its blanks; a missing key gives 1 silently.
    const Case cases[] = {{"sortareliste", 1, true}, {"sortareselectie", 2, false}, {"StimulenteAvans", 1, true},
                         {"lipsa", 1, false}};
    for (const Case &c : cases) {
        // Declared inside the loop so that a message from one case cannot pass for the next.
        QString problem;
        EXPECT_EQ(ini.readInteger(QStringLiteral("Configurari"), QLatin1String(c.key), 1, 0, 2, &problem), c.expected)
            << c.key;
        EXPECT_EQ(!problem.isEmpty(), c.problem) << c.key;
        if (c.problem) {
            EXPECT_TRUE(problem.contains(QLatin1String("app.ini"))) << problem.toStdString();
            EXPECT_TRUE(problem.contains(QLatin1String(c.key))) << problem.toStdString();
        }
    }
}
