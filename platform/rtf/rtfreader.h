#pragma once

// Reading RTF into a QTextDocument: the part of RTF our templates and our writer use
// (paragraphs, bold, italic, underline, the font and colour tables, sizes, alignment, indents,
// tabs, line breaks, `\'hh` in the document's ANSI code page and `\uN`). Groups the reader does
// not know (`\*` destinations, pictures, the information group) are skipped with their text.

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace zv::rtf {

/// Replaces the document's content with the RTF's. Returns false (the document left with
/// what was read) when `rtf` does not start as an RTF document.
bool readRtf(const QByteArray &rtf, QTextDocument &document);

/// The RTF file at `path` read into the document; false when the file cannot be read or is
/// not RTF.
bool readRtfFile(const QString &path, QTextDocument &document);

} // namespace zv::rtf
