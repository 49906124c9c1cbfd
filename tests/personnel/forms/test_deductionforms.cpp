/*
 * Drives the payroll deduction, bank account and card transfer dialogs with simulated keys and
 * clicks, then checks titles, enabled controls, dataset states and the rows left in the database.
 * A fixture builds named tables, queries and data sources under one QObject on which the dialogs
 * are constructed, so form and test act on the same cursors. Questions and warnings go to scripted
 * message boxes, whose answers are queued before the key that raises them. Nested amount dialogs
 * are reached through callbacks that return 1 for accepted or 2 for given up. SQL on the
 * connection then confirms what was really stored.
 */
#include "companyfixture.h"

#include <forms/tfcontbancar.h>
#include <forms/tfpersoanaretineri.h>
#include <forms/tfprocentspor.h>
#include <forms/tfselsporuri.h>
#include <forms/tftransferpecard.h>

#include <dataset.h>
#include <zanboautocompletitionedit.h>
#include <vextorgrid.h>
#include <messageboxes.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace zv::personnel;
using zv::core::Company;
using zv::data::DataSet;

namespace {

// Gives two employees of one section a pay row for January 2011, the month qSalarizare is fixed
// to, and registers the datasets by object name.
class DeductionForms : public zv::test::CompanyTest {
protected:
    void SetUp() override
    {
        // The connection and the company rows added below come from the base fixture, so its setup
        // has to run first.
        CompanyTest::SetUp();
        section = addSection("SECTIA 1");
        pop = addEmployee(section, "POP");
        ionescu = addEmployee(section, "IONESCU");
        addPayRow(pop, 1, 2011);
        addPayRow(ionescu, 1, 2011);
        // Fixed ids let the tests compare against literals: deduction 1 is CHIRIE, 2 is SINDICAT,
        // and bank 1 is BCR, the one name the bank field can match.
        db().exec(QStringLiteral("insert into %1 (id, denumire) values (1, 'CHIRIE'), (2, 'SINDICAT')").arg(t("retineri")));
        db().exec(QStringLiteral("insert into %1 (id, denumire) values (1, 'BCR')").arg(t("banci")));
        for (auto [name, table, source] :
             {std::tuple{"tPersoaneRetineri", "persoaneretineri", "sPersoaneRetineri"}, {"tRetineri", "retineri", "sRetineri"},
              {"tPersonal", "personal", "sPersonal"}, {"tConturiLaBanci", "conturilabanci", "sConturiLaBanci"},
              {"tSalarizare", "salarizare", "sSalarizare"}, {"tBanci", "banci", "sBanci"}}) {
            auto *d = new zv::data::Table(&dm);
            d->setObjectName(QString::fromLatin1(name));
            d->setConnection(&db());
            d->setTableName(QStringLiteral("zovirav0001.") + QString::fromLatin1(table));
            // The sort order shows in the tests: personal runs by name, which puts IONESCU ahead
            // of POP although POP was added first, while the other tables run by id.
            d->setSortedFields(QString::fromLatin1(table) == u"personal" ? "nume" : "id");
            d->open();
            (new zv::data::DataSource(d, &dm))->setObjectName(QString::fromLatin1(source));
        }
        // Both joined tables have an id column, so the pay row's own id gets the alias idsal. The
        // section is bound at once because this query is opened at the end of SetUp().
        query("qSalarizare", "sqSalarizare",
              "select p.*, s.*, s.id as idsal from zovirav0001.salarizare s join zovirav0001.personal p on p.id = s.idpers "
              "where s.anul = 2011 and s.luna = 1 and p.idsectie = :idsectie order by p.nume, p.prenume")
            ->setParam("idsectie", section);
        // This query and those after it are neither bound nor opened here. The tests expect the
        // deductions and the accounts to follow the selected employee once a form is in use.
        query("qPersoaneRetineri", "sqPersoaneRetineri",
              "select pr.*, r.* from zovirav0001.persoaneretineri pr join zovirav0001.retineri r on r.id = pr.idretinere "
              "where pr.idpers = :idpers and pr.luna = :luna and pr.anul = :anul order by r.denumire");
        // The left join keeps an account whose bank is not set; an inner join, as used for the
        // deductions, would drop it from the list.
        query("qPersoaneConturi", "sPersoaneConturi",
              "select c.*, b.* from zovirav0001.conturilabanci c left join zovirav0001.banci b on b.id = c.idbanca "
              "where c.idpers = :idpers and c.luna = :luna and c.anul = :anul order by c.id, b.denumire");
        query("qPersoaneSporuri", "sqPersoaneSporuri",
              "select ps.*, s.* from zovirav0001.persoanesporuri ps join zovirav0001.sporuri s on s.id = ps.idspor "
              "where ps.idpers = :idpers and ps.luna = :luna and ps.anul = :anul order by s.denumire");
        d("qSalarizare").open();
    }
    void TearDown() override { qDeleteAll(dm.children()); }

