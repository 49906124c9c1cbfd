// The shell over the real data modules: one connection and one settings document, the company
// opening pointing every module at the company, and the start-up steps after the selection.

#include "programfolder.h"
#include "startupscript.h"

#include <companies.h>
#include <mainwindow.h>
#include <monitor.h>
#include <programmodules.h>
#include <startup.h>

#include <seedtexts.h>
#include <testdatabase.h>

#include <inputprompts.h>
#include <messageboxes.h>
#include <tdmfluturas.h>
#include <udm.h>
#include <uextra_dm.h>

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <formfit.h>
#include <QTimer>

using namespace zv::shell;
using zv::shell::test::MonitorScript;
using zv::shell::test::ScriptedLogin;

namespace {

/// The program's modules and main window as `zovirav` puts them together, in a folder of their own.
class Program : public zv::shell::test::ProgramModulesTest {
protected:
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        db().exec(schemaseed::schemeZoviravText());
        db().exec(schemaseed::utilizatoriText());
    }
    void SetUp() override
    {
        DbTest::SetUp();
        for (const CompanyRow &c : listCompanies(db()))
            deleteCompany(db(), c);
        zv::shell::test::installProgramFiles(QDir(folder.path()), QStringLiteral(ZOVIRAV_UPDATE_XML),
                                             QStringLiteral(ZOVIRAV_SETTINGS_XML));
        {
            QSettings ini(folder.filePath(QStringLiteral("app.ini")), QSettings::IniFormat);
            ini.setValue(QStringLiteral("Configurari/Tolvina"), QStringLiteral("1"));
            ini.setValue(QStringLiteral("Configurari/SortareListe"), QStringLiteral("1"));
            ini.setValue(QStringLiteral("Configurari/SortareSelectie"), QStringLiteral("2"));
        }
        makeModules(folder.path(), login, false);
    }
    void TearDown() override
    {
        dropModules();
        DbTest::TearDown();
    }

    /// The main window wired as the program wires it.
    std::unique_ptr<TfMain> mainWindow()
    {
        auto w = std::make_unique<TfMain>(*session);
        w->startupUi = &login;
        const QList<DataModule> modules = programDataModules(*mainModule, *extraModule, *payslips);
        w->dataModules = [modules] { return modules; };
        w->companyOpened = [this](bool startUp) {
            if (startUp)
                afterCompanySelection(*mainModule, *extraModule);
        };
        return w;
    }

    QTemporaryDir folder;
    ScriptedLogin login;
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scoped{&boxes};
    zv::ui::ScriptedInputPrompts names;  // the new companies' names
    zv::ui::ScopedInputPrompts scopedNames{&names};
};

} // namespace

