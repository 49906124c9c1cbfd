#pragma once

#include "fieldtype.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <atomic>

#include <cstdint>
#include <limits>
#include <map>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace zv::rtl {
class Decimal;
}

namespace zv::data {

/// The allocator of the value arrays: from the heap, or carved from the region of the
/// ColumnArena alive on the thread.
template <class T>
struct BulkAllocator {
    using value_type = T;
    BulkAllocator() = default;
    template <class U>
    BulkAllocator(const BulkAllocator<U> &) noexcept {}
    T *allocate(std::size_t n) { return static_cast<T *>(bulkAllocate(n * sizeof(T))); }
    void deallocate(T *p, std::size_t n) noexcept { bulkFree(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const BulkAllocator<U> &) const noexcept { return true; }
    /// Elements made by resize() are default-initialised: numbers are left as they are, to be
    /// written once by whoever fills the array.
    template <class U>
    void construct(U *p) noexcept(std::is_nothrow_default_constructible_v<U>) { ::new (static_cast<void *>(p)) U; }
    template <class U, class... Args>
    void construct(U *p, Args &&...args) { ::new (static_cast<void *>(p)) U(std::forward<Args>(args)...); }

    static void *bulkAllocate(std::size_t bytes);
    static void bulkFree(void *p, std::size_t bytes) noexcept;
};

/// While alive, the value arrays reserved on this thread are carved one after the other from
/// one region of `bytes` mapped in huge pages, so that filling many large columns neither
/// stops at every small page nor copies them as they grow. The region goes back to the system
/// with the last array carved from it. Growth beyond the reserved room comes from the heap.
class ColumnArena {
public:
    explicit ColumnArena(std::size_t bytes);
    ~ColumnArena();
    ColumnArena(const ColumnArena &) = delete;
    ColumnArena &operator=(const ColumnArena &) = delete;

    /// While alive, the arrays reserved on the calling thread (which has no region of its own)
    /// are carved from `arena`'s region too; nothing when `arena` is null.
    class Use {
    public:
        explicit Use(const ColumnArena *arena);
        ~Use();
        Use(const Use &) = delete;
        Use &operator=(const Use &) = delete;

    private:
        bool m_entered = false;
    };

private:
    void *m_region = nullptr;
};

template <class T>
using ValueArray = std::vector<T, BulkAllocator<T>>;

/// The state of each value of a column in two bits (0 a value, 1 NULL, 2 kept as the server's
/// text), 32 to a word. While every value has the same state (a column of a company's pay rows
/// holds a value in every row, or NULL in every row), that state is kept once and no word is
/// kept; the words are made, every value holding that state, at the first value that differs.
/// Rows of one column may be stored from several threads at once, each its own rows: a word
/// shared by two of them is changed with atomic operations, and the words are made once, by the
/// first thread that needs them.
class ValueFlags {
public:
    std::size_t size() const { return m_size; }
    std::size_t capacity() const { return perRow() ? m_words.capacity() * 32 : std::max(m_capacity, m_size); }
    void reserve(std::size_t n)
    {
        if (perRow())
            m_words.reserve((n + 31) / 32);
        else
            m_capacity = std::max(m_capacity, n);
    }
    /// New values are flagged 0.
    void resize(std::size_t n)
    {
        if (!perRow()) {
            if (n > m_size && m_one != 0 && m_size > 0)
                makeWords();
            else {
                if (m_size == 0)
                    m_one = 0;
                m_size = n;
                return;
            }
        }
        m_words.resize((n + 31) / 32);
        clearFrom(std::min(n, m_size));
        m_size = n;
    }
    void assign(std::size_t n, std::uint8_t flag)
    {
        ValueArray<std::uint64_t>().swap(m_words);
        m_perRow = 0;
        m_one = flag & 3;
        m_size = n;
    }
    void push_back(std::uint8_t flag)
    {
        if (!perRow()) {
            if (m_size == 0)
                m_one = flag & 3;
            if ((flag & 3) == m_one) {
                ++m_size;
                return;
            }
            makeWords();
        }
        if (m_size % 32 == 0)
            m_words.push_back(0);
        ++m_size;
        set(m_size - 1, flag);
    }
    void shrink_to_fit()
    {
        m_words.shrink_to_fit();
        m_capacity = 0;
    }
    std::uint8_t operator[](std::size_t r) const
    {
        if (!perRow())
            return m_one;
        const std::uint64_t w = std::atomic_ref<std::uint64_t>(const_cast<std::uint64_t &>(m_words[r / 32])).load(std::memory_order_relaxed);
        return std::uint8_t((w >> (2 * (r % 32))) & 3);
    }
    void set(std::size_t r, std::uint8_t flag)
    {
        if ((*this)[r] == flag)
            return;
        if (!perRow())
            makeWordsShared();
        const unsigned shift = 2 * (r % 32);
        std::atomic_ref<std::uint64_t> w(m_words[r / 32]);
        w.fetch_and(~(std::uint64_t(3) << shift), std::memory_order_relaxed);
        if (flag)
            w.fetch_or(std::uint64_t(flag & 3) << shift, std::memory_order_relaxed);
    }
    /// The bytes the flags of `n` values take at most.
    static std::size_t bytesFor(std::size_t n) { return (n + 31) / 32 * 8; }
    /// The bytes the flags take.
    std::size_t bytes() const { return m_words.capacity() * 8; }
    /// Whether a state is kept for each value (else one for all).
    bool perRow() const { return std::atomic_ref<std::uint8_t>(const_cast<std::uint8_t &>(m_perRow)).load(std::memory_order_acquire) != 0; }

private:
    static std::uint64_t spread(std::uint8_t flag)
    {
        std::uint64_t w = 0;
        for (int i = 0; i < 32; ++i)
            w |= std::uint64_t(flag & 3) << (2 * i);
        return w;
    }
    /// Flags 0 for the values from `n` to the end of the last word.
    void clearFrom(std::size_t n)
    {
        if (n % 32 != 0 && n / 32 < m_words.size())
            m_words[n / 32] &= (std::uint64_t(1) << (2 * (n % 32))) - 1;
        for (std::size_t k = (n + 31) / 32; k < m_words.size(); ++k)
            m_words[k] = 0;
    }
    /// The words made, every value holding the one state (room for the capacity reserved).
    void makeWords();
    /// The same, by whichever of the threads storing the rows needs them first.
    void makeWordsShared();

