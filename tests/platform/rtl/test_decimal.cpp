/*
 * Tests a decimal number held as a 64-bit mantissa and a scale, the count of decimals from 0 to
 * 18, so 2500.50 is 250050 with scale 2. Most values enter as text through one helper and are
 * compared as text where the scale matters, because equality looks only at the amount. Text that
 * is no number raises ConvertError, while a result or number that does not fit raises MathError.
 * The last test ties multiplication, division, subtraction and rounding together on random values.
 */
#include <decimal.h>
#include <rtlerror.h>
#include <qtprinters.h>

#include <gtest/gtest.h>

#include <QVariant>

#include <random>

using namespace zv::rtl;

namespace {

// Shorthand for reading a literal without a target scale; it lets the exceptions of fromString
// through, which the refusal tests rely on.
Decimal d(const char *text) { return Decimal::fromString(QString::fromLatin1(text)); }

} // namespace

TEST(Decimal, ReadsAndWritesTheServerTextKeepingItsScale)
{
    struct Case { const char *in; const char *out; std::int64_t mantissa; int scale; };
    // Zeros at the end are kept while they fit and dropped when they do not.
    // "10.000000000000000000" with 18 decimals would need the mantissa 10^19, above the 64-bit
    // limit of about 9.22 * 10^18, so one zero goes and the scale is 17. An exponent moves the
    // point: "1.5E3" is 1500 with scale 0, and "15e-4" is 15 with scale 4.
    const Case cases[] = {
        {"2500.50", "2500.50", 250050, 2}, {"-0.500", "-0.500", -500, 3}, {"7", "7", 7, 0},
        {"+7.", "7", 7, 0}, {".25", "0.25", 25, 2}, {"0.00", "0.00", 0, 2}, {"-0", "0", 0, 0},
        {" 12.345 ", "12.345", 12345, 3}, {"1.5E3", "1500", 1500, 0}, {"15e-4", "0.0015", 15, 4},
        {"9223372036854775807", "9223372036854775807", 9223372036854775807LL, 0},
        {"-92233720368547758.07", "-92233720368547758.07", -9223372036854775807LL, 2},
        {"0.123456789012345678", "0.123456789012345678", 123456789012345678LL, 18},
        {"1.50000000000000000000", "1.500000000000000000", 1500000000000000000LL, 18},
        {"10.000000000000000000", "10.00000000000000000", 1000000000000000000LL, 17},
        {"-9223372036854775807.000", "-9223372036854775807", -9223372036854775807LL, 0},
        {"0E-99999", "0.000000000000000000", 0, 18},
    };
    for (const Case &c : cases) {
        const Decimal v = d(c.in);
        EXPECT_EQ(v.toString(), QString::fromLatin1(c.out)) << c.in;
        EXPECT_EQ(v.mantissa(), c.mantissa) << c.in;
        EXPECT_EQ(v.scale(), c.scale) << c.in;
    }
}

TEST(Decimal, RefusesTextsThatAreNotNumbers)
{
    for (const char *text : {"", " ", "-", ".", "1.2.3", "1,5", "12a", "NaN", "Infinity", "1e", "1e+", "--1", "0x10"})
        EXPECT_THROW(d(text), ConvertError) << text;
}

