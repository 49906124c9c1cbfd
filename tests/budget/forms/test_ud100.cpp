// The declaration screen over the real main data module, January 2011, offscreen.
#include "companyfixture.h"
#include "../../core/data/companyschema.h"

#include <udmevents.h>
#include <qrborderou.h>
#include <ud100.h>
#include <uopeuri.h>
#include <useldata.h>
#include <vextorgrid.h>

#include <QLabel>

#include <udm.h>

#include <dataset.h>
#include <messageboxes.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace zv::budget;

namespace {

// Fixture that runs the screen over a real Tdm on the test company's schema. Tests prepare and
// check rows through db(), drive the screen through its widgets and handlers, and read what would
// have been printed from printed and what was asked or told from script.
class D100Screen : public zv::test::CompanyTest {
protected:
    static void SetUpTestSuite()
    {
        CompanyTest::SetUpTestSuite();
        for (const QString &t : {schemaseed::schemeZoviravText(), schemaseed::trezoreriiText()})
            db().tryExec(t);
    }

    void SetUp() override
    {
        CompanyTest::SetUp();
        // These two tables are in the public schema and are created once for the suite, so rows
        // from an earlier test have to go before the seed rows are inserted.
        db().exec("delete from public.scheme_zovirav");
        db().exec("delete from public.trezorerii");
        // These values come back in the outputs the tests check: the firm's name in the printed
        // declaration, the fiscal code in the file name, the town and number in the payment list.
        db().exec("insert into public.scheme_zovirav (nume, numefirma, cui, prefix, sufix, localitate, judet, nr, c1, b1,"
                  " lichidareainluna, ziualichidarii) values ('zovirav0001', 'Alfa', '1234567', 1, 1, 'Iasi', 'Iasi', '3',"
                  " 'RO49RNCB0082004563210001', 'BCR', false, 15)");
        trez = db().scalar("insert into public.trezorerii (cod, denumire) values (123, 'Trezoreria Iasi') returning id").toLongLong();
        // A second treasury makes the choice by name matter. Only the id of the Iasi one is kept.
        db().scalar("insert into public.trezorerii (cod, denumire) values (7, 'Trezoreria Bacau') returning id");
        db().exec(QStringLiteral("insert into %1 (luna, anul) values (1, 2011)").arg(t("parametri")));
        // Creates the declaration rows. The tests change amounts with updates by rand, which would
        // match nothing without them.
        InitializeazaDeclaratia(*company, Formular::D100);
        InitializeazaDeclaratia(*company, Formular::D102);

        dm = std::make_unique<Tdm>(dir.path());
        // The data module gets a connection of its own with the same settings. Rows written
        // through db() therefore reach its open datasets only after a refresh.
        ASSERT_TRUE(dm->db.open(database().settings()));
        dm->schema = QStringLiteral("zovirav0001.");
        dm->anul = 2011;
        dm->luna = 1;
        zv::test::substituteAndOpen(dm->substitution, {dm.get()}, QStringLiteral("zovirav0001"), 2011, 1);
        events = std::make_unique<zv::core::DataModuleEvents>(
            *dm, dm->formHooks, [this] { return std::optional<zv::core::Company>(*company); });
        // The hooks are attached before the screen is built and shown, so they are in place for
        // all that the screen does.
        events->attach();
        screen = std::make_unique<Tfd100>(*dm);
        dm->setActiveForm(QStringLiteral("Tfd100"));
        printed.clear();
        // Replaces the start of the external print program: each call is recorded, and the result
        // depends on missingPrinter at the moment of the call, so a test can switch it halfway.
        screen->tipareste = [this](const QString &program, const QStringList &args, const QList<FisierPredare> &files, QString *) {
            printed.append({program, args, files});
            return missingPrinter ? StareTiparire::LipsaProgram : StareTiparire::Terminat;
        };
        boxes = std::make_unique<zv::ui::ScopedMessageBoxes>(&script);
        script.clear();
    }

    // The screen and the events were built on *dm, so the data module is destroyed after both.
    void TearDown() override
    {
        boxes.reset();
        screen.reset();
        events.reset();
        dm.reset();
    }

