/*
 * Computes MD5 digests through QCryptographicHash; the caller's context owns the hash object from
 * the first init or update until the final call releases it.
 */
#include "md5.h"

#include <cstring>

namespace zv::shell {

void MD5Init(MD5Context &context)
{
    context.hash = std::make_unique<QCryptographicHash>(QCryptographicHash::Md5);
}

void MD5Update(MD5Context &context, const void *data, std::int32_t length)
{
    if (length <= 0)
        return;
    // A context never initialised, or already finished, starts a new digest here.
    if (!context.hash)
        MD5Init(context);
    context.hash->addData(QByteArrayView(static_cast<const char *>(data), length));
}

void MD5Final(MD5Context &context, std::uint8_t digest[16])
{
    // Finishing a context that has no hash gives the digest of empty input.
    if (!context.hash)
        MD5Init(context);
    const QByteArray result = context.hash->result();
    std::memcpy(digest, result.constData(), 16);
    context.hash.reset();
}

QString md5Text(const std::uint8_t digest[16])
{
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(digest), 16).toHex().toUpper());
}

QString md5Text(const QByteArray &data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex().toUpper());
}

} // namespace zv::shell
