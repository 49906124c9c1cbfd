/*
 * Checks the data repairs behind the buttons of TfIntegritate, first some rules as plain
 * functions, then the form itself on a PostgreSQL company schema. A form test plants rows with
 * db(), queues the answer to the coming question in boxes, clicks a button and reads the tables
 * back with SQL. The form reaches the same tables through a connection of Tdm, so a change made
 * with db() has to be refreshed before an open dataset shows it. Several tests make the server
 * refuse a statement midway and expect the tables as they were, so those repairs must be applied
 * whole or not at all.
 */
#include <integritate.h>
#include <tfintegritate.h>

#include "../../core/data/companyschema.h"

#include <udm.h>

#include <cifrelegetest.h>
#include <formfit.h>
#include <messageboxes.h>
#include <testdatabase.h>

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTemporaryDir>

using namespace zv::admin;
using zv::data::FieldType;
using zv::rtl::Decimal;

// Four of the eleven fields come back, in field order. Integer, SmallInt and Float columns pass;
// LargeInt, Numeric, Boolean and String ones do not. Type alone does not decide: orenoapte is
// dropped for being first, idpers and valid_pana are Integer and still skipped, while ID in
// capitals is kept.
TEST(IntegritateRules, ColumnsTheNullFillTakes)
{
    const QList<CampSetDate> fields{
        {QStringLiteral("orenoapte"), FieldType::Integer},    // the first field: never
        {QStringLiteral("oresup1"), FieldType::Integer},      {QStringLiteral("nrcopii"), FieldType::SmallInt},
        {QStringLiteral("procent"), FieldType::Float},        {QStringLiteral("idpers"), FieldType::Integer},
        {QStringLiteral("valid_pana"), FieldType::Integer},   {QStringLiteral("ID"), FieldType::Integer},
        {QStringLiteral("marca_lunga"), FieldType::LargeInt}, {QStringLiteral("tarifar"), FieldType::Numeric},
        {QStringLiteral("activ"), FieldType::Boolean},        {QStringLiteral("nume"), FieldType::String},
    };
    EXPECT_EQ(coloaneDeCompletat(fields),
              QStringList({QStringLiteral("oresup1"), QStringLiteral("nrcopii"), QStringLiteral("procent"), QStringLiteral("ID")}));
    // With no fields there is no first one to skip, and the result is simply empty.
    EXPECT_TRUE(coloaneDeCompletat({}).isEmpty());
}

// The shares are limited in their order, as with a running total: the one that would pass 100 is
// cut to what is left and those after it are dropped. For 60, 30, 30 the total before the last is
// 90, so it keeps 10. For 60, 50, 20 the second is cut to 40 and the third goes.
TEST(IntegritateRules, NoteSharesCutTo100)
{
    const auto d = [](std::initializer_list<int> v) {
        QList<Decimal> out;
        for (int x : v)
            out << Decimal(x);
        return out;
    };
    // The last cases are the ones to leave alone: a total below 100 is not stretched (40, 40
    // stays), a zero share keeps its place in the list, and an empty list stays empty.
    const struct {
        QList<Decimal> in, kept;
    } cases[] = {{d({60, 30, 30}), d({60, 30, 10})}, {d({60, 50, 20}), d({60, 40})}, {d({100, 20}), d({100})},
                 {d({0, 50}), d({0, 50})},           {d({40, 40}), d({40, 40})},     {d({}), d({})}};
    for (const auto &c : cases)
        EXPECT_EQ(cotePastrate(c.in), c.kept);
    // the scheme of the month the education institutions have in two schemas (May 2011)
    const zv::core::CifreLege cifre = zv::test::cifreLegeDinPasi();
    EXPECT_TRUE(schemaInvatamantMai2011(cifre, 1, 5, 2011));
    // Each tuple differs from the accepted 1, 5, 2011 in one value, so a condition that was
    // dropped would let its own case through: the month before and after, the year after and
    // before, then the salary type.
    for (const auto &[tip, luna, anul] :
         {std::tuple{1, 4, 2011}, std::tuple{1, 6, 2011}, std::tuple{1, 5, 2012}, std::tuple{1, 5, 2010}, std::tuple{2, 5, 2011}})
        EXPECT_FALSE(schemaInvatamantMai2011(cifre, tip, luna, anul)) << tip << " " << luna << "/" << anul;
}

