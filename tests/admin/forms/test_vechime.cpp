/*
 * Exercises seniority at three levels: the pure rules, the database stages built on them, and the
 * form that edits the percentage bands. Stage one turns hire dates into stored years and months at
 * the working month; stage two picks a band from those stored years and writes the bonus
 * percentage. The database tests work in March 2024, with scripted message boxes standing in for
 * the user and recording the texts shown. The form tests drive real widgets by key and click, then
 * read the tables back with SQL.
 */
#include <tftransevechime.h>
#include <vechime.h>
#include <atentie.h>

#include "../../core/data/companyschema.h"

#include <companyfixture.h>
#include <udm.h>
#include <unav.h>

#include <formfit.h>
#include <messageboxes.h>
#include <vextorgrid.h>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace zv::admin;

// Months are counted from month numbers and the day plays no part: for November 2020 at March
// 2024, 2024 - 2020 = 4 drops to 3 years, and 3 - 11 + 12 = 4 months. A hire on 31 March 2020
// already counts as 4 full years.
TEST(VechimeRules, YearsAndMonthsAtTheWorkingMonth)
{
    const struct {
        int luna, anul;
        QDate hired;
        Vechime expected;
    } cases[] = {
        {3, 2024, QDate(2020, 11, 25), {3, 4}}, // hire month after the current one: a year less
        {3, 2024, QDate(2020, 3, 31), {4, 0}},  // the same month: full years
        {3, 2024, QDate(2020, 1, 2), {4, 2}},   // hire month before the current one
        {3, 2024, QDate(2024, 7, 1), {0, 8}},   // later in the current year: years stay 0
        {3, 2024, QDate(2024, 3, 15), {0, 0}},
        {12, 2010, QDate(1990, 12, 1), {20, 0}},
    };
    for (const auto &c : cases) {
        const Vechime v = vechimeLa(c.luna, c.anul, c.hired);
        EXPECT_EQ(v, c.expected) << c.hired.toString(Qt::ISODate).toStdString() << " -> " << v.ani << "/" << v.luni;
    }
}

TEST(VechimeRules, BandBoundsAndNewIntervals)
{
    // Each band holds its start but not its end: 3 years take the 5 % of 3-5, not the 0 % of 0-3,
    // and 99 is past the last band.
    const QList<TransaVechime> transe{{0, 3, 0}, {3, 5, 5}, {5, 99, 10}};
    const struct {
        int ani;
        int procent; // -1: no band
    } lookups[] = {{0, 0}, {2, 0}, {3, 5}, {4, 5}, {5, 10}, {98, 10}, {99, -1}, {-1, -1}};
    for (const auto &l : lookups) {
        const std::optional<TransaVechime> t = transaPentru(transe, l.ani);
        EXPECT_EQ(t ? t->procent : -1, l.procent) << l.ani;
    }
    // After bands 0-3 and 3-5: a band starts at or above 5, never below 0, ends at or above its start.
    const struct {
        int dela, panala;
        bool accepted;
    } intervals[] = {{5, 10, true}, {4, 10, false}, {10, 8, false}, {5, 5, true}, {7, 7, true}};
    // The first argument is the end of the last band. A start of 4 fails because 4 < 5, and 10-8
    // because it ends before it starts; an empty interval such as 5-5 passes.
    for (const auto &i : intervals)
        EXPECT_EQ(intervalAcceptat(5, i.dela, i.panala), i.accepted) << i.dela << "-" << i.panala;
    // With a bound of -5, the start of -1 is past the bound and the end is past the start, so the
    // refusal can come only from the rule against negative starts.
    EXPECT_FALSE(intervalAcceptat(-5, -1, 3));
}

