/*
 * Exercises the editors for functions, banks, health funds and bonuses, each over tables and data
 * sources that the fixture opens on a plain QObject. Keys, clicks and emitted signals stand in for
 * the user, and the outcome is read from the widgets, from the collected warnings and straight
 * from the database. Selecteaza does not return while the editor is open, so tests that use it set
 * a timer first. Changes made to a table by SQL have to be followed by a refresh of its dataset
 * before an editor can show them.
 */
#include "companyfixture.h"

#include <forms/payrolleditors.h>

#include <dataset.h>
#include <zanboautocompletitionedit.h>
#include <unav.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <dateedit.h>
#include <formfit.h>

using namespace zv::personnel;
using zv::core::Company;
using zv::data::DataSet;

namespace {

class PayrollEditors : public zv::test::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // The ids are fixed because tests compare against them: a new function is expected on step
        // 1, and a chosen one on step 2.
        db().exec(QStringLiteral("insert into %1 (id, denumire) values (1, 'TREAPTA I'), (2, 'TREAPTA II')").arg(t("trepte_ierarhice")));
        db().exec(QStringLiteral("insert into %1 (denumire) values ('DIRECTOR')").arg(t("functii")));
        // Layout number 4 is the one the bank test names BCR, so the editor must show that name
        // for this row.
        db().exec(QStringLiteral("insert into %1 (denumire, tip_raportare) values ('BCR SECTOR 1', 4)").arg(t("banci")));
        db().exec(QStringLiteral("insert into %1 (id, denumire) values (1, 'BAZA VECHIME')").arg(t("bazesporuri")));
        db().exec(QStringLiteral("insert into %1 (denumire) values ('CASA ARAD')").arg(t("casesanatate")));
        for (auto [name, table, source] :
             {std::tuple{"tFunctii", "functii", "sFunctii"}, {"tTrepteIerarhice", "trepte_ierarhice", "sTrepteIerarhice"},
              {"tBanci", "banci", "sBanci"}, {"tSporuri", "sporuri", "sSporuri"},
              {"tBazeSporuri", "bazesporuri", "sBazeSporuri"}, {"tCaseAsigurari", "casesanatate", "sCaseAsigurari"}}) {
            auto *d = new zv::data::Table(&dm);
            d->setObjectName(QString::fromLatin1(name));
            d->setConnection(&db());
            d->setTableName(QStringLiteral("zovirav0001.") + QString::fromLatin1(table));
            // The steps are listed by id and the other tables by name. "denumire" order would give
            // the steps no fixed rank.
            d->setSortedFields(QString::fromLatin1(table) == u"trepte_ierarhice" ? "id" : "denumire");
            d->open();
            (new zv::data::DataSource(d, &dm))->setObjectName(QString::fromLatin1(source));
        }
    }
    void TearDown() override { qDeleteAll(dm.children()); }

    DataSet &d(const char *name) { return *dm.findChild<DataSet *>(QString::fromLatin1(name)); }
    std::function<std::optional<Company>()> open() { return [this] { return std::optional<Company>(*company); }; }
    std::function<void(const QString &)> warn() { return [this](const QString &m) { warnings.append(m); }; }
    static void type(QLineEdit *edit, const QString &text)
    {
        edit->setText(text);
        emit edit->textEdited(text);
    }
    // Reads the label that the panel's form layout ties to a field. A panel with another layout,
    // or a field without a label, gives an empty string, so the comparison fails instead of the
    // test crashing.
    static QString caption(NomenclatureEditor &editor, QWidget *field)
    {
        auto *form = qobject_cast<QFormLayout *>(editor.panel->layout());
        auto *label = form ? qobject_cast<QLabel *>(form->labelForField(field)) : nullptr;
        return label ? label->text() : QString();
    }

    QObject dm;
    QStringList warnings;
};

