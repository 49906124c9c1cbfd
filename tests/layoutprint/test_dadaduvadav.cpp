// The layout printer over small layout files, memory datasets and a recording canvas.

#include <artformula.h>
#include <dadaduvadav.h>
#include <layoutdocument.h>
#include <layoutformula.h>
#include <memorydataset.h>
#include <pagecanvas.h>

#include <messageboxes.h>
#include <inputprompts.h>
#include <qtprinters.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace zv::layoutprint;

namespace {

/// Wraps items in a root, one layout and one group.
QString layout(const QString &items) { return "<r><l implicit='true'><g>" + items + "</g></l></r>"; }

// The attributes are pasted in as they are, so they must be valid XML and must not repeat one
// already set here, since a doubled attribute makes the file malformed. A formula that contains
// single quotes needs its attribute in double quotes.
QString item(const QString &attributes)
{
    return "<i tip='static' pozx='10' pozy='20' lungime='50' latime='5' aliniereorizontala='stanga' "
           "aliniereverticala='sus' " + attributes + "/>";
}

// Fixture that prints through a real file in a temporary folder while the datasets, the print job
// and the dialogs stay in memory. The printer holds plain pointers to module and job, and module
// points to the datasets, so they all live here as members for the length of a test.
class Printer : public ::testing::Test {
protected:
    // The last argument of a dataset names its numeric columns; the others go into formulas as
    // text. The rows carry the awkward values the tests need: a name with an apostrophe, a
    // negative salary and an empty one.
    Printer()
        : company("NumeFirma", {"numefirma", "luna", "anul"}, {{"Firma Exemplu SRL", "12", "2026"}}, {"luna", "anul"}),
          calcul("qCalcul", {"nume", "salbrut", "v", "idpers"},
                 {{"Popescu", "3000", "1", "11"}, {"O'Brien", "-2.5", "2", "12"}, {"Ionescu", "", "3", "13"}},
                 {"salbrut", "v", "idpers"}),
          scope(&boxes), promptScope(&prompts)
    {
        module.datasets = {&company, &calcul};
        printer.DataModule = &module;
        printer.Job = &job;
        printer.XMLDataFile = dir.filePath("fluturas.xml");
    }

