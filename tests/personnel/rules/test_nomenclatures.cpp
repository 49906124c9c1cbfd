/*
 * Checks the rules applied when nomenclature rows are created, named, saved and linked. The insert
 * defaults are tested without a database; the other tests put rows into the company's tables
 * through db() and t(), then call the rule on the company and read back its answer or the rows
 * left. Several expectations are exact row counts or the answer for an empty table, so those
 * tables must hold no other rows at the start.
 */
#include "companyfixture.h"

#include <bonusbases.h>
#include <nomenclatures.h>

#include <stdexcept>

using namespace zv::personnel;

namespace {

class Nomenclatures : public zv::test::CompanyTest {};

TEST(InsertDefaults, NewRowsOfEachDataset)
{
    // The time is passed in and fixed, so the date defaults can be compared exactly.
    const QDateTime now(QDate(2011, 1, 15), QTime(10, 30));
    struct Case {
        const char *dataset;
        // Whole maps are compared: a default too many fails just like one missing or one with the
        // wrong value.
        QVariantMap expected;
    };
    const Case cases[] = {
        {"tSporuri", {{"permanent", true}, {"intralaco", true}, {"intralaplora", false}, {"intralacumul", false},
                      {"innouabaza", false}, {"labaza2009", false}}},
        {"tRetineri", {{"edesindicat", false}, {"dinavans", false}, {"einprocent", false}, {"dreptnet", false},
                       {"sepastreaza", true}, {"apare", true}}},
        {"tRec", {{"rectsomaj", false}, {"rectpensii", false}, {"rectsanatate", false}, {"rectconcedii", false},
                  {"rectfiscala", false}}},
        {"tCaseAsigurari", {{"casigvirat", true}, {"sediu", false}, {"data_contract", now}}},
        {"tConcediiMedicale", {{"numar", QString()}, {"serie", QString()}, {"initial", true}, {"dela", now},
                               {"panala", now}, {"data_acord", now}}},
        {"tFunctii", {{"conducere", false}}},
        {"tPersonalRecrutat", {{"engleza", false}, {"franceza", false}, {"germana", false}, {"italiana", false},
                               {"rusa", false}, {"permisa", false}, {"permisb", false}, {"permisc", false},
                               {"permisd", false}, {"permise", false}, {"casatorit", false}, {"data", now}}},
        {"tCoasigurati", {{"seraporteazalacass", false}, {"esteinintretinere", true}}},
        {"tAjutor", {{"plateste_sanatate", false}, {"procent_impozit", 0}}},
        {"tCoasigurati_sociali", {}},  // the beneficiary's co-insured: nothing
        {"tSectii", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(insertDefaults(QString::fromLatin1(c.dataset), now), c.expected) << c.dataset;
}

TEST_F(Nomenclatures, NamesAreUniqueRegardlessOfLetterCase)
{
    // The name has letters outside ASCII on purpose: folding the case of A to Z alone would miss
    // the match between "Ăștia" and "ĂȘTIA".
    const qlonglong s = addSection("Sectia Ăștia 1");
    struct Case {
        const char *name;
        bool taken;
    };
    // The whole name must match, so neither a shorter nor a longer one counts as taken. The text
    // with the quote is compared as a name like the others, and no section bears it.
    const Case cases[] = {{"Sectia Ăștia 1", true}, {"SECTIA ĂȘTIA 1", true}, {"sectia ăștia 1", true},
                          {"Sectia Ăștia", false},   {"Sectia Ăștia 12", false}, {"' or 1=1 --", false}};
    for (const Case &c : cases)
        EXPECT_EQ(nameExists(*company, "sectii", "denumire", QString::fromUtf8(c.name)), c.taken) << c.name;
    // Modifying the row itself: its own name is not a duplicate.
    EXPECT_FALSE(nameExists(*company, "sectii", "denumire", "SECTIA ĂȘTIA 1", s));
    // A column argument that is more than an identifier ends in an exception, not in a false that
    // would read as a free name.
    EXPECT_THROW(nameExists(*company, "sectii", "denumire; drop table x", "A"), std::invalid_argument);
    EXPECT_EQ(duplicateNameMessage("sectii"), "Sectia introdusa mai exista !!!");
    EXPECT_EQ(duplicateNameMessage("sporuri"), "Sporul mai exista !!!");
}

TEST_F(Nomenclatures, SavingAnyDeductionTypeRemovesTheObligationsOfAdvanceTypes)
{
    // three deduction types with their obligations, two of them taken from the advance
    auto type = [this](const char *name, bool advance) {
        // The id returned by the insert ties the obligation below to its deduction type.
        const qlonglong id = db().scalar(QStringLiteral("insert into %1 (denumire, dinavans) values ($1, $2) returning id")
                                             .arg(t("retineri")), {QString::fromLatin1(name), advance}).toLongLong();
        db().exec(QStringLiteral("insert into %1 (nume, id_retinere, contd, contc) values ($1, $2, '421', '4281')")
                      .arg(t("obligatii")), {QString::fromLatin1(name), id});
        return id;
    };
    type("AVANS CHIRIE", true);
    type("AVANS RATA", true);
    const qlonglong kept = type("POPRIRE", false);
    // The result is the number of obligations deleted: one for each of the two advance types. The
    // call names no type, it works over the whole table.
    EXPECT_EQ(removeAdvanceObligations(*company), 2);
    auto r = db().exec(QStringLiteral("select id_retinere from %1").arg(t("obligatii")));
    ASSERT_EQ(r.rowCount(), 1);
    EXPECT_EQ(r.text(0, 0).toLongLong(), kept);
}

TEST_F(Nomenclatures, CircularLinksAreFoundOverTheWholeTables)
{
    // 1 is computed on base 10, which holds 2; 2 on base 20, which holds 1: a circle through 1.
    db().exec(QStringLiteral("insert into %1 (id, denumire, idbazacalcul) values (1, 'A', 10), (2, 'B', 20), (3, 'C', null)")
                  .arg(t("sporuri")));
    db().exec(QStringLiteral("insert into %1 (id, denumire) values (10, 'BAZA A'), (20, 'BAZA B')").arg(t("bazesporuri")));
    db().exec(QStringLiteral("insert into %1 (idbaza, idspor) values (10, 2), (20, 1), (20, 3)").arg(t("bazelasporuri")));
    // The links are read once into memory; the checks that follow work on that copy and need no
    // further query.
    const BonusLinks links = loadBonusLinks(*company);
    EXPECT_TRUE(hasCircularLink(links, 1));
    EXPECT_TRUE(hasCircularLink(links, 2));
    // Bonus 3 is a member of base 20 but has no base of its own, so a walk starting from it ends
    // at once. Being reached from a circle does not make it part of one.
    EXPECT_FALSE(hasCircularLink(links, 3));
}

TEST_F(Nomenclatures, FunctionsDeductionRowsAndSalaryType)
{
    // The map is changed in place: a null id_treapta becomes 1 and studii is overwritten with a
    // single space, whatever it held. The second map shows that an id_treapta already chosen, 4,
    // is kept.
    QVariantMap f{{"denumire", "ECONOMIST"}, {"id_treapta", QVariant()}, {"studii", "S"}};
    prepareFunctionForSave(f);
    EXPECT_EQ(f.value("studii"), " ");
    EXPECT_EQ(f.value("id_treapta"), 1);
    QVariantMap g{{"id_treapta", 4}};
    prepareFunctionForSave(g);
    EXPECT_EQ(g.value("id_treapta"), 4);

    // Without a parametri row the salary type falls back to 0 instead of failing.
    EXPECT_EQ(salaryType(*company), 0);
    db().exec(QStringLiteral("insert into %1 (luna, anul, tipsalarizare) values (1, 2011, 3)").arg(t("parametri")));
    EXPECT_EQ(salaryType(*company), 3);
    for (int type : {0, 1, 2, 3, 4})
        EXPECT_EQ(mandateAllowed(type), type == 3) << type;
}

} // namespace
