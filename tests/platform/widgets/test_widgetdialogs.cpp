// The window forms of the message boxes and text prompts, answered as a user would, and the
// Romanian texts of Qt's own dialogs and of ours, offscreen.

#include <translations.h>
#include <widgetinputprompts.h>
#include <widgetmessageboxes.h>

#include <QApplication>
#include <QAbstractButton>
#include <QCalendarWidget>
#include <QColorDialog>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTabWidget>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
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
    // Arm this before the call that opens the dialog: that call blocks, and the timer fires inside
    // the dialog's own event loop. If no modal window is up yet, the function queues itself again
    // with a fresh zero timer, so `act` runs once, on the first modal window found.
    QTimer::singleShot(0, [act] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w) {
            whenModalShown(act);
            return;
        }
        act(w);
    });
}

// Tests that need the Romanian texts run on this fixture. The installation happens once, before
// the first of them, and the teardown puts the default locale back to C, so that suites run later
// do not format dates and names in Romanian. The plain WidgetDialogs tests do not depend on it.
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
        // An ASSERT returns from the function it stands in, here the lambda and not the test,
        // which is also why these callbacks return void.
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), QStringLiteral("Stergeti?"));
        EXPECT_NE(box->button(QMessageBox::No), nullptr);
        box->button(QMessageBox::Yes)->click();
    });
    EXPECT_EQ(boxes.show({MsgType::Confirmation, {}, QStringLiteral("Stergeti?"), Yes | No, Answer::None}), Answer::Yes);

    // reject() closes the box without pressing either button; a Yes or No question closed this way
    // must still count as No.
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
        // The text is changed before accepting, so the result 250 shows that the edited text comes
        // back and not the initial 100.
        dlg->setTextValue(QStringLiteral("250"));
        dlg->accept();
    });
    EXPECT_EQ(prompts.ask({QStringLiteral("Suma"), QStringLiteral("Valoarea:"), QStringLiteral("100"), {}}),
              std::optional<QString>(QStringLiteral("250")));

    whenModalShown([](QWidget *w) { qobject_cast<QInputDialog *>(w)->reject(); });
    // The initial text is empty here, so has_value() is what tells a cancelled prompt from one
    // accepted with an empty text.
    EXPECT_FALSE(prompts.ask({QStringLiteral("Suma"), QStringLiteral("Valoarea:"), QString(), {}}).has_value());
}


TEST_F(Romanian, StandardButtonsOfQtReadRomanian)
{
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes | QDialogButtonBox::No
                         | QDialogButtonBox::Close | QDialogButtonBox::Save);
    // The texts are compared exactly, mnemonic included: "&Da" and "&Nu" carry an ampersand, the
    // other four do not.
    const std::pair<QDialogButtonBox::StandardButton, const char *> cases[] = {
        {QDialogButtonBox::Ok, "OK"},   {QDialogButtonBox::Cancel, "Renunta"}, {QDialogButtonBox::Yes, "&Da"},
        {QDialogButtonBox::No, "&Nu"}, {QDialogButtonBox::Close, "Inchide"},  {QDialogButtonBox::Save, "Salveaza"}};
    for (const auto &[button, text] : cases)
        EXPECT_EQ(box.button(button)->text(), QString::fromUtf8(text)) << text;
}

TEST_F(Romanian, LocaleNamesMonthsAndTheEditMenuIsRomanian)
{
    // A default-constructed QLocale is a copy of the default locale, so this reads what the
    // fixture installed. Both numberings start at 1: January for months, Monday for days.
    EXPECT_EQ(QLocale().monthName(1), QStringLiteral("ianuarie"));
    EXPECT_EQ(QLocale().dayName(1), QStringLiteral("luni"));
    // A top-level widget with no locale of its own takes the default one, so the calendar needs no
    // setting.
    QCalendarWidget calendar;
    EXPECT_EQ(calendar.locale().language(), QLocale::Romanian);

    QLineEdit edit;
    edit.setText(QStringLiteral("abc"));
    // The caller owns this menu, which is also a child of the line edit. Declared after `edit`, it
    // is destroyed first and leaves its parent; in the other order it would be deleted twice.
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    // An action's text may hold its shortcut after a tab, so the part before the tab is kept:
    // "&Copiaza" followed by a tab and "Ctrl+C" gives "&Copiaza".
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
    // show() is given no window to stand over, so the owner is made the active one and its events
    // are processed before the box opens.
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
        // Position and captions are copied while the box is up, because they are checked after
        // show() has returned.
        boxCentre = box->frameGeometry().center();
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(boxes.show({MsgType::Confirmation, {}, QStringLiteral("Stergeti?"), Yes | No | Cancel, Answer::None}),
              Answer::No);
    // The order of buttons in a box follows the platform's style, so the captions are sorted
    // before comparing; "&" sorts before "R".
    captions.sort();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("&Da"), QStringLiteral("&Nu"), QStringLiteral("Renunta")}));
    // The distance is the sum of both offsets: 2 pixels across and 2 down pass, 3 and 2 do not.
    EXPECT_LE((boxCentre - owner.frameGeometry().center()).manhattanLength(), 4);

    // a warning asking Yes or No (a deletion): Enter answers No
    whenModalShown([](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
        // The key goes to the box itself, not to a focused button, so it is the dialog's handling
        // of Enter that presses the default button.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(box, &enter);
    });
    EXPECT_EQ(boxes.show({MsgType::Warning, {}, QStringLiteral("Stergeti firma?"), Yes | No, Answer::None}), Answer::No);
}

