/*
 * Tests the window that edits one month's payroll parameters, against a real test database. The
 * fixture gives every test a March 2012 row and a Tdm opened on that month; showing the window
 * loads the month's row, or appends one when there is none, and the save and cancel handlers end
 * the editing. Results are read back with SQL over the fixture's own connection, so they show what
 * was stored and not what the dataset holds. The activity code list lives in a table that the
 * fixture does not reset, so tests that fill it empty it again.
 */
#include <tfparametrii.h>

#include "../../core/data/companyschema.h"

#include <udm.h>

#include <messageboxes.h>
#include <seedtexts.h>
#include <testdatabase.h>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace zv::admin;
using zv::rtl::Decimal;

TEST(ParametriiRules, PageAndCommission)
{
    // `tolvina` outranks the salary type: with it set, types 0 and 2 both give page 4. Otherwise
    // types 2 and 3 have pages of their own, and the other types listed fall back to page 1.
    const struct {
        bool tolvina;
        int tip, page;
    } pages[] = {{false, 0, 1}, {false, 1, 1}, {false, 2, 2}, {false, 3, 3}, {false, 4, 1},
                 {false, 6, 1}, {false, 7, 1}, {true, 2, 4}, {true, 0, 4}};
    for (const auto &p : pages)
        EXPECT_EQ(parametriPage(p.tolvina, p.tip), p.page) << p.tip << p.tolvina;
    // The comparison is by value, not by text: 0.750 counts as 0.75. Zero is usual too, so a month
    // without a commission brings no warning.
    for (const char *usual : {"0", "0.75", "0.25", "0.750"})
        EXPECT_FALSE(itmCommissionUnusual(Decimal::fromString(QString::fromLatin1(usual)))) << usual;
    for (const char *odd : {"0.5", "1", "0.7"})
        EXPECT_TRUE(itmCommissionUnusual(Decimal::fromString(QString::fromLatin1(odd)))) << odd;
}

namespace {

// Database fixture: the company schema is created once for the suite, while rows, Tdm, message
// boxes and services are set up anew for each test.
class ParametriiForm : public zv::test::DbTest {
protected:
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        zv::test::createCompany(db(), QStringLiteral("zovirav0001"));
        db().tryExec(schemaseed::zileLucratoareText());
        // April 2012 gets 21 working days here, and the test of the April defaults expects that
        // number back.
        db().exec(QStringLiteral("insert into public.zilelucratoare (id, luna, anul, zilelucratoare) values (1, 4, 2012, 21)"));
    }
    void SetUp() override
    {
        DbTest::SetUp();
        // Restarting the identities matters as much as emptying the tables: the first employee a
        // test inserts gets id 1, and the signatory rows refer to that number.
        db().exec(QStringLiteral("truncate zovirav0001.parametri, zovirav0001.responsabili, zovirav0001.personal restart identity"));
        db().exec(QStringLiteral("insert into zovirav0001.parametri (luna, anul, salminim, tipsalarizare) values (3, 2012, 700, 2)"));
        dm = std::make_unique<Tdm>(dir.path());
        ASSERT_TRUE(dm->db.open(database().settings()));
        // The schema carries its trailing dot here, while substituteAndOpen below takes the bare
        // name.
        dm->schema = QStringLiteral("zovirav0001.");
        dm->anul = 2012;
        dm->luna = 3;
        zv::test::substituteAndOpen(dm->substitution, {dm.get()}, QStringLiteral("zovirav0001"), 2012, 3);
        zv::ui::setMessageBoxes(&boxes);
        // By default the section picker notes that it was opened and returns nothing, as if
        // cancelled. Tests that need a choice replace it before they build their window.
        services.selectSection = [this]() -> std::optional<qlonglong> {
            opened << QStringLiteral("fSelSectie");
            return std::nullopt;
        };
        services.showSignatories = [this](int tip) { opened << QStringLiteral("fTextStat %1").arg(tip); };
    }
    void TearDown() override
    {
        // Cleared while `boxes` still exists, since the hook keeps only its address.
        zv::ui::setMessageBoxes(nullptr);
        dm.reset();
    }
    // Counts the rows of all months, so 1 means March alone.
    qlonglong rows() { return db().scalar(QStringLiteral("select count(*) from zovirav0001.parametri")).toLongLong(); }

    QTemporaryDir dir;
    std::unique_ptr<Tdm> dm;
    zv::ui::ScriptedMessageBoxes boxes;
    ParametriiServices services;
    QStringList opened;
};

} // namespace

