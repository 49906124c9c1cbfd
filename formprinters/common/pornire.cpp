/*
 * Sets up message boxes and translation, then runs a form's work from a zero-delay timer. Control
 * goes from the timer to the callback, then to closing the window, whether or not a standard
 * exception was caught.
 */
#include "pornire.h"

#include <messageboxes.h>
#include <programpaths.h>
#include <translations.h>
#include <widgetmessageboxes.h>

#include <QTimer>
#include <QWidget>

namespace zv::formprinters {

QString titluProgram(const QString &program)
{
    if (program == QLatin1String("obligform"))
        return QStringLiteral("Declaratia 100 - tiparire");
    if (program == QLatin1String("depositslip"))
        return QStringLiteral("Foaie de varsamant - tiparire");
    if (program == QLatin1String("payorder"))
        return QStringLiteral("Ordin de plata - tiparire");
    return program;
}

void pregatesteProgramul()
{
    // Static because only its address is registered.
    static zv::ui::WidgetMessageBoxes boxes;
    zv::ui::setMessageBoxes(&boxes);
    zv::widgets::installRomanian(zv::rtl::defaultsFolder());
}

void pornesteFormularul(QWidget &fereastra, const QString &titlu, const std::function<void()> &arata)
{
    fereastra.setWindowTitle(titlu);
    // The callback is copied, since this function returns before the timer fires; the window is
    // held by reference and must still exist then.
    QTimer::singleShot(0, &fereastra, [&fereastra, arata] {
        try {
            arata();
        } catch (const std::exception &e) {
            zv::ui::showError(QString::fromUtf8(e.what()));
        }
        fereastra.close();
    });
    fereastra.show();
}

} // namespace zv::formprinters