namespace {

// The company schema is created once and shared by the tests of the suite. SetUp empties the
// tables but does not restore their structure, so a test that drops an index or adds a trigger has
// to have it undone before the next one runs.
class DataRepair : public zv::test::DbTest {
protected:
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        zv::test::createCompany(db(), QStringLiteral("zovirav0001"));
    }
    void SetUp() override
    {
        DbTest::SetUp();
        // Restarting the identity makes the ids begin at 1 again. DuplicatePayRowsOfTheWorkingYear
        // depends on it, as it expects rows by their id.
        for (const char *t : {"parametri", "personal", "salarizare", "persoane_note", "causale", "corespondente", "directoare",
                              "sporuri", "bazesporuri", "bazelasporuri", "persoaneretineri"})
            db().exec(QStringLiteral("truncate zovirav0001.%1 restart identity").arg(QLatin1String(t)));
        // The month's row goes in before dm opens its tables, so that tParametrii.first() below
        // has a row to stand on.
        db().exec(QStringLiteral("insert into zovirav0001.parametri (luna, anul, tipsalarizare) values (5, 2011, 1)"));
        a = db().scalar(QStringLiteral("insert into zovirav0001.personal (nume, prenume) values ('ALBU', 'ION') returning id")).toLongLong();
        b = db().scalar(QStringLiteral("insert into zovirav0001.personal (nume, prenume) values ('BARBU', 'ANA') returning id")).toLongLong();
        dm = std::make_unique<Tdm>(dir.path());
        ASSERT_TRUE(dm->db.open(database().settings()));
        // The prefix ends in a dot, unlike the bare schema name given to substituteAndOpen.
        dm->schema = QStringLiteral("zovirav0001.");
        dm->anul = 2011;
        dm->luna = 5;
        zv::test::substituteAndOpen(dm->substitution, {dm.get()}, QStringLiteral("zovirav0001"), 2011, 5);
        dm->tParametrii.first();
        zv::ui::setMessageBoxes(&boxes);
        form = std::make_unique<TfIntegritate>(*dm);
    }
    void TearDown() override
    {
        // The rows go first because a unique index cannot be built over duplicates, which the
        // duplicate test may leave behind if it stops early. For a test that did not drop the
        // index, "if not exists" makes the next statement do nothing.
        db().tryExec(QStringLiteral("delete from zovirav0001.salarizare"));
        db().tryExec(QStringLiteral("create unique index if not exists salarizare_perioada on zovirav0001.salarizare (anul, luna, idpers)"));
        // The form was built on *dm, so it is destroyed before dm is.
        form.reset();
        zv::ui::setMessageBoxes(nullptr);
        dm.reset();
    }
    QString text(const QString &sql) { return db().scalar(sql).toString(); }
    QString notes()
    {
        // Concatenating a null gives null, and string_agg skips nulls, so a row whose procent is
        // null does not appear in this text at all.
        return text(QStringLiteral("select string_agg(idpers || ':' || idnota || '=' || procent, ' ' order by idpers, id) from zovirav0001.persoane_note"));
    }
    /// A trigger refusing `operation` on `table` once it is armed.
    void refuse(const char *table, const char *operation)
    {
        // The trigger works for each row, so a statement that touches no row is not refused. The
        // exception fails the statement together with the transaction around it. Pair each call
        // with allow() on the same table: the trigger survives the truncate in SetUp, and its
        // fixed name cannot be created twice on one table.
        db().exec(QStringLiteral("create or replace function zovirav0001.refuz() returns trigger language plpgsql as"
                                 " $$ begin raise exception 'refuzat'; end $$"));
        db().exec(QStringLiteral("create trigger refuz before %2 on zovirav0001.%1 for each row execute function zovirav0001.refuz()")
                      .arg(QLatin1String(table), QLatin1String(operation)));
    }
    void allow(const char *table) { db().exec(QStringLiteral("drop trigger refuz on zovirav0001.%1").arg(QLatin1String(table))); }

