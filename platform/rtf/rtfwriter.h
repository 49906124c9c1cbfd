#pragma once

// Writing a QTextDocument as RTF, in the part of RTF that rtfreader reads: paragraphs with
// their alignment and indents, bold, italic, underline, fonts, sizes, colours, tabs and line
// breaks; letters beyond ASCII as `\'hh` in Windows-1250 or `\uN`.

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace zv::rtf {

QByteArray writeRtf(const QTextDocument &document);

/// Writes the document to `path`, replacing the file; false when it cannot be written.
bool writeRtfFile(const QTextDocument &document, const QString &path);

} // namespace zv::rtf