    // Registers a query and its data source under dm, which owns both, without opening it. The
    // query is returned so that the caller can set parameters before open().
    zv::data::Query *query(const char *name, const char *source, const char *sql)
    {
        auto *q = new zv::data::Query(&dm);
        q->setObjectName(QString::fromLatin1(name));
        q->setConnection(&db());
        q->setSql(QString::fromLatin1(sql));
        (new zv::data::DataSource(q, &dm))->setObjectName(QString::fromLatin1(source));
        return q;
    }
    // Finds a dataset by its object name. The result is dereferenced directly, so the name has to
    // be one registered in SetUp().
    DataSet &d(const char *name) { return *dm.findChild<DataSet *>(QString::fromLatin1(name)); }
    // Hands the forms a company already chosen: the optional is filled with a copy of the
    // fixture's on each call. The closure captures this, so it must not outlive the fixture.
    std::function<std::optional<Company>()> open() { return [this] { return std::optional<Company>(*company); }; }
    // Counts over all months, unlike qPersoaneRetineri, which is limited to one. An employee with
    // rows in January 2011 and December 2010 gives 2 here and 1 there.
    qlonglong rowsOf(qlonglong idpers)
    {
        return count(QStringLiteral("select count(*) from %1 where idpers = $1").arg(t("persoaneretineri")), {idpers});
    }

