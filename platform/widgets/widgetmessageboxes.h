#pragma once

#include <messageboxes.h>

namespace zv::ui {

/// Message boxes as modal windows of the program.
class WidgetMessageBoxes : public MessageBoxes {
public:
    Answer show(const Message &message) override;
};

} // namespace zv::ui
