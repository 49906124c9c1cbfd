// The card payments menu and the transfer dialog offscreen over the data modules: the buttons,
// the section step of the card editor, Esc, and the transfer's clean-up, sections and closing.
#include "../bankfixture.h"

#include <bankprogram.h>
#include <tfcarduri.h>
#include <tfcetransfera.h>
#include <fisierebanca.h>
#include <forms/payrolleditors.h>
#include <vextorbutton.h>

#include <messageboxes.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace zv::bank;

namespace {

// Each test starts from January 2011 with two employees: ANA in PRODUCTIE, who has a card account
// at ING, and DANIEL in BIROU, who has none. The second section gives a section filter something
// to leave out. The rows are written before deschide(), and every message box raised afterwards is
// recorded in script, so a test can check both the texts and the silence.
class CarduriForms : public zv::test::BankTest {
protected:
    void SetUp() override
    {
        BankTest::SetUp();
        parametri(1, 2011);
        sectia = sectie(QStringLiteral("PRODUCTIE"));
        ing = banca(QStringLiteral("ING"));
        ana = angajat(sectia, QStringLiteral("ANA"), 2000);
        angajat(sectie(QStringLiteral("BIROU")), QStringLiteral("DANIEL"), 2000);
        contAna = cont(ana, ing);
        deschide();
        boxes = std::make_unique<zv::ui::ScopedMessageBoxes>(&script);
    }
    void TearDown() override
    {
        // The scope was given a pointer to script, so it ends first, before the base fixture is
        // taken down.
        boxes.reset();
        BankTest::TearDown();
    }

