/*
 * Checks how a company's master data and working month are saved, first through saveCompanyData
 * and then through the window that edits the same row. The company row lives in
 * public.scheme_zovirav and is edited through tMonitor; each working month has a row in the
 * company's parametri table, reached through tParametrii. A save checks the month, posts the
 * company row, finds or creates the month's row and reports whether the month changed, upon which
 * the window runs its restart hook. The tests read the tables back through db(), so they see what
 * was really stored and not the data module's edit buffers.
 */
#include <atentie.h>
#include <datesocietate.h>
#include <tfinstalareaplicatie.h>

#include "../../core/data/companyschema.h"

#include <numefirma.h>
#include <udm.h>

#include <messageboxes.h>
#include <seedtexts.h>
#include <testdatabase.h>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace zv::admin;

namespace {

// Fixture with one company, id 1, working in March 2012 and having just that one month row. The
// data module is built on it and placed on the company before a test starts.
class CompanyData : public zv::test::DbTest {
protected:
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        zv::test::createCompany(db(), QStringLiteral("zovirav0001"));
        db().tryExec(schemaseed::schemeZoviravText());
        // These columns are added once for the suite: the statements have no "if not exists" and
        // would fail if repeated for each test. SetUp's insert needs codtara.
        db().exec(QStringLiteral("alter table public.scheme_zovirav add column coditm varchar(20)"));
        db().exec(QStringLiteral("alter table public.scheme_zovirav add column codtara varchar(3)"));
    }
    void SetUp() override
    {
        DbTest::SetUp();
        db().exec(QStringLiteral("delete from zovirav0001.parametri"));
        db().exec(QStringLiteral("delete from public.scheme_zovirav"));
        // The starting values that the tests compare with: row() gives (ALFA,3,2012,2), and the
        // codes 1 and 1 show as S.C. and S.R.L. in the window.
        db().exec(QStringLiteral("insert into public.scheme_zovirav (id, nume, numefirma, luna, anul, sector, prefix, sufix, codtara)"
                                 " values (1, 'zovirav0001', 'ALFA', 3, 2012, 2, 1, 1, 'RO')"));
        db().exec(QStringLiteral("insert into zovirav0001.parametri (luna, anul) values (3, 2012)"));
        dm = std::make_unique<Tdm>(dir.path());
        ASSERT_TRUE(dm->db.open(database().settings()));
        dm->schema = QStringLiteral("zovirav0001.");
        dm->idFirma = QStringLiteral("1");
        dm->anul = 2012;
        dm->luna = 3;
        zv::test::substituteAndOpen(dm->substitution, {dm.get()}, QStringLiteral("zovirav0001"), 2012, 3);
        // edit() works on the current record, so the dataset has to stand on the company before a
        // test changes it.
        ASSERT_TRUE(dm->tMonitor.locate(QStringLiteral("id"), 1));
        zv::ui::setMessageBoxes(&boxes);
    }
    void TearDown() override
    {
        zv::ui::setMessageBoxes(nullptr);
        dm.reset();
    }
    QString row()
    {
        // Joins the four fields into one text such as (ALFA,3,2012,2), so a single comparison
        // shows whether any of them was written.
        return db().scalar(QStringLiteral("select row(numefirma, luna, anul, sector)::text from public.scheme_zovirav where id = 1")).toString();
    }
    // Counts the month rows, which tells a save that created a month from one that reused a row.
    qlonglong months() { return db().scalar(QStringLiteral("select count(*) from zovirav0001.parametri")).toLongLong(); }

    QTemporaryDir dir;
    std::unique_ptr<Tdm> dm;
    zv::ui::ScriptedMessageBoxes boxes;
};

} // namespace

