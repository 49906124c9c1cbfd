// The payroll runs as the program puts them together, offscreen over the data modules: the advance
// editor following the personnel file's real employee scroll (making a missing pay row), its start
// on the employee of the actions menu, and the payslips button printing on pre-printed forms
// through the payslip module after the question.
#include "../payrollfixture.h"

#include <payrollprogram.h>
#include <tfactualizareavans.h>
#include <tflichidare.h>
#include <uceresalariat.h>
#include <uintrebare.h>
#include <checklist.h>

#include <program/personnelprogram.h>
#include <program/personnelwiring.h>
#include <programparts.h>
#include <forms/tfmeniupersonal.h>
#include <timesheetprogram.h>
#include <timesheetwiring.h>
#include <uviramente.h>
#include <dbftable.h>

#include <pagecanvas.h>
#include <tdmfluturas.h>

#include <messageboxes.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace zv::payroll;

namespace {

/// The pages of every job the program asked for, kept when the job ends.
class Pagini : public zv::layoutprint::RecordingPrintJob {
public:
    explicit Pagini(QList<Page> &into) : m_into(into) {}
    // The code that asked for the job owns it and may end it at once, so the pages are saved as it
    // dies. The base's page list is still alive here, because a base class is destroyed after the
    // derived destructor's body.
    ~Pagini() override { m_into += pages; }

private:
    // A reference into the test's own list, which therefore has to outlive the jobs that were
    // handed out.
    QList<Page> &m_into;
};

// The fixture works in two stages. SetUp only writes rows, and a test calls start() once its own
// extra rows are in place, so that the data modules open over the complete data.
class PayrollProgramTest : public zv::test::PayrollTest {
protected:
    // Leaves January 2011 with two sections: PRODUCTIE with ANA, DAN and FARA, and BIROURI with
    // ION. FARA is inserted by hand into personal alone, which is what leaves him without a row in
    // salarizare.
    void SetUp() override
    {
        PayrollTest::SetUp();
        parametri(1, 2011);
        productie = sectie(QStringLiteral("PRODUCTIE"));
        birouri = sectie(QStringLiteral("BIROURI"));
        ana = angajat(productie, QStringLiteral("ANA"), 2000);
        dan = angajat(productie, QStringLiteral("DAN"), 2500);
        angajat(birouri, QStringLiteral("ION"), 1800);
        // hired this month: no pay row yet
        fara = db().scalar(QStringLiteral("insert into personal (idsectie, nume, prenume, marca) values ($1, 'FARA', 'ION', '999')"
                                          " returning id"),
                           {productie})
                   .toInt();
    }
    // The programs were built on *dm and *extra, so they are released here, before the base
    // fixture's teardown. Left to the members' own destructors they would go after it. Payroll
    // goes before the owner widget its forms were given, and the globals are cleared so that no
    // later test sees a stale pointer.
    void TearDown() override
    {
        payroll.reset();
        owner.reset();
        timesheet.reset();
        parts.reset();
        personnel.reset();
        ::dm = nullptr;
        ::extra_dm = nullptr;
        PayrollTest::TearDown();
    }

    // Call it after a test's own inserts and before any use of dm, extra or payroll. The globals
    // are set before the programs are built, and the personnel and timesheet parts are registered
    // before createForms, which receives them.
    void start()
    {
        deschide();
        // the timesheet's sick-leave and attendance forms reach the data modules through the globals
        ::dm = dm.get();
        ::extra_dm = extra.get();
        personnel = std::make_unique<zv::personnel::PersonnelProgram>(*dm, *extra);
        timesheet = std::make_unique<zv::timesheet::TimesheetProgram>(*dm, *extra);
        payroll = std::make_unique<PayrollProgram>(*dm, *extra);
        owner = std::make_unique<QWidget>();
        parts = std::make_unique<zv::core::ProgramParts>();
        zv::personnel::registerPersonnel(*parts, *personnel, *dm);
        zv::timesheet::registerTimesheet(*parts, *timesheet);
        payroll->createForms(owner.get(), *parts, [] {});
    }

