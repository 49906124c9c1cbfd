// The entry of universities' other sums offscreen over a real company schema: a person found by
// the marca typed, a first line started at once, the amount computed, saved with the person's
// total in the pay row, a bad number refused with a message and nothing written, the total
// written again on cancel and after a deletion, and the cumul of a person without hours a day;
// the entry and the documents' dialog fit the screen of a clerk.
#include "../reportsfixture.h"

#include <tfaltestate.h>
#include <tfcumulsialtele.h>

#include <formfit.h>

#include <messageboxes.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QApplication>

#include <tuple>

using namespace zv::reports;

namespace {

class CumulSiAltele : public zv::test::ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        parametri(1, 2011, 3);
        const int s = sectie(QStringLiteral("CATEDRA"));
        albu = angajat(s, QStringLiteral("ALBU"), 1500);
        marca = db().scalar(QStringLiteral("select marca from personal where id = $1"), {albu}).toString();
        deschide();
        form = std::make_unique<TfCumulSiAltele>(*dm);
        form->show();
    }
    void TearDown() override
    {
        form.reset();
        ReportsTest::TearDown();
    }
    QString plora() { return db().scalar(QStringLiteral("select sumaplora::text from salarizare where idpers = $1"), {albu}).toString(); }
    /// The pay row's hours paid by the hour: the hours of the lines, worked time for the declarations.
    QString orePlora() { return db().scalar(QStringLiteral("select oreplora::text from salarizare where idpers = $1"), {albu}).toString(); }
    int linii() { return db().scalar(QStringLiteral("select count(*) from cumulsialtele")).toInt(); }

    int albu = 0;
    QString marca;
    std::unique_ptr<TfCumulSiAltele> form;
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scoped{&boxes};
};

TEST_F(CumulSiAltele, ALineComputedSavedCancelledAndDeletedWithThePaysTotal)
{
    TfCumulSiAltele &f = *form;
    f.Edit1->setText(QStringLiteral("  ") + marca);
    f.cauta();
    EXPECT_TRUE(f.nume->text().startsWith(QStringLiteral("ALBU")));
    // no line of the kind: the entry panel opens on a new line, first grid position
    ASSERT_TRUE(f.panel->isVisible());
    EXPECT_EQ(f.functie->checkedId(), 1);
    EXPECT_EQ(f.Label5->text(), QStringLiteral("Plata cu ora"));
    f.eBaza->setText(QStringLiteral("3000"));
    f.eOre->setText(QStringLiteral("4"));
    f.eOreSeminar->setText(QStringLiteral("2"));
    f.calcul();
    EXPECT_EQ(f.eSuma->text(), QStringLiteral("1071"));
    f.cb115->setChecked(true);
    f.calcul();
    EXPECT_EQ(f.eSuma->text(), QStringLiteral("931"));
    f.salveaza();
    EXPECT_FALSE(f.panel->isVisible());
    EXPECT_EQ(plora(), QStringLiteral("931"));
    EXPECT_EQ(orePlora(), QStringLiteral("6"));
    EXPECT_EQ(f.dbg2->rowCount(), 1);

    // a bad number: said, nothing written, the panel stays open
    f.adauga();
    f.eOre->setText(QStringLiteral("4 ore"));
    f.eSuma->setText(QStringLiteral("500"));
    f.salveaza();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Valoare incorecta pentru ore: \"4 ore\"")});
    EXPECT_TRUE(f.panel->isVisible());
    EXPECT_EQ(linii(), 1);
    // cancelling writes the total again (after a change made behind the form's back)
    db().exec(QStringLiteral("update salarizare set sumaplora = 5"));
    f.renunta();
    EXPECT_EQ(plora(), QStringLiteral("931"));

    // the only line deleted after both confirmations: the total is 0
    boxes.clear();
    boxes.answer(zv::ui::Answer::Ok);
    boxes.answer(zv::ui::Answer::Ok);
    f.dbg2->selectRow(0);
    f.sterge();
    EXPECT_EQ(boxes.texts(), (QStringList{QStringLiteral("Doriti stergerea inregistrarii curente?"), QStringLiteral("SIGUR ?")}));
    EXPECT_EQ(linii(), 0);
    EXPECT_EQ(plora(), QStringLiteral("0"));
    EXPECT_EQ(orePlora(), QStringLiteral("0"));
}

