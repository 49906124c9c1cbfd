// The rest-leave days due and left of the leave-taken list.
#include <concediiefectuate.h>

#include <gtest/gtest.h>

using zv::reports::DateZileCo;
using zv::reports::ZileCoCuvenite;

TEST(ZileCoCuvenite, FirstYearMonthsScalingAndTheCasesWithoutAFigure)
{
    const auto d = [](int luni, int ani, int benzi, int w, int ore, int orepezi, int luate, bool automat) {
        DateZileCo z;
        z.vechimeLuni = luni;
        z.vechimeAni = ani;
        z.benzi = benzi;
        z.zileLucratoare = w;
        z.oreLucrate = ore;
        z.orePeZi = orepezi;
        z.zileLuate = luate;
        z.determinaAutomat = automat;
        return z;
    };
    const struct {
        DateZileCo date;
        int cuvenite, ramase;
    } cases[] = {
        {d(7, 0, 3, 0, 0, 8, 0, false), 12, 12},      // trunc(147 / 12 + 0.5)
        {d(6, 0, 3, 0, 0, 8, 0, false), 11, 11},      // a half rounds up
        {d(0, 5, 3, 100, 320, 8, 10, true), 11, 1},   // 21 x (40 + 10) / 100 + 0.5
        {d(0, 5, 3, 100, 320, 8, 10, false), 21, 11}, // not asked: not scaled
        {d(0, 5, 3, 0, 320, 8, 10, true), 21, 11},    // W = 0: not scaled
        {d(7, 0, 0, 0, 0, 8, 0, false), 21, 21},      // no bands: the whole 21
        {d(0, 5, 3, 100, 320, 0, 10, true), 2, -8},   // orepezi 0: no day worked counted
        {d(0, 5, 3, 0, 0, 8, 30, false), 21, -9},     // more taken than due
    };
    for (const auto &c : cases) {
        const auto r = ZileCoCuvenite(c.date);
        EXPECT_EQ(r.cuvenite, c.cuvenite) << c.date.vechimeLuni << " " << c.date.zileLucratoare << " " << c.date.orePeZi;
        EXPECT_EQ(r.ramase, c.ramase);
    }
}
