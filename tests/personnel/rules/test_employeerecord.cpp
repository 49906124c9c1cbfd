/*
 * Pins down the choices and rules behind the employee record form. The list tests compare stored
 * values and some captions, the rule tests check which fields a choice enables, shows or changes,
 * and the last test runs the composed function list on a company schema.
 */
#include "companyfixture.h"

#include <employeerecord.h>

using namespace zv::personnel;

namespace {

// Joins the stored values in list order, so the expected strings fix the order of the entries as
// well as their codes.
QString values(const QList<ListItem> &list)
{
    QStringList v;
    for (const ListItem &i : list)
        v.append(QString::number(i.value));
    return v.join(u',');
}

TEST(EmployeeRecordLists, StaffCategoryBySalaryType)
{
    EXPECT_EQ(staffCategoryItems(0), (QList<ListItem>{{"Direct productiv", 1}, {"Indirect productiv", 0}}));
    EXPECT_EQ(values(staffCategoryItems(1)), "1,2,3");
    EXPECT_EQ(values(staffCategoryItems(2)), "1,2,3");
    EXPECT_EQ(staffCategoryItems(2)[2].caption, "Personal executie (nedidactic)");
    EXPECT_EQ(values(staffCategoryItems(3)), "1,2,3,4");
    EXPECT_EQ(staffCategoryItems(3)[1].caption, "Personal TESA");

    EXPECT_EQ(values(workConditionItems()), "3,2,1");
    EXPECT_EQ(values(specialConditionItems()), "1,2,3,4,5,6,7,0");
    EXPECT_EQ(values(contractTypeItems()), "1,2,3,4,5,6");
    EXPECT_EQ(values(insuredTypeItems()), "1,2,11,14,3,4,5,19");
    EXPECT_EQ(values(tascaItems()), "1,2");
    EXPECT_EQ(values(incomeKindItems()), "1,2,3,4,5,6,7");
    EXPECT_EQ(values(dependantTypeItems()), "1,2,0");
    EXPECT_EQ(values(sectionTypeItems()), "1,2,3,4,0");
    EXPECT_EQ(values(deductionBaseItems()), "0,1,2,3");
}

TEST(EmployeeRecordRules, DependentFields)
{
    EXPECT_FALSE(specialConditionsEnabled(3));  // "Conditii normale"
    EXPECT_FALSE(specialConditionsEnabled(2));
    EXPECT_TRUE(specialConditionsEnabled(1));
    EXPECT_TRUE(incomeKindEnabled(false));
    EXPECT_FALSE(incomeKindEnabled(true));
    EXPECT_TRUE(leftForEnabled(0));
    EXPECT_FALSE(leftForEnabled(1));
    EXPECT_TRUE(tax10Visible(2));
    EXPECT_FALSE(tax10Visible(1));
    // Contract type 6 brings two field changes with it, no unemployment contribution and insured
    // type 19, which is among the values of insuredTypeItems(). Type 1 changes nothing.
    EXPECT_EQ(contractTypeChanges(6), (QVariantMap{{"platestesomaj", false}, {"tip_asigurat", 19}}));
    EXPECT_TRUE(contractTypeChanges(1).isEmpty());
}

class EmployeeRecord : public zv::test::CompanyTest {};

TEST_F(EmployeeRecord, ComposedFunctionListForSchoolSalaryTypes)
{
    db().exec(QStringLiteral("insert into %1 (id, denumire) values (1, 'IA'), (2, 'I')").arg(t("trepte_ierarhice")));
    db().exec(QStringLiteral("insert into %1 (denumire, studii, id_treapta) values ('PROFESOR', 'S', 2),"
                             " ('EDUCATOARE', 'M', 1), ($1, 'S', 1)").arg(t("functii")),
              {QString(120, u'Z')});
    const zv::db::PgResult r = db().exec(composedFunctionListSql(db().quoteIdentifier("zovirav0001")));
    ASSERT_EQ(r.rowCount(), 3);
    EXPECT_EQ(r.columnName(1), "varchar");
    // EDUCATOARE was inserted after PROFESOR but comes first, so the list is sorted rather than
    // left in insertion order.
    EXPECT_EQ(r.text(0, 1), "EDUCATOARE M IA");
    EXPECT_EQ(r.text(1, 1), "PROFESOR S I");
    // Name, studies and rank would take 125 characters here; the composed text is cut to 100.
    EXPECT_EQ(r.text(2, 1).size(), 100);
}

} // namespace