TEST_F(ParametriiForm, AMonthWithItsDefaultsLoaded)
{
    TfParametrii f(*dm, services);
    f.show();
    EXPECT_EQ(f.page(), 2); // salary type 2: the on-call percentages
    // The month already has its row, so loading defaults over it stays locked until F2 is pressed.
    EXPECT_FALSE(f.JvXPButton4->isEnabled());
    EXPECT_EQ(f.findChild<QLineEdit *>(QStringLiteral("procgarda1"))->text(), QStringLiteral("150"));
    // F2 in an edit enables the defaults.
    QTest::keyClick(f.zile, Qt::Key_F2);
    EXPECT_TRUE(f.JvXPButton4->isEnabled());
    // "De acord" with an unusual I.T.M. commission saves, then warns.
    dm->tParametrii[QStringLiteral("procentcomisionitm")].setValue(Decimal::fromString(u"0.5"));
    f.JvXPButton3Click();
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("Procent comision I.T.M. diferit de 0,75 si de 0,25!!!")}));
    // The unusual value is stored in spite of the message: the warning informs and does not block
    // the save. The text shows four decimals because that is how the column returns 0.5.
    EXPECT_EQ(db().scalar(QStringLiteral("select procentcomisionitm::text from zovirav0001.parametri")).toString(), QStringLiteral("0.5000"));
    boxes.clear();
    // The save ended the editing, so the window is shown again before another value is set.
    f.show();
    dm->tParametrii[QStringLiteral("procentcomisionitm")].setValue(Decimal::fromString(u"0.25"));
    f.JvXPButton3Click();
    EXPECT_TRUE(boxes.texts().isEmpty());
    // The page is worked out at each showing: the same window moves from page 2 to page 4 once
    // `tolvina` is set, though the salary type is still 2.
    dm->tolvina = true;
    f.show();
    EXPECT_EQ(f.page(), 4);
    f.j4Click();
}

TEST_F(ParametriiForm, FirstOpeningOfAMonthAndItsDefaults)
{
    // There is no April row, so showing the window appends one and offers the defaults at once,
    // without F2.
    dm->luna = 4;
    TfParametrii f(*dm, services);
    f.show();
    EXPECT_TRUE(f.JvXPButton4->isEnabled());
    EXPECT_EQ(f.page(), 1);
    QTest::keyClick(f.zile, Qt::Key_Escape); // the appended row goes
    EXPECT_EQ(rows(), 1);
    f.show();
    boxes.answer(zv::ui::Answer::No);
    f.JvXPButton4Click();
    // After the refusal the database still holds March alone; the appended April row has not been
    // written.
    EXPECT_EQ(rows(), 1);
    boxes.answer(zv::ui::Answer::Yes);
    f.JvXPButton4Click();
    // Index 1 is the second asking, as the refused question was recorded first.
    EXPECT_EQ(boxes.texts().value(1), QStringLiteral("Doriti incarcarea valorilor implicite?"));
    // The row is found before the save button is pressed, so loading the defaults has already
    // written it, and the Edit state checked below shows it was opened again. The 21 matches the
    // calendar row for April 2012, and the minimum wage is 500.00, not March's 700.
    EXPECT_EQ(db().scalar(QStringLiteral("select row(zilelucratoare, zileavans, salminim, numeluna)::text from zovirav0001.parametri"
                                         " where luna = 4")).toString(),
              QStringLiteral("(21,10,500.00,Aprilie)"));
    EXPECT_EQ(f.zile->text(), QStringLiteral("21"));
    EXPECT_EQ(dm->tParametrii.state(), zv::data::DataSetState::Edit);
    f.JvXPButton3Click();
    EXPECT_EQ(rows(), 2);
}

