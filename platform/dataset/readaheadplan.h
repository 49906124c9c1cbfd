#pragma once

// How the tables read ahead at once share the further connections of a company's opening.

#include <QtGlobal>

#include <cstddef>
#include <vector>

namespace zv::data {

/// The reads of tables read ahead at once: a table in parts takes one connection for each part,
/// the tables read whole are put together on connections, one after another on each.
struct ReadAheadPlan {
    /// The parts of each table, in the order given (1: read whole).
    std::vector<int> parts;
    /// The tables read whole (their places in the order given), a list for each
    /// connection, the larger ones first.
    std::vector<std::vector<std::size_t>> whole;
};

/// Shares `connections` further connections among tables of `pages` pages each (given in any
/// order) so that the most a connection reads is the least it can be: a table larger than that
/// share in as many parts as bring each within it, of `partPages` pages at least; the others
/// each whole, put together on a connection (the larger first) while they fit in the
/// share. What a table takes to read is its pages, or its `costs` when given (one for each
/// table, see readCost). With `connections` 1 every table is read whole on one connection.
ReadAheadPlan planReadsAhead(const std::vector<qint64> &pages, int connections, qint64 partPages,
                             const std::vector<qint64> &costs = {});

/// What the server takes to copy a table's rows, in values: a row costs about what seven values
/// do (from the times of tables of many and few columns copied alike), whatever the pages they
/// lie on (half-full pages cost about what full ones do).
inline qint64 readCost(qint64 rows, int columns)
{
    return rows * (qint64(columns) + 7);
}

} // namespace zv::data
