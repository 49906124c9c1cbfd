#pragma once

// The events of the data module's datasets that are not the personnel file's: the pay rows
// (`qSalarizare`), the bonus hours of the timesheet (`tSporuri`), the meal tickets (`qTichete`),
// form 100 (`td100`), the civil contracts (`tdda`), the social aid (`tAjutor`) and the
// accounting notes (`qNote`, `tNote`). They reach their subsystems' forms through the module's
// FormHooks; the form in front is the hooks' `activeForm`.

#include "company.h"
#include "formhooks.h"

#include <dataset.h>

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>

#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>

namespace zv::core {

class DataModuleEvents {
public:
    /// `company` gives the open company (nothing while none is open); `hooks` must outlive this.
    DataModuleEvents(QObject &dataModule, FormHooks &hooks, std::function<std::optional<Company>()> company);
    /// Unbinds the handlers it bound, from the datasets still there.
    ~DataModuleEvents();
    DataModuleEvents(const DataModuleEvents &) = delete;
    DataModuleEvents &operator=(const DataModuleEvents &) = delete;

    /// Binds every handler to its dataset's event (a dataset the module lacks gets none). The
    /// datasets a handler works on besides its own are looked up when it runs: a missing one
    /// throws LookupError.
    void attach();

    /// Keeps the per-employee detail queries, and the timesheet, on the current pay row.
    void qSalarizareAfterScroll();
    /// The empty numeric columns of a saved pay row become 0.
    void qSalarizareAfterPost();
    /// In the timesheet or the bonus-hours form: whether the employee of the current pay row has
    /// the bonus type under the cursor this month (`tPersoaneSporuri` on it), told to the form.
    void tSporuriAfterScroll();
    /// A new meal-ticket row belongs to the current pay row of `tSalarizare`.
    void qTicheteAfterInsert();
    /// In the form-100 editor, the deductible amount is editable on rows 02, 04 and 06.
    void td100AfterScroll();
    /// In the civil-contracts form, `tsdda` follows the contract to its row of the working month.
    void tddaAfterScroll();
    /// The social-aid statement follows the beneficiary; the social-aid form lists his co-insured.
    void tAjutorAfterScroll();
    /// In the accounting-notes form, the obligation and the note line follow the current line.
    void qNoteAfterScroll();
    /// A saved note line shows in the list of lines.
    void tNoteAfterPost();

private:
    zv::data::DataSet &ds(const char *name) const;
    bool active(const char *form) const;
    void reopen(const char *query, std::initializer_list<std::pair<const char *, QVariant>> params);

    QObject &m_dm;
    FormHooks &m_hooks;
    std::function<std::optional<Company>()> m_company;
    QList<QPair<QPointer<zv::data::DataSet>, std::function<void(zv::data::DataSet &)> zv::data::DataSet::*>> m_bound;
};

} // namespace zv::core
