#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace zv::layoutprint {

/// An element of a layout file: its attributes and child elements (text, comments and
/// processing instructions are not kept).
struct LayoutElement {
    QString name;
    QHash<QString, QString> attributes;
    std::vector<std::unique_ptr<LayoutElement>> children;

    bool has(const QString &attribute) const { return attributes.contains(attribute); }
    /// Present: the attribute exists and its value is not blank (characters 0 to 32 only).
    bool present(const QString &attribute) const;
};

/// Reads a layout file; null when the file is missing, unreadable or not well-formed XML.
std::unique_ptr<LayoutElement> loadLayoutFile(const QString &path);
/// The same from the bytes of a file.
std::unique_ptr<LayoutElement> parseLayout(const QByteArray &xml);

} // namespace zv::layoutprint
