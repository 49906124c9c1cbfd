#pragma once

#include <QList>
#include <QString>

#include <deque>

namespace zv::ui {

enum class MsgType { Warning, Error, Information, Confirmation, Custom };

/// Buttons of a message box, combinable.
enum Button : unsigned {
    Yes = 1u << 0, No = 1u << 1, Ok = 1u << 2, Cancel = 1u << 3,
    Abort = 1u << 4, Retry = 1u << 5, Ignore = 1u << 6, All = 1u << 7,
};
using Buttons = unsigned;

/// The answer of a message box, with the numbers of the original modal results.
enum class Answer { None = 0, Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7, All = 8 };

struct Message {
    MsgType type = MsgType::Information;
    QString title;
    QString text;
    Buttons buttons = Ok;
    Answer answer = Answer::None;
    /// The button Enter presses; 0 leaves it to the box (a warning asking Yes or No: No).
    Buttons defaultButton = 0;
};

/// Where message boxes go: a window in the program, standard error in console programs,
/// a script in tests. Only the form layer and program entries raise them.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual Answer show(const Message &message) = 0;
};

/// The answer a box gives when nobody can answer it: Ok, else the safe refusal (No, Cancel).
Answer defaultAnswer(Buttons buttons);

/// Writes every message to standard error and answers with `defaultAnswer`.
class ConsoleMessageBoxes : public MessageBoxes {
public:
    Answer show(const Message &message) override;
};

/// For tests: answers from a queue (then `defaultAnswer`) and records every box shown.
class ScriptedMessageBoxes : public MessageBoxes {
public:
    Answer show(const Message &message) override;
    void answer(Answer next) { m_answers.push_back(next); }
    const QList<Message> &shown() const { return m_shown; }
    QStringList texts() const;
    void clear() { m_shown.clear(); m_answers.clear(); }

private:
    std::deque<Answer> m_answers;
    QList<Message> m_shown;
};

/// The boxes in use (console boxes until a program or test installs its own).
MessageBoxes &messageBoxes();
/// Installs `boxes` (not owned); nullptr goes back to the console boxes.
void setMessageBoxes(MessageBoxes *boxes);

/// Installs boxes for one scope and restores the previous ones after it.
class ScopedMessageBoxes {
public:
    explicit ScopedMessageBoxes(MessageBoxes *boxes);
    ~ScopedMessageBoxes();
    ScopedMessageBoxes(const ScopedMessageBoxes &) = delete;
    ScopedMessageBoxes &operator=(const ScopedMessageBoxes &) = delete;

private:
    MessageBoxes *m_previous;
};

/// A plain information box with Ok.
void showMessage(const QString &text);
/// The box the program shows for an error that stopped an operation.
void showError(const QString &text);
/// A box with a type and buttons, answered by the user (or the script).
Answer messageDlg(const QString &text, MsgType type, Buttons buttons);
/// A question before a deletion (a loss): OK and "Renunta", Enter answering "Renunta"; true
/// for OK. `title` empty: the program's name.
bool confirmDeletion(const QString &text, MsgType type = MsgType::Confirmation, const QString &title = {});

} // namespace zv::ui
