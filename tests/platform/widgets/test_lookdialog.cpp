// The shared look of the dialogs: colour, caption into the banner, fade in to the set opacity and
// out on closing; 255 switches fading off.

#include <lookdialog.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QStringList>

using namespace zv::widgets;

namespace {

/// The look for one test, put back afterwards.
struct ScopedLook {
    explicit ScopedLook(int alpha)
    {
        saved = dialogLook();
        dialogLook().valoareAlpha = alpha;
        dialogLook().fadeStepMs = 0;
        dialogLook().culoareFundal = windowsColor(0x00FF8040); // Windows order: blue 0xFF, green 0x80, red 0x40
        dialogLook().baner = [this](const QString &t) { banner << t; };
    }
    ~ScopedLook() { dialogLook() = saved; }
    DialogLook saved;
    QStringList banner;
};

} // namespace

TEST(LookDialog, ColourCaptionAndFade)
{
    const struct {
        int alpha;
        double shownOpacity; ///< right after the show, before the activation's fade
        double fadedIn;
    } cases[] = {{255, 1.0, 1.0}, {100, 0.0, 100 / 255.0}, {10, 0.0, 10 / 255.0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.alpha);
        ScopedLook look(c.alpha);
        LookDialog d;
        d.setWindowTitle(QStringLiteral("Actualizare sectii"));
        d.show();
        EXPECT_EQ(look.banner, QStringList({QStringLiteral("Actualizare sectii")}));
        EXPECT_EQ(d.palette().color(QPalette::Window), QColor(0x40, 0x80, 0xFF));
        EXPECT_NEAR(d.windowOpacity(), c.shownOpacity, 0.01);
        QApplication::processEvents(); // the activation's fade in
        EXPECT_NEAR(d.windowOpacity(), c.fadedIn, 0.01);
        d.done(LookDialog::mrOk);
        EXPECT_EQ(d.result(), LookDialog::mrOk);
        EXPECT_FALSE(d.isVisible());
        EXPECT_NEAR(d.windowOpacity(), c.alpha == 255 ? 1.0 : 0.0, 0.01);
    }
}

TEST(LookDialog, WithoutABannerNothingIsWritten)
{
    ScopedLook look(255);
    dialogLook().baner = {};
    showInBanner(QStringLiteral("x")); // no banner: nothing happens
    EXPECT_TRUE(look.banner.isEmpty());
}
