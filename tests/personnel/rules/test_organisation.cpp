/*
 * Checks the K index of a unit and the upkeep of sections, departments and teams. The arithmetic
 * of calculK is tested on plain figures; the rest builds units from the parent down, attaches
 * employees with pay rows, and calls the organisation functions on the company. January 2011 is
 * the month under test: a pay row there makes an employee count as a member, and transferaK writes
 * the K of the unit into that row's procrealizari.
 */
#include "companyfixture.h"

#include <organisation.h>

#include <dberror.h>

using namespace zv::personnel;
using zv::rtl::Decimal;

namespace {

// Reads the figure from text, so that fractions such as 4.202 are exact decimals and can be
// compared for equality.
Decimal d(const char *text) { return Decimal::fromString(QString::fromLatin1(text)); }

TEST(IndiceK, TheLabourOverTheMembersHoursAndPay)
{
    struct Case {
        const char *what;
        QList<MembruK> membri;
        const char *zile;
        qint64 ore, lei;
        // Empty when the sum it would be divided by is 0.
        std::optional<Decimal> kore, klei;
    } cases[] = {
        // N = 20 x 8 = 160: H = 160 + 80, L = 3000 + 1000
        {"two members", {{d("160"), d("8"), d("3000")}, {d("80"), d("8"), d("2000")}}, "20", 240, 4000, d("1.25"), d("1.25")},
        {"no members", {}, "20", 0, 0, std::nullopt, std::nullopt},
        {"members without hours", {{d("0"), d("8"), d("3000")}}, "20", 0, 0, std::nullopt, std::nullopt},
        // no norm: 168 hours; 2000 x 100 / 168 = 1190.48
        {"no hours per day", {{d("100"), d("0"), d("2000")}}, "20", 100, 1190, d("3"), d("4.202")},
        // inputs taken whole (a half to the even neighbour): 160.5 -> 160, 2999.5 -> 3000
        {"inputs taken whole", {{d("160.5"), d("8"), d("2999.5")}}, "20", 160, 3000, d("1.875"), d("1.667")},
    };
    for (const Case &c : cases) {
        // All cases share 300 hours and 5000 lei of labour. For two members that gives 300 / 240 =
        // 1.25 and 5000 / 4000 = 1.25. The ratios have three decimals and klei divides by the lei
        // already rounded: 5000 / 1190 = 4.202, where the unrounded 1190.48 would give 4.200.
        const IndiceK k = calculK(d("300"), d("5000"), c.membri, d(c.zile));
        EXPECT_EQ(k.ore, c.ore) << c.what;
        EXPECT_EQ(k.lei, c.lei) << c.what;
        EXPECT_EQ(k.kore, c.kore) << c.what;
        EXPECT_EQ(k.klei, c.klei) << c.what;
    }
}

class Organisation : public zv::test::CompanyTest {
protected:
    // One insert serves both tables, which differ in the name of the parent column. The flag k
    // tells which ratio the transfer uses: 1 takes kore, 0 takes klei.
    qlonglong unit(const char *table, const char *parentColumn, qlonglong parent, const QString &name, const char *kore = "0",
                   const char *klei = "0", int k = 0)
    {
        return db().scalar(QStringLiteral("insert into %1 (%2, denumire, kore, klei, k) values ($1, $2, $3, $4, $5) returning id")
                               .arg(t(table), QLatin1String(parentColumn)),
                           {parent, name, QLatin1String(kore), QLatin1String(klei), k})
            .toLongLong();
    }
    qlonglong department(qlonglong section, const QString &name, const char *kore = "0", const char *klei = "0", int k = 0)
    {
        return unit("compartimente", "idsectie", section, name, kore, klei, k);
    }
    qlonglong team(qlonglong dep, const QString &name, const char *kore = "0", const char *klei = "0", int k = 0)
    {
        return unit("formatii", "idcompartiment", dep, name, kore, klei, k);
    }
    // Adds an employee with a January 2011 pay row of 2000. A department or team given as 0 is
    // stored as null, meaning none; other ids are stored unchecked, which lets a test point to a
    // team that does not exist.
    qlonglong member(qlonglong section, const QString &name, qlonglong dep, qlonglong tm)
    {
        const qlonglong id = addEmployee(section, name);
        db().exec(QStringLiteral("update %1 set idcompartiment = $2, idformatie = $3 where id = $1").arg(t("personal")),
                  {id, dep ? QVariant(dep) : QVariant(), tm ? QVariant(tm) : QVariant()});
        addPayRow(id, 1, 2011, 2000);
        return id;
    }
    QString rate(qlonglong idpers, int luna = 1)
    {
        // Read as text to compare the three stored decimals too. The year is not in the condition,
        // so a person here must not have rows for the same month of two years.
        return db().scalar(QStringLiteral("select procrealizari::text from %1 where idpers = $1 and luna = $2").arg(t("salarizare")),
                           {idpers, luna})
            .toString();
    }
};

TEST_F(Organisation, TheTreeLeavesOutThePassiveSectionsAndKeepsEachSectionsOwnDepartments)
{
    // VANZARI is added first, so the expected order, PRODUCTIE before VANZARI, cannot come from
    // the order of insertion.
    const qlonglong sectie2 = addSection("VANZARI");
    const qlonglong sectie1 = addSection("PRODUCTIE");
    // The 0 makes the section passive; it must vanish from the tree together with its department.
    const qlonglong pasivi = addSection("ANGAJATI PASIVI", 0);
    const qlonglong a = department(sectie1, "ATELIER");
    department(sectie2, "ATELIER");
    department(pasivi, "ARHIVA");
    team(a, "ECHIPA 1");
    team(a, "ECHIPA 2");
    const QList<NodOrganizare> tree = structuraOrganizatorica(*company);
    ASSERT_EQ(tree.size(), 2);
    EXPECT_EQ(tree[0].denumire, "PRODUCTIE");
    EXPECT_EQ(tree[1].denumire, "VANZARI");
    ASSERT_EQ(tree[0].copii.size(), 1);
    EXPECT_EQ(tree[0].copii[0].copii.size(), 2);
    EXPECT_EQ(tree[0].copii[0].copii[1].denumire, "ECHIPA 2");
    ASSERT_EQ(tree[1].copii.size(), 1);
    // Both sections have a department called ATELIER. Teams matched by the department's name
    // instead of its id would turn up here too.
    EXPECT_TRUE(tree[1].copii[0].copii.isEmpty());
}

TEST_F(Organisation, ANameIsTakenOnlyUnderTheSameParentAndExactly)
{
    const qlonglong s1 = addSection("S1"), s2 = addSection("S2");
    const qlonglong dep = department(s1, "D'ALE.X");
    team(dep, "");
    // Unlike nameExists for nomenclatures, this comparison minds the letter case. The apostrophe
    // and the dot are ordinary characters of the name.
    EXPECT_TRUE(denumireExista(*company, Unitate::Compartiment, s1, "D'ALE.X"));
    EXPECT_FALSE(denumireExista(*company, Unitate::Compartiment, s1, "d'ale.x"));
    EXPECT_FALSE(denumireExista(*company, Unitate::Compartiment, s2, "D'ALE.X"));
    EXPECT_TRUE(denumireExista(*company, Unitate::Formatie, dep, ""));
    EXPECT_FALSE(denumireExista(*company, Unitate::Compartiment, s1, ""));
}

TEST_F(Organisation, DeletingADepartmentTakesItsTeamsAndLeavesTheEmployeesAsTheyWere)
{
    const qlonglong s = addSection("S");
    const qlonglong dep = department(s, "D"), other = department(s, "E");
    const qlonglong t1 = team(dep, "T1");
    team(dep, "T2");
    const qlonglong kept = team(other, "T3");
    const qlonglong e = member(s, "POP", dep, t1);
    stergeUnitate(*company, Unitate::Compartiment, dep);
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t("compartimente"))), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t("formatii"))), 1);
    // The helper reads a single number, used here to fetch the id of the one team left.
    EXPECT_EQ(count(QStringLiteral("select id from %1").arg(t("formatii"))), kept);
    // The employee still carries the id of the deleted team, so code reading idformatie must cope
    // with a team that is gone, as transferaK does below.
    EXPECT_EQ(count(QStringLiteral("select idformatie from %1 where id = $1").arg(t("personal")), {e}), t1);
    stergeUnitate(*company, Unitate::Formatie, kept);
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t("formatii"))), 0);
}

