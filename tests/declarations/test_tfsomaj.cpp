/*
 * Checks the unemployment declaration from the database to the saved files. The fixture fills a
 * company with two sections and three employees for January 2011. construiesteDeclaratiaSomaj
 * fills the tables cap1 and cap2, which are compared with the pay sheet's own SQL function; the
 * form does the same build when shown, and SalvareClick saves both chapters as DBF files. These
 * are read back by records through Python, so the writer isn't checked by a reader of its own.
 */
#include "companyfixture.h"

#include <forms/tfsomaj.h>
#include <somaj/somajdb.h>

#include <messageboxes.h>
#include <seedtexts.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QTemporaryDir>

using namespace zv::declarations;

namespace {

// Python prints the table as a JSON array with one object per record, keyed by column name. It
// needs the dbfread package for /usr/bin/python3. The checks here don't stop the test; output that
// isn't JSON gives an empty array, which the callers' size checks catch.
QJsonArray records(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import dbfread, json, sys\n"
                            "t = dbfread.DBF(sys.argv[1])\n"
                            "print(json.dumps([dict(r) for r in t]))"),
             path});
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

class Somaj : public zv::test::CompanyTest {
protected:
    // Runs once for the suite, which the alter table needs: adding the same column twice would
    // fail.
    static void SetUpTestSuite()
    {
        CompanyTest::SetUpTestSuite();
        db().exec(schemaseed::schemeZoviravText());
        // the column the shell adds to the list of companies at start-up
        db().exec(QStringLiteral("alter table public.scheme_zovirav add column codtara varchar(3)"));
    }

    void SetUp() override
    {
        CompanyTest::SetUp();
        db().exec(QStringLiteral("delete from public.scheme_zovirav"));
        // The tests rely on these values: the spaces around the tax code must go, and prefix and
        // sufix 1 must become S.C. and S.R.L.
        db().exec(QStringLiteral("insert into public.scheme_zovirav (id, nume, numefirma, cui, prefix, sufix, judet, localitate,"
                                 " telefon, b1, c1) values (1, 'zovirav0001', 'ALFA', ' 18547290 ', 1, 1, 'Cluj', 'Cluj-Napoca',"
                                 " '0264-123456', 'BCR', 'RO49AAAA1B31007593840000')"));
        db().exec(QStringLiteral("insert into %1 (luna, anul, zilelucratoare, salminim, procentsomajangajat,"
                                 " procentsomajangajator, procentgarantare) values (1, 2011, 21, 670, 0.5, 0.5, 0.25)")
                      .arg(t("parametri")));
        const qlonglong one = addSection("PRODUCTIE");
        // DAN works here. The pay sheet query below leaves out sections without a positive tip,
        // and the declaration must likewise come to two persons, not three.
        const qlonglong idle = addSection("PLECATI", 0);
        const struct {
            qlonglong section;
            const char *name, *cnp;
            int salary;
        } people[] = {{one, "POP", "1800101221144", 1500}, {one, "ION", "2800101221145", 1234}, {idle, "DAN", "1700101123450", 900}};
        for (const auto &p : people) {
            const qlonglong id = addEmployee(p.section, QString::fromLatin1(p.name));
            db().exec(QStringLiteral("update %1 set cnp = $2 where id = $1").arg(t("personal")), {id, QString::fromLatin1(p.cnp)});
            db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, tarifar, orelucrate) values ($1, 1, 2011, $2, 168)")
                          .arg(t("salarizare")),
                      {id, p.salary});
        }
    }

    // The lambdas read company and dir through this when they are called, so a form using them
    // must not outlive the fixture. alegeDosar answers with the temporary folder instead of asking
    // the user.
    SomajServices services()
    {
        SomajServices s;
        s.company = [this] { return std::optional<zv::core::Company>(*company); };
        s.dosarSabloane = [] { return QStringLiteral(TEMPLATE_DIR); };
        s.alegeDosar = [this]() -> std::optional<QString> { return dir.path(); };
        return s;
    }

    QTemporaryDir dir;
    zv::ui::ScriptedMessageBoxes boxes;
    // Must stay declared after boxes, whose address it takes: members are built in this order and
    // destroyed in reverse.
    zv::ui::ScopedMessageBoxes scoped{&boxes};
};