// Neither the step nor the studies are filled in for CONTABIL, yet the row is saved with step 1
// and a single blank. The typed 2500 is stored with two decimals.
TEST_F(PayrollEditors, FunctionGetsStepOneAndABlankForStudies)
{
    TfFunctii editor(dm, open(), warn());
    editor.show();
    EXPECT_EQ(editor.windowTitle(), "Functii publice");
    QTest::keyClick(editor.dbg, Qt::Key_Insert);
    type(editor.DBEdit1, "director");
    QTest::keyClick(editor.DBEdit1, Qt::Key_Return);
    // DIRECTOR is in the table, and the lower-case spelling counts as the same name.
    EXPECT_EQ(warnings, QStringList{"Valoarea introdusa mai exista !!!"});
    type(editor.DBEdit1, "CONTABIL");
    type(editor.dudRef, "2500");
    editor.nav->Apasa(3);
    auto r = db().exec(QStringLiteral("select id_treapta, studii, dud_ref::text from %1 where denumire = 'CONTABIL'").arg(t("functii")));
    ASSERT_EQ(r.rowCount(), 1);
    EXPECT_EQ(r.text(0, 0), "1");
    EXPECT_EQ(r.text(0, 1), " ");
    EXPECT_EQ(r.text(0, 2), "2500.00");

    // A chosen step is kept.
    ASSERT_TRUE(d("tFunctii").locate("denumire", "DIRECTOR"));
    QTest::keyClick(editor.dbg, Qt::Key_Return);
    const int second = editor.treapta->findText("TREAPTA II");
    editor.treapta->setCurrentIndex(second);
    // Emitted by hand, since a change of index made in code does not count as the user's choice in
    // Qt.
    emit editor.treapta->activated(second);
    editor.nav->Apasa(3);
    // The column holds the id of the step, not its position in the list.
    EXPECT_EQ(db().scalar(QStringLiteral("select id_treapta from %1 where denumire = 'DIRECTOR'").arg(t("functii"))).toInt(), 2);
}

TEST_F(PayrollEditors, TheFunctionEditorReadsWholeWithAShortListAndWithLongNames)
{
    // a new company's one function, then forty of the longest names the table takes and a step of
    // a long name: the editor as the program shows it, then as small as it lets itself be, while
    // browsing and while a row is edited
    TfFunctii editor(dm, open(), warn());
    for (const QString data : {QStringLiteral("one function"), QStringLiteral("long names")}) {
        if (data == u"long names") {
            // Adds forty functions that differ in the number at the end, so the list is long and
            // each name is wide. Their dud_ref values run from 1001 to 1040.
            db().exec(QStringLiteral("insert into %1 (denumire, dud_ref) select 'CONSILIER SUPERIOR IN CADRUL "
                                     "COMPARTIMENTULUI DE RESURSE UMANE SI SALARIZARE AL DIRECTIEI ECONOMICE NR ' || g, "
                                     "1000 + g from generate_series(1, 40) g").arg(t("functii")));
            db().exec(QStringLiteral("update %1 set denumire = 'TREAPTA PROFESIONALA I A FUNCTIILOR PUBLICE DE EXECUTIE'"
                                     " where id = 1").arg(t("trepte_ierarhice")));
            // Both tables were changed by SQL behind the open datasets, which go on showing the
            // old rows until refreshed.
            for (const char *name : {"tFunctii", "tTrepteIerarhice"})
                d(name).refresh();
        }
        for (const bool smallest : {false, true}) {
            // Names the combination, such as "long names, smallest", in the message of a failed
            // check.
            const std::string at = data.toStdString() + (smallest ? ", smallest" : ", shown");
            if (smallest)
                editor.resize(1, 1);
            QStringList problems = zv::test::formFitProblems(&editor);
            problems << zv::test::cutTexts(&editor);
            zv::test::keepScreenShot(&editor, QStringLiteral("personnel_forms"),
                                     QStringLiteral("fFunctii-%1%2").arg(data.left(4)).arg(smallest ? "-small" : ""));
            EXPECT_EQ(problems, QStringList{}) << at << "\n" << problems.join(QLatin1Char('\n')).toStdString();
            editor.nav->Apasa(2);
            // Lets the pending layout and paint events run, so that the texts are measured as they
            // appear while editing.
            QApplication::processEvents();
            problems = zv::test::cutTexts(&editor);
            EXPECT_EQ(problems, QStringList{}) << at << ", editing\n" << problems.join(QLatin1Char('\n')).toStdString();
            // Leaves the edit without saving, so the next round starts from browsing and the data
            // stays as it was.
            editor.nav->Renunta();
            editor.hide();
        }
    }
}