    void show()
    {
        screen->show();
        QApplication::processEvents();
    }

    static void key(QWidget *w, Qt::Key k) { QTest::keyClick(w, k); }

    // Reads the amount from the table, not from the screen, so it shows only what was really
    // saved. table is the bare name, which t() turns into the company's own.
    qlonglong amount(const char *table, const char *rand, const char *column)
    {
        return db().scalar(QStringLiteral("select %3 from %1 where rand = '%2'").arg(t(table), rand, column)).toLongLong();
    }

    // One call of tipareste: the program, its arguments and the files handed to it.
    struct Printed {
        QString program;
        QStringList args;
        QList<FisierPredare> files;
    };
    // Splits the first printed file into lines. The text has to end in CR LF: those two characters
    // are cut so that the split gives no empty last element, and "a\r\nb\r\n" yields two lines.
    QStringList lines(const Printed &p) const
    {
        QStringDecoder dec("windows-1250");
        QString text = dec.decode(p.files.value(0).continut);
        text.chop(2);
        return text.split("\r\n");
    }

    QTemporaryDir dir;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<zv::core::DataModuleEvents> events;
    std::unique_ptr<Tfd100> screen;
    zv::ui::ScriptedMessageBoxes script;
    std::unique_ptr<zv::ui::ScopedMessageBoxes> boxes;
    QList<Printed> printed;
    bool missingPrinter = false;
    // Id of Trezoreria Iasi, compared with parametri.idtrez after the screen closes.
    qlonglong trez = 0;
};

TEST_F(D100Screen, EscCancelsTheRowsEditEnterOnTheCheckBoxSaves)
{
    show();
    // Page 1 holds the D102 rows, with dbg2 as its grid.
    screen->pc1->setCurrentIndex(1);
    dm->td102.first();
    key(screen->dbg2, Qt::Key_Return);
    ASSERT_TRUE(screen->panel->isEnabled());
    // The tabs are locked during an edit, so the page cannot change under a half-entered row.
    EXPECT_FALSE(screen->pc1->tabBar()->isEnabled());
    screen->DBEdit1->setText("777");
    key(screen->DBEdit1, Qt::Key_Escape);
    EXPECT_FALSE(screen->panel->isEnabled());
    EXPECT_EQ(amount("d102", "01", "suma_datorata"), 0);
    // Cancelling also puts the stored value back into the box; otherwise 777 would still be shown
    // for a row that holds 0.
    EXPECT_EQ(screen->DBEdit1->text(), "0");
    key(screen->dbg2, Qt::Key_Return);
    screen->DBEdit1->setText("777");
    key(screen->DBCheckBox4, Qt::Key_Return);
    EXPECT_EQ(amount("d102", "01", "suma_datorata"), 777);

    // Escape on the check box cancels too, although Enter on the same box saves: the row returns
    // to the 777 saved just before.
    key(screen->dbg2, Qt::Key_Return);
    screen->DBEdit1->setText("555");
    key(screen->DBCheckBox4, Qt::Key_Escape);
    EXPECT_EQ(amount("d102", "01", "suma_datorata"), 777);
    EXPECT_EQ(screen->DBEdit1->text(), "777");

    key(screen->dbg2, Qt::Key_Return);
    screen->DBEdit1->setText("555");
    // The tick and the amount belong to the same edit, so one Enter stores both, and that Enter
    // does not toggle the tick.
    screen->DBCheckBox4->setChecked(true);
    key(screen->DBCheckBox4, Qt::Key_Return);
    EXPECT_EQ(amount("d102", "01", "suma_datorata"), 555);
    EXPECT_TRUE(db().scalar(QStringLiteral("select val_nul from %1 where rand = '01'").arg(t("d102"))).toBool());
}

TEST_F(D100Screen, EditableStateByRowAndPageInOneFieldOrder)
{
    show(); // browsing: the panel is disabled, its boxes keep their own state
    screen->pc1->setCurrentIndex(0);
    // Called directly because setCurrentIndex does nothing when page 0 is already the current one.
    screen->TabSheet1Show();
    EXPECT_TRUE(screen->DBEdit2->isReadOnly());
    EXPECT_FALSE(screen->DBEdit16->isReadOnly());
    EXPECT_EQ(screen->Label2->text(), "Impozit minim");
    dm->td100.first();
    QList<bool> seen;
    for (int i = 0; i < 7; ++i) {
        // Collects, row by row, whether DBEdit2 can be written. The panel is disabled while
        // browsing, so isEnabled() would be false for every box inside it; isEnabledTo(panel) asks
        // about the box alone.
        seen << !screen->DBEdit2->isReadOnly();
        // every box stays in the order: Enter from the amount due reaches the same box on every row
        EXPECT_TRUE(screen->DBEdit2->isEnabledTo(screen->panel));
        dm->td100.next();
    }
    EXPECT_EQ(seen, QList<bool>({false, true, false, true, false, true, false}));
    // The first row has DBEdit2 read-only and the second has it writable, so these two cover both
    // cases: Enter in DBEdit1 must lead to DBEdit2 either way. Escape ends the edit before the
    // dataset moves on.
    dm->td100.first();
    QList<QWidget *> after;
    for (int i = 0; i < 2; ++i) {
        key(screen->dbg, Qt::Key_Return);
        key(screen->DBEdit1, Qt::Key_Return);
        // The screen's own focusWidget() remembers the focused child even when the window is not
        // active, which suits an offscreen run.
        after << screen->focusWidget();
        key(screen->DBCheckBox4, Qt::Key_Escape);
        dm->td100.next();
    }
    EXPECT_EQ(after, QList<QWidget *>({screen->DBEdit2, screen->DBEdit2}));
    // On the D102 page the two boxes swap roles: DBEdit2 is writable, DBEdit16 is read-only and
    // grey, and Label2 gets another text.
    screen->pc1->setCurrentIndex(1);
    EXPECT_FALSE(screen->DBEdit2->isReadOnly());
    EXPECT_TRUE(screen->DBEdit16->isReadOnly());
    EXPECT_EQ(screen->Label2->text(), "Suma deductibila");
    EXPECT_EQ(screen->DBEdit16->palette().color(QPalette::Base), QColor(192, 192, 192));
}

TEST_F(D100Screen, Row06TakesTheMinimumTax)
{
    show();
    ASSERT_TRUE(dm->td100.locate("rand", "06"));
    key(screen->dbg, Qt::Key_Return);
    screen->DBEdit1->setText("100");
    screen->DBEdit2->setReadOnly(false);
    screen->DBEdit2->setText("250");
    screen->DBEdit3->setText("0");
    // The handler is called directly instead of moving the focus. On row 06, with 100 due and a
    // minimum of 250, the amount to pay becomes 250.
    screen->JvgShadow2ControlExit();
    EXPECT_EQ(screen->DBEdit3->text(), "250");
    key(screen->DBCheckBox4, Qt::Key_Return);
    EXPECT_EQ(amount("d100", "06", "suma_plata"), 250);

    ASSERT_TRUE(dm->td100.locate("rand", "02"));
    key(screen->dbg, Qt::Key_Return);
    // The same numbers on row 02 leave the amount to pay at 0, so the rule depends on the row and
    // not only on the amounts.
    screen->DBEdit1->setText("100");
    screen->DBEdit2->setText("250");
    screen->DBEdit3->setText("0");
    screen->JvgShadow2ControlExit();
    EXPECT_EQ(screen->DBEdit3->text(), "0");
}

TEST_F(D100Screen, LastPaymentNumberAndAddingOne)
{
    show();
    EXPECT_EQ(screen->Edit1->text(), "0"); // none yet: the first order of the month is number 1
    screen->close();
    const QString insert = QStringLiteral("insert into %1 (numar, zi, luna, an) values ($1, 1, 1, 2011)").arg(t("opeuri"));
    db().exec(insert, {"3"});
    db().exec(insert, {"7"});
    // The orders were inserted through the other connection; without the refresh the dataset would
    // not contain them when the screen is shown again.
    dm->topeuri.refresh();
    show();
    EXPECT_EQ(screen->Edit1->text(), "7");
    screen->Edit2->setText("25");
    // Queued before j7Click because that call opens fOpeuri modally and returns only when it
    // closes. The timer fires inside the dialog's event loop and accepts it.
    QTimer::singleShot(0, [this] { screen->fOpeuri->JvXPButton1Click(); });
    screen->j7Click();
    // Adding by hand leaves Edit1 at 7. The new order takes 7 + 1 = 8, the day 25 from Edit2, and
    // the month and year of the data module.
    EXPECT_EQ(screen->Edit1->text(), "7");
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where numar = '8' and zi = 25 and luna = 1 and an = 2011").arg(t("opeuri"))), 1);
}

TEST_F(D100Screen, TreasuryAndReductionsKeptOnClose)
{
    show();
    EXPECT_EQ(screen->DBLookupComboBox1->currentIndex(), -1);
    EXPECT_EQ(screen->ve1->text(), "0");
    screen->DBLookupComboBox1->setCurrentIndex(screen->DBLookupComboBox1->findText("Trezoreria Iasi"));
    // The check runs while closing: a bad value gives a message and refuses the close, so the same
    // open screen can then be corrected to 1500.
    screen->ve1->setText("abc");
    screen->close();
    EXPECT_TRUE(screen->isVisible()); // not a whole number: stays open
    EXPECT_FALSE(script.shown().isEmpty());
    screen->ve1->setText("1500");
    screen->close();
    EXPECT_FALSE(screen->isVisible());
    EXPECT_EQ(db().scalar(QStringLiteral("select idtrez from %1").arg(t("parametri"))).toLongLong(), trez);
    EXPECT_EQ(db().scalar(QStringLiteral("select totaldiminuari from %1").arg(t("parametri"))).toLongLong(), 1500);
    // Showing the screen again must fill both fields from parametri.
    show();
    EXPECT_EQ(screen->DBLookupComboBox1->currentText(), "Trezoreria Iasi");
    EXPECT_EQ(screen->ve1->text(), "1500");
}

TEST_F(D100Screen, PrintingTheDeclarationThroughObligform)
{
    // suma_plata is not set here, so the third amount expected below, 250, comes from the minimum
    // tax rule applied to 100 and 250.
    db().exec(QStringLiteral("update %1 set suma_datorata = 100, suma_deductibila = 250 where rand = '06'").arg(t("d100")));
    dm->td100.refresh();
    show();
    screen->JvXPButton2Click();
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].program, "obligform");
    EXPECT_TRUE(printed[0].args.isEmpty());
    ASSERT_EQ(printed[0].files.size(), 1);
    EXPECT_EQ(printed[0].files[0].nume, "decl100.txt");
    const QStringList l = lines(printed[0]);
    // 34 lines in all, so the indexes run from 0 to 33; the three amounts of row 06 are at 19 to
    // 21.
    ASSERT_EQ(l.size(), 18 + 7 + 9);
    EXPECT_EQ(l[4], "S.C. Alfa S.R.L.");
    EXPECT_EQ(l.mid(19, 3), QStringList({"100", "250", "250"}));
    EXPECT_EQ(l.last(), "100");

    // Each print button adds one entry to printed, so the order of the clicks decides the indexes
    // used below.
    screen->ve1->setText("300");
    screen->JvXPButton7Click();
    EXPECT_EQ(lines(printed[1]).last(), "109");
    screen->JvXPButton5Click();
    EXPECT_EQ(lines(printed[2]).size(), 27);

    // From here on the stub reports the program as missing, and the screen has to turn that result
    // into a message.
    missingPrinter = true;
    screen->JvXPButton2Click();
    EXPECT_EQ(script.texts().last(), "Nu gasesc executabilul pentru tiparire!");
}

