/*
 * Restores and saves window sizes through one event filter on the application, which sees the show
 * and hide events of each widget and lets them all pass on. The first show of a kept window
 * applies its stored size and marks the window with a dynamic property. A hide writes the size
 * back only when that mark is present.
 */
#include "windowsizes.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QScreen>
#include <QSettings>
#include <QWidget>

namespace zv::shell {

namespace {

class WindowSizes : public QObject {
public:
    WindowSizes(QObject *owner, QString iniPath) : QObject(owner), m_iniPath(std::move(iniPath)) {}

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if ((e->type() != QEvent::Show && e->type() != QEvent::Hide) || !o->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(o);
        if (!kept(w))
            return false;
        QSettings ini(m_iniPath, QSettings::IniFormat);
        const QString key = QStringLiteral("ferestre/") + w->objectName();
        if (e->type() == QEvent::Hide) {
            if (w->property(kRestored).toBool())
                ini.setValue(key, w->size());
            return false;
        }
        if (w->property(kRestored).toBool())
            return false;
        // Set before the stored size is examined, so a window with no stored size yet still gets
        // one saved when it is hidden.
        w->setProperty(kRestored, true);
        QSize size = ini.value(key).toSize();
        if (!size.isValid())
            return false;
        if (const QScreen *screen = w->screen())
            size = size.boundedTo(screen->availableGeometry().size());
        // The last bound wins: a stored width of 300 with a minimum of 400 opens at 400, even on a
        // narrower screen.
        size = size.expandedTo(w->minimumSize()).expandedTo(w->minimumSizeHint()).boundedTo(w->maximumSize());
        w->resize(size);
        return false;
    }

private:
    static constexpr const char *kRestored = "zvMarimeRestabilita";

    static bool kept(const QWidget *w)
    {
        if (!w->isWindow() || w->objectName().isEmpty() || qobject_cast<const QMainWindow *>(w))
            return false;
        const Qt::WindowType type = w->windowType();
        if (type != Qt::Window && type != Qt::Dialog)
            return false;
        // Equal limits mean a fixed size, so there is nothing to remember.
        return w->minimumSize() != w->maximumSize();
    }

    QString m_iniPath;
};

} // namespace

void rememberWindowSizes(QObject *owner, const QString &iniPath)
{
    qApp->installEventFilter(new WindowSizes(owner, iniPath));
}

} // namespace zv::shell
