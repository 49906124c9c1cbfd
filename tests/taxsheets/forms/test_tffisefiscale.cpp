/*
 * Drives the tax-sheet window and its two editors against a real company schema, with pickers,
 * message boxes and report display replaced by recorders. A test presses a numbered button; the
 * form then calls the service lambdas, whose questions land in asked and whose reports land in
 * printed as the text of an exported PDF. Changes to the pay rows are read back from the database
 * with sums and count. Dialogs run inside the press that opens them, so answers and timers must be
 * set up before the press.
 */
#include <outsidereaders.h>
#include "companyfixture.h"
#include "formfit.h"

#include <forms/tffisefiscale.h>

#include <messageboxes.h>
#include <seedtexts.h>
#include <vextorbutton.h>

#include <exporter.h>
#include <report.h>

#include <QApplication>
#include <QProcess>
#include <QFile>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QRegularExpression>
#include <QLineEdit>

#include <forms/tfpersoanacontact.h>
#include <forms/tfactualizarefisafiscala.h>
#include <QCheckBox>
#include <QListWidget>
#include <QButtonGroup>
#include <QAbstractButton>
#include <rules/verificari.h>

using namespace zv::taxsheets;

namespace {

// Two employees carry most cases: pop, at the main job and employed for part of 2009, and later,
// outside the main job and hired in 2010. Their amounts are chosen so that a recompute or a
// clean-up shows in the result, and tests add further employees where they need them.
class TfFiseFiscaleForm : public zv::test::CompanyTest {
protected:
    static void SetUpTestSuite()
    {
        // The base opens the suite's database, so it must run before db() is used. The script for
        // the public table runs once per suite; its rows are replaced before each test.
        CompanyTest::SetUpTestSuite();
        db().exec(schemaseed::schemeZoviravText());
    }

    void SetUp() override
    {
        CompanyTest::SetUp();
        // December makes the whole of 2009 available; tests about the working month move it back
        // to March or June themselves.
        company->setPeriod(12, 2009);
        // This table lies in the public schema and one test changes its address columns, so the
        // row is written anew each time. Its cui and year also form the name of the saved file,
        // 210_2009_123456.txt.
        db().exec(QStringLiteral("delete from public.scheme_zovirav"));
        db().exec(QStringLiteral("insert into public.scheme_zovirav (id, nume, numefirma, cui, luna, anul)"
                                 " values (1, 'zovirav0001', 'ALFA SRL', '123456', 12, 2009)"));
        const qlonglong s = addSection("PRODUCTIE");
        // hired on 15 March, left on 10 October of the year; pay rows in every month, some NULLs
        pop = addEmployee(s, "POP");
        // Both dates fall inside a month, so March and October are partly worked. January,
        // February, November and December have pay rows although he was not employed then.
        db().exec(QStringLiteral("update %1 set dataangajarii = '2009-03-15', dataplecarii = '2009-10-10' where id = $1").arg(t("personal")),
                  {pop});
        // The stored tb of 100 disagrees with its parts on purpose of the recompute test: 1000 +
        // nothing + 50 - 20 gives 1030. The null stimulente must count as zero there.
        for (int luna = 1; luna <= 12; ++luna)
            db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, tb, venitnet, deducere, altededuceri, venitdebaza, impozit,"
                                     " salbrut, stimulente, venitaltaunitate, suma_cml) values ($1, $2, 2009, 100, 100, 100, 100, 100,"
                                     " 100, 1000, null, 50, 20)").arg(t("salarizare")),
                      {pop, luna});
        // outside the main job, hired in a later year: nothing of 2009 is cleared, other deductions go
        later = addEmployee(s, "ZAN");
        db().exec(QStringLiteral("update %1 set dataangajarii = '2010-02-01', arefunctiedebaza = false where id = $1").arg(t("personal")),
                  {later});
        // The same month in two years shows whether an action is limited to the working year. Here
        // tb already agrees with its parts (300), so a recompute leaves it as it is.
        db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, tb, altededuceri, salbrut, stimulente, venitaltaunitate, suma_cml)"
                                 " values ($1, 5, 2009, 300, 40, 300, 0, 0, 0), ($1, 5, 2008, 300, 40, 300, 0, 0, 0)").arg(t("salarizare")),
                  {later});
        // The lambdas hold this and read the fixture's members when called, so a test can change
        // sections or employees after the form has been built.
        services.banner = [this](const QString &text) { banner << text; };
        services.company = [this] { return std::optional<zv::core::Company>(*company); };
        services.alegeDosar = [this]() -> std::optional<QString> { return dir.path(); };
        services.recitesteSalarizare = [this] { ++reread; };
        services.iniPath = [this] { return dir.filePath("app.ini"); };
        // An unset optional means that the picker was cancelled, while an empty list means that it
        // was confirmed with nothing ticked; the form treats the two differently.
        services.alegeSectii = [this]() -> std::optional<QList<qlonglong>> {
            asked << "sectii";
            return sections;
        };
        services.alegeSalariati = [this](qlonglong s) -> std::optional<QList<qlonglong>> {
            asked << QStringLiteral("salariati %1").arg(s);
            return employees;
        };
        // Each report goes to the same PDF path and is read back at once, before the next one
        // overwrites it. One entry is added per report, so the size of printed is the number of
        // reports shown.
        services.arataRaport = [this](zv::report::Report &r) {
            const QString pdf = dir.filePath("fisa.pdf");
            r.prepare();
            EXPECT_EQ(zv::report::exportPdf(r, pdf), zv::report::ExportResult::Success);
            printed << zv::test::pdfText(pdf);
        };
    }

    QString sums(int luna, qlonglong idpers, int anul = 2009)
    {
        // The order is tb, venitnet, deducere, altededuceri, venitdebaza, impozit, the same as the
        // columns of the editors' grid. concat_ws leaves out nulls, so a null column makes the
        // text shorter instead of showing as an empty place.
        return db().scalar(QStringLiteral("select concat_ws(',', tb, venitnet, deducere, altededuceri, venitdebaza, impozit) from %1"
                                          " where idpers = $1 and luna = $2 and anul = $3").arg(t("salarizare")),
                           {idpers, luna, anul})
            .toString();
    }

    qlonglong pop = 0, later = 0;
    // Left unset, both pickers act as cancelled, which is the state each test starts from.
    std::optional<QList<qlonglong>> sections, employees;
    QStringList asked, printed;
    int reread = 0;
    QStringList banner;
    QTemporaryDir dir;
    FiseFiscaleServices services;
    // Must be declared before scoped: members are destroyed in reverse order, so the scope that
    // points at these boxes ends while they still exist.
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scoped{&boxes};
};

