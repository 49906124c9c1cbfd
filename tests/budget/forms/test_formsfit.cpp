// Every window of the budget declarations, the transfers, the accounting notes and the cost
// centres, over a company with a month, a section and an employee: each fits a 1280 x 800 screen
// with every control inside it.
#include "companyfixture.h"
#include "../../core/data/companyschema.h"

#include <ucentrecost.h>
#include <ud100.h>
#include <unote.h>
#include <uopeuri.h>
#include <urepartizare.h>
#include <useldata.h>
#include <uviramente.h>

#include <udm.h>
#include <udmevents.h>

#include <formfit.h>
#include <messageboxes.h>

#include <QApplication>
#include <QTemporaryDir>

using namespace zv::budget;

namespace {

// Sets up a company with enough data for the windows to open filled, a data module connected to
// the same database, and scripted message boxes, so that a window wanting to say something does
// not wait for a person.
class BudgetForms : public zv::test::CompanyTest {
protected:
    static void SetUpTestSuite()
    {
        CompanyTest::SetUpTestSuite();
        for (const QString &t : {schemaseed::schemeZoviravText(), schemaseed::trezoreriiText()})
            db().tryExec(t);
        // The table is in the public schema, outside the company's own, hence the guard against
        // its being there already.
        db().exec(QStringLiteral("create table if not exists public.sarbatori (id serial, data date, sarbatoare boolean)"));
    }

    void SetUp() override
    {
        CompanyTest::SetUp();
        // The company list is public as well and is created once for the suite, so the rows of an
        // earlier test are cleared before this one is added.
        db().exec("delete from public.scheme_zovirav");
        db().exec("insert into public.scheme_zovirav (nume, numefirma, cui, prefix, sufix, localitate, judet, nr)"
                  " values ('zovirav0001', 'Alfa', '1234567', 1, 1, 'Iasi', 'Iasi', '3')");
        db().exec(QStringLiteral("insert into %1 (luna, anul, zilelucratoare, salminim, salmediu, nr_mediu)"
                                 " values (1, 2011, 21, 670, 2022, 12.50)").arg(t("parametri")));
        section = addSection(QStringLiteral("A SALARIATI"), 1);
        employee = addEmployee(section, QStringLiteral("POPESCU"));
        // The pay row is for January 2011, the month the data module is opened on below.
        addPayRow(employee, 1, 2011, 2000);
        InitializeazaDeclaratia(*company, Formular::D100);
        InitializeazaDeclaratia(*company, Formular::D102);

        dm = std::make_unique<Tdm>(dir.path());
        ASSERT_TRUE(dm->db.open(database().settings()));
        dm->schema = QStringLiteral("zovirav0001.");
        dm->anul = 2011;
        dm->luna = 1;
        dm->firma.numefirma = QStringLiteral("ALFA SRL");
        zv::test::substituteAndOpen(dm->substitution, {dm.get()}, QStringLiteral("zovirav0001"), 2011, 1);
        events = std::make_unique<zv::core::DataModuleEvents>(
            *dm, dm->formHooks, [this] { return std::optional<zv::core::Company>(*company); });
        events->attach();
        boxes = std::make_unique<zv::ui::ScopedMessageBoxes>(&script);
    }

    // Undone in the reverse order of the setup: the events hold a reference to the data module and
    // must go before it.
    void TearDown() override
    {
        boxes.reset();
        events.reset();
        dm.reset();
    }

    QTemporaryDir dir;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<zv::core::DataModuleEvents> events;
    zv::ui::ScriptedMessageBoxes script;
    std::unique_ptr<zv::ui::ScopedMessageBoxes> boxes;
    qlonglong section = 0, employee = 0;
};

} // namespace

// The windows are local to the test, so they are destroyed before TearDown takes the data module
// away from under them.
TEST_F(BudgetForms, EveryWindowFitsTheScreenOfAClerk)
{
    const auto firma = [this] { return std::optional<zv::core::Company>(*company); };
    Tfd100 d100(*dm);
    dm->setActiveForm(QStringLiteral("Tfd100"));
    TfViramente viramente(*dm);
    TfNotePravik note(firma);
    TfRepartizareNote cota(firma);
    TfActualizare_CentreCost centre(firma);
    TfRepartizare_CentruCost repartizare(firma);
    // This window shows one employee's split, so it is given him and his section before it is
    // measured.
    repartizare.seteazaAngajat(employee, QStringLiteral("POPESCU ION"), section, QStringLiteral("A SALARIATI"));

    // The two windows owned by Tfd100 are passed separately, so that they are measured as windows
    // of their own.
    const QStringList problems = zv::test::sweepForms(
        {&d100, d100.fOpeuri, d100.fSelData, &viramente, &note, &cota, &centre, &repartizare}, QStringLiteral("budget_forms"));
    EXPECT_EQ(problems, QStringList{}) << problems.join(QLatin1Char('\n')).toStdString();
    // No message may have come up on the way, since a window that complained could have opened
    // without its data.
    EXPECT_EQ(script.texts(), QStringList{});
}
