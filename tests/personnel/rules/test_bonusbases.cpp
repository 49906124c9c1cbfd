/*
 * Checks the search for circular bonus links against a table of small graphs. Each graph is
 * written as bonus-to-base pairs and base-to-component lists; links() turns it into the BonusLinks
 * that hasCircularLink() walks from the start bonus. The text of the user message is compared
 * once, after the table.
 */
#include <bonusbases.h>

#include <gtest/gtest.h>

using namespace zv::personnel;

namespace {

// A graph in words: bonus -> base, base -> components.
struct Graph {
    QList<QPair<qlonglong, qlonglong>> baseOf;
    QList<QPair<qlonglong, QList<qlonglong>>> parts;
};

BonusLinks links(const Graph &g)
{
    BonusLinks l;
    for (const auto &[bonus, base] : g.baseOf)
        l.baseOfBonus.insert(bonus, base);
    // A base enters the set of existing bases through this list alone, so 99, named in baseOf but
    // not here, stands for a base that does not exist.
    for (const auto &[base, components] : g.parts) {
        l.bases.insert(base);
        l.components.insert(base, components);
    }
    return l;
}

TEST(CircularLinks, TableOfGraphs)
{
    struct Case {
        const char *what;
        Graph graph;
        qlonglong start;
        bool circle;
    };
    // A circle counts when the walk comes back to the start: 1, 2, 3, 4 and 1 again is true, while
    // 1, 2, 3, 2 is false and must still end.
    const Case cases[] = {
        {"own base lists the bonus itself", {{{1, 10}}, {{10, {1}}}}, 1, true},
        {"S -> T -> S", {{{1, 10}, {2, 20}}, {{10, {2}}, {20, {1}}}}, 1, true},
        {"chain ending in a bonus without a base", {{{1, 10}, {2, 20}}, {{10, {2}}, {20, {3}}}}, 1, false},
        {"circle not through the start ends the walk", {{{1, 10}, {2, 20}, {3, 30}}, {{10, {2}}, {20, {3}}, {30, {2}}}},
         1, false},
        {"long way back to the start", {{{1, 10}, {2, 20}, {3, 30}, {4, 40}}, {{10, {2, 5}}, {20, {3}}, {30, {4}}, {40, {1}}}},
         1, true},
        {"diamond without a circle", {{{1, 10}, {2, 20}, {3, 20}}, {{10, {2, 3}}, {20, {4}}}}, 1, false},
        {"no base", {{}, {{10, {1}}}}, 1, false},
        {"base 0 leads nowhere", {{{1, 0}}, {{0, {1}}}}, 1, false},
        {"negative base leads nowhere", {{{1, -5}}, {{-5, {1}}}}, 1, false},
        {"base that does not exist", {{{1, 10}, {2, 99}}, {{10, {2}}}}, 1, false},
        {"base with no components", {{{1, 10}}, {{10, {}}}}, 1, false},
        {"two bonuses in one base, the second circles", {{{1, 10}, {3, 30}}, {{10, {2, 3}}, {30, {1}}}}, 1, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(hasCircularLink(links(c.graph), c.start), c.circle) << c.what;
    EXPECT_EQ(circularLinkMessage(), "Legaturile circulare nu sunt admise!");
}

} // namespace
