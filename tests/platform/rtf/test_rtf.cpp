// The template filler as a pure function, and the RTF reader and writer, with unrtf (which shares
// no code with ours) reading what we write.
#include <rtffill.h>
#include <rtfreader.h>
#include <rtfwriter.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using namespace zv::rtf;

namespace {

// Runs the external unrtf program in text mode and returns its output without the lines that begin
// with ###. The checks inside are EXPECT ones, so a failed run marks the calling test as failed
// but still hands back whatever text was read.
QString unrtfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("unrtf"), {QStringLiteral("--text"), path});
    // The limit is 30 seconds. waitForFinished also returns false when the program could not be
    // started, so a machine without unrtf on its path fails here.
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QString text = QString::fromUtf8(p.readAllStandardOutput());
    // unrtf starts with a banner of comment lines
    QStringList lines = text.split(QLatin1Char('\n'));
    lines.erase(std::remove_if(lines.begin(), lines.end(), [](const QString &l) { return l.startsWith(QLatin1String("###")); }),
                lines.end());
    return lines.join(QLatin1Char('\n'));
}

/// unrtf's HTML (which decodes the code page and \\u letters, unlike its text output) as text.
QString unrtfHtmlText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("unrtf"), {QStringLiteral("--html"), path});
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // A QTextDocument parses the HTML, so entities and tags are resolved and only the visible text
    // is left to compare.
    QTextDocument html;
    html.setHtml(QString::fromUtf8(p.readAllStandardOutput()));
    return html.toPlainText();
}

// Reads RTF bytes with our own reader and returns the plain text. EXPECT is used because gtest's
// ASSERT macros need a function returning void.
QString plain(const QByteArray &rtf)
{
    QTextDocument d;
    EXPECT_TRUE(readRtf(rtf, d));
    return d.toPlainText();
}

// Start of a small document in code page 1250, with font 0 at 12 points (\fs24 counts half
// points). The outer group is left open, so whoever appends text must also append the closing
// brace. The last space ends the control word \fs24 and is not part of the text.
const QByteArray head = "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\\f0\\fs24 ";

} // namespace

TEST(RtfFill, FillsEachTokenAsItsModeSaysAndNeverSearchesAValue)
{
    struct Case {
        const char *what;
        QByteArray source;
        Replacements r;
        QByteArray expected;
    };
    const Case cases[] = {
        {"first mode fills the first place only, the second keeps its token",
         "a v05 b v05 c", {{"v05", "X", FillMode::First}}, "a X b v05 c"},
        {"two first-mode replacements of one token fill its places in order",
         "a v05 b v05 c", {{"v05", "X", FillMode::First}, {"v05", "Y", FillMode::First}}, "a X b Y c"},
        {"all mode fills every place", "v03-v03-v03", {{"v03", "D", FillMode::All}}, "D-D-D"},
        {"an empty value takes its token away", "[v01]", {{"v01", "", FillMode::First}}, "[]"},
        {"a value holding a later token is not rewritten",
         "v01 v02", {{"v01", "bloc v02", FillMode::First}, {"v02", "Z", FillMode::First}}, "bloc v02 Z"},
        {"a token split by formatting is left as typed",
         "v{\\b 0}1 v01", {{"v01", "N", FillMode::First}}, "v{\\b 0}1 N"},
        {"a token the template lacks fills nothing", "text", {{"v09", "N", FillMode::First}}, "text"},
        {"tokens of different lengths", "v_loc v01", {{"v01", "1", FillMode::First}, {"v_loc", "L", FillMode::First}},
         "L 1"},
        {"braces and backslashes are escaped", "v01", {{"v01", "a{\\b}c\\", FillMode::First}}, "a\\{\\\\b\\}c\\\\"},
        {"Romanian letters in Windows-1250, comma below as cedilla",
         "v01", {{"v01", QString::fromUtf8("Ştefan ăîâșț"), FillMode::First}}, "\\'aatefan \\'e3\\'ee\\'e2\\'ba\\'fe"},
        {"a letter outside the code page as \\u", "v01", {{"v01", QString::fromUtf8("Ω"), FillMode::First}}, "\\u937?"},
        {"line feeds start paragraphs, tabs stay tabs", "v01", {{"v01", "\n 1 A\tB;\n ", FillMode::First}},
         "\\par\r\n 1 A\\tab B;\\par\r\n "},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fillTemplate(c.source, c.r), c.expected) << c.what;
}

