#pragma once

// Does a window of the program fit a 1280 x 800 screen? Its smallest size must, and once sized
// to fit, every control shown must lie inside it (a control in a scroll area counts when its
// scroll area does). Shown offscreen; the screen shots go to $ZOVIRAV_TEST_OUTPUT/<suite>/.

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QApplication>
#include <QDir>
#include <QColor>
#include <QImage>
#include <QLayout>
#include <QStringList>
#include <QWidget>

#include <cstdlib>

namespace zv::test {

inline constexpr QSize kClerkScreen(1280, 800);

/// What keeps `window` from fitting `screen`: empty when it fits.
inline QStringList formFitProblems(QWidget *window, QSize screen = kClerkScreen)
{
    QStringList problems;
    const QString name = window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                                        : window->objectName();
    window->ensurePolished();
    if (window->layout())
        window->layout()->activate();
    QSize least = window->minimumSize().expandedTo(window->minimumSizeHint());
    if (window->layout())
        least = least.expandedTo(window->layout()->minimumSize());
    if (least.width() > screen.width() || least.height() > screen.height())
        problems << QStringLiteral("%1: at least %2 x %3").arg(name).arg(least.width()).arg(least.height());
    // As the program shows it: at its size hint (or the size it was given), within the screen.
    QSize shown = window->testAttribute(Qt::WA_Resized) ? window->size() : window->sizeHint();
    if (!shown.isValid() || shown.isEmpty())
        shown = window->size();
    const QSize wanted = shown.boundedTo(screen).expandedTo(least.boundedTo(screen));
    window->resize(wanted);
    window->show();
    QApplication::processEvents();
    const QRect area(QPoint(0, 0), window->size());
    for (QWidget *child : window->findChildren<QWidget *>()) {
        if (!child->isVisibleTo(window) || child->isWindow())
            continue;
        bool scrolled = false;
        for (QWidget *p = child->parentWidget(); p && p != window && !scrolled; p = p->parentWidget())
            if (auto *scroll = qobject_cast<QAbstractScrollArea *>(p))
                scrolled = scroll->viewport()->isAncestorOf(child);
        if (scrolled)
            continue;
        const QRect r(child->mapTo(window, QPoint(0, 0)), child->size());
        if (!area.contains(r))
            problems << QStringLiteral("%1: %2 (%3) at %4,%5 %6 x %7 outside %8 x %9")
                            .arg(name, child->objectName(), QString::fromLatin1(child->metaObject()->className()))
                            .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())
                            .arg(area.width()).arg(area.height());
    }
    return problems;
}

/// What of `window`, as it is shown now, a clerk cannot read whole: a button or check box whose
/// caption is wider than the control, a one-line label cut at its right or a wrapped one at its
/// bottom, a text field narrower than `narrowest` pixels; and two shown controls lying over each
/// other (a label over a field). Empty when everything reads.
inline QStringList cutTexts(QWidget *window, int narrowest = 36)
{
    QStringList problems;
    const QString name = window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                                        : window->objectName();
    const auto what = [&name](const QWidget *w, const QString &text) {
        return QStringLiteral("%1: %2 (%3) \"%4\" %5 x %6").arg(name, w->objectName(), QString::fromLatin1(w->metaObject()->className()),
                                                              text).arg(w->width()).arg(w->height());
    };
    QList<QWidget *> shown;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window) || w->isWindow() || w->window() != window)
            continue;
        if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            if (!b->text().isEmpty() && b->width() < b->sizeHint().width() - 2)
                problems << what(b, b->text()) + QStringLiteral(" cut, needs %1").arg(b->sizeHint().width());
            shown << w;
        } else if (auto *l = qobject_cast<QLabel *>(w)) {
            if (l->text().isEmpty() || !l->pixmap().isNull())
                continue;
            if (!l->wordWrap() && l->width() < l->sizeHint().width() - 2)
                problems << what(l, l->text()) + QStringLiteral(" cut, needs %1").arg(l->sizeHint().width());
            else if (l->wordWrap() && l->height() < l->heightForWidth(l->width()) - 2)
                problems << what(l, l->text()) + QStringLiteral(" cut, needs %1 high").arg(l->heightForWidth(l->width()));
            shown << w;
        } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
            if (e->parentWidget() && qobject_cast<QComboBox *>(e->parentWidget()))
                continue;
            if (e->width() < narrowest)
                problems << what(e, e->text()) + QStringLiteral(" narrower than %1").arg(narrowest);
            shown << w;
        }
    }
    // a label, button or field over another one (not inside it)
    for (int i = 0; i < shown.size(); ++i)
        for (int j = i + 1; j < shown.size(); ++j) {
            QWidget *a = shown[i], *b = shown[j];
            if (a->isAncestorOf(b) || b->isAncestorOf(a))
                continue;
            const QRect ra(a->mapTo(window, QPoint(0, 0)), a->size()), rb(b->mapTo(window, QPoint(0, 0)), b->size());
            const QRect both = ra.intersected(rb);
            if (both.width() > 4 && both.height() > 4)
                problems << QStringLiteral("%1: %2 over %3").arg(name, a->objectName().isEmpty() ? QString::fromLatin1(a->metaObject()->className()) : a->objectName(),
                                                               b->objectName().isEmpty() ? QString::fromLatin1(b->metaObject()->className()) : b->objectName());
        }
    return problems;
}

