/*
 * Parses RTF source byte by byte and builds the formatted text in a QTextDocument. run() walks the
 * input and hands braces, control words and plain bytes to separate methods; byte() collects text
 * in m_pending, and flushText() decodes it and inserts it with the character format then in force.
 * Code that changes that format must therefore flush first. A '{' saves the character state and
 * the destination, and the matching '}' brings them back. The first error stops the loop, and
 * readRtf() then empties the document.
 */
#include "rtfreader.h"

#include <QColor>
#include <QFile>
#include <QStringDecoder>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <boundedfile.h>

#include <QLocale>

#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

namespace zv::rtf {

namespace {

// Character formatting in force, copied to the stack at '{' and restored at '}'. `uc` is here
// because it has the same group scope.
struct CharState {
    bool bold = false, italic = false, underline = false;
    int font = 0;
    int halfPoints = 24;
    int color = 0;
    int skip = 0; ///< 0: text goes to the document; otherwise the group's text is dropped
    int uc = 1;   ///< characters that stand in for a \u character
};

// Paragraph formatting in RTF units. It is not saved with groups: a setting holds until \pard or
// another word changes it.
struct ParState {
    Qt::Alignment align = Qt::AlignLeft;
    int leftTwips = 0, firstTwips = 0, rightTwips = 0;
    int spaceBefore = 0, spaceAfter = 0;
};

// Where bytes go. A nested group inherits the destination, so the inner groups of a font table
// still read font names.
enum class Dest { Text, FontTable, ColorTable, Skip };

// Bounds of what a template may hold; real documents stay far below them. Past one, the
// template is damaged (or made to hurt): it is refused instead of being followed.
constexpr int kMaxFontIndex = 32767;
constexpr int kMaxColors = 4096;
constexpr int kMaxGroupDepth = 256;
constexpr int kMaxWordLength = 10000; ///< characters of text without a space or a line end
// Unlike the bounds above, this one and kMaxTwips cap the value and let the reading go on.
constexpr int kMaxHalfPoints = 3276;  ///< 1,638 points
constexpr int kMaxTwips = 31680;      ///< 22 inches

// Groups digits the Romanian way for messages: 10000 becomes 10.000.
QString number(int n) { return QLocale(QLocale::Romanian, QLocale::Romania).toString(n); }

class Reader {
public:
    // Keeps a reference to `rtf`, so the caller's bytes must outlive the reader.
    Reader(const QByteArray &rtf, QTextDocument &doc) : m_in(rtf), m_doc(doc), m_cursor(&doc) {}

    bool run()
    {
        // Checked before the document is cleared, so input that is not RTF leaves it untouched and
        // m_error empty. readRtf() tells the two kinds of failure apart by that.
        if (!m_in.startsWith("{\\rtf"))
            return false;
        m_doc.clear();
        m_cursor = QTextCursor(&m_doc);
        m_first = true;
        while (m_at < m_in.size() && m_error.isEmpty()) {
            const char c = m_in[m_at];
            if (c == '{') {
                ++m_at;
                // 256 groups may be open at once; the next '{' is refused.
                if (int(m_stack.size()) >= kMaxGroupDepth) {
                    damaged(QStringLiteral("are grupuri incuibate pe mai mult de %1 niveluri").arg(number(kMaxGroupDepth)));
                    break;
                }
                m_stack.push_back({m_char, m_dest});
            } else if (c == '}') {
                ++m_at;
                endGroup();
            } else if (c == '\\') {
                controlWord();
            } else if (c == '\r' || c == '\n') {
                // Bare line ends only lay out the source; paragraphs come from \par or from a
                // backslash before the line end.
                ++m_at;
            } else {
                ++m_at;
                byte(uchar(c));
            }
        }
        if (!m_error.isEmpty())
            return false;
        // The last text may still be pending, and inserting it can itself find an overlong word,
        // hence the second look at m_error. The last paragraph may have no \par, so its format is
        // applied here.
        flushText();
        applyParagraph();
        return m_error.isEmpty();
    }

    const QString &error() const { return m_error; }

private:
    void damaged(const QString &why)
    {
        // Keeps the first reason; later ones may only follow from it.
        if (m_error.isEmpty())
            m_error = QStringLiteral("Documentul RTF este deteriorat: %1.").arg(why);
    }