// The chosen row must stay current after the editor closes, since a caller reads it from there.
// SOFER comes after DIRECTOR in name order, so it is also the last row of the list.
TEST_F(PayrollEditors, FunctionSelecteazaEndsOnTheNewRow)
{
    TfFunctii editor(dm, open(), warn());
    QTimer::singleShot(100, &editor, [&] {
        EXPECT_EQ(editor.DBEdit1->text(), "SOFER");
        editor.nav->Apasa(3);
    });
    EXPECT_EQ(editor.Selecteaza("SOFER"), "SOFER");
    EXPECT_EQ(d("tFunctii").recNo(), d("tFunctii").recordCount());
    EXPECT_EQ(d("tFunctii")["denumire"].asString(), "SOFER");
}

// Three layouts are given and the list has four entries: the editor adds an empty one at the end,
// with no number attached. The entries keep the order they were passed in, so position 0 is ING, 1
// is BCR, 2 is Alphabank and 3 is the empty one.
TEST_F(PayrollEditors, BankReportTypesAndTheEmptyEntry)
{
    // the layouts as the bank's program gives them (the bank files' table, in its order)
    TfActualizareBanciForm editor(dm, open(), warn(),
                                  {{QStringLiteral("ING"), 1}, {QStringLiteral("BCR"), 4}, {QStringLiteral("Alphabank regional"), 17}});
    editor.show();
    EXPECT_EQ(caption(editor, editor.DBEdit1), "Banca");
    ASSERT_EQ(editor.tipRaportare->count(), 4);
    EXPECT_EQ(editor.tipRaportare->itemText(2), "Alphabank regional");
    EXPECT_EQ(editor.tipRaportare->itemData(2).toInt(), 17);
    EXPECT_EQ(editor.tipRaportare->itemText(3), "");
    EXPECT_FALSE(editor.tipRaportare->itemData(3).isValid());
    // The current row has layout 4, which is shown by the name that goes with it.
    EXPECT_EQ(editor.tipRaportare->currentText(), "BCR");

    QTest::keyClick(editor.dbg, Qt::Key_Insert);
    type(editor.DBEdit1, "bcr sector 1");
    // Enter in the account field also tests the bank's name, as the name field itself would.
    QTest::keyClick(editor.contBanca, Qt::Key_Return);
    EXPECT_EQ(warnings, QStringList{"Banca introdusa mai exista !!!"});
    type(editor.DBEdit1, "ING ARAD");
    editor.tipRaportare->setCurrentIndex(0);
    emit editor.tipRaportare->activated(0);
    type(editor.comision, "1.5");
    editor.nav->Apasa(3);
    // Position 0 in the list is saved as its number, 1, and the commission typed as 1.5 reads
    // 1.50.
    EXPECT_EQ(db().scalar(QStringLiteral("select concat(tip_raportare, '/', comision) from %1 where denumire = 'ING ARAD'").arg(t("banci"))).toString(),
              "1/1.50");

    // The empty entry empties the layout.
    ASSERT_TRUE(d("tBanci").locate("denumire", "ING ARAD"));
    QTest::keyClick(editor.dbg, Qt::Key_Return);
    editor.tipRaportare->setCurrentIndex(3);
    emit editor.tipRaportare->activated(3);
    editor.nav->Apasa(3);
    // The column must be null and not 0 or an earlier number; before this edit it held 1.
    EXPECT_TRUE(db().scalar(QStringLiteral("select tip_raportare from %1 where denumire = 'ING ARAD'").arg(t("banci"))).isNull());
}

