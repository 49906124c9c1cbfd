#include "companyfixture.h"
#include "../pdftext.h"

#include <forms/tfsomaj.h>
#include <somaj/anexesomaj.h>
#include <somaj/somajdb.h>

#include <messageboxes.h>
#include <seedtexts.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTemporaryDir>

#include <tuple>

using namespace zv::declarations;

namespace {

// Reads a DBF file through Python's dbfread and returns one JSON object per record, keyed by field
// name. The EXPECT checks do not stop the caller, and a failed run yields an empty array, so
// callers assert the size before they index into the result.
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

// Seeds the company, its parameters and its people afresh for each test, on top of what
// CompanyTest prepares.
class Somaj : public zv::test::CompanyTest {
protected:
    // The table in the public schema is made once for the whole suite, after the base class has
    // set up the database it goes into.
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
        // The table outlives a single test, so the row with id 1 left by the previous one has to
        // go before it is inserted again.
        db().exec(QStringLiteral("delete from public.scheme_zovirav"));
        // The values are awkward on purpose for the checks below: the fiscal code has spaces
        // around it, the phone has a leading zero and a dash, and prefix 1 with sufix 1 must turn
        // ALFA into "S.C. ALFA S.R.L.".
        db().exec(QStringLiteral("insert into public.scheme_zovirav (id, nume, numefirma, cui, prefix, sufix, judet, localitate,"
                                 " telefon, b1, c1) values (1, 'zovirav0001', 'ALFA', ' 18547290 ', 1, 1, 'Cluj', 'Cluj-Napoca',"
                                 " '0264-123456', 'BCR', 'RO49AAAA1B31007593840000')"));
        db().exec(QStringLiteral("insert into %1 (luna, anul, zilelucratoare, salminim, procentsomajangajat,"
                                 " procentsomajangajator, procentgarantare) values (1, 2011, 21, 670, 0.5, 0.5, 0.25)")
                      .arg(t("parametri")));
        const qlonglong one = addSection("PRODUCTIE");
        // The 0 keeps this section out of the declaration: three people are seeded, but the tests
        // expect only the two from PRODUCTIE.
        const qlonglong idle = addSection("PLECATI", 0);
        const struct {
            qlonglong section;
            const char *name, *cnp;
            // POP is added before ION, so a list that comes out as ION, POP has been sorted by
            // name and is not in insertion order.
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

    // The lambdas capture the fixture, so a form must not outlive the test. The company is looked
    // up at each call, which means a test may replace it before the form asks. The folder is
    // answered with the temporary directory, and a report to be displayed only leaves its name in
    // shown.
    SomajServices services()
    {
        SomajServices s;
        s.company = [this] { return std::optional<zv::core::Company>(*company); };
        s.dosarSabloane = [] { return QStringLiteral(TEMPLATE_DIR); };
        s.alegeDosar = [this]() -> std::optional<QString> { return dir.path(); };
        s.arataRaport = [this](zv::report::Report &r) { shown << r.name(); };
        return s;
    }

    QTemporaryDir dir;
    QStringList shown;
    // Must stay declared before scoped, which takes its address: members are destroyed in reverse
    // order, so scoped goes first.
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scoped{&boxes};
};

TEST_F(Somaj, ChapterOneAgreesWithThePaySheet)
{
    construiesteDeclaratiaSomaj(*company, {}, 0);
    // The expected figures come straight from the pay sheet function. Each person is rounded
    // before the sum, because rounding the total can differ: 7.4 and 6.4 give 7 + 6 = 13, while
    // 13.8 rounds to 14.
    const zv::db::PgResult engine = db().exec(QStringLiteral(
        "select coalesce(sum(round(c.baza_somaj)), 0)::bigint, coalesce(sum(round(c.somaj)), 0)::bigint, count(*)"
        " from zovirav0001.calcul_stat(0, 1, 2011, 0, 0, 0) c join zovirav0001.sectii s on s.id = c.idsectie"
        " where c.platestesomaj and s.tip > 0"));
    const zv::db::PgResult cap1 = db().exec(QStringLiteral("select sum(bc)::bigint, sum(cid)::bigint, count(*) from %1").arg(t("cap1")));
    // Without people in the pay sheet the comparisons below would prove nothing.
    ASSERT_GT(engine.text(0, 2).toInt(), 0);
    EXPECT_EQ(cap1.text(0, 0), engine.text(0, 0));
    EXPECT_EQ(cap1.text(0, 1), engine.text(0, 1));
    EXPECT_EQ(cap1.text(0, 2), engine.text(0, 2));
    // the month's row: made once, its figures written
    construiesteDeclaratiaSomaj(*company, {}, 0);
    // Two builds have run by now, so a count of 1 shows that the second reused the month's row.
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where ld = 1 and ad = 2011").arg(t("cap2"))), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("select fs1 from %1").arg(t("cap2"))).toString(), engine.text(0, 0));
    EXPECT_EQ(db().scalar(QStringLiteral("select na from %1").arg(t("cap2"))).toInt(), 2);
    EXPECT_EQ(db().scalar(QStringLiteral("select den from %1").arg(t("cap2"))).toString(), "S.C. ALFA S.R.L.");
}

TEST_F(Somaj, RefusalsWriteNothing)
{
    // A successful build first, so that the refusals have existing rows which they must leave in
    // place.
    construiesteDeclaratiaSomaj(*company, {}, 0);
    const qlonglong rows = count(QStringLiteral("select count(*) from %1").arg(t("cap1")));
    db().exec(QStringLiteral("update %1 set zilelucratoare = 0").arg(t("parametri")));
    EXPECT_THROW(construiesteDeclaratiaSomaj(*company, {}, 0), BuildRefused);
    // The days are put back so that the next refusal can only come from the missing CNP.
    db().exec(QStringLiteral("update %1 set zilelucratoare = 21").arg(t("parametri")));
    db().exec(QStringLiteral("update %1 set cnp = '' where nume = 'ION'").arg(t("personal")));
    try {
        construiesteDeclaratiaSomaj(*company, {}, 0);
        // Reached only when the build did not throw.
        ADD_FAILURE();
    } catch (const BuildRefused &e) {
        EXPECT_EQ(e.message(), "Persoane fara CNP: ION ION");
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t("cap1"))), rows);
}