    void endGroup()
    {
        // Must come before the state is restored: in {\b x}y the x has to be inserted while bold
        // is still on.
        flushText();
        // Stores a font name that was closed by the brace instead of a semicolon.
        if (m_dest == Dest::FontTable && !m_fontName.isEmpty())
            storeFont();
        // A '}' without an open group changes nothing.
        if (m_stack.empty())
            return;
        const Dest leaving = m_dest;
        m_char = m_stack.back().first;
        m_dest = m_stack.back().second;
        m_stack.pop_back();
        if (leaving == Dest::FontTable && m_dest != Dest::FontTable && !m_fontName.isEmpty())
            storeFont();
    }

    void storeFont()
    {
        QString name = m_fontName.trimmed();
        if (name.endsWith(u';'))
            name.chop(1);
        // The index is -1 until a \f is seen in the table; a name before that has no number and is
        // dropped.
        if (m_fontIndex >= 0)
            m_fonts[m_fontIndex] = name.trimmed();
        m_fontName.clear();
    }

    void controlWord()
    {
        ++m_at; // the backslash
        if (m_at >= m_in.size())
            return;
        const char c = m_in[m_at];
        // A backslash and one non-letter form a complete control symbol: no number and no
        // delimiting space follow it, so a space after it is text.
        if (!std::isalpha(uchar(c))) {
            ++m_at;
            switch (c) {
            case '\\':
            case '{':
            case '}':
                byte(uchar(c));
                break;
            case '\'': {
                bool ok = false;
                const int v = m_in.mid(m_at, 2).toInt(&ok, 16);
                // Both digits are consumed even if they are not hex, and then give no text. At the
                // end of the input this can step past it, which the loop's `<` test allows.
                m_at += 2;
                if (ok)
                    byte(uchar(v));
                break;
            }
            case '~':
                text(QString(QChar(0xa0)));
                break;
            case '-':
                break;
            case '_':
                text(QStringLiteral("-"));
                break;
            case '*':
                // Drops the rest of this group; the saved destination returns at its '}'.
                m_dest = Dest::Skip;
                break;
            case '\r':
            case '\n':
                paragraph();
                break;
            default:
                break;
            }
            return;
        }
        const qsizetype start = m_at;
        while (m_at < m_in.size() && std::isalpha(uchar(m_in[m_at])))
            ++m_at;
        const QByteArray word = m_in.mid(start, m_at - start);
        bool hasParam = false;
        int param = 0;
        const qsizetype numStart = m_at;
        if (m_at < m_in.size() && (m_in[m_at] == '-' || std::isdigit(uchar(m_in[m_at])))) {
            ++m_at;
            while (m_at < m_in.size() && std::isdigit(uchar(m_in[m_at])))
                ++m_at;
            // A lone '-' or a number too large for int fails to convert, and the word then counts
            // as having no number, with param 0.
            param = m_in.mid(numStart, m_at - numStart).toInt(&hasParam);
        }
        // One space after a control word only ends it. In "\b  x" the second space is text.
        if (m_at < m_in.size() && m_in[m_at] == ' ')
            ++m_at;
        apply(word, hasParam, param);
    }