// The timer's steps run while Selecteaza is waiting with the name "casa arad" already filled in.
// That name exists in capitals, so Enter raises the single warning, and the row can be saved once
// the name is changed to CASA BIHOR, which Selecteaza then returns.
TEST_F(PayrollEditors, HealthFundHasItsThirteenTextFields)
{
    TfCaseSanatate editor(dm, open(), warn());
    EXPECT_EQ(editor.edits.size() + 1, 12); // and "Data contract", a date field
    QTimer::singleShot(100, &editor, [&] {
        // the house's code: two letters, in capitals, whatever is typed
        QTest::keyClicks(editor.edits.value("abreviere"), "b9hx");
        EXPECT_EQ(editor.edits.value("abreviere")->text(), "BH");
        QTest::keyClick(editor.DBEdit1, Qt::Key_Return);  // taken: the focus stays
        EXPECT_EQ(editor.focusWidget(), editor.DBEdit1);
        type(editor.DBEdit1, "CASA BIHOR");
        editor.dataContract->lineEdit()->setFocus();
        // Selects what the date field holds, so that the typed keys replace it instead of being
        // mixed in.
        editor.dataContract->lineEdit()->selectAll();
        QTest::keyClicks(editor.dataContract->lineEdit(), "15.3.2012");
        // Enter brings the typed 15.3.2012 to the two-digit form 15.03.2012. The database then
        // gives 2012-03-15, so the day was read first and the month second.
        QTest::keyClick(editor.dataContract->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(editor.dataContract->lineEdit()->text(), "15.03.2012");
        editor.nav->Apasa(3);
    });
    EXPECT_EQ(editor.Selecteaza("casa arad"), "CASA BIHOR");
    EXPECT_EQ(warnings, QStringList{"Inregistrarea mai exista !!!"});
    EXPECT_EQ(db().scalar(QStringLiteral("select abreviere from %1 where denumire = 'CASA BIHOR'").arg(t("casesanatate"))).toString(), "BH");
    EXPECT_EQ(db().scalar(QStringLiteral("select data_contract::text from %1 where denumire = 'CASA BIHOR'").arg(t("casesanatate"))).toString(),
              "2012-03-15");
}

// Salary types 1 and 3 show both flags, while 0 and 2 hide them.
TEST_F(PayrollEditors, HourlyAndCumulationFlagsFollowTheSalaryType)
{
    const struct { int tipsalarizare; bool shown; } cases[] = {{0, false}, {1, true}, {2, false}, {3, true}};
    for (const auto &c : cases) {
        // The old row is deleted so that one salary type is on record when the editor is built; a
        // new editor is made for each case.
        db().exec(QStringLiteral("delete from %1").arg(t("parametri")));
        db().exec(QStringLiteral("insert into %1 (luna, anul, tipsalarizare) values (1, 2011, $1)").arg(t("parametri")), {c.tipsalarizare});
        TfActualizareSporuri editor(dm, open(), warn());
        editor.show();
        EXPECT_EQ(editor.intralaplora->isVisibleTo(&editor), c.shown) << c.tipsalarizare;
        EXPECT_EQ(editor.intralacumul->isVisibleTo(&editor), c.shown) << c.tipsalarizare;
    }
}

// The three radio buttons choose how the bonus is calculated, and the third, a fixed sum, switches
// the base field off. Choosing another one switches it back on.
TEST_F(PayrollEditors, FixedSumHasNoBaseAndEnterGoesToTheWayOfCalculation)
{
    TfActualizareSporuri editor(dm, open(), warn());
    editor.show();
    EXPECT_EQ(caption(editor, editor.DBEdit1), "Denumire spor");
    QTest::keyClick(editor.dbg, Qt::Key_Insert);
    type(editor.DBEdit1, "SPOR NOAPTE");
    editor.modCalcul[1]->click();
    EXPECT_TRUE(editor.bazaCalcul->isEnabled());
    editor.intralaco->setFocus();
    QTest::keyClick(editor.intralaco, Qt::Key_Return);
    // From the last check box, Enter goes to the button that is currently chosen and not to the
    // first of the group.
    EXPECT_EQ(editor.focusWidget(), editor.modCalcul[1]);
    editor.modCalcul[2]->click();
    EXPECT_FALSE(editor.bazaCalcul->isEnabled());
    editor.modCalcul[0]->click();
    EXPECT_TRUE(editor.bazaCalcul->isEnabled());
    editor.bazaCalcul->setText("BAZA VECHIME");
    QTest::keyClick(editor.modCalcul[0], Qt::Key_Escape);  // "Renunta" from a radio button
    EXPECT_EQ(d("tSporuri").state(), zv::data::DataSetState::Browse);
    // The row was given up, so neither the name nor the base typed before Escape reached the
    // table.
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t("sporuri"))), 0);

    QTest::keyClick(editor.dbg, Qt::Key_Insert);
    type(editor.DBEdit1, "PRIMA FIXA");
    editor.modCalcul[2]->click();
    editor.nav->Apasa(3);
    // The stored number is the position of the chosen button in modCalcul.
    EXPECT_EQ(db().scalar(QStringLiteral("select modcalcul from %1 where denumire = 'PRIMA FIXA'").arg(t("sporuri"))).toInt(), 2);
    // After saving, the editor shows the row just stored, and a fixed sum keeps the base switched
    // off while browsing too.
    EXPECT_FALSE(editor.bazaCalcul->isEnabled());

    // Enter on a radio button, while adding, tests the name as any field does.
    QTest::keyClick(editor.dbg, Qt::Key_Insert);
    type(editor.DBEdit1, "prima fixa");
    QTest::keyClick(editor.modCalcul[0], Qt::Key_Return);
    // "prima fixa" matches the bonus saved above apart from its letter case, which is enough for
    // the warning.
    EXPECT_EQ(warnings, QStringList{"Sporul mai exista !!!"});
    editor.nav->Renunta();
}

} // namespace

