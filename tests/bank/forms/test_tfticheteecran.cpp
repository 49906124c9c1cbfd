// The meal-ticket screen offscreen over the data modules: the choice of sections or persons, the
// range loop of the bulk generation, the cancellation after its question, the keys.
#include "../bankfixture.h"

#include <bankprogram.h>
#include <carduri.h>
#include <qrlistatichete.h>
#include <tfticheteecran.h>

#include <messageboxes.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

using namespace zv::bank;

namespace {

class TicheteEcran : public zv::test::BankTest {
protected:
    // The expected numbers rest on this data: four persons in ATELIER at indexes 0 to 3 of
    // persoane, ENE in BIROU at index 4, nobody in CANTINA, and 3 tickets for each of the five, 15
    // in all.
    void SetUp() override
    {
        BankTest::SetUp();
        parametri(1, 2011);
        a = sectie(QStringLiteral("ATELIER"));
        b = sectie(QStringLiteral("BIROU"));
        c = sectie(QStringLiteral("CANTINA"));
        for (const char *n : {"ALBU", "BARBU", "COSTEA", "DUMITRU"})
            persoane << angajat(a, QString::fromLatin1(n), 2000);
        persoane << angajat(b, QStringLiteral("ENE"), 2000);
        db().exec(QStringLiteral("update salarizare set numartichete = 3"));
        deschide();
        // The callbacks read the fixture's members at the moment of the call, so a test changes an
        // answer by assigning the member, without building the screen again.
        s.cereSectii = [this] { return sectii; };
        s.cerePersoane = [this]() -> std::optional<QList<qlonglong>> {
            // Taken while the question is being asked, this count shows which persons the filter
            // in force lets through.
            vazute = int(dm->tPersonal.recordCount());
            return bifate;
        };
        s.cereSerii = [this](QString &dela, QString &panala) {
            // What the screen offers is noted before the answer overwrites it. When no answers are
            // left, the callback returns false, which stands for a cancelled dialog.
            oferite << dela + QLatin1Char('|') + panala;
            if (raspunsuri.isEmpty())
                return false;
            const QStringList r = raspunsuri.takeFirst();
            dela = r.at(0);
            panala = r.at(1);
            return true;
        };
        s.confirma = [this](const QString &q) {
            intrebari << q;
            return confirm;
        };
        ecran = std::make_unique<TfTicheteEcran>(*dm, s);
    }

    // Counts the tickets of both kinds and of all employees, so a change to a wrong person or kind
    // moves it too.
    qlonglong tichete() { return count(QStringLiteral("select count(*) from tichete")); }