namespace {

/// What a clerk reads in a dialog: its caption, buttons, labels, group and tab titles and the
/// items of its lists.
QStringList visibleTexts(QWidget *w)
{
    QStringList out{w->windowTitle()};
    // isVisibleTo(w) asks whether a control would show if `w` did, which leaves out hidden helpers
    // and controls on tab pages that are not current. Tab titles are taken without this test, so
    // those of the other pages still count.
    for (auto *b : w->findChildren<QAbstractButton *>())
        if (b->isVisibleTo(w))
            out << b->text();
    for (auto *l : w->findChildren<QLabel *>())
        if (l->isVisibleTo(w))
            out << l->text();
    for (auto *g : w->findChildren<QGroupBox *>())
        if (g->isVisibleTo(w))
            out << g->title();
    for (auto *t : w->findChildren<QTabWidget *>())
        for (int i = 0; i < t->count(); ++i)
            out << t->tabText(i);
    for (auto *c : w->findChildren<QComboBox *>())
        if (c->isVisibleTo(w))
            for (int i = 0; i < c->count(); ++i)
                out << c->itemText(i);
    return out;
}

/// The English words Qt shows in its print, page-setup, printer-properties, colour and input
/// dialogs (paper names such as "A4" or "Letter" are names, not words to translate).
QStringList englishWords(const QStringList &texts)
{
    // Whole words are matched, with case: "Val" is found alone but not in "Valoarea:", and "Form"
    // not in "Format".
    static const QRegularExpression words(QStringLiteral(
        "\\b(Print|Printer|Properties|Options|Copies|Pages?|Cancel|Color|Colors|Custom|Paper|Orientation|Portrait|"
        "Landscape|Margins|Width|Height|Name|Location|Type|Output|File|Select|Basic|Add|Red|Green|Blue|Alpha|Layout|"
        "Advanced|Job|Even|Odd|All|Local|Write|Millimeters|Inches|Points|Hue|Sat|Val|Pick|Screen|Preview|Collate|"
        "Reverse|Grayscale|Sided|Setup|Source|Range|Current|Selection|Form|Save|Open)\\b"));
    QStringList found;
    // Each text is taken as a copy because the mnemonic marks are removed from it; left in,
    // "P&rint" would not match "Print".
    for (QString t : texts) {
        t.remove(QLatin1Char('&'));
        for (auto it = words.globalMatch(t); it.hasNext();)
            found << it.next().captured(1) + QStringLiteral(" in \"") + t + QLatin1Char('"');
    }
    return found;
}

} // namespace

TEST_F(Romanian, QtsPrintPageColourAndInputDialogsShowNoEnglishWord)
{
    QPrinter printer;
    // These are factories, so each dialog is built on its turn and destroyed before the next one.
    // The first two share `printer`, which must outlive them.
    const std::function<QDialog *()> dialogs[] = {
        [&] { return new QPrintDialog(&printer); },
        [&] { return new QPageSetupDialog(&printer); },
        [] { return new QColorDialog(Qt::red); },
        [] {
            auto *d = new QInputDialog;
            d->setLabelText(QStringLiteral("Valoarea:"));
            return d;
        },
    };
    QStringList seen;
    for (const auto &make : dialogs) {
        std::unique_ptr<QDialog> d(make());
        d->show();
        QApplication::processEvents();
        const QStringList texts = visibleTexts(d.get());
        seen << d->metaObject()->className();
        // A minimum number of texts keeps the next check from passing merely because nothing was
        // collected.
        EXPECT_GE(texts.size(), 4) << d->metaObject()->className();
        EXPECT_EQ(englishWords(texts), QStringList()) << d->metaObject()->className();
        if (auto *print = qobject_cast<QPrintDialog *>(d.get())) {
            // The printer's properties, a dialog of its own opened from the print dialog.
            QAbstractButton *properties = nullptr;
            // The button is found by its object name, since its caption changes with the language.
            for (auto *b : print->findChildren<QAbstractButton *>())
                if (b->objectName() == QLatin1String("properties"))
                    properties = b;
            ASSERT_NE(properties, nullptr);
            if (properties->isEnabled()) {
                QStringList inner;
                // click() waits while the properties dialog is open, so `look` is queued first. It
                // tries again every 10 ms until a modal window other than the print dialog is up,
                // stores its texts and closes it.
                std::function<void()> look = [&] {
                    QWidget *w = QApplication::activeModalWidget();
                    if (!w || w == print) {
                        QTimer::singleShot(10, look);
                        return;
                    }
                    inner = visibleTexts(w);
                    qobject_cast<QDialog *>(w)->reject();
                };
                QTimer::singleShot(0, look);
                properties->click();
                EXPECT_GE(inner.size(), 3);
                EXPECT_EQ(englishWords(inner), QStringList());
                EXPECT_TRUE(inner.contains(QStringLiteral("Proprietatile imprimantei"))) << inner.join(QLatin1Char('|')).toStdString();
            }
        }
        d->close();
    }
    // The list of words catches an untranslated dialog.
    EXPECT_EQ(englishWords({QStringLiteral("&Print"), QStringLiteral("Select Color"), QStringLiteral("A4")}).size(), 3);
}

