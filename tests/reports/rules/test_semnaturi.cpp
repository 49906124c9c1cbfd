// The block under the statements: signatories or the company's closing text, as a function of
// the text, the signatories, the width and the absent-text rule.
#include <semnaturi.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace zv::reports;

namespace {

PersoanaSemnatar p(const char *functia, const char *nume, const char *prenume)
{
    return {QString::fromLatin1(functia), QString::fromLatin1(nume), QString::fromLatin1(prenume)};
}

// Cuts first and pads after, so the result has exactly `w` characters; leftJustified alone would
// leave a longer text uncut.
QString pad(const QString &s, int w) { return s.left(w).leftJustified(w, QLatin1Char(' ')); }

TEST(CompleteazaSemnaturi, NoSignatoryAndNoTextLeavesTheLinesEmpty)
{
    const Semnaturi s = CompleteazaSemnaturi({}, {}, 130, TextAbsent::SubTrei, CertificaDesign);
    // The default certifying text stays even when nobody signs; only the three lines below it are
    // empty.
    EXPECT_EQ(s, (Semnaturi{CertificaDesign, {}, {}, {}}));
}

TEST(CompleteazaSemnaturi, OneSignatoryTakesTheWholeWidthAndIsTheOneWhoDrewUp)
{
    const Semnaturi s = CompleteazaSemnaturi({}, {p("DIRECTOR", "POP", "ANA")}, 90, TextAbsent::Gol, CertificaDesign);
    // The last signatory's own function is replaced by "Intocmit", so DIRECTOR appears nowhere.
    EXPECT_EQ(s.linia1, pad(QStringLiteral("Intocmit"), 90));
    EXPECT_EQ(s.linia2, pad(QStringLiteral("POP ANA"), 90));
    // One dot for each character of the printed name: "POP ANA" has 7.
    EXPECT_EQ(s.linia3, pad(QStringLiteral("......."), 90));
    EXPECT_EQ(s.certifica, CertificaDesign);
}

TEST(CompleteazaSemnaturi, ThreeSignatoriesOf43CharactersCutAndPadded)
{
    // Longer than a column of 43, so that the cut shows.
    const QString lung(50, QLatin1Char('F'));
    const Semnaturi s = CompleteazaSemnaturi(
        {}, {p(lung.toLatin1().constData(), "IONESCU", "VASILE"), p("CONTABIL SEF", "POPA", "MARIANA"),
             p("ECONOMIST", "RADU", "ELENA")},
        130, TextAbsent::SubTrei, CertificaDesign);
    // The third person's ECONOMIST gives way to "Intocmit"; the first two keep their functions.
    EXPECT_EQ(s.linia1, lung.left(43) + pad(QStringLiteral("CONTABIL SEF"), 43) + pad(QStringLiteral("Intocmit"), 43));
    EXPECT_EQ(s.linia2, pad(QStringLiteral("IONESCU VASILE"), 43) + pad(QStringLiteral("POPA MARIANA"), 43) +
                            pad(QStringLiteral("RADU ELENA"), 43));
    // A name of 12 characters gets 12 dots, padded to the width.
    EXPECT_EQ(s.linia3.mid(43, 43), pad(QString(12, QLatin1Char('.')), 43));
    // 130 / 3 is 43 in whole numbers, and 3 x 43 = 129: the character left over is not filled.
    EXPECT_EQ(s.linia1.size(), 129);
}

TEST(CompleteazaSemnaturi, AMissingPersonAddsNothingButStillCounts)
{
    const Semnaturi s = CompleteazaSemnaturi({}, {std::nullopt, p("SEF", "A", "B")}, 130, TextAbsent::Gol, CertificaDesign);
    // The width is shared by two, 130 / 2 = 65, but the absent person leaves no blank column, so
    // the line holds a single one and starts with the second person.
    EXPECT_EQ(s.linia1, pad(QStringLiteral("Intocmit"), 65));
    EXPECT_EQ(s.linia2, pad(QStringLiteral("A B"), 65));
}

struct CazText {
    const char *text;
    TextAbsent regula;
    bool semnatari; // the signatories print
    // Compared only when `semnatari` is false; the other cases leave it empty.
    Semnaturi asteptat;
};

TEST(CompleteazaSemnaturi, TheClosingTextByLinesAndByTheTwoRules)
{
    const QString cert = CertificaDesign;
    // A present text replaces the whole block: its first line takes the place of the certifying
    // text and the next three fill the lines below, so a fifth line, E, is dropped.
    const CazText cazuri[] = {
        // one line of two characters: 4 with its line end, present under both rules
        {"ab\r\n", TextAbsent::SubTrei, false, {QStringLiteral("ab"), {}, {}, {}}},
        {"ab\r\n", TextAbsent::Gol, false, {QStringLiteral("ab"), {}, {}, {}}},
        // one empty line: absent when shorter than 3, present (and empties all) under the empty rule
        {"\r\n", TextAbsent::SubTrei, true, {}},
        {"\r\n", TextAbsent::Gol, false, {{}, {}, {}, {}}},
        {"", TextAbsent::Gol, true, {}},
        {"Vazut\r\nDirector\r\n", TextAbsent::Gol, false, {QStringLiteral("Vazut"), QStringLiteral("Director"), {}, {}}},
        {"A\r\nB\r\nC\r\nD\r\nE\r\n", TextAbsent::SubTrei, false,
         {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")}},
        // a parameter text without a line feed: all of it on the third line
        {"Aprobat, director", TextAbsent::Gol, false, {{}, {}, {}, QStringLiteral("Aprobat, director")}},
    };
    for (const CazText &c : cazuri) {
        // A signatory is passed in every case, so his absence from the result proves that the text
        // took precedence.
        const Semnaturi s = CompleteazaSemnaturi(QString::fromLatin1(c.text), {p("SEF", "X", "Y")}, 90, c.regula, cert);
        if (c.semnatari) {
            EXPECT_EQ(s.certifica, cert) << c.text;
            EXPECT_EQ(s.linia2, pad(QStringLiteral("X Y"), 90)) << c.text;
        } else {
            EXPECT_EQ(s, c.asteptat) << c.text;
        }
    }
}

TEST(CitesteTextStat, LinesEachFollowedByCrLf)
{
    QTemporaryDir dir;
    // Each call replaces the file's content, as WriteOnly truncates it. The QFile closes when the
    // lambda returns, so the bytes are on disk before the next read.
    const auto scrie = [&](const QByteArray &bytes) {
        QFile f(dir.filePath("text_stat.txt"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // Has to come before the first write, while the file doesn't exist yet.
    EXPECT_EQ(CitesteTextStat(dir.filePath("text_stat.txt")), QString()); // missing
    scrie("ab");
    // A last line without a line end gets one; below, a bare line feed becomes CR LF too.
    EXPECT_EQ(CitesteTextStat(dir.filePath("text_stat.txt")), QStringLiteral("ab\r\n"));
    scrie("Vazut\nDirector\r\n");
    EXPECT_EQ(CitesteTextStat(dir.filePath("text_stat.txt")), QStringLiteral("Vazut\r\nDirector\r\n"));
    scrie("\r\n");
    // One empty line is kept as two characters, the very text on which the two absent-text rules
    // differ.
    EXPECT_EQ(CitesteTextStat(dir.filePath("text_stat.txt")), QStringLiteral("\r\n"));
    scrie("");
    // An empty file has no line at all, so no line end is added. A null and an empty QString
    // compare equal, so this doesn't tell them apart.
    EXPECT_EQ(CitesteTextStat(dir.filePath("text_stat.txt")), QString());
}

} // namespace
