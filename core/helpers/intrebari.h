#pragma once

// How a rule asks the user and tells him: the form (or a test) gives the answers, the rule
// never shows a window. A question nobody answers is answered "no".

#include <QString>

#include <functional>
#include <optional>

namespace zv::core {

struct Intrebari {
    /// A question with OK and Cancel: true for OK.
    std::function<bool(const QString &question)> confirma;
    /// A question with Yes and No: true for Yes, false for No, nullopt when it was closed
    /// without either.
    std::function<std::optional<bool>(const QString &question)> daNu;
    /// The same question as a warning (a file about to be overwritten).
    std::function<std::optional<bool>(const QString &question)> avertizareDaNu;
    /// A message for the user.
    std::function<void(const QString &text)> mesaj;

    bool confirmat(const QString &question) const { return confirma && confirma(question); }
    std::optional<bool> raspuns(const QString &question) const { return daNu ? daNu(question) : std::nullopt; }
    std::optional<bool> raspunsAvertizare(const QString &question) const
    {
        return avertizareDaNu ? avertizareDaNu(question) : std::nullopt;
    }
    void spune(const QString &text) const
    {
        if (mesaj)
            mesaj(text);
    }
};

} // namespace zv::core
