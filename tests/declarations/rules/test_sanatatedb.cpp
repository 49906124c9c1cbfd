// The health-fund declaration against a company schema: the houses' sums agree with the pay
// sheet and the social-aid function, bad input leaves the last build as it was, the first-build
// flag, the connection's two list tables, a house's sums carried into its annex row, and the
// company step that will not reshape payment orders it finds.

#include "companyfixture.h"

#include <sanatate/sanatatedb.h>

#include <dberror.h>
#include <schemasteps.h>

#include <seedtexts.h>

using namespace zv::declarations;

namespace {

class HealthBuild : public zv::test::CompanyTest {
protected:
    static void SetUpTestSuite()
    {
        CompanyTest::SetUpTestSuite();
        db().exec(schemaseed::schemeZoviravText());
    }

    void SetUp() override
    {
        CompanyTest::SetUp();
        db().exec(QStringLiteral("drop table if exists tabela_an1"));
        db().exec(QStringLiteral("drop table if exists tabela_an2"));
        db().exec(QStringLiteral("delete from public.scheme_zovirav"));
        db().exec(QStringLiteral("insert into public.scheme_zovirav (id, nume, numefirma, cui, registrucomertului, localitate,"
                                 " ziualichidarii, lichidareainluna) values (1, 'zovirav0001', 'ALFA', ' 18547290 ',"
                                 " 'J40/01234/2005', 'Bucuresti', 10, false)"));
        db().exec(QStringLiteral("insert into %1 (luna, anul, zilelucratoare, salminim, procentcci, procentcassangajat,"
                                 " procentcassangajator) values (1, 2011, 21, 670, 0.85, 5.5, 5.2)")
                      .arg(t("parametri")));
        casaB = db().scalar(QStringLiteral("insert into %1 (denumire, abreviere, sediu, casigvirat, sdta, svta) values"
                                           " ('CAS BUCURESTI', 'CASMB', true, 'true', 100, 40) returning id")
                                .arg(t("casesanatate")))
                    .toLongLong();
        casaI = db().scalar(QStringLiteral("insert into %1 (denumire, abreviere, sediu, casigvirat) values"
                                           " ('CAS ILFOV', 'IF', false, 'false') returning id")
                                .arg(t("casesanatate")))
                    .toLongLong();
        const qlonglong section = addSection(QStringLiteral("PRODUCTIE"));
        const qlonglong idle = addSection(QStringLiteral("PLECATI"), 0);
        const struct {
            qlonglong section, casa;
            const char *name, *cnp;
            int salary;
        } people[] = {{section, casaB, "POP", "1800101221144", 1500},
                      {section, casaI, "RADU", "2800101221145", 1234},
                      {section, casaB, "ENE", "1700101221146", 2000},
                      {idle, casaI, "DAN", "1700101123450", 900}};
        for (const auto &p : people) {
            const qlonglong id = addEmployee(p.section, QString::fromLatin1(p.name));
            ids << id;
            db().exec(QStringLiteral("update %1 set cnp = $2, idcasaasigurari = $3 where id = $1").arg(t("personal")),
                      {id, QString::fromLatin1(p.cnp), p.casa});
            db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, tarifar, orelucrate) values ($1, 1, 2011, $2, 168)")
                          .arg(t("salarizare")),
                      {id, p.salary});
        }
        db().exec(QStringLiteral("insert into %1 (idpers, nume, prenume, cnp, tip, seraporteazalacass) values"
                                 " ($1, 'ENE', 'MARIA', '2720101221147', 1, true), ($1, 'ENE', 'DAN', '5100101221148', 2, false)")
                      .arg(t("coasigurati")),
                  {ids[2]});
        const qlonglong social = db().scalar(QStringLiteral("insert into %1 (nume, prenume, cnp, suma, plateste_sanatate,"
                                                            " idcasaasigurari, date_angajarii) values ('SAVU', 'ANA',"
                                                            " '2600101221149', 500, true, $1, '2010-05-01') returning id")
                                                 .arg(t("ajutor_social")),
                                             {casaI})
                                     .toLongLong();
        // the month's amount after the payment percentage, which the contribution is computed on
        db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, suma, suma_calc) values ($1, 1, 2011, 500, 500)").arg(t("stat_social")),
                  {social});
        db().exec(QStringLiteral("insert into %1 (idpers, nume, prenume, cnp, tip) values ($1, 'SAVU', 'ION', '1600101221150', 1),"
                                 " ($1, 'SAVU', 'IOANA', '6100101221151', 2)")
                      .arg(t("coasigurati_sociali")),
                  {social});
    }

    DeclaratieSanatate build(bool recalc, bool rect = false, std::int64_t prior = 0)
    {
        zv::core::Company c(db(), QStringLiteral("zovirav0001"), 1, 2011);
        return construiesteDeclaratiaSanatate(c, {rect, recalc, prior}, 0, false);
    }

    /// Everything a build leaves (the row keys aside): the five tables, the houses' sums and the
    /// two lists.
    QString snapshot()
    {
        QStringList parts;
        for (const char *table : {"a3a", "a3b", "a3c", "cm1", "cm2"})
            parts << db().scalar(QStringLiteral("select coalesce(string_agg((to_jsonb(x) - 'id')::text, '|' order by x.id), '') from %1 x")
                                     .arg(t(table)))
                         .toString();
        parts << db().scalar(QStringLiteral("select string_agg(concat_ws(',', sdla, svla, sdta, svta, sdl_asig, svt_asig), '|'"
                                            " order by id) from %1").arg(t("casesanatate")))
                     .toString();
        for (const char *table : {"tabela_an1", "tabela_an2"})
            parts << db().scalar(QStringLiteral("select coalesce(string_agg(x::text, '|' order by x::text), '') from %1 x")
                                     .arg(QString::fromLatin1(table)))
                         .toString();
        return parts.join(QStringLiteral("\n"));
    }

    QList<qlonglong> ids;
    qlonglong casaB = 0, casaI = 0;
};

} // namespace

