/*
 * Loads an ini file into a list of lines, reads and changes values on those lines, and writes them
 * back. The constructor settles the encoding, the line ending and whether the last line was ended,
 * and save() rebuilds the bytes from these. Look-ups go through find(), which scans the lines
 * anew, so there is no index to keep in step when writeString() or removeKey() shifts them.
 * Changes stay in memory until save() is called.
 */
#include "inifile.h"

#include <boundedfile.h>

#include <codepage.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

bool isSection(const QString &trimmed) { return trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']')); }
bool isComment(const QString &trimmed)
{
    return trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#'));
}
QString sectionName(const QString &trimmed) { return trimmed.mid(1, trimmed.size() - 2).trimmed(); }
QString keyOf(const QString &line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    // A line with no `=`, or with `=` as its first character, has no key; find() skips it.
    return eq <= 0 ? QString() : line.left(eq).trimmed();
}

} // namespace

IniFile::IniFile(const QString &path) : m_path(path)
{
    const zv::rtl::FileRead f = zv::rtl::readBoundedFile(path, zv::rtl::kMaxTextFileBytes);
    // After a failed read the document has no lines and keeps the defaults: UTF-8, CR LF and a
    // final line end.
    if (!f.ok())
        return;
    const QByteArray &raw = f.bytes;
    // app.ini of older installations is in the Windows code page (1250 for Romanian); UTF-8
    // when it decodes as such. The code page is kept only when it gives back the same bytes.
    QString text;
    {
        QStringDecoder utf8(QStringDecoder::Utf8);
        text = utf8(raw);
        // UTF-8 is tried first because accented text in a single-byte code page seldom forms valid
        // UTF-8. A plain ASCII file passes here and stays UTF-8.
        if (utf8.hasError()) {
            QStringDecoder cp1250("windows-1250");
            QStringEncoder back("windows-1250");
            QString decoded;
            if (cp1250.isValid() && back.isValid()) {
                decoded = cp1250(raw);
                const QByteArray again = back(decoded);
                if (cp1250.hasError() || back.hasError() || again != raw)
                    decoded.clear();
            }
            // A null `decoded` tells that the code page is not available or that the round trip
            // failed; clear() above makes it null.
            if (!decoded.isNull() || raw.isEmpty()) {
                text = decoded;
                m_encoding = Encoding::Windows1250;
            } else {
                // Latin-1 gives each byte the character of the same number, so lines that are not
                // changed go back to the same bytes in save().
                text = QString::fromLatin1(raw);
                m_encoding = Encoding::Latin1;
            }
        }
    }
    // LF is taken only when the text has no CR LF at all; a text without line breaks keeps the
    // default CR LF.
    if (!text.contains(QLatin1String("\r\n")) && text.contains(QLatin1Char('\n')))
        m_lineEnd = QStringLiteral("\n");
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // The last line end is remembered apart and cut off: "a\nb\n" becomes the two lines "a" and
    // "b", not three with an empty one.
    m_finalLineEnd = text.isEmpty() || text.endsWith(QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    if (!text.isEmpty())
        m_lines = text.split(QLatin1Char('\n'));
}

QString IniFile::lineValue(const QString &line)
{
    // Cuts at the first `=`, so `a=b=c` has the value `b=c`. The line must be one that find()
    // gave, which has an `=`.
    return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
}

std::optional<qsizetype> IniFile::find(const QString &section, const QString &key) const
{
    // Keys above the first heading belong to no section and are not found. A section that appears
    // twice is searched in both places, and the first matching line wins.
    bool inside = false;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QString t = m_lines[i].trimmed();
        if (isSection(t)) {
            inside = sectionName(t).compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        // The last test keeps an empty `key` argument from matching a line without a key.
        if (inside && !isComment(t) && keyOf(t).compare(key, Qt::CaseInsensitive) == 0 && !keyOf(t).isEmpty())
            return i;
    }
    return std::nullopt;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const std::optional<qsizetype> line = find(section, key);
    return line ? lineValue(m_lines[*line]) : defaultValue;
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue, int min, int max,
                         QString *problem) const
{
    const std::optional<qsizetype> line = find(section, key);
    if (!line)
        return defaultValue;
    const QString text = lineValue(m_lines[*line]);
    bool ok = false;
    const int value = text.toInt(&ok);
    // With `min` 1 and `max` 12, "12" is returned, while "13", "abc" and an empty value give the
    // default and a problem. The default itself is not checked against the range.
    if (ok && value >= min && value <= max)
        return value;
    if (problem)
        *problem = QStringLiteral("%1, [%2] %3: '%4' nu este un numar intreg intre %5 si %6; se foloseste %7.")
                       .arg(QFileInfo(m_path).fileName(), section, key, text)
                       .arg(min)
                       .arg(max)
                       .arg(defaultValue);
    return defaultValue;
}

bool IniFile::hasKey(const QString &section, const QString &key) const { return find(section, key).has_value(); }

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    if (const std::optional<qsizetype> line = find(section, key)) {
        // The key keeps its spelling and what stands before the value.
        const QString old = m_lines[*line];
        // Blanks after the `=` go with the old value: `Luna = 3` set to 4 becomes `Luna =4`.
        m_lines[*line] = old.left(old.indexOf(QLatin1Char('=')) + 1) + value;
        return;
    }
    // A new key goes after the last key of its section (before the blank lines that end it).
    qsizetype insertAt = -1;
    bool inside = false;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QString t = m_lines[i].trimmed();
        if (isSection(t)) {
            if (inside)
                break;
            inside = sectionName(t).compare(section, Qt::CaseInsensitive) == 0;
            if (inside)
                insertAt = i + 1;
            continue;
        }
        // Comment lines move the place on too. In `[A]`, `x=1`, a blank line and `[B]`, insertAt
        // is 1, then 2, and the new key lands before the blank line.
        if (inside && !t.isEmpty())
            insertAt = i + 1;
    }
    if (insertAt >= 0) {
        m_lines.insert(insertAt, key + QLatin1Char('=') + value);
        return;
    }
    // A new section is set off by one blank line, unless the document is empty or already ends
    // with one.
    if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty())
        m_lines.append(QString());
    m_lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
    m_lines.append(key + QLatin1Char('=') + value);
}

void IniFile::removeKey(const QString &section, const QString &key)
{
    if (const std::optional<qsizetype> line = find(section, key))
        m_lines.removeAt(*line);
}

bool IniFile::save(QString *errorString) const
{
    QString text = m_lines.join(m_lineEnd);
    if (m_finalLineEnd && !m_lines.isEmpty())
        text += m_lineEnd;
    QByteArray bytes;
    switch (m_encoding) {
    case Encoding::Utf8: bytes = text.toUtf8(); break;
    case Encoding::Latin1: bytes = text.toLatin1(); break;
    case Encoding::Windows1250: bytes = zv::rtl::toWindows1250(text); break;
    }
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (errorString)
            *errorString = f.errorString();
        return false;
    }
    // The result is not tested here because QSaveFile remembers a failed write and commit() then
    // returns false, leaving the old file in place.
    f.write(bytes);
    if (!f.commit()) {
        if (errorString)
            *errorString = f.errorString();
        return false;
    }
    return true;
}
