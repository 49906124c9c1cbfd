// The one check of a company schema name.

#include <schemaname.h>

#include <gtest/gtest.h>

using namespace zv::schema;

TEST(CompanySchemaName, OnlyZoviravAndFourOrMoreDigits)
{
    for (const char *good : {"zovirav0001", "zovirav0007", "zovirav12345"})
        EXPECT_TRUE(isCompanySchemaName(QString::fromLatin1(good))) << good;
    // Seven letters and 57 digits make 64 characters, one more than PostgreSQL keeps of an
    // identifier by default, so this name fails on its length alone.
    const QString tooLong = QStringLiteral("zovirav") + QString(57, QLatin1Char('1'));
    // The refused names cover the wrong case, too few digits, text before or after the pattern,
    // Arabic-Indic digits (U+0661 to U+0664), which a Unicode-aware digit test would accept, and a
    // null string.
    for (const QString &bad : {QStringLiteral("public"), QStringLiteral("pg_catalog"), QStringLiteral("information_schema"),
                               QStringLiteral("pg_toast"), QStringLiteral("zovirav001"), QStringLiteral("zovirav"),
                               QStringLiteral("ZOVIRAV0001"), QStringLiteral("zovirav0001."), QStringLiteral("zovirav0001x"),
                               QStringLiteral("zovirav0001; drop schema public"), QStringLiteral(" zovirav0001"),
                               QStringLiteral("zovirav\u0661\u0662\u0663\u0664"), QString(), tooLong})
        EXPECT_FALSE(isCompanySchemaName(bad)) << bad.toStdString();
    EXPECT_TRUE(isCompanySchemaName(tooLong.chopped(1))); // 63 characters
}

TEST(CompanySchemaName, TheIdZeroPaddedToFourDigits)
{
    // Four digits are a minimum width: 7 is padded to 0007, while 12345 keeps all five digits.
    EXPECT_EQ(companySchemaName(7), QLatin1String("zovirav0007"));
    EXPECT_EQ(companySchemaName(12345), QLatin1String("zovirav12345"));
    EXPECT_TRUE(isCompanySchemaName(companySchemaName(1)));
}