namespace {

// Fixture for the two database stages, with bands 0-3 at 0 %, 3-5 at 5 % and 5-99 at 10 %. The
// period set here must agree with the month in setParameters and with the expected seniorities.
class Seniority : public zv::test::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        zv::ui::setMessageBoxes(&boxes);
        company->setPeriod(3, 2024);
        section = addSection(QStringLiteral("PRODUCTIE"));
        vechimeSpor = db().scalar(QStringLiteral("insert into %1 (denumire) values ('SPOR VECHIME') returning id").arg(t("sporuri"))).toLongLong();
        db().exec(QStringLiteral("insert into %1 (dela, panala, procvech) values (0, 3, 0), (3, 5, 5), (5, 99, 10)").arg(t("transev")));
    }
    // The boxes are a member of the fixture, so the global pointer has to be dropped before the
    // fixture is destroyed.
    void TearDown() override { zv::ui::setMessageBoxes(nullptr); }

    // A null QVariant leaves the employee without a hire date, which is the case stage one has to
    // report.
    qlonglong hire(const QString &nume, const QVariant &date)
    {
        const qlonglong id = addEmployee(section, nume);
        db().exec(QStringLiteral("update %1 set dataangajarii = $1 where id = $2").arg(t("personal")), {date, id});
        return id;
    }
    void setParameters(const QVariant &idsporvechime)
    {
        db().exec(QStringLiteral("insert into %1 (luna, anul, idsporvechime) values (3, 2024, $1)").arg(t("parametri")),
                  {idsporvechime});
    }
    // In SQL a null operand makes the whole concatenation null and string_agg skips it, so an
    // employee with null seniority would be missing from the text. Seeing CIOBANU=0/0 therefore
    // proves that zeros are stored.
    QString seniority()
    {
        return db().scalar(QStringLiteral("select string_agg(nume || '=' || vechime_aa || '/' || vechime_ll, ' ' order by nume)"
                                          " from %1").arg(t("personal"))).toString();
    }
    // Lists name:month:percentage:amount over all months, so rows of other months show up too. The
    // float8 casts drop trailing zeros (5.00 reads as 5), and with no rows the aggregate is null,
    // which becomes an empty string.
    QString bonuses()
    {
        return db().scalar(QStringLiteral("select string_agg(p.nume || ':' || s.luna || ':' || s.procent::float8 || ':' || s.suma::float8, ' '"
                                          " order by p.nume, s.luna) from %1 s join %2 p on p.id = s.idpers where s.idspor = $1")
                               .arg(t("persoanesporuri"), t("personal")),
                           {vechimeSpor}).toString();
    }

    zv::ui::ScriptedMessageBoxes boxes;
    qlonglong section = 0, vechimeSpor = 0;
};

} // namespace

TEST_F(Seniority, StageOneStoresYearsAndMonthsAndNamesThoseWithoutHireDate)
{
    hire(QStringLiteral("ALBU"), QDate(2020, 11, 25));
    hire(QStringLiteral("BARBU"), QDate(2020, 3, 1));
    hire(QStringLiteral("CIOBANU"), QVariant());
    int calls = 0, total = 0;
    // The callback keeps the last progress values, not a number of calls. It ends at 3 of 3
    // because the employee without a hire date is counted in the progress, though not in
    // actualizati.
    const VechimeCalculata v = calculeazaVechimea(*company, [&](int done, int all) { calls = done, total = all; });
    EXPECT_EQ(v.actualizati, 2);
    EXPECT_EQ(v.faraDataAngajarii, QStringList({QStringLiteral("CIOBANU ION")}));
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(total, 3);
    EXPECT_EQ(seniority(), QStringLiteral("ALBU=3/4 BARBU=4/0 CIOBANU=0/0"));
}

