#pragma once

// The attendance sheet of a section and month: the rows made for its employees when missing.

#include <company.h>

namespace zv::timesheet {

/// Adds, in one transaction, an attendance row of the company's month for every employee of
/// section `idsect` who has none there and had not left before the month began: his id, name,
/// number and job, the section, the month. Returns the number of rows added.
int addMissingSheetRows(const zv::core::Company &company, qlonglong idsect);

} // namespace zv::timesheet
