#pragma once

// Test support of the timesheet folder: a company suite with the program's data modules open on
// it (the globals `dm` and `extra_dm`) and scripted message boxes, and a stored sick-leave base.

#include "companyschema.h"

#include <bazacalcul.h>
#include <companyfixture.h>

#include <messageboxes.h>
#include <udm.h>
#include <uextra_dm.h>

#include <QTemporaryDir>

#include <functional>

namespace zv::test {

/// Gives employee `idpers` a base row whose twelve slots are the months before `luna`/`anul`,
/// slot k with base `base(k)`, `zc` and `zl` as given.
inline void storeSickLeaveBase(zv::db::PgConnection &db, const zv::core::Company &company, qlonglong idpers, int luna,
                               int anul, const std::function<int(int)> &base, int zc, int zl)
{
    QStringList sets;
    int m = luna, y = anul;
    for (int k = 1; k <= 12; ++k) {
        std::tie(m, y) = zv::timesheet::previousMonth(m, y);
        sets << QStringLiteral("luna%1 = %2, anul%1 = %3, bazacm%1 = %4, zc%1 = %5, zl%1 = %6")
                    .arg(k).arg(m).arg(y).arg(base(k)).arg(zc).arg(zl);
    }
    const QString table = company.table(QStringLiteral("bazacalcul"));
    db.exec(QStringLiteral("insert into %1 (idpers) values ($1)").arg(table), {idpers});
    db.exec(QStringLiteral("update %1 set %2 where idpers = $1").arg(table, sets.join(QStringLiteral(", "))), {idpers});
}

/// A company suite with the data modules open on month `luna`/`anul` of `zovirav0001`.
class DataModulesTest : public CompanyTest {
protected:
    void openModules(int luna, int anul)
    {
        data = std::make_unique<Tdm>(dir.path());
        dm = data.get();
        ASSERT_TRUE(dm->db.open(database().settings()));
        extra = std::make_unique<Textra_dm>(*dm);
        extra_dm = extra.get();
        dm->schema = QStringLiteral("zovirav0001.");
        dm->anul = anul;
        dm->luna = luna;
        substituteAndOpen(dm->substitution, {dm, extra_dm}, QStringLiteral("zovirav0001"), anul, luna);
        boxes = std::make_unique<zv::ui::ScopedMessageBoxes>(&script);
    }
    void TearDown() override
    {
        boxes.reset();
        extra_dm = nullptr;
        extra.reset();
        dm = nullptr;
        data.reset();
        CompanyTest::TearDown();
    }

    QTemporaryDir dir;
    std::unique_ptr<Tdm> data;
    std::unique_ptr<Textra_dm> extra;
    zv::ui::ScriptedMessageBoxes script;
    std::unique_ptr<zv::ui::ScopedMessageBoxes> boxes;
};

} // namespace zv::test
