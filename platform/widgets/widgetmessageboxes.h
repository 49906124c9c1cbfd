#pragma once

#include <messageboxes.h>

class QWidget;

namespace zv::ui {

/// The window a message box or prompt belongs to: the modal one, else the active one, else the
/// last visible window of the program (nullptr when none is shown).
QWidget *messageOwner();
/// Moves `window` (at its present size) over the centre of `owner`'s window, kept on its
/// screen; without an owner, over the centre of the screen.
void centreOnOwner(QWidget *window, QWidget *owner);

/// Message boxes as modal windows of the program.
class WidgetMessageBoxes : public MessageBoxes {
public:
    Answer show(const Message &message) override;
};

} // namespace zv::ui
