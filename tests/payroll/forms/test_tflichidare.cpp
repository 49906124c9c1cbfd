// The payroll menu offscreen over the data modules: each entry and what it opens, the section
// step, salary type 3, F11 and Esc, the timesheet check before the sheet, the penalties and the
// bonus calculation through their dialogs, and the month-range dialog itself.
#include "../../reports/reportsfixture.h"

#include <tfactualizareavans.h>
#include <tfavans.h>
#include <tfcereperioada.h>
#include <tfmoduldud13.h>
#include <tflichidare.h>
#include <tfprocentpenalizari.h>
#include <vextorbutton.h>

#include <messageboxes.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace zv::payroll;

namespace {

// Fixture for the payroll forms: January 2011 with two sections and one employee in each, so a
// count of 1 means the personnel were narrowed to one section and 2 would mean they were not.
// Forms are built from servicii(), whose callbacks read and write these members when called; a
// test can therefore change tip, section or sections after the menu exists and the next press sees
// the new value.
class LichidareForms : public zv::test::ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        parametri(1, 2011);
        productie = sectie(QStringLiteral("PRODUCTIE"));
        birouri = sectie(QStringLiteral("BIROURI"));
        ana = angajat(productie, QStringLiteral("ANA"), 2000);
        dan = angajat(birouri, QStringLiteral("DAN"), 3000);
        deschide();
        // From here on questions and messages go to script, which gives the prepared answers and
        // keeps the texts, so no box waits for a user.
        boxes = std::make_unique<zv::ui::ScopedMessageBoxes>(&script);
        // D and E get no counter: they open no recorded form and are checked by the columns they
        // write in salarizare.
        for (const char *n : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "F", "G"})
            opened.insert(QString::fromLatin1(n), 0);
    }
    void TearDown() override
    {
        // The scripted boxes are taken down before the base fixture, the reverse of the order in
        // SetUp.
        boxes.reset();
        ReportsTest::TearDown();
    }

    /// Services that record what each entry opened and how many employees it saw.
    LichidareServices servicii()
    {
        LichidareServices s;
        // Each call builds a new Company in place, for the same month and year that SetUp passed
        // to parametri().
        s.company = [this] { return std::optional<zv::core::Company>(std::in_place, db(), QStringLiteral("zovirav0001"), 1, 2011); };
        s.tipSalarizare = [this] { return tip; };
        s.primeAvans = [] { return true; };
        s.selectSection = [this] { return section; };
        s.selectSections = [this] { return sections; };
        s.employeeActions = [this] { ++actions; };
        s.clearDifferences = [this] { ++cleared; };
        // Builds the callback for an entry that works on one section's personnel. The count is
        // read inside the callback, while the menu's filter is still on; read after press()
        // returned, it would cover everybody again. The inner lambda keeps only the pointer n,
        // which is enough because it is given string literals.
        const auto peSectie = [this](const char *n) {
            return [this, n] {
                ++opened[QString::fromLatin1(n)];
                seen = int(dm->tPersonal.recordCount());
            };
        };
        s.pontaj = peSectie("1");
        s.retineri = peSectie("2");
        s.sporuri = peSectie("A");
        s.stimulente = peSectie("B");
        s.alteDrepturi = peSectie("C");
        s.statPlata = [this](const QList<int> &x) { ++opened["3"]; printedSections = x; };
        s.fluturasi = [this](const QList<int> &x) { ++opened["4"]; printedSections = x; };
        s.centralizatorState = [this] { ++opened["5"]; };
        // Entry 6 has two possible targets that share one counter. This one leaves the section's
        // id in acordSection and plataCuOra leaves -1, so a test can tell which of them ran.
        s.operatiiAcord = [this](qlonglong id) { ++opened["6"]; acordSection = id; };
        s.plataCuOra = [this] {
            ++opened["6"];
            acordSection = -1;
            seen = int(dm->tPersonal.recordCount());
        };
        s.centralizatorSporuri = [this] { ++opened["7"]; };
        s.viramente = [this] { ++opened["8"]; };
        s.borderouRetineri = [this] { ++opened["9"]; };
        s.statPlataCuOra = [this] { ++opened["F"]; };
        s.prezenta = [this] { ++opened["G"]; };
        // The dialogs are members of the fixture and are passed by address, so they outlive a menu
        // local to a test. What was typed in them, and flags such as faraProcent, carry over from
        // one showing to the next within a test.
        s.cerePerioada = &perioada;
        s.procentPenalizari = &penalizari;
        return s;
    }

    // Reads one column of an employee's January 2011 pay row as text, so a boolean comes back as
    // "true". The column name is put into the SQL itself, since a bound parameter cannot name a
    // column; pass only literals.
    QString col(const char *c, int idpers)
    {
        return db().scalar(QStringLiteral("select %1::text from salarizare where idpers = $1 and luna = 1 and anul = 2011")
                               .arg(QLatin1String(c)), {idpers}).toString();
    }

    int productie = 0, birouri = 0, ana = 0, dan = 0;
    // seen is -1 while no form has counted the personnel, which keeps "not counted" apart from a
    // count of 0.
    int tip = 0, actions = 0, cleared = 0, seen = -1;
    qlonglong acordSection = 0;
    // An empty optional, here and in sections, stands for a picker closed without a choice; that
    // is the state every test starts in.
    std::optional<qlonglong> section;
    std::optional<QList<int>> sections;
    QList<int> printedSections;
    QMap<QString, int> opened;
    TfCerePerioada perioada;
    TfProcentPenalizari penalizari;
    zv::ui::ScriptedMessageBoxes script;
    // Declared after script, which it points to, so that it is destroyed first.
    std::unique_ptr<zv::ui::ScopedMessageBoxes> boxes;
};