    std::unique_ptr<zv::core::ProgramParts> parts;
    // Joins the advances of all the employee's January rows, so one comparison checks both value
    // and row count: "450" means a single row, while a duplicate would give something like
    // "450,0". With no pay row string_agg yields null, which does not read as "0".
    QString avans(int idpers)
    {
        return db().scalar(QStringLiteral("select string_agg(avans::text, ',') from salarizare where idpers = $1 and luna = 1 and anul = 2011"),
                           {idpers})
            .toString();
    }
    // Selecting first makes the typed keys replace the value on show instead of adding to it. Key
    // events are sent, rather than the text being set, so the edit reacts as it does to a clerk's
    // typing.
    static void scrie(QLineEdit *e, const char *text)
    {
        e->selectAll();
        QTest::keyClicks(e, QString::fromLatin1(text));
    }

    int productie = 0, birouri = 0, ana = 0, dan = 0, fara = 0;
    std::unique_ptr<zv::personnel::PersonnelProgram> personnel;
    std::unique_ptr<zv::timesheet::TimesheetProgram> timesheet;
    std::unique_ptr<PayrollProgram> payroll;
    std::unique_ptr<QWidget> owner;
    // Answers are queued with answer() before the call that asks, and shown() keeps the boxes that
    // came up. An empty shown() at the end of a test thus proves that no question or error
    // appeared on the way.
    zv::ui::ScriptedMessageBoxes boxes;
    // Holds a pointer to boxes, so it has to stay declared after it: members are built in order of
    // declaration and destroyed in reverse.
    zv::ui::ScopedMessageBoxes scoped{&boxes};
};

// The editor has no employee of its own here: it goes where tPersonal goes. The test moves that
// table from DAN to FARA while the editor is open, and types only after the move.
TEST_F(PayrollProgramTest, TheAdvanceEditorFollowsTheEmployeeScrollAndMakesAMissingPayRow)
{
    start();
    TfActualizareAvans *editor = payroll->actualizareAvans();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(dm->tPersonal.locate(QStringLiteral("id"), dan));
    qlonglong first = 0, moved = 0;
    // Queued before execBrowsing, which blocks until the editor closes. The zero timer fires once
    // the editor's event loop runs, so this body plays the clerk. The locals captured by reference
    // stay alive, since the test function is still waiting in that call.
    QTimer::singleShot(0, editor, [&] {
        editor->activateWindow();
        QApplication::processEvents();
        first = dm->tSalarizare[QStringLiteral("idpers")].asLargeInt();
        // the clerk moves to the new employee: his pay row is made and the editor stands on it
        ASSERT_TRUE(dm->tPersonal.locate(QStringLiteral("id"), fara));
        // Nothing in the test touches tSalarizare itself. It reaches FARA's row purely as a result
        // of the move in tPersonal, and that row did not exist a moment earlier.
        moved = dm->tSalarizare[QStringLiteral("idpers")].asLargeInt();
        // Opened for browsing, the editor has to be switched to editing before anything is typed.
        // The test of the actions menu skips this step because the editor opens there already
        // editing.
        editor->ModEditare(true);
        scrie(editor->DBEdit1, "450");
        scrie(editor->DBEdit3, "400");
        // b2Click stores what was typed, and reject then closes the editor and lets execBrowsing
        // return. The values checked below come from the database, so they show that closing this
        // way does not undo the save.
        editor->b2Click();
        editor->reject();
    });
    editor->execBrowsing();
    EXPECT_EQ(first, dan);
    EXPECT_EQ(moved, fara);
    // The text without a comma also shows that the move made exactly one pay row for FARA.
    EXPECT_EQ(avans(fara), "450");
    EXPECT_EQ(db().scalar(QStringLiteral("select cardavans::text from salarizare where idpers = $1"), {fara}).toString(), "400");
    // DAN was the employee on show at the start, so his untouched 0 proves that the typed sum
    // followed the scroll and did not land on the first row.
    EXPECT_EQ(avans(dan), "0");
    EXPECT_EQ(avans(ana), "0");
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(" | ").toStdString();
}

// The same editor reached by the other route: the menu acts on the employee tPersonal stands on,
// and opens the editor directly in editing, with his name in the caption. FARA is used again, so
// his pay row has to be made on this route too.
TEST_F(PayrollProgramTest, FromTheActionsMenuTheEditorStartsOnItsEmployee)
{
    start();
    dm->dreptSalarizare = true; // the right the menu asks for its advances
    TfActualizareAvans *editor = payroll->actualizareAvans();
    ASSERT_TRUE(dm->tPersonal.locate(QStringLiteral("id"), fara));
    bool editing = false;
    QString caption;
    // Starts at a value no employee's id has, so the check below fails if the timer's body did not
    // run.
    qlonglong row = -1;
    QTimer::singleShot(0, editor, [&] {
        editor->activateWindow();
        QApplication::processEvents();
        editing = editor->editing();
        caption = editor->windowTitle();
        row = dm->tSalarizare[QStringLiteral("idpers")].asLargeInt();
        scrie(editor->DBEdit1, "300");
        editor->b2Click();
        editor->reject();
    });
    // The entry is looked up by its caption, ampersand included, so the test does not depend on
    // the order of the menu. The call returns only after the timer's body has closed the editor.
    personnel->actionsMenu()->run(zv::personnel::TfMeniuPersonal::actions().indexOf(QStringLiteral("&Avans")));
    EXPECT_TRUE(editing);
    EXPECT_EQ(caption, "Avans pentru : FARA ION");
    EXPECT_EQ(row, fara);
    EXPECT_EQ(avans(fara), "300");
    EXPECT_EQ(avans(ana), "0");
    EXPECT_EQ(avans(dan), "0");
    // The start on a given employee lasts for one opening. After it the flag is off, the personnel
    // table still stands on FARA, and no filter is left that would hide the other employees from
    // the next screen.
    EXPECT_FALSE(editor->startsOnEmployee());
    EXPECT_EQ(dm->tPersonal[QStringLiteral("id")].asLargeInt(), fara);
    EXPECT_FALSE(dm->tPersonal.filtered());
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(" | ").toStdString();
}

TEST_F(PayrollProgramTest, ThePayslipsButtonPrintsOnFormsAfterTheQuestion)
{
    QTemporaryDir dir;
    const QString layout = dir.filePath(QStringLiteral("fluturas.xml"));
    QFile f(layout);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Four fields at heights 10, 20, 30 and 40: the company's name, the section, the employee and
    // his gross. The checks on texts[0] to texts[3] rely on this order.
    f.write("<r><l implicit='1'><g>"
            "<i tip='static' pozx='10' pozy='10' lungime='100' latime='5' db='NumeFirma' campdb='numefirma'"
            " aliniereorizontala='stanga' aliniereverticala='sus'/>"
            "<i tip='static' pozx='10' pozy='20' lungime='100' latime='5' db='Sectii' campdb='denumire'"
            " aliniereorizontala='stanga' aliniereverticala='sus'/>"
            "<i tip='static' pozx='10' pozy='30' lungime='100' latime='5' db='qCalcul' campdb='nume'"
            " aliniereorizontala='stanga' aliniereverticala='sus'/>"
            "<i tip='static' pozx='10' pozy='40' lungime='100' latime='5' db='qCalcul' campdb='salbrut'"
            " aliniereorizontala='stanga' aliniereverticala='sus'/>"
            "</g></l></r>");
    f.close();
    // Gives FARA a pay row, so that PRODUCTIE has three employees to print. It has to be written
    // before start() opens the data modules.
    db().exec(QStringLiteral("insert into salarizare (idpers, luna, anul, tarifar, orelucrate) values ($1, 1, 2011, 1000, 168)"), {fara});
    start();
    zv::layoutprint::TdmFluturas fluturas(&dm->db);
    fluturas.fluturas.XMLDataFile = layout;
    QList<zv::layoutprint::RecordingPrintJob::Page> pages;
    int jobs = 0;
    // Called when a print job is needed, so the counter tells how many were started. Each job gets
    // its own recorder, and all of them add their pages to the same list.
    payroll->formsPrintJob = [&]() -> std::unique_ptr<zv::layoutprint::PrintJob> {
        ++jobs;
        return std::make_unique<Pagini>(pages);
    };
    const auto fluturasi = payroll->lichidare()->services().fluturasi;
    ASSERT_TRUE(fluturasi);

    // Without the payslip module, or with the option off, nothing is asked.
    dm->fluturasImprimat = true;
    // The option is on but no module has been set yet. The next call turns this round, with the
    // module set and the option off: both conditions are needed before the question is asked.
    fluturasi({productie});
    dm->fluturasImprimat = false;
    payroll->setPayslipModule(&fluturas);
    fluturasi({productie});
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(jobs, 0);

    // OK for the first section, Cancel for the second: one page per employee of the first.
    dm->fluturasImprimat = true;
    // The answers are used in the order of the sections, so Ok belongs to PRODUCTIE and Cancel to
    // BIROURI. The question comes once per section, which gives two boxes but a single job.
    boxes.answer(zv::ui::Answer::Ok);
    boxes.answer(zv::ui::Answer::Cancel);
    fluturasi({productie, birouri});
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[0].title, "ATENTIE!");
    EXPECT_EQ(boxes.shown()[0].text, "Listati in format autoimprimat. Imprimanat este pregatita?");
    EXPECT_EQ(jobs, 1);
    // The fixture's own calculated rows serve as the expected values. Page i is compared with row
    // i, so the order of the employees is checked along with their number.
    const QList<QMap<QString, QString>> rows = randuri(productie);
    ASSERT_EQ(rows.size(), 3);
    ASSERT_EQ(pages.size(), rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        QStringList texts;
        for (const auto &d : pages[i].texts)
            texts << d.text;
        // A fatal check, because the lines below index the list up to 3.
        ASSERT_EQ(texts.size(), 4) << texts.join(" | ").toStdString();
        EXPECT_EQ(texts[0], "ALFA");
        EXPECT_EQ(texts[1], "PRODUCTIE");
        EXPECT_EQ(texts[2], rows[i].value("nume"));
        // Compared as numbers, since the printed text and the fixture's text may write the same
        // sum with different decimals.
        EXPECT_DOUBLE_EQ(texts[3].toDouble(), rows[i].value("salbrut").toDouble()) << texts[3].toStdString();
        EXPECT_TRUE(pages[i].ended);
    }
    // Both calculation queries, the payslip module's and the program's own, have to be closed
    // again once the printing ends.
    EXPECT_FALSE(fluturas.qCalcul->isActive());
    EXPECT_FALSE(extra->qCalcul.isActive());
}