TEST_F(HealthBuild, TheHousesAgreeWithThePaySheetAndTheSocialAidFunction)
{
    build(true);
    for (const qlonglong casa : {casaB, casaI}) {
        const qlonglong cass = count(QStringLiteral("select coalesce(sum(s.cass), 0) from %1 x cross join lateral"
                                                    " zovirav0001.calcul_stat(x.id, 1, 2011, 0, 0, 0) s where x.tip <> 0"
                                                    " and s.platestecass and s.idcasaasigurari = $1")
                                         .arg(t("sectii")),
                                     {casa});
        const qlonglong social = count(QStringLiteral("select coalesce(sum(sanatate), 0) from zovirav0001.calcul_stat_ajutor_social(1, 2011)"
                                                      " where idcasaasigurari = $1"),
                                       {casa});
        ASSERT_GT(cass, 0);
        const qlonglong house = count(QStringLiteral("select sdl_asig from %1 where id = $1").arg(t("casesanatate")), {casa});
        const qlonglong annex = count(QStringLiteral("select a.sdl_asig from %1 a join %2 h on upper(h.abreviere) = upper(a.cas_asig)"
                                                     " where h.id = $1")
                                          .arg(t("a3c"), t("casesanatate")),
                                      {casa});
        EXPECT_EQ(house, cass + social) << casa;
        EXPECT_EQ(annex, cass + social) << casa;
        // The employer's sum: 5.2 % of the house's health bases, rounded half up.
        const qlonglong bases = count(QStringLiteral("select coalesce(sum(round(s.salbrut) - round(s.suma_cma) - round(s.suma_cmr)"
                                                     " - round(s.suma_cml) - round(s.participarelaprofit) + round(s.stimulente)), 0)"
                                                     " from %1 x cross join lateral zovirav0001.calcul_stat(x.id, 1, 2011, 0, 0, 0) s"
                                                     " where x.tip <> 0 and s.platestecass and s.idcasaasigurari = $1")
                                          .arg(t("sectii")),
                                      {casa});
        EXPECT_EQ(count(QStringLiteral("select sdla from %1 where id = $1").arg(t("casesanatate")), {casa}),
                  contributie(bases, zv::rtl::Decimal::fromString(u"5.2")));
    }
    // The insured-persons' paid contribution of the house whose contribution was not paid is 0.
    EXPECT_EQ(count(QStringLiteral("select svt_asig from %1 where id = $1").arg(t("casesanatate")), {casaI}), 0);
    EXPECT_EQ(count(QStringLiteral("select nr_angaj from %1").arg(t("cm1"))),
              count(QStringLiteral("select count(*) as n from %1 p join %2 x on x.id = p.idsectie where x.tip > 0")
                        .arg(t("personal"), t("sectii"))));
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where cat = 'S'").arg(t("a3a"))), 3);
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where cat = 'TAS' and svl = 0 and cnp = 2600101221149").arg(t("a3a"))), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("select string_agg(concat_ws(' ', cnp, cnpc, tipc, rn, ra, rj, cf), '|' order by id) from %1")
                              .arg(t("a3b")))
                  .toString(),
              QStringLiteral("1700101221146 2720101221147 S 1234 2005 J40 18547290|2600101221149 1600101221150 S 1234 2005 J40 18547290|"
                             "2600101221149 6100101221151 P 1234 2005 J40 18547290"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from tabela_an1")), 3);
    EXPECT_EQ(count(QStringLiteral("select count(*) from tabela_an2")), 2);
    EXPECT_EQ(db().scalar(QStringLiteral("select data_lichi::text from %1").arg(t("cm1"))).toString(), QStringLiteral("2011-02-10"));
}

