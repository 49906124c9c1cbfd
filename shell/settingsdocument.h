#pragma once

// The settings document zovirav.xml: elements found by name, child by child, from the root element;
// values in their `valoare` attribute. Saved atomically when the program ends.

#include <QDomDocument>
#include <QString>

namespace zv::shell {

class SettingsDocument {
public:
    /// Reads `path`; false (with the reason in `error`) when it is missing or not well-formed.
    bool load(const QString &path, QString *error = nullptr);
    /// Works on `doc` (shared, not copied: the main data module keeps the same document) and saves
    /// it to `path`.
    void share(const QDomDocument &doc, const QString &path);
    /// Writes the document back to the file it came from, through a temporary file.
    bool save(QString *error = nullptr) const;
    const QString &path() const { return m_path; }

    /// The element at `path` ("informatiiutilizator/gazda") under the root, null when missing.
    QDomElement element(const QString &path) const;
    /// Attribute `valoare` of the element at `path`; `fallback` when the element is missing.
    QString value(const QString &path, const QString &fallback = {}) const;
    int intValue(const QString &path, int fallback = 0) const;
    /// Sets `valoare`, creating the elements of the path that are missing.
    void setValue(const QString &path, const QString &value);
    /// The text of the element at `path` (a script), empty when missing.
    QString text(const QString &path) const;

    QDomDocument &document() { return m_doc; }

private:
    QDomDocument m_doc;
    QString m_path;
};

/// The child element of `parent` at the relative `path`, null when one name is missing.
QDomElement childAt(const QDomElement &parent, const QString &path);

} // namespace zv::shell