TEST_F(Somaj, TheBuildCountsItsStepsAndAStopWritesNothing)
{
    QList<std::tuple<int, int, QString>> told;
    // The callback gets the steps done, the total and the name of the step about to start; the
    // last call, 3 of 3, has no name. Returning true lets the build go on.
    construiesteDeclaratiaSomaj(*company, {}, 0, [&](int facut, int total, const QString &ce) {
        told.append({facut, total, ce});
        return true;
    });
    const QList<std::tuple<int, int, QString>> expected{{0, 3, "citirea lunii"},
                                                        {1, 3, "calculul declaratiei"},
                                                        {2, 3, "scrierea tabelelor"},
                                                        {3, 3, QString()}};
    EXPECT_EQ(told, expected);
    // The build above filled both tables; they are emptied so that any row found after a stopped
    // build was written by it.
    db().exec(QStringLiteral("delete from %1").arg(t("cap1")));
    db().exec(QStringLiteral("delete from %1").arg(t("cap2")));
    for (int stop = 0; stop < 3; ++stop) {
        SCOPED_TRACE(stop);
        // The callback returns false when the count equals stop. With stop = 2 the first two calls
        // pass and the build is halted at "scrierea tabelelor", before anything is written.
        EXPECT_THROW(construiesteDeclaratiaSomaj(*company, {}, 0, [stop](int facut, int, const QString &) { return facut != stop; }),
                     BuildRefused);
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t("cap1"))), 0);
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t("cap2"))), 0);
    }
}

