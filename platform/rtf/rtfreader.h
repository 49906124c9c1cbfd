#pragma once

// Reading RTF into a QTextDocument: the part of RTF our templates and our writer use
// (paragraphs, bold, italic, underline, the font and colour tables, sizes, alignment, indents,
// tabs, line breaks, `\'hh` in the document's ANSI code page and `\uN`). Groups the reader does
// not know (`\*` destinations, pictures, the information group) are skipped with their text.

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace zv::rtf {

/// Replaces the document's content with the RTF's. Returns false when `rtf` does not start as an
/// RTF document (the document left as it was) or is damaged past the reader's bounds (a font,
/// colour or nesting beyond them, a word of more than 10,000 characters: the document left
/// empty); `error`, when given, gets the reason in Romanian.
bool readRtf(const QByteArray &rtf, QTextDocument &document, QString *error = nullptr);

/// The RTF file at `path` read into the document; false when the file is not a regular file of
/// at most `zv::rtl::kMaxTemplateBytes`, cannot be read, is not RTF or is damaged.
bool readRtfFile(const QString &path, QTextDocument &document, QString *error = nullptr);

} // namespace zv::rtf
