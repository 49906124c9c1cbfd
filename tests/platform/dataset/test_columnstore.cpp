/*
 * Tests the column store from its flags up to whole columns. ValueFlags keeps a state of 0, 1 or 2
 * for each row, and Column keeps the values, numbers being held as scaled mantissas that widen
 * past 32 bits when one needs it. Both hold a single state or value while all rows agree and make
 * room per row at the first that differs. The tests go through those changes by appending, by
 * setting single rows and by filling from four threads, where the prepare calls come first and
 * finishFill comes after the threads have ended.
 */
#include <columnstore.h>
#include <dataseterror.h>

#include <decimal.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

using namespace zv::data;

namespace {

Column numericColumn(int scale)
{
    Column c;
    c.name = QStringLiteral("suma");
    c.type = FieldType::Numeric;
    c.scale = scale;
    return c;
}

void appendText(Column &c, const char *text)
{
    c.appendText(text, int(std::strlen(text)));
}

} // namespace

TEST(ValueFlags, EachValueKeepsItsStateAcrossWords)
{
    ValueFlags f;
    f.resize(70);
    for (std::size_t r = 0; r < 70; ++r)
        ASSERT_EQ(f[r], 0) << r;
    // Two bits a value put 32 values in a 64-bit word, so these rows lie on both sides of the word
    // edges at 32 and 64. Even rows get 1 and odd rows 2: row 31 holds 2, row 32 holds 1.
    const std::size_t rows[] = {0, 1, 31, 32, 33, 63, 64, 69};
    for (std::size_t r : rows)
        f.set(r, std::uint8_t(1 + r % 2));
    for (std::size_t r = 0; r < 70; ++r) {
        const bool marked = std::find(std::begin(rows), std::end(rows), r) != std::end(rows);
        ASSERT_EQ(f[r], marked ? 1 + r % 2 : 0) << r;
    }
    f.set(32, 0);
    f.set(33, 1);
    EXPECT_EQ(f[31], 2);
    EXPECT_EQ(f[32], 0);
    EXPECT_EQ(f[33], 1);
    // shrinking and growing again: the values that come back are flagged 0
    f.resize(40);
    // Row 33 lies below 40 and keeps its state; rows 63 and 69 both held 2 before the cut and must
    // not bring it back.
    f.resize(70);
    EXPECT_EQ(f[33], 1);
    EXPECT_EQ(f[63], 0);
    EXPECT_EQ(f[69], 0);
    f.push_back(1);
    f.push_back(2);
    EXPECT_EQ(f.size(), 72u);
    EXPECT_EQ(f[70], 1);
    EXPECT_EQ(f[71], 2);
    ValueFlags all;
    all.assign(33, 1);
    for (std::size_t r = 0; r < 33; ++r)
        ASSERT_EQ(all[r], 1);
    all.push_back(0);
    EXPECT_EQ(all[33], 0);
    // 64 values of two bits are 128 bits, or 16 bytes.
    EXPECT_EQ(ValueFlags::bytesFor(64), 16u);
}

TEST(ValueFlags, RowsOfOneWordStoredFromSeveralThreads)
{
    ValueFlags f;
    f.resize(4096);
    std::vector<std::jthread> threads;
    // Each thread takes every fourth row, so all four write into the same words at the same time.
    // A set() that read a word and wrote it back unguarded would lose a neighbour's state.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&f, t] {
            for (std::size_t r = std::size_t(t); r < 4096; r += 4)
                f.set(r, std::uint8_t(1 + (r / 4) % 2));
        });
    // Destroying a jthread joins it, so all the writes are finished before the checks read them.
    threads.clear();
    for (std::size_t r = 0; r < 4096; ++r)
        ASSERT_EQ(f[r], 1 + (r / 4) % 2) << r;
}

