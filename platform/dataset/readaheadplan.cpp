/*
 * Searches by halving for a low load per connection at which the tables still fit on the
 * connections given, and returns the plan built at that load.
 */
#include "readaheadplan.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace zv::data {

ReadAheadPlan planReadsAhead(const std::vector<qint64> &pages, int connections, qint64 partPages, const std::vector<qint64> &costs)
{
    partPages = std::max<qint64>(partPages, 1);
    connections = std::max(connections, 1);
    // Costs that do not match the tables in number are ignored, and the pages serve instead.
    const std::vector<qint64> &cost = costs.size() == pages.size() ? costs : pages;
    std::vector<std::size_t> order(pages.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return cost[a] > cost[b]; });

    ReadAheadPlan plan;
    // The connections needed so that none reads more than `share` (first fit, the larger tables
    // first); the plan so made is left in `plan`.
    auto needed = [&](qint64 share) {
        plan.parts.assign(pages.size(), 1);
        plan.whole.clear();
        std::vector<qint64> load;
        int used = 0;
        for (std::size_t i : order) {
            const qint64 p = std::max<qint64>(cost[i], 0);
            if (p > share) {
                // With cost 100 and share 30, four parts are wanted; 100 pages at 50 a part allow
                // two, each costing 50, so this share is impossible. The largest int reports that
                // to the search.
                const qint64 k = std::min((p + share - 1) / share, std::max<qint64>(pages[i], 0) / partPages);
                if (k < 2 || k > connections || (p + k - 1) / k > share)
                    return std::numeric_limits<int>::max();
                plan.parts[i] = int(k);
                used += plan.parts[i];
                continue;
            }
            std::size_t b = 0;
            while (b < load.size() && load[b] + p > share)
                ++b;
            if (b == load.size()) {
                load.push_back(0);
                plan.whole.emplace_back();
            }
            load[b] += p;
            plan.whole[b].push_back(i);
        }
        return used + int(load.size());
    };
    // `high` starts at the sum of the costs plus one, where all tables fit on one connection, and
    // later takes only shares that fit.
    qint64 low = 1, high = 1;
    for (qint64 p : cost)
        high += std::max<qint64>(p, 0);
    while (low < high) {
        const qint64 middle = low + (high - low) / 2;
        if (needed(middle) <= connections)
            high = middle;
        else
            low = middle + 1;
    }
    // The last share tried may have been a failure, so the plan is built again for the one found.
    needed(high);
    return plan;
}

} // namespace zv::data
