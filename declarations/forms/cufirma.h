#pragma once

// A command of a declarations window over the open company: a refusal of the rules becomes its
// message, a failed file or folder an error box (after `eroare` when given).

#include <somaj/somaj.h>

#include <dbffile.h>
#include <udm.h>

#include <messageboxes.h>

#include <stdexcept>

namespace zv::declarations {

/// Runs `f(company)`; false when there is no open company or `f` failed (its message shown).
template <class F> bool cuFirma(Tdm &dm, F &&f, const QString &eroare = {})
{
    const std::optional<zv::core::Company> c = dm.company();
    if (!c)
        return false;
    const auto dupa = [&eroare](const QString &text) { return eroare.isEmpty() ? text : eroare + QLatin1Char('\n') + text; };
    try {
        if constexpr (std::is_void_v<decltype(f(*c))>) {
            f(*c);
            return true;
        } else {
            return f(*c);
        }
    } catch (const BuildRefused &e) {
        zv::ui::showMessage(e.message());
    } catch (const zv::dbase::DbfError &e) {
        zv::ui::showError(dupa(e.message()));
    } catch (const std::runtime_error &e) {
        zv::ui::showError(dupa(QString::fromUtf8(e.what())));
    }
    return false;
}

} // namespace zv::declarations
