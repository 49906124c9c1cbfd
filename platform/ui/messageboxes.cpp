/*
 * Sends message boxes to a replaceable handler and logs errors and warnings on the way. The show
 * functions and confirmDeletion() build a Message and pass it to shownAndLogged(), which calls the
 * handler in g_current, or the console one when that is null. Handlers are not owned and must
 * outlive their installation; ScopedMessageBoxes objects must end in reverse order of creation.
 */
#include "messageboxes.h"

#include "messagelog.h"

#include <supportlog.h>

#include <QStringList>

#include <cstdio>

namespace zv::ui {

namespace {
ConsoleMessageBoxes g_console;
MessageBoxes *g_current = nullptr;
std::function<QString()> g_context;

/// Errors and warnings go to the support log with the window they came from, then to the boxes.
Answer shownAndLogged(const Message &message)
{
    if (message.type == MsgType::Error || message.type == MsgType::Warning) {
        // Asked for at the moment of the message, so whatever the callback captured must still be
        // valid then.
        const QString where = g_context ? g_context() : QString();
        // Logged before the box is shown, so the entry is there while the box still waits for an
        // answer.
        zv::rtl::logLine(message.type == MsgType::Error ? QStringLiteral("EROARE") : QStringLiteral("AVERTISMENT"),
                         (where.isEmpty() ? QString() : QStringLiteral("[") + where + QStringLiteral("] ")) + message.text);
    }
    return messageBoxes().show(message);
}
} // namespace

// The first match in this order wins: Yes | No gives No, and Yes is chosen only when none of the
// buttons tested before it is offered. Retry or All alone give None.
Answer defaultAnswer(Buttons buttons)
{
    if (buttons & Ok)
        return Answer::Ok;
    if (buttons & No)
        return Answer::No;
    if (buttons & Cancel)
        return Answer::Cancel;
    if (buttons & Abort)
        return Answer::Abort;
    if (buttons & Ignore)
        return Answer::Ignore;
    if (buttons & Yes)
        return Answer::Yes;
    return Answer::None;
}

Answer ConsoleMessageBoxes::show(const Message &message)
{
    const QByteArray text = message.text.toLocal8Bit();
    std::fprintf(stderr, "%s\n", text.constData());
    std::fflush(stderr);
    return defaultAnswer(message.buttons);
}

Answer ScriptedMessageBoxes::show(const Message &message)
{
    Message m = message;
    // Queued answers are not compared with the buttons offered; a test has to queue them in the
    // order the boxes appear.
    if (!m_answers.empty()) {
        m.answer = m_answers.front();
        m_answers.pop_front();
    } else {
        m.answer = defaultAnswer(m.buttons);
    }
    // Stored with the answer filled in, so a test can check both the question and the reply.
    m_shown.append(m);
    return m.answer;
}

QStringList ScriptedMessageBoxes::texts() const
{
    QStringList out;
    for (const Message &m : m_shown)
        out << m.text;
    return out;
}

MessageBoxes &messageBoxes() { return g_current ? *g_current : g_console; }

void setMessageBoxes(MessageBoxes *boxes) { g_current = boxes; }

void setMessageContext(std::function<QString()> context) { g_context = std::move(context); }

ScopedMessageBoxes::ScopedMessageBoxes(MessageBoxes *boxes) : m_previous(g_current) { g_current = boxes; }

ScopedMessageBoxes::~ScopedMessageBoxes() { g_current = m_previous; }

void showMessage(const QString &text)
{
    // Information messages are shown but not logged.
    shownAndLogged({MsgType::Information, QString(), text, Ok, Answer::None});
}

void showError(const QString &text)
{
    shownAndLogged({MsgType::Error, QString(), text, Ok, Answer::None});
}

Answer messageDlg(const QString &text, MsgType type, Buttons buttons)
{
    return shownAndLogged({type, QString(), text, buttons, Answer::None});
}

bool confirmDeletion(const QString &text, MsgType type, const QString &title)
{
    Message m;
    m.type = type;
    m.title = title;
    m.text = text;
    m.buttons = Ok | Cancel;
    // Enter on the preselected button must not delete anything.
    m.defaultButton = Cancel;
    return shownAndLogged(m) == Answer::Ok;
}

} // namespace zv::ui
