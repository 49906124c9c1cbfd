#pragma once

// Reading many rows: the interfaces through which PgConnection hands them to whoever stores
// them (the dataset layer's typed columns), without the caller touching libpq.

#include <QString>

#include <cstddef>
#include <vector>

struct pg_result;

namespace zv::db {

/// One column of a result as the server describes it.
struct ResultColumn {
    QString name;
    unsigned type = 0;    ///< the type oid
    int modifier = -1;    ///< the type modifier (length, precision and scale), -1 when none
    unsigned table = 0;   ///< the table the value comes from, 0 when computed
    int tableColumn = 0;  ///< its 1-based attribute number, 0 when computed
};

/// A batch of rows in the form asked for (text or binary), valid during the call it is given to.
class RowBatch {
public:
    explicit RowBatch(const pg_result *result) : m_result(result) {}
    int rowCount() const;
    bool isNull(int row, int column) const;
    const char *data(int row, int column) const;
    int length(int row, int column) const;

private:
    const pg_result *m_result;
};

/// Receives the rows of PgConnection::readRows.
class RowSink {
public:
    virtual ~RowSink() = default;
    /// The columns, before any row; returns whether the rows should come in binary form.
    virtual bool describe(const std::vector<ResultColumn> &columns) = 0;
    /// The next rows, in order.
    virtual void rows(const RowBatch &batch) = 0;
    /// Every row has come.
    virtual void finished() {}
};

/// Receives the rows of PgConnection::readTableInParts. The calls of `store` come from several
/// threads at once, each for rows of its own.
class PartSink {
public:
    virtual ~PartSink() = default;
    /// The table's columns; false gives up the read in parts.
    virtual bool accept(const std::vector<ResultColumn> &columns) = 0;
    /// The number of rows of all parts, before the first `store`; false (or a throw) gives up.
    virtual bool prepare(std::size_t rows) = 0;
    /// Row `row` (0-based, in the table's stored order) in the server's text form: `values[i]` of
    /// `lengths[i]` bytes, a length of -1 for NULL.
    virtual void store(std::size_t row, const char *const *values, const int *lengths) = 0;
};

} // namespace zv::db
