#include <readaheadplan.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace zv::data;

namespace {

struct PlanCase {
    const char *what;
    std::vector<qint64> pages;
    int connections;
    qint64 partPages;
    std::vector<int> parts;                       // of each table
    std::vector<std::vector<std::size_t>> whole; // the tables read whole, by connection
    std::vector<qint64> costs = {};               // what each table takes to read, when not its pages
};

} // namespace

// Every table is read once, in parts or whole; the connections used are those allowed at
// most; the most pages a connection reads is the least the connections allow.
TEST(ReadAheadPlan, TheConnectionsAreSharedOutByTheTablesPages)
{
    const std::vector<PlanCase> cases = {
        {"a company of 50,000: pay rows, card accounts, bonuses, deductions, personnel",
         {100000, 20492, 11215, 8824, 3125}, 12, 512, {8, 2, 1, 1, 1}, {{2}, {3, 4}}},
        {"the same on four connections: the pay rows in three parts, the rest on the fourth",
         {100000, 20492, 11215, 8824, 3125}, 4, 512, {3, 1, 1, 1, 1}, {{1, 2, 3, 4}}},
        {"given in any order, the largest first on a connection", {7000, 100000, 20492}, 12, 512, {1, 9, 2}, {{0}}},
        {"tables too small for parts put together while they fit", {300, 200, 100}, 7, 512, {1, 1, 1}, {{0}, {1, 2}}},
        {"more tables than connections", {1000, 1000, 1000}, 2, 512, {1, 1, 1}, {{0, 1}, {2}}},
        {"two tables of the same size, three connections, parts of half a table", {16, 16}, 3, 8, {1, 1}, {{0}, {1}}},
        {"two tables of the same size, five connections, parts of a quarter", {16, 16}, 5, 4, {2, 2}, {}},
        {"a part of partPages at least", {2000}, 12, 512, {3}, {}},
        {"one connection: every table whole on it", {5000, 3000, 10}, 1, 512, {1, 1, 1}, {{0, 1, 2}}},
        {"a table of no pages takes a connection", {0, 4096}, 4, 512, {1, 3}, {{0}}},
        // the pay rows' pages kept half full: by their pages they would take nine connections and
        // leave the card accounts, their cost a sixth of the pay rows', whole
        {"a company of 50,000 on half-full pay row pages, by the rows' cost",
         {200000, 20492, 11215, 8824, 3125}, 12, 512, {8, 2, 1, 1, 1}, {{2, 4}, {3}},
         {readCost(1200000, 178), readCost(1200000, 21), readCost(1200000, 10), readCost(1200000, 8), readCost(50000, 105)}},
        {"the same by its pages", {200000, 20492, 11215, 8824, 3125}, 12, 512, {9, 1, 1, 1, 1}, {{1}, {2, 3}, {4}}},
        {"a table of few pages read whole whatever its cost", {600, 5000}, 12, 512, {1, 1}, {{0}, {1}}, {900000, 100}},
    };
    for (const PlanCase &c : cases) {
        SCOPED_TRACE(c.what);
        const ReadAheadPlan plan = planReadsAhead(c.pages, c.connections, c.partPages, c.costs);
        EXPECT_EQ(plan.parts, c.parts);
        EXPECT_EQ(plan.whole, c.whole);
        int used = int(plan.whole.size());
        std::vector<int> seen(c.pages.size(), 0);
        for (std::size_t i = 0; i < plan.parts.size(); ++i)
            if (plan.parts[i] > 1) {
                used += plan.parts[i];
                ++seen[i];
                EXPECT_GE(c.pages[i] / plan.parts[i], c.partPages) << i;
            }
        for (const std::vector<std::size_t> &tables : plan.whole)
            for (std::size_t i : tables) {
                ASSERT_LT(i, seen.size());
                EXPECT_EQ(plan.parts[i], 1) << i;
                ++seen[i];
            }
        EXPECT_LE(used, c.connections);
        EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int n) { return n == 1; }));
    }
}