TEST_F(LichidareForms, EachEntryOpensItsFormOnTheChosenSection)
{
    TfLichidare menu(*dm, servicii());
    menu.show();
    QApplication::processEvents();
    EXPECT_EQ(menu.windowTitle(), "Lichidare");
    EXPECT_EQ(cleared, 1); // the sheet's differences option, when the menu opens
    ASSERT_EQ(menu.butoane.size(), 16u);
    // With the sixteen buttons in the order 1 to 9, A to G, index 10 is entry B, the one salary
    // type 3 hides.
    EXPECT_TRUE(menu.butoane[10]->isVisible());

    // Nothing without a section.
    for (const char *n : {"1", "2", "3", "4", "6", "A", "B", "C"})
        menu.press(QString::fromLatin1(n));
    for (auto it = opened.cbegin(); it != opened.cend(); ++it)
        EXPECT_EQ(it.value(), 0) << it.key().toStdString();

    // The menu was built while both choices were empty; setting them now is enough, because its
    // callbacks look at the members on each press.
    section = productie;
    sections = QList<int>{productie};
    // The second number is the personnel count the form must see: 1 for the entries made by
    // peSectie, since PRODUCTIE has one employee, and -1 for those whose callback does not count.
    // Entry 6 is among the latter because tip is 0 and it goes to operatiiAcord.
    const struct { const char *key; int seen; } cases[] = {
        {"1", 1}, {"2", 1}, {"3", -1}, {"4", -1}, {"5", -1}, {"6", -1}, {"7", -1}, {"8", -1}, {"9", -1},
        {"A", 1}, {"B", 1}, {"C", 1}, {"F", -1}, {"G", -1}};
    for (const auto &c : cases) {
        // Reset before each press, or the count left by the previous entry could pass for this
        // one's.
        seen = -1;
        menu.press(QString::fromLatin1(c.key));
        EXPECT_EQ(opened.value(QString::fromLatin1(c.key)), 1) << c.key;
        EXPECT_EQ(seen, c.seen) << c.key; // the section's personnel only, while the form is open
        EXPECT_FALSE(dm->tPersonal.filtered()) << c.key;
        EXPECT_TRUE(dm->tPersonal.filter().isEmpty()) << c.key;
    }
    EXPECT_EQ(acordSection, productie);
    EXPECT_EQ(printedSections, QList<int>{productie});
    EXPECT_EQ(cleared, 2); // and before the sheet
    // The timesheet check ran for entry 3 as well and had nothing to report about ANA.
    EXPECT_TRUE(script.shown().isEmpty());

    QTest::keyClick(&menu, Qt::Key_F11);
    EXPECT_EQ(actions, 1);
    EXPECT_TRUE(menu.isVisible());
    QTest::keyClick(&menu, Qt::Key_Escape);
    EXPECT_FALSE(menu.isVisible());
}