TEST_F(CompanyData, AWorkingMonthThatIsNoDateIsRefused)
{
    // Month 0 and 13 lie just outside the range, year 0 is no year, and the blanks stand for
    // emptied fields.
    const struct {
        const char *luna, *anul;
    } cases[] = {{"0", "2012"}, {"13", "2012"}, {"3", "0"}, {"", "2012"}, {"3", ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.luna << "/" << c.anul);
        boxes.clear();
        dm->tMonitor.edit();
        // The name is changed too, so a refusal that had still posted part of the record would
        // show up in row().
        dm->tMonitor[QStringLiteral("numefirma")].setValue(QStringLiteral("SCHIMBAT"));
        // An empty text is passed as a null value, as an emptied field would be, and not as an
        // empty string.
        dm->tMonitor[QStringLiteral("luna")].setValue(QString::fromLatin1(c.luna).isEmpty() ? QVariant() : QVariant(QString::fromLatin1(c.luna)));
        dm->tMonitor[QStringLiteral("anul")].setValue(QString::fromLatin1(c.anul).isEmpty() ? QVariant() : QVariant(QString::fromLatin1(c.anul)));
        // The save takes these by reference and moves them to the new month on success; after a
        // refusal they must still hold the old one.
        int luna = 3, anul = 2012;
        try {
            EXPECT_EQ(saveCompanyData(dm->tMonitor, dm->tParametrii, luna, anul, zv::core::intrebariProgram()), CompanySave::InvalidDate);
        } catch (const zv::db::DbError &) {
            // a text the column cannot hold is refused by the field itself: nothing posted either
        }
        EXPECT_EQ(row(), QStringLiteral("(ALFA,3,2012,2)"));
        EXPECT_EQ(luna, 3);
        // Drops the refused values, so the next case starts again from the stored row.
        dm->tMonitor.cancel();
    }
    // The box list is cleared at the start of each case, so this is the message of the last one,
    // month 3 with a blank year.
    EXPECT_EQ(boxes.texts().value(0), QStringLiteral("Pentru a continua,\ntrebuie sa introduceti o data corecta!"));
}

TEST_F(CompanyData, SaveWithAnEmptySectorAndANewMonth)
{
    dm->tMonitor.edit();
    // A null sector is stored as 0, as the row read back below shows.
    dm->tMonitor[QStringLiteral("sector")].setValue(QVariant());
    int luna = 3, anul = 2012;
    // The month is the same as before, so the result is Saved and no month row is added.
    EXPECT_EQ(saveCompanyData(dm->tMonitor, dm->tParametrii, luna, anul, zv::core::intrebariProgram()), CompanySave::Saved);
    EXPECT_EQ(row(), QStringLiteral("(ALFA,3,2012,0)"));
    EXPECT_EQ(months(), 1);
    // A month without its row: the row is made with its month and year only.
    dm->tMonitor.edit();
    dm->tMonitor[QStringLiteral("luna")].setValue(5);
    dm->tMonitor[QStringLiteral("anul")].setValue(2013);
    EXPECT_EQ(saveCompanyData(dm->tMonitor, dm->tParametrii, luna, anul, zv::core::intrebariProgram()), CompanySave::MonthChanged);
    // The caller's variables now carry the new working month, and the next save would compare with
    // these.
    EXPECT_EQ(luna, 5);
    EXPECT_EQ(anul, 2013);
    EXPECT_EQ(months(), 2);
    // Month 5 has its name, Mai, in numeluna, while the minimum wage stands at 0.00.
    EXPECT_EQ(db().scalar(QStringLiteral("select row(salminim, numeluna)::text from zovirav0001.parametri where luna = 5 and anul = 2013")).toString(),
              QStringLiteral("(0.00,Mai)"));
    // The month dataset is left standing on the new row, so later reads of it concern May.
    EXPECT_EQ(dm->tParametrii[QStringLiteral("luna")].asString(), QStringLiteral("5"));
}

