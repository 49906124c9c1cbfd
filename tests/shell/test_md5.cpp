/*
 * Checks the MD5 code in two ways: md5Text over a whole input against known uppercase digests, and
 * the MD5Init, MD5Update, MD5Final sequence against md5Text. The second check relies on the first,
 * since it only proves that both routes agree.
 */
#include <md5.h>

#include <gtest/gtest.h>

using namespace zv::shell;

TEST(Md5, Rfc1321TestSuite)
{
    const struct {
        const char *input;
        const char *digest;
    } cases[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "D174AB98D277D9F5A5611C2C9F419D9F"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(md5Text(QByteArray(c.input)), QLatin1String(c.digest)) << c.input;
}

TEST(Md5, ChunksOf1024GiveTheDigestOfOneCall)
{
    QByteArray data;
    for (int i = 0; i < 5000; ++i)
        data.append(char(i * 7 + 3));
    for (int total : {0, 1024, 3072, 5000}) {
        const QByteArray part = data.left(total);
        MD5Context c;
        MD5Init(c);
        // For 5000 bytes this makes four chunks of 1024 and a last one of 904; for 0 the loop does
        // not run.
        for (int at = 0; at < total; at += 1024)
            MD5Update(c, part.constData() + at, std::min(1024, total - at));
        // Zero and negative lengths must leave the digest unchanged.
        MD5Update(c, part.constData(), 0);
        MD5Update(c, part.constData(), -5);
        std::uint8_t d[16];
        MD5Final(c, d);
        EXPECT_EQ(md5Text(d), md5Text(part)) << total;
    }
}