    QTemporaryDir dir;
    // Declared before form, so that the form also goes first when the members are destroyed in
    // reverse order.
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<TfIntegritate> form;
    zv::ui::ScriptedMessageBoxes boxes;
    qlonglong a = 0, b = 0;
};

} // namespace

// Fills nulls with 0 by an explicit column list, then clicks the button that repairs the
// deductions. Columns outside the list keep their nulls even in a repaired row: orenoapte and
// tarifar beside oresup1, cor beside nrcopii. The returned list names the columns found, and an
// unknown name is passed over without an error.
TEST_F(DataRepair, NullFillsByTheFieldListOfTheDataModule)
{
    db().exec(QStringLiteral("insert into zovirav0001.salarizare (idpers, luna, anul, oresup1, orenoapte, tarifar) values ($1, 5, 2011, null, null, null)"), {a});
    db().exec(QStringLiteral("update zovirav0001.personal set nrcopii = null, cor = null"));
    const zv::core::Company c = *dm->company();
    // A column of salarizare, one of personal only, one that neither has, a key column skipped.
    const QStringList filled = completeazaNule(c, {QStringLiteral("salarizare"), QStringLiteral("personal")},
                                               {QStringLiteral("oresup1"), QStringLiteral("nrcopii"), QStringLiteral("nuexista")});
    EXPECT_EQ(filled, QStringList({QStringLiteral("oresup1"), QStringLiteral("nrcopii")}));
    // A row cast to text writes a null as nothing, so (0,,) is one zero followed by two nulls.
    EXPECT_EQ(text(QStringLiteral("select row(oresup1, orenoapte, tarifar)::text from zovirav0001.salarizare")), QStringLiteral("(0,,)"));
    EXPECT_EQ(text(QStringLiteral("select string_agg(row(nrcopii, cor)::text, ' ') from zovirav0001.personal")), QStringLiteral("(0,) (0,)"));
    // Through the button, from the data module's deductions table: the decimal columns keep their nulls.
    db().exec(QStringLiteral("insert into zovirav0001.persoaneretineri (idpers, idretinere, luna, anul, suma) values ($1, 1, 5, 2011, null)"), {a});
    boxes.answer(zv::ui::Answer::Ok);
    form->JvXPButton2->click();
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("Doriti corectarea campurilor nume din retineri?")}));
    EXPECT_EQ(boxes.shown().value(0).title, QStringLiteral("ATENTIE!"));
    // The coalesce gives the null a word of its own; otherwise a null sum and a missing row would
    // both be read as an empty string.
    EXPECT_EQ(text(QStringLiteral("select coalesce(suma::text, 'null') from zovirav0001.persoaneretineri")), QStringLiteral("null"));
}

TEST_F(DataRepair, NoteSharesOnlyOnOkAndAllOrNothing)
{
    db().exec(QStringLiteral("insert into zovirav0001.persoane_note (idpers, idnota, procent) values"
                             " ($1, 1, 60), ($1, 2, 30), ($1, 3, 30), ($2, 1, 60), ($2, 2, 50), ($2, 3, 20), ($2, 4, null)"),
              {a, b});
    // The null share is not part of this text, so the comparisons below cover the six rows that
    // have a share.
    const QString before = notes();
    EXPECT_EQ(zv::test::formFitProblems(form.get()), QStringList());
    boxes.answer(zv::ui::Answer::Cancel);
    form->JvXPButton1->click();
    EXPECT_EQ(notes(), before);
    // A failure on the way leaves every share as it was.
    refuse("persoane_note", "delete");
    boxes.answer(zv::ui::Answer::Ok);
    form->JvXPButton1->click();
    EXPECT_EQ(boxes.texts().size(), 3); // the two questions and the server's refusal
    // The trigger has to go before the next click, or that run would be refused too.
    allow("persoane_note");
    EXPECT_EQ(notes(), before);
    boxes.answer(zv::ui::Answer::Ok);
    form->JvXPButton1->click();
    // For the first person 60 and 30 make 90, so the last 30 is cut to 10. For the second, 60
    // leaves 40 of the 50, and the 20 after it finds no room and disappears.
    EXPECT_EQ(notes(), QStringLiteral("%1:1=60 %1:2=30 %1:3=10 %2:1=60 %2:2=40").arg(a).arg(b));
    // 100 and 20 keep 100; a null share alone comes back as 0.
    db().exec(QStringLiteral("truncate zovirav0001.persoane_note"));
    db().exec(QStringLiteral("insert into zovirav0001.persoane_note (idpers, idnota, procent) values ($1, 1, 100), ($1, 2, 20), ($2, 5, null)"), {a, b});
    // Called directly, not through the button, so no answer is queued for it.
    normalizeazaNote(*dm->company());
    EXPECT_EQ(notes(), QStringLiteral("%1:1=100 %2:5=0").arg(a).arg(b));
}