    int sectia = 0, ana = 0;
    qlonglong ing = 0, contAna = 0;
    zv::ui::ScriptedMessageBoxes script;
    std::unique_ptr<zv::ui::ScopedMessageBoxes> boxes;
};

TEST_F(CarduriForms, MenuButtonsAndTheSectionStep)
{
    QStringList opened;
    int seen = -1;
    // The picker's lambda reads this by reference, so assigning it later changes the answer
    // without remaking the menu; while unset it stands for a cancelled choice.
    std::optional<qlonglong> section;
    CarduriServices s;
    s.selectSection = [&] { return section; };
    // The index is captured by value because the loop variable is gone by the time a button is
    // pressed. The third callback also counts the personnel while it runs, which is the only
    // moment the section filter can be observed.
    for (int i = 0; i < 4; ++i)
        s.open[size_t(i)] = [&, i] {
            opened << QString::number(i + 1);
            if (i == 2)
                seen = int(dm->tPersonal.recordCount());
        };
    TfCarduri menu(*dm, s);
    menu.show();
    QApplication::processEvents();
    // The array counts from 0 but names and press() count from 1: butoane[2] is VextorButton3,
    // pressed with press(3) and logged as "3".
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(menu.butoane[size_t(i)]->objectName(), QStringLiteral("VextorButton%1").arg(i + 1));
    menu.press(1);
    menu.press(2);
    menu.press(4);
    EXPECT_EQ(opened, (QStringList{"1", "2", "4"}));
    menu.press(3); // the picker cancelled: no editor, nothing filtered
    EXPECT_EQ(opened.size(), 3);
    EXPECT_FALSE(dm->tPersonal.filtered());
    section = sectia;
    menu.press(3);
    EXPECT_EQ(opened.last(), "3");
    EXPECT_EQ(seen, 1); // the editor saw the section's personnel only
    // The filter lasts only as long as the editor's callback: 1 record inside it, both employees
    // again after it, and no filter text left behind.
    EXPECT_FALSE(dm->tPersonal.filtered());
    EXPECT_TRUE(dm->tPersonal.filter().isEmpty());
    EXPECT_EQ(dm->tPersonal.recordCount(), 2);
    QTest::keyClick(&menu, Qt::Key_Escape);
    EXPECT_FALSE(menu.isVisible());
}

TEST_F(CarduriForms, TransferCleansUpChoosesSectionsAndCloses)
{
    // An account row without a bank, which the transfer's clean-up has to delete.
    const qlonglong fara = cont(ana, QVariant(), QStringLiteral("X"));
    TfCeTransfera dialog(*dm);
    int asked = 0;
    std::optional<QList<qlonglong>> sections;
    dialog.cereSectii = [&] {
        ++asked;
        return sections;
    };
    dialog.show();
    QApplication::processEvents();
    for (QCheckBox *c : {dialog.lichidare, dialog.dud13, dialog.avans, dialog.prima, dialog.stimulente, dialog.avansco})
        EXPECT_FALSE(c->isChecked());
    dialog.lichidare->setChecked(true);
    dialog.b1Click(); // the sections cancelled: the clean-up is done, the dialog closes
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(dialog.isVisible());
    // The row is gone although no section was chosen, because the clean-up runs before the
    // sections are asked for.
    EXPECT_EQ(count(QStringLiteral("select count(*) from conturilabanci where id = $1"), {fara}), 0);
    EXPECT_EQ(valoare(QStringLiteral("conturilabanci"), QStringLiteral("sumalichidare"), contAna), "0.00");

    dialog.show();
    QApplication::processEvents();
    // Showing the dialog again clears the ticks of the previous run, so each round has to tick its
    // amounts anew.
    EXPECT_FALSE(dialog.lichidare->isChecked());
    dialog.lichidare->setChecked(true);
    sections = QList<qlonglong>{sectia};
    dialog.b1Click();
    // The expected amount comes from the pay sheet function itself, not from a fixed figure. It
    // reads as a whole number while the column has two decimals, hence the ".00" added below.
    const QString rest = db().scalar(QStringLiteral("select restplata_cu_card::text from calcul_stat(-1, 1, 2011, $1, 0, 1)"), {ana}).toString();
    EXPECT_EQ(valoare(QStringLiteral("conturilabanci"), QStringLiteral("sumalichidare"), contAna), rest + ".00");
    // Without this a zero pay would let the comparison above pass with nothing transferred, since
    // the column already held 0.00.
    EXPECT_NE(rest, "0");
    EXPECT_TRUE(script.shown().isEmpty());

    dialog.show();
    QApplication::processEvents();
    dialog.lichidare->setChecked(true);
    dialog.JvXPButton1Click(); // "Anulare sume": cleared, the dialog stays
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(valoare(QStringLiteral("conturilabanci"), QStringLiteral("sumalichidare"), contAna), "0.00");

    // the 13th salary's function failing on the server: a message, nothing written
    db().exec(QStringLiteral("alter function calcul_stat_dud13(integer, integer, integer) rename to calcul_stat_dud13_lipsa"));
    dialog.dud13->setChecked(true);
    // The tick from the previous step is still set as the dialog stayed open; removing it leaves
    // the 13th salary as the amount under test.
    dialog.lichidare->setChecked(false);
    sections = QList<qlonglong>{sectia};
    dialog.b1Click();
    db().exec(QStringLiteral("alter function calcul_stat_dud13_lipsa(integer, integer, integer) rename to calcul_stat_dud13"));
    EXPECT_EQ(script.shown().size(), 1);
}

// "Transfer(F12)" with no amount ticked is refused with a message and the dialog stays: the card
// amounts already transferred stay as they are and no section is asked.
TEST_F(CarduriForms, ATransferWithNothingTickedIsRefusedAndKeepsTheCardsAmounts)
{
    // Nonzero amounts, so that a clean-up run before the refusal would show up as 0.00.
    db().exec(QStringLiteral("update conturilabanci set sumalichidare = 500, sumaprima = 40 where id = $1"), {contAna});
    TfCeTransfera dialog(*dm);
    int asked = 0;
    dialog.cereSectii = [&] {
        ++asked;
        return std::optional<QList<qlonglong>>(QList<qlonglong>{sectia});
    };
    dialog.show();
    QApplication::processEvents();
    // Goes through the action instead of calling b1Click(), so the refusal is checked on the path
    // the key takes.
    dialog.findChild<QAction *>(QStringLiteral("Action1"))->trigger(); // F12
    // Stops the test here if there is no message, because the next line reads the first text.
    ASSERT_EQ(script.texts().size(), 1);
    EXPECT_TRUE(script.texts()[0].startsWith(QStringLiteral("Bifati sumele care se transfera pe card"))) << script.texts()[0].toStdString();
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(valoare(QStringLiteral("conturilabanci"), QStringLiteral("sumalichidare"), contAna), "500.00");
    EXPECT_EQ(valoare(QStringLiteral("conturilabanci"), QStringLiteral("sumaprima"), contAna), "40.00");
    // ticked, it goes
    dialog.lichidare->setChecked(true);
    dialog.b1->click();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(script.texts().size(), 1);
}

// createForms() publishes the menu through the global fCarduri. A second call must keep the same
// object, or pointers already taken from it would no longer match the program's menu.
TEST_F(CarduriForms, TheProgramMakesTheMenuOnce)
{
    QWidget owner;
    BankProgram program(*dm);
    program.createForms(&owner);
    ASSERT_NE(fCarduri, nullptr);
    TfCarduri *first = fCarduri;
    program.createForms(&owner);
    EXPECT_EQ(fCarduri, first);
    EXPECT_EQ(program.carduri(), first);
    // the banks editor lists the bank files' layouts, in the table's order, then the empty entry
    QComboBox *tipuri = program.banci()->tipRaportare;
    ASSERT_EQ(tipuri->count(), FormateBanca().size() + 1);
    for (int i = 0; i < FormateBanca().size(); ++i) {
        EXPECT_EQ(tipuri->itemText(i), FormateBanca()[i].denumire);
        EXPECT_EQ(tipuri->itemData(i).toInt(), FormateBanca()[i].numar);
    }
    // Position and layout number differ: entry 13 carries number 17. The number therefore has to
    // be read from the item's data, never from its index.
    EXPECT_EQ(tipuri->itemText(13), "Alphabank regional");
    EXPECT_EQ(tipuri->itemData(13).toInt(), 17);
    // Queued before the call because ArataCarduri() does not return until the menu is closed; the
    // timer fires once events are processed and rejects it.
    QTimer::singleShot(0, [] { fCarduri->reject(); });
    EXPECT_EQ(ArataCarduri(), int(QDialog::Rejected));
    // With no menu the call returns 0 at once, so no timer is needed. QDialog::Rejected is also 0,
    // so a caller cannot tell the two cases apart by the result.
    fCarduri = nullptr;
    EXPECT_EQ(ArataCarduri(), 0);
}

} // namespace