TEST_F(D100Screen, SavingTheElectronicDeclaration)
{
    db().exec(QStringLiteral("update %1 set suma_plata = 500 where rand = '02'").arg(t("d100")));
    show();
    QTemporaryDir out;
    // An empty folder name stands for a cancelled choice.
    screen->bffd1 = [&] { return QString(); };
    screen->JvXPButton1Click();
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty());
    screen->bffd1 = [&] { return out.path(); };
    script.clear();
    screen->JvXPButton1Click();
    // The file name is built from the form 100, month 01 with year 11, and the fiscal code 1234567
    // after a J.
    EXPECT_EQ(script.texts(), QStringList{"Declaratia a fost salvata in fisierul " + out.filePath("100_0111_J1234567.txt")});
    screen->JvXPButton1Click(); // replaces
    QFile f(out.filePath("100_0111_J1234567.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Only row 02 has an amount to pay, so there is a single record, with that 500 next to last.
    // Saving twice still leaves one line, so the file is rewritten, not appended to.
    EXPECT_EQ(f.readAll(), QByteArray("100,1234567,01,2011,103,10103010111250211100021,,0,500,0\r\n"));
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), 1);

    // The fiscal code is part of the file name, where a slash would act as a path separator. The
    // other save button must refuse it and leave the folder with its one earlier file.
    db().exec("update public.scheme_zovirav set cui = '12/34'");
    script.clear();
    screen->JvXPButton6Click();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_TRUE(script.texts()[0].startsWith("Cod fiscal invalid"));
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), 1);
}