    // ASSERT_TRUE can only be used in a function that returns void, which is why writing is
    // separate from print. On failure it leaves this function alone and the caller goes on. The
    // file is closed when f goes out of scope, so its contents are on disk before Print reads
    // them.
    void write(const QString &xml)
    {
        QFile f(printer.XMLDataFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(xml.toUtf8());
    }
    // The job keeps what earlier prints recorded, so a test that prints twice clears job.pages in
    // between to see only the new texts.
    QStringList print(const QString &xml)
    {
        write(xml);
        printer.Print();
        return job.texts();
    }

    QTemporaryDir dir;
    MemoryDataset company, calcul;
    MemoryDataModule module;
    RecordingPrintJob job;
    DAdaduvadav printer;
    // Members are built in the order they are declared and destroyed in reverse, so boxes must
    // stay above scope, and prompts above promptScope, for the scopes to point at live objects.
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scope;
    zv::ui::ScriptedInputPrompts prompts;
    zv::ui::ScopedInputPrompts promptScope;
};

// The message expected whenever a page is broken off. It appears once per failed print, and texts
// drawn before the failure stay on the page.
const QString Incomplete = QStringLiteral("Documentul nu este tiparit in intregime");

} // namespace

// Without a readable layout the job is not even started, so no empty page is recorded. Printing
// twice shows that the message comes at each attempt, not just the first.
TEST_F(Printer, MissingLayoutFileStartsNoJob)
{
    for (int i = 0; i < 2; ++i)
        printer.Print();
    EXPECT_TRUE(job.pages.isEmpty());
    EXPECT_EQ(boxes.texts(), QStringList(2, "Nu exista fisierul " + printer.XMLDataFile));
    // The file now exists but its tags do not match. This too gives one message and no page, which
    // brings the count to three.
    write("<r><unclosed></r>");
    printer.Print();
    EXPECT_TRUE(job.pages.isEmpty());
    EXPECT_EQ(boxes.texts().size(), 3);
}

// TRUE in capitals and 1 choose a layout; false, 0 and a missing attribute pass it over. A value
// that is none of these, such as 'da', breaks off the page even though a good layout follows.
TEST_F(Printer, TheFirstImplicitLayoutPrints)
{
    const QString a = item("text='A'"), b = item("text='B'");
    struct Case { QString xml; QStringList texts; QStringList messages; };
    const Case cases[] = {
        {"<r><l><g>" + a + "</g></l></r>", {}, {}},
        {"<r><l implicit='false'><g>" + a + "</g></l><l implicit='TRUE'><g>" + b + "</g></l></r>", {"B"}, {}},
        {"<r><l implicit='1'><g>" + a + "</g></l><l implicit='true'><g>" + b + "</g></l></r>", {"A"}, {}},
        {"<r><l implicit='0'><g>" + a + "</g></l></r>", {}, {}},
        {"<r><l implicit='da'><g>" + a + "</g></l><l implicit='true'><g>" + b + "</g></l></r>", {}, {Incomplete}},
        {"<r><l implicit='true'><g>" + a + "</g><g>" + b + "</g></l></r>", {"A", "B"}, {}},
    };
    for (const Case &c : cases) {
        job.pages.clear();
        boxes.clear();
        EXPECT_EQ(print(c.xml), c.texts) << c.xml.toStdString();
        EXPECT_EQ(boxes.texts(), c.messages) << c.xml.toStdString();
        // One page is begun and ended in each case, also when no layout was chosen and nothing is
        // drawn on it.
        ASSERT_EQ(job.pages.size(), 1);
        EXPECT_EQ(job.pages[0].title, "Ruzivovuriz");
        EXPECT_TRUE(job.pages[0].ended);
    }
}

// Five items go in and three texts come out: an item without a kind, or with one other than static
// or repetitiv, draws nothing. Kinds and alignments are matched without regard to case.
TEST_F(Printer, ItemKindBoxFontAndFlags)
{
    print(layout("<i tip='Static' pozx='20' pozy='30' lungime='50' latime='5' font='Courier New' marimefont='10' "
                 "text='x' aliniereorizontala='dreapta' aliniereverticala='jos'/>"
                 "<i text='no kind' pozx='1' pozy='1' lungime='1' latime='1' aliniereorizontala='stanga' aliniereverticala='sus'/>"
                 "<i tip='fix' text='fixed' pozx='1' pozy='1' lungime='1' latime='1' aliniereorizontala='stanga' aliniereverticala='sus'/>"
                 "<i tip='REPETITIV' pozx='0' pozy='0' lungime='10' latime='4' marimefont='8' text='y' "
                 "aliniereorizontala='CENTRU' aliniereverticala='SUS'/>"
                 "<i tip='static' pozx='0' pozy='0' lungime='10' latime='4' text='z' aliniereorizontala='stanga' aliniereverticala=''/>"));
    ASSERT_EQ(job.texts(), (QStringList{"x", "y", "z"}));
    const auto &t = job.pages[0].texts;
    // Positions and sizes are multiplied by 10, and the size is added to the position: left is 20
    // * 10 = 200 and right is (20 + 50) * 10 = 700.
    EXPECT_EQ(t[0].box.left(), 200);
    EXPECT_EQ(t[0].box.right(), 700);
    EXPECT_EQ(t[0].box.top(), 300);
    EXPECT_EQ(t[0].box.bottom(), 350);
    // The heights in these tests fit 3.75 units per point with the fraction dropped: 10 gives 37.5
    // and so -37, 8 gives -30.
    EXPECT_EQ(t[0].font, (CanvasFont{"Courier New", -37}));
    EXPECT_EQ(t[0].flags, TextRight | TextBottom | TextWordBreak | TextNoPrefix);
    EXPECT_EQ(t[1].font, (CanvasFont{"Courier New", -30})); // the size changes, the typeface carries
    EXPECT_EQ(t[1].flags, TextCenter | TextTop | TextWordBreak | TextNoPrefix);
    EXPECT_EQ(t[2].font, (CanvasFont{"Courier New", -30}));
    // An empty vertical alignment counts as bottom, just as 'jos' does; leaving out the horizontal
    // one is an error, see BadAttributesEndThePage.
    EXPECT_EQ(t[2].flags, TextLeft | TextBottom | TextWordBreak | TextNoPrefix);
}

// An item can draw its field and then its text. Column names ignore case, so NUME is found, but
// dataset names do not: with 'qcalcul' the whole item is left out, text included, and no message
// is shown. An unknown column does give a message, and the item's text is still drawn.
TEST_F(Printer, FieldParts)
{
    calcul.setPosition(1);
    print(layout(item("db='qCalcul' campdb='NUME'") + item("db='qcalcul' campdb='nume' text='skipped' marimefont='12'")
                 + item("db='NumeFirma' campdb='numefirma' text='after'") + item("db='qCalcul' campdb='nothing' text='goes on'")
                 + item("db='qCalcul' campdb='nothing'")));
    EXPECT_EQ(job.texts(), (QStringList{"O'Brien", "Firma Exemplu SRL", "after", "goes on"}));
    // The skipped item's font still became the font of the items after it.
    EXPECT_EQ(job.pages[0].texts[1].font.height, -45);
    EXPECT_EQ(boxes.texts(), (QStringList{"Campul nothing nu exista.", "Campul nothing nu exista."}));
}

// A repeated item draws one line per record, then its text below them, then its formula.
// Afterwards the dataset is back on the record the caller had chosen, which is why the formula
// gives O'Brien and not the last row.
TEST_F(Printer, RepeatedRowsMoveTheBoxAndKeepTheCallersRecord)
{
    calcul.setPosition(1);
    print(layout("<i tip='repetitiv' pozx='10' pozy='20' lungime='50' latime='6' db='qCalcul' campdb='nume' "
                 "text='total' formula='`qCalcul.nume`' aliniereorizontala='stanga' aliniereverticala='sus'/>"));
    EXPECT_EQ(job.texts(), (QStringList{"Popescu", "O'Brien", "Ionescu", "total", "O'Brien"}));
    const auto &t = job.pages[0].texts;
    // Each row moves the box down by its height of 6 * 10 = 60: 200, 260, 320, and the text
    // follows at 380.
    EXPECT_EQ(t[0].box.top(), 200);
    EXPECT_EQ(t[1].box.top(), 260);
    EXPECT_EQ(t[2].box.top(), 320);
    EXPECT_EQ(t[3].box.top(), 380);
    EXPECT_EQ(t[3].box.bottom(), 440);
    EXPECT_EQ(calcul.position(), 1);

    // Over an empty dataset no row is drawn and the text stays in the unmoved box.
    calcul.setRows({});
    job.pages.clear();
    print(layout("<i tip='repetitiv' pozx='10' pozy='20' lungime='50' latime='6' db='qCalcul' campdb='nume' "
                 "text='total' aliniereorizontala='stanga' aliniereverticala='sus'/>"));
    ASSERT_EQ(job.texts(), QStringList{"total"});
    EXPECT_EQ(job.pages[0].texts[0].box.top(), 200);
}

// An exception in the middle of a repeated item must not leave Print. The rows already drawn stay,
// later items are dropped, the page is still ended and the dataset returns to its old record.
TEST_F(Printer, FailureInTheFourthRowEndsThePage)
{
    calcul.setRows({{"a", "1", "1"}, {"b", "1", "1"}, {"c", "1", "1"}, {"d", "1", "1"}, {"e", "1", "1"}});
    // Rows count from 0, so row 3 is the fourth record, the one with "d".
    calcul.beforeRead = [](int row, const QString &) {
        if (row == 3)
            throw std::runtime_error("lost connection");
    };
    print(layout(item("text='before'")
                 + "<i tip='repetitiv' pozx='10' pozy='20' lungime='50' latime='6' db='qCalcul' campdb='nume' "
                   "aliniereorizontala='stanga' aliniereverticala='sus'/>"
                 + item("text='after'")));
    EXPECT_EQ(job.texts(), (QStringList{"before", "a", "b", "c"}));
    EXPECT_EQ(boxes.texts(), QStringList{Incomplete});
    EXPECT_TRUE(job.pages[0].ended);
    EXPECT_EQ(calcul.position(), 0);
}

// A reference in backquotes stands for the current record, one between tildes for the column over
// all records: SUM(~qCalcul.v~) adds 1, 2 and 3 to 6. An unknown dataset prints as a text in place
// of the value, without a message box.
TEST_F(Printer, FormulaReferencesGoInAsLiterals)
{
    calcul.setPosition(1);
    const QStringList texts = print(layout(
        item("formula='`qCalcul.salbrut` * 2'") + item("formula='`qCalcul.nume`'") + item("formula=\"'`qCalcul.nume`'\"")
        + item("formula=\"'Dl. `qCalcul.nume` (' @ `qCalcul.idpers` @ ')'\"") + item("formula='SUM(~qCalcul.v~)'")
        + item("formula='COUNT(~qCalcul.nume~)'") + item("formula='`xyz.abc`'") + item("formula='`NumeFirma.luna` + 1'")
        + item("formula='10-`qCalcul.salbrut`'")));
    // The last formula shows why a negative number needs brackets as a literal: 10-(-2.5) is 12.5,
    // whereas a bare insertion would put two minus signs side by side. The apostrophe in O'Brien
    // must likewise not close the string around it.
    EXPECT_EQ(texts, (QStringList{"-5", "O'Brien", "O'Brien", "Dl. O'Brien (12)", "6", "3", "xyz nu exista", "13",
                                  "12.5"}));
    EXPECT_EQ(calcul.position(), 1);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// Contents of a field are data even when they look like formula text: a closing quote with a call
// after it, further references, or an endless loop. They must print unchanged, both as a bare
// reference and inside a quoted string.
TEST_F(Printer, DatabaseTextCannotChangeTheFormula)
{
    calcul.setRows({{"x'); MSG('pwned', '', 0); ('", "1", "1"}, {"`qCalcul.nume` ~qCalcul.nume~", "2", "2"},
                    {"WHILE 1 DO 1 WEND", "3", "3"}});
    QStringList expected;
    for (int row = 0; row < 3; ++row) {
        calcul.setPosition(row);
        job.pages.clear();
        print(layout(item("formula='`qCalcul.nume`'") + item("formula=\"'[' @ '`qCalcul.nume`' @ ']'\"")));
        const QString name = calcul.fieldText("nume");
        EXPECT_EQ(job.texts(), (QStringList{name, "[" + name + "]"})) << boxes.texts().join("|").toStdString();
    }
    // An empty list shows that the MSG inside the first name never ran, and also that no page was
    // broken off.
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_TRUE(prompts.shown().isEmpty());
}

// A variable not yet set reads as 0, an assignment prints the value it stores (3000 + 500), and
// $TOTAL is the same variable as $total.
TEST_F(Printer, LayoutVariablesCarryOnThePage)
{
    print(layout(item("formula='$n'") + item("formula='$total := `qCalcul.salbrut` + 500'")
                 + item("formula='$total + 1'") + item("formula='$n @ \"|\" @ $TOTAL'")));
    EXPECT_EQ(job.texts(), (QStringList{"0", "3500", "3501", "0|3500"}));
    // A new print starts from zero.
    job.pages.clear();
    // The result is 0 + 1 and not 3501, since the variables last for a single Print.
    print(layout(item("formula='$total + 1'")));
    EXPECT_EQ(job.texts(), QStringList{"1"});
}

// Two kinds of failure are kept apart. A formula that does not parse prints a notice with its
// references already replaced, here by 3000, and the page goes on. One that parses but fails while
// computing, like 1 / 0, ends the page.
TEST_F(Printer, WrongFormulaPrintsItsTextAndFailingOneEndsThePage)
{
    print(layout(item("formula='1 +'") + item("formula='`qCalcul.salbrut` +* 2'") + item("formula='1 / 0'")
                 + item("text='never'")));
    EXPECT_EQ(job.texts(), (QStringList{" Formula << 1 + >> este grestita !!", " Formula << 3000 +* 2 >> este grestita !!"}));
    EXPECT_EQ(boxes.texts(), QStringList{Incomplete});

    // A formula that would never end is stopped too.
    job.pages.clear();
    boxes.clear();
    print(layout(item("formula='WHILE 1 DO 1 WEND'") + item("text='never'")));
    EXPECT_TRUE(job.texts().isEmpty());
    EXPECT_EQ(boxes.texts(), QStringList{Incomplete});
}

// In turn: a position that is no number, a missing position, a font size that is no number and a
// missing horizontal alignment. What was drawn before the bad item stays.
TEST_F(Printer, BadAttributesEndThePage)
{
    const QString cases[] = {
        "<i tip='static' pozx='a' pozy='1' lungime='1' latime='1' text='t' aliniereorizontala='stanga' aliniereverticala='sus'/>",
        "<i tip='static' pozy='1' lungime='1' latime='1' text='t' aliniereorizontala='stanga' aliniereverticala='sus'/>",
        "<i tip='static' pozx='1' pozy='1' lungime='1' latime='1' marimefont='x' text='t' aliniereorizontala='stanga' aliniereverticala='sus'/>",
        "<i tip='static' pozx='1' pozy='1' lungime='1' latime='1' text='t' aliniereverticala='sus'/>",
    };
    for (const QString &bad : cases) {
        job.pages.clear();
        boxes.clear();
        print(layout(item("text='first'") + bad + item("text='never'")));
        EXPECT_EQ(job.texts(), QStringList{"first"}) << bad.toStdString();
        EXPECT_EQ(boxes.texts(), QStringList{Incomplete});
    }
}

// With no module, a field item is dropped together with its text, while a formula prints that the
// dataset does not exist.
TEST_F(Printer, WithoutDataModuleNothingIsReachable)
{
    printer.DataModule = nullptr;
    print(layout(item("db='qCalcul' campdb='nume' text='skipped'") + item("formula='`qCalcul.nume`'")));
    EXPECT_EQ(job.texts(), QStringList{"qCalcul nu exista"});
}

// Refusing the dialog stops the print before a page is started; the same printer prints normally
// once the dialog is accepted.
TEST_F(Printer, CancelledPrintDialogPrintsNothing)
{
    write(layout(item("text='x'")));
    printer.ShowPrinterDialog = true;
    job.dialogAnswer = false;
    printer.Print();
    EXPECT_EQ(job.dialogs, 1);
    EXPECT_TRUE(job.pages.isEmpty());
    job.dialogAnswer = true;
    printer.Print();
    EXPECT_EQ(job.texts(), QStringList{"x"});
}

TEST_F(Printer, ThePayrollLoopPrintsEveryEmployee)
{
    // The loop of the payroll menu over qCalcul, with a layout that lists qCalcul too.
    write(layout(item("db='qCalcul' campdb='nume'") + item("formula='SUM(~qCalcul.v~)'")
                 + "<i tip='repetitiv' pozx='10' pozy='50' lungime='50' latime='6' db='qCalcul' campdb='v' "
                   "aliniereorizontala='stanga' aliniereverticala='sus'/>"));
    // The loop and Print move the same cursor: SUM over the column and the repeated item both run
    // through qCalcul. If Print did not put the record back, the loop would stop early after the
    // first page.
    for (calcul.first(); !calcul.eof(); calcul.next())
        printer.Print();
    ASSERT_EQ(job.pages.size(), 3);
    EXPECT_EQ(job.pages[0].texts.first().text, "Popescu");
    EXPECT_EQ(job.pages[2].texts.first().text, "Ionescu");
}

// Each variable is listed once, in order of first use. A name ends at a digit, so $x1 gives x, and
// $0FF gives none.
TEST(LayoutFormula, VariableNamesAndReferenceSpans)
{
    EXPECT_EQ(layoutVariableNames("$a + $b_c * $a - $0FF + $x1"), (QStringList{"a", "b_c", "x"}));
    EXPECT_EQ(layoutVariableNames("$"), QStringList{});
    MemoryDataset d("q", {"f", "n"}, {{"t", "-1"}}, {"n"});
    const QList<LayoutDataset *> sets{&d};
    // Outside quotes a text gets quotes and a number gets brackets. Inside quotes, as in the next
    // check, only the bare value goes in, since the string is already open.
    EXPECT_EQ(insertReferences("`q.f` @ `q.n`", sets), "'t' @ (-1)");
    EXPECT_EQ(insertReferences("\"`q.f`\" @ '~q.n~'", sets), "\"t\" @ '-1'");
    EXPECT_EQ(insertReferences("`nope.f`", sets), "'nope nu exista'");
    // A lone backquote counts as a reference with no name, and the text after it is kept.
    EXPECT_EQ(insertReferences("1 ` 2", {}), "1 ' nu exista' 2");
}

TEST_F(Printer, TheLayoutIsParsedAgainWhenItsFileChanges)
{
    // A file of the same size written again at once: the printer sees the new text.
    EXPECT_EQ(print("<r><l implicit='1'><g>" + item("text='A'") + "</g></l></r>"), QStringList{"A"});
    job.pages.clear();
    EXPECT_EQ(print("<r><l implicit='1'><g>" + item("text='B'") + "</g></l></r>"), QStringList{"B"});
    job.pages.clear();
    // Printing again with the file untouched must give the same result as the print before.
    printer.Print();
    EXPECT_EQ(job.texts(), QStringList{"B"});
    // Once the file is gone, the layout parsed earlier must not be printed in its place.
    QFile::remove(printer.XMLDataFile);
    job.pages.clear();
    printer.Print();
    EXPECT_TRUE(job.pages.isEmpty());
    EXPECT_EQ(boxes.texts(), QStringList{"Nu exista fisierul " + printer.XMLDataFile});
}

TEST(LayoutFormula, ReferencesAsValuesComputeAsTheirLiterals)
{
    // Each formula computes to the same with its references as values as with their literals;
    // where a literal would join its neighbours the reference stays a literal.
    MemoryDataset d("q", {"s", "n", "m", "e", "b", "x"}, {{"O'Brien", "1234.5", "-7", "", "abc", "1E20"}},
                    {"n", "m", "e", "x"});
    const QList<LayoutDataset *> sets{&d};
    // The count is 0 where the reference touches a neighbour, as in 1`q.n` or `q.n`5, or stands
    // inside quotes, and also for a tilde reference and an unknown dataset.
    const struct {
        const char *formula;
        int values; // how many references become values
    } cases[] = {
        {"`q.s` @ '!'", 1}, {"`q.n` * 2", 1}, {"`q.m` * -`q.m`", 2}, {"2 ^ `q.m`", 1}, {"`q.e` + 1", 1},
        {"FORMAT('#,##0.00', `q.n`)", 1}, {"'x`q.s`y'", 0}, {"1`q.n`", 0}, {"`q.n`5", 0}, {"`q.b`#65", 0},
        {"'a'`q.b`", 0}, {"ABS `q.m`", 1}, {"`q.x` / 1E10", 1}, {"$v := `q.n`", 1}, {"~q.n~ + 1", 0},
        {"SUM(`q.n`, `q.m`, `q.e`)", 3}, {"`q.n`.5", 0}, {"`nope.f` @ 'x'", 0},
    };
    for (const auto &c : cases) {
        const QString formula = QString::fromUtf8(c.formula);
        const FormulaWithValues v = referencesAsValues(formula, sets);
        ASSERT_TRUE(v.usable) << c.formula;
        EXPECT_EQ(v.names.size(), c.values) << c.formula;
        // Two separate objects, so that a variable set by one form, such as $v, cannot influence
        // the other.
        zv::formula::TArtFormula literal, withValues;
        const QString literalText = insertReferences(formula, sets);
        QString expected, got;
        try {
            expected = literal.ComputeStr(literalText);
        } catch (const std::exception &) {
            expected = QStringLiteral("(error)");
        }
        try {
            if (!withValues.Test(v.text, int(v.names.size()), v.names))
                got = QStringLiteral("(error)"); // the printer then takes the literal text
            else
                got = withValues.ComputeStr(v.text, int(v.names.size()), v.names, v.values);
        } catch (const std::exception &) {
            got = QStringLiteral("(error)");
        }
        // Only a value form that computes is compared. If it gives a result where the literal form
        // failed, the check fails, because expected is then "(error)".
        if (got != QStringLiteral("(error)")) {
            EXPECT_EQ(got, expected) << c.formula;
        }
    }
    // A formula that holds the values' own names keeps its literals.
    EXPECT_FALSE(referencesAsValues("_zvval0 + `q.n`", sets).usable);
}

// The tags are balanced, so the 40000 levels are well-formed XML and depth alone is the reason for
// refusal. The shallow layout afterwards shows that ordinary nesting still parses.
TEST(LayoutDocument, ALayoutNestedDeeperThanTheLimitIsRefused)
{
    QByteArray xml;
    for (int i = 0; i < 40000; ++i)
        xml += "<linie>";
    for (int i = 0; i < 40000; ++i)
        xml += "</linie>";
    EXPECT_EQ(zv::layoutprint::parseLayout(xml), nullptr);
    EXPECT_NE(zv::layoutprint::parseLayout("<fluturas><linie><text/></linie></fluturas>"), nullptr);
}
