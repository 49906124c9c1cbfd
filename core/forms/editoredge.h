#pragma once

#include <QObject>
#include <QRect>

#include <functional>

class QWidget;

namespace zv::core {

/// The editors drawn without the window manager's frame and title (the borderless dialogs of
/// the shared look) would lie over the window below without an edge the clerk can see. Once
/// installed on the application, each such dialog, when it is shown, gets an edge in a colour
/// that stands out from its background and is placed within the free area of the main window
/// (the part that hides neither the company and month at the top nor the banner with the
/// editor's caption at the bottom); one larger than the free area lies within the main window.
/// Maximised and full-screen windows (the menu forms), tool windows, splash screens, tool tips
/// and pop-ups are left as they are, and so are the windows with a frame.
class EditorEdge : public QObject {
    Q_OBJECT
public:
    /// Where the editors may lie, in screen coordinates. An empty rectangle: the available area
    /// of the dialog's screen.
    struct Areas {
        QRect free;  ///< what an editor may cover
        QRect main;  ///< the main window, for the editors larger than the free area
    };

    /// Installs one edge guard on the application, reading the areas from `areas` at each show
    /// (a second call only replaces the areas). Without areas: the screen's available area.
    static void install(std::function<Areas()> areas = {});
    /// Removes the guard (the main window that gave the areas goes away).
    static void uninstall();
    static bool installed();

    /// A window that gets the edge: a frameless dialog or window, neither maximised nor a tool,
    /// splash, tool tip or pop-up window.
    static bool applies(const QWidget *window);
    /// Gives `window` its edge (once) and places it within `areas`.
    static void apply(QWidget *window, const Areas &areas);
    /// The edge's width in pixels.
    static constexpr int kWidth = 2;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
    Areas areas(const QWidget *window) const;
    std::function<Areas()> m_areas;
};

} // namespace zv::core