TEST_F(D100Screen, GeneratingAndPrintingPaymentRows)
{
    db().exec(QStringLiteral("update %1 set suma_plata = 900 where rand = '07'").arg(t("d100")));
    db().exec(QStringLiteral("update %1 set suma_plata = 1500 where rand = '01'").arg(t("d102")));
    show();
    screen->DBLookupComboBox1->setCurrentIndex(screen->DBLookupComboBox1->findText("Trezoreria Iasi"));
    // Edit1 holds the last number used. One amount in each declaration makes two orders, 42 and
    // 43, and Edit1 moves on to 43.
    screen->Edit1->setText("41");
    screen->Edit2->setText("25");
    screen->generareClick();
    EXPECT_EQ(screen->Edit1->text(), "43");
    ASSERT_EQ(dm->topeuri.recordCount(), 2);
    // The print buttons work on the current order, so the dataset is placed on number 42, the one
    // for 900.
    dm->topeuri.first();
    EXPECT_EQ(dm->topeuri["numar"].asString(), "42");
    screen->exop->setChecked(true);
    screen->JvXPButton3Click();
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].program, "payorder");
    EXPECT_EQ(printed[0].args, QStringList({"1"}));
    EXPECT_EQ(printed[0].files[0].nume, "op.txt");
    const QStringList op = lines(printed[0]);
    ASSERT_EQ(op.size(), 17);
    EXPECT_EQ(op[1], "900");
    // The 123 after TREZ is the code of the treasury chosen above.
    EXPECT_EQ(op[11], "RO07TREZ12320470101XXXXX");
    // The day comes from Edit2 and the month is the one after the declaration's: 25 February for
    // January. The deposit slip below carries 25 January instead.
    EXPECT_EQ(op[16], "25/02/2011");
    screen->JvXPButton4Click();
    EXPECT_EQ(printed[1].program, "depositslip");
    // exop is still ticked, yet the slip gets 0: that box affects only the payment order.
    EXPECT_EQ(printed[1].args, QStringList({"0"}));
    EXPECT_EQ(lines(printed[1])[11], "25/01/2011");
    // Printing the deposit slip also marks the order in the table as paid by FV.
    EXPECT_TRUE(db().scalar(QStringLiteral("select fv from %1 where numar = '42'").arg(t("opeuri"))).toBool());

    // Deleting asks twice.
    script.answer(zv::ui::Answer::Ok);
    // Answers are used in the order queued. Ok then Cancel must keep both orders; only two Ok
    // answers delete, and then just the current one.
    script.answer(zv::ui::Answer::Cancel);
    screen->j8Click();
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t("opeuri"))), 2);
    script.answer(zv::ui::Answer::Ok);
    script.answer(zv::ui::Answer::Ok);
    screen->j8Click();
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t("opeuri"))), 1);
}