TEST_F(Organisation, TheMembersAreThoseWithAPayRowOfTheMonth)
{
    const qlonglong s = addSection("S");
    const qlonglong dep = department(s, "D");
    const qlonglong tm = team(dep, "T");
    member(s, "POP", dep, tm);
    const qlonglong later = addEmployee(s, "NOU");
    db().exec(QStringLiteral("update %1 set idcompartiment = $2 where id = $1").arg(t("personal")), {later, dep});
    // The employee belongs to the department, but a February row does not make a January member.
    addPayRow(later, 2, 2011, 1000);  // another month only
    EXPECT_EQ(membriUnitate(*company, Unitate::Compartiment, dep).size(), 1);
    EXPECT_EQ(membriUnitate(*company, Unitate::Formatie, tm).size(), 1);
    EXPECT_EQ(membriUnitate(*company, Unitate::Formatie, tm + 1).size(), 0);
}

TEST_F(Organisation, TheMonthsKGoesIntoThePayRowsFromTheTeamElseTheDepartment)
{
    const qlonglong s = addSection("S");
    const qlonglong pasivi = addSection("PASIVI", 0);
    const qlonglong byValue = department(s, "VALOARE", "2.000", "1.153", 0);
    const qlonglong byHours = department(s, "ORE", "1.25", "9.000", 1);
    const qlonglong zeroTeam = team(byValue, "ZERO", "0", "0", 0);
    const qlonglong hoursTeam = team(byValue, "ORE", "0.88", "3.000", 1);
    const qlonglong inDepartment = member(s, "A", byValue, 0);
    const qlonglong inHoursDepartment = member(s, "B", byHours, 0);
    const qlonglong inZeroTeam = member(s, "C", byValue, zeroTeam);
    // The team hangs under the other department, yet its K must win: the team is found by its own
    // id, whatever department the employee has.
    const qlonglong inHoursTeam = member(s, "D", byHours, hoursTeam);
    const qlonglong nowhere = member(s, "E", 0, 0);
    const qlonglong goneTeam = member(s, "F", byHours, hoursTeam + 100);
    const qlonglong passive = member(pasivi, "G", byValue, 0);
    // Marks the rows with 120, a value no unit here has, so a row left alone can be told from one
    // written. The December row is added afterwards and therefore stays at 0.
    db().exec(QStringLiteral("update %1 set procrealizari = 120").arg(t("salarizare")));
    addPayRow(inDepartment, 12, 2010, 2000);

    QList<std::pair<int, int>> steps;
    // Returns the rows written, while the callback counts the rows visited. Six employees are in
    // the active section; C, with a K of 0, and E, without a unit, get nothing, which leaves 4.
    // The passive one is not visited at all.
    EXPECT_EQ(transferaK(*company, [&](int i, int n) { steps.append({i, n}); }), 4);
    EXPECT_EQ(rate(inDepartment), "1.153");  // a ratio, unchanged
    EXPECT_EQ(rate(inHoursDepartment), "1.250");
    EXPECT_EQ(rate(inZeroTeam), "120.000");  // the team's K of 0 gives nothing
    EXPECT_EQ(rate(inHoursTeam), "0.880");
    EXPECT_EQ(rate(nowhere), "120.000");
    EXPECT_EQ(rate(goneTeam), "1.250");  // a team that no longer exists: the department's
    EXPECT_EQ(rate(passive), "120.000");
    EXPECT_EQ(rate(inDepartment, 12), "0.000");
    ASSERT_EQ(steps.size(), 6);
    EXPECT_EQ(steps.last(), std::make_pair(6, 6));
}

TEST_F(Organisation, ATransferThatFailsWritesNoRow)
{
    const qlonglong s = addSection("S");
    // The K values are 1.5 and 7, on either side of the limit of 5 set below, so the first row
    // alone would be accepted.
    const qlonglong first = member(s, "A", department(s, "D", "0", "1.5", 0), 0);
    member(s, "B", department(s, "E", "0", "7", 0), 0);
    // the second row refused by the server
    db().exec(QStringLiteral("alter table %1 add constraint rata_mica check (procrealizari < 5)").arg(t("salarizare")));
    EXPECT_THROW(transferaK(*company), zv::db::DbError);
    db().exec(QStringLiteral("alter table %1 drop constraint rata_mica").arg(t("salarizare")));
    // The transfer stands or falls as a whole: the 1.5 of the first employee must not remain after
    // the second is refused.
    EXPECT_EQ(rate(first), "0.000");
}

} // namespace