TEST_F(Somaj, ChapterOneAgreesWithThePaySheet)
{
    construiesteDeclaratiaSomaj(*company, {}, 0);
    // Rounds each person's figure before summing, as cap1 has whole amounts per person. Rounding
    // the sum could differ: 0.6 + 0.6 gives 2 one way and 1 the other.
    const zv::db::PgResult engine = db().exec(QStringLiteral(
        "select coalesce(sum(round(c.baza_somaj)), 0)::bigint, coalesce(sum(round(c.somaj)), 0)::bigint, count(*)"
        " from zovirav0001.calcul_stat(0, 1, 2011, 0, 0, 0) c join zovirav0001.sectii s on s.id = c.idsectie"
        " where c.platestesomaj and s.tip > 0"));
    const zv::db::PgResult cap1 = db().exec(QStringLiteral("select sum(bc)::bigint, sum(cid)::bigint, count(*) from %1").arg(t("cap1")));
    // Without rows to compare, agreement would prove nothing.
    ASSERT_GT(engine.text(0, 2).toInt(), 0);
    EXPECT_EQ(cap1.text(0, 0), engine.text(0, 0));
    EXPECT_EQ(cap1.text(0, 1), engine.text(0, 1));
    EXPECT_EQ(cap1.text(0, 2), engine.text(0, 2));
    // the month's row: made once, its figures written
    construiesteDeclaratiaSomaj(*company, {}, 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where ld = 1 and ad = 2011").arg(t("cap2"))), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("select fs1 from %1").arg(t("cap2"))).toString(), engine.text(0, 0));
    EXPECT_EQ(db().scalar(QStringLiteral("select na from %1").arg(t("cap2"))).toInt(), 2);
    EXPECT_EQ(db().scalar(QStringLiteral("select den from %1").arg(t("cap2"))).toString(), "S.C. ALFA S.R.L.");
}

TEST_F(Somaj, RefusalsWriteNothing)
{
    // A good build first leaves rows behind, so that the last check would notice a refusal that
    // had already emptied the table.
    construiesteDeclaratiaSomaj(*company, {}, 0);
    const qlonglong rows = count(QStringLiteral("select count(*) from %1").arg(t("cap1")));
    db().exec(QStringLiteral("update %1 set zilelucratoare = 0").arg(t("parametri")));
    EXPECT_THROW(construiesteDeclaratiaSomaj(*company, {}, 0), BuildRefused);
    // Restored so that the next refusal can come only from the missing CNP.
    db().exec(QStringLiteral("update %1 set zilelucratoare = 21").arg(t("parametri")));
    db().exec(QStringLiteral("update %1 set cnp = '' where nume = 'ION'").arg(t("personal")));
    try {
        construiesteDeclaratiaSomaj(*company, {}, 0);
        ADD_FAILURE();
    } catch (const BuildRefused &e) {
        EXPECT_EQ(e.message(), "Persoane fara CNP: ION ION");
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t("cap1"))), rows);
}

TEST_F(Somaj, TheFormBuildsAndSavesBothFiles)
{
    TfSomaj form(services());
    form.show();
    // Showing the form has already built the month, before any click.
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t("cap2"))), 1);
    form.subventii.value("sub80rec")->setText("2");
    ASSERT_TRUE(form.SalvareClick()) << boxes.texts().join("|").toStdString();
    EXPECT_EQ(boxes.texts(), QStringList{"Salvare incheiata cu succes!"});
    const QJsonArray one = records(QDir(dir.path()).filePath("cap1.dbf"));
    ASSERT_EQ(one.size(), 2);
    for (const QJsonValue &r : one) {
        EXPECT_EQ(r.toObject()["CF"].toInt(), 18547290);
        EXPECT_EQ(r.toObject()["CNPA"].toInt(), 0);
    }
    // in the pay sheet's order, by name
    EXPECT_EQ(one[0].toObject()["NUME"].toString(), "ION ION");
    EXPECT_EQ(one[1].toObject()["NUME"].toString(), "POP ION");
    // JSON numbers are read as doubles, which hold thirteen digits exactly; toInt would be too
    // narrow.
    EXPECT_EQ(qint64(one[1].toObject()["CNP"].toDouble()), 1800101221144LL);
    const QJsonArray two = records(QDir(dir.path()).filePath("cap2.dbf"));
    ASSERT_EQ(two.size(), 1);
    EXPECT_EQ(two[0].toObject()["LD"].toInt(), 1);
    EXPECT_EQ(two[0].toObject()["SUB80REC"].toInt(), 2);
    // 0264-123456 loses its dash and, as a number, its leading zero.
    EXPECT_EQ(two[0].toObject()["TEL"].toInt(), 264123456);
    EXPECT_EQ(two[0].toObject()["DEN"].toString(), "S.C. ALFA S.R.L.");
    // the typed subsidy stays with the month, also when the form is left with Escape
    form.subventii.value("sub85res")->setText("4");
    // sub85res was typed after SalvareClick, so the 4 that the second form shows was stored
    // without a save click.
    QTest::keyClick(form.subventii.value("sub85res"), Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    TfSomaj again(services());
    again.show();
    EXPECT_EQ(again.subventii.value("sub80rec")->text(), "2");
    EXPECT_EQ(again.subventii.value("sub85res")->text(), "4");
}

} // namespace