/// The month's salary type and the customer switches, as the company opening leaves them.
void tipLuna(Tdm &dm, zv::db::PgConnection &c, int tip)
{
    // The table was opened by start() and still holds the old type, so the update is followed by a
    // reopening. The locate then puts it back on January 2011, the month the tests work in.
    c.exec(QStringLiteral("update parametri set tipsalarizare = $1 where luna = 1 and anul = 2011"), {tip});
    dm.tParametrii.close();
    dm.tParametrii.open();
    dm.tParametrii.locate(QStringLiteral("luna;anul"), {1, 2011});
}

TEST_F(PayrollProgramTest, TheSheetButtonPrintsTheSheetOfTheLayoutWithTheInspectorateCopyOrTheCashDeskList)
{
    start();
    QStringList names;
    const zv::reports::ArataRaportFn pdfs = arata(QStringLiteral("lichidare"));
    // Notes the report's name, then passes it on to the fixture's function, which puts the output
    // into printed. The two lists therefore grow together, and names[i] belongs to printed[i].
    payroll->arataRaport = [&](zv::report::Report &r) {
        names << r.name();
        pdfs(r);
    };
    const LichidareServices &s = payroll->lichidare()->services();
    ASSERT_TRUE(s.statPlata && s.listaPlata && s.alegeDocument);

    // the standard sheets of the two sections, then the grand total; the inspectorate's copy asked
    // once for the run (the company's code "22" is long enough)
    boxes.answer(zv::ui::Answer::Yes);
    s.statPlata({productie, birouri});
    EXPECT_EQ(names, (QStringList{"qrStatLichidare", "qrStatLichidare", "qrStatLichidareTotal"}));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, "          Listare stat pentru ITM ?");
    ASSERT_EQ(printed.size(), 3);
    EXPECT_TRUE(tot(printed[0]).contains("cod ITM 22")) << tot(printed[0]).toStdString();
    EXPECT_TRUE(tot(printed[1]).contains("cod ITM 22"));

    // with the university variant, the A3 sheet alone; No leaves the copy out
    names.clear();
    printed.clear();
    boxes.clear();
    dm->tolvina = true;
    boxes.answer(zv::ui::Answer::No);
    // A single section, and no grand total after it. The standard layout differs here: further
    // down, BIROURI alone still gets its qrStatLichidareTotal.
    s.statPlata({productie});
    EXPECT_EQ(names, QStringList{"qrStatLichidareUnivA3"});
    EXPECT_EQ(boxes.shown().size(), 1);
    ASSERT_EQ(printed.size(), 1);
    EXPECT_FALSE(tot(printed[0]).contains("cod ITM"));

    // a code of one character: nothing is asked
    db().exec(QStringLiteral("update public.scheme_zovirav set coditm = '2'"));
    // The company's row was read before the update, so the table is reopened and placed on the
    // company again. Without this the old two-character code would still be in force and the
    // question would come up.
    dm->tMonitor.close();
    dm->tMonitor.open();
    ASSERT_TRUE(dm->tMonitor.locate(QStringLiteral("nume"), QStringLiteral("zovirav0001")));
    names.clear();
    printed.clear();
    boxes.clear();
    dm->tolvina = false;
    s.statPlata({birouri});
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(names, (QStringList{"qrStatLichidare", "qrStatLichidareTotal"}));

    // the cash-desk list: everyone here is paid in cash; an empty one still totals 0
    names.clear();
    printed.clear();
    s.listaPlata({productie});
    EXPECT_EQ(names, QStringList{"qrListaPlata"});
    ASSERT_EQ(printed.size(), 1);
    const QString lista = tot(printed[0]);
    EXPECT_TRUE(lista.contains("LISTA PLATA CASIERIE")) << lista.toStdString();
    EXPECT_TRUE(lista.contains("ANA ION"));
    EXPECT_TRUE(lista.contains("DAN ION"));
    EXPECT_FALSE(lista.contains("ION ION")); // of the other section
    printed.clear();
    const int goala = sectie(QStringLiteral("GOALA"));
    // The section was added after start() had opened the table, so it is reopened to make the new
    // row known.
    dm->tSectii.close();
    dm->tSectii.open();
    s.listaPlata({goala});
    ASSERT_EQ(printed.size(), 1);
    EXPECT_TRUE(tot(printed[0]).contains("Total general 0")) << tot(printed[0]).toStdString();
    EXPECT_FALSE(dm->qManevra.isActive());
}

