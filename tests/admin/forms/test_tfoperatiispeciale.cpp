/*
 * Checks a menu window whose entries open by key or by button, without opening any real window.
 * The Menu helper swaps each entry's action for one that notes the button's caption, so a test
 * presses a key and compares the notes. Two entries first ask a service whether the user has the
 * administration right, and refuse with a message when it says no. A last test checks that the
 * buttons fit a 1280 by 800 window.
 */
#include <tfoperatiispeciale.h>

#include <messageboxes.h>
#include <vextorbutton.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

using namespace zv::admin;

namespace {

// The callbacks capture `this`, so a Menu has to stay where it was constructed. The form is
// declared last and is therefore destroyed first, while the lists its callbacks write to still
// exist.
struct Menu {
    QStringList opened, banner;
    bool administrare = true;
    std::unique_ptr<TfOperatiiSpeciale> form;

    Menu()
    {
        OperatiiSpecialeServices s;
        s.banner = [this](const QString &t) { banner << t; };
        s.administrare = [this] { return administrare; };
        // This action is reached with F11 and has no button, so it is recorded through the
        // services and not through `open`.
        s.employeeActions = [this] { opened << QStringLiteral("fMeniuPersonal"); };
        form = std::make_unique<TfOperatiiSpeciale>(std::move(s));
        // `open` and the button table share one index, which is what lets a recorded caption
        // identify the action that ran.
        for (size_t i = 0; i < form->open.size(); ++i)
            form->open[i] = [this, i] { opened << QString::fromLatin1(operatiiSpecialeButtons()[i].caption); };
    }
};

} // namespace

TEST(TfOperatiiSpeciale, KeysOfTheMainRowAndTheKeypad)
{
    zv::ui::ScriptedMessageBoxes boxes;
    // Declared after `boxes` and before the menu: the menu goes first, then the hook is released,
    // then the boxes it pointed to.
    zv::ui::ScopedMessageBoxes scope(&boxes);
    Menu m;
    m.form->resize(1280, 800);
    m.form->show();
    QApplication::setActiveWindow(m.form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(m.form.get()));
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *opens;
    } cases[] = {
        {Qt::Key_1, Qt::NoModifier, "Date Societate"},
        {Qt::Key_1, Qt::KeypadModifier, "Date Societate"},
        {Qt::Key_2, Qt::NoModifier, "Parametrii aplicatiei"},
        {Qt::Key_3, Qt::KeypadModifier, "Zile lucratoare"},
        {Qt::Key_4, Qt::NoModifier, "Case de sanatate"},
        {Qt::Key_5, Qt::NoModifier, "Utilizatori aplicatie"},
        {Qt::Key_6, Qt::NoModifier, "Transe vechime"},
        {Qt::Key_7, Qt::NoModifier, "Procent vechime"},
        {Qt::Key_8, Qt::NoModifier, "Initializare note contabile"},
        {Qt::Key_9, Qt::KeypadModifier, "Configurare note contabile"},
        {Qt::Key_0, Qt::NoModifier, "Aspecte si Tematici"},
        {Qt::Key_0, Qt::KeypadModifier, "Aspecte si Tematici"},
        {Qt::Key_A, Qt::NoModifier, "Configurari aplicatie"},
        {Qt::Key_B, Qt::NoModifier, "Salvare banca date"},
        {Qt::Key_C, Qt::NoModifier, "Restaurare banca date"},
        {Qt::Key_D, Qt::NoModifier, "Indexare salarii"},
        {Qt::Key_S, Qt::NoModifier, "Sarbatori legale"},
        {Qt::Key_E, Qt::NoModifier, "Tipuri note contabile"},
        {Qt::Key_F11, Qt::NoModifier, "fMeniuPersonal"},
        {Qt::Key_X, Qt::NoModifier, nullptr},
    };
    for (const auto &c : cases) {
        m.opened.clear();
        m.banner.clear();
        QTest::keyClick(m.form.get(), c.key, c.modifiers);
        EXPECT_EQ(m.opened, c.opens ? QStringList({QString::fromLatin1(c.opens)}) : QStringList()) << c.key;
        // The list was emptied before the key press, so the heading has to be sent again after
        // each key, even after X, which opens nothing.
        EXPECT_EQ(m.banner.value(0), QStringLiteral("Operatii speciale")) << c.key;
        EXPECT_TRUE(m.form->isVisible());
    }
    EXPECT_TRUE(boxes.texts().isEmpty());
    QTest::keyClick(m.form.get(), Qt::Key_Escape);
    EXPECT_FALSE(m.form->isVisible());
    EXPECT_EQ(m.form->result(), QDialog::Rejected);
}

TEST(TfOperatiiSpeciale, UsersAndRestoreNeedAdministrare)
{
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scope(&boxes);
    Menu m;
    // The right is withdrawn after the form was built, so the refusal below depends on the service
    // being asked at the moment of the key press.
    m.administrare = false;
    for (char key : {'5', 'C'}) {
        boxes.clear();
        m.opened.clear();
        m.form->press(key);
        EXPECT_TRUE(m.opened.isEmpty()) << key;
        EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("Nu aveti drepturi pentru a accesa aceasta prelucrare !")}));
    }
    // The others check no right.
    boxes.clear();
    m.form->press('B');
    m.form->press('1');
    EXPECT_EQ(m.opened, QStringList({QStringLiteral("Salvare banca date"), QStringLiteral("Date Societate")}));
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST(TfOperatiiSpeciale, SixteenButtonsFitTheScreen)
{
    Menu m;
    m.form->resize(1280, 800);
    m.form->show();
    const auto buttons = m.form->findChildren<zv::controls::VextorButton *>();
    // Nine digits from 1 to 9, then 0, A, B, C, D, S and E make the sixteen.
    ASSERT_EQ(buttons.size(), 16);
    for (auto *b : buttons) {
        // geometry() is relative to the parent widget, so this comparison suits buttons placed
        // directly on the form.
        EXPECT_TRUE(QRect(0, 0, 1280, 800).contains(b->geometry())) << b->objectName().toStdString();
        EXPECT_GE(b->width(), 250);
    }
    // indexOf turns a key into a position in `buttons`, so checking the name and caption ties the
    // key to the right button.
    EXPECT_EQ(m.form->buttons[size_t(TfOperatiiSpeciale::indexOf('B'))]->objectName(), QStringLiteral("salvare"));
    EXPECT_EQ(m.form->buttons[size_t(TfOperatiiSpeciale::indexOf('C'))]->caption(), QStringLiteral("Restaurare banca date"));
}
