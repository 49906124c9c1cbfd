// zovirav: the payroll program.

#include "mainwindow.h"
#include "programmodules.h"
#include "session.h"

#include <adminprogram.h>
#include <tfoperatiispeciale.h>
#include <forms/nomenclaturemenuprogram.h>
#include <menu/tfraportari.h>
#include <bankprogram.h>
#include <payrollprogram.h>
#include <tfavans.h>
#include <tflichidare.h>
#include <program/declarationsprogram.h>
#include <program/taxsheetsprogram.h>
#include <program/personnelprogram.h>
#include <timesheetprogram.h>
#include <tfdescluna.h>
#include <forms/tfbaze.h>
#include <forms/tfmeniuprezenta.h>
#include <qrfisaprezenta.h>
#include <qrfisasalariat.h>
#include <urepartizare.h>
#include <unote.h>
#include <forms/tfdirectoarecumul.h>
#include <tdmfluturas.h>
#include <uceresalariat.h>
#include <udeclunica.h>
#include <uceresectii.h>
#include <ucerevaloare.h>
#include <uselsectie.h>
#include <uvextorpreview.h>
#include <appini.h>
#include <udm.h>
#include <uextra_dm.h>
#include <widgetinputprompts.h>
#include <failures.h>
#include <translations.h>
#include <widgetmessageboxes.h>

#include <QApplication>
#include <QDir>