    void apply(const QByteArray &w, bool hasParam, int n)
    {
        // A switch such as \b is on without a number or with a nonzero one; \b0 turns it off.
        const bool on = !hasParam || n != 0;
        // Words in a skipped group must not change formatting or start a destination; the closing
        // brace ends the skipping.
        if (m_dest == Dest::Skip)
            return;
        if (m_dest == Dest::FontTable) {
            // Words are compared whole, so \fnil and \fcharset238 do not pass for \f.
            if (w == "f") {
                if (n < 0 || n > kMaxFontIndex)
                    damaged(QStringLiteral("tabela de fonturi numeste fontul %1 (se accepta 0 - %2)").arg(n).arg(number(kMaxFontIndex)));
                else
                    m_fontIndex = n;
            }
            return;
        }
        if (m_dest == Dest::ColorTable) {
            if (w == "red")
                m_red = n;
            else if (w == "green")
                m_green = n;
            else if (w == "blue")
                m_blue = n;
            return;
        }
        if (w == "fonttbl") {
            m_dest = Dest::FontTable;
        } else if (w == "colortbl") {
            m_dest = Dest::ColorTable;
            m_colors.clear();
            // -1 marks a component not given, which lets byte() tell an empty entry from black.
            m_red = m_green = m_blue = -1;
        } else if (w == "stylesheet" || w == "info" || w == "pict" || w == "header" || w == "footer" ||
                   w == "headerl" || w == "headerr" || w == "footerl" || w == "footerr" || w == "object" ||
                   w == "field" || w == "fldinst" || w == "listtable" || w == "listoverridetable" ||
                   w == "generator" || w == "themedata" || w == "colorschememapping" || w == "latentstyles" ||
                   w == "rsidtbl" || w == "xmlnstbl" || w == "datastore" || w == "filetbl") {
            // Holds for the rest of the group, nested groups included, until endGroup() restores
            // the outer destination.
            m_dest = Dest::Skip;
        } else if (w == "ansicpg") {
            m_codepage = n;
        } else if (w == "par") {
            paragraph();
        } else if (w == "line") {
            text(QString(QChar::LineSeparator));
        } else if (w == "tab") {
            text(QStringLiteral("\t"));
        } else if (w == "u") {
            flushText();
            // Negative numbers are the upper half of the 16-bit range: -3 becomes 65533, U+FFFD.
            text(QString(QChar(char16_t(n < 0 ? n + 0x10000 : n))));
            m_toSkip = m_char.uc;
        } else if (w == "uc") {
            m_char.uc = n;
        } else if (w == "b") {
            flushText();
            m_char.bold = on;
        } else if (w == "i") {
            flushText();
            m_char.italic = on;
        } else if (w == "ul") {
            flushText();
            m_char.underline = on;
        } else if (w == "ulnone") {
            flushText();
            m_char.underline = false;
        } else if (w == "f") {
            flushText();
            m_char.font = n;
        } else if (w == "fs") {
            flushText();
            // Zero or a negative size falls back to 24 half-points, that is 12 points.
            m_char.halfPoints = n > 0 ? std::min(n, kMaxHalfPoints) : 24;
        } else if (w == "cf") {
            flushText();
            m_char.color = n;
        } else if (w == "plain") {
            flushText();
            // \plain resets the look of the text, while `uc` describes how the source is encoded
            // and has to survive it.
            const int uc = m_char.uc;
            m_char = CharState();
            m_char.uc = uc;
        } else if (w == "pard") {
            m_par = ParState();
        } else if (w == "ql") {
            m_par.align = Qt::AlignLeft;
        } else if (w == "qc") {
            m_par.align = Qt::AlignHCenter;
        } else if (w == "qr") {
            m_par.align = Qt::AlignRight;
        } else if (w == "qj") {
            m_par.align = Qt::AlignJustify;
        } else if (w == "li") {
            m_par.leftTwips = std::clamp(n, -kMaxTwips, kMaxTwips);
        } else if (w == "ri") {
            m_par.rightTwips = std::clamp(n, -kMaxTwips, kMaxTwips);
        } else if (w == "fi") {
            m_par.firstTwips = std::clamp(n, -kMaxTwips, kMaxTwips);
        } else if (w == "sb") {
            m_par.spaceBefore = std::clamp(n, -kMaxTwips, kMaxTwips);
        } else if (w == "sa") {
            m_par.spaceAfter = std::clamp(n, -kMaxTwips, kMaxTwips);
        } else if (w == "emdash") {
            text(QString(QChar(0x2014)));
        } else if (w == "endash") {
            text(QString(QChar(0x2013)));
        } else if (w == "bullet") {
            text(QString(QChar(0x2022)));
        } else if (w == "lquote") {
            text(QString(QChar(0x2018)));
        } else if (w == "rquote") {
            text(QString(QChar(0x2019)));
        } else if (w == "ldblquote") {
            text(QString(QChar(0x201c)));
        } else if (w == "rdblquote") {
            text(QString(QChar(0x201d)));
        }
    }

    void byte(uchar b)
    {
        if (m_toSkip > 0) {
            --m_toSkip;
            return;
        }
        if (m_dest == Dest::FontTable) {
            m_fontName += QChar(b);
            if (b == ';')
                storeFont();
            return;
        }
        if (m_dest == Dest::ColorTable) {
            // A semicolon ends an entry. In "{\colortbl;\red255\green0\blue0;}" the first gives an
            // invalid colour at index 0 and the second gives red at index 1, the one \cf1 selects.
            if (b == ';') {
                if (int(m_colors.size()) >= kMaxColors) {
                    damaged(QStringLiteral("tabela de culori are peste %1 de culori").arg(number(kMaxColors)));
                    return;
                }
                m_colors.push_back(m_red < 0 ? QColor() : QColor(m_red, m_green < 0 ? 0 : m_green, m_blue < 0 ? 0 : m_blue));
                m_red = m_green = m_blue = -1;
            }
            return;
        }
        if (m_dest != Dest::Text)
            return;
        m_pending += char(b);
    }

    void text(const QString &t)
    {
        if (m_toSkip > 0) {
            m_toSkip = 0;
        }
        if (m_dest != Dest::Text)
            return;
        // Bytes collected earlier stand before this character and must enter the document first.
        flushText();
        insert(t);
    }