// The salary type is edited in the old month's row and still pending when the save moves to
// another month. It must end up in both rows, whether the new one was just created or existed
// before.
TEST_F(CompanyData, TheSalaryTypeChosenWithANewMonthIsTheNewMonthsToo)
{
    // Reads the stored type of one month, with null taken as 0, which differs from the types 1 and
    // 3 used below.
    const auto tip = [](int luna, int anul) {
        return db().scalar(QStringLiteral("select coalesce(tipsalarizare, 0) from zovirav0001.parametri where luna = $1 "
                                          "and anul = $2"),
                           {luna, anul})
            .toInt();
    };
    // a new month without its row, then one whose row is there already
    db().exec(QStringLiteral("insert into zovirav0001.parametri (luna, anul, salminim) values (6, 2012, 700)"));
    const struct {
        // April 2012 has no row yet, June 2012 was inserted above. The second case starts from
        // April, because the save has moved luna and anul on.
        int luna, anul, tipsalarizare;
    } cazuri[] = {{4, 2012, 1}, {6, 2012, 3}};
    int luna = 3, anul = 2012;
    for (const auto &c : cazuri) {
        // The refresh brings in the row inserted behind the dataset's back; locate then returns to
        // the current working month, whose row is about to be edited.
        dm->tParametrii.refresh();
        dm->tParametrii.locate(QStringLiteral("luna;anul"), {luna, anul});
        dm->tMonitor.edit();
        dm->tMonitor[QStringLiteral("luna")].setValue(c.luna);
        dm->tMonitor[QStringLiteral("anul")].setValue(c.anul);
        dm->tParametrii.edit();
        dm->tParametrii[QStringLiteral("tipsalarizare")].setValue(c.tipsalarizare);
        // Keeps the month being left, since the save overwrites luna and anul.
        const int veche = luna, vechi = anul;
        EXPECT_EQ(saveCompanyData(dm->tMonitor, dm->tParametrii, luna, anul, zv::core::intrebariProgram()), CompanySave::MonthChanged);
        EXPECT_EQ(tip(veche, vechi), c.tipsalarizare) << c.luna;
        EXPECT_EQ(tip(c.luna, c.anul), c.tipsalarizare) << c.luna;
        EXPECT_EQ(dm->tParametrii[QStringLiteral("luna")].asInteger(), c.luna);
        // Browse means that the save has left no edit open on the month row.
        EXPECT_EQ(dm->tParametrii.state(), zv::data::DataSetState::Browse);
    }
    // the other columns of the month's row are its own
    EXPECT_EQ(db().scalar(QStringLiteral("select salminim::int from zovirav0001.parametri where luna = 6")).toInt(), 700);
    // The new row takes over the salary type but no minimum wage; coalesce lets 0 and null both
    // count as none.
    EXPECT_EQ(db().scalar(QStringLiteral("select coalesce(salminim, 0)::int from zovirav0001.parametri where luna = 4"))
                  .toInt(),
              0);
}

