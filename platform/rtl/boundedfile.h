#pragma once

// Files that come from outside the program (templates, record files of older programs, imports,
// hand-off files, layouts) are read whole only when they are plain files of a sensible size: a
// link to a device such as /dev/zero, a folder or a pipe would be read until memory runs out,
// and a file far larger than any real one of its kind is damaged or hostile. Both are refused,
// with a message in Romanian, before a byte is read.

#include <QByteArray>
#include <QString>

namespace zv::rtl {

/// The bounds of the program's readers, by kind of file.
inline constexpr qint64 kKilobyte = 1024;
inline constexpr qint64 kMegabyte = 1024 * kKilobyte;
inline constexpr qint64 kMaxTemplateBytes = 32 * kMegabyte;   ///< RTF templates and filled documents
inline constexpr qint64 kMaxRecordFileBytes = 256 * kMegabyte; ///< record files of older programs, DBF data
inline constexpr qint64 kMaxTextFileBytes = 64 * kMegabyte;   ///< CSV imports, scripts, layouts, settings
inline constexpr qint64 kMaxHandOffBytes = 1 * kMegabyte;      ///< the form printers' hand-off files
inline constexpr qint64 kMaxImageBytes = 16 * kMegabyte;      ///< logos, photographs

/// What was read: the bytes, or the reason nothing was.
struct FileRead {
    QByteArray bytes;
    QString error; ///< empty when the file was read
    bool ok() const { return error.isEmpty(); }
};

/// Empty when `path` names a regular file (after following links) of at most `maxBytes`, else
/// the message that refuses it.
QString boundedFileError(const QString &path, qint64 maxBytes);

/// The whole file at `path` when it is a regular file of at most `maxBytes` bytes (checked before
/// reading, and again while reading, for a file that grows meanwhile).
FileRead readBoundedFile(const QString &path, qint64 maxBytes);

} // namespace zv::rtl