TEST_F(ParametriiForm, TheDefaultsTakeTheRiskRateOfTheCaenClass)
{
    // The list is replaced behind the dataset's back, hence the close and open that follow;
    // without them tCaen would keep the rows it read in SetUp.
    db().exec(QStringLiteral("delete from public.caen"));
    db().exec(schemaseed::nomenclatureSeedText(QStringLiteral("caen")));
    // the list shipped: the code is chosen from it
    dm->tCaen.close();
    dm->tCaen.open();
    // Each case starts from a rate of 0.3. A known class replaces it with its own rate; the
    // unknown 8520 ends at 0.5, so the defaults do not keep the earlier 0.3, and the message
    // quotes the new figure with a decimal comma.
    const struct {
        const char *caen;
        const char *procentfambp; // after the defaults
        const char *mesaj;        // a part of what the clerk is told, or nothing
    } cazuri[] = {
        {"8531", "0.150", nullptr},
        {"4120", "0.279", nullptr},
        {"8520", "0.500", "Tariful de risc pentru accidente de munca al clasei CAEN 8520 nu este cunoscut de program: "
                          "verificati procentul lunii (acum 0,5%)"},
    };
    for (const auto &c : cazuri) {
        db().exec(QStringLiteral("update zovirav0001.parametri set caen = $1, procentfambp = 0.3"),
                  {QString::fromLatin1(c.caen)});
        // The update went around the dataset, so it is read again before the window is built over
        // it.
        dm->tParametrii.refresh();
        TfParametrii f(*dm, services);
        f.show();
        boxes.clear();
        boxes.answer(zv::ui::Answer::Yes);
        f.JvXPButton4Click();
        // The first text is the question about loading the defaults. A known class adds nothing to
        // it, an unknown one adds the request to check the rate.
        const QStringList spuse = boxes.texts();
        if (c.mesaj) {
            ASSERT_EQ(spuse.size(), 2) << c.caen;
            EXPECT_TRUE(spuse[1].startsWith(QString::fromLatin1(c.mesaj))) << spuse[1].toStdString();
        } else {
            EXPECT_EQ(spuse.size(), 1) << spuse.join('\n').toStdString();
        }
        f.JvXPButton3Click();
        // The cast fixes three decimals, so a stored 0.15 compares as 0.150.
        EXPECT_EQ(db().scalar(QStringLiteral("select procentfambp::numeric(5, 3)::text from zovirav0001.parametri")).toString(),
                  QString::fromLatin1(c.procentfambp))
            << c.caen;
    }
    // Other tests of this suite require an empty list before they start, and SetUp does not clear
    // this table.
    db().exec(QStringLiteral("delete from public.caen"));
    dm->tCaen.close();
    dm->tCaen.open();
}

// Enter on a class of the list: the class's rate where the list knows it, else the clerk is told
// to check the month's rate against the annex of the law (a university's 8542 among them).
TEST_F(ParametriiForm, EnterOnAClassTakesItsRateOrSaysToCheckIt)
{
    db().exec(QStringLiteral("delete from public.caen"));
    db().exec(schemaseed::nomenclatureSeedText(QStringLiteral("caen")));
    dm->tCaen.close();
    dm->tCaen.open();
    db().exec(QStringLiteral("update zovirav0001.parametri set procentfambp = 0.5"));
    dm->tParametrii.refresh();
    TfParametrii f(*dm, services);
    f.show();
    // Chooses a class, presses Enter on it and returns the messages that followed. The index is
    // checked with EXPECT_GE because a fatal assertion cannot be used in a function that returns a
    // value.
    const auto enterOn = [&](const char *caen) {
        boxes.clear();
        const int i = f.caen->findText(QString::fromLatin1(caen));
        EXPECT_GE(i, 0) << caen;
        f.caen->setCurrentIndex(i);
        f.caen->setFocus();
        QTest::keyClick(f.caen, Qt::Key_Return);
        return boxes.texts();
    };
    // The rate in the message is the 0.5 written above: an unknown class leaves the month's own
    // figure for the clerk to judge.
    const QStringList unknown = enterOn("8542");
    ASSERT_EQ(unknown.size(), 1);
    EXPECT_TRUE(unknown[0].startsWith(QStringLiteral("Tariful de risc pentru accidente de munca al clasei CAEN 8542 nu este cunoscut "
                                                     "de program: verificati procentul lunii (acum 0,5%)")))
        << unknown[0].toStdString();
    EXPECT_EQ(enterOn("8531"), QStringList{});
    EXPECT_EQ(f.findChild<QLineEdit *>(QStringLiteral("procentfambp"))->text().toDouble(), 0.15);
    f.j4Click();
    db().exec(QStringLiteral("delete from public.caen"));
    dm->tCaen.close();
    dm->tCaen.open();
}

TEST_F(ParametriiForm, SignatoriesCleanedEvenWhenThePickerIsCancelled)
{
    db().exec(QStringLiteral("insert into zovirav0001.personal (nume, prenume) values ('POP', 'ION')"));
    // Only the first row names an existing employee. Two point to id 99, which does not exist, and
    // one has no employee, so the cleaning leaves 1 row of 4.
    db().exec(QStringLiteral("insert into zovirav0001.responsabili (idpers, declaratie) values (1, 0), (99, 0), (null, 1), (99, 1)"));
    TfParametrii f(*dm, services);
    f.show();
    f.JvXPButton1Click();
    EXPECT_EQ(opened, QStringList({QStringLiteral("fSelSectie")}));
    // The button pressed is the one for kind 0, yet the bad rows of kind 1 are gone as well.
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from zovirav0001.responsabili")).toInt(), 1);
    EXPECT_FALSE(dm->tPersonal.filtered());
    // A section chosen: the employees of that section, then the window of that kind.
    services.selectSection = [] { return std::optional<qlonglong>(1); };
    TfParametrii g(*dm, services);
    g.show();
    opened.clear();
    g.JvXPButton2Click();
    EXPECT_EQ(opened, QStringList({QStringLiteral("fTextStat 1")}));
    EXPECT_FALSE(dm->tPersonal.filtered());
    // tPersonal belongs to the shared Tdm, so the section filter must be removed as well as
    // switched off, or it could narrow the list for other users of the dataset.
    EXPECT_TRUE(dm->tPersonal.filter().isEmpty());
    g.j4Click();
}