TEST_F(CompanyData, TheFormSavesRestartsAndCancels)
{
    int restarts = 0, panels = 0;
    InstalareServices s;
    // The hooks only count, so the test can tell a save that asks for a restart from one that
    // merely refreshes the panels.
    s.restart = [&] { ++restarts; };
    s.refreshPanels = [&] { ++panels; };
    TfInstalareAplicatie f(*dm, s);
    f.show();
    EXPECT_EQ(f.DBEdit1->text(), QStringLiteral("ALFA"));
    EXPECT_EQ(f.prefix->currentText(), QStringLiteral("S.C."));
    EXPECT_EQ(f.sufix->currentText(), QStringLiteral("S.R.L."));
    EXPECT_EQ(f.tara->currentText(), QStringLiteral("Romania - RO"));
    // The lists are the program's one list of legal forms, "Altele" (code 0) last.
    QStringList prefixes;
    for (int i = 0; i < f.prefix->count(); ++i)
        prefixes << f.prefix->itemText(i);
    EXPECT_EQ(prefixes, zv::core::PrefixeFirma() + QStringList{QStringLiteral("Altele")});
    // Picks the last entry, "Altele", which is stored as code 0 and not by its position.
    f.prefix->setCurrentIndex(f.prefix->count() - 1);
    // setCurrentIndex does not emit activated, which Qt sends only for a choice made by the user,
    // so the test sends it itself.
    emit f.prefix->activated(f.prefix->count() - 1);
    // Index 1 is the second legal form and is stored as code 2, S.A.: codes count from 1 because 0
    // is kept for "Altele".
    f.sufix->setCurrentIndex(1);
    emit f.sufix->activated(1);
    // An invalid fiscal code is reported and Enter moves on all the same.
    f.JvDBMaskEdit2->setFocus();
    QTest::keyClicks(f.JvDBMaskEdit2, QStringLiteral("18590177"));
    QTest::keyClick(f.JvDBMaskEdit2, Qt::Key_Return);
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("C.U.I. incorect!!")}));
    // Same month: the form closes, the program goes on.
    EXPECT_TRUE(f.jvx3Click());
    EXPECT_EQ(restarts, 0);
    EXPECT_EQ(panels, 1);
    // The fiscal code reported as incorrect is saved all the same; the message is a warning and
    // does not block.
    EXPECT_EQ(db().scalar(QStringLiteral("select row(prefix, sufix, cui)::text from public.scheme_zovirav where id = 1")).toString(),
              QStringLiteral("(0,2,18590177)"));
    // Prefix code 0 prints nothing, but the separating space stays in front of the name.
    EXPECT_EQ(zv::core::NumeFirmaComplet(0, QStringLiteral("ALFA"), 2), QStringLiteral(" ALFA S.A."));
    // Esc leaves the company row unchanged.
    f.show();
    f.DBEdit1->setText(QStringLiteral("ALTUL"));
    // setText does not emit textEdited, so the signal is sent by hand to make the change count as
    // typing.
    emit f.DBEdit1->textEdited(QStringLiteral("ALTUL"));
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_EQ(row(), QStringLiteral("(ALFA,3,2012,2)"));
    // Only the year changed, Enter in the year field saves: the restart hook runs.
    boxes.clear();
    f.show();
    f.DBEdit19->setText(QStringLiteral("2013"));
    emit f.DBEdit19->textEdited(QStringLiteral("2013"));
    QTest::keyClick(f.DBEdit19, Qt::Key_Return);
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("Aplicatia se va reporni automat.")}));
    EXPECT_EQ(row(), QStringLiteral("(ALFA,3,2013,2)"));
    EXPECT_EQ(dm->anul, 2013);
    // March 2013 had no month row, so changing just the year created a second one.
    EXPECT_EQ(months(), 2);
}

TEST(CompanyLists, FullNameByPrefixAndSuffix)
{
    // Codes 0 print nothing but keep both separating spaces, giving " ALFA ". The last case shows
    // that prefix 14 and suffix 6 behave the same way.
    const struct {
        int prefix, sufix;
        const char *full;
    } cases[] = {
        {1, 1, "S.C. ALFA S.R.L."}, {0, 0, " ALFA "}, {13, 0, "Banca ALFA "}, {5, 2, "O.N.G./Asociatie ALFA S.A."},
        {10, 5, "S.C.A. ALFA S.C.A."}, {14, 6, " ALFA "},
    };
    for (const auto &c : cases)
        EXPECT_EQ(zv::core::NumeFirmaComplet(c.prefix, QStringLiteral("ALFA"), c.sufix), QString::fromLatin1(c.full));
    EXPECT_EQ(countries().size(), 31u);
    // Pins the order of the list as well as its length, as an inserted or moved country would
    // shift this entry.
    EXPECT_STREQ(countries()[15].code, "HU");
    EXPECT_EQ(salaryTypes()[5].code, 6);
}

TEST_F(CompanyData, AControlCharacterInTheNameIsRefusedNamingTheField)
{
    TfInstalareAplicatie f(*dm, {});
    f.show();
    // Tries the character at the end, in the middle and at the start. The last literal is split
    // because A is a hex digit and would otherwise be read as part of the \x1f escape.
    for (const QString &typed : {QStringLiteral("ALFA\x01"), QStringLiteral("ALFA\tSRL"), QStringLiteral("\x1f" "ALFA")}) {
        boxes.clear();
        f.DBEdit1->setText(typed);
        emit f.DBEdit1->textEdited(typed);
        // The check runs when the field is left, so the test signals the end of editing.
        emit f.DBEdit1->editingFinished();
        ASSERT_EQ(boxes.texts().size(), 1);
        // Only the beginning is compared, because the code number that follows differs between the
        // three characters.
        EXPECT_TRUE(boxes.texts()[0].startsWith(QStringLiteral("Nume firma: Textul contine un caracter de control (codul ")))
            << boxes.texts()[0].toStdString();
        // The refusal puts the stored name back in both the field and the dataset, so a later save
        // cannot carry the refused text.
        EXPECT_EQ(f.DBEdit1->text(), QStringLiteral("ALFA"));
        EXPECT_EQ(dm->tMonitor[QStringLiteral("numefirma")].asString(), QStringLiteral("ALFA"));
    }
    EXPECT_EQ(row(), QStringLiteral("(ALFA,3,2012,2)"));
}

