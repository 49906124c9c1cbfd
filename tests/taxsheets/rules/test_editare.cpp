#include "companyfixture.h"
#include "secondclerk.h"

#include <rules/editare.h>

#include <cstdio>

using namespace zv::taxsheets;

namespace {

// The other clerk: opens the sheet of ZOVIRAV_TEST_IDPERS (FF2 when ZOVIRAV_TEST_FF2 is set),
// types ZOVIRAV_TEST_EDIT ("month:column:amount,...", the income type as column 9) and saves.
const zv::test::ClerkRole kOtherClerk("tax-sheet-editor", [] {
    zv::db::PgConnection db;
    if (!db.open(zv::test::clerkSettings()))
        return 4;
    const zv::core::Company c(db, QStringLiteral("zovirav0001"), 6, 2009);
    const qint64 idpers = qEnvironmentVariable("ZOVIRAV_TEST_IDPERS").toLongLong();
    DateEditor d = citesteEditor(c, idpers);
    for (const QString &edit : qEnvironmentVariable("ZOVIRAV_TEST_EDIT").split(QLatin1Char(','))) {
        const QStringList p = edit.split(QLatin1Char(':'));
        if (p[1].toInt() == 9)
            d.tipvenitff2 = p[2].toInt();
        else
            d.luni[size_t(p[0].toInt() - 1)][size_t(p[1].toInt())] = p[2].toLongLong();
    }
    try {
        salveazaEditor(c, idpers, d, qEnvironmentVariableIsSet("ZOVIRAV_TEST_FF2"));
    } catch (const FisaModificataError &e) {
        std::printf("%s\n", e.what());
        return 1;
    }
    return 0;
});

class TaxSheetEditor : public zv::test::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        company->setPeriod(6, 2009);
        const qlonglong s = addSection("PRODUCTIE");
        pop = addEmployee(s, "POP");
        afara = addEmployee(s, "AFARA");
        db().exec(QStringLiteral("update %1 set dataangajarii = '2005-01-01' where id in ($1, $2)").arg(t("personal")), {pop, afara});
        db().exec(QStringLiteral("update %1 set arefunctiedebaza = false, tipvenitff2 = 1 where id = $1").arg(t("personal")), {afara});
        // months 1 to 6 of each
        for (const qlonglong id : {pop, afara})
            for (int luna = 1; luna <= 6; ++luna)
                db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, tb, venitnet, deducere, altededuceri, venitdebaza,"
                                         " impozit) values ($1, $2, 2009, 1000, 800, 250, 0, 550, 88)").arg(t("salarizare")),
                          {id, luna});
    }

    QString sums(qlonglong idpers, int luna)
    {
        return db().scalar(QStringLiteral("select string_agg(concat_ws(',', tb, venitnet, deducere, altededuceri, venitdebaza, impozit),"
                                          " ';' order by id) from %1 where idpers = $1 and luna = $2 and anul = 2009")
                               .arg(t("salarizare")),
                           {idpers, luna})
            .toString();
    }

    bool otherSaves(qlonglong idpers, const QString &edit, bool ff2 = false, QByteArray *said = nullptr)
    {
        QStringList env{QStringLiteral("ZOVIRAV_TEST_IDPERS=%1").arg(idpers), QStringLiteral("ZOVIRAV_TEST_EDIT=") + edit};
        if (ff2)
            env << QStringLiteral("ZOVIRAV_TEST_FF2=1");
        zv::test::SecondClerk other("tax-sheet-editor", database().name(), QStringLiteral("ana@post2"), env);
        const bool ok = other.finish();
        if (said)
            *said = other.output();
        return ok;
    }

    qlonglong pop = 0, afara = 0;
};

TEST_F(TaxSheetEditor, ASaveWritesOnlyWhatItsClerkChangedAndKeepsWhatAnotherWroteMeanwhile)
{
    // both clerks open POP's sheet; the other saves March's gross, then this one April's tax
    DateEditor mine = citesteEditor(*company, pop);
    ASSERT_TRUE(otherSaves(pop, QStringLiteral("3:0:1500")));
    // meanwhile the month's pay is computed again in the working month
    db().exec(QStringLiteral("update %1 set impozit = 91 where idpers = $1 and luna = 6").arg(t("salarizare")), {pop});
    mine.luni[3][5] = 90;
    salveazaEditor(*company, pop, mine, false);
    EXPECT_EQ(sums(pop, 3), "1500,800,250,0,550,88");
    EXPECT_EQ(sums(pop, 4), "1000,800,250,0,550,90");
    // the working month keeps its new tax
    EXPECT_EQ(sums(pop, 5), "1000,800,250,0,550,88");
    EXPECT_EQ(sums(pop, 6), "1000,800,250,0,550,91");

    // outside the main job: the base (net and base) and the income type the same way
    DateEditor his = citesteEditor(*company, afara);
    ASSERT_TRUE(otherSaves(afara, QStringLiteral("2:1:700"), true));
    his.luni[1][0] = 1200;
    his.tipvenitff2 = 3;
    salveazaEditor(*company, afara, his, true);
    EXPECT_EQ(sums(afara, 2), "1200,700,250,0,700,88");
    EXPECT_EQ(db().scalar(QStringLiteral("select tipvenitff2 from %1 where id = $1").arg(t("personal")), {afara}).toInt(), 3);
}

