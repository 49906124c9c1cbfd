/*
 * Checks number-to-text formatting by two routes: formatFloat takes a picture made of digit
 * places, formatOneFloat a text with a percent specifier. The tables of accepted formats pair a
 * format and a value with the exact text expected, under the settings built here. Formats that are
 * refused arrive as ConvertError, and its message is compared word for word.
 */
#include <formatfloat.h>
#include <rtlerror.h>
#include <qtprinters.h>

#include <gtest/gtest.h>

using namespace zv::rtl;

namespace {
FormatSettings settings()
{
    FormatSettings s = FormatSettings::invariant();
    s.thousandSeparator = u' ';
    s.currencyString = QStringLiteral("lei");
    // The currency text follows the number after a space: 1234.5 gives "1 234.50 lei".
    s.currencyFormat = 3;
    // A negative amount gets a leading minus and no brackets: -3 gives "-3.00 lei".
    s.negCurrFormat = 8;
    return s;
}
} // namespace

TEST(FormatFloat, Pictures)
{
    const FormatSettings s = settings();
    struct Case { const char *picture; double value; const char *text; };
    // Ties round away from zero, judged on the decimal value: 1.005 gives 1.01 although the
    // nearest double lies just below it. The section is chosen after rounding, so 0.001 under
    // "0.00" counts as zero and takes the third one.
    const Case cases[] = {
        {"0.00", 3.14159, "3.14"}, {"#,##0.00", 1234.5, "1 234.50"}, {"0.00;(0.00)", -2, "(2.00)"},
        {"0.00", -2, "-2.00"}, {"0", 2.5, "3"}, {"0", -2.5, "-3"}, {"0.00", 1.005, "1.01"},
        {"#.##", 0.5, ".5"}, {"0.##", 1, "1"}, {"0.0#", 1.5, "1.5"}, {"0.0#", 1.234, "1.23"},
        {"000", 7, "007"}, {"#", 0, ""}, {"0", 0, "0"}, {"00", 12345, "12345"}, {"#,##0", 1234567, "1 234 567"},
        {"#,##0", 123, "123"}, {"#,##0", -1234, "-1 234"}, {"0.00E+00", 12345, "1.23E+04"},
        {"0.00E-00", 12345, "1.23E04"}, {"0.00E-00", 0.00012345, "1.23E-04"}, {"0.0e+0", 0.5, "5.0e-1"},
        {"'Total: '0.00' lei'", 5, "Total: 5.00 lei"}, {"\"x\"0", 3, "x3"}, {"0.00;;'zero'", 0, "zero"},
        {"0.00;;'zero'", 0.001, "zero"}, {"0.00;(0.00);'-'", -0.001, "-"}, {"0 kg", 12, "12 kg"},
        {"00-00", 1234, "12-34"}, {"0.000", 2, "2.000"}, {"#,##0.00", 0.5, "0.50"}, {"", 1.5, "1.5"},
        {"0.00", 9.999, "10.00"}, {"0.00E+00", 9.999, "1.00E+01"}, {"0", 1e20, "1E20"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatFloat(QString::fromLatin1(c.picture), c.value, s), QString::fromLatin1(c.text))
            << c.picture << " " << c.value;
}

TEST(FormatFloat, LongPictureIsRefused)
{
    // 224 characters is the longest picture accepted; one more is refused.
    EXPECT_NO_THROW(formatFloat(QString(224, u'0'), 1, settings()));
    try {
        formatFloat(QString(225, u'0'), 1, settings());
        FAIL();
    } catch (const ConvertError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Format string too long"));
    }
}

TEST(FormatOneFloat, Specifiers)
{
    const FormatSettings s = settings();
    struct Case { const char *format; double value; const char *text; };
    // Without a precision, %f, %n and %m show two decimals. For %e the precision counts
    // significant digits, so "%.3e" gives 1.23 and not 1.234.
    const Case cases[] = {
        {"%.3f", 2, "2.000"}, {"%f", 2.5, "2.50"}, {"%.0f", 2.5, "3"}, {"%8.2f", 3.14159, "    3.14"},
        {"%-8.2f|", 3.14159, "3.14    |"}, {"%n", 1234567.891, "1 234 567.89"}, {"%.1n", -1234.56, "-1 234.6"},
        {"%e", 1234.5, "1.23450000000000E+003"}, {"%.3e", -0.00012345, "-1.23E-004"}, {"%g", 0.5, "0.5"},
        {"%g", 1e20, "1E+020"}, {"%g", 123456, "123456"}, {"%m", 1234.5, "1 234.50 lei"},
        {"%m", -3, "-3.00 lei"}, {"Total: %.2f lei (100%%)", 7, "Total: 7.00 lei (100%)"},
        {"%0:.1f", 1.25, "1.3"}, {"no specifier", 1, "no specifier"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatOneFloat(QString::fromLatin1(c.format), c.value, s), QString::fromLatin1(c.text)) << c.format;
}

TEST(FormatOneFloat, Errors)
{
    // Turns the outcome into text, so a format accepted by mistake shows up as "no error" in the
    // comparison.
    auto message = [](const char *format) -> QString {
        try {
            formatOneFloat(QString::fromLatin1(format), 2, settings());
        } catch (const ConvertError &e) {
            return e.message();
        }
        return QStringLiteral("no error");
    };
    EXPECT_EQ(message("%d"), "Format '%d' invalid or incompatible with argument");
    EXPECT_EQ(message("%s"), "Format '%s' invalid or incompatible with argument");
    EXPECT_EQ(message("abc %"), "Format 'abc %' invalid or incompatible with argument");
    // One value is passed, so the second specifier has nothing to take.
    EXPECT_EQ(message("%f %f"), "No argument for format '%f %f'");
}
