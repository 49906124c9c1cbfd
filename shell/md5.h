#pragma once

// MD5 message digest (RFC 1321), fed incrementally while a file arrives in chunks; Qt's
// QCryptographicHash computes it.

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

#include <cstdint>
#include <memory>

namespace zv::shell {

/// The running state of one digest.
struct MD5Context {
    std::unique_ptr<QCryptographicHash> hash;
};

void MD5Init(MD5Context &context);
/// Adds `length` bytes; a count of 0 or less adds nothing.
void MD5Update(MD5Context &context, const void *data, std::int32_t length);
/// Writes the 16-byte digest of what was added and ends the context (MD5Init starts it again).
void MD5Final(MD5Context &context, std::uint8_t digest[16]);

/// The digest as 32 upper-case hexadecimal digits, in digest order.
QString md5Text(const std::uint8_t digest[16]);
/// The digest text of a whole byte array.
QString md5Text(const QByteArray &data);

} // namespace zv::shell