TEST_F(D100Screen, DayListOfPayments)
{
    // Two orders for the same day, one with fv false and one with fv true, so that both kinds, OP
    // and FV, show up in the list.
    db().exec(QStringLiteral("insert into %1 (numar, zi, luna, an, suma, iban, explicatie, fv) values"
                             " ('42', 15, 2, 2011, 1234567.5, 'RO07', 'stat', false), ('43', 15, 2, 2011, 10, 'RO08', 'asig', true)")
                  .arg(t("opeuri")));
    show();
    TqrBorderouOPFV *shown = nullptr;
    // Replaces the preview: prepare() lays out the pages without showing them. The address is used
    // after the click returns, so the report has to outlive the handler.
    screen->arataRaport = [&](TqrBorderouOPFV &r) {
        shown = &r;
        r.prepare();
    };
    // Queued before the click, since the date dialog is modal and would block it.
    QTimer::singleShot(0, [this] {
        EXPECT_EQ(screen->fSelData->data(), QDate(2011, 2, 15)); // paid in the next month
        screen->fSelData->accept();
    });
    screen->JvXPButton9Click();
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->pageCount(), 1);
    const auto texts = shown->pages()[0].texts();
    auto has = [&](const QString &s) { return std::find(texts.begin(), texts.end(), s) != texts.end(); };
    EXPECT_TRUE(has("Borderou de plati"));
    EXPECT_TRUE(has("data platii: 15.02.2011"));
    EXPECT_TRUE(has("OP"));
    EXPECT_TRUE(has("FV"));
    EXPECT_TRUE(has("Loc.Iasi nr. 3"));
    // Whole texts are compared, so the heading "data platii: 15.02.2011" does not count: the two
    // matches come from the two orders.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), QString("15.02.2011")), 2);
}

} // namespace

