/*
 * Prepares a company with two open data modules for tests of per-employee windows. Tables are
 * created once per suite; each test then gets fresh modules, a section and the parameter row of
 * January 2011. Rows go in first through employee(), then open() fills in the substitution, opens
 * the datasets and moves to the section. A check passed to whenModal() has to be armed before the
 * window's blocking call, because it runs from the event loop.
 */
#pragma once

// The per-employee windows (the timesheet's, the pay rights') over the program's real data
// modules on a company of January 2011.

#include "companyfixture.h"
#include "../data/companyschema.h"

#include <udm.h>
#include <uextra_dm.h>

#include <lookdialog.h>
#include <messageboxes.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

namespace zv::test {

class TimesheetTest : public CompanyTest {
protected:
    static void SetUpTestSuite()
    {
        CompanyTest::SetUpTestSuite();
        for (const QString &t : {schemaseed::schemeZoviravText(), schemaseed::zileLucratoareText(), schemaseed::coduriBoliText()})
            db().tryExec(t);
    }

    void SetUp() override
    {
        CompanyTest::SetUp();
        zv::widgets::dialogLook().valoareAlpha = 255;
        dm = std::make_unique<Tdm>(dir.path());
        ASSERT_TRUE(dm->db.open(database().settings()));
        // The search path belongs to the connection, so this one needs its own: unqualified names
        // are looked up in zovirav0001 first, then in public.
        dm->db.exec(QStringLiteral("set search_path to zovirav0001, public"));
        extra = std::make_unique<Textra_dm>(*dm);
        section = addSection(QStringLiteral("PRODUCTIE"));
        db().exec(QStringLiteral("insert into %1 (luna, anul, zilelucratoare, tipsalarizare) values (1, 2011, 21, 0)")
                      .arg(t("parametri")));
        dm->schema = QStringLiteral("zovirav0001.");
        dm->anul = 2011;
        dm->luna = 1;
    }

    /// The company opening, once the rows are in.
    void open()
    {
        substituteAndOpen(dm->substitution, {dm.get(), extra.get()}, QStringLiteral("zovirav0001"), 2011, 1);
        for (zv::data::DataSet *ds : {static_cast<zv::data::DataSet *>(&dm->tParametrii), static_cast<zv::data::DataSet *>(&dm->tSectii),
                                      static_cast<zv::data::DataSet *>(&dm->tConcediiMedicale),
                                      static_cast<zv::data::DataSet *>(&dm->tPersonal)})
            if (!ds->isActive())
                ds->open();
        // The window starts from the current section, so the cursor is placed on the test's own
        // one.
        dm->tSectii.locate(QStringLiteral("id"), section);
        // The query is closed and opened again so that its rows are those of the new section
        // parameter.
        dm->qSalarizare.close();
        dm->qSalarizare.setParam(QStringLiteral("idsectie"), section);
        dm->qSalarizare.open();
    }

    void TearDown() override
    {
        // Built on *dm, so it goes before dm does.
        extra.reset();
        dm.reset();
    }

    /// An employee of the section with his pay row of the month; returns the employee's key.
    qlonglong employee(const QString &nume, int orepezi = 8, const QVariant &tarifar = 2100)
    {
        const qlonglong id = addEmployee(section, nume);
        db().exec(QStringLiteral("update %1 set orepezi = $2 where id = $1").arg(t("personal")), {id, orepezi});
        addPayRow(id, 1, 2011, tarifar);
        return id;
    }

    /// Runs `check` once `window` is the modal window in front, then closes it.
    static void whenModal(QWidget *window, std::function<void()> check)
    {
        // With the window as context, the call is dropped if the window is destroyed first.
        QTimer::singleShot(0, window, [window, check] {
            QApplication::processEvents();
            if (QApplication::activeModalWidget() == window || window->isVisible())
                check();
            if (auto *d = qobject_cast<QDialog *>(window))
                d->reject();
        });
    }

    QTemporaryDir dir;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<Textra_dm> extra;
    qlonglong section = 0;
    zv::ui::ScriptedMessageBoxes boxes;
    // Holds the address of boxes, so it must stay declared after it: members are destroyed in
    // reverse order.
    zv::ui::ScopedMessageBoxes scoped{&boxes};
};

} // namespace zv::test
