// The nomenclature menu as the program builds it: over the main data module, with the shared
// section and person pickers and the employee record.
#include <forms/nomenclaturemenuprogram.h>

#include "companyschema.h"

#include <checklist.h>
#include <messageboxes.h>
#include <testdatabase.h>
#include <uceresalariat.h>
#include <uceresectii.h>
#include <udm.h>
#include <uextra_dm.h>
#include <uselsectie.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include <formfit.h>
#include <QTimer>

using namespace zv::personnel;

namespace {

const QString kSchema = QStringLiteral("zovirav0001");

// Works on the real data module, pickers and menu services, with only the message boxes scripted.
// Modal windows therefore do open, and the tests act on them from timers while press() is still
// running.
class NomenclatureMenuProgram : public zv::test::DbTest {
protected:
    // The schema is created once for the whole suite, which is why SetUp empties the tables that
    // the tests fill or change.
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        zv::test::createCompany(db(), kSchema);
    }

    void SetUp() override
    {
        DbTest::SetUp();
        for (const char *table : {"sectii", "personal", "salarizare", "persoanesporuri", "parametri"})
            db().exec(QStringLiteral("delete from zovirav0001.%1").arg(QString::fromLatin1(table)));
        // The ids are given outright because the employees below refer to them. PAZA has type 0,
        // which makes it the passive section.
        db().exec("insert into zovirav0001.sectii (id, denumire, tip) values "
                  "(1, 'ADMINISTRATIE', 1), (2, 'PAZA', 0), (3, 'PRODUCTIE', 1)");
        db().exec("insert into zovirav0001.personal (id, nume, prenume, idsectie) values "
                  "(1, 'POP', 'ION', 1), (2, 'ANA', 'MARIA', 3), (3, 'DAN', 'VLAD', 3), (4, 'PAZNIC', 'GIGI', 2)");
        // Each employee gets two pay rows: 500 for December 2026, the month the data module is set
        // to, and 1000 for June 2010.
        for (int idpers : {1, 2, 3, 4}) {
            db().exec("insert into zovirav0001.salarizare (idpers, luna, anul, tarifar) values ($1, 12, 2026, 500), ($1, 6, 2010, 1000)",
                      {idpers});
        }

        // The order matters: the main module is connected, the extra one is built on it, and the
        // program-wide pointers are set. Schema, year and month follow before the tables open, and
        // the pickers and the menu come last.
        data = std::make_unique<Tdm>(dir.path());
        dm = data.get();
        // A failure here leaves SetUp at once; gtest then skips the test body but still runs
        // TearDown.
        ASSERT_TRUE(dm->db.open(database().settings()));
        extra = std::make_unique<Textra_dm>(*dm);
        extra_dm = extra.get();
        // The module's prefix carries the dot, while kSchema and substituteAndOpen use the bare
        // name.
        dm->schema = kSchema + '.';
        dm->anul = 2026;
        dm->luna = 12;
        zv::test::substituteAndOpen(dm->substitution, {dm, extra_dm}, kSchema, 2026, 12);
        // These pickers are program-wide pointers too. They have no parent, so TearDown has to
        // delete them.
        fSelSectie = new TfSelSectie;
        fCereSectii = new TfCereSectii;
        fCereSalariat = new TfCereSalariat;
        menu.reset(createNomenclatureMenu(*dm, programNomenclatureMenuServices(*dm), nullptr));
    }

    void TearDown() override
    {
        // Taken down in reverse: the menu and the extra module hold on to the main one, so it goes
        // last. The shared pointers are cleared so that nothing is left pointing at deleted
        // objects.
        menu.reset();
        delete fSelSectie;
        delete fCereSectii;
        delete fCereSalariat;
        fSelSectie = nullptr;
        fCereSectii = nullptr;
        fCereSalariat = nullptr;
        extra_dm = nullptr;
        extra.reset();
        dm = nullptr;
        data.reset();
    }

    /// Runs `step` once the next modal window is up.
    static void whenModal(std::function<void(QWidget *)> step)
    {
        // Looks every 50 ms and re-arms itself while no modal window is up. It has to be called
        // before the press, since press() does not return until the window closes.
        QTimer::singleShot(50, [step] {
            if (QWidget *w = QApplication::activeModalWidget())
                step(w);
            else
                whenModal(step);
        });
    }

