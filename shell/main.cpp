// zovirav: the payroll program.

#include "programwindow.h"
#include "session.h"

#include <appini.h>
#include <tdmfluturas.h>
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
        {
            // The subsystems and the main window; its first showing logs in and opens a company.
            const std::unique_ptr<zv::shell::ProgramWindow> program =
                zv::shell::buildMainWindow(session, mainModule, extraModule, payslipModule);
            program->window().setWindowState(Qt::WindowMaximized);
            program->window().show();
            app.exec();
        }
        extra_dm = nullptr;
        dm = nullptr;
    } catch (const std::exception &e) {
        zv::ui::showError(QString::fromUtf8(e.what()));
    } catch (...) {
        zv::ui::showError(QString());
    }
    return 0;
}