TEST_F(TaxSheetEditor, WhatAnotherChangedOrDeletedMeanwhileRefusesTheWholeSave)
{
    const struct {
        const char *what;
        bool ff2;               // AFARA, outside the main job, else POP
        const char *other;      // the other clerk's save, or empty
        const char *statement;  // or another session's statement on the pay rows (%1)
        int luna, coloana;      // what this clerk changes (the income type as column 9)
        qint64 suma;
        const char *luna_in_message;
    } cases[] = {
        {"the same amount", false, "3:1:900", "", 3, 1, 950, "03.2009"},
        {"the base outside the main job", true, "5:1:900", "", 5, 1, 950, "05.2009"},
        {"the income type", true, "1:9:2", "", 1, 9, 3, "fisa"},
        {"the row deleted", false, "", "delete from %1 where idpers = $1 and luna = 2", 2, 0, 10, "02.2009"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const qlonglong idpers = c.ff2 ? afara : pop;
        DateEditor mine = citesteEditor(*company, idpers);
        if (*c.other)
            ASSERT_TRUE(otherSaves(idpers, QString::fromLatin1(c.other), c.ff2));
        else
            db().exec(QString::fromLatin1(c.statement).arg(t("salarizare")), {idpers});
        const QString before = db().scalar(QStringLiteral("select string_agg(concat_ws(',', id, luna, tb, venitnet, venitdebaza, impozit),"
                                                          " ';' order by id) from %1 where idpers = $1").arg(t("salarizare")),
                                           {idpers}).toString();
        const int tip = db().scalar(QStringLiteral("select tipvenitff2 from %1 where id = $1").arg(t("personal")), {idpers}).toInt();
        // a change of a month nobody else touched goes with it or not at all
        mine.luni[0][5] = 77;
        if (c.coloana == 9)
            mine.tipvenitff2 = int(c.suma);
        else
            mine.luni[size_t(c.luna - 1)][size_t(c.coloana)] = c.suma;
        try {
            salveazaEditor(*company, idpers, mine, c.ff2);
            ADD_FAILURE() << "saved";
        } catch (const FisaModificataError &e) {
            const QString text = QString::fromUtf8(e.what());
            EXPECT_TRUE(text.contains("modificat") && text.contains("alt utilizator") && text.contains(c.luna_in_message))
                << e.what();
        }
        EXPECT_EQ(db().scalar(QStringLiteral("select string_agg(concat_ws(',', id, luna, tb, venitnet, venitdebaza, impozit),"
                                             " ';' order by id) from %1 where idpers = $1").arg(t("salarizare")),
                              {idpers}).toString(),
                  before);
        EXPECT_EQ(db().scalar(QStringLiteral("select tipvenitff2 from %1 where id = $1").arg(t("personal")), {idpers}).toInt(), tip);
    }
}

TEST_F(TaxSheetEditor, AMonthsMissingRowIsAddedOnceWhenTwoClerksSaveIt)
{
    db().exec(QStringLiteral("delete from %1 where idpers = $1 and luna = 4").arg(t("salarizare")), {pop});
    DateEditor mine = citesteEditor(*company, pop);
    // the other clerk adds April's row with his amount; this clerk's save, which left April as
    // it was, adds no second one; one that typed April's amount is refused
    ASSERT_TRUE(otherSaves(pop, QStringLiteral("4:0:400")));
    DateEditor untouched = mine;
    untouched.luni[0][0] = 1001;
    salveazaEditor(*company, pop, untouched, false);
    EXPECT_EQ(sums(pop, 4), "400,0,0,0,0,0");
    EXPECT_EQ(sums(pop, 1), "1001,800,250,0,550,88");
    mine.luni[3][0] = 450;
    EXPECT_THROW(salveazaEditor(*company, pop, mine, false), FisaModificataError);
    EXPECT_EQ(sums(pop, 4), "400,0,0,0,0,0");
}

} // namespace