TEST_F(TfFiseFiscaleForm, EightNumberedButtonsByTheirKeysAndEscCloses)
{
    TfFiseFiscale form(services);
    EXPECT_EQ(form.objectName(), "fFiseFiscale");
    // The object names do not follow the numbers: button 1 is VextorButton8, and buttons 2 to 8
    // are VextorButton1 to VextorButton7.
    const char *names[] = {"VextorButton8", "VextorButton1", "VextorButton2", "VextorButton3",
                           "VextorButton4", "VextorButton5", "VextorButton6", "VextorButton7"};
    for (int n = 1; n <= 8; ++n) {
        ASSERT_NE(form.buttons[size_t(n - 1)], nullptr);
        EXPECT_EQ(form.buttons[size_t(n - 1)]->objectName(), names[n - 1]);
    }
    EXPECT_TRUE(zv::test::formFitProblems(&form).isEmpty()) << zv::test::formFitProblems(&form).join("; ").toStdString();
    QApplication::setActiveWindow(&form);
    // Key presses are sent to the window as a clerk would type them, so it has to be active first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_TRUE(banner.contains("fFiseFiscale"));

    // '1' asks for the sections, '3' for the contact person
    QTest::keyClick(&form, Qt::Key_1);
    // sections is unset, so the picker counts as cancelled and no question about employees
    // follows.
    EXPECT_EQ(asked, QStringList{"sectii"});
    // '4' saves
    boxes.clear();
    // The keypad modifier checks that the digits of the numeric pad work like those of the main
    // row.
    QTest::keyClick(&form, Qt::Key_4, Qt::KeypadModifier);
    EXPECT_EQ(boxes.texts(), QStringList{"Salvare incheiata cu succes!"});
    EXPECT_TRUE(QFile::exists(dir.filePath("210_2009_123456.txt")));
    EXPECT_FALSE(form.pb->isVisible());
    // '7' and '8' ask first
    boxes.clear();
    // Cancel is queued before each key, so neither the completion nor the clean-up goes on to
    // change the pay rows.
    boxes.answer(zv::ui::Answer::Cancel);
    QTest::keyClick(&form, Qt::Key_7);
    boxes.answer(zv::ui::Answer::Cancel);
    QTest::keyClick(&form, Qt::Key_8);
    ASSERT_EQ(boxes.shown().size(), 2);
    for (const auto &m : boxes.shown())
        EXPECT_EQ(m.title, "ATENTIE!");
    // '3' asks for the contact person; its close box prints nothing
    QTimer::singleShot(0, [&form] { form.fPersoanaContact->close(); });
    // The key press does not return until the dialog is closed; the timer set above fires in the
    // dialog's own event loop and closes it.
    QTest::keyClick(&form, Qt::Key_3);
    EXPECT_TRUE(printed.isEmpty());
    // The dialog took the activation, so the form is made active again before Esc is sent to it.
    QApplication::setActiveWindow(&form);
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(TfFiseFiscaleForm, GrossIncomeCompletionFillsEmptyValuesAndRecomputesEveryYear)
{
    TfFiseFiscale form(services);
    // Refusal is tried first: the twelve nulls of POP must still be there and the pay sheet must
    // not be read again.
    boxes.answer(zv::ui::Answer::Cancel);
    form.press(7);
    EXPECT_EQ(boxes.shown().at(0).text, "Doriti completarea venitului brut in fisele fiscale?");
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where stimulente is null").arg(t("salarizare"))), 12);
    EXPECT_EQ(reread, 0);

    boxes.answer(zv::ui::Answer::Ok);
    form.press(7);
    // The question is about POP's twelve rows; ZAN's two rows already hold a zero in stimulente.
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where stimulente is null").arg(t("salarizare"))), 0);
    // salbrut + stimulente + venitaltaunitate - suma_cml, earlier years included
    EXPECT_EQ(sums(1, pop).section(',', 0, 0), "1030");
    // The row of 2008 comes out as 300 + 0 + 0 - 0.
    EXPECT_EQ(sums(5, later, 2008).section(',', 0, 0), "300");
    // One reread for the accepted run; the cancelled one before it added none.
    EXPECT_EQ(reread, 1);
}

TEST_F(TfFiseFiscaleForm, TheCleanUpClearsOnlyMonthsOutsideTheEmployment)
{
    TfFiseFiscale form(services);
    boxes.answer(zv::ui::Answer::Cancel);
    form.press(8);
    EXPECT_EQ(boxes.shown().at(0).text, "Doriti stergerea inregistrarii in afara intervalului de activitate?");
    // After Cancel even January, which lies before the hiring, keeps its amounts.
    EXPECT_EQ(sums(1, pop), "100,100,100,100,100,100");

    boxes.answer(zv::ui::Answer::Ok);
    form.press(8);
    // hired in March: January and February; left in October: November and December
    for (int luna : {1, 2, 11, 12})
        EXPECT_EQ(sums(luna, pop), "0,0,0,0,0,0") << luna;
    // The months of hiring and leaving are kept whole, although POP worked only a part of them.
    for (int luna : {3, 10})
        EXPECT_EQ(sums(luna, pop), "100,100,100,100,100,100") << luna;
    // hired in a later year: nothing of the year cleared; outside the main job: no other deductions, any year
    EXPECT_EQ(sums(5, later).section(',', 0, 0), "300");
    // The count has no condition on the year, so the 40 of May 2008 must be gone as well as that
    // of May 2009.
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where idpers = $1 and altededuceri <> 0").arg(t("salarizare")), {later}), 0);
    EXPECT_EQ(reread, 1);
    EXPECT_FALSE(form.pb->isVisible());
}

TEST_F(TfFiseFiscaleForm, ListsOneSheetPerEmployeeOfTheChosenSectionsAndSaysWhoFilesNone)
{
    // two sections: three employees and two, of whom one files no sheet
    const qlonglong s1 = db().scalar(QStringLiteral("select idsectie from %1 where id = $1").arg(t("personal")), {pop}).toLongLong();
    const qlonglong s2 = addSection("BIROU");
    addEmployee(s1, "ALB");
    // These two tell the sections' filers apart: BARBU gets a full sheet whose text is checked
    // below, CIOBANU gets the message instead of a sheet.
    const qlonglong b1 = addEmployee(s2, "BARBU"), b2 = addEmployee(s2, "CIOBANU");
    db().exec(QStringLiteral("update %1 set sedepuneff = false where id = $1").arg(t("personal")), {b2});
    db().exec(QStringLiteral("update %1 set cnp = '1800101221144', arefunctiedebaza = true, dataangajarii = '2009-03-01'"
                             " where id = $1").arg(t("personal")), {b1});
    db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, tb, deducere, altededuceri, venitdebaza, impozit)"
                             " values ($1, 3, 2009, 1500, 250, 0, 1000, 160)").arg(t("salarizare")), {b1});
    // This row is what makes BARBU's sheet a correction, which the sheet's third heading line
    // shows.
    db().exec(QStringLiteral("insert into %1 (idpers, rectfiscala) values ($1, true)").arg(t("rectificari")), {b1});
    // The signer is an employee too. He is marked as filing no sheet, so he adds a second message
    // instead of a fifth sheet, while his name and function still appear on the sheets of others.
    const qlonglong signer = addEmployee(s1, "GEORGESCU");
    db().exec(QStringLiteral("update %1 set sedepuneff = false where id = $1").arg(t("personal")), {signer});
    db().exec(QStringLiteral("insert into %1 (idpers, functia, declaratie) values ($1, 'Director', 1)").arg(t("responsabili")), {signer});
    TfFiseFiscale form(services);

    sections = QList<qlonglong>{s1, s2};
    // With two sections chosen, the employees are taken from the sections and the person picker is
    // not opened.
    form.press(1);
    // ALB, POP, ZAN (GEORGESCU files none) and BARBU; CIOBANU files none
    EXPECT_EQ(printed.size(), 4);
    EXPECT_EQ(boxes.texts(), (QStringList{"Pentru acest salariat nu se depune fisa fiscala!",
                                          "Pentru acest salariat nu se depune fisa fiscala!"}));
    EXPECT_EQ(asked, QStringList{"sectii"});
    // BARBU's sheet is the fourth, after the three of the first section. value gives an empty text
    // if fewer were printed, so the checks below fail with a message instead of stopping the
    // program.
    const QString sheet = printed.value(3);
    for (const char *item : {"FISA FISCALA", "1.la functia de baza", "3. Fisa fiscala rectificativa", "I. Date de identificare angajator",
                             "ALFA SRL", "BARBU ION", "1800101221144", "01.03.2009", "3. Martie", "13. Total", "1500", "Director",
                             "GEORGESCU ION", "Cod 14 13.01.13/1"})
        EXPECT_TRUE(sheet.contains(QString::fromLatin1(item))) << item << "\n" << sheet.toStdString();

    // one section: its employees as the person picker gives them; Cancel prints nothing
    printed.clear();
    asked.clear();
    boxes.clear();
    sections = QList<qlonglong>{s2};
    employees = QList<qlonglong>{b1};
    form.press(1);
    // With exactly one section the person picker follows and is given that section's id.
    EXPECT_EQ(asked, (QStringList{"sectii", QStringLiteral("salariati %1").arg(s2)}));
    EXPECT_EQ(printed.size(), 1);
    // The count stays at 1 through the next two presses: first the person picker is cancelled,
    // then the section picker.
    employees.reset();
    form.press(1);
    EXPECT_EQ(printed.size(), 1);
    sections.reset();
    form.press(1);
    EXPECT_EQ(printed.size(), 1);
    EXPECT_TRUE(boxes.shown().isEmpty());
    // confirmed with no section ticked: a message, no sheet, no person picker
    asked.clear();
    // An empty list is a confirmed choice, so unlike the cancelled picker above it must be
    // answered with a message.
    sections = QList<qlonglong>{};
    form.press(1);
    EXPECT_EQ(printed.size(), 1);
    EXPECT_EQ(asked, QStringList{"sectii"});
    EXPECT_EQ(boxes.texts(), QStringList{"Nu ati bifat nicio sectie: nu s-a listat nicio fisa fiscala."});
}

