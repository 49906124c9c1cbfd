/*
 * Drives the employee record window as a clerk would, with keys, clicks and focus moves, and
 * checks both its controls and the rows that reach PostgreSQL. The fixture connects the data
 * modules to a seeded company; a test then calls `open`, which writes the month's parameters,
 * opens the datasets and only then builds the window. The window works through the data modules'
 * own connection while the tests seed and check through the fixture's, so a check by SQL sees
 * saved data only. Rows the window must find at its start go in before `open`.
 */
#include "companyfixture.h"
#include "../core/data/companyschema.h"

#include <personnelevents.h>
#include <forms/tfcoasigurati.h>
#include <forms/tfpersonal.h>

#include <define.h>
#include <udm.h>
#include <uextra_dm.h>
#include <unav.h>
#include <vextorgrid.h>

#include <dataset.h>
#include <messageboxes.h>

#include <QApplication>
#include <QPointer>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QScrollArea>

#include <functional>

#include <dateedit.h>
#include <zanboautocompletitionedit.h>
#include <formfit.h>

using namespace zv::personnel;
using zv::core::Company;
using zv::data::DataSet;
using zv::data::DataSetState;

namespace {

// The record is the form in front while it is on screen (or before it first shows).
class Front : public FormContext {
public:
    // The condition before `?` is one group: the name is given when there is no window, when it is
    // visible, or while `shown` is false. Once `open` has set `shown`, a window not yet shown or
    // already closed gives an empty name.
    QString activeForm() const override
    {
        return !form || form->isVisible() || !shown ? QStringLiteral("TfPersonal") : QString();
    }
    // Goes null by itself when the window is deleted, so `activeForm` follows no dead pointer
    // after a test resets `form`.
    QPointer<QWidget> form;
    bool shown = false;
};

// The employee record over the program's data modules, on a company of January 2011.
class EmployeeRecordForm : public zv::test::CompanyTest {
protected:
    static void SetUpTestSuite()
    {
        CompanyTest::SetUpTestSuite();
        for (const QString &t : {schemaseed::schemeZoviravText(), schemaseed::corText()})
            db().tryExec(t);
    }

    // Leaves the data modules connected but their datasets closed: the parameters and the test's
    // own rows are still to be written, and `open` reads them.
    void SetUp() override
    {
        CompanyTest::SetUp();
        dm = std::make_unique<Tdm>(dir.path());
        ASSERT_TRUE(dm->db.open(database().settings()));
        // The search path belongs to the session, so it holds for this connection and not for the
        // fixture's `db()`. Unqualified names are looked up in the company's schema first, then in
        // public.
        dm->db.exec(QStringLiteral("set search_path to zovirav0001, public"));
        dm->schema = QStringLiteral("zovirav0001.");
        dm->anul = 2011;
        dm->luna = 1;
        extra = std::make_unique<Textra_dm>(*dm);
        section = addSection("PRODUCTIE");
        passive = addSection("PASIVI", 0);
        pop = addEmployee(section, "POP", "7");
        fund = db().scalar(QStringLiteral("insert into %1 (denumire) values ('CAS ALBA') returning id").arg(t("casesanatate")))
                   .toLongLong();
        // `arg` fills `%1` with the table, while `$1` and `$2` stay for the bound values, the
        // employee and the fund. Later tests compare against exactly this code and hire date.
        db().exec(QStringLiteral("update %1 set cnp = '1800101221144', dataangajarii = '2009-03-02', idcasaasigurari = $2"
                                 " where id = $1").arg(t("personal")),
                  {pop, fund});
    }

    // Takes down the users before what they use: the window and the events were built on `*dm`,
    // the window also on `extra`, and `extra` on `*dm`, so `dm` goes last.
    void TearDown() override
    {
        form.reset();
        events.reset();
        extra.reset();
        dm.reset();
    }

