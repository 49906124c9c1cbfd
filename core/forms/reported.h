#pragma once

#include <failures.h>

#include <utility>

namespace zv::core {

/// Runs an action of a form: a database failure is shown to the user and ends the action, so
/// that no error leaves through the window system's event handling.
template <typename Action> void reported(Action &&action)
{
    zv::widgets::guarded(std::forward<Action>(action));
}

} // namespace zv::core
