/*
 * Checks the salary raise by a percentage, from its arithmetic up to the stored pay rows. Plain
 * tests cover which percentages are accepted, how a raised value is rounded and how the dialog
 * ends. The fixture then runs IndexareSalarii on a company whose January 2011 pay is known, with
 * lambdas in place of the percentage dialog and the section and person pickers. A test sets the
 * answers, runs the raise and compares the returned count, the messages and the text that pay()
 * builds from the whole pay table.
 */
#include <atentie.h>
#include <indexare.h>
#include <tfprocentindexare.h>

#include <companyfixture.h>

#include <messageboxes.h>

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

using namespace zv::admin;
using zv::rtl::Decimal;

TEST(IndexareRules, PercentageAndRoundingUp)
{
    // Accepts 1 to 100 with both ends included, and fractions in between such as 7.5.
    const struct {
        const char *text;
        bool accepted;
    } percentages[] = {{"1", true}, {"100", true}, {"10", true}, {"7.5", true}, {"0.5", false},
                       {"100.5", false}, {"0", false}, {"abc", false}, {"", false}, {"-5", false}};
    for (const auto &p : percentages)
        EXPECT_EQ(procentIndexare(QString::fromLatin1(p.text)).has_value(), p.accepted) << p.text;
    const struct {
        // Any fraction is rounded up to the next whole unit: 1234 at 10 percent is 1357.4 and
        // gives 1358, and 1001 at 7.5 percent is 1076.075 and gives 1077. Exact results such as
        // 1100 stay as they are.
        const char *value, *percent, *expected;
    } raises[] = {{"1234", "10", "1358"}, {"1000", "10", "1100"}, {"0", "10", "0"}, {"1234.40", "10", "1358"},
                  {"999", "1", "1009"}, {"100", "100", "200"}, {"1000", "7.5", "1075"}, {"1001", "7.5", "1077"}};
    for (const auto &r : raises)
        EXPECT_EQ(valoareIndexata(Decimal::fromString(QString::fromLatin1(r.value)), Decimal::fromString(QString::fromLatin1(r.percent))),
                  Decimal::fromString(QString::fromLatin1(r.expected)))
            << r.value << " at " << r.percent;
}

TEST(IndexareRules, PercentageDialog)
{
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::setMessageBoxes(&boxes);
    TfProcentIndexare f;
    // One dialog object serves both cases, so the expected "0" in the second round shows that each
    // showing resets the field.
    for (const auto &[text, result] : {std::pair{"12", QDialog::Accepted}, std::pair{"100.5", QDialog::Rejected}}) {
        f.show();
        EXPECT_EQ(f.Edit1->text(), QStringLiteral("0"));
        f.Edit1->setText(QString::fromLatin1(text));
        // Enter closes the dialog in both cases; just the result tells a usable percentage from a
        // refused one.
        QTest::keyClick(f.Edit1, Qt::Key_Return);
        EXPECT_EQ(f.result(), result) << text;
        EXPECT_FALSE(f.isVisible());
    }
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("Valoare erontata !")}));
    // boxes is local to this test, so the hook must be withdrawn before it goes out of scope.
    zv::ui::setMessageBoxes(nullptr);
}

namespace {

// Fixture with two sections and four employees, three of whom have pay rows. The pickers' answers
// are members, which a test sets before it calls IndexareSalarii.
class Indexing : public zv::test::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        zv::ui::setMessageBoxes(&boxes);
        s1 = addSection(QStringLiteral("ATELIER"));
        s2 = addSection(QStringLiteral("BIROU"));
        a = addEmployee(s1, QStringLiteral("ALBU"));
        b = addEmployee(s1, QStringLiteral("BARBU"));
        c = addEmployee(s2, QStringLiteral("COSTEA"));
        addEmployee(s2, QStringLiteral("DINU")); // no pay row this month
        for (const auto &[id, tarifar] : {std::pair{a, 1234}, std::pair{b, 1000}, std::pair{c, 0}}) {
            const qlonglong row = addPayRow(id, 1, 2011, tarifar);
            // Integer halves give the hourly bases 617, 500 and 0, different from the salaries, so
            // a raise of one column cannot be mistaken for the other.
            db().exec(QStringLiteral("update %1 set bazaplora = $1 where id = $2").arg(t("salarizare")), {tarifar / 2, row});
            addPayRow(id, 12, 2010, tarifar); // last month stays
        }
        // The lambdas read the members when they are called, so a test can change the answers
        // after SetUp has run.
        services.procent = [this] { return std::optional<QString>(procent); };
        services.intrebari = zv::core::intrebariProgram();
        services.sectii = [this] { return sections; };
        services.salariati = [this](qlonglong s) {
            // Records the section for which the person picker was opened; an empty list means that
            // it never was.
            asked << s;
            return employees;
        };
    }
    void TearDown() override { zv::ui::setMessageBoxes(nullptr); }
    QString pay()
    {
        // Builds one text of name:month:salary/hourly base, sorted by name, year and month, so
        // December 2010 comes before January 2011. The cast to float8 drops trailing zeros, and
        // the inner join leaves out DINU, who has no pay row.
        return db().scalar(QStringLiteral("select string_agg(p.nume || ':' || s.luna || ':' || s.tarifar::float8 || '/' || s.bazaplora,"
                                          " ' ' order by p.nume, s.anul, s.luna) from %1 s join %2 p on p.id = s.idpers")
                               .arg(t("salarizare"), t("personal"))).toString();
    }

    zv::ui::ScriptedMessageBoxes boxes;
    IndexareServices services;
    QString procent = QStringLiteral("10");
    // No value stands for a cancelled picker, an empty list for one confirmed with nothing
    // checked; the two lead to different outcomes.
    std::optional<QList<qlonglong>> sections, employees;
    QList<qlonglong> asked;
    qlonglong s1 = 0, s2 = 0, a = 0, b = 0, c = 0;
    const QString before = QStringLiteral("ALBU:12:1234/0 ALBU:1:1234/617 BARBU:12:1000/0 BARBU:1:1000/500"
                                          " COSTEA:12:0/0 COSTEA:1:0/0");
};

} // namespace