    // Opens the company's datasets and the form, the employees filtered to `sectionId`.
    void open(int tipsalarizare = 0, qlonglong sectionId = 0)
    {
        // Written before the datasets open, as they bring the window its salary type. It is a
        // plain insert, so a test that opens twice deletes the earlier row first.
        db().exec(QStringLiteral("insert into %1 (luna, anul, tipsalarizare) values (1, 2011, $1)").arg(t("parametri")),
                  {tipsalarizare});
        zv::test::substituteAndOpen(dm->substitution, {dm.get(), extra.get()}, QStringLiteral("zovirav0001"), 2011, 1);
        events = std::make_unique<PersonnelEvents>(*dm, [this] { return companyOfDm(); }, front, dm->formHooks);
        events->attach();
        const qlonglong s = sectionId ? sectionId : section;
        dm->tSectii.locate("id", s);
        dm->tPersonal.setFilter(QStringLiteral("idsectie = '%1'").arg(s));
        dm->tPersonal.setFiltered(true);
        TfPersonalServices services;
        services.company = [this] { return companyOfDm(); };
        services.isValidCnp = IsValidFiscalCode;
        services.actionsMenuShown = [this] { return fromActionsMenu; };
        // The test's editor is looked up at the call, so it may be set before or after `open`.
        // With none set the name comes back unchanged and no row is added, the same answer as from
        // an editor given up.
        services.selecteazaFunctie = [this](const QString &t) { return selecteazaFunctie ? selecteazaFunctie(t) : t; };
        services.selecteazaCasa = [this](const QString &t) { return selecteazaCasa ? selecteazaCasa(t) : t; };
        form = std::make_unique<TfPersonal>(*dm, extra.get(), services);
        form->prepareFunctionList();
        front.form = form.get();
        front.shown = true;
    }

    // Types the hire date and picks the health fund, both needed to save an employee.
    void typeHireDateAndFund(const char *hired = "05.01.2009")
    {
        QTest::keyClicks(form->JvDBDateTimePicker1->lineEdit(), hired);
        QTest::keyClick(form->JvDBDateTimePicker1->lineEdit(), Qt::Key_Return);
        typeFund();
    }

    void typeFund()
    {
        form->ZANBOAutoCompletitionEdit3->setFocus();
        QTest::keyClicks(form->ZANBOAutoCompletitionEdit3, "CAS ALBA");
        QTest::keyClick(form->ZANBOAutoCompletitionEdit3, Qt::Key_Return);
    }

    std::optional<Company> companyOfDm() { return Company(dm->db, QStringLiteral("zovirav0001"), dm->luna, dm->anul); }

    // Runs a query on the fixture's connection and gives its single value as text, a null as an
    // empty string. `$schema` is replaced in the text, while `$1` and the like stay for `params`.
    // Booleans joined by `concat` come out as `t` or `f`.
    QString value(const char *sql, const QVariantList &params = {})
    {
        return db().scalar(QString::fromUtf8(sql).replace("$schema", "zovirav0001"), params).toString();
    }

    // Answers the modal dependant dialog the form opens: a name typed and OK, or Esc. `meanwhile`
    // runs first, while the dialog is up.
    void answerDependant(const QString &name, std::function<void()> meanwhile = {})
    {
        // The timer fires inside the event loop of the modal dialog, so this must be called before
        // the click that opens it. Name and callback are captured by value because the function
        // has returned by then. A failed assertion ends the lambda only, not the test.
        QTimer::singleShot(0, [name, meanwhile] {
            auto *d = qobject_cast<TfCoasigurati *>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            if (meanwhile)
                meanwhile();
            // An empty name types nothing and ends the dialog at once; the return keeps OK from
            // being clicked on a dialog already closed.
            if (name.isEmpty()) {
                d->done(2);
                return;
            }
            QTest::keyClicks(d->DBEdit1, name);
            d->JvXPButton1->click();
        });
    }