TEST_F(LichidareForms, SalaryTypeThreeOpensTheOtherSumsAndHasNoIncentives)
{
    tip = 3;
    section = productie;
    TfLichidare menu(*dm, servicii());
    menu.show();
    QApplication::processEvents();
    EXPECT_FALSE(menu.butoane[10]->isVisible());
    // plataCuOra must write the count itself, so a 1 below proves that it ran under the section's
    // filter.
    seen = -1;
    menu.press(QStringLiteral("6"));
    EXPECT_EQ(opened.value("6"), 1);
    EXPECT_EQ(acordSection, -1);
    EXPECT_EQ(seen, 1); // the entry form on the chosen section's personnel
    EXPECT_FALSE(dm->tPersonal.filtered());
    menu.press(QStringLiteral("B"));
    EXPECT_EQ(opened.value("B"), 0);
}

TEST_F(LichidareForms, TheSheetButtonAsksForTheSheetOrTheCashDeskList)
{
    // the answer to the question (none: Cancel), what prints and on which sections
    const struct {
        // An answer of 0 chooses the sheet, 1 the cash desk list, and no value is Cancel. In
        // printed, 1 is a placeholder for PRODUCTIE, whose id is known only at run time; an empty
        // list means every section.
        int tip;
        std::optional<int> answer;
        int sheets, lists, pickers;
        QList<int> printed;
    } cases[] = {
        {0, std::nullopt, 0, 0, 0, {}},
        {0, 0, 1, 0, 1, {1}},
        {0, 1, 0, 1, 1, {1}},
        {3, 0, 1, 0, 1, {1}},
        {3, 1, 0, 1, 0, {}}, // every section, without the picker
    };
    for (const auto &c : cases) {
        tip = c.tip;
        sections = QList<int>{productie};
        int asked = 0, lists = 0, pickers = 0;
        LichidareServices s = servicii();
        // servicii() leaves alegeDocument unset, and the menu then goes straight to the sheet, as
        // in the first test. Setting it brings in the question, which must be asked once in each
        // case.
        s.alegeDocument = [&] {
            ++asked;
            return c.answer;
        };
        s.listaPlata = [&](const QList<int> &x) {
            ++lists;
            printedSections = x;
        };
        // The original picker is copied out before it is replaced and then captured by value; a
        // wrapper that called s.selectSections would call itself.
        const auto pick = s.selectSections;
        s.selectSections = [&, pick] {
            ++pickers;
            return pick();
        };
        opened["3"] = 0;
        // The list starts as {-1} so that an empty list handed over for printing differs from a
        // callback that never ran. For type 3 with answer 1 the callback has to overwrite it with
        // {}.
        printedSections = QList<int>{-1};
        TfLichidare menu(*dm, std::move(s));
        menu.press(QStringLiteral("3"));
        const QString at = QStringLiteral("tip %1 answer %2").arg(c.tip).arg(c.answer.value_or(-1));
        EXPECT_EQ(asked, 1) << at.toStdString();
        EXPECT_EQ(opened.value("3"), c.sheets) << at.toStdString();
        EXPECT_EQ(lists, c.lists) << at.toStdString();
        EXPECT_EQ(pickers, c.pickers) << at.toStdString();
        QList<int> expected;
        // Turns the table's placeholder into the real section id before comparing.
        for (int i : c.printed)
            expected << (i == 1 ? productie : i);
        // After Cancel nothing is printed and the list still holds {-1}, so there is nothing to
        // compare.
        if (c.sheets + c.lists > 0)
            EXPECT_EQ(printedSections, expected) << at.toStdString();
    }
}

