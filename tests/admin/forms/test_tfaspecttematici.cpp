/*
 * Exercises the window that sets dialog opacity, background colour, background picture and the
 * theme and stretch choices. Each test builds it over a Tdm rooted in a temporary folder, calls
 * its button handlers directly and then compares three places: the stored settings, the ini file
 * and the look object shared by all dialogs. Moving the slider changes the shared look
 * immediately, while settings are written only when the changes are applied. Because that look and
 * the message box hook outlive a test, the fixture puts back the opacity and the hook afterwards.
 */
#include <tfaspecttematici.h>

#include <inifile.h>
#include <udm.h>

#include <lookdialog.h>
#include <messageboxes.h>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QProgressBar>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>

using namespace zv::admin;

namespace {

struct Appearance : ::testing::Test {
    QTemporaryDir dir;
    std::unique_ptr<Tdm> dm;
    zv::ui::ScriptedMessageBoxes boxes;
    void SetUp() override
    {
        dm = std::make_unique<Tdm>(dir.path());
        zv::ui::setMessageBoxes(&boxes);
        zv::widgets::dialogLook().fadeStepMs = 0;
    }
    void TearDown() override
    {
        // The hook holds a plain pointer to `boxes`, a member that dies with the fixture, so it
        // has to be cleared here.
        zv::ui::setMessageBoxes(nullptr);
        zv::widgets::dialogLook().valoareAlpha = 255;
        dm.reset();
    }
};

} // namespace

TEST_F(Appearance, OpacityToSliderAndBack)
{
    // The slider's 0 to 100 stands for opacity 155 to 255, that is opacity minus 155, clamped at
    // both ends. 200 gives 45 and returns as 200, but 100 is below the range, gives 0 and returns
    // as 155; 300 likewise returns as 255.
    const struct {
        int opacity, slider, back;
    } cases[] = {{255, 100, 255}, {155, 0, 155}, {100, 0, 155}, {254, 99, 254}, {300, 100, 255}, {200, 45, 200}};
    for (const auto &c : cases) {
        EXPECT_EQ(sliderOfOpacity(c.opacity), c.slider) << c.opacity;
        EXPECT_EQ(opacityOfSlider(sliderOfOpacity(c.opacity)), c.back) << c.opacity;
    }
    dm->setSetting(QStringLiteral("aspect/culori/alpha"), QStringLiteral("180"));
    TfAspectTematici f(*dm);
    f.show();
    // The stored 180 less 155 is 25.
    EXPECT_EQ(f.slider->value(), 25);
    EXPECT_EQ(f.meter->value(), 25);
    // The slider sets the shared look at once.
    f.slider->setValue(99);
    EXPECT_EQ(zv::widgets::dialogLook().valoareAlpha, 254);
    f.slider->setValue(100);
    EXPECT_EQ(zv::widgets::dialogLook().valoareAlpha, 255);
    // "Renunta" stores nothing.
    f.VextorButton1Click();
    EXPECT_EQ(dm->setting(QStringLiteral("aspect/culori/alpha")), QStringLiteral("180"));
}

TEST_F(Appearance, DefaultsThenApply)
{
    dm->setSetting(QStringLiteral("aspect/culori/alpha"), QStringLiteral("120"));
    dm->strech = true;
    TfAspectTematici f(*dm);
    f.show();
    // 120 lies under the lowest opacity the slider can show, so it stands at 0.
    EXPECT_EQ(f.slider->value(), 0);
    EXPECT_TRUE(f.rb2->isChecked());
    EXPECT_FALSE(f.cb1->isChecked());
    f.VextorButton3Click();
    f.rb1->setChecked(true);
    f.VextorButton4Click();
    EXPECT_EQ(dm->setting(QStringLiteral("aspect/culori/alpha")), QStringLiteral("255"));
    // The colour is stored as a decimal number with red in the lowest byte: 255 + 255 * 256 + 227
    // * 65536 = 14942207, the QColor(255, 255, 227) expected below.
    EXPECT_EQ(dm->setting(QStringLiteral("aspect/culori/fundal")), QStringLiteral("14942207"));
    EXPECT_FALSE(dm->strech);
    const IniFile ini(dm->iniPath());
    EXPECT_EQ(ini.readString(QStringLiteral("Configurari"), QStringLiteral("Strech"), QString()), QStringLiteral("0"));
    EXPECT_EQ(ini.readString(QStringLiteral("Configurari"), QStringLiteral("teme"), QString()), QStringLiteral("0"));
    EXPECT_EQ(zv::widgets::dialogLook().culoareFundal, QColor(255, 255, 227));
    // Themes ticked and stretching chosen: both "1"; the next showing reads them back.
    f.show();
    f.rb2->setChecked(true);
    f.cb1->setChecked(true);
    f.VextorButton4Click();
    TfAspectTematici g(*dm);
    g.show();
    EXPECT_TRUE(g.cb1->isChecked());
    EXPECT_TRUE(g.rb2->isChecked());
}

TEST_F(Appearance, BackgroundPictureAndColours)
{
    TfAspectTematici f(*dm);
    // An empty path stands for a picker closed without a choice: the restart message still
    // appears, but no picture is stored.
    f.choosePicture = [] { return QString(); };
    f.VextorButton5Click();
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("Trebuie sa reporniti aplicatia ca modificarile sa-si faca efect.")}));
    EXPECT_TRUE(dm->setting(QStringLiteral("aplicatie/fundal")).isEmpty());
    const QString before = QDir::currentPath();
    // No such picture is created in the folder, so the handler stores the path without needing the
    // file to exist.
    f.choosePicture = [this] { return dir.filePath(QStringLiteral("fundal.jpg")); };
    f.VextorButton5Click();
    EXPECT_EQ(dm->setting(QStringLiteral("aplicatie/fundal")), dir.filePath(QStringLiteral("fundal.jpg")));
    EXPECT_EQ(QDir::currentPath(), before);
    // "Culori" previews only; nothing is stored before "Aplica".
    f.chooseColour = [](const QColor &) { return QColor(1, 2, 3); };
    f.VextorButton2Click();
    EXPECT_EQ(f.culoare, QColor(1, 2, 3));
    EXPECT_TRUE(dm->setting(QStringLiteral("aspect/culori/fundal")).isEmpty());
    // Red 1 lands in the lowest byte and blue 3 in the highest of the three, the reverse of the
    // usual RRGGBB reading.
    EXPECT_EQ(windowsValue(QColor(1, 2, 3)), 0x030201);
}
