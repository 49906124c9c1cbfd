#pragma once

// The log for support: one file (zovirav.log in the user's data folder) that tells what the
// program did when a clerk reports a fault: its version, the server, user and company opened,
// every error a message box showed with the window it came from, the server's error text, and
// Qt's own warnings. Never a password: `logLine` blanks the values of password=... and of
// PGPASSWORD=... in what it is given. The file is kept to `maxBytes`: when it grows past them it
// becomes zovirav.log.1 (the older one dropped) and a new file begins.

#include <QString>

#include <cstdint>

namespace zv::rtl {

/// Starts the log in `path` (usually dataFolder()/zovirav.log) and routes Qt's messages
/// (qWarning, qCritical, qFatal) to it as well as to standard error. An empty path stops it.
void startSupportLog(const QString &path, std::int64_t maxBytes = 4 * 1024 * 1024);
/// The log's file, empty when it was not started.
QString supportLogPath();
/// Appends one line, stamped with the date and time and `kind` ("INFO", "EROARE", "SQL", "QT").
/// Does nothing when the log was not started.
void logLine(const QString &kind, const QString &text);
/// `text` with the values of password=..., PGPASSWORD=... and parola=... blanked.
QString withoutSecrets(const QString &text);

} // namespace zv::rtl
