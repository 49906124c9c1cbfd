// The section and person pickers over the data modules of a test company: their lists, keys,
// results and what they write back.
#include <uceresalariat.h>
#include <uceresectii.h>
#include <ucerevaloare.h>
#include <uselsectie.h>
#include <vextorgrid.h>
#include <checklist.h>

#include "companyschema.h"

#include <messageboxes.h>
#include <report.h>
#include <testdatabase.h>
#include <udm.h>
#include <uextra_dm.h>

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The SQL in the tests spells this schema name out, so the two must change together.
const QString kSchema = QStringLiteral("zovirav0001");

// Gives the pickers the global data modules they work through, `dm` and `extra_dm`, opened over a
// company schema that is created once and refilled for each test.
class Pickers : public zv::test::DbTest {
protected:
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        zv::test::createCompany(db(), kSchema);
    }

    void SetUp() override
    {
        DbTest::SetUp();
        db().exec("delete from zovirav0001.sectii");
        // PAZA is the one section with tip 0, which lets the tests tell a filtered list from a
        // full one. PRODUCTIE has two of the three persons.
        db().exec("insert into zovirav0001.sectii (id, denumire, tip) values "
                  "(1, 'ADMINISTRATIE', 1), (2, 'PAZA', 0), (3, 'PRODUCTIE', 1), (4, 'TRANSPORT', 2)");
        db().exec("delete from zovirav0001.personal");
        db().exec("insert into zovirav0001.personal (id, nume, prenume, idsectie) values "
                  "(1, 'POP', 'ION', 1), (2, 'ANA', 'MARIA', 3), (3, 'DAN', 'VLAD', 3)");
        db().exec("delete from zovirav0001.asiguratb");
        db().exec("delete from zovirav0001.asiguratd");
        // The second person's key is A'2, with a quote in it, so printing works only if the key is
        // escaped wherever it enters a query.
        db().exec("insert into zovirav0001.asiguratb (numeasig, prenasig, idasig, cnpasig) values "
                  "('POP', 'ION', 'A1', '1700101'), ('ANA', 'MARIA', 'A''2', '2800202')");
        // Two rows for the second insured person and none for the first: the section C report must
        // be enabled for one and disabled for the other, and still be printed once per person.
        db().exec("insert into zovirav0001.asiguratd (idasig) values ('A''2'), ('A''2')");

        // The order matters: `Textra_dm` is built on the first module, and the connection must be
        // open before the datasets are. The globals are set here because the forms take no module
        // as an argument.
        data = std::make_unique<Tdm>(dir.path());
        dm = data.get();
        ASSERT_TRUE(dm->db.open(database().settings()));
        extra = std::make_unique<Textra_dm>(*dm);
        extra_dm = extra.get();
        dm->schema = kSchema + '.';
        dm->anul = 2026;
        dm->luna = 12;
        // The year and month match `dm->anul` and `dm->luna`, and the pay rows a test inserts must
        // use them too in order to be found.
        zv::test::substituteAndOpen(dm->substitution, {dm, extra_dm}, kSchema, 2026, 12);
        extra_dm->tAsiguratb.open();
    }

    // Undone in reverse: the extra module goes before the one it was built on, and each global is
    // cleared before its object dies so that it never dangles.
    void TearDown() override
    {
        extra_dm = nullptr;
        extra.reset();
        dm = nullptr;
        data.reset();
    }

    // Shows the form without `exec()`, which would block in its own event loop; the test goes on
    // and sends the keys itself. The wait is needed because focus and keys depend on an active
    // window.
    template <class F> void showModal(F &form)
    {
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    QStringList items(const CheckList *l) const
    {
        QStringList out;
        for (int i = 0; i < l->count(); ++i)
            out << l->item(i)->text();
        return out;
    }

    // Reads the marks back from the database and not from the picker, so it proves what was really
    // written.
    QStringList selected()
    {
        QStringList out;
        const zv::db::PgResult r = db().exec("select denumire from zovirav0001.sectii where selectat order by id");
        for (int i = 0; i < r.rowCount(); ++i)
            out << r.value(i, 0).toString();
        return out;
    }

    QTemporaryDir dir;
    std::unique_ptr<Tdm> data;
    std::unique_ptr<Textra_dm> extra;
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scoped{&boxes};
};

} // namespace