TEST_F(Somaj, TheFormBuildsAndSavesBothFiles)
{
    TfSomaj form(services());
    form.show();
    // Showing the form is enough to build the month; nothing has been clicked yet.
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
    // Thirteen digits do not fit an int, for which toInt would return 0. A double holds integers
    // exactly up to 2^53, so the value survives the detour.
    EXPECT_EQ(qint64(one[1].toObject()["CNP"].toDouble()), 1800101221144LL);
    const QJsonArray two = records(QDir(dir.path()).filePath("cap2.dbf"));
    ASSERT_EQ(two.size(), 1);
    EXPECT_EQ(two[0].toObject()["LD"].toInt(), 1);
    EXPECT_EQ(two[0].toObject()["SUB80REC"].toInt(), 2);
    // The phone is stored as a number: "0264-123456" loses its dash and its leading zero.
    EXPECT_EQ(two[0].toObject()["TEL"].toInt(), 264123456);
    EXPECT_EQ(two[0].toObject()["DEN"].toString(), "S.C. ALFA S.R.L.");
    // the typed subsidy stays with the month, also when the form is left with Escape
    form.subventii.value("sub85res")->setText("4");
    QTest::keyClick(form.subventii.value("sub85res"), Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    // A new form shares no widgets with the first, so the values it shows must have been stored
    // and must survive being opened again.
    TfSomaj again(services());
    again.show();
    EXPECT_EQ(again.subventii.value("sub80rec")->text(), "2");
    EXPECT_EQ(again.subventii.value("sub85res")->text(), "4");
}

TEST_F(Somaj, TheFilesOfAnEmployerByFiscalCodeOrByPersonalCode)
{
    // The trimmed code goes to CF when it fits there, otherwise to CNPA, and the other field reads
    // as 0. Both files must agree on this.
    const struct { const char *cui; qint64 cf, cnpa; } cases[] = {
        {" 18547290 ", 18547290, 0},
        {"1750101123456", 0, 1750101123456LL}, // a natural person: the 13 digits do not fit CF's 10
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cui);
        db().exec(QStringLiteral("update public.scheme_zovirav set cui = $1"), {QString::fromLatin1(c.cui)});
        // Drops the message of the previous case, since the check below expects exactly one.
        boxes.clear();
        TfSomaj form(services());
        form.show();
        ASSERT_TRUE(form.SalvareClick()) << boxes.texts().join("|").toStdString();
        EXPECT_EQ(boxes.texts(), QStringList{"Salvare incheiata cu succes!"});
        const QJsonArray one = records(QDir(dir.path()).filePath("cap1.dbf"));
        ASSERT_EQ(one.size(), 2);
        for (const QJsonValue &r : one) {
            EXPECT_EQ(qint64(r.toObject()["CF"].toDouble()), c.cf);
            EXPECT_EQ(qint64(r.toObject()["CNPA"].toDouble()), c.cnpa);
        }
        const QJsonArray two = records(QDir(dir.path()).filePath("cap2.dbf"));
        ASSERT_EQ(two.size(), 1);
        EXPECT_EQ(qint64(two[0].toObject()["CF"].toDouble()), c.cf);
        EXPECT_EQ(qint64(two[0].toObject()["CNPA"].toDouble()), c.cnpa);
        form.close();
    }
}

TEST_F(Somaj, TheWindowNamesItsAgencyAndClosesByItsButton)
{
    db().exec(QStringLiteral("update %1 set luna = 5, anul = 2009").arg(t("parametri")));
    // The company object carries its own period, so it is replaced to match the parameters just
    // changed. May 2009 lies in the months when the technical unemployment box is offered.
    company = std::make_unique<zv::core::Company>(db(), QStringLiteral("zovirav0001"), 5, 2009);
    TfSomaj form(services());
    form.show();
    QStringList texts;
    for (const QLabel *l : form.findChildren<QLabel *>())
        texts << l->text();
    EXPECT_TRUE(texts.contains("Raportare agentia de ocupare a fortei de munca (somaj)")) << texts.join("|").toStdString();
    EXPECT_TRUE(form.cbsomajtehnic->isVisible());
    EXPECT_EQ(form.cbsomajtehnic->text(), "Rectific automat salariatii cu somaj tehnic");
    ASSERT_NE(form.JvgButton1, nullptr);
    EXPECT_TRUE(form.JvgButton1->isVisible());
    // The value is typed and the window closed without SalvareClick, so the query below shows that
    // closing by the button stores it.
    form.subventii.value("sub58rec")->setText("7");
    form.JvgButton1->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(db().scalar(QStringLiteral("select sub58rec from %1 where ld = 5 and ad = 2009").arg(t("cap2"))).toInt(), 7);
}

TEST_F(Somaj, TheTechnicalUnemploymentBoxInTheMonthsOfItsRule)
{
    // "Rectific automat salariatii cu somaj tehnic": March to July 2009
    const struct {
        // February and August 2009 sit just outside the range, March and July are its ends, and
        // May of 2008 and 2010 show that the year counts as well as the month.
        int luna, anul;
        bool oferita;
    } cases[] = {{2, 2009, false}, {3, 2009, true}, {7, 2009, true}, {8, 2009, false}, {5, 2010, false}, {5, 2008, false}};
    for (const auto &c : cases) {
        company->setPeriod(c.luna, c.anul);
        EXPECT_EQ(zv::declarations::rectificareSomajTehnicOferita(*company), c.oferita) << c.luna << "/" << c.anul;
    }
}

