#pragma once

// The confirmation of a bulk or destructive operation: the text under the title "ATENTIE!".

#include <intrebari.h>
#include <messageboxes.h>

#include <QString>

namespace zv::core {

/// A question titled "ATENTIE!" with `buttons` (zv::ui::Button values); the answer.
zv::ui::Answer atentie(const QString &text, zv::ui::Buttons buttons);
/// The question with OK and Cancel: true when the user answers OK.
bool atentie(const QString &text);
/// The question before a deletion, with OK and "Renunta", Enter answering "Renunta": true for OK.
bool atentieStergere(const QString &text);
/// The rules' questions and messages as the program's message boxes ask and show them: OK and
/// Cancel under "ATENTIE!", Yes and No, the plain message.
Intrebari intrebariProgram();

} // namespace zv::core