TEST_F(LichidareForms, TheSheetStopsOnAnIncompleteTimesheet)
{
    TfLichidare menu(*dm, servicii());
    // Inserted directly, so this employee has no pay row for January at all, the first way a
    // timesheet can be incomplete.
    const int fara = db().scalar(QStringLiteral("insert into personal (idsectie, nume, prenume) values ($1, 'ZERO', 'ION') returning id"),
                                 {birouri}).toInt();
    EXPECT_FALSE(menu.statPlata({productie, birouri}));
    EXPECT_EQ(script.texts(), QStringList{"Pontaj incomplet la ZERO ION"});
    // The second way: the row now exists but holds no hours. The check still stops the sheet and
    // adds a second message; with 17 hours written below it passes, so it asks for some hours and
    // not for the right number.
    db().exec(QStringLiteral("insert into salarizare (idpers, luna, anul, tarifar) values ($1, 1, 2011, 100)"), {fara});
    EXPECT_FALSE(menu.statPlata({birouri}));
    EXPECT_EQ(script.texts().size(), 2);
    EXPECT_EQ(opened.value("3"), 0);
    // Hours that do not match the norm do not stop it.
    db().exec(QStringLiteral("update salarizare set orelucrate = 17 where idpers = $1"), {fara});
    EXPECT_TRUE(menu.statPlata({productie, birouri}));
    EXPECT_EQ(opened.value("3"), 1);
    EXPECT_EQ(printedSections, (QList<int>{productie, birouri}));
    EXPECT_EQ(script.texts().size(), 2);
}

TEST_F(LichidareForms, PenaltiesAfterTwoQuestionsAndTheDialog)
{
    TfLichidare menu(*dm, servicii());
    // Cancel in the dialog: nothing written.
    script.answer(zv::ui::Answer::Yes);
    script.answer(zv::ui::Answer::Yes);
    // The dialog runs its own event loop inside press(), so whatever acts on it has to be queued
    // beforehand; the timer fires once that loop is running. A call placed after press() would
    // never be reached while the dialog is open.
    QTimer::singleShot(0, [this] { penalizari.reject(); });
    menu.press(QStringLiteral("E"));
    EXPECT_EQ(col("penalizari_procent", ana), "0");
    ASSERT_EQ(script.shown().size(), 2);
    EXPECT_TRUE(script.shown()[0].text.startsWith("Aceasta operatie are ca efect initializarea procentului si orelor"));
    EXPECT_EQ(script.shown()[1].text, "SIGUR ?");
    // No to the second question: the dialog is not shown.
    script.clear();
    script.answer(zv::ui::Answer::Yes);
    script.answer(zv::ui::Answer::No);
    // No timer is queued here: a dialog shown in spite of the No would have nobody to close it and
    // the test would hang.
    menu.press(QStringLiteral("E"));
    EXPECT_EQ(col("penalizari_procent", ana), "0");

    // A day count that is not a whole number keeps the dialog open, writing nothing.
    script.clear();
    script.answer(zv::ui::Answer::Yes);
    script.answer(zv::ui::Answer::Yes);
    QTimer::singleShot(0, [this] {
        // One callback covers both attempts, since the refused one leaves the same dialog open.
        // "2,5" is rejected with a message, then "2" is accepted and closes it.
        penalizari.Edit2->setText(QStringLiteral("2,5"));
        penalizari.JvXPButton1Click();
        EXPECT_TRUE(penalizari.isVisible());
        penalizari.Edit2->setText(QStringLiteral("2"));
        penalizari.CheckBox1->setChecked(true);
        penalizari.JvXPButton1Click();
    });
    menu.press(QStringLiteral("E"));
    EXPECT_EQ(script.texts().last(), "Introduceti un numar intreg de zile!");
    // Both employees are checked although no section was chosen: the penalties go to the whole
    // company. The 25 is the percent the dialog starts with, and the 16 hours are 2 days of 8
    // hours.
    for (int id : {ana, dan}) {
        EXPECT_EQ(col("penalizari_procent", id), "25");
        EXPECT_EQ(col("ore_penalizate", id), "16");
        EXPECT_EQ(col("penalizarilabaza", id), "true");
        EXPECT_EQ(col("majorare_15", id), "15");
    }
    // The dialog keeps its values for the next showing.
    EXPECT_EQ(penalizari.Edit2->text(), "2");
}

