// The modules menu's own windows, made over a company with a month: each fits a 1280 x 800 screen.
#include "../../reports/reportsfixture.h"

#include <forms/tfajutorsocial.h>
#include <forms/tfcoasigurati_sociali.h>
#include <forms/tfmodulajutorsocial.h>
#include <forms/tfmodule.h>
#include <forms/tfpreluaredateexterne.h>
#include <forms/tfselperioadaanterioara.h>
#include <forms/tfselcampuri.h>
#include <forms/tfstatsocial.h>

#include <formfit.h>
#include <messageboxes.h>

#include <QTemporaryDir>

using namespace zv::imports;

namespace {
// An own name for the shared fixture, so these tests form their own suite while using its database
// and data module.
class ModulesForms : public zv::test::ReportsTest {};
} // namespace

TEST_F(ModulesForms, EveryWindowFitsTheScreenOfAClerk)
{
    // The month has to be set up and opened first, because several windows take the data module in
    // their constructors.
    parametri(3, 2011);
    deschide(3, 2011);
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scoped(&boxes);
    QTemporaryDir dir;
    // Declared after the directory and the message boxes, so the windows are destroyed before
    // either of them goes.
    std::vector<std::unique_ptr<QWidget>> windows;
    windows.push_back(std::make_unique<TfModule>(ModuleServices{}));
    windows.push_back(std::make_unique<TfModulAjutorSocial>(nullptr, nullptr));
    windows.push_back(std::make_unique<Tfselcampuri>(dir.filePath(QStringLiteral("export.ini"))));
    windows.push_back(std::make_unique<TfAjutorSocial>(*dm));
    windows.push_back(std::make_unique<TfStatSocial>(*dm));
    windows.push_back(std::make_unique<TfCoasigurati_sociali>(&dm->sCoasigurari_sociali, nullptr, nullptr));
    windows.push_back(std::make_unique<TfPreluareDateExterne>(*dm, dir.filePath(QStringLiteral("app.ini"))));
    windows.push_back(std::make_unique<TfSelPerioadaAnterioara>(std::vector<zv::core::CompanyPeriod>{
        {2, QStringLiteral("zovirav0002"), QStringLiteral("ALFA"), QStringLiteral("1234567"), 12, 2010}}));
    // The check is not fatal: one window that doesn't fit leaves the others still to be measured.
    // Each is hidden before the next one's turn.
    for (const auto &w : windows) {
        EXPECT_EQ(zv::test::formFitProblems(w.get()), QStringList{});
        w->hide();
    }
}