    QObject dm;
    qlonglong section = 0, pop = 0, ionescu = 0;
    // Has to be declared before scoped: members are destroyed in reverse order, so the guard
    // holding this address goes first.
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scoped{&boxes};
};

TEST_F(DeductionForms, ChangesAreOfferedOnlyWhileTheEmployeeHasRows)
{
    TfProcentSpor amounts(dm, [] { return 0; });
    TfPersoanaRetineri form(dm, open(), amounts);
    QList<std::pair<bool, bool>> dialogModes;
    // Replaces the amounts dialog by writing to the row the form has already opened for editing.
    // cuAlegere tells the two uses apart: true when adding, where the type is chosen too (2, with
    // sum 30), false when changing, where the sum alone becomes 45.
    form.showAmounts = [&](TfProcentSpor &dialog) {
        dialogModes.append({dialog.pentruRetineri, dialog.cuAlegere});
        DataSet &row = d("tPersoaneRetineri");
        if (dialog.cuAlegere)
            row["idretinere"].setValue(2);
        row["suma"].setValue(dialog.cuAlegere ? 30 : 45);
        return 1;
    };
    form.show();
    EXPECT_EQ(form.windowTitle(), "Retineri salariati");
    EXPECT_FALSE(form.panel->isEnabled());
    EXPECT_FALSE(form.j1->isVisible());
    ASSERT_TRUE(d("qSalarizare").locate("idpers", pop));
    QTest::keyClick(form.dbg, Qt::Key_Return);
    EXPECT_EQ(form.windowTitle(), "Retineri pentru : POP ION");
    EXPECT_TRUE(form.panel->isEnabled());
    EXPECT_TRUE(form.j1->isVisible());
    EXPECT_TRUE(form.b1->isEnabled());
    EXPECT_FALSE(form.b2->isEnabled());
    EXPECT_FALSE(form.b3->isEnabled());

    QTest::keyClick(form.DBLookupListBox1, Qt::Key_Insert);  // "Adauga"
    EXPECT_EQ(rowsOf(pop), 1);
    // Reads as deduction 2, month 1, year 2011, sum 30.00 and mandat false, which PostgreSQL's
    // concat() writes as f. The callback set neither month nor year, so they have to come from the
    // form.
    EXPECT_EQ(db().scalar(QStringLiteral("select concat(idretinere, '/', luna, '/', anul, '/', suma, '/', mandat) from %1").arg(t("persoaneretineri"))).toString(),
              "2/1/2011/30.00/f");
    EXPECT_TRUE(form.b2->isEnabled());
    EXPECT_TRUE(form.b3->isEnabled());
    EXPECT_EQ(d("qPersoaneRetineri").recordCount(), 1);

    // Enter on the list: "No" leaves the editing state with nothing changed, "Yes" changes the row.
    boxes.answer(zv::ui::Answer::No);
    QTest::keyClick(form.DBLookupListBox1, Qt::Key_Return);
    EXPECT_EQ(boxes.texts(), QStringList{"Doriti modificarea retinerii?"});
    EXPECT_EQ(boxes.shown().last().title, "ATENTIE!");
    EXPECT_EQ(form.windowTitle(), "Retineri salariati");
    EXPECT_EQ(dialogModes.size(), 1);
    // Answering No put the form back on the employee list, so Enter has to choose POP again before
    // the change can be asked a second time.
    QTest::keyClick(form.dbg, Qt::Key_Return);
    boxes.answer(zv::ui::Answer::Yes);
    QTest::keyClick(form.DBLookupListBox1, Qt::Key_Return);
    ASSERT_EQ(dialogModes.size(), 2);
    // Two entries in all, because the refused change opened no dialog: the first is the addition,
    // the second the accepted change.
    EXPECT_EQ(dialogModes[0], std::make_pair(true, true));
    EXPECT_EQ(dialogModes[1], std::make_pair(true, false));
    EXPECT_EQ(db().scalar(QStringLiteral("select suma::text from %1").arg(t("persoaneretineri"))).toString(), "45.00");

    // Removing the last row: asked, then no changes offered.
    boxes.clear();
    boxes.answer(zv::ui::Answer::Cancel);
    QTest::keyClick(form.DBLookupListBox1, Qt::Key_Delete);
    EXPECT_EQ(rowsOf(pop), 1);
    boxes.answer(zv::ui::Answer::Ok);
    QTest::keyClick(form.DBLookupListBox1, Qt::Key_Delete);
    // The earlier questions were cleared, so the list holds the two deletion prompts: Cancel left
    // the row in place and Ok removed it.
    EXPECT_EQ(boxes.texts(), (QStringList{"Doriti stergerea retinerii?", "Doriti stergerea retinerii?"}));
    EXPECT_EQ(rowsOf(pop), 0);
    EXPECT_FALSE(form.b2->isEnabled());
    EXPECT_FALSE(form.b3->isEnabled());
    QTest::keyClick(form.DBLookupListBox1, Qt::Key_Escape);
    EXPECT_EQ(form.windowTitle(), "Retineri salariati");
    EXPECT_TRUE(form.dbg->isEnabled());
}

TEST_F(DeductionForms, ACancelledAmountAddsNothingAndTheListFollowsTheEmployee)
{
    db().exec(QStringLiteral("insert into %1 (idpers, idretinere, luna, anul, suma) values ($1, 1, 1, 2011, 10), ($1, 1, 12, 2010, 10)")
                  .arg(t("persoaneretineri")), {ionescu});
    // The rows were inserted by plain SQL while this table was already open, so it has to be
    // reread before the form uses it.
    d("tPersoaneRetineri").refresh();
    TfProcentSpor amounts(dm, [] { return 0; });
    TfPersoanaRetineri form(dm, open(), amounts);
    form.showAmounts = [](TfProcentSpor &) { return 2; };
    form.show();
    ASSERT_TRUE(d("qSalarizare").locate("idpers", ionescu));
    EXPECT_EQ(d("qPersoaneRetineri").recordCount(), 1);  // the work month only
    QTest::keyClick(form.dbg, Qt::Key_Return);
    EXPECT_TRUE(form.b2->isEnabled());
    form.b1->click();
    // These are the two rows inserted above and nothing more: result 2 from the callback makes the
    // form drop the addition.
    EXPECT_EQ(rowsOf(ionescu), 2);
    // Moving the pay query's cursor is enough to have the list reread; POP has no deductions, so
    // it comes out empty.
    ASSERT_TRUE(d("qSalarizare").locate("idpers", pop));
    EXPECT_EQ(d("qPersoaneRetineri").recordCount(), 0);
}

// A deduction added with its sum typed but no deduction chosen is refused in Romanian and the
// amount dialog stays for the choice; once chosen, the row is saved with it.
TEST_F(DeductionForms, ADeductionWithoutItsTypeIsRefusedAndTheDialogWaitsForIt)
{
    TfProcentSpor amounts(dm, [] { return 0; });
    TfPersoanaRetineri form(dm, open(), amounts);
    QStringList refused;
    bool stayed = false;
    form.showAmounts = [&](TfProcentSpor &dialog) {
        // The callback works the real dialog without a modal loop: show() returns at once, so keys
        // can be sent from here. Result 0 is neither accepted nor given up, which keeps a leftover
        // value from passing as an answer.
        dialog.setResult(0);
        dialog.show();
        dialog.DBEdit2->setFocus();
        dialog.DBEdit2->selectAll();
        QTest::keyClicks(dialog.DBEdit2, "150");
        QTest::keyClick(dialog.DBEdit2, Qt::Key_Return);  // Enter on the sum: "De acord"
        // Captured between the two confirmations, so the comparison made after the form returns
        // shows that the second one raised no further message.
        refused = boxes.texts();
        stayed = dialog.isVisible();
        if (stayed) {
            dialog.DBLookupComboBox1->setCurrentIndex(dialog.DBLookupComboBox1->findText("CHIRIE"));
            // setCurrentIndex() called from code does not emit activated(), as a user's choice
            // would, so the signal is raised by hand.
            emit dialog.DBLookupComboBox1->activated(dialog.DBLookupComboBox1->currentIndex());
            QTest::keyClick(dialog.DBEdit2, Qt::Key_Return);
        }
        return dialog.result();
    };
    form.show();
    ASSERT_TRUE(d("qSalarizare").locate("idpers", pop));
    QTest::keyClick(form.dbg, Qt::Key_Return);
    form.b1->click();
    ASSERT_EQ(refused.size(), 1) << boxes.texts().join('|').toStdString();
    EXPECT_TRUE(refused[0].startsWith("Retineri: alegeti")) << refused[0].toStdString();
    EXPECT_TRUE(stayed);
    EXPECT_EQ(boxes.texts(), refused);
    EXPECT_EQ(d("tPersoaneRetineri").state(), zv::data::DataSetState::Browse);
    // string_agg() joins all rows, so this text also proves there is just one: CHIRIE has id 1 and
    // the typed 150 is stored as 150.00.
    EXPECT_EQ(db().scalar(QStringLiteral("select string_agg(concat(idretinere, '/', suma), ',') from %1").arg(t("persoaneretineri")))
                  .toString(),
              "1/150.00");
}

TEST_F(DeductionForms, DeductionPickerStartsOnTheFirstType)
{
    TfSelRetineri picker(dm);
    EXPECT_EQ(picker.windowTitle(), "Selectati retinerea ...");
    // Leaves the cursor on SINDICAT, so that finding CHIRIE afterwards proves the picker moves to
    // the first row when shown.
    d("tRetineri").last();
    picker.show();
    EXPECT_EQ(d("tRetineri")["denumire"].asString(), "CHIRIE");
    QTest::keyClick(picker.DBGrid1, Qt::Key_Return);
    EXPECT_EQ(picker.result(), 1);
    picker.show();
    QTest::keyClick(picker.DBGrid1, Qt::Key_Escape);
    EXPECT_EQ(picker.result(), 2);
}

TEST_F(DeductionForms, CardAmountsAreTypedAccountByAccount)
{
    // The account is stored without any amounts. Its key comes back from the same statement and is
    // compared later with the row the form opens for editing.
    const qlonglong account = db().scalar(QStringLiteral("insert into %1 (idpers, luna, anul, idbanca, simbol) values ($1, 1, 2011, 1, 'RON') returning id")
                                              .arg(t("conturilabanci")), {pop}).toLongLong();
    d("tConturiLaBanci").refresh();
    TfProcentSpor amounts(dm, [] { return 0; });
    // Set beforehand so that the reset can be seen: the amounts dialog is shared with the
    // deductions form, and showing this form has to clear the flag.
    amounts.pentruRetineri = true;
    TfTransferPeCard form(dm, open(), &amounts);
    form.show();
    EXPECT_FALSE(amounts.pentruRetineri);
    EXPECT_EQ(form.windowTitle(), "Transfer pe card");
    EXPECT_FALSE(form.DBEdit[0]->isVisible());

    // IONESCU (first by name) has no card account: the amounts disappear, Enter does nothing.
    EXPECT_EQ(d("tPersonal")["nume"].asString(), "IONESCU");
    QTest::keyClick(form.dbg, Qt::Key_Return);
    EXPECT_EQ(form.windowTitle(), "Transfer pe card pentru : IONESCU ION");
    EXPECT_FALSE(form.DBEdit[0]->isVisible());
    QTest::keyClick(form.conturi, Qt::Key_Return);
    EXPECT_FALSE(form.j1->isEnabled());
    EXPECT_EQ(d("tConturiLaBanci").state(), zv::data::DataSetState::Browse);
    QTest::keyClick(form.conturi, Qt::Key_Escape);
    EXPECT_EQ(form.windowTitle(), "Transfer pe card");

    ASSERT_TRUE(d("tPersonal").locate("id", pop));
    EXPECT_EQ(d("qPersoaneConturi").recordCount(), 1);
    QTest::keyClick(form.dbg, Qt::Key_Return);
    EXPECT_TRUE(form.DBEdit[0]->isVisible());
    EXPECT_EQ(form.l[5]->text(), "Avans CO");
    QTest::keyClick(form.conturi, Qt::Key_Return);
    EXPECT_EQ(d("tConturiLaBanci").state(), zv::data::DataSetState::Edit);
    // The list shows a joined query while the edit happens in the table, so the form has to bring
    // the table to the same account. The id check catches an edit begun on another row.
    EXPECT_EQ(d("tConturiLaBanci")["id"].asLargeInt(), account);
    EXPECT_TRUE(form.j1->isEnabled());
    // focusWidget() asks the form for its own focus child, so the check does not depend on the
    // window being active on the desktop.
    EXPECT_EQ(form.focusWidget(), form.DBEdit[0]);
    form.DBEdit[0]->selectAll();
    QTest::keyClicks(form.DBEdit[0], "1500");
    QTest::keyClick(form.DBEdit[0], Qt::Key_Escape);  // as "Anuleaza"
    EXPECT_FALSE(form.j1->isEnabled());
    // Escape dropped the typed 1500 together with the edit, so the column still reads 0.00.
    EXPECT_EQ(db().scalar(QStringLiteral("select sumalichidare::text from %1").arg(t("conturilabanci"))).toString(), "0.00");

    QTest::keyClick(form.conturi, Qt::Key_Return);
    form.DBEdit[1]->selectAll();
    QTest::keyClicks(form.DBEdit[1], "300");
    QTest::keyClick(form.DBEdit[1], Qt::Key_Return);
    EXPECT_EQ(form.focusWidget(), form.DBEdit[2]);
    // Fills the second of seven extra amounts. setText() does not emit textEdited(), so the signal
    // is raised by hand; the 75 then has to reach suma_master in the same save as the 300 typed
    // above.
    form.showOtherAmounts = [](TfCeTransferaAlteSume &other) {
        EXPECT_EQ(other.windowTitle(), "AlteSume");
        EXPECT_EQ(other.edits.size(), 7);
        other.edits[1].second->setText("75");
        emit other.edits[1].second->textEdited("75");
        return 1;
    };
    form.alte->click();
    form.findChild<QAction *>("Action1")->trigger();  // F12: "De acord"
    EXPECT_EQ(d("tConturiLaBanci").state(), zv::data::DataSetState::Browse);
    EXPECT_EQ(db().scalar(QStringLiteral("select concat(sumaavans, '/', suma_master) from %1").arg(t("conturilabanci"))).toString(),
              "300.00/75.00");
    // Filtered by the test itself so that closing the form has something to lift; both the flag
    // and the filter text are expected to be cleared.
    d("tSalarizare").setFilter(QStringLiteral("idpers = '%1'").arg(pop));
    d("tSalarizare").setFiltered(true);
    QTest::keyClick(form.dbg, Qt::Key_Escape);  // leaving lifts the pay rows' filter
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(d("tSalarizare").filtered());
    EXPECT_TRUE(d("tSalarizare").filter().isEmpty());
}

TEST_F(DeductionForms, BankAccountDialogEndsWithOkOrCancel)
{
    TfContBancar dialog(dm);
    EXPECT_EQ(dialog.windowTitle(), "Cont bancar personal");
    DataSet &row = d("tConturiLaBanci");
    // The edit belongs to the caller: the row is opened and given its employee and month before
    // the dialog shows. The dialog only reports 1 or 2, and post() or cancel() is called outside
    // it.
    row.append();
    row["idpers"].setValue(pop);
    row["luna"].setValue(1);
    row["anul"].setValue(2011);
    dialog.show();
    QStringList asked;
    dialog.selecteazaBanca = [&](const QString &text) {
        asked << text;
        return text; // given up
    };
    dialog.banca->setFocus();
    dialog.banca->setText("BCX");
    emit dialog.banca->textEdited("BCX"); // no such bank: kept as typed, nothing offered yet
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(dialog.banca->text(), "BCX");
    QTest::keyClick(dialog.banca, Qt::Key_Return);  // leaving: offered to the banks editor, given up
    EXPECT_EQ(asked, QStringList({"BCX"}));
    EXPECT_EQ(dialog.banca->text(), "");  // the row's own bank: none yet
    dialog.banca->setFocus();
    dialog.banca->setText("BCR");
    emit dialog.banca->textEdited("BCR");
    // BCR is bank 1, which gives the leading 1 in the saved text checked below.
    QTest::keyClick(dialog.banca, Qt::Key_Return);
    EXPECT_EQ(dialog.focusWidget(), dialog.simbol);
    QTest::keyClicks(dialog.simbol, "RON");
    QTest::keyClick(dialog.simbol, Qt::Key_Return);
    QTest::keyClicks(dialog.nrCont, "RO49AAAA1B31007593840000");
    QTest::keyClick(dialog.nrCont, Qt::Key_Return);  // the last field confirms
    EXPECT_EQ(dialog.result(), 1);
    row.post();
    EXPECT_EQ(db().scalar(QStringLiteral("select concat(idbanca, '/', simbol, '/', nr_cont) from %1").arg(t("conturilabanci"))).toString(),
              "1/RON/RO49AAAA1B31007593840000");

    // A second round on the stored row: Escape from a field in the middle of the dialog gives 2,
    // and cancel() then takes the table out of edit state.
    row.edit();
    dialog.show();
    QTest::keyClick(dialog.simbol, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), 2);
    row.cancel();
}