TEST_F(CompanyData, ANameThatHoldsItsLegalFormAlreadyIsSavedWithAWarningAndPrintedOnce)
{
    InstalareServices s;
    TfInstalareAplicatie f(*dm, s);
    f.show();
    f.DBEdit1->setFocus();
    // Selects the old name so that the typed text replaces it. keyClicks acts as real typing and
    // sends textEdited itself.
    f.DBEdit1->selectAll();
    QTest::keyClicks(f.DBEdit1, QStringLiteral("ALFA S.R.L."));
    boxes.clear();
    // The save succeeds in spite of the message: a legal form inside the name is pointed out, not
    // refused.
    EXPECT_TRUE(f.jvx3Click());
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].startsWith(QStringLiteral("Denumirea firmei contine deja S.R.L."))) << boxes.texts()[0].toStdString();
    EXPECT_EQ(db().scalar(QStringLiteral("select numefirma from public.scheme_zovirav where id = 1")).toString(), QStringLiteral("ALFA S.R.L."));
    // The suffix code 1 would add S.R.L. again, but the name already ends with it, so it is
    // printed once. trimmed() removes any blank left at the ends.
    EXPECT_EQ(zv::core::NumeFirmaComplet(1, QStringLiteral("ALFA S.R.L."), 1).trimmed(), QStringLiteral("S.C. ALFA S.R.L."));
}

TEST_F(CompanyData, TheCountyIsTypedWhenTheCompanyHasNoCountyList)
{
    // a company whose county list was emptied (a new one has the counties)
    db().exec(QStringLiteral("delete from zovirav0001.judete"));
    // The rows were deleted through another path, so an open dataset still holds the old counties
    // until it is refreshed.
    if (dm->tJudete.isActive())
        dm->tJudete.refresh();
    ASSERT_TRUE(!dm->tJudete.isActive() || dm->tJudete.isEmpty());
    InstalareServices s;
    TfInstalareAplicatie f(*dm, s);
    f.show();
    auto *judet = f.findChild<QComboBox *>(QStringLiteral("judet"));
    ASSERT_NE(judet, nullptr);
    // Without a county list the combo box has to accept free text, and lineEdit() used below
    // exists only on an editable one.
    ASSERT_TRUE(judet->isEditable());
    judet->lineEdit()->selectAll();
    QTest::keyClicks(judet->lineEdit(), QStringLiteral("Cluj"));
    EXPECT_TRUE(f.jvx3Click());
    EXPECT_EQ(db().scalar(QStringLiteral("select judet from public.scheme_zovirav where id = 1")).toString(), QStringLiteral("Cluj"));
    f.show();
    // The typed county is in no list, so showing the window again must display the stored text
    // itself.
    EXPECT_EQ(judet->currentText(), QStringLiteral("Cluj"));
    f.j4Click();
}

