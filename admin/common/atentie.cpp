/*
 * Shows a confirmation box and reduces the answer to a bool: both public functions go through ask,
 * and every answer except the accepting button counts as a refusal.
 */
#include "atentie.h"

#include <messageboxes.h>

namespace zv::admin {

namespace {

zv::ui::Answer ask(const QString &text, zv::ui::Buttons buttons)
{
    zv::ui::Message m;
    m.type = zv::ui::MsgType::Confirmation;
    m.title = QStringLiteral("ATENTIE!");
    m.text = text;
    m.buttons = buttons;
    return zv::ui::messageBoxes().show(m);
}

} // namespace

bool atentie(const QString &text)
{
    return ask(text, zv::ui::Ok | zv::ui::Cancel) == zv::ui::Answer::Ok;
}

bool atentieDaNu(const QString &text)
{
    return ask(text, zv::ui::Yes | zv::ui::No) == zv::ui::Answer::Yes;
}

} // namespace zv::admin
