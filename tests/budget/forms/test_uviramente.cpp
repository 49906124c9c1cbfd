// The transfers screen offscreen over the main data module: the check list and its presets, the
// keypad keys, the refusal without a checked section or without working days, and the list shown.
#include "companyfixture.h"

#include <notedb.h>
#include <qrnote.h>
#include <qrviramente.h>
#include <salvare.h>
#include <uviramente.h>

#include <udm.h>

#include <dbftable.h>
#include <messageboxes.h>

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace zv::budget;

namespace {

// Runs the transfers screen against real company tables: the fixture writes one month's rows
// through db(), opens a Tdm on the same database and builds the screen over it. Tests then press
// its buttons and keys or call its handlers, and compare the check list, the message texts and the
// stored rows. Nothing waits for a user, because arataRaport only prepares and counts the report,
// and script takes the message boxes. The rows must exist before the screen is shown, since it
// fills its list and the average field from them.
class ViramenteScreen : public zv::test::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        db().exec(QStringLiteral("insert into %1 (luna, anul, zilelucratoare, salminim, salmediu, nr_mediu)"
                                 " values (1, 2011, 21, 670, 2022, 12.50)").arg(t("parametri")));
        db().exec(QStringLiteral("insert into %1 (id, denumire) values (1, 'IASI'), (2, 'BACAU')").arg(t("punctelucru")));
        const qlonglong a = addSection(QStringLiteral("A SALARIATI"), 1);
        addSection(QStringLiteral("B PASIVI"), 0);
        addSection(QStringLiteral("C ADMINISTRATORI"), 4);
        addSection(QStringLiteral("D CENZORI"), 3);
        // A and D go to work point 2 and C does not, so picking BACAU later must give a result
        // that differs from every preset.
        db().exec(QStringLiteral("update %1 set id_punctlucru = 2 where denumire in ('A SALARIATI', 'D CENZORI')").arg(t("sectii")));
        const qlonglong e = addEmployee(a, QStringLiteral("POPESCU"));
        db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, tarifar, orelucrate) values ($1, 1, 2011, 2000, 168)")
                      .arg(t("salarizare")), {e});

        dm = std::make_unique<Tdm>(dir.path());
        // A fatal failure here leaves SetUp with screen still null; googletest then skips the test
        // body and runs TearDown, where resetting an empty pointer does nothing.
        ASSERT_TRUE(dm->db.open(database().settings()));
        dm->schema = QStringLiteral("zovirav0001.");
        // Year and month must match the parametri and salarizare rows inserted above, otherwise
        // the screen looks at a month without working days or pay.
        dm->anul = 2011;
        dm->luna = 1;
        dm->firma.numefirma = QStringLiteral("ALFA SRL");
        screen = std::make_unique<TfViramente>(*dm);
        // Preparing the report fills its labels, which lets a test read captions afterwards
        // without a preview window; the counter shows whether a run reached the report at all.
        screen->arataRaport = [this](TqrViramente &r) {
            r.prepare();
            ++shown;
        };
        // Installed before show(), so that a message raised while the screen opens would also land
        // in script instead of blocking the test.
        boxes = std::make_unique<zv::ui::ScopedMessageBoxes>(&script);
        screen->show();
        QApplication::processEvents();
    }

    void TearDown() override
    {
        // Torn down in reverse order of creation: the screen was built on a reference to *dm, so
        // the module has to go last.
        boxes.reset();
        screen.reset();
        dm.reset();
    }

    // Serves as the module's directory; the consolidation test puts its working table in the Data
    // folder below it.
    QTemporaryDir dir;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<TfViramente> screen;
    zv::ui::ScriptedMessageBoxes script;
    std::unique_ptr<zv::ui::ScopedMessageBoxes> boxes;
    int shown = 0;
};

} // namespace