TEST_F(D100Screen, GenerationSaysWhatItMadeTheMonthsFirstOrderBeingNumberOne)
{
    show();
    screen->DBLookupComboBox1->setCurrentIndex(screen->DBLookupComboBox1->findText("Trezoreria Iasi"));
    screen->Edit2->setText("25");
    // nothing to pay: no order, and the clerk is told why
    screen->generareClick();
    // The initial rows have nothing to pay, so generation must add no order and leave Edit1 at 0.
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t("opeuri"))), 0);
    ASSERT_EQ(script.texts().size(), 1);
    EXPECT_TRUE(script.texts()[0].contains("Suma de plata")) << script.texts()[0].toStdString();
    EXPECT_EQ(screen->Edit1->text(), "0");
    // the tax to pay: one order, number 1
    script.clear();
    // No refresh follows, so generation itself has to pick up the 934 from the database.
    db().exec(QStringLiteral("update %1 set suma_plata = 934 where rand = '01'").arg(t("d100")));
    screen->generareClick();
    EXPECT_EQ(script.texts(), QStringList({"A fost generat ordinul de plata nr. 1."}));
    // Joins every order into one text, so an unwanted second order would fail the comparison too.
    // The cast to bigint drops the decimals of the amount.
    EXPECT_EQ(db().scalar(QStringLiteral("select string_agg(numar || ':' || suma::bigint, ',') from %1").arg(t("opeuri"))).toString(),
              "1:934");
    EXPECT_EQ(screen->Edit1->text(), "1");
}

TEST_F(D100Screen, ATreasuryIsChosenByTypingTheFirstLettersOfItsName)
{
    // The name is stored with a leading space and trailing padding. The list has to trim it, or
    // typing from the first letter would not match.
    db().exec("insert into public.trezorerii (cod, denumire) values (216, ' Trezoreria Cluj-Napoca                      ')");
    show();
    screen->DBLookupComboBox1->setFocus();
    // All three names begin with "Trezoreria ", so the C is the first letter that tells this one
    // apart; the keys must add up to one search.
    QTest::keyClicks(screen->DBLookupComboBox1, "Trezoreria C");
    EXPECT_EQ(screen->DBLookupComboBox1->currentText(), "Trezoreria Cluj-Napoca");
    // The item data is a list with the treasury's code at index 1.
    EXPECT_EQ(screen->DBLookupComboBox1->currentData().toList().value(1).toInt(), 216);
    screen->close();
}
