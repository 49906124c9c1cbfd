#pragma once

// The free closing text printed under statements, lists and payslips: the file text_stat.txt of
// the working folder, which the administration writes.

#include <QString>

namespace zv::core {

/// The text of a closing-text file as the statements read it: its lines, each followed by CR LF
/// (a last line without a line end counts as a line); the empty text for a missing or
/// unreadable file.
QString CitesteTextStat(const QString &path);

} // namespace zv::core