/// The lines of the lists of `window` that a clerk cannot read whole: a list that scrolls
/// sideways, a line wider than its list, or a line shown shorter than its text with the text
/// nowhere else (its tool tip). Empty when every line reads within its list.
inline QStringList wideLines(QWidget *window)
{
    QStringList problems;
    const QString name = window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                                        : window->objectName();
    QApplication::processEvents();
    for (QListView *list : window->findChildren<QListView *>()) {
        if (!list->isVisibleTo(window) || !list->model())
            continue;
        const QString what = name + QStringLiteral(": ") + list->objectName();
        const int width = list->viewport()->width();
        if (list->horizontalScrollBar()->maximum() > 0)
            problems << what + QStringLiteral(" scrolls sideways by %1").arg(list->horizontalScrollBar()->maximum());
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QModelIndex i = list->model()->index(row, 0);
            const QRect r = list->visualRect(i);
            const QString text = i.data().toString();
            if (r.width() > width)
                problems << what + QStringLiteral(" line %1 %2 wide in %3").arg(row + 1).arg(r.width()).arg(width);
            // the height the whole text needs, wrapped at the line's width (between words, or
            // anywhere in a word longer than the line)
            const QFontMetrics fm(list->font());
            const QRect room(0, 0, std::max(1, std::min(r.width(), width) - 8), 1 << 20);
            QRect needed = fm.boundingRect(room, Qt::TextWordWrap, text);
            if (needed.width() > room.width())
                needed = fm.boundingRect(room, Qt::TextWordWrap | Qt::TextWrapAnywhere, text);
            const bool whole = needed.width() <= std::min(r.width(), width) && needed.height() <= r.height() + 2;
            if (!whole && i.data(Qt::ToolTipRole).toString() != text)
                problems << what + QStringLiteral(" line %1 shown %2 x %3 of %4 x %5, its text nowhere else")
                                       .arg(row + 1).arg(r.width()).arg(r.height()).arg(needed.width()).arg(needed.height());
        }
    }
    return problems;
}

/// What keeps the clerk from telling `window` from the window below it, or hides what the main
/// window shows. A window drawn without the window manager's frame must have an edge that stands
/// out from its own background (every pixel of its outer ring) and lie within `freeArea` (screen
/// coordinates: the main window less its company bar and its banner) when it fits there, within
/// `mainArea` when it does not. A framed window is moved by the clerk; maximised and full-screen
/// windows cover the main window by design. Empty when the window can be told apart.
inline QStringList edgeProblems(QWidget *window, const QRect &freeArea, const QRect &mainArea)
{
    QStringList problems;
    const QString name = window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                                        : window->objectName();
    if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return problems;
    if (!(window->windowFlags() & Qt::FramelessWindowHint))
        return problems;
    QApplication::processEvents();
    const QImage shot = window->grab().toImage();
    const int background = window->palette().color(QPalette::Window).lightness();
    int flat = 0, ring = 0;
    const auto look = [&](int x, int y) {
        ++ring;
        if (std::abs(QColor(shot.pixel(x, y)).lightness() - background) < 64)
            ++flat;
    };
    for (int x = 0; x < shot.width(); ++x) {
        look(x, 0);
        look(x, shot.height() - 1);
    }
    for (int y = 1; y + 1 < shot.height(); ++y) {
        look(0, y);
        look(shot.width() - 1, y);
    }
    if (shot.isNull() || flat > 0)
        problems << QStringLiteral("%1: no edge, %2 of %3 pixels of its border like its background").arg(name).arg(flat).arg(ring);
    const QRect at = window->frameGeometry();
    const bool fitsFree = at.width() <= freeArea.width() && at.height() <= freeArea.height();
    const QRect bound = fitsFree ? freeArea : mainArea;
    if (!bound.contains(at))
        problems << QStringLiteral("%1: at %2,%3 %4 x %5, not within %6 %7,%8 %9 x %10")
                        .arg(name).arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height())
                        .arg(fitsFree ? QStringLiteral("the free area") : QStringLiteral("the main window"))
                        .arg(bound.x()).arg(bound.y()).arg(bound.width()).arg(bound.height());
    return problems;
}

/// Keeps a picture of `window` as `name`.png under $ZOVIRAV_TEST_OUTPUT/`suite` (nothing when
/// the variable is unset).
inline void keepScreenShot(QWidget *window, const QString &suite, const QString &name)
{
    const QString root = qEnvironmentVariable("ZOVIRAV_TEST_OUTPUT");
    if (root.isEmpty())
        return;
    QDir dir(root);
    dir.mkpath(suite);
    window->grab().save(dir.filePath(suite + QLatin1Char('/') + name + QStringLiteral(".png")));
}

/// Each of `windows` checked by formFitProblems, its picture kept under `suite` by its object
/// name, then hidden again: what keeps any of them from fitting.
inline QStringList sweepForms(const QList<QWidget *> &windows, const QString &suite, QSize screen = kClerkScreen)
{
    QStringList problems;
    for (QWidget *window : windows) {
        problems << formFitProblems(window, screen);
        keepScreenShot(window, suite, window->objectName());
        window->hide();
    }
    return problems;
}

} // namespace zv::test