TEST(RtfFill, HostileValuesStayTextInTheDocument)
{
    const QByteArray tpl = head + "Nume: v01; Adresa: v02\\par}";
    // Copied raw, this value would close the current group, open a field and switch on bold.
    // Escaping has to turn each brace and backslash into an ordinary character of the name.
    const QString name = QStringLiteral("}{\\field{\\*\\fldinst INCLUDEPICTURE \"http://x\"}}\\b Ion");
    const QByteArray filled = fillTemplate(tpl, {{"v01", name, FillMode::First}, {"v02", QStringLiteral("Str. v05"), FillMode::First}});
    // The name must come back character for character. The final line feed is there because the
    // closing \par leaves an empty last paragraph. The v05 inside the second value stays, as it is
    // part of a value and not a place to fill.
    EXPECT_EQ(plain(filled), QStringLiteral("Nume: ") + name + QStringLiteral("; Adresa: Str. v05\n"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.rtf"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(filled);
    // Closing flushes the buffered bytes to disk; unrtf is a separate process and could otherwise
    // find an incomplete file.
    f.close();
    const QString text = unrtfText(path);
    EXPECT_TRUE(text.contains(QStringLiteral("INCLUDEPICTURE"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Adresa: Str. v05"))) << text.toStdString();
}

TEST(RtfReadWrite, ReadsTheSubsetAndWritesItBackTheSame)
{
    const QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fnil Arial;}{\\f1\\fnil Times New Roman;}}"
                           "{\\colortbl;\\red0\\green0\\blue128;}\r\n"
                           "\\pard\\qc {\\f0\\fs32\\b ADEVERIN\\'deA}\\par\r\n"
                           "\\pard\\qj\\fi567 {\\f1\\fs24 Domnul {\\i Ion} {\\ul Popescu}, str. \\'batefan\\tab 5}\\par\r\n"
                           "\\pard\\qr {\\f0\\fs20\\cf1 Director\\line An\\u259?}\\par\r\n"
                           "{\\*\\generator Word;}{\\info{\\title t}}}";
    QTextDocument d;
    ASSERT_TRUE(readRtf(rtf, d));
    ASSERT_GE(d.blockCount(), 3);
    // Three paragraphs make four lines here, because the \line inside the last one also becomes a
    // line feed in plain text. Taking sections 0 to 3 leaves out anything after the final \par.
    EXPECT_EQ(d.toPlainText().section(QLatin1Char('\n'), 0, 3).toStdString(),
              QString::fromUtf8("ADEVERINŢA\nDomnul Ion Popescu, str. ştefan\t5\nDirector\nAnă").toStdString());
    const QTextBlock b0 = d.begin();
    EXPECT_EQ(b0.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_TRUE(b0.begin().fragment().charFormat().fontWeight() >= QFont::Bold);
    // RTF font sizes are in half points, so \fs32 is 16 points.
    EXPECT_DOUBLE_EQ(b0.begin().fragment().charFormat().fontPointSize(), 16);
    const QTextBlock b1 = b0.next();
    EXPECT_EQ(b1.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    // RTF measures indents in twentieths of a point, so \fi567 is 28.35 points.
    EXPECT_DOUBLE_EQ(b1.blockFormat().textIndent(), 567 / 20.0);
    bool italic = false, underline = false;
    // A fragment is a run of text with one format. The comparison is with the whole run, so the
    // flags also stay false if the formatting spreads to neighbouring words or splits the word.
    for (auto it = b1.begin(); !it.atEnd(); ++it) {
        if (it.fragment().text() == QLatin1String("Ion"))
            italic = it.fragment().charFormat().fontItalic();
        if (it.fragment().text() == QLatin1String("Popescu"))
            underline = it.fragment().charFormat().fontUnderline();
    }
    EXPECT_TRUE(italic);
    EXPECT_TRUE(underline);
    EXPECT_EQ(b1.begin().fragment().charFormat().fontFamilies().toStringList().value(0), QStringLiteral("Times New Roman"));
    // The colour table opens with an empty entry, number 0, for the default colour, so \cf1 means
    // the first colour written out, 0, 0, 128.
    EXPECT_EQ(b0.next().next().begin().fragment().charFormat().foreground().color(), QColor(0, 0, 128));

    // written and read again: the same text and the same formatting
    const QByteArray again = writeRtf(d);
    QTextDocument d2;
    ASSERT_TRUE(readRtf(again, d2));
    EXPECT_EQ(d2.toPlainText(), d.toPlainText());
    // Equal bytes from a second write stand in for comparing every format one by one. Formatting
    // lost in the first read would not show up here, which is why the checks above look at the
    // formats directly.
    EXPECT_EQ(writeRtf(d2), again);

    // unrtf reads what we wrote
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("w.rtf"));
    QTextDocument edited;
    // Braces and the backslash have a meaning in RTF, so the writer must escape them; the line
    // feed makes setPlainText start a second paragraph.
    edited.setPlainText(QString::fromUtf8("Salariatul Ionuţ {Popescu} \\ 100%\nal doilea rând"));
    ASSERT_TRUE(writeRtfFile(edited, path));
    const QString text = unrtfHtmlText(path);
    EXPECT_TRUE(text.contains(QString::fromUtf8("Salariatul Ionuţ {Popescu} \\ 100%"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("al doilea rând"))) << text.toStdString();
    EXPECT_FALSE(readRtf("plain text", d2));
}

TEST(RtfReader, ADamagedTemplateIsRefusedInRomanianWithoutTakingMemoryOrTime)
{
    // A pattern for the font cases: %1 stands for the second font's number. QByteArray::replace
    // changes its object, so each case works on a copy.
    const QByteArray fonts = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f%1 Times;}}\\f0 text}";
    QByteArray colours = "{\\rtf1\\ansi{\\colortbl;";
    for (int i = 0; i < 5000; ++i)
        colours += "\\red1\\green2\\blue3;";
    colours += "}text}";
    const QByteArray longWord = "{\\rtf1\\ansi " + QByteArray(1000 * 1000, 'a') + "}";
    // Each row breaks one bound and names a piece of the expected message. The nested case is
    // balanced, with 100,001 braces opened and as many closed, so depth alone is the reason for
    // refusing it.
    const struct {
        const char *what;
        QByteArray rtf;
        const char *reason;
    } cases[] = {
        {"a font numbered 299,999,999", QByteArray(fonts).replace("%1", "299999999"), "tabela de fonturi numeste fontul 299999999"},
        {"a font numbered at the largest int", QByteArray(fonts).replace("%1", "2147483647"), "fontul 2147483647"},
        {"a negative font number", QByteArray(fonts).replace("%1", "-5"), "fontul -5"},
        {"groups nested 100,000 deep", "{\\rtf1" + QByteArray(100000, '{') + "x" + QByteArray(100001, '}'), "incuibate"},
        {"a colour table of 5,000 colours", colours, "tabela de culori"},
        {"one word of a million letters", longWord, "un cuvant de peste 10.000 de caractere"},
    };
    for (const auto &c : cases) {
        QTextDocument d;
        // Text put in beforehand shows that a refused read leaves the document empty, neither
        // keeping the old content nor holding half of the new.
        d.setPlainText(QStringLiteral("inainte"));
        QString why;
        EXPECT_FALSE(readRtf(c.rtf, d, &why)) << c.what;
        EXPECT_TRUE(why.startsWith(QStringLiteral("Documentul RTF este deteriorat: "))) << c.what << ": " << why.toStdString();
        EXPECT_TRUE(why.contains(QString::fromUtf8(c.reason))) << c.what << ": " << why.toStdString();
        EXPECT_TRUE(d.isEmpty()) << c.what;
    }
    // within the bounds: a font number as Word writes them, a long but real word, a deep but real nesting
    QTextDocument d;
    QString why;
    EXPECT_TRUE(readRtf(QByteArray(fonts).replace("%1", "31") + "", d, &why)) << why.toStdString();
    // Two words of 9,000 letters go past 10,000 together but not singly, so this passes only if
    // the limit applies to a word and not to the whole text.
    EXPECT_TRUE(readRtf("{\\rtf1\\ansi{\\fonttbl{\\f31 Times;}}\\f31 " + QByteArray(9000, 'b') + " " + QByteArray(9000, 'c') + "}", d, &why))
        << why.toStdString();
    // 9,000 letters, one space and 9,000 letters: nothing was cut.
    EXPECT_EQ(d.toPlainText().size(), 18001);
    EXPECT_EQ(d.begin().begin().fragment().charFormat().fontFamilies().toStringList().value(0), QStringLiteral("Times"));
    EXPECT_TRUE(readRtf("{\\rtf1" + QByteArray(200, '{') + "x" + QByteArray(201, '}'), d, &why)) << why.toStdString();
    EXPECT_FALSE(readRtf("plain text", d, &why));
    // Input that is not RTF at all gets its own message, without the "deteriorat" opening used for
    // damaged documents.
    EXPECT_EQ(why, QStringLiteral("Documentul nu este un document RTF."));
}

TEST(RtfReader, AFileThatIsNotAPlainFileOrTooLargeIsNotRead)
{
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("zero.rtf"));
    // /dev/zero never reaches an end, so reading it whole would not finish. The refusal has to
    // come from the kind of file, not from the amount read.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), link));
    QTextDocument d;
    QString why;
    EXPECT_FALSE(readRtfFile(link, d, &why));
    EXPECT_TRUE(why.contains(QStringLiteral("nu este un fisier obisnuit"))) << why.toStdString();
    const QString big = dir.filePath(QStringLiteral("mare.rtf"));
    {
        // The inner block closes the file before it is read. It holds only zero bytes and is no
        // RTF either, so the message about 32 MB shows that size is judged before content.
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(33 * 1024 * 1024)); // sparse: takes no disk
    }
    EXPECT_FALSE(readRtfFile(big, d, &why));
    EXPECT_TRUE(why.contains(QStringLiteral("este mai mare de 32 MB"))) << why.toStdString();
}