TEST_F(HealthBuild, BadInputLeavesTheLastBuildAsItWas)
{
    build(true, false, 0);
    const QString before = snapshot();
    const struct {
        const char *what, *spoil, *mend, *named;
    } cases[] = {
        {"missing house", "update zovirav0001.personal set idcasaasigurari = 999 where nume = 'RADU'",
         "update zovirav0001.personal set idcasaasigurari = (select id from zovirav0001.casesanatate where abreviere = 'IF')"
         " where nume = 'RADU'",
         "RADU"},
        {"CNP with a letter", "update zovirav0001.personal set cnp = '18001012211A4' where nume = 'POP'",
         "update zovirav0001.personal set cnp = '1800101221144' where nume = 'POP'", "POP"},
        {"empty certificate code",
         "insert into zovirav0001.concediimedicale (idpers, luna, anul, serie, numar, cod) select id, 1, 2011, 'CCMAB', '777', ''"
         " from zovirav0001.personal where nume = 'ENE'",
         "delete from zovirav0001.concediimedicale", "CCMAB 777"},
        {"register with one slash", "update public.scheme_zovirav set registrucomertului = 'J40/1234'",
         "update public.scheme_zovirav set registrucomertului = 'J40/01234/2005'", "J40/1234"},
    };
    for (const auto &c : cases) {
        db().exec(QString::fromLatin1(c.spoil));
        try {
            build(true);
            ADD_FAILURE() << c.what;
        } catch (const BuildRefused &e) {
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.named))) << c.what << ": " << e.message().toStdString();
        }
        EXPECT_EQ(snapshot(), before) << c.what;
        db().exec(QString::fromLatin1(c.mend));
    }
    build(true);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(HealthBuild, TheStepsAreToldAndAStopBeforeTheWritingWritesNothing)
{
    build(true);
    const QString before = snapshot();
    zv::core::Company c(db(), QStringLiteral("zovirav0001"), 1, 2011);
    QList<int> told;
    // stopped when told that the computing is done: the writing never starts
    const auto stopAt2 = [&told](int facut, int total, const QString &) {
        EXPECT_EQ(total, 3);
        told << facut;
        return facut < 2;
    };
    db().exec(QStringLiteral("update zovirav0001.personal set nume = 'POPA' where nume = 'POP'"));
    EXPECT_THROW(construiesteDeclaratiaSanatate(c, {false, true, 0}, 0, false, stopAt2), BuildRefused);
    EXPECT_EQ(told, (QList<int>{0, 1, 2}));
    EXPECT_EQ(snapshot(), before);
    told.clear();
    construiesteDeclaratiaSanatate(c, {false, true, 0}, 0, false, [&told](int facut, int, const QString &) {
        told << facut;
        return true;
    });
    EXPECT_EQ(told, (QList<int>{0, 1, 2, 3}));
    EXPECT_NE(snapshot(), before);
    db().exec(QStringLiteral("update zovirav0001.personal set nume = 'POP' where nume = 'POPA'"));
}

