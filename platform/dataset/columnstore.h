#pragma once

#include "fieldtype.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <map>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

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

private:
    void *m_region = nullptr;
};

template <class T>
using ValueArray = std::vector<T, BulkAllocator<T>>;

/// The values of one result column, kept in a typed array so that a value is converted once,
/// when it arrives, and read without parsing afterwards.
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
    ValueArray<std::uint8_t> nulls;
    ValueArray<std::int32_t> i32; // Boolean, SmallInt, Integer, Date (Julian day)
    ValueArray<std::int64_t> i64; // LargeInt, Numeric mantissa, DateTime (ms since epoch), Time (ms)
    ValueArray<double> f64;       // Float
    ValueArray<QString> str;      // String, Bytes (Latin-1 of the bytes), Numeric without scale
    std::map<std::size_t, QString> stored; // the server's text of the values flagged 2 in nulls

    std::size_t count() const { return nulls.size(); }
    void reserve(std::size_t n);
    /// The bytes that reserve(n) takes.
    std::size_t reservedBytes(std::size_t n) const;
    /// Makes room for `n` values to be stored in any order by storeNull, storeBinary or
    /// setFromServerText; each must be stored once.
    void prepareFill(std::size_t n);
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
