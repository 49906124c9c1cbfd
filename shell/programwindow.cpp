#include "programwindow.h"

#include "programmodules.h"

#include <adminprogram.h>
#include <adminwiring.h>
#include <tfoperatiispeciale.h>
#include <bankprogram.h>
#include <bankwiring.h>
#include <budgetwiring.h>
#include <d112wiring.h>
#include <monthendwiring.h>
#include <documentsprogram.h>
#include <payrollprogram.h>
#include <payrollwiring.h>
#include <tfavans.h>
#include <tflichidare.h>
#include <program/declarationsprogram.h>
#include <program/importsprogram.h>
#include <program/importswiring.h>
#include <program/declarationswiring.h>
#include <program/taxsheetsprogram.h>
#include <program/taxsheetswiring.h>
#include <menu/tfraportari.h>
#include <forms/tfdirectoarecumul.h>
#include <contractswiring.h>
#include <program/personnelprogram.h>
#include <program/personnelwiring.h>
#include <programparts.h>
#include <reportswiring.h>
#include <timesheetprogram.h>
#include <timesheetwiring.h>

#include "sellunaprecedenta.h"

#include <QCoreApplication>

#include <uceresalariat.h>
#include <uceresectii.h>
#include <ucerevaloare.h>
#include <udm.h>
#include <uextra_dm.h>
#include <uselsectie.h>
#include <uvextorpreview.h>

namespace zv::shell {

/// The subsystems in the running program, made in the order their dataset events and hooks
/// were always attached in.
struct ProgramWindow::Programs {
    Programs(Tdm &dm, Textra_dm &extra)
        : personnel(dm, extra), timesheet(dm, extra), declarations(dm), taxsheets(dm), bank(dm), admin(dm, extra), payroll(dm, extra), imports(dm, extra)
    {
    }
    zv::personnel::PersonnelProgram personnel;
    zv::timesheet::TimesheetProgram timesheet;
    zv::declarations::DeclarationsProgram declarations;
    zv::taxsheets::TaxSheetsProgram taxsheets;
    zv::bank::BankProgram bank;
    zv::admin::AdminProgram admin;
    zv::payroll::PayrollProgram payroll;
    zv::imports::ImportsProgram imports;
};

ProgramWindow::ProgramWindow() = default;

ProgramWindow::~ProgramWindow()
{
    // The window and its forms first; then the globals that pointed at them.
    m_window.reset();
    fSelSectie = nullptr;
    fCereSectii = nullptr;
    fCereSalariat = nullptr;
    fCereValoare = nullptr;
    if (m_parts)
        for (const auto &clear : m_parts->atEnd)
            clear();
}

const zv::core::ProgramParts &ProgramWindow::parts() const { return *m_parts; }

void requestRestart(Session &session)
{
    session.restartRequested = true;
    QCoreApplication::exit(0);
}

std::unique_ptr<ProgramWindow> buildMainWindow(Session &session, Tdm &dm, Textra_dm &extra,
                                               zv::layoutprint::TdmFluturas &payslips)
{
    std::unique_ptr<ProgramWindow> program(new ProgramWindow);
    program->m_parts = std::make_unique<zv::core::ProgramParts>();
    program->m_programs = std::make_unique<ProgramWindow::Programs>(dm, extra);
    program->m_window = std::make_unique<TfMain>(session);
    zv::core::ProgramParts &parts = *program->m_parts;
    ProgramWindow::Programs &p = *program->m_programs;
    TfMain &main = *program->m_window;

    // The payslips on pre-printed forms, through the payslip module's layout printer.
    p.payroll.setPayslipModule(&payslips);

    // The shell's own part: the employee actions menu of F11, the main window's panels and the
    // payroll join after a change of the options or of the month, the shared pickers.
    parts.employeeActions = [&main] {
        if (QDialog *actions = main.menuForms[9])
            actions->exec();
    };
    parts.salaryOrder = [&dm] {
        dm.tPersonal.setSortedFields(dm.sortareSelectie != 0 ? QStringLiteral("ordine") : QStringLiteral("nume"));
        dm.qSalarizare.close();
        dm.qSalarizare.setSql(salaryJoinText(dm.period(), dm.sortareSelectie));
        dm.qSalarizare.open();
    };
    parts.followMonth = [&parts, &main] {
        parts.salaryOrder();
        main.FormResize();
    };
    parts.refreshPanels = [&main] { main.FormResize(); };
    parts.updateXml = session.updateXmlPath();
    parts.startupForms.push_back([](QWidget *owner) {
        fSelSectie = new TfSelSectie(owner);
        fCereSectii = new TfCereSectii(owner);
        fCereSalariat = new TfCereSalariat(owner);
        fCereValoare = new TfCereValoare(owner);
        fVextorPreview = new TfVextorPreview(owner);
    });
    // The other periods of the company (the lists menu's difference sheet).
    parts.startupForms.push_back([&parts, &session](QWidget *owner) {
        auto *picker = new TfSelLunaPrecedenta(session, owner);
        parts.otherPeriod = [picker](bool luniUlterioare) -> std::optional<QString> {
            picker->luniUlterioare = luniUlterioare;
            const int result = picker->exec();
            const int row = picker->chosen();
            if (result != QDialog::Accepted || row < 0 || row >= picker->qManevra2.rowCount())
                return std::nullopt;
            return picker->qManevra2.text(row, picker->qManevra2.columnIndex(QStringLiteral("nume")));
        };
    });

    // A new working month saved in the company data: the program ends and starts again.
    p.admin.addHooks.push_back([&session](QWidget *, zv::admin::AdminHooks &hooks) {
        hooks.restart = [&session] { requestRestart(session); };
    });

    // The subsystems, each registering what it makes, in the order of the folders.
    zv::personnel::registerPersonnel(parts, p.personnel, dm);
    zv::documents::registerDocuments(parts, dm);
    zv::documents::registerContracts(parts, dm);
    zv::timesheet::registerTimesheet(parts, p.timesheet);
    zv::reports::registerReports(parts, dm, extra);
    zv::monthend::registerMonthEnd(parts, dm);
    zv::admin::registerAdmin(parts, p.admin);
    zv::budget::registerBudget(parts, dm);
    zv::d112::registerD112(parts, dm);
    zv::declarations::registerDeclarations(parts, p.declarations);
    zv::taxsheets::registerTaxSheets(parts, p.taxsheets);
    zv::bank::registerBank(parts, p.bank);
    zv::payroll::registerPayroll(parts, p.payroll);
    zv::imports::registerImports(parts, p.imports);

    // The main window from what they registered.
    const QList<DataModule> modules = programDataModules(dm, extra, payslips);
    main.dataModules = [modules] { return modules; };
    main.createForms = [&parts](QWidget *owner) {
        for (const auto &make : parts.startupForms)
            make(owner);
    };
    for (size_t i = 0; i < parts.menus.size(); ++i)
        main.menuFactories[i] = parts.menus[i];
    main.companyOpened = [&dm, &extra](bool startUp) {
        if (startUp)
            afterCompanySelection(dm, extra);
    };
    return program;
}

} // namespace zv::shell