TEST_F(PayrollProgramTest, ThePayslipsAndTheSummaryFollowTheMonthsLayout)
{
    start();
    QStringList names;
    // Keeps the names and renders nothing, as this test is about which report is chosen, not what
    // it prints.
    payroll->arataRaport = [&](zv::report::Report &r) { names << r.name(); };
    const LichidareServices &s = payroll->lichidare()->services();
    // With type 0 tolvina alone decides, and vistrel changes nothing. With type 3 it is the
    // reverse: vistrel picks the layout and tolvina has no effect. The rows with both kinds of
    // switches pin this down.
    const struct {
        int tip;
        bool tolvina, vistrel;
        QStringList expected;
    } cases[] = {
        {0, false, false, {"qrFluturasLichidare"}},
        {0, true, false, {"qrFluturasLichidateUniv"}},
        {0, true, true, {"qrFluturasLichidateUniv"}},
        // the table-driven layouts, once per section
        {3, false, false, {"qrFlutKerlado", "qrFlutKerlado"}},
        {3, true, false, {"qrFlutKerlado", "qrFlutKerlado"}},
        {3, false, true, {"qrFlutVistrel", "qrFlutVistrel"}},
    };
    for (const auto &c : cases) {
        tipLuna(*dm, db(), c.tip);
        dm->tolvina = c.tolvina;
        dm->vistrel = c.vistrel;
        names.clear();
        // Two sections are passed on purpose. With a single one the employee picker comes into
        // play, which has its own test below.
        s.fluturasi({productie, birouri});
        // A row that lists one name stands for that report printed for both sections, so
        // {"qrFluturasLichidare"} is expected as two equal names.
        const QStringList expected = c.expected.size() == 1 ? QStringList{c.expected[0], c.expected[0]} : c.expected;
        EXPECT_EQ(names, expected) << c.tip << c.tolvina << c.vistrel;
    }
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(" | ").toStdString();
}