TEST(Decimal, RefusesWhatDoesNotFitWithAClearError)
{
    // Here a digit other than zero would be lost, so nothing is dropped silently.
    // -9223372036854775808 would fit a 64-bit integer but is refused too, which keeps the range
    // the same on both sides, so changing the sign cannot overflow.
    for (const char *text : {"9223372036854775808", "-9223372036854775808", "92233720368547758.08",
                             "1E19", "1E99999999999999999999", "0.1234567890123456789", "1E-19"}) {
        try {
            d(text);
            ADD_FAILURE() << "accepted " << text;
        } catch (const MathError &e) {
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(text))) << e.message().toStdString();
        }
    }
    // The largest mantissa with two decimals. One more hundredth, doubling it, a third decimal
    // (ten times the mantissa) or dividing by 0.5 must each raise an error and not wrap around.
    const Decimal big = Decimal::fromMantissa(9223372036854775807LL, 2);
    EXPECT_THROW(big + Decimal::fromString(u"0.01"), MathError);
    EXPECT_THROW(-big - Decimal::fromString(u"0.01"), MathError);
    EXPECT_THROW(big * Decimal(2), MathError);
    EXPECT_THROW(big.round(3), MathError);
    EXPECT_THROW(big.divide(d("0.5"), 2), MathError);
    EXPECT_THROW(d("0.0000000001") * d("0.0000000001"), MathError); // 20 decimals
    // 18 is the largest scale, so 19 is refused even for a mantissa of 1.
    EXPECT_THROW(Decimal::fromMantissa(1, 19), MathError);
    EXPECT_THROW(Decimal(1).round(-1), MathError);
    try {
        big + Decimal(1);
        ADD_FAILURE();
    } catch (const MathError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Rezultatul 92233720368547758.07 + 1 depaseste capacitatea "
                                              "numerelor zecimale (18 cifre)"));
    }
}

