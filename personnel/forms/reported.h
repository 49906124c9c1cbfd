#pragma once

#include <dataseterror.h>
#include <messageboxes.h>

#include <utility>

namespace zv::personnel {

/// Runs an action of a form: a database failure is shown to the user and ends the action, so
/// that no error leaves through the window system's event handling.
template <typename Action> void reported(Action &&action)
{
    try {
        std::forward<Action>(action)();
    } catch (const zv::data::Abort &) {
    } catch (const zv::db::DbError &e) {
        zv::ui::showError(e.message());
    } catch (const std::exception &e) {
        zv::ui::showError(QString::fromUtf8(e.what()));
    }
}

} // namespace zv::personnel