TEST_F(TfFiseFiscaleForm, TheBorderouListsTheFiledSheetsWithTheContactPerson)
{
    // a filer without pay rows still counts; a non-filer does not; a correction marks column 3
    const qlonglong s1 = db().scalar(QStringLiteral("select idsectie from %1 where id = $1").arg(t("personal")), {pop}).toLongLong();
    addEmployee(s1, "NOU");
    const qlonglong nu = addEmployee(s1, "ABSENT");
    db().exec(QStringLiteral("update %1 set sedepuneff = false where id = $1").arg(t("personal")), {nu});
    db().exec(QStringLiteral("update %1 set cnp = '1800101221144' where id = $1").arg(t("personal")), {pop});
    // The condition names no year, so ZAN's rows of 2008 and 2009 both get 150. Only that of 2009
    // may count: with both, the total checked at the end would be 1500 instead of 1350.
    db().exec(QStringLiteral("update %1 set impozit = 150 where idpers = $1 and luna = 5").arg(t("salarizare")), {later});
    db().exec(QStringLiteral("insert into %1 (idpers, rectfiscala) values ($1, true)").arg(t("rectificari")), {pop});
    db().exec(QStringLiteral("update public.scheme_zovirav set judet = 'Cluj', localitate = 'Dej', strada = 'Florilor', telefon = '0264'"));
    TfFiseFiscale form(services);

    // Esc stores the name and prints nothing
    QTimer::singleShot(0, [&form] {
        // Runs inside the contact dialog that the press below opens.
        form.fPersoanaContact->pers->setText("MARIA POP");
        QTest::keyClick(form.fPersoanaContact->pers, Qt::Key_Escape);
    });
    form.press(3);
    EXPECT_TRUE(printed.isEmpty());
    // The name is read back from the settings file, so it was stored although the dialog was left
    // with Esc.
    EXPECT_EQ(persoanaContact(dir.filePath("app.ini")), "MARIA POP");

    // Enter confirms: the name comes back pre-filled
    QString shown;
    QTimer::singleShot(0, [&form, &shown] {
        // The pre-filled text has to be taken here, while the dialog is open; it is compared after
        // the press has returned.
        shown = form.fPersoanaContact->pers->text();
        QTest::keyClick(form.fPersoanaContact->pers, Qt::Key_Return);
    });
    form.press(3);
    EXPECT_EQ(shown, "MARIA POP");
    // An assertion that ends the test, because the next line reads the first report.
    ASSERT_EQ(printed.size(), 1);
    const QString b = printed[0];
    for (const char *item : {"BORDEROU", "de insotire a dischetei cu fise fiscale pentru anul", "2009", "ALFA SRL",
                             "Cluj Dej Str.Florilor tel.0264", "MARIA POP", "1800101221144", "NOU ION", "ZAN ION",
                             "[1] la functia de baza", "[2] in afara functiei de baza", "1 200", "Sub sanctiunile aplicate"})
        EXPECT_TRUE(b.contains(QString::fromLatin1(item))) << item << "\n" << b.toStdString();
    // NOU, without pay rows, is listed with no tax, while ABSENT is left out because he files no
    // sheet.
    EXPECT_FALSE(b.contains("ABSENT"));
    // three sheets: two at the main job (1200 lei), one outside it (150 lei)
    EXPECT_TRUE(b.contains(QRegularExpression("Total\\s+3\\s+1350"))) << b.toStdString();
}

