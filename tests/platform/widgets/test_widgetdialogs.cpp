// The window forms of the message boxes and text prompts, answered as a user would, and the
// Romanian texts of Qt's own dialogs and of ours, offscreen.

#include <translations.h>
#include <widgetinputprompts.h>
#include <widgetmessageboxes.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace zv::ui;

namespace {

// Runs `act` on the modal window once it is up.
void whenModalShown(std::function<void(QWidget *)> act)
{
    QTimer::singleShot(0, [act] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w) {
            whenModalShown(act);
            return;
        }
        act(w);
    });
}

class Romanian : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(zv::widgets::installRomanian(QStringLiteral(ZOVIRAV_RUNTIME_DIR))); }
    static void TearDownTestSuite() { QLocale::setDefault(QLocale::c()); }
};

} // namespace

TEST(WidgetDialogs, MessageBoxAnswersWithTheButtonPressed)
{
    WidgetMessageBoxes boxes;
    whenModalShown([](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), QStringLiteral("Stergeti?"));
        EXPECT_NE(box->button(QMessageBox::No), nullptr);
        box->button(QMessageBox::Yes)->click();
    });
    EXPECT_EQ(boxes.show({MsgType::Confirmation, {}, QStringLiteral("Stergeti?"), Yes | No, Answer::None}), Answer::Yes);

    whenModalShown([](QWidget *w) { qobject_cast<QMessageBox *>(w)->reject(); });
    EXPECT_EQ(boxes.show({MsgType::Confirmation, {}, QStringLiteral("Renuntati?"), Yes | No, Answer::None}), Answer::No);
}

TEST(WidgetDialogs, InputPromptGivesTheTextOnOkAndNothingOnCancel)
{
    WidgetInputPrompts prompts;
    whenModalShown([](QWidget *w) {
        auto *dlg = qobject_cast<QInputDialog *>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->textValue(), QStringLiteral("100"));
        dlg->setTextValue(QStringLiteral("250"));
        dlg->accept();
    });
    EXPECT_EQ(prompts.ask({QStringLiteral("Suma"), QStringLiteral("Valoarea:"), QStringLiteral("100"), {}}),
              std::optional<QString>(QStringLiteral("250")));

    whenModalShown([](QWidget *w) { qobject_cast<QInputDialog *>(w)->reject(); });
    EXPECT_FALSE(prompts.ask({QStringLiteral("Suma"), QStringLiteral("Valoarea:"), QString(), {}}).has_value());
}


TEST_F(Romanian, StandardButtonsOfQtReadRomanian)
{
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes | QDialogButtonBox::No
                         | QDialogButtonBox::Close | QDialogButtonBox::Save);
    const std::pair<QDialogButtonBox::StandardButton, const char *> cases[] = {
        {QDialogButtonBox::Ok, "OK"},   {QDialogButtonBox::Cancel, "Renunta"}, {QDialogButtonBox::Yes, "&Da"},
        {QDialogButtonBox::No, "&Nu"}, {QDialogButtonBox::Close, "Inchide"},  {QDialogButtonBox::Save, "Salveaza"}};
    for (const auto &[button, text] : cases)
        EXPECT_EQ(box.button(button)->text(), QString::fromUtf8(text)) << text;
}

TEST_F(Romanian, LocaleNamesMonthsAndTheEditMenuIsRomanian)
{
    EXPECT_EQ(QLocale().monthName(1), QStringLiteral("ianuarie"));
    EXPECT_EQ(QLocale().dayName(1), QStringLiteral("luni"));
    QCalendarWidget calendar;
    EXPECT_EQ(calendar.locale().language(), QLocale::Romanian);

    QLineEdit edit;
    edit.setText(QStringLiteral("abc"));
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (QAction *a : menu->actions())
        if (!a->isSeparator())
            texts << a->text().section(QLatin1Char('\t'), 0, 0);
    EXPECT_TRUE(texts.contains(QStringLiteral("&Copiaza"))) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Selecteaza tot"))) << texts.join(QLatin1Char('|')).toStdString();
}

TEST_F(Romanian, MessageBoxButtonsAreRomanianAndTheBoxIsOverItsWindow)
{
    QWidget owner;
    owner.setGeometry(100, 80, 560, 420);  // inside the offscreen screen (800 x 600)
    owner.show();
    owner.activateWindow();
    QApplication::processEvents();
    WidgetMessageBoxes boxes;
    QStringList captions;
    QPoint boxCentre;
    whenModalShown([&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        ASSERT_NE(box, nullptr);
        for (QAbstractButton *b : box->buttons())
            captions << b->text();
        boxCentre = box->frameGeometry().center();
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(boxes.show({MsgType::Confirmation, {}, QStringLiteral("Stergeti?"), Yes | No | Cancel, Answer::None}),
              Answer::No);
    captions.sort();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("&Da"), QStringLiteral("&Nu"), QStringLiteral("Renunta")}));
    EXPECT_LE((boxCentre - owner.frameGeometry().center()).manhattanLength(), 4);

    // a warning asking Yes or No (a deletion): Enter answers No
    whenModalShown([](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(box, &enter);
    });
    EXPECT_EQ(boxes.show({MsgType::Warning, {}, QStringLiteral("Stergeti firma?"), Yes | No, Answer::None}), Answer::No);
}