TEST_F(ViramenteScreen, ListAndPresets)
{
    ASSERT_EQ(screen->jclb->count(), 3); // the passive section is not listed
    // The list holds A, C and D, so position 1 is C; every list of booleans in these tests follows
    // that order.
    EXPECT_EQ(screen->jclb->item(1)->text(), "C ADMINISTRATORI");
    EXPECT_EQ(screen->bife(), (QList<bool>{true, true, true}));
    // The stored 12.50 appears without its trailing zero.
    EXPECT_EQ(screen->nr_mediu->text(), "12.5");
    struct {
        int preset;
        // Expected checks for A, C and D after each preset. Preset 0 comes last because everything
        // is checked at the start: only after a narrower preset does it prove that it checks the
        // sections again.
        QList<bool> bife;
    } cazuri[] = {{1, {true, false, false}}, {2, {false, true, true}}, {3, {false, true, true}}, {0, {true, true, true}}};
    for (const auto &c : cazuri) {
        screen->rg->button(c.preset)->click();
        EXPECT_EQ(screen->bife(), c.bife) << c.preset;
        // Presets 2 and 3 leave the same checks here, so the enabled work point box is what tells
        // them apart.
        EXPECT_EQ(screen->DBLookupComboBox1->isEnabled(), c.preset == 3);
    }
    screen->rg->button(4)->click();
    EXPECT_TRUE(screen->DBLookupComboBox2->isEnabled());
    EXPECT_EQ(screen->bife(), (QList<bool>{true, true, true}));
    // the sections of the work point BACAU (id 2)
    screen->DBLookupComboBox1->setCurrentIndex(screen->DBLookupComboBox1->findText("BACAU"));
    // A and D belong to BACAU, hence positions 0 and 2 stay checked and C is cleared.
    screen->JvXPButton4Click();
    EXPECT_EQ(screen->bife(), (QList<bool>{true, false, true}));
    // a new show checks every section again, whatever the preset
    screen->hide();
    screen->show();
    QApplication::processEvents();
    EXPECT_EQ(screen->bife(), (QList<bool>{true, true, true}));
    // Showing the screen again resets the checks but keeps the chosen preset, so the two can
    // disagree from then on.
    EXPECT_EQ(screen->rg->checkedId(), 4);
}

TEST_F(ViramenteScreen, KeypadKeysCheckAndUncheck)
{
    QTest::keyClick(screen->jclb, Qt::Key_Minus);       // the main keyboard's minus, as on a laptop
    EXPECT_EQ(screen->bife(), (QList<bool>{false, false, false}));
    // Shift goes with the asterisk because that is how the main keyboard types it; the keypad
    // variant is sent further down.
    QTest::keyClick(screen->jclb, Qt::Key_Asterisk, Qt::ShiftModifier);
    EXPECT_EQ(screen->bife(), (QList<bool>{true, true, true}));
    QTest::keyClick(screen->jclb, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(screen->bife(), (QList<bool>{false, false, false}));
    // Sent to a radio button rather than the list: the keys have to work wherever the focus is on
    // the screen.
    QTest::keyClick(screen->rg->button(1), Qt::Key_Asterisk, Qt::KeypadModifier);
    EXPECT_EQ(screen->bife(), (QList<bool>{true, true, true}));
    // Enter in the list starts the list of transfers
    QTest::keyClick(screen->jclb, Qt::Key_Return);
    EXPECT_EQ(shown, 1);
    ASSERT_TRUE(screen->rezultat());
    // One employee was inserted in SetUp, so the run must count exactly one.
    EXPECT_EQ(screen->rezultat()->stare.nrSalariati, 1);
    EXPECT_EQ(screen->qrViramente().label("QRDBText2")->caption(), "ALFA SRL");
    EXPECT_EQ(screen->qrViramente().label("QRLabel2")->caption(), "Ianuarie - 2011");
}

TEST_F(ViramenteScreen, RefusesWithoutSectionsOrWorkingDays)
{
    screen->setBife({false, false, false});
    screen->j1Click();
    EXPECT_EQ(script.texts(), QStringList{MesajFaraSectii()});
    EXPECT_EQ(shown, 0);
    // The refused run must not leave any section marked as selected in the table.
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where selectat").arg(t("sectii"))), 0);
    script.clear();
    db().exec(QStringLiteral("update %1 set zilelucratoare = 0").arg(t("parametri")));
    // All sections are checked again so that the zero working days are the only reason left to
    // refuse.
    screen->setBife({true, true, true});
    screen->j1Click();
    EXPECT_EQ(script.texts(), QStringList{MesajFaraZileLucratoare()});
    EXPECT_EQ(shown, 0);
    // Neither refusal may leave a result behind that a caller could take for a finished run.
    EXPECT_FALSE(screen->rezultat());
}

TEST_F(ViramenteScreen, SaveForConsolidation)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Data")));
    const QString copie = dir.filePath(QStringLiteral("Data/viramente.dbf"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TEMPLATE_DBF), copie));
    // QFile::copy carries over the source's permissions, so a read-only template would give a
    // working copy that cannot be written.
    QFile::setPermissions(copie, QFile::ReadOwner | QFile::WriteOwner);
    zv::dbase::DbfTable tabel;
    tabel.setDatabaseName(dir.filePath(QStringLiteral("Data")));
    tabel.setTableName(QStringLiteral("viramente.dbf"));
    EXPECT_FALSE(screen->JvXPButton2->isEnabled());
    screen->setTabelViramente(&tabel);
    EXPECT_TRUE(screen->JvXPButton2->isEnabled());

    QTemporaryDir folder;
    QString ales; // Cancel first
    // The hook reads ales at the moment of the call, so assigning to it later changes the chosen
    // folder without a new hook.
    screen->bffd1 = [&ales] { return ales; };
    screen->JvXPButton2Click();
    EXPECT_TRUE(script.texts().isEmpty());
    zv::dbase::DbfFile lucru = zv::dbase::DbfFile::open(copie, true);
    ASSERT_EQ(lucru.recordCount(), 1);
    // The row is in the working copy although the folder choice was cancelled, so the table is
    // filled independently of the copying. 2000 is the pay of the only employee, who worked the
    // full 21 days of 8 hours, 168 in all.
    EXPECT_EQ(lucru.value(0, lucru.fieldIndex(QStringLiteral("BAZACAS3"))).toLongLong(), 2000);
    lucru.close();

    ales = folder.path();
    screen->JvXPButton2Click();
    EXPECT_EQ(script.texts(), QStringList{MesajSalvareReusita()});
    // Still one record after a second save: the rows are replaced, not appended.
    EXPECT_EQ(zv::dbase::DbfFile::open(QDir(folder.path()).filePath(QStringLiteral("viramente.dbf")), true).recordCount(), 1);

    script.clear();
    // Choosing the working copy's own folder must be refused with a message, and the file must
    // survive with its record.
    ales = dir.filePath(QStringLiteral("Data"));
    screen->JvXPButton2Click();
    EXPECT_EQ(script.texts(), QStringList{MesajFolderulCopieiDeLucru()});
    EXPECT_EQ(zv::dbase::DbfFile::open(copie, true).recordCount(), 1);
}

