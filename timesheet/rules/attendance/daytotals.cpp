/*
 * Computes the hour figures of an attendance row from plain values, with no database access or
 * shared state. One function splits a day's quantity into kinds of hours, another adds the month
 * up by day code, and two map grid columns to days.
 */
#include "daytotals.h"

namespace zv::timesheet {

std::optional<DayBreakdown> breakdownOfWorkedDay(const std::optional<DayBreakdown> &stored, int hours, int hoursPerDay)
{
    if (!stored) {
        // With nothing stored there is no split: 10 hours at a norm of 8 give `lucr` 10.
        DayBreakdown b;
        b.lucr = hours;
        return b;
    }
    if (stored->worked() == hours)
        return std::nullopt;
    DayBreakdown b = *stored;
    b.suplim2 = 0;
    b.noapte = 0;
    b.stp = 0;
    // 10 hours at a norm of 8 give `lucr` 8 and `suplim1` 2; 6 hours give 6 and 0.
    if (hours >= hoursPerDay) {
        b.lucr = hoursPerDay;
        b.suplim1 = hours - hoursPerDay;
    } else {
        b.lucr = hours;
        b.suplim1 = 0;
    }
    return b;
}

AttendanceTotals attendanceTotals(const AttendanceDays &days, const AttendanceRowValues &row, int breakdownLucr,
                                  bool editingByDay)
{
    AttendanceTotals t;
    int worked = 0;
    for (int d = 0; d < 31; ++d) {
        const QString &code = days.codes[d];
        const int h = days.hours[d];
        if (code == QLatin1String("LUC"))
            worked += h;
        else if (code == QLatin1String("CO"))
            t.co += h;
        else if (code == QLatin1String("ST"))
            t.st += h;
        else if (code == QLatin1String("BO"))
            t.bo += h;
        else if (code == QLatin1String("LEH") || code == QLatin1String("MT"))
            t.lehuzie += h;
        else if (code == QLatin1String("CC"))
            t.cc += h;
        else if (code == QLatin1String("CFS"))
            t.cfs += h;
        else if (code == QLatin1String("NL"))
            t.orenel += h;
    }
    t.totalNelucrate = t.co + t.bo + t.lehuzie + t.cc + row.orenemotivate + t.orenel + t.st + t.cfs;
    t.totalLucrateNorma = editingByDay ? breakdownLucr : worked;
    t.totalLucrate = t.totalLucrateNorma + row.noapte + row.invoireRetribuita + row.invoireNeretribuita + row.suplim1
                     + row.stopproductie + row.oresd + row.suplim2;
    return t;
}

int dayOfQuantityColumn(int column)
{
    // Column 3 is day 1, column 5 day 2, column 63 day 31.
    return column >= 3 && column <= 63 && column % 2 == 1 ? (column - 3) / 2 + 1 : 0;
}

int dayOfCodeColumn(int column)
{
    // Integer division pairs each code with the quantity to its left: columns 3 and 4 both give
    // day 1.
    return column >= 4 && column <= 64 && column % 2 == 0 ? (column - 3) / 2 + 1 : 0;
}

} // namespace zv::timesheet