TEST_F(Seniority, StageTwoPutsTheBandPercentageKeepingAmounts)
{
    // The variables are named after the full years reached in March 2024: January 2022 gives 2
    // years, March 2021 gives 3.
    const qlonglong two = hire(QStringLiteral("ALBU"), QDate(2022, 1, 1));
    const qlonglong three = hire(QStringLiteral("BARBU"), QDate(2021, 3, 1));
    hire(QStringLiteral("CIOBANU"), QDate(2019, 2, 1));
    // Stage two works from the stored years, not from the hire dates, so stage one has to run
    // first.
    calculeazaVechimea(*company);
    EXPECT_EQ(seniority(), QStringLiteral("ALBU=2/2 BARBU=3/0 CIOBANU=5/1"));
    const QString sporuri = t("persoanesporuri");
    // BARBU has the bonus already (with an amount); ALBU has last month's row only.
    db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, idspor, procent, suma) values ($1, 3, 2024, $2, 1, 250),"
                             " ($3, 2, 2024, $2, 7, 0)").arg(sporuri), {three, vechimeSpor, two});
    // The count covers rows written: BARBU's is updated from 1 % to 5 % with its 250 kept, and
    // CIOBANU's is inserted with amount 0. ALBU's February row stays at 7 %.
    EXPECT_EQ(recalculeazaSporVechime(*company, vechimeSpor), 2);
    // 2 years fall in the 0 % band: nothing written; 3 years in the second band, 5 in the third.
    EXPECT_EQ(bonuses(), QStringLiteral("ALBU:2:7:0 BARBU:3:5:250 CIOBANU:3:10:0"));
}

TEST_F(Seniority, ButtonAsksEachStageApart)
{
    hire(QStringLiteral("ALBU"), QDate(2021, 3, 1));
    setParameters(vechimeSpor);
    // OK, then Cancel at "Sigur?": stage 1 skipped, the stage 2 question still comes and runs.
    for (auto a : {zv::ui::Answer::Ok, zv::ui::Answer::Cancel, zv::ui::Answer::Ok})
        boxes.answer(a);
    ProcentVechime(*company, zv::core::intrebariProgram());
    // Stage one asks twice, stage two once, so the answers queued above must follow this order.
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("Calculati vechimea la toate persoanele?"), QStringLiteral("Sigur?"),
                                          QStringLiteral("Recalculati sporul de vechime la toate persoanele?")}));
    EXPECT_EQ(boxes.shown().value(0).title, QStringLiteral("ATENTIE!"));
    EXPECT_EQ(seniority(), QStringLiteral("ALBU=0/0"));
    // The hire date would give 3 years and 5 %, but with stage one skipped the stored years are
    // still 0.
    EXPECT_EQ(bonuses(), QString()); // 0 years: the 0 % band
    // Both stages: the seniority first, then the bonus from it.
    boxes.clear();
    for (auto a : {zv::ui::Answer::Ok, zv::ui::Answer::Ok, zv::ui::Answer::Ok})
        boxes.answer(a);
    EXPECT_TRUE(ProcentVechime(*company, zv::core::intrebariProgram()));
    EXPECT_EQ(seniority(), QStringLiteral("ALBU=3/0"));
    EXPECT_EQ(bonuses(), QStringLiteral("ALBU:3:5:0"));
    // Cancel at the first question of each stage: nothing more is asked.
    boxes.clear();
    boxes.answer(zv::ui::Answer::Cancel);
    boxes.answer(zv::ui::Answer::Cancel);
    // A Cancel at the first question also skips "Sigur?", so two answers are enough, and the
    // result is false when neither stage runs.
    EXPECT_FALSE(ProcentVechime(*company, zv::core::intrebariProgram()));
    EXPECT_EQ(boxes.texts().size(), 2);
}

TEST_F(Seniority, WithoutTheSeniorityBonusNothingChanges)
{
    hire(QStringLiteral("ALBU"), QDate(2015, 3, 1));
    // An id of 0 and a null id both count as no bonus chosen. The old row is deleted on each pass
    // so that the month has a single parameters row.
    for (const QVariant &spor : {QVariant(0), QVariant()}) {
        db().exec(QStringLiteral("delete from %1").arg(t("parametri")));
        setParameters(spor);
        boxes.clear();
        for (auto a : {zv::ui::Answer::Ok, zv::ui::Answer::Ok, zv::ui::Answer::Ok})
            boxes.answer(a);
        ProcentVechime(*company, zv::core::intrebariProgram());
        // Index 3 is the box after the three questions; value() gives an empty string if it never
        // came, so the check fails cleanly.
        EXPECT_EQ(boxes.texts().value(3), QStringLiteral("Atentie! Nu ati setat sporul de vechime!!"));
        EXPECT_EQ(bonuses(), QString());
    }
    // Without the month's parameters row: silence.
    db().exec(QStringLiteral("delete from %1").arg(t("parametri")));
    boxes.clear();
    boxes.answer(zv::ui::Answer::Cancel);
    boxes.answer(zv::ui::Answer::Ok);
    ProcentVechime(*company, zv::core::intrebariProgram());
    EXPECT_EQ(boxes.texts().size(), 2);
}

