#pragma once

// The company's identity record (its row of public.scheme_zovirav) and the month's company
// columns of parametri, saved together; a new working month or year restarts the program.

#include <intrebari.h>

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace zv::data {
class DataSet;
}

namespace zv::admin {

/// The country codes of the company record: label and stored value, in the form's order.
struct Country {
    const char *label;
    const char *code;
};
const std::array<Country, 31> &countries();

/// The salary types of `parametri.tipsalarizare`: label and code (there is no type 5).
struct SalaryType {
    const char *label;
    int code;
};
const std::array<SalaryType, 7> &salaryTypes();

/// Positions the company list `tMonitor` on the open company's row (`id`), reading the list again
/// when the row is not in it; false when the company is not in the list.
bool locateOpenCompany(zv::data::DataSet &tMonitor, qlonglong id);

/// Positions `tParametrii` on the row of `luna`/`anul`, appending it (month and year only) when
/// it is missing.
void locateMonthRow(zv::data::DataSet &tParametrii, int luna, int anul);

enum class CompanySave { InvalidDate, Saved, MonthChanged };

/// The save of the company data: refused (nothing posted, with the message to `intrebari`) when day 1 of the
/// entered working month and year is no date; an empty sector becomes 0; the company row
/// (`tMonitor`, in edit) and the month row (`tParametrii`) are posted in one transaction, each
/// writing only what was typed, while the row still holds what was read; the working month's
/// row is made when missing and `luna`/`anul` take the entered month. A save refused
/// (zv::data::RowConflictError) writes neither row and leaves both in edit with what was typed.
CompanySave saveCompanyData(zv::data::DataSet &tMonitor, zv::data::DataSet &tParametrii, int &luna, int &anul,
                            const zv::core::Intrebari &intrebari);

} // namespace zv::admin