TEST_F(TfFiseFiscaleForm, TheChecksReportEachSituationAndTheInvalidCodes)
{
    const qlonglong s1 = db().scalar(QStringLiteral("select idsectie from %1 where id = $1").arg(t("personal")), {pop}).toLongLong();
    // POP: hired in March with amounts in January and February (situation 1); ZAN: outside the
    // main job without an income type (2); NEGRU: a negative tax in three months (3), and also (1)
    db().exec(QStringLiteral("update %1 set tipvenitff2 = null where id = $1").arg(t("personal")), {later});
    const qlonglong neg = addEmployee(s1, "NEGRU");
    db().exec(QStringLiteral("update %1 set dataangajarii = '2009-02-01' where id = $1").arg(t("personal")), {neg});
    // January, before the hiring on 1 February, has a positive tax and serves situation 1; April,
    // May and June have -5 and serve situation 3.
    for (int luna : {1, 4, 5, 6})
        db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, venitdebaza, impozit, deducere) values ($1, $2, 2009, 100, $3, 0)")
                      .arg(t("salarizare")), {neg, luna, luna == 1 ? 5 : -5});
    // hired in March of an earlier year with amounts in February: not found
    const qlonglong old = addEmployee(s1, "VECHI");
    db().exec(QStringLiteral("update %1 set dataangajarii = '2005-03-01', cnp = '1800101221144' where id = $1").arg(t("personal")), {old});
    // February comes before the month of hiring but not before the date, which is in 2005. A check
    // that compared months without the year would report him.
    db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, venitdebaza) values ($1, 2, 2009, 100)").arg(t("salarizare")), {old});
    // With valid codes for POP and NEGRU, and VECHI's set above, ZAN is left as the one employee
    // for the list of invalid codes.
    db().exec(QStringLiteral("update %1 set cnp = '1800101221144' where id in ($1, $2)").arg(t("personal")), {pop, neg});

    // a run left by a failure does not block the next
    db().exec(QStringLiteral("create temporary table verif (x int)"));
    const std::vector<Constatare> c = verificaFise(*company);
    QStringList seen;
    for (const Constatare &k : c)
        seen << QStringLiteral("%1 %2 %3").arg(k.situatia).arg(k.nume, k.sectia);
    // The findings come by situation and then by name. POP is named once although four of his
    // months lie outside his employment, and NEGRU appears under two situations.
    EXPECT_EQ(seen, (QStringList{"1 NEGRU ION PRODUCTIE", "1 POP ION PRODUCTIE", "2 ZAN ION PRODUCTIE", "3 NEGRU PRODUCTIE"}));
    // The table left over from before and the one of this run must both be gone afterwards.
    EXPECT_EQ(count(QStringLiteral("select count(*) from pg_tables where tablename = 'verif'")), 0);

    TfFiseFiscale form(services);
    form.press(5);
    // The first report holds the situations, the second the invalid personal codes.
    ASSERT_EQ(printed.size(), 2);
    for (const char *item : {"Raport verificare corectitudine date din fisele fiscale", "1.Exista sume si coeficienti", "NEGRU ION",
                             "Sit.3"})
        EXPECT_TRUE(printed[0].contains(QString::fromLatin1(item))) << item << printed[0].toStdString();
    // ZAN has no personal numeric code
    EXPECT_TRUE(printed[1].contains("CNP-uri incorecte"));
    EXPECT_TRUE(printed[1].contains("ZAN ION"));
    EXPECT_FALSE(printed[1].contains("POP ION"));
    EXPECT_TRUE(boxes.shown().isEmpty());

    // nothing found: the message alone
    db().exec(QStringLiteral("delete from %1").arg(t("salarizare")));
    // Without pay rows situations 1 and 3 cannot arise; the income type removes situation 2 and
    // the valid code empties the second list.
    db().exec(QStringLiteral("update %1 set tipvenitff2 = 1, cnp = '1800101221144'").arg(t("personal")));
    printed.clear();
    form.press(5);
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_EQ(boxes.texts(), QStringList{"Nu exista inregistrari"});
}