// Flags all the same (a value in every row, or NULL in every row) are kept once; the words are
// made at the first that differs, every other value keeping its state, also when several threads
// meet such values at once.
TEST(ValueFlags, StatesAllTheSameTakeNoRoomUntilOneDiffers)
{
    ValueFlags f;
    f.resize(100000);
    for (std::size_t r = 0; r < 100000; r += 997)
        f.set(r, 0);
    EXPECT_EQ(f.bytes(), 0u);
    EXPECT_EQ(f[99999], 0);
    f.assign(100000, 1);
    f.set(5, 1);
    f.push_back(1);
    EXPECT_EQ(f.bytes(), 0u);
    EXPECT_EQ(f.size(), 100001u);
    EXPECT_EQ(f[100000], 1);
    f.set(77777, 0);
    EXPECT_GE(f.bytes(), ValueFlags::bytesFor(100001));
    for (std::size_t r = 0; r < 100001; ++r)
        ASSERT_EQ(f[r], r == 77777 ? 0 : 1) << r;
    // grown while kept once: the new values are flagged 0, the others keep theirs
    ValueFlags g;
    g.assign(40, 1);
    g.resize(70);
    for (std::size_t r = 0; r < 70; ++r)
        ASSERT_EQ(g[r], r < 40 ? 1 : 0) << r;
    ValueFlags h;
    h.push_back(2);
    h.push_back(2);
    h.push_back(0);
    EXPECT_EQ(h[0], 2);
    EXPECT_EQ(h[1], 2);
    EXPECT_EQ(h[2], 0);

    constexpr std::size_t rows = 40000;
    // With 0 no row differs and the flags must stay in their single state. With 9973 the rows 1,
    // 9974, 19947, 29920 and 39893 differ, at least one in each thread's block of 10000. With 3 a
    // third of the rows do.
    for (const std::size_t every : {std::size_t(0), std::size_t(9973), std::size_t(3)}) {
        SCOPED_TRACE(every);
        // Testing `every` first keeps the remainder from dividing by zero.
        const auto differs = [every](std::size_t r) { return every && r % every == 1; };
        ValueFlags shared;
        shared.resize(rows);
        std::vector<std::jthread> threads;
        for (std::size_t t = 0; t < 4; ++t)
            threads.emplace_back([&, t] {
                for (std::size_t r = t * rows / 4; r < (t + 1) * rows / 4; ++r)
                    shared.set(r, differs(r) ? 1 : 0);
            });
        threads.clear();
        EXPECT_EQ(shared.bytes() == 0, every == 0);
        for (std::size_t r = 0; r < rows; ++r)
            ASSERT_EQ(shared[r], differs(r) ? 1 : 0) << r;
    }
}

TEST(NumericColumn, MantissasBeyondThirtyTwoBitsWidenTheColumn)
{
    using zv::rtl::Decimal;
    struct Case { int scale; const char *text; const char *printed; };
    // At scale 2 the text 21474836.47 has the mantissa 2147483647, the largest that 32 signed bits
    // hold; one hundredth more needs the wide form. The ordinary values around it must survive the
    // widening.
    const Case cases[] = {
        {2, "21474836.47", "21474836.47"},   // the largest narrow mantissa
        {2, "-21474836.48", "-21474836.48"}, // the smallest
        {2, "21474836.48", "21474836.48"},   // one beyond
        {0, "999999999999999", "999999999999999"},
        {0, "-2147483649", "-2147483649"},
    };
    for (const Case &k : cases) {
        Column c = numericColumn(k.scale);
        c.reserve(4);
        appendText(c, "12");
        appendText(c, k.text);
        c.appendNull();
        appendText(c, "-7");
        c.shrinkToFit();
        EXPECT_EQ(c.text(0), k.scale ? "12.00" : "12") << k.text;
        EXPECT_EQ(c.text(1), k.printed);
        EXPECT_TRUE(c.isNull(2));
        EXPECT_EQ(c.text(3), k.scale ? "-7.00" : "-7") << k.text;
        EXPECT_EQ(Decimal::fromMantissa(c.mantissa(1), k.scale).toString(), QString::fromLatin1(k.printed));
    }
    // a value set later widens a narrow column, the values before it kept
    Column c = numericColumn(2);
    appendText(c, "1.25");
    appendText(c, "-3.5");
    EXPECT_FALSE(c.wide);
    // The third decimal is rounded to the column's scale, .455 becoming .46, and the mantissa
    // 123456789012346 no longer fits in 32 bits.
    c.set(1, QVariant::fromValue(Decimal::fromString(u"1234567890123.455")));
    EXPECT_TRUE(c.wide);
    EXPECT_EQ(c.text(0), "1.25");
    EXPECT_EQ(c.text(1), "1234567890123.46");
    EXPECT_DOUBLE_EQ(c.value(0).toDouble(), 1.25);
}

