/*
 * Draws a thin border over frameless dialogs and windows and moves them into the area left for
 * them. An event filter on the application sees each widget's Show and Resize events and passes
 * over the windows that `applies` refuses. On Show the window gets an `EdgeLine` child and is
 * placed, once at once and once more from the event loop; on Resize the existing edge is only
 * stretched. The single filter object is reached through `guard()`, so the static methods share
 * its area callback.
 */
#include "editoredge.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace zv::core {

namespace {

QPointer<EditorEdge> &guard()
{
    // The guard is a child of qApp and may also be deleted by `uninstall`; the QPointer becomes
    // null in both cases, so no dangling pointer stays behind.
    static QPointer<EditorEdge> g;
    return g;
}

/// The edge, drawn over the window's own controls along its border; the mouse goes through it.
class EdgeLine : public QWidget {
public:
    explicit EdgeLine(QWidget *window) : QWidget(window)
    {
        setObjectName(QStringLiteral("chenar"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        follow();
    }
    void follow()
    {
        // The line covers the whole window and is raised, since controls created after it would
        // otherwise be stacked above it.
        setGeometry(parentWidget()->rect());
        raise();
        show();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QColor background = parentWidget()->palette().color(QPalette::Window);
        // Lightness runs from 0 to 255: a background of 240 gets the dark grey line, one of 50 the
        // light one.
        const QColor line = background.lightness() > 128 ? QColor(0x40, 0x40, 0x40) : QColor(0xE0, 0xE0, 0xE0);
        QPainter p(this);
        const QRect r = rect();
        const int w = EditorEdge::kWidth;
        p.fillRect(QRect(r.left(), r.top(), r.width(), w), line);
        // QRect::bottom() is the last row inside the rectangle, hence the + 1: at a height of 100
        // and a width of 2 the strip starts at 98 and fills rows 98 and 99.
        p.fillRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w), line);
        p.fillRect(QRect(r.left(), r.top(), w, r.height()), line);
        p.fillRect(QRect(r.right() - w + 1, r.top(), w, r.height()), line);
    }
};

EdgeLine *edgeOf(QWidget *window)
{
    for (QObject *o : window->children())
        if (auto *e = dynamic_cast<EdgeLine *>(o))
            return e;
    return nullptr;
}

/// `from` moved the least into [`low`, `high`] for a length of `length` (kept at `low` when it is
/// longer).
int within(int from, int length, int low, int high) { return std::max(low, std::min(from, high - length + 1)); }

/// The position of `r` within `free` along each direction it fits there, else within `main`.
QPoint placed(const QRect &r, const QRect &free, const QRect &main)
{
    // Each direction chooses on its own: a 600 x 600 window with a free area of 800 x 500 is
    // placed by `free` across and by `main` down. Within 0 to 799, a width of 300 starting at 600
    // is moved back to 799 - 300 + 1 = 500.
    const QRect &across = r.width() <= free.width() ? free : main;
    const QRect &down = r.height() <= free.height() ? free : main;
    return {within(r.left(), r.width(), across.left(), across.right()),
            within(r.top(), r.height(), down.top(), down.bottom())};
}

} // namespace

void EditorEdge::install(std::function<Areas()> areas)
{
    if (!qApp)
        return;
    if (!guard()) {
        guard() = new EditorEdge(qApp);
        qApp->installEventFilter(guard());
    }
    guard()->m_areas = std::move(areas);
}

// Deleting a QObject also takes it off the application's event filters; with no guard this deletes
// null, which does nothing.
void EditorEdge::uninstall() { delete guard().data(); }

bool EditorEdge::installed() { return !guard().isNull(); }

bool EditorEdge::applies(const QWidget *w)
{
    if (!w || !w->isWindow() || !(w->windowFlags() & Qt::FramelessWindowHint))
        return false;
    // The types are compared whole, not by bits: Tool, Popup, ToolTip and SplashScreen all contain
    // the Window bit.
    const Qt::WindowType type = w->windowType();
    if (type != Qt::Dialog && type != Qt::Window)
        return false;
    return !(w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
}

EditorEdge::Areas EditorEdge::areas(const QWidget *window) const
{
    Areas a = m_areas ? m_areas() : Areas{};
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    // `main` is filled first because an empty `free` then takes its value.
    if (a.main.isEmpty())
        a.main = available;
    if (a.free.isEmpty())
        a.free = a.main;
    return a;
}

void EditorEdge::apply(QWidget *window, const Areas &areas)
{
    if (EdgeLine *edge = edgeOf(window))
        edge->follow();
    else
        new EdgeLine(window);
    const QRect r = window->frameGeometry();
    if (areas.free.isEmpty() || areas.main.isEmpty())
        return;
    const QPoint to = placed(r, areas.free, areas.main);
    if (to != r.topLeft()) {
        // A dialog that was not placed by its program is centred again at its next show.
        const bool placed = window->testAttribute(Qt::WA_Moved);
        // move() sets WA_Moved itself, so the value read before it is put back.
        window->move(to);
        window->setAttribute(Qt::WA_Moved, placed);
    }
}

bool EditorEdge::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type t = event->type();
    if ((t != QEvent::Show && t != QEvent::Resize) || !watched->isWidgetType())
        return false;
    auto *w = static_cast<QWidget *>(watched);
    if (!applies(w))
        return false;
    if (t == QEvent::Resize) {
        if (EdgeLine *edge = edgeOf(w))
            edge->follow();
        return false;
    }
    apply(w, areas(w));
    // A window that places itself while it is shown is brought back after its own handlers.
    QMetaObject::invokeMethod(
        this,
        [this, window = QPointer<QWidget>(w)] {
            // The window may have been closed, deleted or maximised before the queued call runs.
            if (window && window->isVisible() && applies(window))
                apply(window, areas(window));
        },
        Qt::QueuedConnection);
    return false;
}

} // namespace zv::core