TEST_F(TfFiseFiscaleForm, TaxByMonthStopsAtTheWorkingMonthAndTheSectionsAddUpToTheTotal)
{
    // The rows of POP run to December and ZAN has one in May, so a result that went past March
    // would show.
    company->setPeriod(3, 2009);
    const qlonglong s2 = addSection("BIROU");
    const qlonglong b = addEmployee(s2, "BARBU"), nu = addEmployee(s2, "NUDEPUNE");
    db().exec(QStringLiteral("update %1 set sedepuneff = false where id = $1").arg(t("personal")), {nu});
    for (qlonglong id : {b, nu})
        db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, tb, venitnet, venitdebaza, impozit) values ($1, 2, 2009, 1000, 800,"
                                 " 700, 112)").arg(t("salarizare")), {id});
    const std::vector<ImpozitLuna> firma = impozitPeLuni(*company, false);
    ASSERT_EQ(firma.size(), 3u);
    EXPECT_EQ(firma[1].luna, 2);
    // February is 100 for POP plus 112 for BARBU. NUDEPUNE has the same 112 but files no sheet;
    // counting him would give 324.
    EXPECT_EQ(firma[1].impozit.toString(), "212");
    // Rows for the whole company carry section 0.
    EXPECT_EQ(firma[1].idsectie, 0);
    const std::vector<ImpozitLuna> sectii = impozitPeLuni(*company, true);
    zv::rtl::Decimal total, totalSectii;
    for (const auto &l : firma)
        total += l.impozit;
    for (const auto &l : sectii)
        totalSectii += l.impozit;
    // The same tax must come out whether it is split or not; Decimal values are compared exactly.
    EXPECT_EQ(total, totalSectii);
    EXPECT_EQ(sectii.size(), 4u); // three months of PRODUCTIE, February of BIROU

    TfFiseFiscale form(services);
    // Yes to the question asks for the split by section, which is why the section names are
    // expected in the report.
    boxes.answer(zv::ui::Answer::Yes);
    form.press(6);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "Intrebare");
    EXPECT_EQ(boxes.shown()[0].text, "Defalcat pe sectii");
    ASSERT_EQ(printed.size(), 1);
    // the working month, March, from the pay sheet as it stands, as the tax sheets take it: POP
    // has only his income at another unit (50) and no tax there, so the year's tax is 312
    for (const char *item : {"IMPOZIT PE SALARII", "Venit impozabil", "BIROU", "PRODUCTIE", "Februarie", "Martie", "TOTAL", "312"})
        EXPECT_TRUE(printed[0].contains(QString::fromLatin1(item))) << item << printed[0].toStdString();
    EXPECT_FALSE(printed[0].contains("Aprilie"));
}

