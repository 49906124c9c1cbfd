// zovirav: the payroll program.

#include "programwindow.h"
#include "session.h"
#include "windowsizes.h"

#include <appini.h>
#include <tdmfluturas.h>
#include <udm.h>
#include <uextra_dm.h>
#include <widgetinputprompts.h>
#include <failures.h>
#include <messagelog.h>
#include <programpaths.h>
#include <supportlog.h>
#include <translations.h>
#include <widgetmessageboxes.h>
#include <workingfolder.h>

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QWidget>

int main(int argc, char **argv)
{
    // Every event handler runs inside the guard: a failure ends its operation, not the program.
    zv::widgets::GuardedApplication app(argc, argv);
    zv::widgets::offerReconnectWhenLost();
    QApplication::setApplicationName(QStringLiteral("Stipra Professional"));
    QApplication::setApplicationVersion(QStringLiteral(ZOVIRAV_VERSION));
    QApplication::setApplicationDisplayName(QStringLiteral("Stipra Professional"));
    // The program reads its defaults (installed or in the build folder) and writes only in the
    // user's places: the settings, copied from the defaults on first start, and the data folder
    // with the log for support.
    const QString defaults = zv::rtl::defaultsFolder();
    const QString settingsFolder = zv::rtl::settingsFolder();
    zv::rtl::startSupportLog(QDir(zv::rtl::dataFolder()).filePath(QStringLiteral("zovirav.log")));
    zv::rtl::logLine(QStringLiteral("INFO"), QStringLiteral("Pornire zovirav %1 (Qt %2); implicite %3, setari %4, date %5")
                                                 .arg(QStringLiteral(ZOVIRAV_VERSION), QString::fromLatin1(qVersion()),
                                                      defaults, settingsFolder, zv::rtl::dataFolder()));
    for (const QString &name : {QStringLiteral("zovirav.xml"), QStringLiteral("app.ini")})
        zv::rtl::settingsFile(name);
    zv::core::setWorkingFolder(zv::rtl::dataFolder());
    zv::ui::setMessageContext([] {
        const QWidget *w = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
        return w ? w->windowTitle() + QStringLiteral(" (") + w->objectName() + QLatin1Char(')') : QString();
    });
    // Romanian month and day names and the Romanian texts of Qt's own dialogs.
    if (!zv::widgets::installRomanian(defaults))
        zv::rtl::logLine(QStringLiteral("AVERTISMENT"),
                         QStringLiteral("Traducerea dialogurilor Qt lipseste: ") + zv::widgets::translationFile(defaults));
    zv::ui::WidgetMessageBoxes boxes;
    zv::ui::setMessageBoxes(&boxes);
    zv::ui::WidgetInputPrompts prompts;
    zv::ui::setInputPrompts(&prompts);
    bool startAgain = false;
    try {
        const QString folder = settingsFolder;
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
        session.programFolder = defaults;
        session.settingsFolder = settingsFolder;
        session.settings.share(mainModule.xmlSetari, mainModule.settingsPath());
        {
            // The subsystems and the main window; its first showing logs in and opens a company.
            const std::unique_ptr<zv::shell::ProgramWindow> program =
                zv::shell::buildMainWindow(session, mainModule, extraModule, payslipModule);
            // The windows open at the sizes the clerk gave them.
            zv::shell::rememberWindowSizes(&program->window(), zv::rtl::settingsFile(QStringLiteral("ferestre.ini")));
            program->window().setWindowState(Qt::WindowMaximized);
            program->window().show();
            app.exec();
        }
        startAgain = session.restartRequested;
        extra_dm = nullptr;
        dm = nullptr;
        zv::rtl::logLine(QStringLiteral("INFO"), QStringLiteral("Iesire din program"));
    } catch (const std::exception &e) {
        zv::ui::showError(QString::fromUtf8(e.what()));
    } catch (...) {
        zv::ui::showError(QString());
    }
    // The data modules have written the settings: the new instance reads them (a new working
    // month, a server changed in this run).
    if (startAgain) {
        zv::rtl::logLine(QStringLiteral("INFO"), QStringLiteral("Repornire"));
        QProcess::startDetached(QCoreApplication::applicationFilePath(), QApplication::arguments().mid(1));
    }
    return 0;
}