TEST_F(Romanian, TheQuestionsQtAsksOnAcceptingItsFileAndPrintDialogsAreRomanian)
{
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("stat.pdf"));
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    struct Case {
        const char *what;
        std::function<QDialog *()> make;
        const char *expected; // the start of the question's text after the file's name
    };
    QPrinter printer;
    // The two print cases set the shared printer's output inside `make`, just before building
    // their dialog, so the folder name of the last does not disturb the one before.
    const Case cases[] = {
        {"the save dialog over an existing file",
         [&] {
             auto *d = new QFileDialog(nullptr, QString(), dir.path());
             // Qt's own dialog is needed here: a native one would ask its question outside Qt's
             // widgets, where no QMessageBox could be found.
             d->setOption(QFileDialog::DontUseNativeDialog);
             d->setAcceptMode(QFileDialog::AcceptSave);
             d->selectFile(existing);
             return d;
         },
         " exista deja.\nDoriti sa il inlocuiti?"},
        {"the print dialog printing to an existing PDF",
         [&] {
             printer.setOutputFormat(QPrinter::PdfFormat);
             printer.setOutputFileName(existing);
             return new QPrintDialog(&printer);
         },
         " exista deja.\nDoriti sa il suprascrieti?"},
        {"the print dialog printing into a folder",
         [&] {
             printer.setOutputFormat(QPrinter::PdfFormat);
             printer.setOutputFileName(dir.path());
             return new QPrintDialog(&printer);
         },
         " este un folder.\nAlegeti alt nume de fisier."},
    };
    for (const Case &c : cases) {
        std::unique_ptr<QDialog> d(c.make());
        d->show();
        QApplication::processEvents();
        QString asked;
        QStringList buttons;
        std::function<void()> look = [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // The cast gives null both when no modal window is up and when it is not a message
            // box; either way the search goes on.
            if (!box) {
                QTimer::singleShot(10, look);
                return;
            }
            asked = box->text();
            for (QAbstractButton *b : box->buttons())
                buttons << b->text();
            box->reject();
            // The box is still alive after reject(), as its event loop cannot return before this
            // callback does. A box without a No button is just closed.
            if (QAbstractButton *no = box->button(QMessageBox::No))
                no->click();
        };
        QTimer::singleShot(0, look);
        // as the clerk accepts it: the dialog's own accepting button (the print dialog checks its
        // fields there), else accept
        QAbstractButton *accepting = nullptr;
        if (auto *box = d->findChild<QDialogButtonBox *>())
            for (QAbstractButton *b : box->buttons())
                if (!accepting && box->buttonRole(b) == QDialogButtonBox::AcceptRole)
                    accepting = b;
        if (accepting)
            accepting->click();
        else
            d->accept();
        QApplication::processEvents();
        // The question begins with the file's name, which varies with the temporary folder, so its
        // end is compared. If no question came, `asked` is empty and this fails.
        EXPECT_TRUE(asked.endsWith(QString::fromUtf8(c.expected))) << c.what << ": " << asked.toStdString();
        EXPECT_EQ(englishWords(buttons + QStringList{asked}), QStringList()) << c.what;
        // "Yes" and "No" are not in the list of englishWords, so they are looked for here; "&Yes"
        // matches too, as the ampersand is a word boundary.
        for (const QString &b : buttons)
            EXPECT_FALSE(b.contains(QRegularExpression(QStringLiteral("\\b(Yes|No|Cancel)\\b")))) << c.what << b.toStdString();
        d->close();
    }
}