TEST_F(ViramenteScreen, AverageHeadCountComputedAndTyped)
{
    const qlonglong id = db().scalar(QStringLiteral("select id from %1").arg(t("personal"))).toLongLong();
    const qlonglong sectie = db().scalar(QStringLiteral("select id from %1 where denumire = 'A SALARIATI'").arg(t("sectii"))).toLongLong();
    // every day of January 2011 worked (the look-back of the first weekend finds December's sheet)
    QStringList coloane, valori;
    // Builds the column names causal_1 to causal_31 and as many quoted values in step, to be
    // joined into the two lists of the insert.
    for (int d = 1; d <= 31; ++d) {
        coloane.append(QStringLiteral("causal_%1").arg(d));
        valori.append(QStringLiteral("'LUC'"));
    }
    // December belongs to the year before, so 12 is paired with 2010 and 1 with 2011.
    for (int luna : {12, 1})
        db().exec(QStringLiteral("insert into %1 (idpers, idsect, luna, anul, %2) values ($1, $2, $3, $4, %3)")
                      .arg(t("prezenta"), coloane.join(','), valori.join(',')),
                  {id, sectie, luna, luna == 12 ? 2010 : 2011});
    QString luna, medie;
    screen->arataCalculNumarMediu = [&](const NumarMediu &, const QString &l, const QString &m) {
        luna = l;
        medie = m;
    };
    // The answer is queued before the click because the handler asks its question while it runs.
    script.answer(zv::ui::Answer::Ok);
    screen->JvXPButton3Click();
    // One person present on all 31 days averages 31 / 31 = 1; the text is padded with blanks to
    // eight characters.
    EXPECT_EQ(screen->nr_mediu->text(), "   1.000");
    EXPECT_EQ(luna, "Ianuarie 2011");
    EXPECT_EQ(db().scalar(QStringLiteral("select nr_mediu::text from %1").arg(t("parametri"))).toString(), "1.000");
    // typed: a number is stored, letters store 0 after the message
    screen->nr_mediu->setText(QStringLiteral("45.5"));
    // Called directly in place of a focus change; leaving the field is what stores the typed
    // value.
    screen->nr_mediuExit();
    EXPECT_EQ(db().scalar(QStringLiteral("select nr_mediu::text from %1").arg(t("parametri"))).toString(), "45.500");
    script.clear();
    screen->nr_mediu->setText(QStringLiteral("abc"));
    screen->nr_mediuExit();
    EXPECT_EQ(script.texts(), QStringList{MesajNumarInvalid()});
    EXPECT_EQ(db().scalar(QStringLiteral("select nr_mediu::text from %1").arg(t("parametri"))).toString(), "0.000");
    // no section checked: refused, nothing stored
    script.clear();
    screen->setBife({false, false, false});
    screen->JvXPButton3Click();
    EXPECT_EQ(script.texts(), QStringList{MesajFaraSectii()});
}