TEST_F(PayrollProgramTest, OneSectionsPayslipsAreThoseOfTheEmployeesPickedInBothLayouts)
{
    start();
    // The picker is reached through this global, which start() does not fill. It is deleted and
    // set back to null at the end of the test, before the teardown destroys its parent; deleting a
    // child first also takes it off the parent's list.
    fCereSalariat = new TfCereSalariat(owner.get());
    QStringList names;
    const zv::reports::ArataRaportFn pdfs = arata(QStringLiteral("fluturas"));
    payroll->arataRaport = [&](zv::report::Report &r) {
        names << r.name();
        pdfs(r);
    };
    const LichidareServices &s = payroll->lichidare()->services();
    // the picker lists the section's employees; the clerk checks DAN alone, or gives up
    QStringList listed;
    // Has to be called before fluturasi, which blocks while the picker is open. The choice is
    // captured by value because the timer's body runs after pick has returned; an empty one means
    // the clerk gives up.
    const auto pick = [&](std::optional<QString> who) {
        QTimer::singleShot(0, owner.get(), [&listed, who] {
            auto *picker = qobject_cast<TfCereSalariat *>(QApplication::activeModalWidget());
            if (!picker)
                return;
            listed.clear();
            for (int i = 0; i < picker->jclb->count(); ++i)
                listed << picker->jclb->item(i)->text();
            if (!who) {
                picker->reject();
                return;
            }
            for (int i = 0; i < picker->jclb->count(); ++i)
                if (picker->jclb->item(i)->text() == *who)
                    picker->jclb->item(i)->setCheckState(Qt::Checked);
            picker->accept();
        });
    };
    const struct { bool tolvina; const char *report; } layouts[] = {{false, "qrFluturasLichidare"}, {true, "qrFluturasLichidateUniv"}};
    for (const auto &l : layouts) {
        SCOPED_TRACE(l.report);
        dm->tolvina = l.tolvina;
        names.clear();
        printed.clear();
        pick(QStringLiteral("DAN ION"));
        s.fluturasi({productie});
        // FARA is offered although he has no pay row for the month, so the list follows the
        // section's personnel and not the pay sheet.
        EXPECT_EQ(listed, (QStringList{"ANA ION", "DAN ION", "FARA ION"}));
        ASSERT_EQ(names, QStringList{QString::fromLatin1(l.report)});
        const QString text = tot(printed[0]);
        EXPECT_TRUE(text.contains("DAN ION")) << text.toStdString();
        EXPECT_FALSE(text.contains("ANA ION")) << text.toStdString();
        // Picking DAN must not leave the personnel table narrowed to him, neither after printing
        // nor after giving up.
        EXPECT_FALSE(dm->tPersonal.filtered());
        // given up: nothing printed
        names.clear();
        pick(std::nullopt);
        s.fluturasi({productie});
        EXPECT_TRUE(names.isEmpty());
        EXPECT_FALSE(dm->tPersonal.filtered());
        // two sections: no picker, everyone
        listed.clear();
        names.clear();
        s.fluturasi({productie, birouri});
        EXPECT_TRUE(listed.isEmpty());
        EXPECT_EQ(names.size(), 2);
    }
    delete fCereSalariat;
    fCereSalariat = nullptr;
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(" | ").toStdString();
}