TEST_F(TfFiseFiscaleForm, TheMainJobEditorComputesAsTheClerkTypesAndWritesOnlyOnAccept)
{
    // POP: hired on 15 March, left on 10 October: months 3 to 10 active
    TfActualizareFisaFiscala e(*company, pop, false);
    EXPECT_EQ(e.objectName(), "fActualizareFisaFiscala");
    EXPECT_TRUE(zv::test::formFitProblems(&e).isEmpty()) << zv::test::formFitProblems(&e).join("; ").toStdString();
    // Rows of the grid count from 0, so March to October are rows 2 to 9. The second index is the
    // column, in the order that sums uses.
    for (int m = 0; m < 12; ++m)
        EXPECT_EQ(e.edits[size_t(m)][0]->isEnabled(), m >= 2 && m <= 9) << m;
    EXPECT_EQ(e.edits[2][1]->text(), "100");
    e.edits[2][1]->setText("3000");
    e.edits[2][2]->setText("250");
    e.edits[2][3]->setText("50");
    // Setting a text from code does not leave the field, so the test calls the handler itself. The
    // base is 3000 - 250 - 50 = 2700.
    e.DBEdit3Exit();
    EXPECT_EQ(e.edits[2][4]->text(), "2700");
    e.DBEdit4Exit();
    // 16% of 2700 is 432.
    EXPECT_EQ(e.edits[2][5]->text(), "432");
    // The tax is a whole number: 160.48 gives 160 and 160.64 gives 161. For -100 the expected
    // value is -15 and not -16, which fits adding one half and then dropping the fraction (-15.5
    // to -15).
    for (const auto &[base, tax] : {std::pair{"1003", "160"}, {"1004", "161"}, {"-100", "-15"}}) {
        e.edits[3][4]->setText(base);
        e.DBEdit4Exit();
        EXPECT_EQ(e.edits[3][5]->text(), tax) << base;
    }
    // switched off, the typed values stay
    e.calcimp->setChecked(false);
    e.edits[3][4]->setText("2000");
    e.DBEdit4Exit();
    // The tax worked out for the base of -100 stays, although the base is now 2000.
    EXPECT_EQ(e.edits[3][5]->text(), "-15");
    e.calcbaza->setChecked(false);
    e.edits[2][3]->setText("60");
    e.DBEdit3Exit();
    // With 60 as other deductions the base would be 2690; switched off, it stays at 2700.
    EXPECT_EQ(e.edits[2][4]->text(), "2700");
    // a non-numeric amount writes nothing
    e.edits[4][0]->setText("12a");
    // The bad amount is in May, yet March, which comes before it and is valid, must not be written
    // either: the accept is all or nothing.
    EXPECT_FALSE(e.j1Click());
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].contains("Mai")) << boxes.texts()[0].toStdString();
    EXPECT_EQ(sums(3, pop), "100,100,100,100,100,100");
    e.edits[4][0]->setText("100");
    ASSERT_TRUE(e.j1Click());
    // The values are stored as they stand in the fields, including the base of 2700 that no longer
    // matches the deduction of 60.
    EXPECT_EQ(sums(3, pop), "100,3000,250,60,2700,432");
    EXPECT_EQ(sums(4, pop), "100,100,100,100,2000,-15");
    // an inactive month is not written
    EXPECT_EQ(sums(1, pop), "100,100,100,100,100,100");
}

