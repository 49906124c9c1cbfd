#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

/// A small reader and writer of Windows-style ini files (`[section]`, `key=value`), as the
/// program's app.ini is written. Sections and keys compare case-insensitively; values are kept
/// as written (no quoting, escapes or list syntax: "C:\Plati\ordine" stays as it is). A save
/// writes the file back as it was read, line by line: its comments, blank lines, order, line
/// endings (CR LF or LF) and encoding (UTF-8, or the Windows code page of an older file) stay;
/// only the lines of the values written change, and new keys go at the end of their section.
class IniFile {
public:
    /// Reads the file; a missing or unreadable file gives an empty document.
    explicit IniFile(const QString &path);

    QString readString(const QString &section, const QString &key, const QString &defaultValue) const;
    /// A whole number between `min` and `max`: the default when the key is missing; a value that
    /// is no such number also gives the default, with the problem (naming the file, the section
    /// and the key) in `problem` when given.
    int readInteger(const QString &section, const QString &key, int defaultValue, int min, int max,
                    QString *problem = nullptr) const;
    void writeString(const QString &section, const QString &key, const QString &value);
    /// Takes the key's line out (nothing when it is missing).
    void removeKey(const QString &section, const QString &key);
    bool hasKey(const QString &section, const QString &key) const;
    /// Writes the document back atomically; false (with the reason in `errorString`) on failure.
    bool save(QString *errorString = nullptr) const;

    const QString &path() const { return m_path; }

private:
    /// The line of `key` in `section`, if any.
    std::optional<qsizetype> find(const QString &section, const QString &key) const;
    /// The text of the line's value (blanks around it left out).
    static QString lineValue(const QString &line);

    QString m_path;
    QStringList m_lines;
    QString m_lineEnd = QStringLiteral("\r\n");
    bool m_finalLineEnd = true;
    enum class Encoding { Utf8, Windows1250, Latin1 } m_encoding = Encoding::Utf8;
};