    QTemporaryDir dir;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<Textra_dm> extra;
    Front front;
    std::unique_ptr<PersonnelEvents> events;
    std::unique_ptr<TfPersonal> form;
    bool fromActionsMenu = false;
    qlonglong section = 0, passive = 0, pop = 0, fund = 0;
    /// The editors of the job functions and health funds, as the record's lookups offer them a
    /// name (empty: given up).
    std::function<QString(const QString &)> selecteazaFunctie, selecteazaCasa;
};

// Opens the company once for each of four salary types. Types 0, 1 and 3 show the page of staff
// categories, type 2 the other page. Of the three with categories, only type 3 has the function
// typed into `DBEdit9` instead of chosen from the list.
TEST_F(EmployeeRecordForm, TheSalaryTypeDecidesTheStaffCategoriesAndTheFunctionControl)
{
    struct Case {
        int type;
        QStringList categories;  // empty: the integration page instead
        bool typedFunction;
    };
    const Case cases[] = {
        {0, {"Direct productiv", "Indirect productiv"}, false},
        {1, {"Personal didactic", "Personal didactic-auxiliar", "Personal executie (nedidactic)"}, false},
        {2, {}, false},
        {3, {"Personal didactic", "Personal TESA", "Personal extern", "Consultant"}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        // `open` inserts a parameters row each time; without the deletion January 2011 would have
        // two salary types.
        db().exec(QStringLiteral("delete from %1").arg(t("parametri")));
        // The window and the events go before the datasets are closed under them, and the datasets
        // are closed so that `open` reads the new parameters.
        form.reset();
        events.reset();
        for (zv::data::DataSet *d : dm->dataSets())
            d->close();
        open(c.type);
        form->show();
        if (c.categories.isEmpty()) {
            EXPECT_EQ(form->pc1->currentWidget(), form->TabSheet3);
        } else {
            EXPECT_EQ(form->pc1->currentWidget(), form->TabSheet2);
            QStringList items;
            for (int i = 0; i < form->jdbc2->count(); ++i)
                items << form->jdbc2->itemText(i);
            EXPECT_EQ(items, c.categories);
            EXPECT_EQ(form->DBEdit9->isVisibleTo(form.get()), c.typedFunction);
            EXPECT_EQ(form->ZANBOAutoCompletitionEdit1->isVisibleTo(form.get()), !c.typedFunction);
        }
        // types 1 and 2 choose among the composed list of functions
        EXPECT_EQ(form->ZANBOAutoCompletitionEdit1->GetListField(), c.type == 1 || c.type == 2 ? "varchar" : "denumire");
        form->close();
    }
    EXPECT_EQ(form->jdbc2->itemData(0).toInt(), 1);  // "Personal didactic" stored as 1
}

// Follows one new employee from browsing to the saved rows. The list and the panel are enabled in
// turn, so a clerk cannot move to another row while editing. The new row is not in the database
// until "De acord", which also creates the pay row of the month and the one in `bazacalcul`.
TEST_F(EmployeeRecordForm, BrowsingFirstThenAddingAnEmployeeSavesHimWithHisPayAndBaseRows)
{
    // While `scoped` lives, messages go to `boxes`, which records their texts and gives the
    // answers queued in it, so none waits for a click.
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scoped(&boxes);
    open();
    form->show();
    EXPECT_FALSE(form->panel->isEnabled());
    EXPECT_TRUE(form->dbg->isEnabled());

    QTest::keyClick(form->dbg, Qt::Key_Insert);  // "Adauga"
    ASSERT_EQ(dm->tPersonal.state(), DataSetState::Insert);
    EXPECT_TRUE(form->panel->isEnabled());
    EXPECT_FALSE(form->dbg->isEnabled());
    EXPECT_EQ(form->DBEdit16->text(), "8");  // the next personnel number
    EXPECT_FALSE(form->tv->isEnabled());     // main job: no income kind to choose
    QTest::keyClicks(form->DBEdit1, "ionescu");
    EXPECT_EQ(form->DBEdit1->text(), "IONESCU");
    // A control character, pasted or typed, is refused by the name's field.
    form->DBEdit1->insert(QStringLiteral("\x01X\x0b"));
    EXPECT_EQ(form->DBEdit1->text(), "IONESCU");

    // "CONSILIERI LOCALI": no unemployment contribution, insured as local councillor
    EXPECT_EQ(value("select count(*) from $schema.personal"), "1");
    form->JvDBComboBox3->setFocus();
    // Setting the index from code does not send `activated`, which Qt keeps for a user's choice,
    // so the signal is emitted by hand. The focus then moves on, as a clerk would leave the list,
    // before the results are read. Position 5 is saved as contract type 6.
    form->JvDBComboBox3->setCurrentIndex(5);
    emit form->JvDBComboBox3->activated(5);
    form->DBEdit19->setFocus();
    EXPECT_FALSE(dm->tPersonal["platestesomaj"].asBoolean());
    EXPECT_EQ(dm->tPersonal["tip_asigurat"].asInteger(), 19);
    EXPECT_EQ(form->JvDBComboBox6->currentText(), "Consilieri locali");
    typeHireDateAndFund();

    form->nav->Apasa(3);  // "De acord"
    EXPECT_EQ(boxes.texts(), QStringList{});
    EXPECT_FALSE(form->panel->isEnabled());
    const qlonglong id = dm->tPersonal["id"].asLargeInt();
    // PostgreSQL's `concat` writes a false boolean as `f`, hence the replacement in the expected
    // text.
    EXPECT_EQ(value("select concat(nume, '/', marca, '/', idsectie, '/', tip_contract, '/', platestesomaj, '/', tip_asigurat)"
                    " from $schema.personal where id = $1", {id}),
              QStringLiteral("IONESCU/8/%1/6/false/19").arg(section).replace("false", "f"));
    // With a count of 1 the sum, the `bool_or` and the minimum are the values of that single pay
    // row, so one string shows both that there is no duplicate and that the row starts at zero.
    EXPECT_EQ(value("select concat(count(*), '/', sum(tarifar), '/', bool_or(profesorconsultant), '/', min(orelucrate))"
                    " from $schema.salarizare where idpers = $1 and luna = 1 and anul = 2011", {id}),
              "1/0.00/f/0.00");
    EXPECT_EQ(value("select count(*) from $schema.bazacalcul where idpers = $1", {id}), "1");
}

// Two separate checks: one of the code itself, one for another employee who has it. Both show a
// message, and neither saves the new record.
TEST_F(EmployeeRecordForm, TheCnpIsCheckedOnEnterAndAgainstTheOtherEmployeesOnLeaving)
{
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scoped(&boxes);
    open();
    form->show();
    form->nav->Apasa(0);
    form->DBEdit3->setFocus();
    // The first twelve digits, weighted, add up to 136, and 136 mod 11 is 4: a code ending in 5 is
    // wrong, while the one ending in 4, typed next, is right.
    QTest::keyClicks(form->DBEdit3, "1800101221145");
    QTest::keyClick(form->DBEdit3, Qt::Key_Return);  // wrong check digit: a warning, the focus moves on
    EXPECT_EQ(boxes.texts(), QStringList{"CNP eronat !!!"});
    EXPECT_FALSE(form->DBEdit3->hasFocus());

    boxes.clear();
    form->DBEdit3->setFocus();
    form->DBEdit3->selectAll();
    QTest::keyClicks(form->DBEdit3, "1800101221144");
    QTest::keyClick(form->DBEdit3, Qt::Key_Return);
    EXPECT_EQ(boxes.texts(), QStringList{"Cnp existent la POP ION"});
    EXPECT_EQ(value("select count(*) from $schema.personal"), "1");
    form->nav->Renunta();
    EXPECT_EQ(value("select count(*) from $schema.personal"), "1");

    // the same code on the employee who has it is no duplicate
    boxes.clear();
    // Enter is pressed on POP's unchanged code. The search has to leave out the record being
    // edited, or he would be reported as his own duplicate.
    dm->tPersonal.locate("id", pop);
    form->nav->Apasa(2);
    form->DBEdit3->setFocus();
    QTest::keyClick(form->DBEdit3, Qt::Key_Return);
    EXPECT_EQ(boxes.texts(), QStringList{});
}

// The passive section has no employees, so the first half works on a new one; the second half
// edits POP in the ordinary section. `DBEdit24` must be enabled in the one and disabled in the
// other.
TEST_F(EmployeeRecordForm, WorkConditionsAndThePassiveSectionGateTheirFields)
{
    open(0, passive);
    form->show();
    form->nav->Apasa(0);
    EXPECT_TRUE(form->DBEdit24->isEnabled());  // "plecat la" in a passive section
    EXPECT_FALSE(form->JvDBComboBox2->isEnabled());  // normal conditions
    const int special = form->JvDBComboBox1->findData(1);
    form->JvDBComboBox1->setCurrentIndex(special);
    emit form->JvDBComboBox1->activated(special);
    EXPECT_TRUE(form->JvDBComboBox2->isEnabled());
    form->DBCheckBox4->click();  // not the main job: the income kind may be chosen
    EXPECT_TRUE(form->tv->isEnabled());
    form->nav->Renunta();
    form->close();

    form.reset();
    dm->tPersonal.setFilter(QStringLiteral("idsectie = '%1'").arg(section));
    dm->tSectii.locate("id", section);
    TfPersonalServices services;
    form = std::make_unique<TfPersonal>(*dm, extra.get(), services);
    form->show();
    form->nav->Apasa(2);
    EXPECT_FALSE(form->DBEdit24->isEnabled());
}

TEST_F(EmployeeRecordForm, TheWheelChangesAListOnlyOnceItHasTheFocus)
{
    open(0, passive);
    form->show();
    form->nav->Apasa(0);
    QApplication::setActiveWindow(form.get());
    QComboBox *c = form->JvDBComboBox1; // work conditions
    // Sends one notch downwards, -120 in Qt's units, straight to the list. `sendEvent` delivers it
    // before returning, so the index can be read right after.
    const auto roteste = [c] {
        const QPointF centru(c->width() / 2.0, c->height() / 2.0);
        QWheelEvent w(centru, c->mapToGlobal(centru), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(c, &w);
    };
    form->DBEdit1->setFocus();
    const int inainte = c->currentIndex();
    roteste();
    EXPECT_EQ(c->currentIndex(), inainte);
    // a click or Tab gives it the focus: then the wheel chooses
    c->setFocus();
    ASSERT_TRUE(c->hasFocus());
    roteste();
    EXPECT_NE(c->currentIndex(), inainte);
    form->nav->Renunta();
    form->close();
}

// A dependant's row carries the id of a saved employee, so `b1` first saves the new record, then
// opens the dialog, and leaves the record in edit. Deleting a dependant takes two questions, and
// both must be answered with Ok.
TEST_F(EmployeeRecordForm, ADependantAddedToANewEmployeeSavesTheEmployeeFirst)
{
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scoped(&boxes);
    open();
    form->show();
    form->nav->Apasa(0);
    QTest::keyClicks(form->DBEdit1, "NOU");
    // another clerk adds an employee while the dependant is being typed: the dependant still
    // goes to the employee just saved
    answerDependant("COPIL", [this] { addEmployee(section, "ALTUL"); });
    form->b1->click();
    const qlonglong id = dm->tPersonal["id"].asLargeInt();
    // The ids must run POP, saved employee, ALTUL: only then would taking the greatest id, instead
    // of the current row's, give the dependant to the wrong employee.
    ASSERT_GT(id, pop);
    ASSERT_GT(value("select max(id) from $schema.personal").toLongLong(), id);
    EXPECT_EQ(dm->tPersonal.state(), DataSetState::Edit);  // back in edit on the saved employee
    // supported, not reported to the health fund
    EXPECT_EQ(value("select concat(nume, '/', esteinintretinere, '/', seraporteazalacass) from $schema.coasigurati"
                    " where idpers = $1", {id}),
              "COPIL/t/f");
    EXPECT_EQ(value("select count(*) from $schema.coasigurati"), "1");
    EXPECT_EQ(value("select count(*) from $schema.salarizare where idpers = $1", {id}), "1");
    EXPECT_TRUE(form->b2->isEnabled());
    EXPECT_EQ(dm->tCoasigurati.recordCount(), 1);

    // Declining the second question keeps the dependant; Esc in the dialog adds none.
    boxes.answer(zv::ui::Answer::Ok);
    boxes.answer(zv::ui::Answer::Cancel);
    form->b3->click();
    EXPECT_EQ(boxes.texts(), (QStringList{"Doriti stergerea inregistrarii curente?", "SIGUR ?"}));
    answerDependant({});
    form->b1->click();
    EXPECT_EQ(value("select count(*) from $schema.coasigurati where idpers = $1", {id}), "1");

    boxes.clear();
    boxes.answer(zv::ui::Answer::Ok);
    boxes.answer(zv::ui::Answer::Ok);
    form->b3->click();
    EXPECT_EQ(value("select count(*) from $schema.coasigurati where idpers = $1", {id}), "0");
    EXPECT_FALSE(form->b2->isEnabled());
    EXPECT_FALSE(form->b3->isEnabled());
}

TEST_F(EmployeeRecordForm, OpenedFromTheActionsMenuItStartsInEditOnItsEmployee)
{
    // Both rows are added before `open`, so the datasets already hold them when the window is
    // shown on this employee.
    const qlonglong other = addEmployee(section, "ZAMFIR", "9");
    db().exec(QStringLiteral("insert into %1 (idpers, nume) values ($1, 'SOTIE')").arg(t("coasigurati")), {other});
    fromActionsMenu = true;
    open();
    dm->tPersonal.locate("id", other);
    form->show();
    EXPECT_EQ(dm->tPersonal.state(), DataSetState::Edit);
    EXPECT_EQ(dm->tPersonal["id"].asLargeInt(), other);
    EXPECT_TRUE(form->panel->isEnabled());
    EXPECT_TRUE(form->b2->isEnabled());
    EXPECT_EQ(dm->tCoasigurati.recordCount(), 1);
    form->nav->Renunta();
    EXPECT_FALSE(form->panel->isEnabled());
    EXPECT_EQ(form->windowTitle(), "Actualizare personal");
}

TEST_F(EmployeeRecordForm, TheNumberAndTheCorCodeAreSavedAsTypedAndEnterOnTheLastFieldSaves)
{
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scoped(&boxes);
    open();
    form->show();
    QTest::keyClick(form->dbg, Qt::Key_Insert);
    ASSERT_EQ(dm->tPersonal.state(), DataSetState::Insert);
    QTest::keyClicks(form->DBEdit1, "vasile");
    form->DBEdit16->selectAll();
    QTest::keyClicks(form->DBEdit16, "123");
    QTest::keyClicks(form->DBEdit6, "263101");
    QTest::keyClicks(form->JvDBDateTimePicker1->lineEdit(), "05.01.2009");
    QTest::keyClick(form->JvDBDateTimePicker1->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(form->JvDBDateTimePicker1->lineEdit()->text(), "05.01.2009");
    typeFund();
    // Enter on the last field of the record: saved, as by "De acord"
    QWidget *last = form->jdbc2;
    last->setFocus();
    QTest::keyClick(last, Qt::Key_Return);
    EXPECT_EQ(dm->tPersonal.state(), DataSetState::Browse) << boxes.texts().join('|').toStdString();
    EXPECT_EQ(value("select concat(nume, '/', marca, '/', cor, '/', dataangajarii) from $schema.personal where nume = 'VASILE'"),
              "VASILE/123/263101/2009-01-05");
}

// The lookups decide on Enter, not while typing: text that completes to a listed name is taken,
// other text is offered once to the editor, and the key stored on the employee is that of the row
// found under the name finally shown.
TEST_F(EmployeeRecordForm, TheLookupsOfTheRecordKeepWhatIsTypedAndStoreTheSavedRowsKey)
{
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scoped(&boxes);
    db().exec(QStringLiteral("insert into %1 (denumire) values ('CONTABIL')").arg(t("functii")));
    db().exec(QStringLiteral("insert into %1 (denumire) values ('CAS BUCURESTI')").arg(t("casesanatate")));
    // the editors save the name they are given (or give up when told so)
    QStringList offered;
    bool save = true;
    auto editor = [&](const char *table) {
        return [this, &offered, &save, table](const QString &name) {
            offered << name;
            if (!save)
                return name;
            // Inserted through the fixture's connection, behind the datasets already open; the key
            // check below passes only if the window finds the new row all the same.
            db().exec(QStringLiteral("insert into %1 (denumire) values ($1)").arg(t(table)), {name});
            return name;
        };
    };
    selecteazaFunctie = editor("functii");
    selecteazaCasa = editor("casesanatate");
    open();
    form->show();
    struct Case {
        TZANBOAutoCompletitionEdit *TfPersonal::*edit;
        const char *typed;
        bool saves;
        const char *shown;
        const char *table, *column;
    };
    // The order matters: the last case expects CAS OLT to come back, the fund that the third case
    // saved on POP. "cont" completes to CONTABIL, so no editor is asked.
    const Case cases[] = {
        {&TfPersonal::ZANBOAutoCompletitionEdit1, "economist", true, "ECONOMIST", "functii", "id_functie"},
        {&TfPersonal::ZANBOAutoCompletitionEdit1, "cont", false, "CONTABIL", "functii", "id_functie"},
        {&TfPersonal::ZANBOAutoCompletitionEdit3, "cas olt", true, "CAS OLT", "casesanatate", "idcasaasigurari"},
        // given up: the record's own fund comes back
        {&TfPersonal::ZANBOAutoCompletitionEdit3, "zz", false, "CAS OLT", "casesanatate", "idcasaasigurari"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        offered.clear();
        save = c.saves;
        ASSERT_TRUE(dm->tPersonal.locate("id", pop));
        QTest::keyClick(form->dbg, Qt::Key_Return);  // "Modifica"
        ASSERT_EQ(dm->tPersonal.state(), DataSetState::Edit);
        TZANBOAutoCompletitionEdit *edit = form.get()->*c.edit;
        edit->setFocus();
        QApplication::processEvents();
        edit->clear();
        QTest::keyClicks(edit, c.typed);
        EXPECT_TRUE(offered.isEmpty());  // nothing offered while typing
        // Completion may add the rest of a name after the typed letters, so only as many
        // characters as were typed are compared: for "cont" the first four, CONT.
        EXPECT_EQ(edit->text().left(int(qstrlen(c.typed))), QString::fromLatin1(c.typed).toUpper());
        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents();
        const bool inList = QByteArray(c.typed) == "cont";
        EXPECT_EQ(offered.size(), inList ? 0 : 1);
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.shown));
        form->nav->DeAcord();
        const QString key = value(QStringLiteral("select %1 from $schema.personal where id = $1").arg(QLatin1String(c.column)).toUtf8(), {pop});
        const QString expected = value(QStringLiteral("select id from $schema.%1 where denumire = $1").arg(QLatin1String(c.table)).toUtf8(),
                                       {QString::fromLatin1(c.shown)});
        // Without this, two queries that both found nothing would compare equal.
        EXPECT_FALSE(key.isEmpty());
        EXPECT_EQ(key, expected);
    }
}

TEST_F(EmployeeRecordForm, TheSectionsEmployeesAreShownAndTheFilterIsRemovedAfterwards)
{
    addEmployee(passive, "PLECAT");
    open();
    // Switches off the filter set by `open`, so both employees would be listed unless
    // `showEmployeesOfSection` filters them itself.
    dm->tPersonal.setFiltered(false);
    // The call below returns only once the window is closed, so the checks and the closing Esc are
    // queued before it.
    QTimer::singleShot(0, [this] {
        EXPECT_EQ(dm->tPersonal.recordCount(), 1);
        EXPECT_EQ(dm->tPersonal["nume"].asString(), "POP");
        QTest::keyClick(form->dbg, Qt::Key_Escape);  // "Inapoi [ESC]"
    });
    showEmployeesOfSection(*form, *dm, section);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(dm->tPersonal.filtered());
    EXPECT_EQ(dm->tPersonal.filter(), "");
    EXPECT_EQ(dm->tPersonal.recordCount(), 2);
    EXPECT_FALSE(dm->tCoasigurati.filtered());
}

} // namespace

// "De acord" checks the code by itself, because a clerk may press it without Enter in the field. A
// refusal gives one message, keeps the record in edit with the typed text and leaves the stored
// code alone; an empty code is accepted.
TEST_F(EmployeeRecordForm, DeAcordChecksThePersonalCodeAgainAndKeepsTheTyping)
{
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scoped(&boxes);
    open();
    form->show();
    const struct {
        const char *cnp;
        bool saved;
    } cases[] = {{"1800101221145", false}, {"180010122114", false}, {"", true}, {"2820101123459", true}};
    // The refused codes, one with a wrong check digit and one with twelve digits, come first:
    // their checks expect POP's original code in the database, which the saved cases replace.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cnp);
        boxes.clear();
        ASSERT_TRUE(dm->tPersonal.locate("id", pop));
        form->nav->Apasa(2);  // "Modifica"
        ASSERT_EQ(dm->tPersonal.state(), DataSetState::Edit);
        form->DBEdit3->setFocus();
        form->DBEdit3->selectAll();
        // Needed for the empty code, where `keyClicks` types nothing and would leave the old text
        // in place.
        form->DBEdit3->del();
        QTest::keyClicks(form->DBEdit3, c.cnp);
        form->nav->Apasa(3);  // "De acord", no Enter in the field
        if (c.saved) {
            EXPECT_EQ(boxes.texts(), QStringList{});
            EXPECT_EQ(value("select coalesce(cnp, '') from $schema.personal where id = $1", {pop}), c.cnp);
            continue;
        }
        ASSERT_EQ(boxes.texts().size(), 1);
        EXPECT_TRUE(boxes.texts()[0].startsWith("C.N.P.: codul " + QString::fromLatin1(c.cnp))) << boxes.texts()[0].toStdString();
        EXPECT_EQ(dm->tPersonal.state(), DataSetState::Edit);  // the edit goes on
        EXPECT_EQ(form->DBEdit3->text(), c.cnp);
        EXPECT_EQ(value("select cnp from $schema.personal where id = $1", {pop}), "1800101221144");
        form->nav->Renunta();
    }
}

TEST_F(EmployeeRecordForm, DeAcordRefusesAnEmployeeWithoutHireDateOrHealthFundAndKeepsTheTyping)
{
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scoped(&boxes);
    open();
    form->show();
    // A new employee: what is typed of the two decides; the name typed stays while one is missing.
    const struct {
        bool hired, fund;
        const char *refusedBy;  // the caption the message starts with; null: saved
    } cases[] = {{false, false, "Casa asig:"}, {true, false, "Casa asig:"}, {false, true, "Data angajarii:"}, {true, true, nullptr}};
    // The saved case comes last, since each refusal expects POP to be the only row. With both
    // values missing there is a single message, about the fund, so the date is not reported until
    // the fund is there.
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "hire date " << c.hired << ", health fund " << c.fund);
        boxes.clear();
        form->nav->Apasa(0);  // "Adauga"
        ASSERT_EQ(dm->tPersonal.state(), DataSetState::Insert);
        QTest::keyClicks(form->DBEdit1, "nou");
        if (c.hired) {
            QTest::keyClicks(form->JvDBDateTimePicker1->lineEdit(), "16.01.2012");
            QTest::keyClick(form->JvDBDateTimePicker1->lineEdit(), Qt::Key_Return);
        }
        if (c.fund)
            typeFund();
        form->nav->Apasa(3);  // "De acord"
        if (!c.refusedBy) {
            EXPECT_EQ(boxes.texts(), QStringList{});
            EXPECT_EQ(value("select concat(nume, '/', dataangajarii, '/', idcasaasigurari = $1) from $schema.personal"
                            " where nume = 'NOU'", {fund}),
                      "NOU/2012-01-16/t");
            continue;
        }
        ASSERT_EQ(boxes.texts().size(), 1);
        EXPECT_TRUE(boxes.texts()[0].startsWith(QString::fromLatin1(c.refusedBy))) << boxes.texts()[0].toStdString();
        EXPECT_EQ(dm->tPersonal.state(), DataSetState::Insert);  // the edit goes on
        EXPECT_EQ(form->DBEdit1->text(), "NOU");
        if (c.hired)
            EXPECT_EQ(form->JvDBDateTimePicker1->lineEdit()->text(), "16.01.2012");
        EXPECT_EQ(value("select count(*) from $schema.personal"), "1");
        form->nav->Renunta();
    }

    // A saved employee whose hire date is rubbed out is refused the same way.
    boxes.clear();
    ASSERT_TRUE(dm->tPersonal.locate("id", pop));
    form->nav->Apasa(2);  // "Modifica"
    form->DBEdit1->selectAll();
    QTest::keyClicks(form->DBEdit1, "popa");
    QLineEdit *hired = form->JvDBDateTimePicker1->lineEdit();
    hired->setFocus();
    hired->selectAll();
    hired->del();
    QTest::keyClick(hired, Qt::Key_Return);
    form->nav->Apasa(3);
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].startsWith("Data angajarii:")) << boxes.texts()[0].toStdString();
    EXPECT_EQ(dm->tPersonal.state(), DataSetState::Edit);
    EXPECT_EQ(form->DBEdit1->text(), "POPA");
    EXPECT_EQ(value("select concat(nume, '/', dataangajarii) from $schema.personal where id = $1", {pop}), "POP/2009-03-02");
    form->nav->Renunta();
}

