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
    return atentie(text, zv::ui::Ok | zv::ui::Cancel) == zv::ui::Answer::Ok;
}

bool atentieStergere(const QString &text)
{
    return zv::ui::confirmDeletion(text, zv::ui::MsgType::Confirmation, QStringLiteral("ATENTIE!"));
}

} // namespace zv::core
