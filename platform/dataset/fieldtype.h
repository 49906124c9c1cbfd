#pragma once

namespace zv::data {

/// The kind of value a field holds, after the server type of its column.
enum class FieldType {
    Boolean,
    SmallInt,
    Integer,
    LargeInt,
    Float,
    /// Exact decimal (numeric): read as text for exact work, as double for display.
    Numeric,
    String,
    Date,
    DateTime,
    Time,
    Bytes,
};

/// The states of a dataset.
enum class DataSetState { Inactive, Browse, Edit, Insert };

} // namespace zv::data