    void flushText()
    {
        if (m_pending.isEmpty())
            return;
        // Bytes wait in m_pending until here so that the bytes of one UTF-8 character are decoded
        // together; each flush starts a new decoder. A code page the decoder does not know is read
        // as Latin-1.
        const QByteArray name = m_codepage == 65001 ? QByteArray("UTF-8") : "windows-" + QByteArray::number(m_codepage);
        QStringDecoder decode(name.constData());
        QString t = decode.isValid() ? decode(m_pending) : QString::fromLatin1(m_pending);
        m_pending.clear();
        insert(t);
    }

    void insert(const QString &t)
    {
        if (t.isEmpty() || !m_error.isEmpty())
            return;
        // The count runs on across calls, so a word cut up by formatting changes is still measured
        // whole.
        for (const QChar ch : t) {
            if (ch.isSpace())
                m_wordLength = 0;
            else if (++m_wordLength > kMaxWordLength) {
                damaged(QStringLiteral("are un cuvant de peste %1 de caractere").arg(number(kMaxWordLength)));
                return;
            }
        }
        applyParagraph();
        QTextCharFormat f;
        f.setFontWeight(m_char.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(m_char.italic);
        f.setFontUnderline(m_char.underline);
        f.setFontPointSize(m_char.halfPoints / 2.0);
        // A font number without a table entry sets no family, which leaves the document's default
        // font.
        if (const auto font = m_fonts.find(m_char.font); font != m_fonts.end() && !font->second.isEmpty())
            f.setFontFamilies({font->second});
        // Index 0, an index outside the table and an invalid entry leave the default text colour.
        if (m_char.color > 0 && m_char.color < int(m_colors.size()) && m_colors[size_t(m_char.color)].isValid())
            f.setForeground(m_colors[size_t(m_char.color)]);
        m_cursor.insertText(t, f);
    }

    // Sets the format of the block the cursor is in. It runs at each insertion and again at the
    // paragraph's end, so the last settings before \par win, even in an empty paragraph. 720 twips
    // become 36.
    void applyParagraph()
    {
        QTextBlockFormat b;
        b.setAlignment(m_par.align);
        b.setLeftMargin(m_par.leftTwips / 20.0);
        b.setRightMargin(m_par.rightTwips / 20.0);
        b.setTextIndent(m_par.firstTwips / 20.0);
        b.setTopMargin(m_par.spaceBefore / 20.0);
        b.setBottomMargin(m_par.spaceAfter / 20.0);
        m_cursor.setBlockFormat(b);
    }

    void paragraph()
    {
        if (m_dest != Dest::Text)
            return;
        flushText();
        applyParagraph();
        QTextCharFormat f;
        f.setFontPointSize(m_char.halfPoints / 2.0);
        // The new block starts with a plain format and gets its own from applyParagraph(). The
        // character format carries the size, so an empty paragraph keeps its height.
        m_cursor.insertBlock(QTextBlockFormat(), f);
        m_wordLength = 0;
    }

    const QByteArray &m_in;
    QTextDocument &m_doc;
    QTextCursor m_cursor;
    qsizetype m_at = 0;
    CharState m_char;
    ParState m_par;
    Dest m_dest = Dest::Text;
    std::vector<std::pair<CharState, Dest>> m_stack;
    std::map<int, QString> m_fonts;
    std::vector<QColor> m_colors;
    QString m_fontName;
    int m_fontIndex = -1;
    int m_red = -1, m_green = -1, m_blue = -1;
    int m_codepage = 1250;
    int m_toSkip = 0;
    QByteArray m_pending;
    bool m_first = true;
    int m_wordLength = 0;
    QString m_error;
};

} // namespace

bool readRtf(const QByteArray &rtf, QTextDocument &document, QString *error)
{
    Reader r(rtf, document);
    const bool ok = r.run();
    if (error)
        *error = ok ? QString() : r.error().isEmpty() ? QStringLiteral("Documentul nu este un document RTF.") : r.error();
    // Removes what was inserted before the damage was found; an empty reason means that the reader
    // never touched the document.
    if (!ok && !r.error().isEmpty())
        document.clear();
    return ok;
}

bool readRtfFile(const QString &path, QTextDocument &document, QString *error)
{
    const zv::rtl::FileRead file = zv::rtl::readBoundedFile(path, zv::rtl::kMaxTemplateBytes);
    if (!file.ok()) {
        if (error)
            *error = file.error;
        return false;
    }
    return readRtf(file.bytes, document, error);
}

} // namespace zv::rtf