TEST_F(Indexing, OneSectionRaisesTheCheckedEmployeesOnly)
{
    EXPECT_EQ(pay(), before);
    sections = QList<qlonglong>{s1};
    employees = QList<qlonglong>{a};
    // The answer is queued beforehand, because the question comes up inside the call.
    boxes.answer(zv::ui::Answer::No);
    EXPECT_EQ(IndexareSalarii(*company, true, services), 1);
    EXPECT_EQ(asked, QList<qlonglong>({s1}));
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("Indexati si baza pt. plata cu ora (grila)?")}));
    // ALBU's salary rises from 1234 to 1358, but the base stays 617 because the question was
    // answered with No. December and the unchecked BARBU keep their values.
    EXPECT_EQ(pay(), QStringLiteral("ALBU:12:1234/0 ALBU:1:1358/617 BARBU:12:1000/0 BARBU:1:1000/500"
                                    " COSTEA:12:0/0 COSTEA:1:0/0"));
    // No one checked: nothing changes.
    employees = QList<qlonglong>{};
    boxes.answer(zv::ui::Answer::Yes);
    EXPECT_EQ(IndexareSalarii(*company, true, services), 0);
}

TEST_F(Indexing, TwoSectionsRaiseEveryoneWithAPayRowAndTheHourlyBaseOnYes)
{
    sections = QList<qlonglong>{s1, s2};
    boxes.answer(zv::ui::Answer::Yes);
    // The count includes COSTEA, whose salary of 0 stays 0 after the raise, but not DINU, who has
    // no row to raise.
    EXPECT_EQ(IndexareSalarii(*company, true, services), 3);
    EXPECT_TRUE(asked.isEmpty()); // no person picker
    // With Yes the hourly base is raised and rounded up like the salary: 617 at 10 percent is
    // 678.7 and gives 679, and 500 gives 550.
    EXPECT_EQ(pay(), QStringLiteral("ALBU:12:1234/0 ALBU:1:1358/679 BARBU:12:1000/0 BARBU:1:1100/550"
                                    " COSTEA:12:0/0 COSTEA:1:0/0"));
}

TEST_F(Indexing, RefusalsAndCancelsChangeNothing)
{
    sections = QList<qlonglong>{s1, s2};
    // Without the administration right (a payroll-only or personnel-only user).
    EXPECT_EQ(IndexareSalarii(*company, false, services), 0);
    // The single message shows that the refusal comes before the question about the hourly base.
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("Nu aveti drepturi pentru a accesa aceasta prelucrare !")}));
    // A percentage that does not read.
    boxes.clear();
    procent = QStringLiteral("abc");
    boxes.answer(zv::ui::Answer::Yes);
    EXPECT_EQ(IndexareSalarii(*company, true, services), 0);
    // The message is at index 1 because the question about the hourly base comes first, at index
    // 0.
    EXPECT_EQ(boxes.texts().value(1), QStringLiteral("Introduceti o valoare corecta!!!"));
    // Cancel in the percentage dialog or the section picker; no section checked.
    procent = QStringLiteral("10");
    services.procent = [] { return std::optional<QString>(); };
    EXPECT_EQ(IndexareSalarii(*company, true, services), 0);
    services.procent = [this] { return std::optional<QString>(procent); };
    sections = std::nullopt;
    EXPECT_EQ(IndexareSalarii(*company, true, services), 0);
    // Unlike the cancelled picker above, a confirmed empty choice is answered with a message.
    sections = QList<qlonglong>{};
    boxes.clear();
    boxes.answer(zv::ui::Answer::Yes);
    EXPECT_EQ(IndexareSalarii(*company, true, services), 0);
    EXPECT_EQ(boxes.texts().value(1), QStringLiteral("Nu ati ales nicio sectie."));
    EXPECT_EQ(pay(), before);
}

TEST_F(Indexing, AFailurePartWayLeavesEveryRowAsItWas)
{
    // The trigger refuses a new salary of 1100, which is BARBU's 1000 plus 10 percent. ALBU's 1358
    // and COSTEA's 0 pass, so the raise fails on one row among several.
    db().exec(QStringLiteral("create or replace function zovirav0001.refuz_indexare() returns trigger language plpgsql as"
                             " $$ begin if new.tarifar = 1100 then raise exception 'refuzat'; end if; return new; end $$"));
    db().exec(QStringLiteral("create trigger refuz before update on zovirav0001.salarizare for each row"
                             " execute function zovirav0001.refuz_indexare()"));
    sections = QList<qlonglong>{s1, s2};
    boxes.answer(zv::ui::Answer::Yes);
    // The database error must reach the caller, and rows already updated in the same run have to
    // be rolled back with it.
    EXPECT_ANY_THROW(IndexareSalarii(*company, true, services));
    // Takes the trigger off the pay table again, so that it cannot refuse later updates there.
    db().exec(QStringLiteral("drop trigger refuz on zovirav0001.salarizare"));
    EXPECT_EQ(pay(), before);
}