TEST_F(Pickers, SelSectiePicksTheCurrentSectionAndItsPayRows)
{
    // Persons 2 and 3 belong to PRODUCTIE and person 1 to ADMINISTRATIE, so choosing PRODUCTIE
    // must leave 2 of these 3 pay rows.
    db().exec("insert into zovirav0001.salarizare (idpers, anul, luna) values (2, 2026, 12), (3, 2026, 12), (1, 2026, 12)");
    TfSelSectie f;
    // The filter drops PAZA, so 3 of the 4 sections remain and one Down from ADMINISTRATIE lands
    // on PRODUCTIE.
    dm->tSectii.setFilter("tip <> 0");
    dm->tSectii.setFiltered(true);
    showModal(f);
    EXPECT_EQ(f.windowTitle(), "Selectare sectie");
    EXPECT_EQ(f.dbg->model()->rowCount(), 3);
    EXPECT_EQ(dm->tSectii.recNo(), 1);
    QTest::keyClick(f.dbg, Qt::Key_Down);
    EXPECT_EQ(dm->tSectii["denumire"].asString(), "PRODUCTIE");
    QTest::keyClick(f.dbg, Qt::Key_Return);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(dm->tSectii["denumire"].asString(), "PRODUCTIE");
    EXPECT_EQ(dm->qSalarizare.recordCount(), 2);
    // The picker removes the caller's filter when it closes, text included; a caller that still
    // needs it has to set it again.
    EXPECT_FALSE(dm->tSectii.filtered());
    EXPECT_TRUE(dm->tSectii.filter().isEmpty());

    // Esc: Cancel, the filter goes all the same; an empty list gives Cancel on Enter.
    dm->tSectii.setFilter("tip = 9");
    dm->tSectii.setFiltered(true);
    showModal(f);
    QTest::keyClick(f.dbg, Qt::Key_Return);
    EXPECT_EQ(f.result(), QDialog::Rejected);
    EXPECT_FALSE(dm->tSectii.filtered());
    showModal(f);
    QTest::keyClick(f.dbg, Qt::Key_Escape);
    EXPECT_EQ(f.result(), QDialog::Rejected);

    // Insert opens the sections editor on a new section; the picker stays open.
    QStringList asked;
    TfSelSectie::setSectionEditor([&](const QString &name) {
        asked << name;
        return name;
    });
    showModal(f);
    QTest::keyClick(f.dbg, Qt::Key_Insert);
    EXPECT_EQ(asked, QStringList{""});
    EXPECT_TRUE(f.isVisible());
    // The editor hook is static and its lambda refers to the local `asked`, so it is removed
    // before the test ends and does not reach other tests.
    TfSelSectie::setSectionEditor(nullptr);
    f.reject();
}

TEST_F(Pickers, CereSectiiListsByTipAndWritesSelectatOnClose)
{
    TfCereSectii f;
    // PAZA has tip 0 and is not listed, yet its mark has to go as well. The refresh lets the open
    // dataset see this update made by plain SQL.
    db().exec("update zovirav0001.sectii set selectat = true where id = 2");
    dm->tSectii.refresh();
    showModal(f);
    EXPECT_EQ(items(f.jclb), (QStringList{"ADMINISTRATIE", "PRODUCTIE", "TRANSPORT"}));
    EXPECT_EQ(selected(), QStringList{}); // every section cleared, the unlisted one too
    EXPECT_EQ(f.jclb->currentRow(), 0);
    // Two steps down from row 0 reach row 2, TRANSPORT.
    QTest::keyClick(f.jclb, Qt::Key_Down);
    QTest::keyClick(f.jclb, Qt::Key_Down);
    QTest::keyClick(f.jclb, Qt::Key_Return); // checks TRANSPORT and confirms
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(selected(), QStringList{"TRANSPORT"});

    // Enter checks the current item besides those already checked; Esc still writes the marks.
    showModal(f);
    // Opening the picker cleared the earlier mark and put the current row back at 0; otherwise
    // TRANSPORT would appear in the result. Down then reaches PRODUCTIE, which Enter adds to the
    // item checked here.
    f.jclb->item(0)->setCheckState(Qt::Checked);
    QTest::keyClick(f.jclb, Qt::Key_Down);
    QTest::keyClick(f.jclb, Qt::Key_Return);
    EXPECT_EQ(selected(), (QStringList{"ADMINISTRATIE", "PRODUCTIE"}));
    showModal(f);
    QTest::keyClick(f.jclb, Qt::Key_Asterisk, Qt::KeypadModifier);
    QTest::keyClick(f.jclb, Qt::Key_Escape);
    EXPECT_EQ(f.result(), QDialog::Rejected);
    EXPECT_EQ(selected(), (QStringList{"ADMINISTRATIE", "PRODUCTIE", "TRANSPORT"}));
    showModal(f);
    // The asterisk checks every item and the minus unchecks them all, so closing writes no marks.
    QTest::keyClick(f.jclb, Qt::Key_Asterisk, Qt::KeypadModifier);
    QTest::keyClick(f.jclb, Qt::Key_Minus, Qt::KeypadModifier);
    f.reject();
    EXPECT_EQ(selected(), QStringList{});
    // the same keys of the main keyboard, as on a laptop without a keypad
    showModal(f);
    // The main keyboard's asterisk comes with Shift, so the picker must accept the key with that
    // modifier too.
    QTest::keyClick(f.jclb, Qt::Key_Asterisk, Qt::ShiftModifier);
    f.reject();
    EXPECT_EQ(selected(), (QStringList{"ADMINISTRATIE", "PRODUCTIE", "TRANSPORT"}));
    showModal(f);
    QTest::keyClick(f.jclb, Qt::Key_Minus);
    f.reject();
    EXPECT_EQ(selected(), QStringList{});

    // With this flag the sections of tip 0 are listed as well, which makes PAZA item 1.
    f.toateSectiile = true;
    showModal(f);
    EXPECT_EQ(items(f.jclb), (QStringList{"ADMINISTRATIE", "PAZA", "PRODUCTIE", "TRANSPORT"}));
    f.jclb->item(1)->setCheckState(Qt::Checked);
    f.reject();
    EXPECT_EQ(selected(), QStringList{"PAZA"});
}