    ValueArray<std::uint64_t> m_words;
    std::size_t m_size = 0;
    /// The room reserved while the state is kept once.
    std::size_t m_capacity = 0;
    /// Read and written atomically while several threads store rows.
    std::uint8_t m_perRow = 0;
    /// The state of every value while kept once.
    std::uint8_t m_one = 0;
};

/// The values of one result column, kept in a typed array so that a value is converted once,
/// when it arrives, and read without parsing afterwards. A column whose values are all the same
/// keeps that value once, whatever its number of rows: its array is made, filled with that value,
/// at the first value that differs (the flags likewise keep one state while every value has it;
/// the value of a row flagged NULL is not kept).
struct Column {
    QString name;
    FieldType type = FieldType::String;
    unsigned oid = 0;
    /// Numeric: the number of decimals of the stored mantissa, or -1 when the column has no
    /// fixed scale (its values are then kept as exact text).
    int scale = -1;
    /// Declared length of character columns (0 when unknown).
    int size = 0;
    /// Table and column (1-based attribute number) the value comes from, 0 when computed.
    unsigned tableOid = 0;
    int tableColumn = 0;

    /// Per value: 0 a value, 1 NULL, 2 a value kept as the server's text in `stored` (a date
    /// that QDate cannot hold: infinity, -infinity, a year past 9999 or before Christ; a numeric
    /// NaN of a fixed-scale column), so that it is written back as it was read.
    ValueFlags nulls;
    /// The arrays of the values, of which the column's type uses one; empty while every value
    /// is the same (`perRow()` false): read them through i32At, i64At, f64At and strAt.
    /// Boolean, SmallInt, Integer, Date (Julian day), and the mantissas of a Numeric of fixed
    /// scale while every one of them fits in 32 bits
    ValueArray<std::int32_t> i32;
    /// LargeInt, DateTime (ms since epoch), Time (ms), and the mantissas of a Numeric of fixed
    /// scale once one of them needs more than 32 bits (`wide`)
    ValueArray<std::int64_t> i64;
    ValueArray<double> f64;       // Float
    ValueArray<QString> str;      // String, Bytes (Latin-1 of the bytes), Numeric without scale
    std::map<std::size_t, QString> stored; // the server's text of the values flagged 2 in nulls
    /// Numeric of fixed scale: the mantissas are in i64 (else in i32).
    bool wide = false;