TEST_F(PayrollProgramTest, ThePayrollSummaryOffersTheWorkPointsAndTheBonusSummaryDoesNot)
{
    // The work point is tied to PRODUCTIE before start(), so the tables open with the link in
    // place.
    const int punct = db().scalar(QStringLiteral("insert into punctelucru (denumire) values ('SURSA BUGET') returning id")).toInt();
    db().exec(QStringLiteral("update sectii set id_punctlucru = $1 where id = $2"), {punct, productie});
    start();
    QStringList names;
    const zv::reports::ArataRaportFn pdfs = arata(QStringLiteral("centralizator"));
    payroll->arataRaport = [&](zv::report::Report &r) {
        names << r.name();
        pdfs(r);
    };
    const LichidareServices &s = payroll->lichidare()->services();
    // the clerk takes a choice by its index (none: gives up once the choices are seen)
    QStringList offered;
    // Queued ahead of the call that opens the question, like the picker above. The items are
    // copied before the dialog closes, so they can be checked even when the clerk gives up.
    const auto choose = [&](std::optional<int> index) {
        QTimer::singleShot(0, owner.get(), [&offered, index] {
            auto *d = qobject_cast<TfIntrebare *>(QApplication::activeModalWidget());
            if (!d)
                return;
            offered = d->items();
            if (!index) {
                d->reject();
                return;
            }
            d->setIndex(*index);
            d->accept();
        });
    };
    // Counted from 0, so this is the fourth choice, the one by work points. The summary then
    // carries the point's name SURSA BUGET in place of the section's name PRODUCTIE.
    choose(3);
    s.centralizatorState();
    ASSERT_EQ(offered.size(), 5);
    EXPECT_EQ(offered[3], "Centralizator pe pun&cte de lucru/surse de finantare");
    ASSERT_EQ(names, QStringList{"qrCentralizatorLichidare"});
    const QString text = tot(printed[0]);
    EXPECT_TRUE(text.contains("SURSA BUGET")) << text.toStdString();
    EXPECT_FALSE(text.contains("PRODUCTIE")) << text.toStdString();
    // the fifth choice is no kind of this summary
    names.clear();
    choose(4);
    s.centralizatorState();
    EXPECT_TRUE(names.isEmpty());

    // the bonus summary offers the first three
    offered.clear();
    choose(std::nullopt);
    s.centralizatorSporuri();
    EXPECT_EQ(offered.size(), 3);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(" | ").toStdString();
}