    int a = 0, b = 0, c = 0;
    QList<qlonglong> persoane;
    // An empty optional stands for a cancelled list, an empty list for one confirmed with nothing
    // ticked. The tests try both, since both must end in no choice.
    std::optional<QList<qlonglong>> sectii, bifate;
    QList<QStringList> raspunsuri;
    QStringList oferite, intrebari;
    bool confirm = true;
    // -1 means that the person list was not asked for; 0 would mean that it came up empty.
    int vazute = -1;
    TicheteEcranServices s;
    std::unique_ptr<TfTicheteEcran> ecran;
};

TEST_F(TicheteEcran, ChoiceOfSectionsOrPersons)
{
    // A single section leads on to its persons, and the choice then carries persons and no
    // sections.
    sectii = QList<qlonglong>{a};
    bifate = QList<qlonglong>{persoane[0], persoane[1], persoane[3]};
    Alegere x = ecran->SelecteazaSectiiPersoane();
    EXPECT_EQ(x.persoane, (QList<qlonglong>{persoane[0], persoane[1], persoane[3]}));
    EXPECT_TRUE(x.sectii.isEmpty());
    EXPECT_EQ(vazute, 4); // the person list held the section's employees only
    // The filter that narrowed the list to the section is gone afterwards; left on, it would hide
    // employees from whatever uses tPersonal next.
    EXPECT_FALSE(dm->tPersonal.filtered());

    bifate = QList<qlonglong>{};
    EXPECT_TRUE(ecran->SelecteazaSectiiPersoane().goala());
    bifate.reset();
    EXPECT_TRUE(ecran->SelecteazaSectiiPersoane().goala());

    // Back to -1, so that the check below can tell whether this choice asked for persons.
    vazute = -1;
    // With several sections the choice is the sections themselves, including CANTINA, which has no
    // employees.
    sectii = QList<qlonglong>{a, b, c};
    x = ecran->SelecteazaSectiiPersoane();
    EXPECT_EQ(x.sectii, (QList<qlonglong>{a, b, c}));
    EXPECT_TRUE(x.persoane.isEmpty());
    EXPECT_EQ(vazute, -1); // no person list

    sectii = QList<qlonglong>{};
    EXPECT_TRUE(ecran->SelecteazaSectiiPersoane().goala());
    sectii.reset();
    EXPECT_TRUE(ecran->SelecteazaSectiiPersoane().goala());
}

TEST_F(TicheteEcran, RangesUntilEveryoneHoldsHisTickets)
{
    sectii = QList<qlonglong>{a, b};
    // The first range holds 4 numbers for 15 tickets, so a second is asked for and gives the other
    // 11. The third answer must stay unused, as the two entries in oferite show.
    raspunsuri = {{"100001", "100004"}, {"100004", "100100"}, {"900001", "900009"}};
    ecran->press(QStringLiteral("4"));
    EXPECT_EQ(oferite, (QStringList{"|", "100004|"}));
    EXPECT_EQ(tichete(), 15);
    // The second range starts again at 100004, the last number of the first, and that number is
    // offered as the new start. The zero here proves that it was given out once.
    EXPECT_EQ(count(QStringLiteral("select count(*) - count(distinct serie) from tichete")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from tichete where de_avans")), 0);

    // Nothing chosen: no range is asked.
    oferite.clear();
    // An answer is still waiting in raspunsuri, so a range wrongly asked for would be both
    // recorded and answered.
    sectii.reset();
    ecran->press(QStringLiteral("5"));
    EXPECT_TRUE(oferite.isEmpty());
}

TEST_F(TicheteEcran, CancellingTheRangeKeepsWhatWasGenerated)
{
    sectii = QList<qlonglong>{a, b};
    // A range counts both its ends: 1 to 4 gives four tickets. The next request finds no answer
    // and is cancelled, with 11 tickets still to give, and the four remain.
    raspunsuri = {{"1", "4"}};
    ecran->Genereaza(false);
    EXPECT_EQ(oferite, (QStringList{"|", "4|"}));
    EXPECT_EQ(tichete(), 4);
}

TEST_F(TicheteEcran, CancellationAfterItsQuestion)
{
    sectii = QList<qlonglong>{a, b};
    // 90 numbers are enough for the 15 tickets, so one range completes the generation.
    raspunsuri = {{"10", "99"}};
    ecran->Genereaza(false);
    ASSERT_EQ(tichete(), 15);
    // The choice is made and the question asked, but a refusal must leave the tickets untouched.
    confirm = false;
    ecran->press(QStringLiteral("6"));
    EXPECT_EQ(intrebari, QStringList{"Doriti anulare serii tichete lichidare?"});
    EXPECT_EQ(tichete(), 15);
    confirm = true;
    ecran->press(QStringLiteral("7")); // advance series: none
    EXPECT_EQ(tichete(), 15);
    sectii = QList<qlonglong>{a};
    // COSTEA alone is ticked and holds 3 tickets, so 15 become 12; the others in his section keep
    // theirs.
    bifate = QList<qlonglong>{persoane[2]};
    ecran->press(QStringLiteral("6"));
    EXPECT_EQ(tichete(), 12);
    sectii.reset();
    ecran->press(QStringLiteral("6")); // nothing chosen deletes nothing
    EXPECT_EQ(tichete(), 12);
}

TEST_F(TicheteEcran, ButtonsAndKeys)
{
    // Declared before menu and captured by reference, so the list is still there for as long as
    // menu can call the callbacks.
    QStringList deschise;
    // The number of records is noted with each name, to show whether a filter was on at the moment
    // of opening.
    s.serii = [&deschise, this] { deschise << QStringLiteral("1:") + QString::number(dm->tPersonal.recordCount()); };
    s.arataRaport = [&deschise, this](zv::report::Report &r) {
        deschise << r.name() + QLatin1Char(':') + QString::number(dm->tPersonal.recordCount());
    };
    std::optional<qlonglong> aleasa;
    s.selectSection = [&aleasa] { return aleasa; };
    TfTicheteEcran menu(*dm, s);
    menu.show();
    QApplication::processEvents();
    EXPECT_EQ(menu.butoane.size(), 10u);
    // Out of this round only 0 opens anything, as it asks for no section. For 1 the single section
    // is cancelled too, because aleasa is still empty.
    for (const char *k : {"2", "3", "8", "9", "0", "1"}) // 2, 3, 8 and 9: the section list cancelled
        menu.press(QString::fromLatin1(k));
    aleasa = a;
    menu.press(QStringLiteral("1"));
    sectii = QList<qlonglong>{a};
    menu.press(QStringLiteral("8"));
    menu.press(QStringLiteral("9"));
    // The section given to 1 narrows the employees to 4 while its window is open; the reports of
    // 0, 8 and 9 find all 5.
    EXPECT_EQ(deschise, (QStringList{"qrCentralizatorTichete:5", "1:4", "qrTicheteCompensate:5", "qrNumarTichete:5"}));
    EXPECT_FALSE(dm->tPersonal.filtered());
    QTest::keyClick(&menu, Qt::Key_Escape);
    EXPECT_FALSE(menu.isVisible());
}

TEST_F(TicheteEcran, TheRangeDialog)
{
    TfSerii serii;
    // Shown without exec(), so the test goes on and can send the keys itself.
    serii.show();
    QApplication::processEvents();
    serii.dela->setText(QStringLiteral("A1"));
    QTest::keyClick(serii.dela, Qt::Key_Return);
    EXPECT_TRUE(serii.panala->hasFocus() || QApplication::focusWidget() == serii.panala);
    QTest::keyClick(serii.panala, Qt::Key_Escape);
    EXPECT_EQ(serii.result(), int(TfSerii::mrCancel));
}

} // namespace

namespace {

// The second argument is the number of items in the check list. With 2 items and only item 1
// ticked, ATELIER asks about 0 and is left out, BIROU asks about 1, and CANTINA and DEPOZIT, past
// the end, are read as 1 too: hence b, c and d.
TEST_F(TicheteEcran, TheCheckListStandsForTheSectionsOfATypeOtherThanZero)
{
    const int pasivi = sectie(QStringLiteral("PASIVI"), 0);
    const int d = sectie(QStringLiteral("DEPOZIT"));
    // The two sections were added after the data modules were opened, so the dataset has to be
    // read again to hold them.
    dm->tSectii.refresh();
    // Items: ATELIER, BIROU, CANTINA, DEPOZIT; PASIVI is neither listed nor counted.
    EXPECT_EQ(SectiiBifate(dm->tSectii, 4, [](int k) { return k != 1; }), (QList<qlonglong>{a, c, d}));
    // Even with everything ticked, the section of type 0 stays out.
    EXPECT_FALSE(SectiiBifate(dm->tSectii, 4, [](int) { return true; }).contains(pasivi));
    // A position past the list reads as its last item.
    EXPECT_EQ(SectiiBifate(dm->tSectii, 2, [](int k) { return k == 1; }), (QList<qlonglong>{b, c, d}));
    // With no items there is no last one to fall back on, so the result is empty although the
    // function would say yes to any position.
    EXPECT_TRUE(SectiiBifate(dm->tSectii, 0, [](int) { return true; }).isEmpty());
}

} // namespace

namespace {

TEST_F(TicheteEcran, TicketListsOfTwoSections)
{
    // Zero hours a day make DUMITRU the one employee named in the message checked below; he is
    // still printed in the list.
    db().exec(QStringLiteral("update personal set orepezi = 0 where id = $1"), {persoane[3]});
    db().exec(QStringLiteral("update salarizare set nrtichete_avans = 2 where idpers = $1"), {persoane[0]});
    db().exec(QStringLiteral("update salarizare set numartichete = 0 where idpers = $1"), {persoane[1]});
    // Three numbers in a row print as one span, 100001-100003. The 100005 added below leaves a gap
    // and has to stand by itself.
    for (const char *serie : {"100001", "100002", "100003"})
        db().exec(QStringLiteral("insert into tichete (idsalarizare, serie, de_avans) select id, $2, false from salarizare where idpers = $1"),
                  {persoane[0], QString::fromLatin1(serie)});
    db().exec(QStringLiteral("insert into tichete (idsalarizare, serie, de_avans) select id, '100005', false from salarizare where idpers = $1"),
              {persoane[0]});
    QList<QList<zv::test::PaginaPdf>> liste;
    // The report is printed inside the callback, while it is at hand. The number in the name is
    // taken before the list grows, so the files are numbered from 1.
    s.arataLista = [this, &liste](TqrListaTichete &r) { liste << pdf(r, QStringLiteral("tichete-%1").arg(liste.size() + 1)); };
    zv::ui::ScriptedMessageBoxes script;
    zv::ui::ScopedMessageBoxes scoped(&script);
    TfTicheteEcran menu(*dm, s);
    sectii = QList<qlonglong>{a, b};
    menu.press(QStringLiteral("3"));
    // One list for each chosen section, in the order of the choice.
    ASSERT_EQ(liste.size(), 2);
    const QString unu = tot(liste[0]), doi = tot(liste[1]);
    EXPECT_TRUE(unu.contains(QStringLiteral("Lista de acordare tichete de masa"))) << unu.toStdString();
    EXPECT_TRUE(unu.contains(QStringLiteral("Ianuarie - 2011"))) << unu.toStdString();
    EXPECT_TRUE(unu.contains(QStringLiteral("Sectia: ATELIER"))) << unu.toStdString();
    EXPECT_TRUE(unu.contains(QStringLiteral("100001-100003,"))) << unu.toStdString();
    EXPECT_TRUE(unu.contains(QStringLiteral("100005"))) << unu.toStdString();
    EXPECT_FALSE(unu.contains(QStringLiteral("BARBU"))) << unu.toStdString(); // no liquidation tickets
    EXPECT_TRUE(unu.contains(QStringLiteral("DUMITRU"))) << unu.toStdString();
    // The totals come from the counts, not from the series: ALBU has four series inserted but a
    // count of 3. BARBU adds nothing, and 9 less the 2 in advance leaves 7.
    EXPECT_TRUE(unu.contains(QStringLiteral("9 2 7"))) << unu.toStdString(); // 3 + 3 + 3 given, 2 in advance
    EXPECT_TRUE(doi.contains(QStringLiteral("Sectia: BIROU"))) << doi.toStdString();
    EXPECT_TRUE(doi.contains(QStringLiteral("ENE"))) << doi.toStdString();
    // Two lists were printed but one message appeared.
    ASSERT_EQ(script.texts().size(), 1);
    EXPECT_TRUE(script.texts().first().contains(QStringLiteral("DUMITRU ION")));

    liste.clear();
    script.clear();
    sectii = QList<qlonglong>{a};
    menu.press(QStringLiteral("2")); // the advance list: only ALBU, his 2 as total and to receive
    ASSERT_EQ(liste.size(), 1);
    const QString avans = tot(liste[0]);
    EXPECT_TRUE(avans.contains(QStringLiteral("ALBU"))) << avans.toStdString();
    EXPECT_FALSE(avans.contains(QStringLiteral("COSTEA"))) << avans.toStdString();
    // ALBU is on the advance list, but his series are liquidation ones and must not be printed
    // there.
    EXPECT_FALSE(avans.contains(QStringLiteral("100001"))) << avans.toStdString();
    EXPECT_TRUE(avans.contains(QStringLiteral("2 0 2"))) << avans.toStdString();
}

} // namespace

namespace {

// The statements of buttons 9, 8 and 0, printed to PDF and read back with pdftotext.
class TicheteBorderouri : public TicheteEcran {
protected:
    // The base class has already built a screen, before arataRaport was set. It is built again
    // here so that the reports it opens are printed and kept in pagini.
    void SetUp() override
    {
        TicheteEcran::SetUp();
        s.arataRaport = [this](zv::report::Report &r) { pagini << pdf(r, QStringLiteral("borderou-%1").arg(pagini.size() + 1)); };
        ecran = std::make_unique<TfTicheteEcran>(*dm, s);
    }

    // at() does not accept an index out of range, so the tests assert the size of pagini before
    // they call this.
    QString text(int i) const { return tot(pagini.at(i)); }

    QList<QList<zv::test::PaginaPdf>> pagini;
};

TEST_F(TicheteBorderouri, TicketsOrderedByTwoSectionsWithTheirTotals)
{
    db().exec(QStringLiteral("update salarizare set numartichete = 0 where idpers = $1"), {persoane[1]});
    // A count unlike the others lets the totals tell the sections apart: 9 for ATELIER, 5 for
    // BIROU, 14 together.
    db().exec(QStringLiteral("update salarizare set numartichete = 5 where idpers = $1"), {persoane[4]});
    sectii = QList<qlonglong>{a, b};
    ecran->press(QStringLiteral("9"));
    ASSERT_EQ(pagini.size(), 1);
    const QString t = text(0);
    // Some of these strings run over several printed rows, which also checks the order: the total
    // of ATELIER follows its last person. Numbering does not start again in the next section, so
    // ENE is number 4.
    for (const char *w : {"ALFA", "Tichete de masa", "Ianuarie - 2011", "Nr. crt. Nume si prenume C.N.P. Nr.tichete comandate",
                          "Sectia ATELIER", "1 ALBU ION 1800101226701 3", "2 COSTEA ION 1800101226701 3",
                          "3 DUMITRU ION 1800101226701 3 Total tichete ATELIER 9", "Sectia BIROU",
                          "4 ENE ION 1800101226701 5 Total tichete BIROU 5", "Total tichete comandate 14", "Pagina 1"})
        EXPECT_TRUE(t.contains(QString::fromLatin1(w))) << w << "\n" << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("BARBU"))) << t.toStdString();

    // One section: only its group.
    sectii = QList<qlonglong>{b};
    // pagini grows with each print, so the report of BIROU alone is at index 1.
    ecran->BorderouNumarTichete();
    ASSERT_EQ(pagini.size(), 2);
    EXPECT_FALSE(text(1).contains(QStringLiteral("ATELIER"))) << text(1).toStdString();
    EXPECT_TRUE(text(1).contains(QStringLiteral("Total tichete comandate 5"))) << text(1).toStdString();

    // Cancelled, or confirmed with no section ticked: nothing prints.
    sectii.reset();
    ecran->BorderouNumarTichete();
    sectii = QList<qlonglong>{};
    ecran->BorderouNumarTichete();
    EXPECT_EQ(pagini.size(), 2);
}

TEST_F(TicheteBorderouri, TicketsPaidInMoneyBySection)
{
    // At 8.47 lei, the 2 tickets of ALBU are worth 16.94 and print as 17, and the 7 of COSTEA are
    // worth 59.29 and print as 59.
    db().exec(QStringLiteral("update parametri set tichetbrut = 8.47"));
    db().exec(QStringLiteral("update salarizare set tichete_retinute = 7, suma_tichete_compensate = 60 where idpers = $1"),
              {persoane[2]});
    db().exec(QStringLiteral("update salarizare set tichete_retinute = 2, suma_compensare_n = 15 where idpers = $1"), {persoane[0]});
    // ENE has no retained tickets, but an amount to compensate is enough to bring him onto the
    // list.
    db().exec(QStringLiteral("update salarizare set suma_compensare_n = 120 where idpers = $1"), {persoane[4]});
    sectii = QList<qlonglong>{a, b};
    ecran->press(QStringLiteral("8"));
    ASSERT_EQ(pagini.size(), 1);
    const QString t = text(0);
    // After the name come the amount needed, the retained tickets, their value in lei and the sum
    // compensated. The section total leaves out the value in lei: ATELIER has 15, then 2 + 7 = 9,
    // then 60.
    for (const char *w : {"ALFA", "Liste cu persoanele cu tichete compensate in lei", "Ianuarie - 2011", "Nr.crt.",
                          "Numele si prenumele", "necesar compensare", "tichete compensate", "compensare totala",
                          "Sectia: ATELIER", "1 ALBU ION 15 2 17 0", "2 COSTEA ION 0 7 59 60", "Total ATELIER 15 9 60",
                          "Sectia: BIROU", "3 ENE ION 120 0 0 0", "Total BIROU 120 0 0", "Listat la:"})
        EXPECT_TRUE(t.contains(QString::fromLatin1(w))) << w << "\n" << t.toStdString();
    for (const char *w : {"BARBU", "DUMITRU"}) // nothing retained, nothing to compensate
        EXPECT_FALSE(t.contains(QString::fromLatin1(w))) << w << "\n" << t.toStdString();

    sectii.reset();
    ecran->press(QStringLiteral("8"));
    EXPECT_EQ(pagini.size(), 1);
}

TEST_F(TicheteBorderouri, TicketsPerSectionWithTheSignatures)
{
    const int pasivi = sectie(QStringLiteral("PASIVI"), 0);
    // If the section of type 0 were counted, its 7 tickets would raise the total from 13 to 20.
    db().exec(QStringLiteral("update salarizare set numartichete = 7 where idpers = $1"), {angajat(pasivi, QStringLiteral("IONESCU"), 2000)});
    // An empty count adds nothing and does not spoil the sum: ATELIER still has 3 + 3 + 3 = 9.
    db().exec(QStringLiteral("update salarizare set numartichete = null where idpers = $1"), {persoane[3]});
    db().exec(QStringLiteral("update salarizare set numartichete = 4 where idpers = $1"), {persoane[4]});
    angajat(c, QStringLiteral("GOLEA"), 2000); // a section whose only count is empty
    // CANTINA has one employee with an empty count, and the report must still list the section,
    // with 0.
    db().exec(QStringLiteral("update salarizare set numartichete = null where idpers = (select id from personal where nume = 'GOLEA')"));
    // With the section list set to cancel, the report prints all the same, which shows that it
    // does not depend on that choice.
    sectii.reset(); // no section dialog
    ecran->press(QStringLiteral("0"));
    ASSERT_EQ(pagini.size(), 1);
    const QString t = text(0);
    for (const char *w : {"ALFA", "Centralizator tichete masa", "Ianuarie - 2011", "Crt. Sectia Numar tichete", "1 ATELIER 9",
                          "2 BIROU 4", "3 CANTINA 0", "Total 13", "Certificam corectitudinea si exactitatea datelor,",
                          "Listat la"})
        EXPECT_TRUE(t.contains(QString::fromLatin1(w))) << w << "\n" << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("PASIVI"))) << t.toStdString();
}

} // namespace
