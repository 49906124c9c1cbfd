#pragma once

// Texts written for outside parties in the program's single-byte Windows code page.

#include <QByteArray>
#include <QString>

namespace zv::rtl {

/// The Romanian letters with a comma below (Ș ș Ț ț), which Windows-1250 lacks, as the ones with
/// a cedilla (Ş ş Ţ ţ) that it has.
QString withCedillas(QString text);

/// The text in Windows-1250, without a byte-order mark, the letters with a comma below written
/// with a cedilla; `ok` (when given) turns false when a character has no place in the code page
/// (it is then written as "?").
QByteArray toWindows1250(const QString &text, bool *ok = nullptr);

} // namespace zv::rtl