// Types first a base that is in the list and then one that is not, and leaves the field with Enter
// each time. If the bases editor saved the new name, the bonus takes it with id 2; if it was given
// up, the field goes back to BAZA VECHIME and the row keeps id 1.
TEST_F(PayrollEditors, ABaseNotInTheListIsOfferedToTheBasesEditor)
{
    const struct {
        const char *name;
        bool saved; ///< the bases editor saved the name
        const char *shown;
    } cases[] = {{"saved", true, "BAZA NOUA"}, {"given up", false, "BAZA VECHIME"}};  // given up: the row's base
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases run on the same tables, so a base saved by an earlier round is removed and
        // the dataset read again.
        db().exec(QStringLiteral("delete from %1 where denumire = 'BAZA NOUA'").arg(t("bazesporuri")));
        d("tBazeSporuri").refresh();
        TfActualizareSporuri editor(dm, open(), warn());
        QStringList asked;
        // The same text is returned in both cases, so the returned name alone does not show
        // whether it was saved. What differs is the row in the bases' table.
        editor.selecteazaBaza = [&](const QString &text) {
            asked << text;
            if (c.saved)
                db().exec(QStringLiteral("insert into %1 (id, denumire) values (2, $1)").arg(t("bazesporuri")), {text});
            return text;
        };
        editor.show();
        QTest::keyClick(editor.dbg, Qt::Key_Insert);
        // The field's behaviour depends on keyboard focus, and Qt gives real focus to a widget
        // only in the active window.
        editor.activateWindow();
        editor.bazaCalcul->setFocus();
        // The beginning "BAZA V" fits one base in the list, and the field fills in the rest of the
        // name.
        type(editor.bazaCalcul, "BAZA V"); // in the list: completed, the editor not asked
        EXPECT_EQ(editor.bazaCalcul->text(), "BAZA VECHIME");
        EXPECT_TRUE(asked.isEmpty());
        QTest::keyClick(editor.bazaCalcul, Qt::Key_Return); // the base chosen goes into the row
        EXPECT_EQ(d("tSporuri")["idbazacalcul"].asInteger(), 1);
        editor.bazaCalcul->setFocus();  // back in the field
        QApplication::processEvents();
        type(editor.bazaCalcul, "BAZA NOUA");
        EXPECT_TRUE(asked.isEmpty());  // what is typed stays; nothing offered while typing
        EXPECT_EQ(editor.bazaCalcul->text(), "BAZA NOUA");
        QTest::keyClick(editor.bazaCalcul, Qt::Key_Return);  // leaving: offered with the typed name
        EXPECT_EQ(asked, QStringList({"BAZA NOUA"}));
        EXPECT_EQ(editor.bazaCalcul->text(), QLatin1String(c.shown));
        EXPECT_EQ(d("tSporuri")["idbazacalcul"].asInteger(), c.saved ? 2 : 1);
        // Ends the insert before the editor is destroyed, so the next round does not meet a
        // half-filled bonus in tSporuri.
        editor.nav->Renunta();
    }
}