// Within the working year 2011 the repair keeps the row with the lowest id for a person and month.
// Other years, and rows whose idpers is not in personal, are left alone.
TEST_F(DataRepair, DuplicatePayRowsOfTheWorkingYear)
{
    // Rows from before the one-row-per-month index.
    db().exec(QStringLiteral("drop index zovirav0001.salarizare_perioada"));
    // The cast on 999 is needed because the braced list must hold one tuple type, and a and b make
    // the first element a qlonglong.
    for (const auto &[idpers, luna, anul] : {std::tuple{a, 3, 2011}, std::tuple{a, 3, 2011}, std::tuple{a, 3, 2011}, std::tuple{a, 4, 2011},
                                             std::tuple{a, 3, 2010}, std::tuple{a, 3, 2010}, std::tuple{b, 3, 2011}, std::tuple{b, 4, 2011},
                                             std::tuple{qlonglong(999), 3, 2011}, std::tuple{qlonglong(999), 3, 2011}})
        db().exec(QStringLiteral("insert into zovirav0001.salarizare (idpers, luna, anul) values ($1, $2, $3)"), {idpers, luna, anul});
    // The employee table is narrowed to BARBU while the duplicates to remove belong to ALBU. The
    // repair has to lift the filter to reach them, and the filter stays off afterwards.
    dm->tPersonal.setFilter(QStringLiteral("nume = 'BARBU'"));
    dm->tPersonal.setFiltered(true);
    boxes.answer(zv::ui::Answer::Ok);
    form->JvXPButton3->click();
    EXPECT_FALSE(dm->tPersonal.filtered());
    // Rows 1, 2 and 3 are the same month of the first person, so 2 and 3 go. The pair 5 and 6 is
    // from 2010, and the pair 9 and 10 belongs to the unknown person 999, so both pairs stay.
    EXPECT_EQ(text(QStringLiteral("select string_agg(id || ':' || idpers || '/' || luna || '/' || anul, ' ' order by id) from zovirav0001.salarizare")),
              QStringLiteral("1:%1/3/2011 4:%1/4/2011 5:%1/3/2010 6:%1/3/2010 7:%2/3/2011 8:%2/4/2011 9:999/3/2011 10:999/3/2011").arg(a).arg(b));
    // With one row of each remaining pair deleted by hand, the unique index can be built, which
    // proves that no other duplicate was left.
    db().exec(QStringLiteral("delete from zovirav0001.salarizare where id in (6, 10)"));
    EXPECT_TRUE(db().tryExec(QStringLiteral("create unique index salarizare_perioada on zovirav0001.salarizare (anul, luna, idpers)")));
}