TEST_F(LichidareForms, APercentFieldThatIsNotANumber)
{
    penalizari.show();
    QApplication::processEvents();
    penalizari.Edit3->setFocus();
    penalizari.Edit3->setText(QStringLiteral("abc"));
    // The exit handler is called directly, with the field being left as its argument. Text that is
    // not a number gives a message, turns that field alone to 0 and returns false, with the focus
    // kept there for a new value; Edit1 still holds 25.
    EXPECT_FALSE(penalizari.Edit1Exit(penalizari.Edit3));
    EXPECT_EQ(script.texts(), QStringList{"Introduceti o valoare numerica!"});
    EXPECT_EQ(penalizari.Edit3->text(), "0");
    EXPECT_EQ(penalizari.Edit1->text(), "25");
    EXPECT_TRUE(penalizari.Edit3->hasFocus() || QApplication::focusWidget() == penalizari.Edit3);
    penalizari.reject();
}

TEST_F(LichidareForms, TheBonusCalculationThroughTheMonthRange)
{
    // The dialog fills its lists from these names and stops at lunaCurenta, so both must be set
    // before it is shown.
    perioada.numeLuni = dm->numeLuni;
    perioada.lunaCurenta = 1;
    TfLichidare menu(*dm, servicii());
    script.answer(zv::ui::Answer::Yes);
    QTimer::singleShot(0, [this] {
        EXPECT_FALSE(perioada.procent->isHidden());
        EXPECT_EQ(perioada.luna1->count(), 1); // January: only "Ianuarie"
        perioada.procent->setText(QStringLiteral("10"));
        perioada.j1Click();
    });
    menu.press(QStringLiteral("D"));
    // 10 % of 2000 is 200 and 10 % of 3000 is 300. The 21 below is 10.5 % of Ana's 200.
    EXPECT_EQ(col("primabruta", ana), "200");
    EXPECT_EQ(col("primabruta", dan), "300");
    EXPECT_EQ(col("prima_cas", ana), "21"); // paid apart: its contributions stored

    // No to the confirmation: nothing changes.
    script.answer(zv::ui::Answer::No);
    // The stored bonuses are cleared first, so a calculation that ran despite the No would show as
    // 200 again.
    db().exec(QStringLiteral("update salarizare set primabruta = 0"));
    menu.press(QStringLiteral("D"));
    EXPECT_EQ(col("primabruta", ana), "0");
}