namespace {

// Fixture for the bands form. The company is created once for the suite, so SetUp has to empty and
// refill the tables that the tests change.
class SeniorityBands : public zv::test::DbTest {
protected:
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        zv::test::createCompany(db(), QStringLiteral("zovirav0001"));
    }
    void SetUp() override
    {
        DbTest::SetUp();
        // Restarting the identities makes SPOR VECHIME id 1 and SPOR STABILITATE id 2, the numbers
        // that open() and the expected values rely on.
        db().exec(QStringLiteral("truncate zovirav0001.parametri, zovirav0001.transev, zovirav0001.sporuri restart identity"));
        db().exec(QStringLiteral("insert into zovirav0001.sporuri (denumire) values ('SPOR VECHIME'), ('SPOR STABILITATE')"));
        db().exec(QStringLiteral("insert into zovirav0001.transev (dela, panala, procvech, zileco) values (0, 3, 0, 20), (3, 5, 5, 21)"));
        zv::ui::setMessageBoxes(&boxes);
    }
    // The parameters row goes in before the data module opens its tables, and the form comes last
    // because it is built on the opened module.
    void open(int tipsalarizare, const QVariant &idsporvechime = QVariant())
    {
        db().exec(QStringLiteral("insert into zovirav0001.parametri (luna, anul, tipsalarizare, idsporvechime, idsporfidelitate)"
                                 " values (3, 2024, $1, $2, 2)"),
                  {tipsalarizare, idsporvechime});
        dm = std::make_unique<Tdm>(dir.path());
        ASSERT_TRUE(dm->db.open(database().settings()));
        dm->schema = QStringLiteral("zovirav0001.");
        dm->anul = 2024;
        dm->luna = 3;
        zv::test::substituteAndOpen(dm->substitution, {dm.get()}, QStringLiteral("zovirav0001"), 2024, 3);
        form = std::make_unique<TfTranseVechime>(*dm);
        form->show();
    }
    void TearDown() override
    {
        // The form refers to the data module, so it must go first.
        form.reset();
        zv::ui::setMessageBoxes(nullptr);
        dm.reset();
    }
    // Expects a single row in parametri. A null reads as the text 'null', which keeps it apart
    // from a stored 0.
    QString stored(const char *column)
    {
        return db().scalar(QStringLiteral("select coalesce(%1::text, 'null') from zovirav0001.parametri").arg(QLatin1String(column))).toString();
    }
    QString bands()
    {
        return db().scalar(QStringLiteral("select string_agg(dela || '-' || panala, ' ' order by id) from zovirav0001.transev")).toString();
    }

    QTemporaryDir dir;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<TfTranseVechime> form;
    zv::ui::ScriptedMessageBoxes boxes;
};

} // namespace

