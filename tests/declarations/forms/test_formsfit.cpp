// The declarations in the running program over a company with a month, a section and an
// employee: the menu and every window its buttons open, made as the program makes them under the
// main window, each fits a 1280 x 800 screen with every control inside it.
#include "companyfixture.h"
#include "../../core/data/companyschema.h"

#include <menu/tfraportari.h>
#include <program/declarationsprogram.h>

#include <udeclunica.h>
#include <udm.h>
#include <udmevents.h>

#include <formfit.h>
#include <messageboxes.h>

#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>

using namespace zv::declarations;

namespace {

// Declaration order matters as a fallback to TearDown: script stands before boxes, so the scoped
// installer that holds its address is built after it and destroyed before it.
class DeclarationsForms : public zv::test::CompanyTest {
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
        // This table lies in the public schema and is made once for the suite, so it is emptied
        // before each test to let the row with id 1 go in again.
        db().exec("delete from public.scheme_zovirav");
        db().exec("insert into public.scheme_zovirav (id, nume, numefirma, cui, prefix, sufix, localitate, judet, nr)"
                  " values (1, 'zovirav0001', 'Alfa', '1234567', 1, 1, 'Iasi', 'Iasi', '3')");
        db().exec(QStringLiteral("insert into %1 (luna, anul, zilelucratoare, salminim, salmediu)"
                                 " values (1, 2011, 21, 670, 2022)").arg(t("parametri")));
        // Built from the inside out: the section's id goes into the employee and the employee's id
        // into the pay row, for the same month 1/2011 as the parameters above and dm below.
        addPayRow(addEmployee(addSection(QStringLiteral("A SALARIATI"), 1), QStringLiteral("POPESCU")), 1, 2011, 2000);

        dm = std::make_unique<Tdm>(dir.path());
        // A failed ASSERT leaves SetUp here with events and boxes still null; TearDown runs all
        // the same, and resetting null pointers does nothing.
        ASSERT_TRUE(dm->db.open(database().settings()));
        // The schema carries a trailing dot here, while substituteAndOpen below takes the bare
        // name.
        dm->schema = QStringLiteral("zovirav0001.");
        dm->idFirma = QStringLiteral("1");
        dm->anul = 2011;
        dm->luna = 1;
        zv::test::substituteAndOpen(dm->substitution, {dm.get()}, QStringLiteral("zovirav0001"), 2011, 1);
        events = std::make_unique<zv::core::DataModuleEvents>(
            *dm, dm->formHooks, [this] { return std::optional<zv::core::Company>(*company); });
        events->attach();
        boxes = std::make_unique<zv::ui::ScopedMessageBoxes>(&script);
    }

    void TearDown() override
    {
        // The order follows who refers to whom: the windows under owner were built on dm, so they
        // go while it lives. The two globals then point at deleted windows and are cleared, and dm
        // goes last because events was also built on it.
        boxes.reset();
        owner.reset();
        zv::d112::fDeclUnica = nullptr;
        zv::d112::fErori = nullptr;
        events.reset();
        dm.reset();
    }

    QTemporaryDir dir;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<zv::core::DataModuleEvents> events;
    std::unique_ptr<QWidget> owner;
    zv::ui::ScriptedMessageBoxes script;
    std::unique_ptr<zv::ui::ScopedMessageBoxes> boxes;
};

} // namespace

TEST_F(DeclarationsForms, TheMenuAndEveryWindowFitTheScreenOfAClerk)
{
    owner = std::make_unique<QWidget>();
    // the single declaration's windows come with the main window's forms, before the menu's
    zv::d112::fErori = new zv::d112::TfErori(owner.get());
    // The constructor takes fErori by reference, so that window has to exist first. Both are
    // children of owner, which deletes them; the globals don't own them.
    zv::d112::fDeclUnica = new zv::d112::TfDeclUnica(*dm, *zv::d112::fErori, owner.get());
    DeclarationsProgram program(*dm);
    program.createForms(owner.get(), [] {});
    // findChildren searches recursively, so dialogs nested under other dialogs are swept too.
    const QList<QDialog *> dialogs = owner->findChildren<QDialog *>();
    QStringList swept;
    for (QDialog *window : dialogs)
        swept << window->objectName();
    const QStringList problems =
        zv::test::sweepForms(QList<QWidget *>(dialogs.begin(), dialogs.end()), QStringLiteral("declarations_forms"));
    // An empty sweep would report no problems, so the expected windows are checked by name as
    // well.
    for (const char *name : {"fRaportari", "fSomaj", "fPensii", "fDecItm", "fPersRec", "fd100", "fDeclUnica", "fDirectoareCumul"})
        EXPECT_TRUE(swept.contains(QString::fromLatin1(name))) << name << " " << swept.join(' ').toStdString();
    EXPECT_EQ(problems, QStringList{}) << problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(script.texts(), QStringList{});
}
