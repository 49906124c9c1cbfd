/*
 * Asks questions through the shared message boxes and hands the same boxes out as the callbacks of
 * an `Intrebari`. Both the one-argument `atentie` and its callback end in the two-argument form,
 * which builds the message.
 */
#include "atentie.h"

namespace zv::core {

zv::ui::Answer atentie(const QString &text, zv::ui::Buttons buttons)
{
    zv::ui::Message m;
    m.type = zv::ui::MsgType::Confirmation;
    m.title = QStringLiteral("ATENTIE!");
    m.text = text;
    m.buttons = buttons;
    return zv::ui::messageBoxes().show(m);
}

bool atentie(const QString &text)
{
    // Any answer but Ok, such as Cancel, counts as a refusal.
    return atentie(text, zv::ui::Ok | zv::ui::Cancel) == zv::ui::Answer::Ok;
}

bool atentieStergere(const QString &text)
{
    return zv::ui::confirmDeletion(text, zv::ui::MsgType::Confirmation, QStringLiteral("ATENTIE!"));
}

Intrebari intrebariProgram()
{
    Intrebari i;
    i.confirma = [](const QString &question) { return atentie(question); };
    const auto daNu = [](zv::ui::MsgType type) {
        // The type is captured by value because the returned function outlives this call.
        return [type](const QString &question) -> std::optional<bool> {
            const zv::ui::Answer a = zv::ui::messageDlg(question, type, zv::ui::Yes | zv::ui::No);
            if (a == zv::ui::Answer::Yes)
                return true;
            if (a == zv::ui::Answer::No)
                return false;
            // Neither Yes nor No was answered: the empty result keeps that apart from a No.
            return std::nullopt;
        };
    };
    i.daNu = daNu(zv::ui::MsgType::Confirmation);
    i.avertizareDaNu = daNu(zv::ui::MsgType::Warning);
    i.mesaj = [](const QString &text) { zv::ui::showMessage(text); };
    return i;
}

} // namespace zv::core