TEST_F(HealthBuild, TheFirstBuildFlagAndTheListTables)
{
    build(true);
    const QString houses = QStringLiteral("select string_agg(concat_ws(',', sdla, svla, sdta, svta, casigvirat, sdl_asig, svt_asig),"
                                          " '|' order by id) from zovirav0001.casesanatate");
    const QString first = db().scalar(houses).toString();
    // The user's sums: a later build keeps them all.
    db().exec(QStringLiteral("update %1 set sdla = 7, svla = 8, sdta = 300, svta = 200, casigvirat = 'false' where id = $1")
                  .arg(t("casesanatate")),
              {casaB});
    const QString edited = db().scalar(houses).toString();
    build(false);
    EXPECT_EQ(db().scalar(houses).toString(), edited);
    EXPECT_EQ(count(QStringLiteral("select sdla from %1 where cas_asig = 'CASMB'").arg(t("a3c"))), 307);
    // A new showing recomputes the current month's sums and keeps the earlier periods and the flag.
    build(true);
    const QString again = db().scalar(houses).toString();
    EXPECT_NE(again, edited);
    EXPECT_TRUE(again.contains(QStringLiteral(",300,200,false,"))) << again.toStdString();
    EXPECT_EQ(again.section(QLatin1Char('|'), 1), first.section(QLatin1Char('|'), 1));
    // The lists are emptied by each build, not added to; a table left behind does not block; a
    // name longer than the lists' 30 characters is cut there and kept whole in the annex table.
    db().exec(QStringLiteral("update %1 set nume = 'POPESCU-IONESCU VASILESCU DE LA DEAL' where nume = 'POP'").arg(t("personal")));
    const qlonglong n = count(QStringLiteral("select count(*) from tabela_an1"));
    build(false);
    EXPECT_EQ(count(QStringLiteral("select count(*) from tabela_an1")), n);
    EXPECT_EQ(count(QStringLiteral("select count(*) from tabela_an1 where nume = 'POPESCU-IONESCU VASILESCU DE L'")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where nume = 'POPESCU-IONESCU VASILESCU DE LA DEAL'").arg(t("a3a"))), 1);
    db().exec(QStringLiteral("drop table tabela_an2"));
    db().exec(QStringLiteral("create temporary table tabela_an2 (numec varchar(30), prenumec varchar(30), cnp varchar(13),"
                             " cnpc varchar(30), tipc varchar(3), tip varchar(1), idcas int2, nrep varchar(30), prep varchar(30))"));
    db().exec(QStringLiteral("insert into tabela_an2 (numec) values ('RAMAS')"));
    build(false);
    EXPECT_EQ(count(QStringLiteral("select count(*) from tabela_an2 where numec = 'RAMAS'")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from tabela_an2")), 2);
}

TEST_F(HealthBuild, AHousesSumsCarriedIntoItsAnnexRow)
{
    build(true);
    const qlonglong insuredPaid = count(QStringLiteral("select svt_asig from %1 where cas_asig = 'CASMB'").arg(t("a3c")));
    ASSERT_GT(insuredPaid, 0);
    db().exec(QStringLiteral("update %1 set sdla = 52, svla = 50, sdta = 10, svta = 5 where id = $1").arg(t("casesanatate")), {casaB});
    zv::core::Company c(db(), QStringLiteral("zovirav0001"), 1, 2011);
    EXPECT_TRUE(urmeazaCasaInA3c(c, QStringLiteral("casmb")));
    EXPECT_EQ(db().scalar(QStringLiteral("select concat_ws(',', sdla, svta, svt_asig) from %1 where cas_asig = 'CASMB'").arg(t("a3c")))
                  .toString(),
              QStringLiteral("62,55,%1").arg(insuredPaid));
    db().exec(QStringLiteral("update %1 set casigvirat = 'false' where id = $1").arg(t("casesanatate")), {casaB});
    EXPECT_TRUE(urmeazaCasaInA3c(c, QStringLiteral("CASMB")));
    EXPECT_EQ(count(QStringLiteral("select svt_asig from %1 where cas_asig = 'CASMB'").arg(t("a3c"))), 0);
    db().exec(QStringLiteral("insert into %1 (denumire, abreviere) values ('CAS NOUA', 'NOU')").arg(t("casesanatate")));
    EXPECT_FALSE(urmeazaCasaInA3c(c, QStringLiteral("NOU")));
}

TEST_F(HealthBuild, TheStepStopsOnPaymentOrdersOfTheFormerShape)
{
    const QString schema = QStringLiteral("zovirav0002");
    db().exec(QStringLiteral("drop schema if exists zovirav0002 cascade"));
    db().exec(QStringLiteral("create schema zovirav0002"));
    QList<zv::schema::Step> before, step;
    for (const zv::schema::Step &s : zv::schema::steps())
        (s.version < zv::schema::Version{1, 49} ? before : step) << s;
    ASSERT_FALSE(step.isEmpty());
    ASSERT_EQ(step[0].version, (zv::schema::Version{1, 49}));
    step = {step[0]};
    const zv::schema::Version reached = zv::schema::applySteps(db(), schema, before);
    db().exec(QStringLiteral("insert into zovirav0002.opsanatate (luna, anul, idcasaasigurari, suma) values (1, 2011, 1, 50)"));
    try {
        zv::schema::applySteps(db(), schema, step, reached);
        ADD_FAILURE() << "the step went on";
    } catch (const zv::db::DbError &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("opsanatate"))) << e.what();
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from zovirav0002.opsanatate where suma = 50")), 1);
    db().exec(QStringLiteral("delete from zovirav0002.opsanatate"));
    EXPECT_EQ(zv::schema::applySteps(db(), schema, step, reached), (zv::schema::Version{1, 49}));
    EXPECT_EQ(db().scalar(QStringLiteral("select string_agg(column_name::text, ',' order by ordinal_position) from"
                                         " information_schema.columns where table_schema = 'zovirav0002'"
                                         " and table_name = 'opsanatate'"))
                  .toString(),
              QStringLiteral("id,nrop,dataop,valop,tippl"));
    db().exec(QStringLiteral("drop schema zovirav0002 cascade"));
}