TEST_F(ViramenteScreen, AverageHeadCountWithoutAttendanceSaysWhereItCountsFrom)
{
    const qlonglong id = db().scalar(QStringLiteral("select id from %1").arg(t("personal"))).toLongLong();
    const qlonglong sectie = db().scalar(QStringLiteral("select id from %1 where denumire = 'A SALARIATI'").arg(t("sectii"))).toLongLong();
    // A nonzero average is stored first, so that an unwanted overwrite would show.
    db().exec(QStringLiteral("update %1 set nr_mediu = 3").arg(t("parametri")));
    screen->arataCalculNumarMediu = [](const NumarMediu &, const QString &, const QString &) { ADD_FAILURE() << "nothing to list"; };
    // no sheet at all, then a sheet made for the employee and never filled: the clerk is told
    // where the count comes from, the stored average stays
    for (bool sheetMade : {false, true}) {
        // The pass without a sheet has to run first, because the row inserted here stays in the
        // table.
        if (sheetMade)
            db().exec(QStringLiteral("insert into %1 (idpers, idsect, luna, anul) values ($1, $2, 1, 2011)").arg(t("prezenta")),
                      {id, sectie});
        script.clear();
        screen->nr_mediu->setText(QStringLiteral("3"));
        screen->JvXPButton3Click();
        // Must be fatal: the next lines index the first message.
        ASSERT_EQ(script.texts().size(), 1) << sheetMade;
        EXPECT_EQ(script.texts()[0], MesajFaraFoiPrezenta());
        EXPECT_TRUE(script.texts()[0].contains(QStringLiteral("foile de prezenta"))) << sheetMade;
        EXPECT_EQ(screen->nr_mediu->text(), "3");
        EXPECT_EQ(db().scalar(QStringLiteral("select nr_mediu::text from %1").arg(t("parametri"))).toString(), "3.000");
    }
}

TEST_F(ViramenteScreen, AnAccountingNoteWithoutAccountsSaysWhereTheyAreConfigured)
{
    int notes = 0;
    screen->arataNota = [&notes](TqrNoteContabile &) { ++notes; };
    const struct {
        const char *setUp;
        bool hint;
        // The counter is never reset, so this is a running total: 0 after the first case, then 1,
        // then 2.
        int shownSoFar;
    } cases[] = {
        {"", true, 0},                                                             // no line at all
        {"insert into %1 (id, nume, id_retinere, identificator) values (101, 'IMPOZIT', -1, 1);"
         "insert into %2 (id_oblig, id_sectie) values (101, 0)", true, 1},         // a line without accounts
        {"update %1 set contd = '444', contc = '5121'; update %2 set contd = '444', contc = '5121'", false, 2}, // configured
    };
    for (const auto &c : cases) {
        // The cases build on each other, the last one updating the rows of the second. Their SQL
        // carries no bound values, as PostgreSQL takes several commands in one string only without
        // parameters.
        if (*c.setUp)
            db().exec(QString::fromLatin1(c.setUp).arg(t("obligatii"), t("note_cont")));
        script.clear();
        screen->j3Click();
        // The second case expects both the hint and a shown note: missing accounts do not stop the
        // note, while having no line at all does.
        EXPECT_EQ(script.texts().contains(MesajNotaFaraConturi()), c.hint) << c.setUp << script.texts().join('|').toStdString();
        EXPECT_EQ(notes, c.shownSoFar) << c.setUp;
    }
    EXPECT_TRUE(MesajNotaFaraConturi().contains(QStringLiteral("Configurare note contabile")));
}
