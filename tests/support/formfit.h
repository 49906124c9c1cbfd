#pragma once

// Does a window of the program fit a 1280 x 800 screen? Its smallest size must, and once sized
// to fit, every control shown must lie inside it (a control in a scroll area counts when its
// scroll area does). Shown offscreen; the screen shots go to $ZOVIRAV_TEST_OUTPUT/<suite>/.

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QApplication>
#include <QDir>
#include <QLayout>
#include <QStringList>
#include <QWidget>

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