TEST_F(TfFiseFiscaleForm, MissingMonthsGetRowsOnlyOnAcceptAndKeepWhatIsTypedAfterTheWorkingMonth)
{
    company->setPeriod(6, 2009);
    const qlonglong s1 = db().scalar(QStringLiteral("select idsectie from %1 where id = $1").arg(t("personal")), {pop}).toLongLong();
    const qlonglong nou = addEmployee(s1, "NOU");
    // Hired years before, so all twelve months are open for typing.
    db().exec(QStringLiteral("update %1 set dataangajarii = '2005-01-01' where id = $1").arg(t("personal")), {nou});
    const auto rows = [&] { return count(QStringLiteral("select count(*) from %1 where idpers = $1").arg(t("salarizare")), {nou}); };
    {
        TfActualizareFisaFiscala e(*company, nou, false);
        // A month without a pay row is shown as 0, and opening the editor must not create the row.
        EXPECT_EQ(e.edits[0][0]->text(), "0");
        e.reject();
    }
    EXPECT_EQ(rows(), 0);
    // both editors: an amount of a month before, and of months after, the working month (June)
    for (const bool ff2 : {false, true}) {
        SCOPED_TRACE(ff2);
        // The first pass leaves twelve rows behind; without this the second editor would find them
        // and not have to create its own.
        db().exec(QStringLiteral("delete from %1 where idpers = $1").arg(t("salarizare")), {nou});
        TfActualizareFisaFiscala e(*company, nou, ff2);
        const struct { int luna; const char *brut; } typed[] = {{2, "500"}, {9, "900"}, {12, "1200"}};
        for (const auto &c : typed) {
            ASSERT_TRUE(e.edits[size_t(c.luna - 1)][0]->isEnabled()) << c.luna;
            e.edits[size_t(c.luna - 1)][0]->setText(QString::fromLatin1(c.brut));
        }
        ASSERT_TRUE(e.j1Click());
        // The accept creates a row for each month of the year, not just for the three that were
        // typed.
        EXPECT_EQ(rows(), 12);
        for (const auto &c : typed)
            EXPECT_EQ(sums(c.luna, nou), QString::fromLatin1(c.brut) + ",0,0,0,0,0") << c.luna;
        // Six zeros also prove that no column is null, since sums leaves nulls out.
        EXPECT_EQ(sums(7, nou), "0,0,0,0,0,0");
    }
}

