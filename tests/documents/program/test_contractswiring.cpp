// The wiring of the contracts, the staffing tables and the salary grid: the five windows the
// modules menu opens by name, each made once, and the employee record's grid picker.

#include "../contractsfixture.h"

#include <contractswiring.h>
#include <tfdda.h>
#include <tfgrila.h>
#include <tfsectiiconventii.h>

#include <unav.h>

#include <programparts.h>

#include <uextra_dm.h>

#include <QTimer>
#include <QWidget>

namespace {

class ContractsWiring : public zv::test::ContractsTest {};

} // namespace

TEST_F(ContractsWiring, TheModulesMenuFindsItsFiveWindowsByName)
{
    parametri();
    deschide();
    zv::core::ProgramParts parts;
    zv::documents::registerContracts(parts, *dm);
    QWidget owner;
    for (const auto &make : parts.startupForms)
        make(&owner);

    const struct {
        const char *name;
        const QMetaObject *type;
    } windows[] = {{"fdda", &zv::documents::Tfdda::staticMetaObject},
                   {"fSectiiConventii", &zv::documents::TfSectiiConventii::staticMetaObject},
                   {"fSelSectiiConventii", &zv::documents::TfSelSectiiConventii::staticMetaObject},
                   {"fGrila", &zv::documents::TfGrila::staticMetaObject},
                   {"fTrepteIerarhice", &zv::documents::TfTrepteIerarhice::staticMetaObject}};
    EXPECT_EQ(parts.windows.size(), std::size(windows));
    for (const auto &w : windows) {
        const auto it = parts.windows.find(QString::fromLatin1(w.name));
        ASSERT_NE(it, parts.windows.end()) << w.name;
        QWidget *made = it->second(&owner);
        ASSERT_NE(made, nullptr) << w.name;
        EXPECT_EQ(made->metaObject(), w.type) << w.name;
        EXPECT_EQ(made->objectName(), QString::fromLatin1(w.name));
        EXPECT_EQ(it->second(&owner), made) << w.name << " made once";
    }

    // the employee record's job lookup under salary types 1 and 2 goes to the grid
    ASSERT_TRUE(parts.selecteazaGrila);
    auto *grila = qobject_cast<zv::documents::TfGrila *>(parts.windows[QStringLiteral("fGrila")](&owner));
    QTimer::singleShot(100, grila, [grila] { grila->nav->DeAcord(); });
    EXPECT_EQ(parts.selecteazaGrila(QStringLiteral("INVATATOR")), "INVATATOR");
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from functii where denumire = 'INVATATOR'")).toInt(), 1);
}
