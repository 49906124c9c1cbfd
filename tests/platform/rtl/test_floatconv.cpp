/*
 * Tests the conversion between doubles and text, then arithmetic helpers that raise MathError
 * where plain floating point would give infinity or NaN. Writing is checked with fixed examples
 * and then with random values against the C library's printf. That random test also reads each
 * text back through our own parser, so it covers both directions. Parsing is strict about form but
 * lenient about numbers too small to hold.
 */
#include <floatconv.h>
#include <fpmath.h>
#include <rtlerror.h>
#include <qtprinters.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

using namespace zv::rtl;

namespace {
const FormatSettings fs = FormatSettings::invariant();
}

TEST(FloatToStr, FifteenDigitsGeneralFormat)
{
    struct Case { double value; const char *text; };
    // Values are rounded to 15 significant digits, so 0.1 + 0.2 prints as 0.3 and sixteen nines
    // become 1E16. Plain notation ends where 15 digits no longer hold the whole part:
    // 123456789012345 is written out, 1e15 is not. On the small side 0.0001 is still plain and
    // 0.00001 becomes 1E-5. Negative zero loses its sign.
    const Case cases[] = {
        {0, "0"}, {-0.0, "0"}, {1.5, "1.5"}, {100, "100"}, {0.0001, "0.0001"}, {0.00001, "1E-5"},
        {1e20, "1E20"}, {1.0 / 3, "0.333333333333333"}, {2.0 / 3, "0.666666666666667"}, {-2.5, "-2.5"},
        {1.5e-6, "1.5E-6"}, {123456789012345.0, "123456789012345"}, {1e15, "1E15"},
        {999999999999999.0, "999999999999999"}, {9999999999999999.0, "1E16"}, {0.1 + 0.2, "0.3"},
        {1e308 * 1.5, "1.5E308"}, {-1.25e-300, "-1.25E-300"}, {12.5, "12.5"}, {0.00012345, "0.00012345"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(floatToStr(c.value, fs), QString::fromLatin1(c.text)) << c.value;
}

TEST(FloatToStr, AgreesWithPrintfFifteenDigitsOnRandomValues)
{
    // Independent oracle: "%.15g" rounds to the same 15 digits; both texts must read back equal.
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> mant(-10, 10);
    std::uniform_int_distribution<int> ex(-30, 30);
    for (int i = 0; i < 20000; ++i) {
        const double x = mant(rng) * std::pow(10.0, ex(rng));
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.15g", x);
        // The comparison is with the value of the 15-digit text and not with x, because 15 digits
        // do not always bring back the same double.
        const double expected = std::strtod(buf, nullptr);
        double back = 0;
        ASSERT_TRUE(tryStrToFloat(floatToStr(x, fs), back, fs)) << floatToStr(x, fs).toStdString();
        ASSERT_EQ(back, expected) << buf << " vs " << floatToStr(x, fs).toStdString();
    }
}

TEST(StrToFloat, StrictForm)
{
    struct Case { const char *text; bool ok; double value; };
    // Spaces around the number are allowed, a tab is not. Too large a number is refused, while one
    // too small is accepted as 0. The exponents of twenty digits do not fit an integer, so they
    // must be judged by sign and size without overflowing while they are read.
    const Case cases[] = {
        {"12.5", true, 12.5}, {"  12.5  ", true, 12.5}, {"-3", true, -3}, {"+4", true, 4}, {"1.", true, 1},
        {".5", true, 0.5}, {"1e3", true, 1000}, {"1E-2", true, 0.01}, {"2.5E+1", true, 25},
        {"", false, 0}, {" ", false, 0}, {"12,5", false, 0}, {"1e", false, 0}, {"e3", false, 0},
        {".", false, 0}, {"1..2", false, 0}, {"1 2", false, 0}, {"\t1", false, 0}, {"1,000", false, 0},
        {"1E400", false, 0}, {"1E-400", true, 0}, {"1E99999999999999999999", false, 0},
        {"-1E+99999999999999999999", false, 0}, {"0.001E99999999999999999999", false, 0},
        {"1E-99999999999999999999", true, 0}, {"123456789E-99999999999999999999", true, 0}, {"0x10", false, 0}, {"inf", false, 0}, {"nan", false, 0},
        {"--1", false, 0},
    };
    for (const Case &c : cases) {
        // Starting from -1 shows whether the call stored anything; a success that left the
        // variable alone would fail even where 0 is expected.
        double v = -1;
        EXPECT_EQ(tryStrToFloat(QString::fromLatin1(c.text), v, fs), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    try {
        strToFloat(QStringLiteral("x1"), fs);
        FAIL();
    } catch (const ConvertError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("'x1' is not a valid floating point value"));
    }
}

TEST(FpMath, ErrorsAreRaisedExplicitly)
{
    // Runs a function and returns the text of its MathError, or "no error" if it returns normally,
    // so that a missing exception shows up as a plain difference in text.
    auto message = [](auto fn) -> QString {
        try {
            fn();
        } catch (const MathError &e) {
            return e.message();
        }
        return QStringLiteral("no error");
    };
    EXPECT_EQ(message([] { fp::mul(1e308, 10); }), "Floating point overflow");
    EXPECT_EQ(message([] { fp::div(1, 0); }), "Floating point division by zero");
    EXPECT_EQ(message([] { fp::div(0, 0); }), "Invalid floating point operation");
    EXPECT_EQ(message([] { fp::ln(0); }), "Floating point division by zero");
    EXPECT_EQ(message([] { fp::ln(-1); }), "Invalid floating point operation");
    EXPECT_EQ(message([] { fp::sqrt(-1); }), "Invalid floating point operation");
    // The real cube root of -8 is -2, but a negative base with a fractional exponent is refused;
    // with a whole exponent, as in (-2)^3 below, it works.
    EXPECT_EQ(message([] { fp::power(-8, 1.0 / 3); }), "Invalid floating point operation");
    EXPECT_EQ(message([] { fp::power(0, -1); }), "Floating point division by zero");
    // 1e19 is above the 64-bit limit of about 9.22e18, so the conversion must be refused before it
    // is made.
    EXPECT_EQ(message([] { fp::trunc64(1e19); }), "Invalid floating point operation");
    EXPECT_EQ(message([] { fp::intDiv(5, 0); }), "Division by zero");
    EXPECT_EQ(message([] { fp::exp(1000); }), "Floating point overflow");
    EXPECT_EQ(fp::power(0, 0), 1);
    EXPECT_EQ(fp::power(2, -2), 0.25);
    EXPECT_EQ(fp::power(-2, 3), -8);
    EXPECT_EQ(fp::power(2, 10), 1024);
    EXPECT_NEAR(fp::power(2, 0.5), std::sqrt(2.0), 1e-15);
    EXPECT_EQ(fp::mul(1e-200, 1e-200), 0); // underflow is no error
    // Integer division cuts towards zero, so -3.5 becomes -3. The remainder takes the sign of the
    // dividend: -7 = 3 * (-2) - 1.
    EXPECT_EQ(fp::intDiv(-7, 2), -3);
    EXPECT_EQ(fp::intMod(-7, 3), -1);
    EXPECT_EQ(fp::trunc64(-2.7), -2);
}
