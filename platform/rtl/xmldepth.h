#pragma once

// The settings, update and payslip-layout documents nest a handful of levels; a document nested
// thousands deep (broken or hostile) would take the parsers minutes and the stack. It is refused
// before it is parsed.

#include <QByteArray>
#include <QString>

namespace zv::rtl {

/// The deepest nesting of elements a document of the program may have.
inline constexpr int kMaxXmlDepth = 256;

/// Empty when `xml` nests its elements at most `maxDepth` deep (a document that is not well
/// formed is left to its parser to report), else the message that refuses it, naming `name`.
QString xmlNestingError(const QByteArray &xml, const QString &name, int maxDepth = kMaxXmlDepth);

} // namespace zv::rtl
