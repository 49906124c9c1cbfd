// The declaration window over the real main data module, offscreen, with the folder prompt and
// the error window scripted: a run, its saved file and verdict, cancelling at the folder, a run
// that stops followed by a good one, and a kit's "ok" that enables writing to CD.
#include "../../core/data/companyschema.h"

#include <obligatiidb.h>
#include <qanexa11.h>
#include <udeclunica.h>
#include <uanexa12.h>

#include <inifile.h>
#include <reportitem.h>
#include <vextorgrid.h>

#include <schemasteps.h>
#include <seedtexts.h>
#include <testdatabase.h>
#include <formfit.h>
#include <coduricaen.h>

#include <udm.h>

#include <messageboxes.h>
#include <pgconnection.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zv::d112;

namespace {

// Runs the declaration window against a real database with three companies. The database is filled
// once for the suite, while each test gets its own data module, windows, settings folder and
// output folder. The folder prompt, the error window and the message boxes are replaced, so a
// click on a button runs to its end without a clerk.
class Fereastra : public zv::test::DbTest {
protected:
    // The shared tables come first, because the companies are registered in public.scheme_zovirav.
    // Then each company gets its schema, with two employees paid for March 2011, the month the
    // window is opened on.
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        db().exec(schemaseed::schemeZoviravText());
        // the company and two further companies declared with it
        const char *const cnpPop[] = {"1800101123418", "1800101123426", "1800101123434"};
        // The row ids 1 and 2 repeat in every schema, so different personal codes keep the six
        // employees six distinct persons in the joint declaration.
        const char *const cnpDan[] = {"1810101123416", "1810101123424", "1810101123432"};
        for (int i = 1; i <= 3; ++i) {
            const QString s = QStringLiteral("zovirav000%1").arg(i);
            db().exec(QStringLiteral("insert into public.scheme_zovirav (id, nume, numefirma, cui, prefix, sufix, "
                                     "localitate, judet) values ($1, $2, 'ALFA', '123453', 1, 1, 'Iasi', 'Iasi')"),
                      {i, s});
            zv::schema::createCompanySchema(db(), s);
            // With the search path on the company's schema the unqualified names land there, and
            // it returns to public at the end so that the next statements do not depend on it. The
            // work point's tax of 777 is a marker that a run has to replace.
            db().exec(QStringLiteral(
                          "set search_path to %1, public;"
                          "insert into casesanatate (id, denumire, abreviere, sediu) values (1, 'IASI', 'IS', true);"
                          "insert into punctelucru (id, denumire, codfiscal, impozit) values (1, 'SEDIU', '123453', 777);"
                          "insert into sectii (id, denumire, tip, id_punctlucru) values (1, 'PRODUCTIE', 1, 1);"
                          "insert into parametri (luna, anul, zilelucratoare, salminim, salmediu, caen) "
                          "values (3, 2011, 21, 670, 2022, '6201');"
                          "insert into personal (id, nume, prenume, cnp, idsectie, idcasaasigurari) values "
                          "(1, 'POP', 'ION', '%2', 1, 1), (2, 'DAN', 'ION', '%3', 1, 1);"
                          "insert into salarizare (idpers, luna, anul, tarifar, orelucrate) values (1, 3, 2011, 1500, 168), "
                          "(2, 3, 2011, 1800, 168);"
                          "set search_path to public")
                          .arg(s, QString::fromLatin1(cnpPop[i - 1]), QString::fromLatin1(cnpDan[i - 1])));
        }
        // The companies listed here are declared together with the first one, so a run for
        // zovirav0001 covers all three schemas.
        db().exec(QStringLiteral("insert into zovirav0001.directoare (denumire1) values ('zovirav0002'), ('zovirav0003')"));
        initializeazaObligatii(db(), QStringLiteral("zovirav0001"), {3, 2011});
    }