TEST_F(Pickers, CereSalariatListsEmployeesInTheirOrder)
{
    TfCereSalariat f;
    f.dinDeclaratie = false;
    // The list follows the filter set on the persons table: section 3 keeps ANA and DAN and leaves
    // out POP.
    dm->tPersonal.setFilter("idsectie = '3'");
    dm->tPersonal.setFiltered(true);
    showModal(f);
    EXPECT_EQ(f.windowTitle(), "Selectare persoane ...");
    EXPECT_EQ(items(f.jclb), (QStringList{"ANA MARIA", "DAN VLAD"}));
    EXPECT_FALSE(f.listeaza1->isVisible());
    QTest::keyClick(f.jclb, Qt::Key_Return);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    // Enter checks only the current item, here the first, so confirming without any mark still
    // returns one person.
    EXPECT_TRUE(f.jclb->isChecked(0));
    EXPECT_FALSE(f.jclb->isChecked(1));
}

TEST_F(Pickers, CereSalariatPrintsSectionsBAndCOfTheCheckedPersons)
{
    using namespace zv::report;
    Report b, c;
    Band *bt = b.addBand(BandType::Title, "t", 10);
    bt->addLabel("numeasig", {0, 0, 50, 5});
    bt->addLabel("cnpasig", {60, 0, 50, 5});
    Band *cb = c.addBand(BandType::Title, "QRBand2", 10);
    cb->addLabel("l", {0, 0, 50, 5}, "C");
    QStringList printed;
    // The captions are read when each report ends, so the record shows which person's data was in
    // it and in what order the reports ran.
    b.onEnd = [&](Report &r) { printed << "B:" + r.label("numeasig")->caption() + "/" + r.label("cnpasig")->caption(); };
    c.onEnd = [&](Report &r) { printed << QStringLiteral("C:%1").arg(r.band("QRBand2")->isEnabled()); };
    // The form finds its reports through static pointers to these locals, hence the reset at the
    // end of the test.
    TfCereSalariat::qPagina5 = &b;
    TfCereSalariat::qPagina6 = &c;

    TfCereSalariat f;
    f.dinDeclaratie = true;
    showModal(f);
    // The insured persons come in table order, not sorted by name: POP stands before ANA.
    EXPECT_EQ(items(f.jclb), (QStringList{"POP ION", "ANA MARIA"}));
    EXPECT_TRUE(f.listeaza1->isVisible());
    // Checked in reverse on purpose: the expected output shows that printing follows the list, B
    // and then C for one person before the next.
    f.jclb->item(1)->setCheckState(Qt::Checked);
    f.jclb->item(0)->setCheckState(Qt::Checked);
    f.listeazaClick(); // straight to the printer: one preparation each
    EXPECT_EQ(printed, (QStringList{"B:POP/1700101", "C:0", "B:ANA/2800202", "C:1"}));
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(dm->qManevra.isActive());
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join("|").toStdString();
    QTest::keyClick(f.listeaza, Qt::Key_Escape);
    EXPECT_EQ(f.result(), QDialog::Rejected);
    TfCereSalariat::qPagina5 = TfCereSalariat::qPagina6 = nullptr;
}

TEST_F(Pickers, CereValoareReadsTheMonthsWorkingDays)
{
    db().exec("delete from zovirav0001.parametri");
    db().exec("insert into zovirav0001.parametri (anul, luna, zilelucratoare) values (2026, 12, 21)");
    // The row was replaced by plain SQL, so the open table has to read it again and stand on it
    // before the prompt asks for the working days.
    dm->tParametrii.refresh();
    dm->tParametrii.first();
    // No callbacks are assigned here, so the prompt falls back on the data module: 21 working
    // days, and month 12 gives 11 as the starting text.
    TfCereValoare f;
    f.ceZileLucratoare = true;
    showModal(f);
    EXPECT_EQ(f.Edit1->text(), "21");
    f.ceZileLucratoare = false;
    f.ceLuna = 1;
    // The starting text is set when the form is shown, and showing a visible form again would
    // change nothing, so it is hidden first.
    f.hide();
    showModal(f);
    EXPECT_EQ(f.Edit1->text(), "11");
}
