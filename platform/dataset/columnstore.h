#pragma once

#include "fieldtype.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <vector>

namespace zv::data {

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

    std::vector<std::uint8_t> nulls;
    std::vector<std::int32_t> i32; // Boolean, SmallInt, Integer, Date (Julian day)
    std::vector<std::int64_t> i64; // LargeInt, Numeric mantissa, DateTime (ms since epoch), Time (ms)
    std::vector<double> f64;       // Float
    std::vector<QString> str;      // String, Bytes (Latin-1 of the bytes), Numeric without scale

    std::size_t count() const { return nulls.size(); }
    void reserve(std::size_t n);
    /// Gives back the room reserved beyond the values held.
    void shrinkToFit();
    void appendNull();
    bool isNull(std::size_t row) const { return nulls[row] != 0; }

    /// The value as the field's natural type; invalid for NULL.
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
