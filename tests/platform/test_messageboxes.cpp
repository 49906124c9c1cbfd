/*
 * Checks the program's message boxes without a user: scripted boxes take the place of the real
 * ones for a scope, give prepared answers and record what was shown. The default answer matters
 * twice, on its own and as the reply once the script runs out. The last test follows messages into
 * the support log, where the kind of box decides whether a line is written.
 */
#include <messageboxes.h>
#include <messagelog.h>
#include <supportlog.h>

#include <QFile>
#include <QTemporaryDir>
#include <qtprinters.h>

#include <gtest/gtest.h>

using namespace zv::ui;

TEST(MessageBoxes, DefaultAnswerIsTheSafeChoice)
{
    // No wins wherever it is offered, even beside Cancel, while Ok wins over Cancel.
    struct Case { Buttons buttons; Answer expected; };
    const Case cases[] = {
        {Ok, Answer::Ok},          {Yes | No, Answer::No},        {Yes | No | Cancel, Answer::No},
        {Ok | Cancel, Answer::Ok}, {Abort | Retry | Ignore, Answer::Abort}, {Yes, Answer::Yes},
    };
    for (const Case &c : cases)
        EXPECT_EQ(defaultAnswer(c.buttons), c.expected) << c.buttons;
}

TEST(MessageBoxes, ScriptedBoxesAnswerInOrderAndRecordWhatWasShown)
{
    ScriptedMessageBoxes script;
    // One answer for two questions: the first box takes Yes, the second falls back to the default
    // for Yes | No, which is No.
    script.answer(Answer::Yes);
    {
        ScopedMessageBoxes scope(&script);
        EXPECT_EQ(messageDlg(QStringLiteral("Continuati?"), MsgType::Confirmation, Yes | No), Answer::Yes);
        EXPECT_EQ(messageDlg(QStringLiteral("Inca o data?"), MsgType::Confirmation, Yes | No), Answer::No);
        showError(QStringLiteral("eroare"));
    }
    // Stops the test here on a wrong count, since the lines below index into the list.
    ASSERT_EQ(script.shown().size(), 3);
    EXPECT_EQ(script.texts(), (QStringList{"Continuati?", "Inca o data?", "eroare"}));
    EXPECT_EQ(script.shown().at(2).type, MsgType::Error);
    EXPECT_EQ(script.shown().at(1).answer, Answer::No);
    // Outside the scope, the console boxes are back.
    EXPECT_NE(&messageBoxes(), static_cast<MessageBoxes *>(&script));
}

TEST(MessageBoxes, ErrorsAndWarningsGoToTheSupportLogWithTheirWindow)
{
    QTemporaryDir dir;
    const QString log = dir.filePath("zovirav.log");
    zv::rtl::startSupportLog(log);
    // The text returned here is put in square brackets before the message in the log.
    zv::ui::setMessageContext([] { return QStringLiteral("Viramente (fViramente)"); });
    ScriptedMessageBoxes script;
    {
        ScopedMessageBoxes scope(&script);
        showError(QStringLiteral("Eroare la salvarea viramentelor !!!"));
        messageDlg(QStringLiteral("Fisierul exista!"), MsgType::Warning, Yes | No);
        showMessage(QStringLiteral("Exportul s-a incheiat cu success!"));
        messageDlg(QStringLiteral("Continuati?"), MsgType::Confirmation, Yes | No);
    }
    // An empty function removes the context, so the next entry has no brackets.
    zv::ui::setMessageContext({});
    showError(QStringLiteral("fara fereastra"));
    // Ends the log; the error after it must not appear in the file.
    zv::rtl::startSupportLog(QString());
    showError(QStringLiteral("dupa oprire"));

    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList lines;
    // Splitting after the final line break leaves an empty last piece, which is skipped.
    for (const QByteArray &l : f.readAll().split('\n'))
        if (!l.isEmpty())
            lines << QString::fromUtf8(l).section(QLatin1Char(' '), 2); // after the date and time
    // Three of the seven messages shown are kept: information and confirmation boxes leave no
    // line.
    EXPECT_EQ(lines, (QStringList{"EROARE: [Viramente (fViramente)] Eroare la salvarea viramentelor !!!",
                                  "AVERTISMENT: [Viramente (fViramente)] Fisierul exista!", "EROARE: fara fereastra"}));
}
