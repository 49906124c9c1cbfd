#pragma once

#include <QList>
#include <QPair>
#include <QString>

/// A small reader and writer of Windows-style ini files (`[section]`, `key=value`), as the
/// program's app.ini is written. Sections and keys compare case-insensitively; values are kept
/// as written (no quoting or list syntax); the order of sections and keys is kept on save.
class IniFile {
public:
    /// Reads the file; a missing or unreadable file gives an empty document.
    explicit IniFile(const QString &path);

    QString readString(const QString &section, const QString &key, const QString &defaultValue) const;
    void writeString(const QString &section, const QString &key, const QString &value);
    bool hasKey(const QString &section, const QString &key) const;
    /// Writes the document back atomically; false (with the reason in `errorString`) on failure.
    bool save(QString *errorString = nullptr) const;

private:
    struct Section {
        QString name;
        QList<QPair<QString, QString>> entries;
    };
    QString m_path;
    QList<Section> m_sections;
};