TEST_F(LichidareForms, TheMonthRangeDialog)
{
    perioada.numeLuni = dm->numeLuni;
    perioada.lunaCurenta = 7;
    perioada.faraProcent = true;
    EXPECT_EQ(perioada.procent->text(), "2");
    QTimer::singleShot(0, [this] {
        EXPECT_TRUE(perioada.procent->isHidden());
        EXPECT_TRUE(perioada.lProcent->isHidden());
        // With July current the lists hold seven months and start on the last of them, index 6.
        EXPECT_EQ(perioada.luna1->count(), 7);
        EXPECT_EQ(perioada.luna1->currentIndex(), 6);
        EXPECT_EQ(perioada.focusWidget(), perioada.luna1);
        // Enter: the first list, the second, then (percent hidden) the button.
        QTest::keyClick(perioada.luna1, Qt::Key_Return);
        EXPECT_EQ(perioada.focusWidget(), perioada.luna2);
        QTest::keyClick(perioada.luna2, Qt::Key_Return);
        EXPECT_EQ(perioada.focusWidget(), perioada.j1);
        // A reversed range stays open with the focus on the first list.
        perioada.luna1->setCurrentIndex(4);
        perioada.luna2->setCurrentIndex(2);
        perioada.j1Click();
        EXPECT_TRUE(perioada.isVisible());
        EXPECT_EQ(perioada.focusWidget(), perioada.luna1);
        perioada.luna1->setCurrentIndex(2);
        perioada.luna2->setCurrentIndex(4);
        perioada.j1Click();
    });
    EXPECT_EQ(perioada.exec(), TfCerePerioada::mrOk);
    EXPECT_EQ(perioada.primaLuna(), 3);
    EXPECT_EQ(perioada.ultimaLuna(), 5);

    // Shown again with the percent: Enter goes through it; the typed percent stays.
    perioada.faraProcent = false;
    // A new showing puts the months back on the current one, although March was chosen before, but
    // keeps the percent. Even Escape keeps it: 7.5 typed before the Cancel is still there when the
    // next showing is accepted.
    QTimer::singleShot(0, [this] {
        EXPECT_FALSE(perioada.procent->isHidden());
        EXPECT_EQ(perioada.luna1->currentIndex(), 6);
        QTest::keyClick(perioada.luna1, Qt::Key_Return);
        QTest::keyClick(perioada.luna2, Qt::Key_Return);
        EXPECT_EQ(perioada.focusWidget(), perioada.procent);
        perioada.procent->setText(QStringLiteral("7.5"));
        QTest::keyClick(perioada.procent, Qt::Key_Escape);
    });
    EXPECT_EQ(perioada.exec(), TfCerePerioada::mrCancel);
    QTimer::singleShot(0, [this] { perioada.j1Click(); });
    EXPECT_EQ(perioada.exec(), TfCerePerioada::mrOk);
    EXPECT_EQ(perioada.procent->text(), "7.5");
    EXPECT_EQ(perioada.primaLuna(), 7);
}

TEST_F(LichidareForms, TheBonusRangeInJanuaryAfterARecalculationAndEqualMonths)
{
    perioada.numeLuni = dm->numeLuni;
    perioada.lunaCurenta = 1;
    // The dialog is shared with the thirteenth salary module, which hides the percent. Entry D
    // must bring it back itself, or the user would apply a percent he cannot see.
    perioada.faraProcent = true; // as the base-salary recalculation leaves it
    TfLichidare menu(*dm, servicii());
    script.answer(zv::ui::Answer::Yes);
    QTimer::singleShot(0, [this] {
        EXPECT_FALSE(perioada.procent->isHidden()); // the bonus calculation shows the percent again
        EXPECT_EQ(perioada.procent->text(), "2");
        EXPECT_EQ(perioada.luna1->count(), 1);
        EXPECT_EQ(perioada.luna2->count(), 1);
        perioada.j1Click();
    });
    menu.press(QStringLiteral("D"));
    EXPECT_EQ(perioada.primaLuna(), 1);
    EXPECT_EQ(perioada.ultimaLuna(), 1);
    EXPECT_EQ(col("primabruta", ana), "40"); // 2 % of January's 2000

    // The same month at both ends is a range.
    perioada.lunaCurenta = 7;
    QTimer::singleShot(0, [this] {
        perioada.luna1->setCurrentIndex(3);
        perioada.luna2->setCurrentIndex(3);
        perioada.j1Click();
    });
    EXPECT_EQ(perioada.exec(), TfCerePerioada::mrOk);
    EXPECT_EQ(perioada.primaLuna(), 4);
    EXPECT_EQ(perioada.ultimaLuna(), 4);
}