TEST_F(ParametriiForm, ActivityCodeTypedWhenTheNomenclatureIsEmptyAndCheckedAtSave)
{
    // With no list to choose from, the box has to accept typed codes; a list left by another test
    // would make the checks below meaningless.
    ASSERT_TRUE(!dm->tCaen.isActive() || dm->tCaen.isEmpty());
    TfParametrii f(*dm, services);
    f.show();
    ASSERT_TRUE(f.caen->isEditable());
    const struct {
        const char *typed;
        // 62011 is cut to its first four digits, the letters of abc leave an empty code that may
        // be saved, and 0111 keeps its leading zero, so the code is text and not a number. The
        // refused 9999 has to come first, because its check expects the column to be still null.
        const char *stored; // nullptr: refused, the row left as it was
    } cases[] = {{"9999", nullptr}, {"62011", "6201"}, {"abc", ""}, {"0111", "0111"}};
    for (const auto &c : cases) {
        f.show();
        // Showing the window brings back the code saved by the previous case, so the box is
        // emptied before typing.
        f.caen->lineEdit()->clear();
        QTest::keyClicks(f.caen->lineEdit(), QString::fromLatin1(c.typed));
        boxes.clear();
        f.JvXPButton3Click();
        if (!c.stored) {
            ASSERT_EQ(boxes.texts().size(), 1) << c.typed;
            EXPECT_TRUE(boxes.texts()[0].startsWith(QStringLiteral("Cod C.A.E.N.: 9999"))) << boxes.texts()[0].toStdString();
            // A refusal keeps the window open with the row still in edit; cancelling then drops
            // the change.
            EXPECT_TRUE(f.isVisible());
            f.j4Click();
            EXPECT_TRUE(db().scalar(QStringLiteral("select caen from zovirav0001.parametri where luna = 3")).isNull());
            continue;
        }
        EXPECT_TRUE(boxes.texts().isEmpty()) << c.typed;
        // Null and empty text both count as no code here.
        EXPECT_EQ(db().scalar(QStringLiteral("select coalesce(caen, '') from zovirav0001.parametri where luna = 3")).toString(),
                  QString::fromLatin1(c.stored))
            << c.typed;
    }
    f.show();
    EXPECT_EQ(f.caen->currentText(), QStringLiteral("0111"));
    f.j4Click();
}

TEST_F(ParametriiForm, ACodeTypedBeforeOtherFieldsAndTheSignatoriesIsSaved)
{
    ASSERT_TRUE(!dm->tCaen.isActive() || dm->tCaen.isEmpty());
    // A section has to be chosen, since a cancelled picker never reaches the signatories' window.
    services.selectSection = [] { return std::optional<qlonglong>(1); };
    // the signatories' window stores its text in the month's row, as the program's does
    services.showSignatories = [this](int) {
        // edit() is called only from Browse: when the window is already editing the row, the text
        // joins the pending changes. The post then ends that editing while the parameters window
        // is still open, which is where a typed code could be lost.
        if (dm->tParametrii.state() == zv::data::DataSetState::Browse)
            dm->tParametrii.edit();
        dm->tParametrii[QStringLiteral("text")].setValue(QStringLiteral("Director"));
        dm->tParametrii.post();
    };
    TfParametrii f(*dm, services);
    f.show();
    f.caen->lineEdit()->clear();
    QTest::keyClicks(f.caen->lineEdit(), QStringLiteral("6201"));
    // another field typed after it, then the signatories chosen: the code stays as typed
    auto *rate = f.findChild<QLineEdit *>(QStringLiteral("procentfambp"));
    // Moving the focus and typing here writes to the same row, and the code box must not fall back
    // to the stored value meanwhile.
    rate->setFocus();
    rate->selectAll();
    QTest::keyClicks(rate, QStringLiteral("0.242"));
    EXPECT_EQ(f.caen->currentText(), QStringLiteral("6201"));
    f.JvXPButton2Click(); // "Responsabil declaratii"
    EXPECT_EQ(f.caen->currentText(), QStringLiteral("6201"));
    f.JvXPButton3Click();
    // One string checks that all three values reached the row. The float8 cast drops trailing
    // zeros, and concat treats a null as empty, so a lost value shows as a gap.
    EXPECT_EQ(db().scalar(QStringLiteral("select concat(caen, '/', text, '/', procentfambp::float8) from zovirav0001.parametri"
                                         " where luna = 3")).toString(),
              QStringLiteral("6201/Director/0.242"));
}
