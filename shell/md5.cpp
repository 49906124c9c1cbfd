#include "md5.h"

#include <cstring>

namespace zv::shell {

namespace {

constexpr std::uint32_t F(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return (x & y) | (~x & z); }
constexpr std::uint32_t G(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return (x & z) | (y & ~z); }
constexpr std::uint32_t H(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return x ^ y ^ z; }
constexpr std::uint32_t I(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return y ^ (x | ~z); }
constexpr std::uint32_t rotl(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

template<std::uint32_t (*Fn)(std::uint32_t, std::uint32_t, std::uint32_t)>
void step(std::uint32_t &a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t x, int s,
          std::uint32_t ac)
{
    a += Fn(b, c, d) + x + ac;
    a = rotl(a, s) + b;
}

void encode(std::uint8_t *out, const std::uint32_t *in, int bytes)
{
    for (int i = 0, j = 0; j < bytes; ++i, j += 4) {
        out[j] = std::uint8_t(in[i]);
        out[j + 1] = std::uint8_t(in[i] >> 8);
        out[j + 2] = std::uint8_t(in[i] >> 16);
        out[j + 3] = std::uint8_t(in[i] >> 24);
    }
}

} // namespace

void MD5Init(MD5Context &context)
{
    context.count[0] = context.count[1] = 0;
    context.state[0] = 0x67452301;
    context.state[1] = 0xefcdab89;
    context.state[2] = 0x98badcfe;
    context.state[3] = 0x10325476;
    std::memset(context.buffer, 0, sizeof context.buffer);
}

void MD5Transform(MD5Context &context, const std::uint8_t block[64])
{
    std::uint32_t a = context.state[0], b = context.state[1], c = context.state[2], d = context.state[3];
    std::uint32_t x[16];
    for (int i = 0; i < 16; ++i)
        x[i] = std::uint32_t(block[i * 4]) | (std::uint32_t(block[i * 4 + 1]) << 8) |
               (std::uint32_t(block[i * 4 + 2]) << 16) | (std::uint32_t(block[i * 4 + 3]) << 24);

    step<F>(a, b, c, d, x[0], 7, 0xd76aa478);   step<F>(d, a, b, c, x[1], 12, 0xe8c7b756);
    step<F>(c, d, a, b, x[2], 17, 0x242070db);  step<F>(b, c, d, a, x[3], 22, 0xc1bdceee);
    step<F>(a, b, c, d, x[4], 7, 0xf57c0faf);   step<F>(d, a, b, c, x[5], 12, 0x4787c62a);
    step<F>(c, d, a, b, x[6], 17, 0xa8304613);  step<F>(b, c, d, a, x[7], 22, 0xfd469501);
    step<F>(a, b, c, d, x[8], 7, 0x698098d8);   step<F>(d, a, b, c, x[9], 12, 0x8b44f7af);
    step<F>(c, d, a, b, x[10], 17, 0xffff5bb1); step<F>(b, c, d, a, x[11], 22, 0x895cd7be);
    step<F>(a, b, c, d, x[12], 7, 0x6b901122);  step<F>(d, a, b, c, x[13], 12, 0xfd987193);
    step<F>(c, d, a, b, x[14], 17, 0xa679438e); step<F>(b, c, d, a, x[15], 22, 0x49b40821);

    step<G>(a, b, c, d, x[1], 5, 0xf61e2562);   step<G>(d, a, b, c, x[6], 9, 0xc040b340);
    step<G>(c, d, a, b, x[11], 14, 0x265e5a51); step<G>(b, c, d, a, x[0], 20, 0xe9b6c7aa);
    step<G>(a, b, c, d, x[5], 5, 0xd62f105d);   step<G>(d, a, b, c, x[10], 9, 0x02441453);
    step<G>(c, d, a, b, x[15], 14, 0xd8a1e681); step<G>(b, c, d, a, x[4], 20, 0xe7d3fbc8);
    step<G>(a, b, c, d, x[9], 5, 0x21e1cde6);   step<G>(d, a, b, c, x[14], 9, 0xc33707d6);
    step<G>(c, d, a, b, x[3], 14, 0xf4d50d87);  step<G>(b, c, d, a, x[8], 20, 0x455a14ed);
    step<G>(a, b, c, d, x[13], 5, 0xa9e3e905);  step<G>(d, a, b, c, x[2], 9, 0xfcefa3f8);
    step<G>(c, d, a, b, x[7], 14, 0x676f02d9);  step<G>(b, c, d, a, x[12], 20, 0x8d2a4c8a);

    step<H>(a, b, c, d, x[5], 4, 0xfffa3942);   step<H>(d, a, b, c, x[8], 11, 0x8771f681);
    step<H>(c, d, a, b, x[11], 16, 0x6d9d6122); step<H>(b, c, d, a, x[14], 23, 0xfde5380c);
    step<H>(a, b, c, d, x[1], 4, 0xa4beea44);   step<H>(d, a, b, c, x[4], 11, 0x4bdecfa9);
    step<H>(c, d, a, b, x[7], 16, 0xf6bb4b60);  step<H>(b, c, d, a, x[10], 23, 0xbebfbc70);
    step<H>(a, b, c, d, x[13], 4, 0x289b7ec6);  step<H>(d, a, b, c, x[0], 11, 0xeaa127fa);
    step<H>(c, d, a, b, x[3], 16, 0xd4ef3085);  step<H>(b, c, d, a, x[6], 23, 0x04881d05);
    step<H>(a, b, c, d, x[9], 4, 0xd9d4d039);   step<H>(d, a, b, c, x[12], 11, 0xe6db99e5);
    step<H>(c, d, a, b, x[15], 16, 0x1fa27cf8); step<H>(b, c, d, a, x[2], 23, 0xc4ac5665);

    step<I>(a, b, c, d, x[0], 6, 0xf4292244);   step<I>(d, a, b, c, x[7], 10, 0x432aff97);
    step<I>(c, d, a, b, x[14], 15, 0xab9423a7); step<I>(b, c, d, a, x[5], 21, 0xfc93a039);
    step<I>(a, b, c, d, x[12], 6, 0x655b59c3);  step<I>(d, a, b, c, x[3], 10, 0x8f0ccc92);
    step<I>(c, d, a, b, x[10], 15, 0xffeff47d); step<I>(b, c, d, a, x[1], 21, 0x85845dd1);
    step<I>(a, b, c, d, x[8], 6, 0x6fa87e4f);   step<I>(d, a, b, c, x[15], 10, 0xfe2ce6e0);
    step<I>(c, d, a, b, x[6], 15, 0xa3014314);  step<I>(b, c, d, a, x[13], 21, 0x4e0811a1);
    step<I>(a, b, c, d, x[4], 6, 0xf7537e82);   step<I>(d, a, b, c, x[11], 10, 0xbd3af235);
    step<I>(c, d, a, b, x[2], 15, 0x2ad7d2bb);  step<I>(b, c, d, a, x[9], 21, 0xeb86d391);

    context.state[0] += a;
    context.state[1] += b;
    context.state[2] += c;
    context.state[3] += d;
}

void MD5Update(MD5Context &context, const void *data, std::int32_t length)
{
    if (length <= 0)
        return;
    const auto *input = static_cast<const std::uint8_t *>(data);
    const std::uint32_t len = std::uint32_t(length);
    std::uint32_t index = (context.count[0] >> 3) & 0x3F;
    if ((context.count[0] += len << 3) < (len << 3))
        ++context.count[1];
    context.count[1] += len >> 29;
    const std::uint32_t partLen = 64 - index;
    std::uint32_t i = 0;
    if (len >= partLen) {
        std::memcpy(&context.buffer[index], input, partLen);
        MD5Transform(context, context.buffer);
        for (i = partLen; i + 63 < len; i += 64)
            MD5Transform(context, &input[i]);
        index = 0;
    }
    std::memcpy(&context.buffer[index], &input[i], len - i);
}

void MD5Final(MD5Context &context, std::uint8_t digest[16])
{
    static const std::uint8_t padding[64] = {0x80};
    std::uint8_t bits[8];
    encode(bits, context.count, 8);
    const std::uint32_t index = (context.count[0] >> 3) & 0x3f;
    const std::uint32_t padLen = index < 56 ? 56 - index : 120 - index;
    MD5Update(context, padding, std::int32_t(padLen));
    MD5Update(context, bits, 8);
    encode(digest, context.state, 16);
    std::memset(&context, 0, sizeof context);
}

QString md5Text(const std::uint8_t digest[16])
{
    QString out;
    for (int i = 0; i < 16; ++i)
        out += QStringLiteral("%1").arg(digest[i], 2, 16, QLatin1Char('0')).toUpper();
    return out;
}

QString md5Text(const QByteArray &data)
{
    MD5Context c;
    MD5Init(c);
    MD5Update(c, data.constData(), std::int32_t(data.size()));
    std::uint8_t d[16];
    MD5Final(c, d);
    return md5Text(d);
}

} // namespace zv::shell