TEST_F(LichidareForms, TheAdvancesMenuAndItsEditor)
{
    QStringList deschise;
    AvansServices a;
    // i is captured by value, so each slot keeps its own number; the list is captured by reference
    // and gathers them in the order pressed. Entry 5 has no slot here and adds nothing.
    for (int i = 0; i < 4; ++i)
        a.open[size_t(i)] = [&deschise, i] { deschise << QString::number(i + 1); };
    TfAvans menu(a);
    menu.show();
    QApplication::processEvents();
    EXPECT_EQ(menu.windowTitle(), "Avans");
    for (const char *n : {"4", "1", "3", "2", "5"})
        menu.press(QString::fromLatin1(n));
    EXPECT_EQ(deschise, (QStringList{"4", "1", "3", "2"}));
    QTest::keyClick(&menu, Qt::Key_Escape);
    EXPECT_FALSE(menu.isVisible());

    // The editor writes the advance columns of the row `tSalarizare` stands on.
    TfActualizareAvans editor(*dm);
    // A class without its own Q_OBJECT would report its base's name here.
    EXPECT_EQ(QString::fromLatin1(editor.metaObject()->className()), "zv::payroll::TfActualizareAvans");
    int urmarit = 0;
    // Moves tSalarizare to the January 2011 row of the employee tPersonal stands on. The editor
    // writes to whatever row that table is on, so this has to run before editing starts.
    editor.followEmployee = [&] {
        ++urmarit;
        dm->tSalarizare.locate(QStringLiteral("idpers;luna;anul"), {dm->tPersonal[QStringLiteral("id")].value(), 1, 2011});
    };
    ASSERT_TRUE(dm->tPersonal.locate(QStringLiteral("id"), ana));
    QTimer::singleShot(0, [&] {
        // The window is made active and its events processed before any key is sent to its fields.
        editor.activateWindow();
        QApplication::processEvents();
        EXPECT_FALSE(editor.editing());
        EXPECT_EQ(editor.windowTitle(), "Avansuri salariati");
        editor.followEmployee();
        editor.ModEditare(true);
        EXPECT_TRUE(editor.windowTitle().startsWith("Avans pentru : ANA"));
        // Selects the old text so that the keys replace it. Typing, unlike setText(), also emits
        // textEdited, as a user's input would.
        const auto scrie = [](QLineEdit *e, const char *text) {
            e->selectAll();
            QTest::keyClicks(e, QString::fromLatin1(text));
        };
        scrie(editor.DBEdit1, "750");
        scrie(editor.DBEdit2, "40");
        scrie(editor.DBEdit3, "700");
        scrie(editor.DBEdit4, "3");
        editor.b2Click();
        EXPECT_FALSE(editor.editing());
        // execBrowsing() returns only when the editor closes, so the callback has to end it.
        editor.reject();
    });
    editor.execBrowsing();
    EXPECT_GE(urmarit, 1);
    EXPECT_EQ(col("avans", ana), "750");
    EXPECT_EQ(col("oreavans", ana), "40");
    EXPECT_EQ(col("cardavans", ana), "700");
    EXPECT_EQ(col("nrtichete_avans", ana), "3");
    EXPECT_EQ(col("avans", dan), "0");
}

