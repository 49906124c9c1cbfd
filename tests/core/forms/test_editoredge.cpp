/*
 * Shows small borderless dialogs with and without the EditorEdge guard and compares their edge,
 * position and reported problems with what is expected. The guard is installed with a function
 * that returns the free area and the main window's area; shown() displays a dialog, lets the
 * pending events run and returns what edgeProblems() finds. The guard is shared by the whole
 * process, so the fixture removes it after each test.
 */
#include <editoredge.h>

#include <formfit.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QSplashScreen>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using zv::core::EditorEdge;

namespace {

// The main window of a 1280 x 800 screen: a 23-pixel company bar on top, a 23-pixel banner below.
const QRect kMain(0, 0, 1280, 800);
// 800 less the two strips of 23 leaves a height of 754, so the free area ends at y = 777.
const QRect kFree(0, 23, 1280, 754);

/// A borderless editor of `size` whose controls reach its edges, at `at`.
std::unique_ptr<QDialog> editor(QSize size, QPoint at, Qt::WindowFlags flags = Qt::Dialog | Qt::FramelessWindowHint)
{
    auto d = std::make_unique<QDialog>(nullptr, flags);
    d->setObjectName(QStringLiteral("editor"));
    d->setWindowTitle(QStringLiteral("Functii publice"));
    auto *l = new QVBoxLayout(d.get());
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new QLineEdit(d.get()));
    d->resize(size);
    d->move(at);
    return d;
}

// Events are processed before looking, so that work queued by the showing is done when the
// problems are collected.
QStringList shown(QDialog &d)
{
    d.show();
    QApplication::processEvents();
    return zv::test::edgeProblems(&d, kFree, kMain);
}

class EditorEdgeTest : public ::testing::Test {
protected:
    // Runs after a failed assertion too, so a guard left installed cannot change the next test's
    // windows.
    void TearDown() override { EditorEdge::uninstall(); }
};

} // namespace

TEST_F(EditorEdgeTest, ABorderlessEditorGetsAnEdgeAndLeavesTheBarAndTheBannerFree)
{
    // without the guard the editor cannot be told from the window below, and covers the bar
    {
        auto d = editor({600, 400}, {300, 0});
        const QStringList problems = shown(*d);
        // An assertion, not an expectation: the lines below index both entries.
        ASSERT_EQ(problems.size(), 2) << problems.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(problems[0].contains(QStringLiteral("no edge"))) << problems[0].toStdString();
        EXPECT_TRUE(problems[1].contains(QStringLiteral("not within the free area"))) << problems[1].toStdString();
    }

    EditorEdge::install([] { return EditorEdge::Areas{kFree, kMain}; });
    EditorEdge::install([] { return EditorEdge::Areas{kFree, kMain}; });  // a second call: the same guard
    ASSERT_TRUE(EditorEdge::installed());
    // `at` is the position asked for and `placed` the one expected after showing. Past the right
    // edge and over the banner, 900 becomes 1280 - 600 = 680 and 500 becomes 777 - 400 = 377. The
    // editor 780 high cannot fit into 754, so the main window bounds it: x goes from -20 to 0,
    // while y stays 10, as 10 + 780 is within 800.
    struct Case {
        const char *what;
        QSize size;
        QPoint at, placed;
    } cases[] = {
        {"over the company bar", {600, 400}, {300, 0}, {300, 23}},
        {"over the banner and past the right edge", {600, 400}, {900, 500}, {680, 377}},
        {"inside already", {600, 400}, {100, 100}, {100, 100}},
        {"taller than the free area: within the window", {500, 780}, {-20, 10}, {0, 10}},
    };
    for (const Case &c : cases) {
        auto d = editor(c.size, c.at);
        const QStringList problems = shown(*d);
        EXPECT_TRUE(problems.isEmpty()) << c.what << ": " << problems.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(d->pos(), c.placed) << c.what;
        // the edge follows the window, and the clerk's controls still take the mouse
        d->resize(c.size + QSize(10, 10));
        QApplication::processEvents();
        // The edge is a child widget found by its object name; it must cover the whole dialog
        // after the resize, not the size it was first shown with.
        auto *edge = d->findChild<QWidget *>(QStringLiteral("chenar"));
        ASSERT_NE(edge, nullptr) << c.what;
        EXPECT_EQ(edge->geometry(), d->rect()) << c.what;
        EXPECT_TRUE(edge->testAttribute(Qt::WA_TransparentForMouseEvents));
        EXPECT_EQ(edge->focusPolicy(), Qt::NoFocus);
        // Showing the same editor a second time must reuse its edge, not stack another on it.
        d->hide();
        d->show();
        QApplication::processEvents();
        EXPECT_EQ(d->findChildren<QWidget *>(QStringLiteral("chenar")).size(), 1) << c.what;
    }
    // wider than the screen: its left edge kept in, the bar left free all the same
    auto wide = editor({1400, 300}, {-50, -5});
    // 1400 pixels cannot fit into 1280, so the right edge hangs out: x goes from -50 to 0 and y
    // from -5 to 23.
    shown(*wide);
    EXPECT_EQ(wide->pos(), QPoint(0, 23));
}

TEST_F(EditorEdgeTest, FramedMaximisedToolAndSplashWindowsAreLeftAlone)
{
    EditorEdge::install([] { return EditorEdge::Areas{kFree, kMain}; });
    auto framed = editor({300, 200}, {10, 0}, Qt::Dialog);
    auto menu = editor({300, 200}, {10, 0});
    // Set before the first show, so the guard meets the window already maximised.
    menu->setWindowState(Qt::WindowMaximized);
    auto wait = editor({300, 100}, {10, 0}, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    auto splash = editor({300, 300}, {10, 0}, Qt::SplashScreen | Qt::FramelessWindowHint);
    for (QDialog *d : {framed.get(), menu.get(), wait.get(), splash.get()}) {
        d->show();
        QApplication::processEvents();
        EXPECT_EQ(d->findChild<QWidget *>(QStringLiteral("chenar")), nullptr) << d->windowFlags().toInt();
    }
    // The problem finder has to agree with the guard, or it would report windows that are meant to
    // have no edge.
    EXPECT_EQ(zv::test::edgeProblems(framed.get(), kFree, kMain), QStringList{});
    EXPECT_EQ(zv::test::edgeProblems(menu.get(), kFree, kMain), QStringList{});
    // At y = 0 it lies over the company bar and still is not moved.
    EXPECT_EQ(wait->pos(), QPoint(10, 0));
    EXPECT_FALSE(EditorEdge::applies(wait.get()));
    EXPECT_FALSE(EditorEdge::applies(splash.get()));
    EXPECT_FALSE(EditorEdge::applies(menu.get()));
    EXPECT_FALSE(EditorEdge::applies(framed.get()));

}

TEST_F(EditorEdgeTest, WithoutAreasTheScreenIsTheBound)
{
    EditorEdge::install();
    // Asks for a right edge at 1500 and a bottom at 1000, beyond any smaller screen.
    auto d = editor({400, 300}, {1100, 700});
    d->show();
    QApplication::processEvents();
    const QRect screen = d->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(d->frameGeometry())) << d->pos().x() << "," << d->pos().y();
    // The available screen stands in for both the free area and the main window.
    EXPECT_EQ(zv::test::edgeProblems(d.get(), screen, screen), QStringList{});
}