// An account is an account at a bank, whether it is typed as the card's symbol (what the banks'
// files write) or as the number: without its bank it is not saved (the card transfer would drop
// it without a word), and with its bank it goes.
TEST_F(DeductionForms, AnAccountWithoutItsBankIsNotSaved)
{
    struct Case {
        const char *simbol, *nrCont;
    };
    // The first two cases put the account in one field and leave the other empty. In the third
    // both are filled, and the number counts as the account although it is not written as an IBAN.
    const Case cases[] = {{"", "RO49AAAA1B31007593840000"}, {"RO49AAAA1B31007593840000", ""}, {"RON", "4111111111111111"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.simbol) + "/" + c.nrCont);
        // Hides the fixture's members of the same names, so each pass counts its messages from
        // zero.
        zv::ui::ScriptedMessageBoxes boxes;
        zv::ui::ScopedMessageBoxes scoped(&boxes);
        TfContBancar dialog(dm);
        DataSet &row = d("tConturiLaBanci");
        row.append();
        row["idpers"].setValue(pop);
        row["luna"].setValue(1);
        row["anul"].setValue(2011);
        dialog.show();
        dialog.simbol->setFocus();
        QTest::keyClicks(dialog.simbol, c.simbol);
        QTest::keyClick(dialog.simbol, Qt::Key_Return);
        QTest::keyClicks(dialog.nrCont, c.nrCont);
        // Enter on the last field confirms while no bank is chosen: one refusal is expected, with
        // the dialog still open and focus on the bank field.
        QTest::keyClick(dialog.nrCont, Qt::Key_Return);
        ASSERT_EQ(boxes.texts().size(), 1);
        EXPECT_TRUE(boxes.texts()[0].startsWith("Banca: ")) << boxes.texts()[0].toStdString();
        // The message has to quote the account from whichever field holds it: with nrCont empty,
        // as in the second case, the symbol is looked for instead.
        EXPECT_TRUE(boxes.texts()[0].contains(QLatin1String(*c.nrCont ? c.nrCont : c.simbol))) << boxes.texts()[0].toStdString();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.focusWidget(), dialog.banca);
        // with its bank it goes
        boxes.clear();
        dialog.banca->setFocus();
        dialog.banca->setText("BCR");
        emit dialog.banca->textEdited("BCR");
        QTest::keyClick(dialog.banca, Qt::Key_Return);
        dialog.nrCont->setFocus();
        QTest::keyClick(dialog.nrCont, Qt::Key_Return);
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
        EXPECT_EQ(dialog.result(), 1);
        // Nothing is posted in this test; cancelling returns the table to browsing so that the
        // next pass can append a fresh row.
        row.cancel();
    }
}