TEST_F(LichidareForms, TheThirteenthSalaryModule)
{
    QTemporaryDir dir;
    // The module takes its calculation option from this file, so it is written and closed before
    // the module is built.
    const QString ini = dir.filePath(QStringLiteral("app.ini"));
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Configurari]\r\nDud13=1\r\n");
    f.close();
    // The base salary is set to 1 so that it cannot be mistaken for the grade salary: a twelfth of
    // 1 would round to 0, not to the 167 and 250 expected below.
    db().exec(QStringLiteral("update salarizare set salbaza = 1"));
    QList<int> tiparite;
    int centralizator = 0;
    ModulDud13Services m;
    // The LichidareServices made here is a temporary, but the copied callback captures only the
    // fixture and stays valid after it.
    m.company = servicii().company;
    m.iniPath = ini;
    m.sections = [this] { return QList<std::pair<int, QString>>{{productie, QStringLiteral("PRODUCTIE")}, {birouri, QStringLiteral("BIROURI")}}; };
    m.selectSections = [this] { return sections; };
    // Both printouts append to one list, so the final comparison checks that each ran once and
    // received the sections in the chosen order.
    m.statDud13 = [&](const QList<int> &x) { tiparite += x; };
    m.fluturasiDud13 = [&](const QList<int> &x) { tiparite += x; };
    m.centralizatorDud13 = [&] { ++centralizator; };
    m.cerePerioada = &perioada;
    perioada.numeLuni = dm->numeLuni;
    perioada.lunaCurenta = 1;
    TfModulDud13 mod(m);
    mod.show();
    QApplication::processEvents();
    EXPECT_EQ(mod.anul->value(), 2011);
    EXPECT_EQ(mod.dbg->rowCount(), 0);

    // On the grade salary (the option "1"): one month each, 2000 and 3000 / 12.
    EXPECT_TRUE(mod.b1Click());
    ASSERT_EQ(mod.dbg->rowCount(), 2);
    EXPECT_EQ(mod.dbg->item(0, 1)->text(), "DAN"); // BIROURI first
    EXPECT_EQ(mod.dbg->item(0, 7)->text(), "250");
    EXPECT_EQ(mod.dbg->item(1, 7)->text(), "167");
    // Choosing a section narrows the grid at once, without a new calculation. Index 1 is the first
    // section supplied, PRODUCTIE, although the grid itself lists BIROURI first.
    mod.sectia->setCurrentIndex(1);
    ASSERT_EQ(mod.dbg->rowCount(), 1);
    EXPECT_EQ(mod.dbg->item(0, 1)->text(), "ANA");
    mod.procent->setText(QStringLiteral("abc"));
    EXPECT_FALSE(mod.b1Click());
    EXPECT_EQ(script.texts(), QStringList{"Introduceti o valoare numerica!"});

    // The base salaries rebuilt from the grade: the question, the range with the percent hidden.
    script.clear();
    script.answer(zv::ui::Answer::Yes);
    // Put back to false so that a hidden percent can only be the module's own doing.
    perioada.faraProcent = false;
    QTimer::singleShot(0, [this] {
        EXPECT_TRUE(perioada.procent->isHidden());
        perioada.j1Click();
    });
    mod.b2Click();
    EXPECT_EQ(script.texts(), QStringList{"Doriti refacerea salariilor de baza din arhive?"});
    // Both salaries were 1 before the click, so 2000 and 3000 show they were rebuilt from the
    // grade. After the No further down, the 1 written again has to stay.
    EXPECT_EQ(col("salbaza", ana), "2000");
    EXPECT_EQ(col("salbaza", dan), "3000");
    script.answer(zv::ui::Answer::No);
    db().exec(QStringLiteral("update salarizare set salbaza = 1"));
    mod.b2Click();
    EXPECT_EQ(col("salbaza", ana), "1");

    sections = QList<int>{productie, birouri};
    mod.b3Click();
    mod.b4Click();
    mod.b5Click();
    EXPECT_EQ(tiparite, (QList<int>{productie, birouri, productie, birouri}));
    EXPECT_EQ(centralizator, 1);
    mod.reject();
}

} // namespace
