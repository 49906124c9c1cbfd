// zovirav: the payroll program.

#include "mainwindow.h"
#include "session.h"

#include <widgetinputprompts.h>
#include <widgetmessageboxes.h>

#include <QApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Stipra Professional"));
    QApplication::setApplicationVersion(QStringLiteral(ZOVIRAV_VERSION));
    zv::ui::WidgetMessageBoxes boxes;
    zv::ui::setMessageBoxes(&boxes);
    zv::ui::WidgetInputPrompts prompts;
    zv::ui::setInputPrompts(&prompts);
    int rc = 0;
    try {
        zv::shell::Session session;
        session.programFolder = QCoreApplication::applicationDirPath();
        QString error;
        if (!session.settings.load(QDir(session.programFolder).filePath(QStringLiteral("zovirav.xml")), &error)) {
            zv::ui::showError(QStringLiteral("zovirav.xml: ") + error);
            return 0;
        }
        {
            zv::shell::TfMain fMain(session);
            fMain.setWindowState(Qt::WindowMaximized);
            fMain.show();
            rc = app.exec();
        }
        if (!session.settings.save(&error))
            std::fprintf(stderr, "zovirav: zovirav.xml not saved: %s\n", error.toLocal8Bit().constData());
    } catch (const std::exception &e) {
        zv::ui::showError(QString::fromUtf8(e.what()));
    } catch (...) {
        zv::ui::showError(QString());
    }
    (void)rc;
    return 0;
}
