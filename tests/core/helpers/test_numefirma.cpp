// The company's full name from its legal-form codes.
#include <numefirma.h>

#include <gtest/gtest.h>

using namespace zv::core;

TEST(NumeFirmaComplet, PrefixAndSuffixByCodeZeroAndOutOfRangeEmpty)
{
    const struct {
        int prefix, sufix;
        const char *asteptat;
    } cazuri[] = {
        {1, 1, "S.C. ALFA S.R.L."},   {0, 0, " ALFA "},          {13, 5, "Banca ALFA S.C.A."},
        {14, 6, " ALFA "},            {-1, 2, " ALFA S.A."},     {7, 0, "Asociatie locatari ALFA "},
    };
    for (const auto &c : cazuri)
        EXPECT_EQ(NumeFirmaComplet(c.prefix, QStringLiteral("ALFA"), c.sufix), QString::fromLatin1(c.asteptat))
            << c.prefix << "/" << c.sufix;
    EXPECT_EQ(PrefixeFirma().size(), 13);
    EXPECT_EQ(SufixeFirma().size(), 5);
    EXPECT_EQ(TextPrefix(0), QString());
}