TEST(NumericColumn, AFillFromSeveralThreadsKeepsEveryMantissa)
{
    constexpr std::size_t rows = 20000;
    auto textOf = [](std::size_t r) {
        // Row 7 gives 5000000007.2, so each thread's block of 5000 rows meets five values that
        // widen the column while the others are storing. None of them falls on a NULL row, since
        // those end in 3.
        if (r % 1000 == 7)
            return std::to_string(5000000000LL + std::int64_t(r)) + ".2"; // beyond 32 bits
        return std::to_string(std::int64_t(r) - 10000) + ".5";
    };
    Column c = numericColumn(2);
    // Room for values and flags is made before the threads start, as they store by row number and
    // do not append.
    c.prepareFillValues(rows);
    c.prepareFillFlags(rows);
    std::vector<std::jthread> threads;
    for (std::size_t t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (std::size_t r = t * rows / 4; r < (t + 1) * rows / 4; ++r) {
                if (r % 10 == 3) {
                    c.storeNull(r);
                    continue;
                }
                const std::string s = textOf(r);
                c.setFromServerText(r, s.data(), int(s.size()), false);
            }
        });
    threads.clear();
    c.finishFill();
    EXPECT_TRUE(c.wide);
    for (std::size_t r = 0; r < rows; ++r) {
        if (r % 10 == 3) {
            ASSERT_TRUE(c.isNull(r)) << r;
            continue;
        }
        std::string want = textOf(r);
        // The texts have one decimal and the column two: row 0 is stored from "-10000.5" and reads
        // "-10000.50".
        want += '0';
        ASSERT_EQ(c.text(r).toStdString(), want) << r;
    }
}

TEST(NumericColumn, NarrowValuesTakeHalfTheRoomAndNaNIsKept)
{
    Column narrow = numericColumn(2), wide = numericColumn(2);
    for (int i = 0; i < 1000; ++i) {
        appendText(narrow, "100.10");
        // One large value in the first row is enough to make the whole column take eight bytes a
        // row.
        appendText(wide, i == 0 ? "99999999999.99" : "100.10");
    }
    narrow.shrinkToFit();
    wide.shrinkToFit();
    EXPECT_FALSE(narrow.wide);
    EXPECT_TRUE(wide.wide);
    EXPECT_LT(narrow.valueBytes(), 4 * 1000 + 300);
    EXPECT_GE(wide.valueBytes(), 8 * 1000);
    EXPECT_EQ(narrow.reservedBytes(1000), ValueFlags::bytesFor(1000) + 4000 + 128);

    Column c = numericColumn(2);
    // NaN has no mantissa, yet it is a value and not a NULL: it must read back as text, as a
    // double and as a parameter.
    appendText(c, "NaN");
    appendText(c, "2");
    EXPECT_FALSE(c.isNull(0));
    EXPECT_EQ(c.text(0), "NaN");
    EXPECT_TRUE(std::isnan(c.value(0).toDouble()));
    EXPECT_EQ(c.parameter(0).toString(), "NaN");
    EXPECT_EQ(c.text(1), "2.00");
    c.set(0, QVariant());
    EXPECT_TRUE(c.isNull(0));
}