TEST_F(Program, StartUpPointsEveryModuleAtTheNewCompany)
{
    auto main = mainWindow();
    boxes.answer(zv::ui::Answer::Yes); // "Doriti sa adaugati o firma noua?"
    MonitorScript script(*main, {[this](TfMonitor &m) {
        names.answer(QStringLiteral("SC TEST SRL"));
        names.answer(QStringLiteral("01.2012"));
        m.j1Click();
    }, [this](TfMonitor &m) {
        boxes.answer(zv::ui::Answer::Yes); // the server's administrator is warned, and goes on
        m.j2Click();
    }});
    ASSERT_TRUE(main->FormShow()) << boxes.texts().join(QLatin1Char('|')).toStdString();
    main->liveupdatetm.stop();
    Tdm &dm = *mainModule;
    const CompanyRow row = listCompanies(db()).value(0);

    // one connection, one settings document
    EXPECT_EQ(&session->db, &dm.db);
    EXPECT_EQ(dm.setting(QStringLiteral("informatiiutilizator/utilizator")), login.user);
    EXPECT_TRUE(dm.drepturiActive);

    // the period and the company, as the forms read them from the data module
    EXPECT_EQ(dm.schema, row.nume + QLatin1Char('.'));
    EXPECT_EQ(dm.idFirma, QString::number(row.id));
    EXPECT_EQ(dm.anul, 2012); // a new company without a month row: its own first month
    EXPECT_EQ(dm.luna, 1);
    EXPECT_TRUE(dm.firmaDeschisa);
    EXPECT_TRUE(dm.tolvina);
    EXPECT_EQ(dm.firma.id, row.id);
    EXPECT_EQ(dm.firma.versiuneText, row.versiuneText);

    // every module on the company: tables by their tag, the payroll join, the pay sheet's order
    EXPECT_EQ(dm.tPersonal.tableName(), row.nume + QStringLiteral(".personal"));
    EXPECT_TRUE(dm.tPersonal.isActive());
    EXPECT_TRUE(dm.tSectii.isActive());
    EXPECT_FALSE(dm.tFF.isActive()); // tag 2
    EXPECT_EQ(dm.qSalarizare.sql(), salaryJoinText(dm.period(), dm.sortareSelectie));
    EXPECT_TRUE(dm.qSalarizare.isActive());
    EXPECT_TRUE(extraModule->qCalcul.sql().contains(row.nume + QStringLiteral(".calcul_stat(")));
    EXPECT_EQ(extraModule->qCalcul.paramByName(QStringLiteral("ordonare")).asInteger(), 1);
    EXPECT_TRUE(payslips->qCalcul->sql().contains(row.nume + QLatin1Char('.')));
    EXPECT_EQ(dm.tPersonal.sortedFields(), QStringLiteral("marca")); // SortareSelectie 2

    // a new company has no month row yet, so it has no variant flag to carry
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from %1.parametri").arg(row.nume)).toInt(), 0);

    // the settings reach zovirav.xml when the main module ends
    mainModule.reset();
    QFile f(folder.filePath(QStringLiteral("zovirav.xml")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains(("valoare=\"" + login.user + "\"").toUtf8()));
    session.reset();
}

TEST_F(Program, ReselectionMovesTheModulesToTheOtherCompanyOrBack)
{
    auto main = mainWindow();
    boxes.answer(zv::ui::Answer::Yes);
    boxes.answer(zv::ui::Answer::Yes);
    MonitorScript script(*main, {[this](TfMonitor &m) {
        names.answer(QStringLiteral("SC TEST SRL"));
        names.answer(QStringLiteral("01.2012"));
        m.j1Click();
    }, [this](TfMonitor &m) {
        boxes.answer(zv::ui::Answer::Yes); // the server's administrator is warned, and goes on
        m.j2Click();
    }});
    ASSERT_TRUE(main->FormShow()) << boxes.texts().join(QLatin1Char('|')).toStdString();
    main->liveupdatetm.stop();
    Tdm &dm = *mainModule;
    const QString first = dm.schema;

    // a second company, chosen from the main window
    MonitorScript other(*main, {[this](TfMonitor &m) {
        names.answer(QStringLiteral("SC TEST SRL"));
        names.answer(QStringLiteral("01.2012"));
        m.j1Click();
    }, [this](TfMonitor &m) {
                                    ASSERT_EQ(m.rows().size(), 2);
                                    m.setCurrentRow(1);
                                    boxes.answer(zv::ui::Answer::Yes); // the server's administrator's warning
                                    m.j2Click();
                                }});
    main->Panel1DblClick();
    const QString second = dm.schema;
    ASSERT_NE(second, first);
    EXPECT_EQ(dm.tPersonal.tableName(), second + QStringLiteral("personal"));
    EXPECT_TRUE(dm.qSalarizare.sql().contains(second + QStringLiteral("salarizare")));
    EXPECT_TRUE(extraModule->qCalcul.sql().contains(second + QStringLiteral("calcul_stat(")));

    // left with Esc: everything back on the second company
    MonitorScript back(*main, {[](TfMonitor &m) { m.j4Click(); }});
    main->Panel1DblClick();
    EXPECT_EQ(dm.schema, second);
    EXPECT_EQ(dm.tPersonal.tableName(), second + QStringLiteral("personal"));
    EXPECT_TRUE(dm.tPersonal.isActive());
}

// --- the steps after the selection, without windows -----------------------------------------------

class AfterSelection : public Program {
protected:
    void SetUp() override
    {
        Program::SetUp();
        ASSERT_TRUE(session->db.open(database().settings()));
        company = createCompany(session->db, session->settings);
        QDomDocument updates;
        QFile f(folder.filePath(QStringLiteral("update.xml")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly) && updates.setContent(&f));
        openCompany(*session, company, updates, programDataModules(*mainModule, *extraModule, *payslips));
        session->db.exec(QStringLiteral("insert into %1.sectii (id, denumire, cod) values (1, 'B', '2'), (2, 'A', '1')")
                             .arg(company.nume));
        session->db.exec(QStringLiteral("insert into %1.personal (id, nume, prenume, marca, ordine, idsectie) values "
                                        "(1, 'Barbu', 'Ion', '7', 2, 1), (2, 'Albu', 'Ana', '9', 1, 1), "
                                        "(3, 'Cazan', 'Dan', '8', 3, 2)").arg(company.nume));
        session->db.exec(QStringLiteral("insert into %1.salarizare (id, idpers, luna, anul) values (11, 1, $1, $2), "
                                        "(12, 2, $1, $2), (13, 3, $1, $2)").arg(company.nume),
                         {mainModule->luna, mainModule->anul});
        session->db.exec(QStringLiteral("insert into %1.parametri (luna, anul, numeluna) values ($1, $2, 'Ianuarie')")
                             .arg(company.nume), {mainModule->luna, mainModule->anul});
        mainModule->tPersonal.refresh();
        mainModule->tSectii.refresh();
        mainModule->tParametrii.refresh();
    }
    QStringList column(zv::data::DataSet &d, const QString &field)
    {
        QStringList values;
        for (d.first(); !d.eof(); d.next())
            values << d.fieldByName(field).asString();
        return values;
    }
    CompanyRow company;
};

TEST_F(AfterSelection, EmployeeOrderFollowsTheSelectionSetting)
{
    struct Case {
        int sortareSelectie;
        const char *sort;
    } cases[] = {{0, "nume"}, {1, "ordine"}, {2, "marca"}, {3, "prenume"}};
    for (const Case &c : cases) {
        mainModule->tPersonal.setSortedFields(QStringLiteral("prenume"));
        mainModule->sortareSelectie = std::uint8_t(c.sortareSelectie);
        afterCompanySelection(*mainModule, *extraModule);
        EXPECT_EQ(mainModule->tPersonal.sortedFields(), QLatin1String(c.sort)) << c.sortareSelectie;
    }
    mainModule->sortareSelectie = 2;
    afterCompanySelection(*mainModule, *extraModule);
    EXPECT_EQ(column(mainModule->tPersonal, QStringLiteral("marca")), QStringList({"7", "8", "9"}));
}

TEST_F(AfterSelection, MonthFlagAndSectionOrderOfSalaryTypeThree)
{
    const QString parametri = company.nume + QStringLiteral(".parametri");
    // salary type 0: the sections keep their order
    mainModule->tolvina = true;
    afterCompanySelection(*mainModule, *extraModule);
    EXPECT_TRUE(session->db.scalar(QStringLiteral("select tolvina from %1 where luna = $1 and anul = $2").arg(parametri),
                                   {mainModule->luna, mainModule->anul}).toBool());
    EXPECT_EQ(mainModule->tSectii.sortedFields(), QStringLiteral("denumire"));

    session->db.exec(QStringLiteral("update %1 set tipsalarizare = 3").arg(parametri));
    mainModule->tParametrii.refresh();
    mainModule->tolvina = false;
    mainModule->sortareListe = 0;
    afterCompanySelection(*mainModule, *extraModule);
    EXPECT_FALSE(session->db.scalar(QStringLiteral("select tolvina from %1 where luna = $1 and anul = $2").arg(parametri),
                                    {mainModule->luna, mainModule->anul}).toBool());
    EXPECT_EQ(mainModule->tSectii.sortedFields(), QStringLiteral("Cod"));
    EXPECT_EQ(mainModule->tSectii.recNo(), 1);
    EXPECT_EQ(mainModule->tSectii.fieldByName(QStringLiteral("cod")).asString(), QStringLiteral("1"));
    EXPECT_EQ(extraModule->qCalcul.paramByName(QStringLiteral("ordonare")).asInteger(), 0);
}

// The opening writes the month's customer variant only when it differs, and that column alone:
// a parameter another clerk saved after this workstation read the month stays as he saved it.
TEST_F(AfterSelection, TheOpeningKeepsAParameterAnotherClerkSaved)
{
    const QString parametri = company.nume + QStringLiteral(".parametri");
    const QVariantList month{mainModule->luna, mainModule->anul};
    const auto now = [&](const char *what) {
        return db().scalar(QStringLiteral("select %1 from %2 where luna = $1 and anul = $2").arg(QLatin1String(what), parametri), month)
            .toString();
    };
    const struct {
        bool stored, variant;
        const char *salminim;
    } cases[] = {{true, true, "670.00"}, {false, false, "700.00"}, {false, true, "750.00"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << "->" << c.variant);
        db().exec(QStringLiteral("update %1 set tolvina = $3 where luna = $1 and anul = $2").arg(parametri), month + QVariantList{c.stored});
        mainModule->tParametrii.refresh(); // what the opening read
        // another clerk saves the minimum wage meanwhile, on a connection of his own
        db().exec(QStringLiteral("update %1 set salminim = $3 where luna = $1 and anul = $2").arg(parametri),
                  month + QVariantList{QString::fromLatin1(c.salminim)});
        const QString version = now("xmin::text");
        mainModule->tolvina = c.variant;
        afterCompanySelection(*mainModule, *extraModule);
        EXPECT_EQ(now("salminim::text"), QLatin1String(c.salminim));
        EXPECT_EQ(now("tolvina::text"), c.variant ? QStringLiteral("true") : QStringLiteral("false"));
        if (c.stored == c.variant) {
            EXPECT_EQ(now("xmin::text"), version) << "the row was written again";
        }
    }
}

// After the opening the company list stands on the open company, which the windows of the
// company's data and the prints read.
TEST_F(AfterSelection, TheCompanyListStandsOnTheOpenCompany)
{
    const CompanyRow second = createCompany(session->db, session->settings);
    ASSERT_GT(second.nume, company.nume);
    QDomDocument updates;
    QFile f(folder.filePath(QStringLiteral("update.xml")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly) && updates.setContent(&f));
    for (const CompanyRow &open : {second, company}) {
        openCompany(*session, open, updates, programDataModules(*mainModule, *extraModule, *payslips));
        afterCompanySelection(*mainModule, *extraModule);
        ASSERT_TRUE(mainModule->tMonitor.isActive());
        EXPECT_EQ(mainModule->tMonitor.recordCount(), 2);
        EXPECT_EQ(mainModule->tMonitor.fieldByName(QStringLiteral("id")).asLargeInt(), open.id);
    }
}

TEST_F(AfterSelection, PayrollJoinReadsAndWritesTheSectionsPayRows)
{
    zv::data::Query &q = mainModule->qSalarizare;
    EXPECT_EQ(q.sql(), salaryJoinText(mainModule->period(), mainModule->sortareSelectie));
    q.close();
    q.setParam(QStringLiteral("idsectie"), 1);
    q.open();
    EXPECT_EQ(column(q, QStringLiteral("nume")), QStringList({"Albu", "Barbu"}));
    // the employee's id and the pay row's
    q.first();
    EXPECT_EQ(q.fieldByName(QStringLiteral("id")).asInteger(), 2);
    EXPECT_EQ(q.fieldByName(QStringLiteral("id_1")).asInteger(), 12);
    q.edit();
    q.fieldByName(QStringLiteral("orelucrate")).setValue(168);
    q.post();
    EXPECT_EQ(session->db.scalar(QStringLiteral("select orelucrate from %1.salarizare where id = 12").arg(company.nume)).toInt(),
              168);
    EXPECT_EQ(session->db.scalar(QStringLiteral("select count(*) from %1.salarizare where orelucrate = 168").arg(company.nume))
                  .toInt(), 1);

    // by `ordine` once the selection order is not by name
    EXPECT_TRUE(salaryJoinText(mainModule->period(), 1).endsWith(QLatin1String("order by  ordine")));
    EXPECT_TRUE(salaryJoinText({QStringLiteral("zovirav0003."), 2012, 3}, 0)
                    .contains(QLatin1String("dud.anul = 2012 and dud.luna = 3 and idsectie=:idsectie")));
}

TEST_F(Program, TheMainWindowAndTheShellsFormsFitTheScreenOfAClerk)
{
    auto main = mainWindow();
    boxes.answer(zv::ui::Answer::Yes);
    MonitorScript script(*main, {[this](TfMonitor &m) {
        names.answer(QStringLiteral("SC TEST SRL"));
        names.answer(QStringLiteral("01.2012"));
        m.j1Click();
    }, [this](TfMonitor &m) {
        boxes.answer(zv::ui::Answer::Yes); // the server's administrator is warned, and goes on
        m.j2Click();
    }});
    ASSERT_TRUE(main->FormShow()) << boxes.texts().join(QLatin1Char('|')).toStdString();
    main->liveupdatetm.stop();
    // as the program shows it, maximised on the clerk's screen; the start-up that ran is not run again
    main->resize(zv::test::kClerkScreen);
    QStringList problems = zv::test::formFitProblems(main.get());
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->grab().size(), zv::test::kClerkScreen);
    zv::test::keepScreenShot(main.get(), QStringLiteral("shell_program"), QStringLiteral("fMain"));
    for (QDialog *d : main->findChildren<QDialog *>()) {
        problems << zv::test::formFitProblems(d);
        d->hide();
    }
    EXPECT_EQ(problems, QStringList{}) << problems.join(QLatin1Char('\n')).toStdString();
    // the caption names the product, the banner shows it
    EXPECT_FALSE(main->windowTitle().contains(QLatin1String("Zovirav")));
}