    std::size_t count() const { return nulls.size(); }
    /// Whether the values are kept one for each row, or as the one value every row holds.
    bool perRow() const { return m_keep == std::uint8_t(Keep::PerRow); }
    std::int32_t i32At(std::size_t row) const { return perRow() ? i32[row] : m_oneI32; }
    std::int64_t i64At(std::size_t row) const { return perRow() ? i64[row] : m_oneI64; }
    double f64At(std::size_t row) const { return perRow() ? f64[row] : m_oneF64; }
    const QString &strAt(std::size_t row) const { return perRow() ? str[row] : m_oneStr; }
    void reserve(std::size_t n);
    /// The bytes that reserve(n) takes.
    std::size_t reservedBytes(std::size_t n) const;
    /// The bytes the column's values take: their arrays, the texts' characters, the values kept
    /// aside (a text shared by several values is counted for each).
    std::size_t valueBytes() const;
    /// Makes room for `n` values to be stored in any order, from several threads at once, by
    /// storeNull, storeBinary or setFromServerText; each must be stored once, and finishFill
    /// called when all are. In two steps, the values' arrays then the flags, so that columns
    /// carved from one region can keep their flags apart from the values: the values' pages
    /// are then first written by the threads that store them, not all by the one preparing.
    /// Every value the same: nothing is written. The array of a column whose values differ is
    /// carved from `arena` (when given) by the thread that meets the first different value.
    void prepareFillValues(std::size_t n, const ColumnArena *arena = nullptr);
    void prepareFillFlags(std::size_t n);
    void finishFill();
    /// The mantissa of a Numeric value of fixed scale.
    std::int64_t mantissa(std::size_t row) const { return wide ? i64At(row) : std::int64_t(i32At(row)); }
    /// Stores the mantissa of a Numeric value of fixed scale, widening the column when it needs
    /// to (outside a fill from several threads; within one, the value waits for finishFill).
    void setMantissa(std::size_t row, std::int64_t m)
    {
        if (!wide && m >= std::numeric_limits<std::int32_t>::min() && m <= std::numeric_limits<std::int32_t>::max())
            put(i32, m_oneI32, row, std::int32_t(m));
        else
            setWideMantissa(row, m);
    }
    void storeNull(std::size_t row);
    /// Stores a value in the server's binary form.
    void storeBinary(std::size_t row, const char *data, int length);
    /// Gives back the room reserved beyond the values held.
    void shrinkToFit();
    void appendNull();
    bool isNull(std::size_t row) const { return nulls[row] == 1; }

    /// The value as the field's natural type; invalid for NULL. A value kept as the server's
    /// text comes as that text (a NaN numeric as a NaN double).
    QVariant value(std::size_t row) const;
    /// The value as text: decimals exact, dates ISO, booleans "True"/"False", NULL empty.
    QString text(std::size_t row) const;
    /// Stores a value converted to the column's type; an invalid or null QVariant stores NULL.
    /// Throws DataSetError when the value does not convert.
    void set(std::size_t row, const QVariant &value);
    /// Stores a value given in the server's text form (NULL when `isNull`).
    void setFromServerText(std::size_t row, const char *data, int length, bool isNull);
    /// Appends a value in the server's binary form.
    void appendBinary(const char *data, int length);
    /// Appends a value in the server's text form.
    void appendText(const char *data, int length);

    /// The value as a bound parameter: exact text for decimals, the natural type otherwise.
    QVariant parameter(std::size_t row) const;

private:
    /// No value stored yet; every row flagged as a value holds the one value; a value per row.
    enum class Keep : std::uint8_t { Empty, One, PerRow };

    /// Stores `v` as the value of `row` in `values` (the array of the column's type), `one`
    /// being the one value of that type. Safe from several threads, each storing its own rows.
    template <class T>
    void put(ValueArray<T> &values, T &one, std::size_t row, T v)
    {
        const Keep keep = Keep(std::atomic_ref<std::uint8_t>(m_keep).load(std::memory_order_acquire));
        if (keep == Keep::PerRow) {
            values[row] = std::move(v);
            return;
        }
        if (keep == Keep::One && same(one, v))
            return;
        putSlow(values, one, row, std::move(v));
    }
    template <class T>
    void putSlow(ValueArray<T> &values, T &one, std::size_t row, T v);
    static bool same(std::int32_t a, std::int32_t b) { return a == b; }
    static bool same(std::int64_t a, std::int64_t b) { return a == b; }
    static bool same(double a, double b);
    static bool same(const QString &a, const QString &b) { return a.isNull() == b.isNull() && a == b; }
    /// Stores an exact decimal; false when the column's type cannot hold it.
    bool setDecimal(std::size_t row, const zv::rtl::Decimal &d);
    /// Writes 0 as the number of a row flagged NULL, where values are kept per row.
    void clearValue(std::size_t row);

    void setWideMantissa(std::size_t row, std::int64_t m);
    void widen();
    /// Mantissas beyond 32 bits met while several threads fill the column, until finishFill.
    std::map<std::size_t, std::int64_t> m_pendingWide;
    bool m_filling = false;
    /// A `Keep`, read and written atomically while several threads fill the column.
    std::uint8_t m_keep = std::uint8_t(Keep::Empty);
    std::int32_t m_oneI32 = 0;
    std::int64_t m_oneI64 = 0;
    double m_oneF64 = 0;
    QString m_oneStr;
    /// The region a fill's arrays are carved from, while filling.
    const ColumnArena *m_arena = nullptr;
};

/// True when the server's binary form of the type is understood by Column::appendBinary.
bool binaryTypeSupported(unsigned oid);
/// The field type that a server type oid maps to.
FieldType fieldTypeOf(unsigned oid);

/// Decimal text helpers for exact numeric values: `mantissa` scaled by 10^-scale.
QString decimalText(std::int64_t mantissa, int scale);
/// Parses a decimal text into a mantissa of `scale` decimals (rounded half away from zero).
/// Returns false when the text is not a number or does not fit.
bool parseDecimal(QStringView text, int scale, std::int64_t *mantissa);

} // namespace zv::data
