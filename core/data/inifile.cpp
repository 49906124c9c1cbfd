#include "inifile.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>

IniFile::IniFile(const QString &path) : m_path(path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    const QByteArray raw = f.readAll();
    // app.ini of older installations is in the Windows code page; UTF-8 when it decodes as such.
    QString text = QString::fromUtf8(raw);
    if (text.contains(QChar::ReplacementCharacter))
        text = QString::fromLatin1(raw);
    Section *current = nullptr;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            m_sections.append({line.mid(1, line.size() - 2).trimmed(), {}});
            current = &m_sections.last();
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0 || !current)
            continue;
        current->entries.append({line.left(eq).trimmed(), line.mid(eq + 1).trimmed()});
    }
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    for (const Section &s : m_sections) {
        if (s.name.compare(section, Qt::CaseInsensitive) != 0)
            continue;
        for (const auto &e : s.entries)
            if (e.first.compare(key, Qt::CaseInsensitive) == 0)
                return e.second;
    }
    return defaultValue;
}

bool IniFile::hasKey(const QString &section, const QString &key) const
{
    const QString none = QStringLiteral("\x01");
    return readString(section, key, none) != none;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    for (Section &s : m_sections) {
        if (s.name.compare(section, Qt::CaseInsensitive) != 0)
            continue;
        for (auto &e : s.entries)
            if (e.first.compare(key, Qt::CaseInsensitive) == 0) {
                e.second = value;
                return;
            }
        s.entries.append({key, value});
        return;
    }
    m_sections.append({section, {{key, value}}});
}

bool IniFile::save(QString *errorString) const
{
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) {
        if (errorString)
            *errorString = f.errorString();
        return false;
    }
    QTextStream out(&f);
    for (const Section &s : m_sections) {
        out << '[' << s.name << "]\n";
        for (const auto &e : s.entries)
            out << e.first << '=' << e.second << '\n';
        out << '\n';
    }
    out.flush();
    if (!f.commit()) {
        if (errorString)
            *errorString = f.errorString();
        return false;
    }
    return true;
}
