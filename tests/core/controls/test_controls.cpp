/*
 * Checks the painted controls through their pixels and their public state. Buttons are drawn over
 * a background image handed to render(), the hint's background goes through a static paint
 * function, and the LED banner is grabbed as an image. Key captions are tested through the action
 * a button registers, triggered directly. Each test builds its own controls, so none depends on
 * another.
 */
#include <ledbanner.h>
#include <selkarnhint.h>
#include <vextorbutton.h>

#include <QAction>
#include <QPainter>

#include <gtest/gtest.h>

using namespace zv::controls;

TEST(VextorButton, KeyCaptionRegistersItsShortcuts)
{
    // The buttons are stack children declared after their parent, so they are destroyed first and
    // the owner never tries to delete them.
    QWidget owner;
    VextorButton digit(&owner), letter(&owner), none(&owner);
    digit.SetFirstCaption(QStringLiteral("1"));
    digit.SetActionList(&owner);
    letter.SetFirstCaption(QStringLiteral("A"));
    letter.SetActionList(&owner);
    // Without a first caption there is no key to register, so keyAction() stays null.
    none.SetActionList(&owner);
    ASSERT_NE(digit.keyAction(), nullptr);
    // A digit answers to two keys. The order matters in this comparison: keypad first, then the
    // main row.
    EXPECT_EQ(digit.keyAction()->shortcuts(),
              QList<QKeySequence>({QKeySequence(int(Qt::KeypadModifier) | Qt::Key_1), QKeySequence(Qt::Key_1)}));
    ASSERT_NE(letter.keyAction(), nullptr);
    EXPECT_EQ(letter.keyAction()->shortcut(), QKeySequence(Qt::Key_A));
    EXPECT_EQ(none.keyAction(), nullptr);

    int clicks = 0;
    QObject::connect(&digit, &VextorButton::clicked, [&] {
        EXPECT_TRUE(digit.pressed()); // pressed while the key's click runs
        ++clicks;
    });
    // trigger() runs the connected lambda before it returns, so the count and the released state
    // can be read at once.
    digit.keyAction()->trigger();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(digit.pressed());
}

TEST(VextorButton, PressedMovesTheFaceAndDropsTheShadow)
{
    VextorButton b;
    b.resize(100, 40);
    // A depth of 5 on a 100 by 40 button leaves the last 5 columns to the shadow, so x 98 below
    // samples shadow and not face.
    b.XShadowDepth = b.YShadowDepth = 5;
    b.BorderSize = 0;
    b.FromColor = Qt::red;
    b.TrueShadow = true;
    QImage black(100, 40, QImage::Format_ARGB32);
    black.fill(Qt::black);
    QImage white(100, 40, QImage::Format_ARGB32);
    white.fill(Qt::white);
    const QImage up = b.render(white);
    EXPECT_EQ(up.pixelColor(2, 20), QColor(Qt::red));      // face at the top left
    EXPECT_LT(up.pixelColor(98, 30).red(), 255);            // shadow darkens the right edge
    EXPECT_EQ(b.render(black).pixelColor(98, 30), QColor(Qt::black)); // black stays black
}

TEST(SelkarnHint, RoundRectangleIsLargerThanTheStandardTip)
{
    TSelkarnHint hint;
    hint.ShapeKind = skRoundRectangle;
    TSelkarnHintWindow window(&hint);
    window.ActivateHint(QRect(10, 10, 80, 20), QStringLiteral("Cauta"));
    // The 80 by 20 rectangle grows by 12 and 10 to 92 by 30, and its top left corner stays put.
    EXPECT_EQ(window.geometry(), QRect(10, 10, 92, 30));
    EXPECT_FALSE(window.shapeRegion().contains(QPoint(0, 0)));   // corners cut
    EXPECT_TRUE(window.shapeRegion().contains(QPoint(46, 15)));

    // Cyan is (0, 255, 255), so over the bands red climbs by 255 and blue falls by 89. At band 25
    // red is 25 and blue has lost about 9, which gives 246.
    hint.StartColor = Qt::cyan;
    hint.EndColor = QColor(255, 255, 166);
    QImage img(10, 10, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is read.
        QPainter p(&img);
        TSelkarnHintWindow::paintBackground(p, hint, 10, 10);
    }
    // 256 bands over 10 rows: row 0 takes the last band that starts on it (band 25)
    EXPECT_EQ(img.pixelColor(5, 0), QColor(25, 255, 246));
    EXPECT_GT(img.pixelColor(5, 9).red(), 200);
    hint.setEnabled(true);
    EXPECT_TRUE(hint.enabled());
    hint.setEnabled(false);
}

TEST(LedBanner, TheTextLightsItsLeds)
{
    zv::controls::LedBanner banner;
    banner.resize(668, 23);
    // Only exact cyan counts, so a blended or dimmer pixel is not taken for a lit LED.
    auto litLeds = [&banner] {
        const QImage img = banner.grab().toImage();
        int lit = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                lit += img.pixelColor(x, y) == QColor(Qt::cyan);
        return lit;
    };
    // The empty text sets the baseline: with no cyan in the bare banner, the later count comes
    // from the text.
    banner.setText(QString());
    EXPECT_EQ(litLeds(), 0);
    banner.setText(QStringLiteral("Stipra Professional"));
    EXPECT_GT(litLeds(), 20);
}

TEST(VextorButton, TheKeysOvalStandsBesideTheCaptionAndTheShadowIsPlain)
{
    VextorButton b;
    b.resize(209, 50);
    b.XShadowDepth = b.YShadowDepth = 5;
    b.FromColor = QColor(0x36, 0x36, 0x36);
    b.BorderSize = 0;
    b.TrueShadow = false;
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(16);
    b.CaptionFont = b.FirstCaptionFont = f;
    b.SetFirstCaption(QStringLiteral("5"));
    b.SetCaption(QStringLiteral("Operatii banca date"));
    QImage white(209, 50, QImage::Format_ARGB32);
    white.fill(Qt::white);
    const QImage img = b.render(white);
    // the columns with white text: the oval's number at the left, then a gap, then the caption
    QList<int> textColumns;
    // The scan keeps inside the dark face, since the white background around it would pass for
    // text.
    for (int x = 12; x < 192; ++x)
        for (int y = 10; y < 36; ++y)
            if (img.pixelColor(x, y).lightness() > 200) {
                textColumns << x;
                break;
            }
    ASSERT_FALSE(textColumns.isEmpty());
    int gaps = 0;
    // Neighbouring columns differ by 1, so only a jump of more than 6 counts: 20, 21, 30 holds one
    // gap.
    for (int i = 1; i < textColumns.size(); ++i)
        gaps += textColumns[i] - textColumns[i - 1] > 6;
    EXPECT_GE(gaps, 1);                // number and caption apart
    EXPECT_LT(textColumns.last(), 192);  // the caption fits its face
    // the shadow below the face is one plain shade, no hatching
    const QColor s1 = img.pixelColor(100, 47), s2 = img.pixelColor(101, 47), s3 = img.pixelColor(102, 48);
    // Two neighbours in one row and a third in the next row would differ if the shade alternated
    // by column or by row.
    EXPECT_EQ(s1, s2);
    EXPECT_EQ(s2, s3);
    EXPECT_LT(s1.red(), 255);
}