    // Builds the window in the order it depends on: the connection, then the company and month,
    // then the queries opened for them, and last the windows that use the module. A failed ASSERT
    // here skips the test body, and TearDown copes with pointers still null.
    void SetUp() override
    {
        DbTest::SetUp();
        // The database outlives a test, and one test removes the signatory and puts in another
        // person, so the expected row is set afresh each time.
        db().exec(QStringLiteral("delete from zovirav0001.responsabili; insert into zovirav0001.responsabili "
                                 "(idpers, functia, declaratie) values (1, 'DIRECTOR', 1)"));
        // The module takes its settings from this folder: a test changes them by writing app.ini
        // into it.
        dm = std::make_unique<Tdm>(dir.path());
        ASSERT_TRUE(dm->db.open(database().settings()));
        // The module wants the schema with its trailing point, while substituteAndOpen below takes
        // the bare name.
        dm->schema = QStringLiteral("zovirav0001.");
        dm->idFirma = QStringLiteral("1");
        dm->anul = 2011;
        dm->luna = 3;
        zv::test::substituteAndOpen(dm->substitution, {dm.get()}, QStringLiteral("zovirav0001"), 2011, 3);
        erori = std::make_unique<TfErori>();
        fereastra = std::make_unique<TfDeclUnica>(*dm, *erori);
        fereastra->folderProgram = QStringLiteral(D112_FOLDER);
        // Stands in for the folder prompt: it notes the folder the prompt would start in and
        // answers with ales as it is at that moment, so a test can change the answer between runs.
        fereastra->bffd1 = [this](const QString &start) {
            inceput = start;
            return ales;
        };
        // Stands in for showing the error window and copies its lines to linii. The lines add up
        // over runs, since nothing here clears them.
        fereastra->arataErori = [this] {
            for (int i = 0; i < erori->erori->count(); ++i)
                linii << erori->erori->item(i)->text();
        };
        ales = dosar.path();
        // From here on message boxes go to the script, which records their texts and gives the
        // answers, until boxes is reset.
        boxes = std::make_unique<zv::ui::ScopedMessageBoxes>(&script);
    }

    // Goes backwards through SetUp: the window holds references to the error window and the
    // module, so it has to be destroyed before them.
    void TearDown() override
    {
        boxes.reset();
        fereastra.reset();
        erori.reset();
        dm.reset();
    }

    // dir holds the settings file, dosar receives the declarations; kept apart, so a test can
    // demand that dosar stays empty.
    QTemporaryDir dir, dosar;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<TfErori> erori;
    std::unique_ptr<TfDeclUnica> fereastra;
    // Declared before boxes, so the script is still there if boxes is destroyed with the fixture.
    zv::ui::ScriptedMessageBoxes script;
    std::unique_ptr<zv::ui::ScopedMessageBoxes> boxes;
    // An empty ales means the prompt was cancelled; inceput is the folder the prompt was last
    // asked to start in.
    QString ales, inceput;
    QStringList linii;
};

} // namespace

TEST_F(Fereastra, RunSavesValidatesAndListsTheErrors)
{
    fereastra->show();
    EXPECT_EQ(fereastra->windowTitle(), "Declaratia 112");
    EXPECT_FALSE(fereastra->cd->isEnabled());
    fereastra->JvXPButton1->click();
    // The name is made of the fiscal code, the year and the month in two digits: 123453, 2011 and
    // 3 give d112_123453_2011_03.xml.
    EXPECT_TRUE(QFile::exists(dosar.filePath("d112_123453_2011_03.xml"))) << script.texts().join('\n').toStdString();
    // The verdict file is written for a valid declaration too, not just for a refused one.
    EXPECT_TRUE(QFile::exists(dosar.filePath("eroare.txt")));
    // the whole file as saved is valid
    EXPECT_TRUE(linii.isEmpty()) << linii.join('\n').toStdString();
    ASSERT_FALSE(script.texts().isEmpty());
    EXPECT_TRUE(script.texts()[0].contains("Validare OK!")) << script.texts().join('\n').toStdString();
    // the file written is named
    EXPECT_TRUE(script.texts()[0].contains("salvata in fisierul " + dosar.filePath("d112_123453_2011_03.xml")))
        << script.texts()[0].toStdString();
    EXPECT_TRUE(fereastra->isEnabled());
    // the folder is remembered for the next run
    EXPECT_EQ(fereastra->dosarDeclaratii(), dosar.path());

    // a health fund code the schema does not list: the errors are listed, no CD
    db().exec(QStringLiteral("update zovirav0001.casesanatate set abreviere = 'XX'"));
    // linii was empty after the first run, so the lines found below come from the second one.
    script.clear();
    fereastra->hide();
    fereastra->show();
    fereastra->JvXPButton1->click();
    // Put back before the checks: a failed ASSERT leaves the test at once, and the wrong code
    // would stay for the tests that follow.
    db().exec(QStringLiteral("update zovirav0001.casesanatate set abreviere = 'IS'"));
    ASSERT_FALSE(linii.isEmpty());
    EXPECT_TRUE(linii.join('\n').contains("casaAng")) << linii.join('\n').toStdString();
    EXPECT_FALSE(fereastra->cd->isEnabled());
    // the refused file is not left beside its verdict
    EXPECT_FALSE(QFile::exists(dosar.filePath("d112_123453_2011_03.xml")));
    // The first run saved a valid file under the same name in this folder, so its absence above
    // also shows that a refused run does not leave the earlier file standing.
    EXPECT_TRUE(QFile::exists(dosar.filePath("eroare.txt")));
}