TEST_F(EmployeeRecordForm, ADependantsSupportDatesAreTypedAsClerksWriteThem)
{
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scoped(&boxes);
    open();
    form->show();
    ASSERT_TRUE(dm->tPersonal.locate("id", pop));
    form->nav->Apasa(2);
    // Queued before the click on `b1`, which returns only after the dialog closes.
    // `answerDependant` types just a name, so the dates are handled here.
    QTimer::singleShot(0, [] {
        auto *d = qobject_cast<TfCoasigurati *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        QTest::keyClicks(d->DBEdit1, "COPIL");
        // each date typed in one of the ways clerks write it, shown back as dd.mm.yyyy
        const std::pair<zv::controls::DateEdit *, const char *> dates[] = {{d->startintretinere, "01.01.2012"},
                                                                           {d->stopintretinere, "3112201"}};
        EXPECT_TRUE(d->startintretinere->lineEdit()->text().isEmpty()); // empty by default
        for (const auto &[edit, typed] : dates) {
            edit->lineEdit()->setFocus();
            QTest::keyClicks(edit->lineEdit(), typed);
            EXPECT_EQ(edit->lineEdit()->text(), QString::fromLatin1(typed)); // every keystroke taken
            // The field has just been checked with seven digits of 31122012, which must stand as
            // typed and not be reformatted halfway. The eighth follows, and Enter turns the whole
            // into 31.12.2012.
            if (edit == d->stopintretinere)
                QTest::keyClicks(edit->lineEdit(), "2");
            QTest::keyClick(edit->lineEdit(), Qt::Key_Return);
        }
        EXPECT_EQ(d->startintretinere->lineEdit()->text(), "01.01.2012");
        EXPECT_EQ(d->stopintretinere->lineEdit()->text(), "31.12.2012");
        d->JvXPButton1->click();
    });
    form->b1->click();
    EXPECT_EQ(boxes.texts(), QStringList{});
    EXPECT_EQ(value("select concat(nume, '/', startintretinere, '/', stopintretinere) from $schema.coasigurati where idpers = $1",
                    {pop}),
              "COPIL/2012-01-01/2012-12-31");
}