int main(int argc, char **argv)
{
    // Every event handler runs inside the guard: a failure ends its operation, not the program.
    zv::widgets::GuardedApplication app(argc, argv);
    zv::widgets::offerReconnectWhenLost();
    QApplication::setApplicationName(QStringLiteral("Stipra Professional"));
    QApplication::setApplicationVersion(QStringLiteral(ZOVIRAV_VERSION));
    QApplication::setApplicationDisplayName(QStringLiteral("Stipra Professional"));
    // Romanian month and day names and the Romanian texts of Qt's own dialogs.
    zv::widgets::installRomanian(QCoreApplication::applicationDirPath());
    zv::ui::WidgetMessageBoxes boxes;
    zv::ui::setMessageBoxes(&boxes);
    zv::ui::WidgetInputPrompts prompts;
    zv::ui::setInputPrompts(&prompts);
    try {
        const QString folder = QCoreApplication::applicationDirPath();
        {
            // The program cannot log in without its settings: say why and end.
            zv::shell::SettingsDocument probe;
            QString error;
            if (!probe.load(QDir(folder).filePath(QStringLiteral("zovirav.xml")), &error)) {
                zv::ui::showError(QStringLiteral("zovirav.xml: ") + error);
                return 0;
            }
        }
        // The data modules; the main one keeps the settings document and saves it when it is
        // destroyed at the end, after the windows.
        Tdm mainModule(folder);
        dm = &mainModule;
        if (!mainModule.creationError().isEmpty())
            zv::ui::showError(mainModule.creationError());
        if (const QStringList problems = zv::core::appIniProblems(mainModule.iniPath()); !problems.isEmpty())
            zv::ui::showMessage(problems.join(QLatin1Char('\n')));
        Textra_dm extraModule(mainModule);
        extra_dm = &extraModule;
        zv::layoutprint::TdmFluturas payslipModule(&mainModule.db);

        zv::shell::Session session(mainModule);
        session.programFolder = folder;
        session.settings.share(mainModule.xmlSetari, mainModule.settingsPath());
        // The personnel file: its dataset events follow the forms from now on; its forms are
        // made with the main window's.
        zv::personnel::PersonnelProgram personnel(mainModule, extraModule);
        // The timesheet and piece-work: the data module's hooks now, the windows with the
        // personnel forms (the actions menu opens the timesheet).
        zv::timesheet::TimesheetProgram timesheet(mainModule, extraModule);
        // The declarations: their menu and forms, made with the main window's.
        zv::declarations::DeclarationsProgram declarations(mainModule);
        // The annual tax sheets: the declarations menu's button '6'.
        zv::taxsheets::TaxSheetsProgram taxsheets(mainModule);
        // The card payments and the meal tickets: their menus and dialogs, made with the main
        // window's forms; until the modules menu exists, zv::bank::ArataCarduri() and
        // zv::bank::ArataTichete() show them.
        zv::bank::BankProgram bank(mainModule);
        // Administration: the special-operations menu, the backup and the restore.
        zv::admin::AdminProgram admin(mainModule, extraModule);
        // The payroll runs: the payroll menu, its dialogs and documents; the payslips on
        // pre-printed forms through the payslip module's layout printer.
        zv::payroll::PayrollProgram payroll(mainModule, extraModule);
        payroll.setPayslipModule(&payslipModule);
        {
            zv::shell::TfMain fMain(session);
            // The timesheet's windows, with the attendance menu's printed sheet and cost-centre
            // split, which live in the reports and the budget obligations.
            const auto timesheetForms = [&personnel, &timesheet, &mainModule, &extraModule](QWidget *owner) {
                timesheet.createForms(owner, personnel);
                // The pay entitlements split the employee's cost over the budget's note types.
                if (zv::personnel::TfPersonalDrepturiBanesti *entitlements = personnel.entitlements();
                    entitlements && !entitlements->repartizeazaNota) {
                    auto *share = new zv::budget::TfRepartizareNote([&mainModule] { return mainModule.company(); }, entitlements);
                    entitlements->repartizeazaNota = [share](const zv::personnel::CotaNotaSalariat &c) {
                        return share->editeaza({c.id, c.idpers, c.idnota, c.procent});
                    };
                    entitlements->stergeCotaNota = [&mainModule](qint64 id) {
                        if (const std::optional<zv::core::Company> company = mainModule.company())
                            zv::budget::StergeCota(*company, id);
                    };
                }
                zv::timesheet::TfMeniuPrezenta *attendance = timesheet.meniuPrezenta();
                if (!attendance || attendance->fisaPrezenta)
                    return;
                attendance->fisaPrezenta = [&mainModule, &extraModule](qlonglong idsect) {
                    zv::reports::TiparesteFisaPrezenta(mainModule, extraModule, idsect, zv::reports::ArataInPrevizualizare());
                };
                auto *split = new zv::budget::TfRepartizare_CentruCost([&mainModule] { return mainModule.company(); }, attendance);
                attendance->repartizareCentre = [&mainModule, split](qlonglong idpers) {
                    zv::data::DataSet &p = mainModule.tPersonal;
                    if (!p.isActive() || !p.locate(QStringLiteral("id"), idpers))
                        return;
                    const QVariant section = p[QStringLiteral("idsectie")].value();
                    const QString name = mainModule.tSectii.isActive() && mainModule.tSectii.locate(QStringLiteral("id"), section)
                                             ? mainModule.tSectii[QStringLiteral("denumire")].asString()
                                             : QString();
                    split->seteazaAngajat(idpers, p[QStringLiteral("nume")].asString() + QLatin1Char(' ') + p[QStringLiteral("prenume")].asString(),
                                          section.toLongLong(), name);
                    split->exec();
                };
            };
            fMain.menuFactories[2] = [&personnel, &mainModule, &extraModule, timesheetForms](QWidget *owner) -> QDialog * {
                timesheetForms(owner);
                // "Fisa personal": the income card is one of the payroll sheets' reports
                if (zv::personnel::TfFisaSalariat *cards = personnel.employeeCards(); cards && !cards->fisaVenituri)
                    cards->fisaVenituri = [&mainModule, &extraModule](qlonglong idpers, const QDate &d1, const QDate &d2,
                                                                      bool cuDefalcare) {
                        return zv::reports::TiparesteFisaSalariat(mainModule, extraModule, idpers, d1, d2, cuDefalcare,
                                                                  zv::reports::ArataInPrevizualizare());
                    };
                return personnel.personnelMenu();
            };
            fMain.menuFactories[9] = [&personnel, timesheetForms](QWidget *owner) -> QDialog * {
                timesheetForms(owner);
                return personnel.actionsMenu();
            };
            // Button 1, "Avans": the advances menu.
            fMain.menuFactories[0] = [&payroll, &personnel, &timesheet, &fMain](QWidget *owner) -> QDialog * {
                payroll.createForms(owner, personnel, timesheet, [&fMain] {
                    if (QDialog *actions = fMain.menuForms[9])
                        actions->exec();
                });
                return payroll.avans();
            };
            // Button 2, "Lichidare": the payroll menu (F11 there: the employee actions menu).
            fMain.menuFactories[1] = [&payroll, &personnel, &timesheet, &fMain](QWidget *owner) -> QDialog * {
                payroll.createForms(owner, personnel, timesheet, [&fMain] {
                    if (QDialog *actions = fMain.menuForms[9])
                        actions->exec();
                });
                return payroll.lichidare();
            };
            const QList<zv::shell::DataModule> modules =
                zv::shell::programDataModules(mainModule, extraModule, payslipModule);
            fMain.dataModules = [modules] { return modules; };
            fMain.createForms = [&mainModule, &bank](QWidget *owner) {
                fSelSectie = new TfSelSectie(owner);
                fCereSectii = new TfCereSectii(owner);
                fCereSalariat = new TfCereSalariat(owner);
                fCereValoare = new TfCereValoare(owner);
                fVextorPreview = new TfVextorPreview(owner);
                // The single declaration: its window and error list (ArataDeclaratiaUnica opens it).
                zv::d112::fErori = new zv::d112::TfErori(owner);
                zv::d112::fDeclUnica = new zv::d112::TfDeclUnica(mainModule, *zv::d112::fErori, owner);
                bank.createForms(owner);
            };
            // Button 4, "Raportari": the declarations menu.
            fMain.menuFactories[3] = [&declarations, &taxsheets, &fMain](QWidget *owner) -> QDialog * {
                declarations.createForms(owner, [&fMain] {
                    if (QDialog *actions = fMain.menuForms[9])
                        actions->exec();
                });
                taxsheets.createForms(owner);
                if (zv::declarations::TfRaportari *menu = declarations.menu())
                    menu->open[5] = [&taxsheets] {
                        if (QDialog *form = taxsheets.fiseFiscale())
                            form->exec();
                    };
                return declarations.menu();
            };
            // Button 5, "Operatii banca date": the nomenclature menu.
            fMain.menuFactories[4] = [&mainModule, &fMain, &personnel, &timesheet, timesheetForms](QWidget *parent) -> QDialog * {
                zv::personnel::NomenclatureMenuServices services =
                    zv::personnel::programNomenclatureMenuServices(mainModule);
                // "Salariati": the personnel file's employee record.
                timesheetForms(parent);
                services.employeeRecord = [&personnel] {
                    zv::personnel::TfPersonal *record = personnel.employeeRecord();
                    record->prepareFunctionList();
                    record->exec();
                    record->restoreFunctionList();
                };
                // F11 and a click on its background: the main window's employee actions menu.
                services.employeeActions = [&fMain] {
                    if (QDialog *actions = fMain.menuForms[9])
                        actions->exec();
                };
                zv::personnel::TfOperatiiBancaDate *menu =
                    zv::personnel::createNomenclatureMenu(mainModule, std::move(services), parent);
                // "Baza concedii medicale" and "Baza concedii odihna": the base editors over the
                // section's employees.
                menu->forms[zv::personnel::MenuTarget::SickLeaveBase] = timesheet.bazaCm();
                menu->forms[zv::personnel::MenuTarget::AnnualLeaveBase] = timesheet.bazaCo();
                // "Personal drepturi banesti": the pay entitlements of the section's employees.
                menu->forms[zv::personnel::MenuTarget::PayEntitlements] = personnel.entitlements();
                return menu;
            };
            // After the company's month changed (a restore, a month opening): the employees' order,
            // the section's pay rows of the month and the main window's panels.
            const auto salaryOrder = [&mainModule] {
                mainModule.tPersonal.setSortedFields(mainModule.sortareSelectie != 0 ? QStringLiteral("ordine")
                                                                                      : QStringLiteral("nume"));
                mainModule.qSalarizare.close();
                mainModule.qSalarizare.setSql(zv::shell::salaryJoinText(mainModule.period(), mainModule.sortareSelectie));
                mainModule.qSalarizare.open();
            };
            const auto followMonth = [&fMain, salaryOrder] {
                salaryOrder();
                fMain.FormResize();
            };
            // Button 7, "Operatii speciale": the administration menu; after a restore the payroll
            // join and the main window's panels follow the restored month.
            fMain.menuFactories[6] = [&admin, &declarations, &mainModule, &fMain, salaryOrder, followMonth](QWidget *owner) -> QDialog * {
                zv::admin::AdminHooks hooks;
                hooks.employeeActions = [&fMain] {
                    if (QDialog *actions = fMain.menuForms[9])
                        actions->exec();
                };
                // The options' "Directoare Cumul": the declarations' consolidation folders.
                hooks.directoareCumul = [&declarations, &fMain, owner] {
                    declarations.createForms(owner, [&fMain] {
                        if (QDialog *actions = fMain.menuForms[9])
                            actions->exec();
                    });
                    if (QDialog *folders = declarations.directoareCumul())
                        folders->exec();
                };
                // "Tipuri note contabile": the budget obligations' note types.
                auto *noteTypes = new zv::budget::TfNotePravik([&mainModule] { return mainModule.company(); }, owner);
                hooks.tipuriNote = [noteTypes] { noteTypes->exec(); };
                hooks.salaryOrder = salaryOrder;
                hooks.companyRestored = [followMonth](const zv::admin::RestoredCompany &) { followMonth(); };
                hooks.refreshPanels = [&fMain] { fMain.FormResize(); };
                admin.createForms(owner, std::move(hooks));
                return admin.menu();
            };
            // Button 8, "Deschidere luna": the month opening, after the automatic backup; then the
            // section's pay rows and the main window's panels follow the new month.
            fMain.menuFactories[7] = [&admin, &mainModule, &session, followMonth](QWidget *owner) -> QDialog * {
                zv::monthend::ServiciiDescluna services;
                services.salvare = [&admin] { admin.SalvareDate(true); };
                services.dupaDeschidere = followMonth;
                services.updateXml = session.updateXmlPath();
                return new zv::monthend::TfDescluna(mainModule, std::move(services), owner);
            };
            fMain.companyOpened = [&](bool startUp) {
                if (startUp)
                    zv::shell::afterCompanySelection(mainModule, extraModule);
            };
            fMain.setWindowState(Qt::WindowMaximized);
            fMain.show();
            app.exec();
        }
        fSelSectie = nullptr;
        fCereSectii = nullptr;
        fCereSalariat = nullptr;
        fCereValoare = nullptr;
        zv::d112::fDeclUnica = nullptr;
        zv::bank::fCarduri = nullptr;
        zv::bank::fTicheteEcran = nullptr;
        zv::d112::fErori = nullptr;
        extra_dm = nullptr;
        dm = nullptr;
    } catch (const std::exception &e) {
        zv::ui::showError(QString::fromUtf8(e.what()));
    } catch (...) {
        zv::ui::showError(QString());
    }
    return 0;
}