TEST_F(Fereastra, CancelAtTheFolderWritesNothing)
{
    // An empty path is the prompt's answer for Cancel.
    ales.clear();
    fereastra->JvXPButton1->click();
    EXPECT_TRUE(QDir(dosar.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(linii.isEmpty());
    // Cancelling is silent: the clerk gets no message about it.
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(Fereastra, TheFolderPromptMakesNoFolderBeforeTheClerkChoosesOne)
{
    // the remembered folder is gone (or was never made): the prompt starts in the nearest folder there
    ASSERT_TRUE(QDir(dir.path()).mkpath("Documente"));
    const QString documente = dir.filePath("Documente");
    // The remembered folder is a missing child of a folder that exists, so the nearest existing
    // one is Documente.
    const QString propus = documente + "/D112";
    QFile ini(dir.filePath("app.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(("[D112]\nDosarDeclaratii=" + propus + "\n").toUtf8());
    // Closing writes out the buffered text; the window would otherwise find an empty settings
    // file.
    ini.close();
    // Read anew at each call, so every step below checks the disk as it is then.
    const auto folders = [&] { return QDir(documente).entryList(QDir::Dirs | QDir::NoDotAndDotDot); };
    fereastra->show();
    // Lets work queued by showing the window run before the folders are counted.
    QApplication::processEvents();
    EXPECT_EQ(folders(), QStringList{});

    ales.clear();  // the clerk gives up at the folder
    fereastra->JvXPButton1->click();
    // The prompt starts in the parent that exists, and the missing D112 is not created to start in
    // it.
    EXPECT_EQ(inceput, documente);
    EXPECT_EQ(folders(), QStringList{});
    EXPECT_FALSE(QFileInfo::exists(propus));

    ales = dosar.path();  // the clerk chooses a folder: the file goes there, nothing else is made
    fereastra->JvXPButton1->click();
    EXPECT_TRUE(QFile::exists(dosar.filePath("d112_123453_2011_03.xml"))) << script.texts().join('\n').toStdString();
    EXPECT_EQ(folders(), QStringList{});
}

TEST_F(Fereastra, StoppedRunThenGoodRun)
{
    // Without a signatory the run has to stop with one message and no file.
    db().exec(QStringLiteral("delete from zovirav0001.responsabili"));
    fereastra->JvXPButton1->click();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_TRUE(script.texts().join(' ').contains("semnatar")) << script.texts().join(' ').toStdString();
    EXPECT_FALSE(QFile::exists(dosar.filePath("d112_123453_2011_03.xml")));
    // A different person signs this time, and the same window runs again without being reopened,
    // so the stopped run must leave nothing behind that blocks the next.
    db().exec(QStringLiteral("insert into zovirav0001.responsabili (idpers, functia, declaratie) values (2, 'SEF', 1)"));
    script.clear();
    fereastra->JvXPButton1->click();
    EXPECT_TRUE(QFile::exists(dosar.filePath("d112_123453_2011_03.xml")));
}

TEST_F(Fereastra, KitVerdictOkEnablesTheCd)
{
    const QString kit = dir.filePath("kit.sh");
    QFile k(kit);
    ASSERT_TRUE(k.open(QIODevice::WriteOnly));
    k.write("#!/bin/sh\nprintf 'ok\\n' > \"$1/eroare.txt\"\n");
    // Closed before it is run: the system refuses to start a file that is still open for writing.
    k.close();
    // Without the owner's execute right the script could not be started.
    k.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile ini(dir.filePath("app.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(("[D112]\nKitValidare=" + kit + "\n").toUtf8());
    ini.close();
    fereastra->show();
    fereastra->JvXPButton1->click();
    EXPECT_TRUE(fereastra->cd->isEnabled()) << script.texts().join('\n').toStdString();
    // Two boxes: the verdict first, then the note about the PDF.
    ASSERT_EQ(script.shown().size(), 2);
    EXPECT_TRUE(script.texts()[0].contains("Validare OK!"));
    EXPECT_TRUE(script.texts()[1].contains("PDF")); // no PDF application set: the step is skipped, said so
    EXPECT_TRUE(linii.isEmpty());
    // The permission to write the CD belongs to one showing of the window; opening it again takes
    // the permission away until the next accepted run.
    fereastra->hide();
    fereastra->show();
    EXPECT_FALSE(fereastra->cd->isEnabled());
}

TEST_F(Fereastra, TheAuthoritysKitListsItsMessagesPerPerson)
{
    const QString kit = QDir(QStringLiteral(D112_FOLDER "/../../shared/tools/anaf-kit")).absoluteFilePath("validate");
    if (!QFileInfo(kit).isExecutable()) {
        // On the build server a missing kit is a failure, so the check cannot drop out unnoticed;
        // elsewhere the test is skipped.
        if (qgetenv("CI") == "true")
            FAIL() << "the authority's kit is missing: " << kit.toStdString();
        GTEST_SKIP() << "the authority's kit is not at " << kit.toStdString();
    }
    // the kit writes its verdict beside the file; the window takes it as eroare.txt
    QFile ini(dir.filePath("app.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The window fills in {dosar} and {fisier}; the quotes keep a path with spaces together as one
    // argument.
    ini.write(("[D112]\nKitValidare=" + kit + "\nKitValidareArgumente=D112 \"{dosar}/{fisier}\"\n").toUtf8());
    ini.close();
    // the fixture's month has 23 working days by the calendar, not 21, and the CAEN code's rate is
    // not 0.5: the kit refuses, and its messages about a person stand on that person's line
    fereastra->show();
    fereastra->JvXPButton1->click();
    ASSERT_TRUE(QFile::exists(dosar.filePath("eroare.txt"))) << script.texts().join('\n').toStdString();
    ASSERT_FALSE(linii.isEmpty()) << script.texts().join('\n').toStdString();
    EXPECT_FALSE(fereastra->cd->isEnabled());
    // One line has to meet both conditions at once, opening with the person's name and carrying an
    // error; lines about the declaration as a whole may stand beside it.
    bool persoana = false;
    for (const QString &l : linii)
        persoana = persoana || (l.startsWith(QLatin1String("Eroare la POP ION")) && l.contains(QLatin1String(": eroare")));
    EXPECT_TRUE(persoana) << linii.join('\n').toStdString();
}

TEST_F(Fereastra, MonthsFrom2014AreAnHonestLimit)
{
    fereastra->show();
    EXPECT_FALSE(fereastra->limita->isVisible());
    // Hidden while the month changes, because the notice is decided when the window is shown.
    fereastra->hide();
    dm->anul = 2014;
    dm->luna = 1;
    fereastra->show();
    EXPECT_TRUE(fereastra->limita->isVisible());
    EXPECT_TRUE(fereastra->limita->text().contains("B_sal")) << fereastra->limita->text().toStdString();
    fereastra->JvXPButton1->click();
    // The run itself refuses as well, with a single message and no file, so the notice is not the
    // only barrier.
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_TRUE(script.texts()[0].contains("v2")) << script.texts()[0].toStdString();
    EXPECT_TRUE(QDir(dosar.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(Fereastra, TwoRunsOverThreeCompaniesLeaveTheSameWorkPointTax)
{
    // Gives the work points' taxes of the three companies as one text in company order, so a
    // single comparison covers them all.
    auto impozite = [] {
        return db().scalar(QStringLiteral("select string_agg(impozit::text, ',' order by s) from (select 1 s, impozit "
                                          "from zovirav0001.punctelucru union all select 2, impozit from "
                                          "zovirav0002.punctelucru union all select 3, impozit from "
                                          "zovirav0003.punctelucru) x")).toString();
    };
    fereastra->JvXPButton1->click();
    const QString unu = impozite();
    // The marker 777 must be gone from every company, not just from the one the window is opened
    // on.
    EXPECT_FALSE(unu.contains("777")) << unu.toStdString();
    fereastra->JvXPButton1->click();
    // A run sets the tax and does not add to it; adding would make the second text differ from the
    // first.
    EXPECT_EQ(impozite(), unu);
    QFile f(dosar.filePath("d112_123453_2011_03.xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The space after the name keeps asiguratA and the other section elements out of the count.
    EXPECT_EQ(f.readAll().count("<asigurat "), 6); // two persons of each company
}

TEST_F(Fereastra, AListedSchemaThatIsNoCompanyIsRefused)
{
    // public is an existing schema but no company, so a check that the schema exists would not be
    // enough to refuse it.
    db().exec(QStringLiteral("insert into zovirav0001.directoare (denumire1) values ('public')"));
    fereastra->JvXPButton1->click();
    // Taken out before the checks, so a failed ASSERT cannot leave the bad entry to the tests that
    // follow.
    db().exec(QStringLiteral("delete from zovirav0001.directoare where denumire1 = 'public'"));
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_TRUE(script.texts()[0].contains("\"public\"")) << script.texts()[0].toStdString();
    EXPECT_TRUE(QDir(dosar.path()).entryList(QDir::Files).isEmpty());
    script.clear();
    // Once the entry is gone the same window runs normally.
    fereastra->JvXPButton1->click();
    EXPECT_TRUE(QFile::exists(dosar.filePath("d112_123453_2011_03.xml")));
}

TEST_F(Fereastra, EscapeOnALargeButtonClosesTheWindow)
{
    // Both buttons are tried, since a focused button gets the key before the window does.
    for (QPushButton *b : {fereastra->JvXPButton1, fereastra->cd}) {
        fereastra->show();
        // The CD button starts disabled and could not take the focus or the key.
        b->setEnabled(true);
        b->setFocus();
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(b, &esc);
        EXPECT_FALSE(fereastra->isVisible()) << b->objectName().toStdString();
        // Closing by Esc counts as giving up, not as accepting.
        EXPECT_EQ(fereastra->result(), QDialog::Rejected);
    }
    EXPECT_TRUE(script.shown().isEmpty()); // no run was started
}

namespace {

// Sends one key press straight to the widget and returns after it has been handled, so the effect
// can be checked on the next line.
void tasta(QWidget *w, int key)
{
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

TEST_F(Fereastra, FirstShowingMakesTheMonthsFiguresOnceAndEscapeKeepsThem)
{
    // Clears both tables so that the first showing has to make the rows itself.
    db().exec(QStringLiteral("delete from zovirav0001.a12; delete from zovirav0001.cap2"));
    // Counts the month's rows in the two tables as one text, so 1/1 means one row in each. In a12
    // a row counts only while its two figures are 0, as a new one has them.
    const auto randuri = [] {
        return db().scalar(QStringLiteral("select (select count(*) from zovirav0001.a12 where ln = 3 and an = 2011 and "
                                          "nrcazit = 0 and impozitzilieri = 0) || '/' || (select count(*) from "
                                          "zovirav0001.cap2 where ld = 3 and ad = 2011)")).toString();
    };
    fereastra->show();
    EXPECT_EQ(randuri(), "1/1");
    fereastra->hide();
    fereastra->show();
    // The second showing finds the rows and adds no duplicates.
    EXPECT_EQ(randuri(), "1/1");
    EXPECT_EQ(fereastra->figuri.size(), 37);
    // Enter moves on, Esc closes and the typed figure stays
    QLineEdit *e = fereastra->figuri.value("sub17arec");
    ASSERT_TRUE(e);
    // focusWidget() answers for the active window, so the window is activated before the focus is
    // checked.
    fereastra->activateWindow();
    e->setFocus();
    e->setText("150");
    fereastra->figuri.value("sub17ares")->setText("20");
    fereastra->figuri.value("impozitzilieri")->setText("300");
    tasta(e, Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), e);
    // Esc goes to another field than the ones typed in, which shows that closing stores the
    // figures of the whole window.
    tasta(fereastra->figuri.value("nrcazit"), Qt::Key_Escape);
    EXPECT_FALSE(fereastra->isVisible());
    // No month is named, because the table was emptied above and holds just the row the window
    // made.
    EXPECT_EQ(db().scalar(QStringLiteral("select sub17arec || '/' || sub17ares from zovirav0001.cap2")).toString(),
              "150/20");
    // the run takes the day labourers' tax typed here
    fereastra->show();
    EXPECT_EQ(fereastra->figuri.value("impozitzilieri")->text(), "300");
    fereastra->JvXPButton1->click();
    // Row 01 has to equal the 300 typed for day labourers plus the tax on the pay sheets of all
    // three companies. The sum is worked out from calcul_stat here, so the test does not rest on
    // fixed amounts.
    EXPECT_EQ(db().scalar(QStringLiteral("select suma_datorata::text from zovirav0001.d100 where rand = '01'")).toString(),
              QString::number(300 + db().scalar(QStringLiteral(
                                                  "select sum(impozit)::int from (select impozit from "
                                                  "zovirav0001.calcul_stat(0, 3, 2011, 0, 0, 0) union all select impozit "
                                                  "from zovirav0002.calcul_stat(0, 3, 2011, 0, 0, 0) union all select "
                                                  "impozit from zovirav0003.calcul_stat(0, 3, 2011, 0, 0, 0)) x"))
                                            .toInt()));
    // the grid shows what the run stored
    dm->td100.first();
    // Read without reopening the query, so the run itself must have refreshed the grid's rows.
    EXPECT_EQ(dm->td100[QStringLiteral("rand")].asString(), "01");
    EXPECT_NE(dm->td100[QStringLiteral("suma_datorata")].asString(), "0");
}

TEST_F(Fereastra, ObligationRowEditedFromTheGridAndTheListLaidOutAgain)
{
    fereastra->show();
    EXPECT_FALSE(fereastra->panel->isEnabled());
    // The grid edits the row the data set stands on, so the row is located before Enter is sent.
    ASSERT_TRUE(dm->td100.locate("rand", "03"));
    tasta(fereastra->dbg2, Qt::Key_Return);
    EXPECT_TRUE(fereastra->panel->isEnabled());
    // While a row is being edited the run and the other panel are locked, so a declaration cannot
    // start from a half-typed amount.
    EXPECT_FALSE(fereastra->JvXPButton1->isEnabled());
    EXPECT_FALSE(fereastra->Panel2->isEnabled());
    fereastra->DBEdit37->setText("123");
    // Enter in the first amount only moves on; Enter in the second stores the row and closes the
    // panel.
    tasta(fereastra->DBEdit37, Qt::Key_Return);
    fereastra->DBEdit38->setText("23");
    tasta(fereastra->DBEdit38, Qt::Key_Return);
    EXPECT_FALSE(fereastra->panel->isEnabled());
    EXPECT_TRUE(fereastra->JvXPButton1->isEnabled());
    EXPECT_EQ(db().scalar(QStringLiteral("select suma_datorata || '/' || suma_deductibila from zovirav0001.d100 where "
                                         "rand = '03'")).toString(),
              "123/23");
    // Enter, nothing changed, Esc: nothing written
    const QString inainte = db().scalar(QStringLiteral("select string_agg(suma_datorata::text, ',' order by rand) from "
                                                       "zovirav0001.d100")).toString();
    tasta(fereastra->dbg2, Qt::Key_Return);
    tasta(fereastra->DBEdit37, Qt::Key_Escape);
    EXPECT_FALSE(fereastra->panel->isEnabled());
    EXPECT_EQ(db().scalar(QStringLiteral("select string_agg(suma_datorata::text, ',' order by rand) from "
                                         "zovirav0001.d100")).toString(),
              inainte);
    // deleting a row asks first: Cancel keeps it, OK deletes it
    ASSERT_TRUE(dm->td100.locate("rand", "05"));
    const int rows = dm->td100.recordCount();
    script.clear();
    // The answer is set before the key is sent, because the question is asked and answered while
    // the key is being handled.
    script.answer(zv::ui::Answer::Cancel);
    tasta(fereastra->dbg2, Qt::Key_Delete);
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from zovirav0001.d100 where rand = '05'")).toInt(), 1);
    script.answer(zv::ui::Answer::Ok);
    tasta(fereastra->dbg2, Qt::Key_Delete);
    // One question for each Delete, with the same text whether it was answered with Cancel or OK.
    EXPECT_EQ(script.texts(), (QStringList{"Stergeti inregistrarea ?", "Stergeti inregistrarea ?"}));
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from zovirav0001.d100 where rand = '05'")).toInt(), 0);
    EXPECT_EQ(dm->td100.recordCount(), rows - 1);
    // "&Initializare" lays the list out anew, amounts 0
    fereastra->Button2->click();
    // The row count and the sum of the amounts as one text: 29 rows, and the 123 typed above is
    // gone.
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) || '/' || sum(suma_datorata) from zovirav0001.d100")).toString(),
              "29/0");
    EXPECT_EQ(dm->td100.recordCount(), 29);
    // Esc in the grid closes the window
    tasta(fereastra->dbg2, Qt::Key_Escape);
    EXPECT_FALSE(fereastra->isVisible());
}

TEST_F(Fereastra, AnnexOneOneFromTheSavedFileOrAskForIt)
{
    QStringList pagini;
    // Replaces the preview and notes the sheets' names in the order they are shown.
    fereastra->arataRaport = [&](zv::report::Report &r) { pagini << r.name(); };
    ales = dosar.path();
    fereastra->show();
    // no file of the month in the folder yet
    IniFile ini(dir.filePath("app.ini"));
    // No run has remembered a folder yet, so the settings name the one to search; it exists but is
    // still empty.
    ini.writeString(QStringLiteral("D112"), QStringLiteral("DosarDeclaratii"), dosar.path());
    ini.save();
    fereastra->JvXPButton2->click();
    ASSERT_EQ(script.texts().size(), 1);
    EXPECT_EQ(script.texts()[0], "Generati mai intai fisierul XML!!!");
    EXPECT_TRUE(pagini.isEmpty());
    fereastra->JvXPButton1->click();
    // Drops the verdict of the run, so a text found below can come only from the annex button.
    script.clear();
    fereastra->JvXPButton2->click();
    EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join('\n').toStdString();
    // One click shows the three sheets in page order.
    EXPECT_EQ(pagini, (QStringList{"qPagina1", "qPagina2", "qPagina3"}));
    // The CAEN code set for the month in the suite's data reaches the sheet by way of the saved
    // file.
    EXPECT_EQ(fereastra->qPagina1()->label(QStringLiteral("l2"))->caption(), "6201");
}

TEST_F(Fereastra, AnnexOneTwoReadBackFromTheSavedFile)
{
    int aratata = 0;
    // Counts the showings in place of opening the annex window.
    fereastra->arataAnexa12 = [&] { ++aratata; };
    fereastra->show();
    IniFile ini(dir.filePath("app.ini"));
    ini.writeString(QStringLiteral("D112"), QStringLiteral("DosarDeclaratii"), dosar.path());
    ini.save();
    fereastra->JvXPButton3->click();
    // Without the saved file the button asks for it and does not show the annex.
    EXPECT_EQ(script.texts(), QStringList{"Generati mai intai fisierul XML!!!"});
    EXPECT_EQ(aratata, 0);
    fereastra->JvXPButton1->click();
    script.clear();
    // twice: the same tables
    int inainte = 0;
    // Reading the file again has to replace the rows in the work table; if it added to them, the
    // second count would be larger than the first.
    for (int i = 0; i < 2; ++i) {
        fereastra->JvXPButton3->click();
        EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join('\n').toStdString();
        EXPECT_EQ(aratata, i + 1);
        // the month's employees are declared in section A
        const int persoane = db().scalar("select count(*) from zovirav0001.asigurata").toInt();
        EXPECT_GE(persoane, 2);
        if (i == 1) {
            EXPECT_EQ(persoane, inainte);
        }
        inainte = persoane;
        EXPECT_GE(db().scalar("select count(*) from zovirav0001.asigurata where numeasig in ('POP', 'DAN') and prenasig = 'ION'")
                      .toInt(),
                  2);
        EXPECT_EQ(db().scalar("select a_4 from zovirav0001.asigurata where numeasig = 'POP' limit 1").toString(), "8");
    }
    // section B, sheet 2 of a person with no certificates: the B values and no certificate band
    ASSERT_NE(fereastra->fAnexa12(), nullptr);
    TqPagina6 &p6 = fereastra->fAnexa12()->qPagina6();
    // The sheet takes its certificates from this query, so it is closed, given a new text and
    // opened before prepare().
    dm->qManevra.close();
    // No person has the id x, so the result keeps its columns but has no rows.
    dm->qManevra.setSql(QStringLiteral("select * from zovirav0001.asiguratd where idasig = 'x'"));
    dm->qManevra.open();
    p6.prepare();
    // An empty result must still give the page, neither none nor a second one.
    EXPECT_EQ(p6.pageCount(), 1);
    dm->qManevra.close();
}

TEST_F(Fereastra, EveryWindowFitsTheScreenOfAClerk)
{
    const QStringList problems =
        zv::test::sweepForms({fereastra.get(), erori.get(), fereastra->fAnexa12()}, QStringLiteral("d112_forms"));
    EXPECT_EQ(problems, QStringList{}) << problems.join(QLatin1Char('\n')).toStdString();
    // Showing the windows in turn must not raise any message either.
    EXPECT_EQ(script.texts(), QStringList{});
}

TEST_F(Fereastra, TheErrorListsLongestMessagesReadWithinItsWindow)
{
    // the schema's refusal of an empty CAEN code names every class the schema takes (about 600),
    // beside a person's line and a message of one long word
    QStringList coduri;
    // Tries every number of four digits, padded with zeros so that 111 becomes 0111, and keeps
    // those the program accepts as CAEN codes.
    for (int c = 0; c < 10000; ++c)
        if (const QString cod = QStringLiteral("%1").arg(c, 4, 10, QLatin1Char('0')); zv::core::CodCaenDeclarabil(cod))
            coduri << cod;
    // Guards the test itself: 501 codes of four digits joined by a comma and a space already make
    // 3004 characters, and a short list would prove nothing about long messages.
    ASSERT_GT(coduri.size(), 500);
    // Three shapes of line: one with ordinary words, one very long with many places to break, and
    // one with no space, which can be wrapped only inside the word.
    const QStringList mesaje = {
        QStringLiteral("Eroare la POP ION (1800101123418): eroare la validarea sectiunii asiguratA: cvc-complex-type.2.4.a"),
        QStringLiteral("cvc-enumeration-valid: Value '' is not facet-valid with respect to enumeration '[%1]'. It must be a "
                       "value from the enumeration.").arg(coduri.join(QStringLiteral(", "))),
        QStringLiteral("declaratieUnica/angajator/angajatorA/angajatorB/") + QString(120, QLatin1Char('x')),
    };
    erori->erori->addItems(mesaje);
    erori->show();
    // The lines get their final layout only once the pending events are handled; measuring before
    // that would judge an unfinished window.
    QApplication::processEvents();
    const QStringList problems = zv::test::wideLines(erori.get()) + zv::test::formFitProblems(erori.get());
    // Taken before the check, so there is a picture to look at when the check fails.
    zv::test::keepScreenShot(erori.get(), QStringLiteral("d112_forms"), QStringLiteral("fErori-lungi"));
    EXPECT_EQ(problems, QStringList{}) << problems.join(QLatin1Char('\n')).toStdString();
    // the lines keep their whole text for whoever reads them
    ASSERT_EQ(erori->erori->count(), 3);
    // Wrapping may change how a line is drawn, not the text stored in the list.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(erori->erori->item(i)->text(), mesaje[i]);
    // as the window is made narrower too
    erori->resize(500, 400);
    // The new width has to reach the list and wrap its lines again before they are measured.
    QApplication::processEvents();
    EXPECT_EQ(zv::test::wideLines(erori.get()), QStringList{});
}