TEST_F(SeniorityBands, NewBandIntervalChecked)
{
    open(0, 1);
    TfTranseVechime &f = *form;
    EXPECT_EQ(zv::test::formFitProblems(&f), QStringList());
    EXPECT_EQ(dm->tVechime.recordCount(), 2);
    const struct {
        const char *dela, *panala;
        bool accepted;
    } cases[] = {{"4", "10", false}, {"10", "8", false}, {"5", "10", true}, {"10", "10", true}};
    for (const auto &c : cases) {
        boxes.clear();
        QTest::keyClick(f.dbg, Qt::Key_Insert);
        ASSERT_TRUE(f.panel->isEnabled());
        EXPECT_FALSE(f.carespor->isEnabled());
        QTest::keyClicks(f.DBEdit1, QString::fromLatin1(c.dela));
        QTest::keyClicks(f.DBEdit3, QString::fromLatin1(c.panala));
        QTest::keyClicks(f.DBEdit4, QStringLiteral("7"));
        QTest::keyClicks(f.DBEdit2, QStringLiteral("25"));
        // Focus starts on the last field, so finding it on DBEdit1 after a refusal shows that the
        // form moved it there.
        f.DBEdit2->setFocus();
        QTest::keyClick(f.DBEdit2, Qt::Key_Return);
        if (c.accepted) {
            EXPECT_TRUE(boxes.texts().isEmpty()) << c.dela << "-" << c.panala;
            f.nav->DeAcord();
            EXPECT_FALSE(f.panel->isEnabled());
        } else {
            EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("Atentie la intervale")})) << c.dela << "-" << c.panala;
            EXPECT_EQ(dm->tVechime.state(), zv::data::DataSetState::Insert);
            EXPECT_TRUE(f.DBEdit1->hasFocus());
            // Escape abandons the refused record, which is still in insert state, so that the next
            // case can start a new one.
            QTest::keyClick(f.DBEdit1, Qt::Key_Escape);
        }
    }
    EXPECT_EQ(bands(), QStringLiteral("0-3 3-5 5-10 10-10"));
}

TEST_F(SeniorityBands, ClosingNeedsTheSeniorityBonusOnceThereAreBands)
{
    open(0);
    TfTranseVechime &f = *form;
    f.JvXPButton1Click();
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("Trebuie sa selectati sporul de vechime!!!")}));
    EXPECT_TRUE(f.isVisible());
    // The bonus chosen in the list is stored when the form closes.
    f.DBLookupComboBox1->setCurrentIndex(f.DBLookupComboBox1->findText(QStringLiteral("SPOR VECHIME")));
    // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
    // test emits it by hand.
    emit f.DBLookupComboBox1->activated(f.DBLookupComboBox1->currentIndex());
    boxes.clear();
    QTest::keyClick(f.dbg, Qt::Key_Escape);
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(stored("idsporvechime"), QStringLiteral("1"));
    // With no bands the form closes without a seniority bonus.
    db().exec(QStringLiteral("update zovirav0001.parametri set idsporvechime = null; truncate zovirav0001.transev"));
    // The SQL above bypasses the open datasets; without the refresh the form would still see the
    // old bands and bonus.
    dm->tParametrii.refresh();
    dm->tVechime.refresh();
    f.show();
    f.JvXPButton1Click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(SeniorityBands, StabilityBonusBySalaryTypeAndCleared)
{
    open(0, 1);
    // isVisibleTo tells whether the list itself is hidden, whatever the state of the form. Salary
    // type 0 hides the stability bonus and type 1 shows it.
    EXPECT_FALSE(form->dblf->isVisibleTo(form.get()));
    EXPECT_FALSE(form->lf->isVisibleTo(form.get()));
    form->JvXPButton1Click();
    EXPECT_EQ(stored("idsporfidelitate"), QStringLiteral("2")); // hidden, kept
    form.reset();
    dm.reset();
    // stored() reads one row, so the first parameters row must go before open() inserts another.
    db().exec(QStringLiteral("truncate zovirav0001.parametri restart identity"));
    open(1, 1);
    TfTranseVechime &f = *form;
    EXPECT_TRUE(f.dblf->isVisibleTo(&f));
    EXPECT_EQ(f.dblf->currentText(), QStringLiteral("SPOR STABILITATE"));
    f.SpeedButton1->click();
    f.JvXPButton1->click();
    EXPECT_FALSE(f.isVisible());
    // Clearing the bonus stores 0 rather than null, and leaves the seniority bonus as it was.
    EXPECT_EQ(stored("idsporfidelitate"), QStringLiteral("0"));
    EXPECT_EQ(stored("idsporvechime"), QStringLiteral("1"));
}
