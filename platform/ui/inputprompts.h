#pragma once

#include <QList>
#include <QString>

#include <deque>
#include <optional>

namespace zv::ui {

/// One question for a line of text: window caption, label and the text the field starts with.
struct InputPrompt {
    QString caption;
    QString prompt;
    QString defaultText;
    std::optional<QString> answer; ///< the text on OK, empty on Cancel
};

/// Where text prompts go, in the style of the message boxes: a window in the program, nobody in
/// console programs (Cancel), a script in tests.
class InputPrompts {
public:
    virtual ~InputPrompts() = default;
    /// The text of the field when the user presses OK, nothing when the user cancels.
    virtual std::optional<QString> ask(const InputPrompt &prompt) = 0;
};

/// Nobody can answer: every prompt is cancelled.
class ConsoleInputPrompts : public InputPrompts {
public:
    std::optional<QString> ask(const InputPrompt &prompt) override;
};

/// For tests: answers from a queue (then Cancel) and records every prompt shown.
class ScriptedInputPrompts : public InputPrompts {
public:
    std::optional<QString> ask(const InputPrompt &prompt) override;
    void answer(const QString &text) { m_answers.push_back(text); }
    void cancel() { m_answers.push_back(std::nullopt); }
    const QList<InputPrompt> &shown() const { return m_shown; }

private:
    std::deque<std::optional<QString>> m_answers;
    QList<InputPrompt> m_shown;
};

/// The prompts in use (console prompts until a program or test installs its own).
InputPrompts &inputPrompts();
/// Installs `prompts` (not owned); nullptr goes back to the console prompts.
void setInputPrompts(InputPrompts *prompts);

/// Installs prompts for one scope and restores the previous ones after it.
class ScopedInputPrompts {
public:
    explicit ScopedInputPrompts(InputPrompts *prompts);
    ~ScopedInputPrompts();
    ScopedInputPrompts(const ScopedInputPrompts &) = delete;
    ScopedInputPrompts &operator=(const ScopedInputPrompts &) = delete;

private:
    InputPrompts *m_previous;
};

/// Asks for a line of text; the text on OK, nothing on Cancel.
std::optional<QString> inputQuery(const QString &caption, const QString &prompt, const QString &defaultText);

} // namespace zv::ui