// The record as the program shows it, at its size hint, on a clerk's screen of 1280 x 800.
TEST_F(EmployeeRecordForm, TheWindowFitsAClerksScreenOf1280By800)
{
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scoped(&boxes);
    open();
    // Style and layout are brought up to date by hand: the window is not shown yet, and its size
    // hint would otherwise be taken too early.
    form->ensurePolished();
    form->layout()->activate();
    const QSize hint = form->sizeHint();
    EXPECT_LE(hint.height(), zv::test::kClerkScreen.height()) << hint.width() << " x " << hint.height();
    EXPECT_LE(hint.width(), zv::test::kClerkScreen.width()) << hint.width() << " x " << hint.height();
    form->show();
    QApplication::processEvents();
    EXPECT_LE(form->height(), zv::test::kClerkScreen.height());
    EXPECT_LE(form->width(), zv::test::kClerkScreen.width());
    form->hide();
    EXPECT_EQ(zv::test::formFitProblems(form.get()), QStringList());
    // the fields the screen has no room for scroll; the list keeps its eight employees in view
    auto *fields = form->findChild<QScrollArea *>(QStringLiteral("fields"));
    ASSERT_NE(fields, nullptr);
    EXPECT_GE(form->dbg->height(), form->dbg->minimumHeight());
}
