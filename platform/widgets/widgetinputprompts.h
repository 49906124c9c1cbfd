#pragma once

#include <inputprompts.h>

namespace zv::ui {

/// Text prompts as modal windows of the program.
class WidgetInputPrompts : public InputPrompts {
public:
    std::optional<QString> ask(const InputPrompt &prompt) override;
};

} // namespace zv::ui