// With the fifth company open and the list standing elsewhere, the window shows and saves the
// open company's row as the server holds it when the window opens; a save of what was not typed
// leaves the company's month and version as another workstation moved them meanwhile, and a
// working month typed over a moved one is refused.
TEST_F(CompanyData, TheWindowEditsTheOpenCompanyAndNeverMovesItBack)
{
    // Gives company 1 another schema name, because zovirav0001 now belongs to company 5. The month
    // and year also differ from the open company's, so a mix-up of rows would be seen.
    db().exec(QStringLiteral("update public.scheme_zovirav set nume = 'zovirav0002', numefirma = 'ALFA', luna = 9, anul = 2011"));
    // Company 5 is one minor version behind the others, 55 against 56, which leaves room for the
    // upgrade made later from the other workstation.
    db().exec(QStringLiteral("insert into public.scheme_zovirav (id, nume, numefirma, luna, anul, sector, prefix, sufix, codtara,"
                             " versiune_major, versiune_minor) values"
                             " (2, 'zovirav0003', 'BETA', 9, 2011, 1, 1, 1, 'RO', 1, 56),"
                             " (3, 'zovirav0004', 'GAMA', 9, 2011, 1, 1, 1, 'RO', 1, 56),"
                             " (4, 'zovirav0005', 'DELTA', 9, 2011, 1, 1, 1, 'RO', 1, 56),"
                             " (5, 'zovirav0001', 'EPSILON', 3, 2012, 2, 1, 1, 'RO', 1, 55)"));
    dm->idFirma = QStringLiteral("5");
    dm->tMonitor.refresh();
    ASSERT_TRUE(dm->tMonitor.locate(QStringLiteral("id"), 1)); // the list read at the opening, elsewhere
    // Returns the five fields at stake as one text; a null phone shows as nothing before the
    // closing bracket.
    const auto company = [&](int id) {
        return db().scalar(QStringLiteral("select row(numefirma, luna, anul, versiune_minor, telefon)::text from public.scheme_zovirav"
                                          " where id = $1"), {id}).toString();
    };
    // another workstation's change before the window opens is shown
    db().exec(QStringLiteral("update public.scheme_zovirav set telefon = '0744' where id = 5"));
    InstalareServices s;
    int restarts = 0;
    s.restart = [&] { ++restarts; };
    TfInstalareAplicatie f(*dm, s);
    f.show();
    EXPECT_EQ(f.DBEdit1->text(), QStringLiteral("EPSILON"));
    EXPECT_EQ(f.findChild<QLineEdit *>(QStringLiteral("telefon"))->text(), QStringLiteral("0744"));
    EXPECT_EQ(f.DBEdit18->text(), QStringLiteral("3"));
    // meanwhile the other workstation opens the next month and upgrades the company
    db().exec(QStringLiteral("update public.scheme_zovirav set luna = 4, versiune_minor = 56 where id = 5"));
    // Nothing was typed, so the save must not write back the month 3 and version 55 that it read
    // at opening. No restart follows, as the clerk did not change the month.
    EXPECT_TRUE(f.jvx3Click());
    EXPECT_EQ(restarts, 0);
    EXPECT_EQ(company(5), QStringLiteral("(EPSILON,4,2012,56,0744)"));
    // Company 1, where the list stood before the window opened, has received nothing.
    EXPECT_EQ(company(1), QStringLiteral("(ALFA,9,2011,0,)"));

    // the clerk types a month over the one the other workstation moved: refused, nothing written
    f.show();
    EXPECT_EQ(f.DBEdit18->text(), QStringLiteral("4"));
    // The window has read month 4; the stored month is now 5. Typing 6 therefore changes a value
    // that is no longer the one shown.
    db().exec(QStringLiteral("update public.scheme_zovirav set luna = 5 where id = 5"));
    boxes.clear();
    f.DBEdit18->setText(QStringLiteral("6"));
    emit f.DBEdit18->textEdited(QStringLiteral("6"));
    emit f.DBEdit18->editingFinished();
    EXPECT_FALSE(f.jvx3Click());
    EXPECT_EQ(boxes.texts().value(0),
              QStringLiteral("Inregistrarea a fost modificata sau stearsa de alt utilizator. Datele au fost reincarcate."));
    EXPECT_EQ(company(5), QStringLiteral("(EPSILON,5,2012,56,0744)"));
    EXPECT_EQ(restarts, 0);
    // the row as it now is, the month typed shown again, in the open company's row
    EXPECT_EQ(dm->tMonitor[QStringLiteral("id")].asInteger(), 5);
    EXPECT_EQ(dm->tMonitor[QStringLiteral("luna")].asInteger(), 6);
    // After the refusal the buffer rests on the reloaded row: 5 is the stored value and 6 the
    // pending change.
    EXPECT_EQ(dm->tMonitor[QStringLiteral("luna")].oldValue().toInt(), 5);
    // Leaving the window discards the pending 6, so the stored month stays 5.
    f.j4Click();
    EXPECT_EQ(company(5), QStringLiteral("(EPSILON,5,2012,56,0744)"));
}
