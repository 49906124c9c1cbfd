#pragma once

// The events of the data module's datasets that belong to the subsystems above the personnel
// file: the meal tickets (`qTichete`), form 100 (`td100`) and the civil contracts (`tdda`). They
// reach their forms through the module's FormHooks.

#include "company.h"
#include "formhooks.h"

#include <dataset.h>

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>

#include <functional>
#include <optional>

namespace zv::core {

class DataModuleEvents {
public:
    /// `company` gives the open company (nothing while none is open); `hooks` must outlive this.
    DataModuleEvents(QObject &dataModule, FormHooks &hooks, std::function<std::optional<Company>()> company);
    /// Unbinds the handlers it bound, from the datasets still there.
    ~DataModuleEvents();
    DataModuleEvents(const DataModuleEvents &) = delete;
    DataModuleEvents &operator=(const DataModuleEvents &) = delete;

    /// Binds every handler to its dataset's event (a dataset the module lacks gets none).
    void attach();

    /// A new meal-ticket row belongs to the current pay row of `tSalarizare`.
    void qTicheteAfterInsert();
    /// In the form-100 editor, the deductible amount is editable on rows 02, 04 and 06.
    void td100AfterScroll();
    /// In the civil-contracts form, `tsdda` follows the contract to its row of the working month.
    void tddaAfterScroll();

private:
    zv::data::DataSet *ds(const char *name) const;

    QObject &m_dm;
    FormHooks &m_hooks;
    std::function<std::optional<Company>()> m_company;
    QList<QPair<QPointer<zv::data::DataSet>, std::function<void(zv::data::DataSet &)> zv::data::DataSet::*>> m_bound;
};

} // namespace zv::core
