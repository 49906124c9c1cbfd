// The window forms of the message boxes and text prompts, answered as a user would.

#include <widgetinputprompts.h>
#include <widgetmessageboxes.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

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
