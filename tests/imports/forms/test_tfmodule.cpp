// The modules menu offscreen: what each key runs on both keyboards, the salary type's choice
// between the salary grid and the job functions, the time-clock variant's captions and keys on
// each showing, F11 and Esc; and the civil contracts' section step over the data module.
#include "../../reports/reportsfixture.h"

#include <forms/tfmodule.h>
#include <vextorbutton.h>
#include <messageboxes.h>

#include <QApplication>
#include <QTest>

using namespace zv::imports;

namespace {

// Notes which action ran instead of running it. The closures hold the recorder's address, so it
// must stay in place for as long as the form can call them.
struct Recorder {
    QStringList runs;
    std::function<void()> as(const QString &what)
    {
        return [this, what] { runs << what; };
    }
};

// The form with its services replaced by fields of this struct. The closures capture this and read
// the fields when called, so a test changes a field and the form sees it without being rebuilt. A
// Menu must not be moved, and the form is declared last so that it's destroyed before what it
// calls.
struct Menu {
    Recorder rec;
    bool tolvina = false;
    int tip = 0;
    bool inchisSalarizarii = false;
    std::unique_ptr<TfModule> form;

    Menu()
    {
        ModuleServices s;
        s.tolvina = [this] { return tolvina; };
        s.tipSalarizare = [this] { return tip; };
        s.employeeActions = rec.as(QStringLiteral("F11"));
        s.inchisSalarizarii = [this] { return inchisSalarizarii; };
        form = std::make_unique<TfModule>(std::move(s));
        // Every key gets a recorder under its own name. Keys 8, 9 and B have separate callbacks
        // below, so a plain "8" or "B" in the record would show that the form took the wrong path.
        for (const ModuleKey &k : moduleKeys())
            form->open[k.key] = rec.as(QString(QLatin1Char(k.key)));
        form->grila = rec.as(QStringLiteral("grila"));
        form->functii = rec.as(QStringLiteral("functii"));
        form->preluareMin = rec.as(QStringLiteral("min.dbf"));
        form->preluarePrezenta = rec.as(QStringLiteral("prezenta"));
        form->trepteIerarhice = rec.as(QStringLiteral("trepte"));
    }
    void show()
    {
        form->show();
        form->activateWindow();
        // The result is dropped on purpose: a platform that doesn't activate the window in half a
        // second shouldn't fail the test by itself.
        static_cast<void>(QTest::qWaitForWindowActive(form.get(), 500));
    }
    QStringList keys(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // Emptied first, so the list returned holds only what this one key ran; an empty list
        // means the key did nothing.
        rec.runs.clear();
        QTest::keyClick(form.get(), key, mods);
        return rec.runs;
    }
};

TEST(ModuleMenu, TheGridOfEighteenButtonsWithTheirKeysAndCaptions)
{
    Menu m;
    ASSERT_EQ(m.form->butoane.size(), 18u);
    QString keys;
    for (zv::controls::VextorButton *b : m.form->butoane)
        keys += b->firstCaption();
    // The order is that of the buttons in the grid, not of the alphabet. J has a button here
    // although its key runs nothing, while 4 has no button at all.
    EXPECT_EQ(keys, QStringLiteral("123EJFHDG56C7I89AB"));
    EXPECT_EQ(m.form->button('1')->objectName(), QStringLiteral("VextorButton8"));
    EXPECT_EQ(m.form->button('B')->objectName(), QStringLiteral("VextorButton6"));
    EXPECT_EQ(m.form->button('4'), nullptr);
    EXPECT_EQ(m.form->windowTitle(), QStringLiteral("Module"));
    EXPECT_EQ(m.form->objectName(), QStringLiteral("fModule"));
}

TEST(ModuleMenu, EveryKeyRunsItsActionOnBothKeyboardsAndTheOthersNothing)
{
    Menu m;
    m.show();
    // The keypad sends the same key codes with an extra modifier, so digits are tried with and
    // without it. With the salary type left at 0, key 8 opens the job functions.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        QStringList runs;
    } cases[] = {
        {Qt::Key_1, Qt::NoModifier, {"1"}},        {Qt::Key_1, Qt::KeypadModifier, {"1"}},
        {Qt::Key_2, Qt::NoModifier, {"2"}},        {Qt::Key_2, Qt::KeypadModifier, {"2"}},
        {Qt::Key_3, Qt::NoModifier, {"3"}},        {Qt::Key_5, Qt::KeypadModifier, {"5"}},
        {Qt::Key_6, Qt::NoModifier, {"6"}},        {Qt::Key_7, Qt::KeypadModifier, {"7"}},
        {Qt::Key_8, Qt::NoModifier, {"functii"}},  {Qt::Key_8, Qt::KeypadModifier, {"functii"}},
        {Qt::Key_A, Qt::NoModifier, {"A"}},        {Qt::Key_C, Qt::NoModifier, {"C"}},
        {Qt::Key_D, Qt::NoModifier, {"D"}},        {Qt::Key_E, Qt::NoModifier, {"E"}},
        {Qt::Key_F, Qt::NoModifier, {"F"}},        {Qt::Key_G, Qt::NoModifier, {"G"}},
        {Qt::Key_H, Qt::NoModifier, {"H"}},        {Qt::Key_I, Qt::NoModifier, {"I"}},
        {Qt::Key_F11, Qt::NoModifier, {"F11"}},
        // no '4', 'J' does nothing, nor any letter after it; '9' only in the time-clock variant
        {Qt::Key_4, Qt::NoModifier, {}},           {Qt::Key_4, Qt::KeypadModifier, {}},
        {Qt::Key_J, Qt::NoModifier, {}},           {Qt::Key_K, Qt::NoModifier, {}},
        {Qt::Key_P, Qt::NoModifier, {}},           {Qt::Key_Z, Qt::NoModifier, {}},
        {Qt::Key_0, Qt::NoModifier, {}},           {Qt::Key_9, Qt::NoModifier, {}},
        {Qt::Key_B, Qt::NoModifier, {"trepte"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(m.keys(c.key, c.mods), c.runs) << QKeySequence(c.key | c.mods).toString().toStdString();
    // a click runs the same as the key
    m.rec.runs.clear();
    QTest::mouseClick(m.form->button('C'), Qt::LeftButton);
    EXPECT_EQ(m.rec.runs, QStringList{"C"});
    EXPECT_TRUE(m.form->isVisible());
    QTest::keyClick(m.form.get(), Qt::Key_Escape);
    EXPECT_FALSE(m.form->isVisible());
    // Esc ends the menu as a rejected dialog, not merely a hidden window.
    EXPECT_EQ(m.form->result(), QDialog::Rejected);
}

TEST(ModuleMenu, TheUserClosedToThePayrollIsRefusedItsModulesAndOpensTheOthers)
{
    Menu m;
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scoped{&boxes};
    m.inchisSalarizarii = true;
    // the payroll's modules, and the loaders of pay data: the import wizard and the external import
    const QByteArrayList refused{"2", "6", "7", "5", "A"};
    for (const char *key : {"2", "6", "7", "5", "A", "a", "1", "E", "3", "C"}) {
        boxes.clear();
        m.rec.runs.clear();
        m.form->press(QString::fromLatin1(key));
        const bool payroll = refused.contains(QByteArray(key).toUpper());
        // A refused key must do two things: run no action and give exactly one message. An allowed
        // key runs its action silently.
        EXPECT_EQ(m.rec.runs, payroll ? QStringList{} : QStringList{QString::fromLatin1(key).toUpper()}) << key;
        EXPECT_EQ(boxes.texts(), payroll ? QStringList{QStringLiteral("Nu aveti drepturi pentru a accesa aceasta prelucrare !")}
                                         : QStringList{}) << key;
    }
    // The same form is used on, without being shown again, so the right is read at each press and
    // not stored when the menu is made.
    m.inchisSalarizarii = false;
    for (const char *key : {"7", "5", "A"}) {
        m.rec.runs.clear();
        m.form->press(QString::fromLatin1(key));
        EXPECT_EQ(m.rec.runs, QStringList{QString::fromLatin1(key)}) << key;
    }
}

TEST(ModuleMenu, TheSalaryTypeChoosesTheGridOrTheJobFunctions)
{
    Menu m;
    // Only types 1, 2 and 6 have a salary grid. Any other value, even -1 or one past the known
    // types, falls back to the job functions.
    const struct {
        int tip;
        const char *opens;
    } cases[] = {{0, "functii"}, {1, "grila"}, {2, "grila"}, {3, "functii"}, {4, "functii"},
                 {5, "functii"}, {6, "grila"}, {7, "functii"}, {-1, "functii"}};
    for (const auto &c : cases) {
        m.tip = c.tip;
        m.rec.runs.clear();
        m.form->press(QStringLiteral("8"));
        EXPECT_EQ(m.rec.runs, QStringList{QString::fromLatin1(c.opens)}) << c.tip;
    }
}

TEST(ModuleMenu, TheTimeClockVariantIsReadAtEveryShowingAndEveryPress)
{
    Menu m;
    // Reads the two captions that depend on the variant at the moment of the call, so it can be
    // compared before and after a showing.
    const auto captions = [&m] {
        return m.form->button('9')->caption() + QLatin1Char('|') + m.form->button('B')->caption();
    };
    m.show();
    EXPECT_EQ(captions(), QStringLiteral("-|Tipuri personal"));
    EXPECT_EQ(m.keys(Qt::Key_9), QStringList{});
    EXPECT_EQ(m.keys(Qt::Key_B), QStringList{"trepte"});

    m.tolvina = true; // the keys follow at once, the captions at the next showing
    EXPECT_EQ(captions(), QStringLiteral("-|Tipuri personal"));
    EXPECT_EQ(m.keys(Qt::Key_9, Qt::KeypadModifier), QStringList{"min.dbf"});
    EXPECT_EQ(m.keys(Qt::Key_B), QStringList{"prezenta"});
    // show() on a window already visible brings no new show event, so the form is hidden first to
    // have its captions set again.
    m.form->hide();
    m.show();
    EXPECT_EQ(captions(), QStringLiteral("Preluare min.dbf|Preluare prezenta"));

    m.tolvina = false;
    m.form->hide();
    m.show();
    EXPECT_EQ(captions(), QStringLiteral("-|Tipuri personal"));
}

/// The civil contracts' step over the company's sections and persons.
class CivilContracts : public zv::test::ReportsTest {
protected:
    // The month is set but not opened here: the test first inserts its sections and persons, then
    // calls deschide() so that the datasets open on them.
    void SetUp() override
    {
        ReportsTest::SetUp();
        parametri(1, 2011);
    }
    qlonglong section(const QString &name)
    {
        return db().scalar(QStringLiteral("insert into sectii_conventii (denumire) values ($1) returning id"), {name}).toLongLong();
    }
    void person(const QString &name, const QVariant &idsectie)
    {
        db().exec(QStringLiteral("insert into dda (nume, prenume, idsectie) values ($1, 'X', $2)"), {name, idsectie});
    }
};

TEST_F(CivilContracts, TheSectionStepFiltersThePersonsOnlyWhileTheContractsAreOpen)
{
    const qlonglong a = section(QStringLiteral("A"));
    const qlonglong b = section(QStringLiteral("B"));
    person(QStringLiteral("P1"), a);
    person(QStringLiteral("P2"), b);
    person(QStringLiteral("P3"), b);
    deschide();
    // A failed ASSERT inside a helper leaves only that helper. Without this check the test would
    // go on with a data module that may not be open.
    ASSERT_FALSE(HasFatalFailure());

    const struct {
        const char *what;
        bool folosesc, existaSectii;
        std::optional<int> picked; // index into {a, b}; none: cancelled
        bool pickerAsked, shown;
        // -1 means that the contracts were never shown, and 77 is the starting id, which must
        // survive whenever no section is picked.
        int personsSeen, idAfter;
    } cases[] = {
        {"sections in use, B picked", true, true, 1, true, true, 2, int(b)},
        {"sections in use, A picked", true, true, 0, true, true, 1, int(a)},
        {"sections in use, cancelled", true, true, std::nullopt, true, false, -1, 77},
        {"no sections", true, false, 0, false, true, 3, 77},
        {"the option off", false, true, 0, false, true, 3, 77},
    };
    for (const auto &c : cases) {
        int id = 77;
        bool asked = false, shown = false;
        int seen = -1;
        // Section A alone would leave one person. The cases without a section step expect three,
        // so the old filter has to be removed even when no new one is set.
        dm->tdda.setFilter(QStringLiteral("idsectie = %1").arg(a)); // left by an earlier screen
        dm->tdda.setFiltered(true);
        ConventiiFlow flow{dm->tdda, false, false, {}, {}};
        flow.folosesc = c.folosesc;
        flow.existaSectii = c.existaSectii;
        // Notes that it was asked, then answers for the clerk; an empty optional is a cancelled
        // choice and must keep the contracts from opening.
        flow.pickSection = [&]() -> std::optional<qlonglong> {
            asked = true;
            if (!c.picked)
                return std::nullopt;
            return *c.picked == 0 ? a : b;
        };
        flow.showContracts = [&] {
            shown = true;
            // Counted while the contracts are open, as the filter is gone again once
            // DeschideConventii returns. With B picked only P2 and P3 are seen, so the count is 2.
            seen = int(dm->tdda.recordCount());
        };
        DeschideConventii(flow, id);
        EXPECT_EQ(asked, c.pickerAsked) << c.what;
        EXPECT_EQ(shown, c.shown) << c.what;
        EXPECT_EQ(seen, c.personsSeen) << c.what;
        EXPECT_EQ(id, c.idAfter) << c.what;
        // After a showing both the filter's text and its switch must be cleared, so that a later
        // screen can't turn an old condition back on.
        if (c.shown) {
            EXPECT_FALSE(dm->tdda.filtered()) << c.what;
            EXPECT_TRUE(dm->tdda.filter().isEmpty()) << c.what;
            EXPECT_EQ(dm->tdda.recordCount(), 3) << c.what;
        }
    }

    // the contracts form failing: the persons are still shown whole afterwards
    int id = 0;
    // Section A is picked, so a filter is in force when the form throws. The exception must reach
    // the caller and the filter must still be taken off on the way out.
    ConventiiFlow failing{dm->tdda, true, true, [&] { return std::optional<qlonglong>(a); },
                          [] { throw std::runtime_error("fault"); }};
    EXPECT_THROW(DeschideConventii(failing, id), std::runtime_error);
    EXPECT_FALSE(dm->tdda.filtered());
}

} // namespace