// A fill from several threads of values that are all the same but a few: the column keeps the
// one value until the first that differs, every row reads what was stored.
TEST(OneValueColumn, AFillFromSeveralThreadsKeepsTheOneValueAndEveryOther)
{
    constexpr std::size_t rows = 40000;
    for (const std::size_t every : {std::size_t(0), std::size_t(9973)}) {
        SCOPED_TRACE(every);
        // With 9973 the rows 17, 9990, 19963, 29936 and 39909 hold their own number and .25. None
        // is a NULL row, so each must be found again.
        const auto differs = [every](std::size_t r) { return every && r % every == 17; };
        Column text, number = numericColumn(2);
        text.type = FieldType::String;
        for (Column *c : {&text, &number}) {
            c->prepareFillValues(rows);
            c->prepareFillFlags(rows);
        }
        std::vector<std::jthread> threads;
        for (std::size_t t = 0; t < 4; ++t)
            threads.emplace_back([&, t] {
                for (std::size_t r = t; r < rows; r += 4) {
                    if (r % 1000 == 5) {
                        text.storeNull(r);
                        number.storeNull(r);
                        continue;
                    }
                    const std::string s = differs(r) ? std::to_string(r) + ".25" : std::string("100.10");
                    text.setFromServerText(r, s.data(), int(s.size()), false);
                    number.setFromServerText(r, s.data(), int(s.size()), false);
                }
            });
        threads.clear();
        for (Column *c : {&text, &number}) {
            c->finishFill();
            EXPECT_EQ(c->perRow(), every != 0);
        }
        for (std::size_t r = 0; r < rows; ++r) {
            if (r % 1000 == 5) {
                ASSERT_TRUE(text.isNull(r) && number.isNull(r)) << r;
                continue;
            }
            const QString want = differs(r) ? QString::number(r) + QStringLiteral(".25") : QStringLiteral("100.10");
            ASSERT_EQ(text.text(r), want) << r;
            ASSERT_EQ(number.text(r), want) << r;
        }
        // The NULL rows make the flags differ, so the bound allows for their words and 64 bytes
        // more, far below four bytes a row.
        if (!every)
            EXPECT_LT(number.valueBytes(), ValueFlags::bytesFor(rows) + 64);
    }
}

// Values set one by one: the first that differs makes a value for each row, the rows before it
// keeping the one value; NULLs and values kept as the server's text keep their rows.
TEST(OneValueColumn, ValuesSetLaterHoldTheirRowsAlone)
{
    Column c = numericColumn(2);
    for (int i = 0; i < 100; ++i)
        appendText(c, "7.5");
    // A NULL is held by the flags alone, so it does not force a value for each row.
    c.set(60, QVariant());
    EXPECT_FALSE(c.perRow());
    EXPECT_EQ(c.text(0), "7.50");
    EXPECT_TRUE(c.isNull(60));
    c.set(61, QStringLiteral("7.50")); // the same value: still one
    EXPECT_FALSE(c.perRow());
    EXPECT_LT(c.valueBytes(), std::size_t(64));
    c.set(40, QStringLiteral("NaN"));
    c.set(62, QStringLiteral("99999999999.99")); // beyond 32 bits
    EXPECT_TRUE(c.perRow());
    EXPECT_TRUE(c.wide);
    appendText(c, "7.5");
    for (int r = 0; r < 101; ++r) {
        const QString want = r == 40 ? "NaN" : r == 60 ? "" : r == 62 ? "99999999999.99" : "7.50";
        ASSERT_EQ(c.text(r), want) << r;
    }
    EXPECT_EQ(zv::rtl::Decimal::fromMantissa(c.mantissa(100), 2).toString(), "7.50");
    // Text that is not a number is refused, and the row keeps the value it had.
    EXPECT_THROW(c.set(5, QStringLiteral("sapte")), DataSetError);
    EXPECT_EQ(c.text(5), "7.50");
}