TEST_F(CumulSiAltele, LeavingTheGridPositionsProposesTheBaseOfThePersonsEarliestLineOfThePosition)
{
    // earlier lines of the person: position 1 in two months (the earliest wins), position 2 once
    for (const auto &[luna, anul, grila, baza] : {std::tuple{3, 2010, 1, 2800}, std::tuple{11, 2010, 1, 2900},
                                                   std::tuple{12, 2010, 2, 3600}})
        db().exec(QStringLiteral("insert into cumulsialtele (idpers, luna, anul, tip, idgrila, bazacalcul, suma)"
                                 " values ($1, $2, $3, 1, $4, $5, 0)"),
                  {albu, luna, anul, grila, baza});
    TfCumulSiAltele &f = *form;
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.Edit1->setText(marca);
    f.cauta();
    ASSERT_TRUE(f.panel->isVisible());
    // the new line starts on position 1 with the focus on it; Enter leaves it
    QAbstractButton *unu = f.functie->button(1);
    ASSERT_EQ(QApplication::focusWidget(), unu);
    EXPECT_EQ(f.eBaza->text(), QStringLiteral("0"));
    QTest::keyClick(unu, Qt::Key_Return);
    EXPECT_EQ(f.eBaza->text(), QStringLiteral("2800"));
    f.eOre->setText(QStringLiteral("4"));
    f.eOreSeminar->setText(QStringLiteral("2"));
    f.calcul();
    EXPECT_EQ(f.eSuma->text(), QStringLiteral("1000")); // 2800 x (2 x 4 + 2) / 28

    // back on the positions, another one checked and left by Tab: its own base; a position
    // without earlier lines keeps what is typed
    const struct { int grila; const char *typed, *expected; } cases[] = {{2, "100", "3600"}, {4, "1234", "1234"}};
    for (const auto &c : cases) {
        f.eBaza->setText(QString::fromLatin1(c.typed));
        QAbstractButton *b = f.functie->button(c.grila);
        b->setFocus(Qt::TabFocusReason);
        b->setChecked(true);
        EXPECT_EQ(f.eBaza->text(), QString::fromLatin1(c.typed)) << c.grila; // not while still on the positions
        f.eOre->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(f.eBaza->text(), QString::fromLatin1(c.expected)) << c.grila;
    }
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(" | ").toStdString();
}

TEST_F(CumulSiAltele, CumulReadsThePersonsOwnHoursADay)
{
    db().exec(QStringLiteral("update personal set orepezi = 0, idformatie = 2000, postvacant = 50 where id = $1"), {albu});
    TfCumulSiAltele &f = *form;
    f.arataPagina(FelAlteSume::Cumul);
    f.Edit1->setText(marca);
    f.cauta();
    ASSERT_TRUE(f.panel->isVisible());
    EXPECT_EQ(f.Label1->text(), QStringLiteral("Ore cumul"));
    EXPECT_FALSE(f.eOreSeminar->isVisible());
    f.eOre->setText(QStringLiteral("20"));
    f.calcul();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].contains(QStringLiteral("orele pe zi")));
    // with 8 hours a day and 21 working days: 20 x 1000 / 168
    db().exec(QStringLiteral("update personal set orepezi = 8 where id = $1"), {albu});
    f.calcul();
    EXPECT_EQ(f.eSuma->text(), QStringLiteral("119"));
    f.salveaza();
    EXPECT_EQ(db().scalar(QStringLiteral("select sumacumul::text from salarizare where idpers = $1"), {albu}).toString(),
              QStringLiteral("119"));
}

} // namespace

TEST_F(CumulSiAltele, TheEntryAndTheDocumentsDialogFitTheScreenOfAClerk)
{
    TfAlteState documente;
    documente.show();
    const QStringList problems = zv::test::sweepForms({form.get(), &documente}, QStringLiteral("reports_forms"));
    EXPECT_EQ(problems, QStringList{}) << problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(boxes.texts(), QStringList{});
}