TEST_F(DeductionForms, AnAccountIsSavedOnlyAsACorrectIban)
{
    struct Case {
        const char *cont;
        bool ok;
    };
    // Spaces, lower case, an empty field and text not shaped as an IBAN all pass. Refused are the
    // first number with its last digit changed, which breaks the modulo 97 check, with 23
    // characters in place of 24, or with a sign that is neither letter nor digit. The German
    // number is refused although its check digits hold, so the Romanian form is required.
    const Case cases[] = {
        {"RO49AAAA1B31007593840000", true}, {"ro49 aaaa 1b31 0075 9384 0000", true}, {"4111111111111111", true},
        {"", true}, {"RO49AAAA1B31007593840001", false}, {"RO49AAAA1B3100759384000", false},
        {"DE89370400440532013000", false}, {"RO49AAAA1B3100759384000!", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TfContBancar::ibanError(QString::fromLatin1(c.cont)).isEmpty(), c.ok) << c.cont;

    // The dialog keeps a wrong one, with the message, and saves nothing.
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scoped(&boxes);
    TfContBancar dialog(dm);
    DataSet &row = d("tConturiLaBanci");
    row.append();
    row["idpers"].setValue(pop);
    row["luna"].setValue(1);
    row["anul"].setValue(2011);
    dialog.show();
    dialog.nrCont->setFocus();
    QTest::keyClicks(dialog.nrCont, "RO49AAAA1B31007593840001");
    QTest::keyClick(dialog.nrCont, Qt::Key_Return);
    // No bank was chosen either, yet the IBAN message is the sole one, so the number is checked
    // ahead of the bank.
    EXPECT_EQ(boxes.texts(), QStringList{TfContBancar::ibanError(QStringLiteral("RO49AAAA1B31007593840001"))});
    // value(0) gives an empty string for an empty list, so a failed comparison above leads to a
    // second failure here and not to an out-of-range access.
    EXPECT_TRUE(boxes.texts().value(0).startsWith(QStringLiteral("Contul RO49AAAA1B31007593840001 nu este un IBAN corect")));
    EXPECT_TRUE(dialog.isVisible());
    dialog.JvXPButton2->click();
    row.cancel();
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from %1 where nr_cont = 'RO49AAAA1B31007593840001'")
                              .arg(t("conturilabanci"))).toInt(), 0);
}

