/*
 * Loads, edits and saves an XML settings tree whose values sit in the `valoare` attribute of
 * elements addressed by slash-separated paths. Paths start below the root element, whose name is
 * not part of them. `load` and `share` both set the document and the path that `save` writes to.
 * Copies of a QDomDocument share one tree, so after `share` an edit here also shows in the other
 * holder's document.
 */
#include "settingsdocument.h"

#include <boundedfile.h>

#include <xmldepth.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace zv::shell {

// Follows the first child of each name: "a/b" takes the first `a`, then its first `b`. Empty parts
// are skipped, so an empty path returns `parent` itself, and a missing step gives a null element.
QDomElement childAt(const QDomElement &parent, const QString &path)
{
    QDomElement e = parent;
    for (const QString &name : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (e.isNull())
            break;
        e = e.firstChildElement(name);
    }
    return e;
}

bool SettingsDocument::load(const QString &path, QString *error)
{
    // The path is kept even when loading fails, while `m_doc` changes only after a successful
    // parse.
    m_path = path;
    const zv::rtl::FileRead f = zv::rtl::readBoundedFile(path, zv::rtl::kMaxTextFileBytes);
    if (!f.ok()) {
        if (error)
            *error = f.error;
        return false;
    }
    const QByteArray &bytes = f.bytes;
    // Runs before the parser, so a document nested too deeply is refused before a tree is built
    // from it.
    if (const QString deep = zv::rtl::xmlNestingError(bytes, QFileInfo(path).fileName()); !deep.isEmpty()) {
        if (error)
            *error = deep;
        return false;
    }
    QDomDocument doc;
    QString message;
    int line = 0, column = 0;
    if (!doc.setContent(bytes, &message, &line, &column)) {
        if (error)
            *error = QStringLiteral("%1 (%2:%3)").arg(message).arg(line).arg(column);
        return false;
    }
    m_doc = doc;
    return true;
}

void SettingsDocument::share(const QDomDocument &doc, const QString &path)
{
    m_doc = doc;
    m_path = path;
}

bool SettingsDocument::save(QString *error) const
{
    // This refusal leaves `error` untouched.
    if (m_path.isEmpty() || m_doc.isNull())
        return false;
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    f.write(m_doc.toByteArray(2));
    // QSaveFile writes to a temporary file and replaces the target only here. An earlier write
    // error also makes the commit fail, which is why `write` is not checked.
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

QDomElement SettingsDocument::element(const QString &path) const
{
    return childAt(m_doc.documentElement(), path);
}

QString SettingsDocument::value(const QString &path, const QString &fallback) const
{
    const QDomElement e = element(path);
    return e.isNull() ? fallback : e.attribute(QStringLiteral("valoare"), fallback);
}

int SettingsDocument::intValue(const QString &path, int fallback) const
{
    bool ok = false;
    // " 7 " gives 7, while "7a" or an empty text gives the fallback.
    const int v = value(path).trimmed().toInt(&ok);
    return ok ? v : fallback;
}

void SettingsDocument::setValue(const QString &path, const QString &value)
{
    // An empty document gets its root first, so values can be set without a loaded file.
    if (m_doc.documentElement().isNull())
        m_doc.appendChild(m_doc.createElement(QStringLiteral("setari")));
    QDomElement e = m_doc.documentElement();
    for (const QString &name : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        QDomElement next = e.firstChildElement(name);
        // Missing elements are created along the way; existing ones are reused.
        if (next.isNull())
            next = e.appendChild(m_doc.createElement(name)).toElement();
        e = next;
    }
    e.setAttribute(QStringLiteral("valoare"), value);
}

QString SettingsDocument::text(const QString &path) const
{
    const QDomElement e = element(path);
    return e.isNull() ? QString() : e.text();
}

} // namespace zv::shell