TEST_F(TfFiseFiscaleForm, TheOutsideJobEditorStoresTheBaseTwiceAndTheIncomeType)
{
    const qlonglong s1 = db().scalar(QStringLiteral("select idsectie from %1 where id = $1").arg(t("personal")), {pop}).toLongLong();
    const qlonglong afara = addEmployee(s1, "AFARA");
    db().exec(QStringLiteral("update %1 set dataangajarii = '2005-01-01', arefunctiedebaza = false, tipvenitff2 = 1 where id = $1")
                  .arg(t("personal")), {afara});
    // Net and base differ (10 and 900), so the test can tell which of them the editor shows.
    db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, tb, venitnet, venitdebaza, impozit) values ($1, 7, 2009, 1500, 10,"
                             " 900, 144)").arg(t("salarizare")), {afara});
    TfActualizareFisaFiscala e(*company, afara, true);
    EXPECT_EQ(e.objectName(), "fActualizareFisaFiscala2");
    EXPECT_TRUE(zv::test::formFitProblems(&e).isEmpty()) << zv::test::formFitProblems(&e).join("; ").toStdString();
    EXPECT_EQ(e.edits[6][1]->text(), "900"); // the base, not the net
    // This editor has no fields for the deductions, so their places in the grid hold null
    // pointers.
    EXPECT_EQ(e.edits[6][2], nullptr);
    e.edits[6][1]->setText("1200");
    e.DBEdit4Exit();
    // 16% of 1200 is 192.
    EXPECT_EQ(e.edits[6][5]->text(), "192");
    e.tipvenit->button(3)->setChecked(true);
    ASSERT_TRUE(e.j1Click());
    // The typed 1200 is stored both as venitnet, replacing the 10, and as venitdebaza.
    EXPECT_EQ(sums(7, afara), "1500,1200,0,0,1200,192");
    EXPECT_EQ(count(QStringLiteral("select tipvenitff2 from %1 where id = $1").arg(t("personal")), {afara}), 3);
}

TEST_F(TfFiseFiscaleForm, TheDataEntryPicksASectionThenOpensThePersonsEditor)
{
    // '2' asks for a section, then lists its employees; Enter on one opens the editor of his kind
    services.alegeSectie = {};
    QStringList modal;
    {
        FiseFiscaleServices withSection = services;
        withSection.alegeSectie = [this]() -> std::optional<qlonglong> {
            return db().scalar(QStringLiteral("select idsectie from %1 where id = $1").arg(t("personal")), {pop}).toLongLong();
        };
        TfFiseFiscale f2(withSection);
        // Set before the press because the picker runs modally inside it. The names seen are
        // collected in modal and compared after both dialogs are closed.
        QTimer::singleShot(0, [&modal] {
            QWidget *picker = QApplication::activeModalWidget();
            modal << (picker ? picker->objectName() : QString());
            modal << (picker ? picker->windowTitle() : QString());
            auto *grid = picker ? picker->findChild<QListWidget *>() : nullptr;
            if (grid && grid->count() > 0) {
                // The list is in order of name, so the second entry is ZAN, who is outside the
                // main job and must get the second editor.
                modal << grid->item(1)->text();
                // Queued before the activation below, which opens the editor and does not return
                // until it is closed; this inner timer closes it.
                QTimer::singleShot(0, [&modal] {
                    QWidget *editor = QApplication::activeModalWidget();
                    modal << (editor ? editor->objectName() : QString());
                    if (editor)
                        static_cast<QDialog *>(editor)->reject();
                });
                emit grid->itemActivated(grid->item(1));
            }
            // The picker is still open after the editor has gone, and press would not return
            // without this.
            if (picker)
                static_cast<QDialog *>(picker)->reject();
        });
        f2.press(2);
    }
    EXPECT_EQ(modal, (QStringList{"fSelPersoane", "Selectie pesoane sectia PRODUCTIE", "ZAN ION", "fActualizareFisaFiscala2"}));
}

} // namespace
