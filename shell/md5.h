#pragma once

// MD5 message digest (RFC 1321), fed incrementally while a file arrives in chunks.

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace zv::shell {

/// The running state of one digest: bit length (low word first), the four state words and the
/// bytes that wait for a whole 64-byte block.
struct MD5Context {
    std::uint32_t count[2];
    std::uint32_t state[4];
    std::uint8_t buffer[64];
};

void MD5Init(MD5Context &context);
/// Adds `length` bytes; a count of 0 or less adds nothing.
void MD5Update(MD5Context &context, const void *data, std::int32_t length);
/// Pads, appends the bit length and writes the 16-byte digest.
void MD5Final(MD5Context &context, std::uint8_t digest[16]);
/// The block function on the context's state.
void MD5Transform(MD5Context &context, const std::uint8_t block[64]);

/// The digest as 32 upper-case hexadecimal digits, in digest order.
QString md5Text(const std::uint8_t digest[16]);
/// The digest text of a whole byte array.
QString md5Text(const QByteArray &data);

} // namespace zv::shell