TEST_F(Somaj, TheAnnexesOnPaper)
{
    TfSomaj form(services());
    form.show();
    // Typed but not saved: it must still reach the second annex, where v_sub80rec is checked.
    form.subventii.value("sub80rec")->setText("3");
    ASSERT_TRUE(form.ListareAnexa1());
    QString text = pdfText(form.qCap1(), dir.path(), "Somaj", "anexa1");
    EXPECT_TRUE(text.contains("Capitol 1"));
    EXPECT_TRUE(text.contains("ANEXA Nr.1 (inlocuieste Anexa nr.1 la procedura)"));
    EXPECT_TRUE(text.contains("S.C. ALFA S.R.L."));
    EXPECT_TRUE(text.contains("POP ION"));
    EXPECT_TRUE(text.contains("1800101221144"));
    const qlonglong bc = count(QStringLiteral("select sum(bc) from %1").arg(t("cap1")));
    // The dot does not match a line break, so the sum has to stand on the TOTAL line, and the word
    // boundaries keep it from matching inside a longer number.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("TOTAL.*\\b%1\\b").arg(bc)))) << text.toStdString();
    EXPECT_TRUE(text.contains("NOTA:Evidenta asiguratilo"));

    ASSERT_TRUE(form.ListareAnexa2());
    EXPECT_EQ(shown, (QStringList{"qCap1", "qCap2"}));
    text = pdfText(form.qCap2(), dir.path(), "Somaj", "anexa2");
    EXPECT_TRUE(text.contains("DATE DESPRE ANGAJATOR - SUBVENTII, SCUTIRI SI REDUCERI"));
    EXPECT_TRUE(text.contains("Subventii conform art.1 din Legea nr. 72/2007"));
    const qlonglong tcad = count(QStringLiteral("select cad1 + cad2 from %1").arg(t("cap2")));
    EXPECT_EQ(form.qCap2().label("tcad")->caption(), QString::number(tcad));
    EXPECT_EQ(form.qCap2().label("v_sub80rec")->caption(), "3");
}

// Fills the first annex by hand, without a database, to check the layout with no rows and with
// more rows than fit on one page.
TEST(AnexaSomaj, EmptyAndLongLists)
{
    QTemporaryDir dir;
    TqCap1 r;
    QVariantList cap2;
    // Values are passed by position, so the list follows coloaneCap2() and has an entry for every
    // column, empty except for the name.
    for (const QString &c : coloaneCap2())
        cap2 << (c == QLatin1String("den") ? QVariant(QStringLiteral("S.C. BETA S.A.")) : QVariant());
    r.umple({}, cap2);
    QString text = pdfText(r, dir.path(), "Somaj", "anexa1-goala");
    EXPECT_TRUE(text.contains("Nr.crt."));
    // With no rows the TOTAL line still prints, with dots in two places and zero for both sums.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("TOTAL\\s+\\.\\.\\.\\s+\\.\\.\\.\\s+0\\s+0"))))
        << text.toStdString();
    EXPECT_TRUE(text.contains("NOTA:Evidenta asiguratilo"));
    EXPECT_TRUE(text.contains("S.C. BETA S.A."));

    QList<QVariantList> rows;
    // Sixty rows of 100 and 1 make the totals easy to foresee: 60 × 100 = 6000 and 60 × 1 = 60.
    for (int i = 1; i <= 60; ++i) {
        QVariantList row;
        for (const QString &c : coloaneCap1())
            row << (c == QLatin1String("nume") ? QVariant(QStringLiteral("ASIGURAT%1").arg(i))
                    : c == QLatin1String("bc") ? QVariant(qlonglong(100))
                    : c == QLatin1String("cid") ? QVariant(qlonglong(1))
                                                : QVariant());
        rows << row;
    }
    r.umple(rows, cap2);
    // pdfText prepares only a report that is not prepared yet, and this one was already laid out
    // for the empty list, so the new rows are laid out here explicitly.
    r.prepare();
    text = pdfText(r, dir.path(), "Somaj", "anexa1-pagini");
    ASSERT_GT(r.pageCount(), 1);
    const QStringList pages = text.split(QLatin1Char('\f'));
    // pdftotext ends each page with a form feed, so the split leaves an empty piece after the last
    // page; two pages give three pieces. The page count picks the real last page.
    const QString last = pages[r.pageCount() - 1];
    EXPECT_TRUE(last.contains(QRegularExpression(QStringLiteral("^\\s*60\\s+ASIGURAT60\\b"), QRegularExpression::MultilineOption)));
    EXPECT_TRUE(last.contains(QRegularExpression(QStringLiteral("TOTAL.*6000\\s+60"))));
    // The total belongs after the last row only, while the heading and the note repeat on each
    // page.
    EXPECT_FALSE(pages[0].contains("TOTAL"));
    for (const QString &p : pages.mid(0, r.pageCount())) {
        EXPECT_TRUE(p.contains("Capitol 1"));
        EXPECT_TRUE(p.contains("NOTA:Evidenta asiguratilo"));
    }
}

} // namespace
