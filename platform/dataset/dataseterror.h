#pragma once

#include <dberror.h>

namespace zv::data {

/// A failure of the dataset layer itself (wrong state, unknown field, a value that does not
/// convert). Derives from DbError so that callers catch one type for both; the SQLSTATE is empty.
class DataSetError : public zv::db::DbError {
public:
    using zv::db::DbError::DbError;
};

/// Thrown by a before-event handler to stop the operation silently (nothing is shown).
class Abort : public std::exception {
public:
    const char *what() const noexcept override { return "operation aborted"; }
};

} // namespace zv::data