    QString salaries()
    {
        // Gives one string such as "1=500,2=500", ordered by employee. The condition on the month
        // keeps the June 2010 rows out.
        return db().scalar("select string_agg(concat(idpers, '=', tarifar::integer), ',' order by idpers) "
                           "from zovirav0001.salarizare where luna = 12 and anul = 2026").toString();
    }

    QTemporaryDir dir;
    std::unique_ptr<Tdm> data;
    std::unique_ptr<Textra_dm> extra;
    std::unique_ptr<TfOperatiiBancaDate> menu;
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scoped{&boxes};
};

TEST_F(NomenclatureMenuProgram, SalariatiOpensTheRecordOnTheChosenSection)
{
    QStringList seen;
    whenModal([&](QWidget *picker) {
        seen << picker->objectName();
        ASSERT_TRUE(dm->tSectii.locate("id", 3));
        // Chooses the current row, section 3, and so ends the picker. The next step is armed after
        // this, so that it waits for the record instead of meeting the picker again.
        fSelSectie->dbgDblClick();
        whenModal([&](QWidget *record) {
            seen << record->objectName() + ' ' + QString::number(dm->tPersonal.recordCount());
            // Ends the record's modal loop, without which press('2') would not return.
            static_cast<QDialog *>(record)->reject();
        });
    });
    menu->show();
    menu->press('2');
    // Two records are ANA and DAN, the employees of section 3; all four would show that the filter
    // was missing.
    EXPECT_EQ(seen, (QStringList{fSelSectie->objectName(), "fPersonal 2"}));
    EXPECT_FALSE(dm->tPersonal.filtered());
}

// With both listed sections checked, the test answers no employee picker. PAZNIC works in the
// passive section and so stays at 500.
TEST_F(NomenclatureMenuProgram, BulkRaiseOfTheCheckedSections)
{
    boxes.answer(zv::ui::Answer::Ok);
    whenModal([&](QWidget *) {
        // The passive section is not listed.
        ASSERT_EQ(fCereSectii->jclb->count(), 2);
        fCereSectii->jclb->setAll(true);
        fCereSectii->accept();
    });
    menu->show();
    menu->press('B');
    EXPECT_EQ(salaries(), "1=863,2=863,3=863,4=500");
}

TEST_F(NomenclatureMenuProgram, BulkRaiseOfTheCheckedEmployeesOfOneSection)
{
    boxes.answer(zv::ui::Answer::Ok);
    whenModal([&](QWidget *) {
        fCereSectii->jclb->item(1)->setCheckState(Qt::Checked);  // PRODUCTIE
        fCereSectii->accept();
        whenModal([&](QWidget *) {
            // The section's employees by name: ANA, DAN.
            ASSERT_EQ(fCereSalariat->jclb->count(), 2);
            // The second name in the list is DAN, whose id is 3, hence the single raised entry
            // "3=863".
            fCereSalariat->jclb->item(1)->setCheckState(Qt::Checked);
            fCereSalariat->accept();
        });
    });
    menu->show();
    menu->press('B');
    EXPECT_EQ(salaries(), "1=500,2=500,3=863,4=500");
    EXPECT_FALSE(dm->tPersonal.filtered());
}

} // namespace

// Measures the menu and the dialogs found among its descendants, and gathers the problems of all
// of them before judging, so one failure names every misfit. The count above 5 guards against
// passing on a list with hardly any dialogs in it.
TEST_F(NomenclatureMenuProgram, TheMenuAndItsEditorsFitTheScreenOfAClerk)
{
    QList<QWidget *> windows{menu.get()};
    for (QDialog *d : menu->findChildren<QDialog *>())
        windows << d;
    QStringList problems;
    for (QWidget *w : windows) {
        problems << zv::test::formFitProblems(w);
        if (w->objectName() == QLatin1String("fActualizareSectii"))
            zv::test::keepScreenShot(w, QStringLiteral("personnel_nomenclatures"), w->objectName());
        // Hidden before the next window has its turn.
        w->hide();
    }
    EXPECT_GT(windows.size(), 5);
    EXPECT_EQ(problems, QStringList{}) << problems.join(QLatin1Char('\n')).toStdString();
}
