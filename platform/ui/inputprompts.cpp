/*
 * Routes text questions to a replaceable handler. inputQuery() asks whatever g_current points to,
 * or the console handler when it is null. Handlers are not owned, so they must outlive their
 * installation, and nested scopes must end in reverse order.
 */
#include "inputprompts.h"

namespace zv::ui {

namespace {
ConsoleInputPrompts g_console;
InputPrompts *g_current = nullptr;
} // namespace

std::optional<QString> ConsoleInputPrompts::ask(const InputPrompt &) { return std::nullopt; }

std::optional<QString> ScriptedInputPrompts::ask(const InputPrompt &prompt)
{
    InputPrompt p = prompt;
    // A queued entry may itself be a cancel.
    if (!m_answers.empty()) {
        p.answer = m_answers.front();
        m_answers.pop_front();
    }
    // Recorded together with the answer given.
    m_shown.append(p);
    return p.answer;
}

InputPrompts &inputPrompts() { return g_current ? *g_current : g_console; }

void setInputPrompts(InputPrompts *prompts) { g_current = prompts; }

ScopedInputPrompts::ScopedInputPrompts(InputPrompts *prompts) : m_previous(g_current) { g_current = prompts; }

ScopedInputPrompts::~ScopedInputPrompts() { g_current = m_previous; }

std::optional<QString> inputQuery(const QString &caption, const QString &prompt, const QString &defaultText)
{
    return inputPrompts().ask({caption, prompt, defaultText, std::nullopt});
}

} // namespace zv::ui