// Both tables lose their rows and receive a fixed set again, the codes after a question and the
// payslip lines without one. The planted XX and x rows tell the two states apart: they must
// survive a refused run and be gone after a successful one.
TEST_F(DataRepair, AttendanceCodesAndPayslipLinesPutBackWhole)
{
    db().exec(QStringLiteral("insert into zovirav0001.causale (denumire, prescurtare) values ('Altceva', 'XX')"));
    db().exec(QStringLiteral("insert into zovirav0001.corespondente (denumire, descriere, fluturas) values ('x', 'y', 1)"));
    // A refused insert after the delete leaves each table as it was.
    refuse("causale", "insert");
    boxes.answer(zv::ui::Answer::Ok);
    form->JvXPButton4->click();
    allow("causale");
    EXPECT_EQ(text(QStringLiteral("select string_agg(prescurtare, ' ') from zovirav0001.causale")), QStringLiteral("XX"));
    refuse("corespondente", "insert");
    form->JvXPButton5->click();
    allow("corespondente");
    EXPECT_EQ(text(QStringLiteral("select count(*) from zovirav0001.corespondente")), QStringLiteral("1"));
    // Cancel changes nothing.
    boxes.clear();
    boxes.answer(zv::ui::Answer::Cancel);
    form->JvXPButton4->click();
    EXPECT_EQ(text(QStringLiteral("select count(*) from zovirav0001.causale")), QStringLiteral("1"));
    boxes.answer(zv::ui::Answer::Ok);
    form->JvXPButton4->click();
    // Ordering by id makes this a check on the order of insertion as well as on the codes.
    EXPECT_EQ(text(QStringLiteral("select string_agg(prescurtare, ' ' order by id) from zovirav0001.causale")),
              QStringLiteral("LUC CO NP IR IN SP NPL OSD STP SRB NL BO MT CC AM LI L S D ZL SL ST CFS N"));
    // Two codes share this name, so denumire does not identify a row of causale.
    EXPECT_EQ(text(QStringLiteral("select count(*) from zovirav0001.causale where denumire = 'Weekend'")), QStringLiteral("2"));
    // Emptied here so that the later checks for no texts cover just the buttons clicked from now
    // on.
    boxes.clear();
    form->JvXPButton5->click();
    EXPECT_TRUE(boxes.texts().isEmpty()); // no question, no message
    // Four payslips of 47 lines make 188 rows. The planted line was on payslip 1 and would have
    // raised its count to 48.
    EXPECT_EQ(text(QStringLiteral("select string_agg(fluturas || ':' || n, ' ' order by fluturas) from"
                                  " (select fluturas, count(*) n from zovirav0001.corespondente group by fluturas) f")),
              QStringLiteral("1:47 2:47 3:47 4:47"));
    // The texts are compared to the letter, including the double space before 50% and the capitals
    // in "ORe". Seven names give seven lines, so none of them is repeated on another payslip.
    EXPECT_EQ(text(QStringLiteral("select string_agg(denumire || '=' || descriere, '|' order by id) from zovirav0001.corespondente"
                                  " where denumire in ('oresup2', 'oresup12', 'salariul132', 'salariul13net4', 'zilecmriscu2', 'zilecfs2', 'zilecfs3')")),
              QStringLiteral("oresup2=Ore suplim.  50%|oresup12=Ore suplim. 100%|zilecmriscu2=ORe accident|zilecfs2=ORe CFS|salariul132=Salariul 13|"
                             "zilecfs3=Ore CFS|salariul13net4=Salariul 13 acordat"));
    // The lowest and highest id of payslip 3 give its first and last line, which pins both ends of
    // the list without spelling it out.
    EXPECT_EQ(text(QStringLiteral("select string_agg(descriere, '|' order by id) from (select * from zovirav0001.corespondente"
                                  " where fluturas = 3 order by id) f where id in (select min(id) from zovirav0001.corespondente where fluturas = 3"
                                  " union select max(id) from zovirav0001.corespondente where fluturas = 3)")),
              QStringLiteral("Salariu baza|Rest plata"));
    // The folders go at once.
    db().exec(QStringLiteral("insert into zovirav0001.directoare (denumire) values ('C:\\cumul')"));
    form->JvXPButton6->click();
    EXPECT_EQ(text(QStringLiteral("select count(*) from zovirav0001.directoare")), QStringLiteral("0"));
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(DataRepair, EducationBasesOfMay2011)
{
    db().exec(QStringLiteral("insert into zovirav0001.sporuri (denumire, idbazacalcul) values"
                             " ('Spor conducere', 1), ('Spor merit vechime', 1), ('Spor special', 1), ('Dirigentie', 1),"
                             " ('Spor stabilitate', 1), ('SPOR VECHIME', 1), ('Spor zona izolata', 1), ('Spor rural', 1), ('Alt spor', 1)"));
    db().exec(QStringLiteral("insert into zovirav0001.bazesporuri (denumire) values ('existenta')"));
    // A bonus without a base is shown as "-" through the left join. Bases are compared by name
    // because their ids can shift: an insert that is rolled back does not return its sequence
    // number.
    const auto bonuses = [this] {
        return text(QStringLiteral("select string_agg(s.denumire || '=' || coalesce(b.denumire, '-'), '|' order by s.id)"
                                   " from zovirav0001.sporuri s left join zovirav0001.bazesporuri b on b.id = s.idbazacalcul"));
    };
    const QString before = bonuses();
    // The guards: another month, year or salary type asks nothing and does nothing.
    for (const auto &[tip, luna, anul] : {std::tuple{1, 4, 2011}, std::tuple{1, 5, 2012}, std::tuple{2, 5, 2011}}) {
        // The salary type is changed in the table, so tParametrii must be refreshed to see it,
        // while month and year are set on dm alone. The parametri row stays at 5/2011, so the
        // first two cases show that dm->luna and dm->anul are what the button goes by.
        db().exec(QStringLiteral("update zovirav0001.parametri set tipsalarizare = $1"), {tip});
        dm->tParametrii.refresh();
        dm->luna = luna;
        dm->anul = anul;
        form->JvXPButton7->click();
    }
    EXPECT_TRUE(boxes.texts().isEmpty());
    // The last guard case left salary type 2 in the table, so the accepted values are put back
    // before the real runs.
    db().exec(QStringLiteral("update zovirav0001.parametri set tipsalarizare = 1"));
    dm->tParametrii.refresh();
    dm->luna = 5;
    dm->anul = 2011;
    boxes.answer(zv::ui::Answer::Cancel);
    form->JvXPButton7->click();
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("Doriti configurarea sporurilor?")}));
    EXPECT_EQ(bonuses(), before);
    // A failure on the way leaves the bonuses and bases as they were.
    refuse("bazelasporuri", "insert");
    boxes.answer(zv::ui::Answer::Ok);
    form->JvXPButton7->click();
    allow("bazelasporuri");
    EXPECT_EQ(bonuses(), before);
    // Just the planted base is there, so nothing added to bazesporuri before the refusal may
    // remain.
    EXPECT_EQ(text(QStringLiteral("select count(*) from zovirav0001.bazesporuri")), QStringLiteral("1"));
    boxes.answer(zv::ui::Answer::Ok);
    // The words are matched without regard to case, as SPOR VECHIME shows. Bonuses for conducere,
    // special, zona izolata and rural lose their base, and Alt spor matches nothing and keeps the
    // one it had.
    form->JvXPButton7->click();
    // "merit" then "vechime": the later word wins.
    EXPECT_EQ(bonuses(), QStringLiteral("Spor conducere=-|Spor merit vechime=sal.baza|Spor special=-|Dirigentie=baza1|"
                                        "Spor stabilitate=baza1|SPOR VECHIME=sal.baza|Spor zona izolata=-|Spor rural=-|Alt spor=existenta"));
    // The base baza1 is linked to three bonuses, and sal.baza to the same three plus Dirigentie
    // and Stabilitate, eight links in all.
    EXPECT_EQ(text(QStringLiteral("select string_agg(b.denumire || ':' || s.denumire || ':' || l.denumire, '|' order by b.id, l.idspor)"
                                  " from zovirav0001.bazelasporuri l join zovirav0001.bazesporuri b on b.id = l.idbaza"
                                  " join zovirav0001.sporuri s on s.id = l.idspor")),
              QStringLiteral("baza1:Spor conducere:Conducere|baza1:Spor merit vechime:Merit|baza1:Spor special:Special|"
                             "sal.baza:Spor conducere:Conducere|sal.baza:Spor merit vechime:Merit|sal.baza:Spor special:Special|"
                             "sal.baza:Dirigentie:Dirigentie|sal.baza:Spor stabilitate:Stabilitate"));
    // The planted base and the two new ones. The test does not refresh the dataset, so the repair
    // has to leave it up to date.
    EXPECT_EQ(dm->tBazeSporuri.recordCount(), 3);
}