// The account's symbol is what the banks' payment files write: an IBAN typed there with a wrong
// check is refused as the number's is; a symbol not written as an IBAN goes as typed.
TEST_F(DeductionForms, AnAccountSymbolWrittenAsAnIbanIsSavedOnlyWhenCorrect)
{
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scoped(&boxes);
    TfContBancar dialog(dm);
    DataSet &row = d("tConturiLaBanci");
    row.append();
    row["idpers"].setValue(pop);
    row["luna"].setValue(1);
    row["anul"].setValue(2011);
    dialog.show();
    dialog.banca->setFocus();
    // The bank is settled first, so that the single message expected below can concern the symbol
    // alone.
    dialog.banca->setText("BCR");
    emit dialog.banca->textEdited("BCR");
    QTest::keyClick(dialog.banca, Qt::Key_Return);
    QTest::keyClicks(dialog.simbol, "RO49AAAA1B31007593840001");  // last digit wrong
    QTest::keyClick(dialog.simbol, Qt::Key_Return);
    // nrCont stays empty, so this Enter confirms the dialog and the refusal falls on the symbol;
    // the message has to name that field and focus has to return to it.
    QTest::keyClick(dialog.nrCont, Qt::Key_Return);  // "De acord"
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].startsWith("Contul RO49AAAA1B31007593840001 nu este un IBAN corect"))
        << boxes.texts()[0].toStdString();
    EXPECT_TRUE(boxes.texts()[0].contains("Simbol cont")) << boxes.texts()[0].toStdString();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.focusWidget(), dialog.simbol);

    boxes.clear();
    dialog.simbol->clear();
    QTest::keyClicks(dialog.simbol, "RO49 AAAA 1B31 0075 9384 0000");
    QTest::keyClick(dialog.simbol, Qt::Key_Return);
    QTest::keyClick(dialog.nrCont, Qt::Key_Return);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
    EXPECT_EQ(dialog.result(), 1);
    row.post();
    // The check ignores the spaces but they are kept in storage: the symbol is saved exactly as
    // typed.
    EXPECT_EQ(db().scalar(QStringLiteral("select simbol from %1").arg(t("conturilabanci"))).toString(),
              "RO49 AAAA 1B31 0075 9384 0000");
}

} // namespace