TEST_F(PayrollProgramTest, TheTransfersScreensButtonsAreWired)
{
    start();
    zv::budget::TfViramente *v = payroll->viramente();
    ASSERT_NE(v, nullptr);
    // the D112 window, the recapitulation, the save; the listing after "Calculeaza!"
    EXPECT_TRUE(v->JvXPButton1->isEnabled());
    EXPECT_TRUE(v->j4->isEnabled());
    EXPECT_TRUE(v->JvXPButton2->isEnabled());
    EXPECT_TRUE(bool(v->arataCalculNumarMediu));

    QStringList names;
    const zv::reports::ArataRaportFn pdfs = arata(QStringLiteral("viramente"));
    payroll->arataRaport = [&](zv::report::Report &r) {
        names << r.name();
        pdfs(r);
    };
    zv::budget::NumarMediu n;
    // Index 0 is the first of the month, so the 12.5 at index 1 has to come out beside day 2.
    for (int i = 0; i < 31; ++i)
        n.peZi[size_t(i)] = zv::rtl::Decimal::fromString(i == 1 ? QStringLiteral("12.5") : QStringLiteral("13"));
    // The average goes in as ready text and is printed as given: the mean of these 31 values would
    // be 402.5 / 31 = 12.984, not the 12.968 looked for below.
    v->arataCalculNumarMediu(n, QStringLiteral("ianuarie 2011"), QStringLiteral("  12.968"));
    ASSERT_EQ(names, QStringList{"qrCalculNumarMediu"});
    ASSERT_EQ(printed.size(), 1);
    const QString listare = tot(printed[0]);
    EXPECT_TRUE(listare.contains("Desfasurator calcul numar mediu angajati")) << listare.toStdString();
    EXPECT_TRUE(listare.contains("ianuarie 2011"));
    EXPECT_TRUE(listare.contains("1 Sambata 13")) << listare.toStdString(); // 1 January 2011
    EXPECT_TRUE(listare.contains("2 Duminica 12.5"));
    // Thirty days after a Saturday is four weeks and two days, hence Monday. This also checks that
    // the last of the 31 values is printed.
    EXPECT_TRUE(listare.contains("31 Luni 13"));
    EXPECT_TRUE(listare.contains("Numar mediu 12.968"));

    // the recapitulation of the company: preset 0
    names.clear();
    printed.clear();
    v->show();
    QApplication::processEvents();
    v->j4->click();
    v->hide();
    ASSERT_EQ(names, QStringList{"qrRecapitulatie"}) << boxes.texts().join(" | ").toStdString();
    ASSERT_EQ(printed.size(), 1);
    const QString recap = tot(printed[0]);
    EXPECT_TRUE(recap.contains("Situatie recapitulativa")) << recap.toStdString();
    EXPECT_TRUE(recap.contains("Ianuarie - 2011"));
    EXPECT_TRUE(recap.contains("Rest plata"));
    EXPECT_FALSE(extra->qRecapitulatie.isActive());
}

} // namespace