TEST(Decimal, RoundsHalvesOfBothSignsToScalesZeroTwoAndFour)
{
    struct Case { const char *value; int scale; const char *halfUp; const char *halfEven; };
    // HalfUp moves halves away from zero, so -2.5 gives -3; HalfEven picks the even neighbour, so
    // 2.5 gives 2 and 3.5 gives 4. Rounding must be done in one step: 0.123449999 taken to five
    // decimals first would be 0.12345 and then 0.1235, not 0.1234. A result of zero has no sign,
    // so -0.5 rounds to "0". A larger scale only adds zeros.
    const Case cases[] = {
        {"2.5", 0, "3", "2"},           {"-2.5", 0, "-3", "-2"},        {"3.5", 0, "4", "4"},
        {"-3.5", 0, "-4", "-4"},        {"0.5", 0, "1", "0"},           {"-0.5", 0, "-1", "0"},
        {"2.4999", 0, "2", "2"},        {"2.5001", 0, "3", "3"},        {"-2.5001", 0, "-3", "-3"},
        {"1.005", 2, "1.01", "1.00"},   {"-1.005", 2, "-1.01", "-1.00"}, {"1.015", 2, "1.02", "1.02"},
        {"-1.015", 2, "-1.02", "-1.02"}, {"1234.565", 2, "1234.57", "1234.56"},
        {"0.004999", 2, "0.00", "0.00"}, {"-0.005", 2, "-0.01", "0.00"}, {"2.675", 2, "2.68", "2.68"},
        {"1.00005", 4, "1.0001", "1.0000"}, {"-1.00005", 4, "-1.0001", "-1.0000"},
        {"1.00015", 4, "1.0002", "1.0002"}, {"-1.00015", 4, "-1.0002", "-1.0002"},
        {"0.123449999", 4, "0.1234", "0.1234"}, {"7", 2, "7.00", "7.00"}, {"-7.5", 4, "-7.5000", "-7.5000"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(d(c.value).round(c.scale).toString(), QString::fromLatin1(c.halfUp)) << c.value;
        EXPECT_EQ(d(c.value).round(c.scale, RoundingMode::HalfEven).toString(), QString::fromLatin1(c.halfEven))
            << c.value;
        // reading a text straight to a scale rounds the same way
        EXPECT_EQ(Decimal::fromString(QString::fromLatin1(c.value), c.scale).toString(),
                  QString::fromLatin1(c.halfUp))
            << c.value;
        EXPECT_EQ(Decimal::fromString(QString::fromLatin1(c.value), c.scale, RoundingMode::HalfEven).toString(),
                  QString::fromLatin1(c.halfEven))
            << c.value;
    }
    // With a target scale, more than 18 decimals are accepted, because the extra ones are rounded
    // away and need not be stored.
    EXPECT_EQ(Decimal::fromString(u"0.00000000000000000000000005", 2).toString(), "0.00");
    EXPECT_EQ(Decimal::fromString(u"0.5E-0", 0).toString(), "1");
}

TEST(Decimal, ComputesExactly)
{
    EXPECT_EQ((d("0.1") + d("0.2")).toString(), "0.3");
    EXPECT_EQ(d("0.1") + d("0.2"), d("0.3"));
    // Addition and subtraction use the larger of the two scales: 2500.500 - 0.505 = 2499.995.
    EXPECT_EQ((d("2500.50") - d("0.505")).toString(), "2499.995");
    // A product has the sum of both scales, here 2 + 2 = 4, and its zeros are kept.
    EXPECT_EQ((d("2500.50") * d("0.10")).toString(), "250.0500");
    EXPECT_EQ((d("-1.5") * d("-1.5")).toString(), "2.25");
    EXPECT_EQ((d("1.5") * Decimal(-3)).toString(), "-4.5");
    EXPECT_EQ((Decimal(1000) * d("0.000000000000000001")).toString(), "0.000000000000001000");
    // 36 decimals: the product keeps as many of them as fit, all zeros
    EXPECT_EQ((d("1.000000000000000000") * d("10.000000000000000000")).toString(), "10.00000000000000000");
    EXPECT_EQ(-d("2.50"), d("-2.5"));
    EXPECT_EQ(d("-2.50").abs().toString(), "2.50");
    // The default value is zero. The sum takes on the two decimals of what is added, and a
    // thousand hundredths make exactly 10.00, which a double would not promise.
    Decimal sum;
    for (int i = 0; i < 1000; ++i)
        sum += d("0.01");
    EXPECT_EQ(sum.toString(), "10.00");
}

TEST(Decimal, DividesToAGivenScale)
{
    struct Case { const char *a; const char *b; int scale; const char *halfUp; const char *halfEven; };
    // The quotient is rounded once, at the requested scale: 1 / 8 = 0.125 gives 0.13 or 0.12 by
    // mode, with the sign applied evenly. In the last row the result has the mantissa 7 * 10^18,
    // which still fits, but the dividend must be scaled up well beyond 64 bits on the way.
    const Case cases[] = {
        {"2500.50", "3", 2, "833.50", "833.50"}, {"10", "3", 4, "3.3333", "3.3333"},
        {"20", "3", 0, "7", "7"},               {"-20", "3", 0, "-7", "-7"},
        {"1", "8", 2, "0.13", "0.12"},          {"-1", "8", 2, "-0.13", "-0.12"},
        {"1", "-8", 2, "-0.13", "-0.12"},       {"-1", "-8", 2, "0.13", "0.12"},
        {"5", "2", 0, "3", "2"},                {"0.05", "0.1", 0, "1", "0"},
        {"1234.56", "0.001", 2, "1234560.00", "1234560.00"}, {"7", "1.000000000000000000", 18,
                                                              "7.000000000000000000", "7.000000000000000000"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(d(c.a).divide(d(c.b), c.scale).toString(), QString::fromLatin1(c.halfUp)) << c.a << "/" << c.b;
        EXPECT_EQ(d(c.a).divide(d(c.b), c.scale, RoundingMode::HalfEven).toString(), QString::fromLatin1(c.halfEven))
            << c.a << "/" << c.b;
    }
    // A zero written with decimals is still a zero divisor.
    EXPECT_THROW(d("1").divide(d("0.00"), 2), MathError);
}

TEST(Decimal, ComparesByAmount)
{
    EXPECT_EQ(d("2.5"), d("2.50"));
    EXPECT_NE(d("2.5"), d("2.51"));
    EXPECT_LT(d("-0.01"), Decimal(0));
    EXPECT_GT(d("10"), d("9.99999999999999999"));
    // Both sides have the same mantissa, -9223372036854775807, with scales 2 and 3. Comparing
    // mantissas alone would call them equal, and bringing them to one scale in 64 bits would
    // overflow.
    EXPECT_LT(d("-92233720368547758.07"), d("-9223372036854775.807"));
    EXPECT_TRUE(d("0.00").isZero());
    EXPECT_TRUE(d("-0.01").isNegative());
    EXPECT_TRUE(Decimal(3) == 3);
}

TEST(Decimal, ProgramTextsAndDoubles)
{
    FormatSettings comma = FormatSettings::invariant();
    // fromText and toText follow the separator in the settings, while toString keeps the point.
    // With a comma set, a point is an error and is not taken for a thousands separator.
    comma.decimalSeparator = u',';
    EXPECT_EQ(Decimal::fromText(u"-1234,50", comma).toString(), "-1234.50");
    EXPECT_EQ(d("-1234.50").toText(comma), "-1234,50");
    EXPECT_THROW(Decimal::fromText(u"1234.50", comma), ConvertError);
    EXPECT_EQ(Decimal::fromText(u"1234.50", FormatSettings::invariant()).toString(), "1234.50");

    EXPECT_EQ(Decimal::fromDouble(0.1 + 0.2, 2).toString(), "0.30");
    EXPECT_EQ(Decimal::fromDouble(1.005, 2).toString(), "1.01"); // as written, not as the double's binary value
    EXPECT_EQ(Decimal::fromDouble(-2.5, 0).toString(), "-3");
    EXPECT_EQ(Decimal::fromDouble(-2.5, 0, RoundingMode::HalfEven).toString(), "-2");
    // A double too small for the scale becomes zero without an error; only values too large,
    // infinite or not a number raise one.
    EXPECT_EQ(Decimal::fromDouble(1e-30, 4).toString(), "0.0000");
    EXPECT_EQ(Decimal::fromDouble(0, 2).toString(), "0.00");
    EXPECT_THROW(Decimal::fromDouble(1e300, 2), MathError);
    EXPECT_THROW(Decimal::fromDouble(std::numeric_limits<double>::quiet_NaN(), 2), MathError);
    EXPECT_THROW(Decimal::fromDouble(std::numeric_limits<double>::infinity(), 2), MathError);
    EXPECT_DOUBLE_EQ(d("2500.50").toDouble(), 2500.5);
    EXPECT_DOUBLE_EQ(d("-0.001").toDouble(), -0.001);
}

TEST(Decimal, TravelsInAVariant)
{
    // The scale must survive the trip through QVariant, hence the check on the text "12.30", since
    // equality would also accept 12.3.
    const QVariant v = QVariant::fromValue(d("12.30"));
    ASSERT_EQ(v.metaType(), QMetaType::fromType<Decimal>());
    EXPECT_EQ(v.value<Decimal>().toString(), "12.30");
}

TEST(Decimal, ProductDividedByItsFactorGivesItBack)
{
    std::mt19937_64 rng(13);
    // The bounds keep everything in range: mantissas stay under 10^8, so products stay under
    // 10^16, and the scales add up to 8 at most. No overflow error can then disturb the identities
    // below.
    std::uniform_int_distribution<std::int64_t> mant(-99999999, 99999999);
    std::uniform_int_distribution<int> sc(0, 4);
    for (int i = 0; i < 20000; ++i) {
        const Decimal a = Decimal::fromMantissa(mant(rng), sc(rng));
        const Decimal b = Decimal::fromMantissa(mant(rng), sc(rng));
        // Division by zero raises an error, so such pairs are skipped.
        if (b.isZero())
            continue;
        const Decimal p = a * b;
        // The true quotient is exactly a, so dividing to a's own scale leaves nothing to round.
        EXPECT_EQ(p.divide(b, a.scale()), a) << a.toString().toStdString() << " " << b.toString().toStdString();
        EXPECT_EQ((p - a) + a, p);
        // Rounding and dividing by one must agree on halves, whichever way each gets its result.
        EXPECT_EQ(a.round(0), a.divide(Decimal(1), 0));
    }
}
