/*
 * Brings an attendance row and its per-day breakdown back in line after an edit. `afterPost` takes
 * the day from the edited grid column, corrects that day's breakdown record, sums the month's
 * breakdown and writes the totals into the row, all in one transaction. The `recalculeaza` flag is
 * down during the run, so the row's own post does not start another. On failure both datasets are
 * reread and the exception goes on to the caller.
 */
#include "recompute.h"

#include <pgconnection.h>

namespace zv::timesheet {

namespace {

// The sheet keeps a pair of columns for each day: day 7 is `causal_7` for the code and `minute_7`
// for the quantity.
QString dayField(const char *prefix, int day)
{
    return QLatin1String(prefix) + QString::number(day);
}

/// Sets the flag back however the run ends.
class FlagBack {
public:
    // Lowers the flag for the lifetime of the object. The destructor sets it to true and not to
    // its former value, which is the same thing here because `afterPost` makes one only when the
    // flag is up.
    explicit FlagBack(bool &flag) : m_flag(flag) { m_flag = false; }
    ~FlagBack() { m_flag = true; }
    FlagBack(const FlagBack &) = delete;
    FlagBack &operator=(const FlagBack &) = delete;

private:
    bool &m_flag;
};

// Writes all seven fields, so passing a default `DayBreakdown` clears the record. The dataset must
// already be in edit or insert state; the caller posts.
void writeBreakdown(zv::data::DataSet &ds, const DayBreakdown &b)
{
    ds[QStringLiteral("lucr")].setValue(b.lucr);
    ds[QStringLiteral("suplim1")].setValue(b.suplim1);
    ds[QStringLiteral("suplim2")].setValue(b.suplim2);
    ds[QStringLiteral("noapte")].setValue(b.noapte);
    ds[QStringLiteral("stp")].setValue(b.stp);
    ds[QStringLiteral("nem")].setValue(b.nem);
    ds[QStringLiteral("ivr")].setValue(b.ivr);
}

DayBreakdown readBreakdown(const zv::data::DataSet &ds)
{
    DayBreakdown b;
    b.lucr = ds[QStringLiteral("lucr")].asInteger();
    b.suplim1 = ds[QStringLiteral("suplim1")].asInteger();
    b.suplim2 = ds[QStringLiteral("suplim2")].asInteger();
    b.noapte = ds[QStringLiteral("noapte")].asInteger();
    b.stp = ds[QStringLiteral("stp")].asInteger();
    b.nem = ds[QStringLiteral("nem")].asInteger();
    b.ivr = ds[QStringLiteral("ivr")].asInteger();
    return b;
}

struct DayKey {
    qlonglong idpers;
    int luna;
    int anul;
    int ziua;
};

bool locateDay(zv::data::DataSet &ds, const DayKey &k)
{
    // The values have to follow the order of the field list.
    return ds.locate(QStringLiteral("idpers;luna;anul;ziua"), {k.idpers, k.luna, k.anul, k.ziua});
}

// Leaves the new record unposted with only its key set; the caller adds the hours and posts.
void appendDay(zv::data::DataSet &ds, const DayKey &k)
{
    ds.append();
    ds[QStringLiteral("idpers")].setValue(k.idpers);
    ds[QStringLiteral("luna")].setValue(k.luna);
    ds[QStringLiteral("anul")].setValue(k.anul);
    ds[QStringLiteral("ziua")].setValue(k.ziua);
}

} // namespace

DayBreakdown breakdownSums(const zv::core::Company &company, qlonglong idpers, int luna, int anul)
{
    // An aggregate without grouping returns one row even when nothing matches, and `coalesce`
    // turns its nulls into 0, so a month without breakdown records gives zeros.
    const zv::db::PgResult r = company.db().exec(
        QStringLiteral("select coalesce(sum(lucr), 0), coalesce(sum(suplim1), 0), coalesce(sum(suplim2), 0), "
                       "coalesce(sum(noapte), 0), coalesce(sum(stp), 0), coalesce(sum(nem), 0), coalesce(sum(ivr), 0) "
                       "from %1 where idpers = $1 and luna = $2 and anul = $3")
            .arg(company.table(QStringLiteral("justificari"))),
        {idpers, luna, anul});
    DayBreakdown b;
    b.lucr = r.value(0, 0).toInt();
    b.suplim1 = r.value(0, 1).toInt();
    b.suplim2 = r.value(0, 2).toInt();
    b.noapte = r.value(0, 3).toInt();
    b.stp = r.value(0, 4).toInt();
    b.nem = r.value(0, 5).toInt();
    b.ivr = r.value(0, 6).toInt();
    return b;
}

// Does nothing, and returns `ran` false, when the window is inactive, totals are not to be
// recomputed, a run is already under way or the sheet is empty. The caller learns through
// `breakdownChanged` that an existing day was split anew.
AttendanceRecomputed AttendanceRecompute::afterPost(const zv::core::Company &company, zv::data::DataSet &sheet,
                                                    zv::data::DataSet &breakdown, const AttendanceWindowState &window)
{
    AttendanceRecomputed result;
    if (!window.active || !window.recomputeTotals || !recalculeaza || sheet.isEmpty())
        return result;
    // Declared outside the `try`, so the flag is still down while the handler below cancels and
    // refreshes, and goes up again only as the function is left.
    FlagBack back(recalculeaza);
    result.ran = true;

    zv::db::PgConnection &db = company.db();
    const qlonglong idpers = sheet[QStringLiteral("idpers")].asLargeInt();
    const int luna = sheet[QStringLiteral("luna")].asInteger();
    const int anul = sheet[QStringLiteral("anul")].asInteger();
    try {
        zv::db::Transaction tx(db);
        if (!breakdown.isActive())
            breakdown.open();
        // A null `orepezi` reads as 0; a split at that norm puts the whole quantity into
        // `suplim1`.
        const int hoursPerDay =
            db.scalar(QStringLiteral("select coalesce(orepezi, 0) from %1 where id = $1").arg(company.table(QStringLiteral("personal"))),
                      {idpers})
                .toInt();
        // Set when a stored day was split anew outside by-day editing; the row's own overtime,
        // night and absence hours are then replaced by the month's sums.
        bool takeSums = false;
        if (const int day = dayOfQuantityColumn(window.column)) {
            if (sheet[dayField("causal_", day)].asString() == QLatin1String("LUC")) {
                // The quantity is taken as hours despite the column's prefix, the same unit as
                // `orepezi`.
                const int hours = sheet[dayField("minute_", day)].asInteger();
                const DayKey key{idpers, luna, anul, day};
                if (locateDay(breakdown, key)) {
                    // No value means the stored split already adds up to the quantity, so it is
                    // left as it is, with its night hours and second overtime band.
                    if (const auto b = breakdownOfWorkedDay(readBreakdown(breakdown), hours, hoursPerDay)) {
                        breakdown.edit();
                        writeBreakdown(breakdown, *b);
                        breakdown.post();
                        result.breakdownChanged = true;
                        takeSums = !window.editingByDay;
                    }
                } else {
                    appendDay(breakdown, key);
                    // With nothing stored the function always returns a value, so it can be
                    // dereferenced without a test.
                    writeBreakdown(breakdown, *breakdownOfWorkedDay(std::nullopt, hours, hoursPerDay));
                    breakdown.post();
                }
            }
        } else if (const int day = dayOfCodeColumn(window.column)) {
            // A day changed to another code, such as "CO", no longer counts as worked: its
            // breakdown goes to zero, unpaid and paid leave hours included, or a zero record is
            // added.
            if (sheet[dayField("causal_", day)].asString() != QLatin1String("LUC")) {
                const DayKey key{idpers, luna, anul, day};
                if (locateDay(breakdown, key))
                    breakdown.edit();
                else
                    appendDay(breakdown, key);
                writeBreakdown(breakdown, DayBreakdown{});
                breakdown.post();
            }
        }

        // Read after the breakdown is posted; earlier, the sums would miss the day just changed.
        const DayBreakdown sums = breakdownSums(company, idpers, luna, anul);
        sheet.edit();
        // Must precede the reading of the row values below, since the totals are built from these
        // columns.
        if (takeSums) {
            sheet[QStringLiteral("total_lucrate_norma")].setValue(sums.lucr);
            sheet[QStringLiteral("suplim1")].setValue(sums.suplim1);
            sheet[QStringLiteral("suplim2")].setValue(sums.suplim2);
            sheet[QStringLiteral("noapte")].setValue(sums.noapte);
            sheet[QStringLiteral("stopproductie")].setValue(sums.stp);
            sheet[QStringLiteral("invoire_neretribuita")].setValue(sums.nem);
            sheet[QStringLiteral("invoire_retribuita")].setValue(sums.ivr);
        }
        AttendanceDays days;
        for (int d = 1; d <= 31; ++d) {
            // Day 1 goes to index 0. All 31 pairs are read whatever the month's length.
            days.codes[d - 1] = sheet[dayField("causal_", d)].asString();
            days.hours[d - 1] = sheet[dayField("minute_", d)].asInteger();
        }
        AttendanceRowValues row;
        row.suplim1 = sheet[QStringLiteral("suplim1")].asInteger();
        row.oresd = sheet[QStringLiteral("oresd")].asInteger();
        row.noapte = sheet[QStringLiteral("noapte")].asInteger();
        row.invoireNeretribuita = sheet[QStringLiteral("invoire_neretribuita")].asInteger();
        row.invoireRetribuita = sheet[QStringLiteral("invoire_retribuita")].asInteger();
        row.orenemotivate = sheet[QStringLiteral("orenemotivate")].asInteger();
        row.stopproductie = sheet[QStringLiteral("stopproductie")].asInteger();
        row.suplim2 = sheet[QStringLiteral("suplim2")].asInteger();
        // `sums.lucr` matters only in by-day editing; otherwise the norm hours come from the "LUC"
        // days.
        const AttendanceTotals t = attendanceTotals(days, row, sums.lucr, window.editingByDay);
        sheet[QStringLiteral("orenel")].setValue(t.orenel);
        sheet[QStringLiteral("co")].setValue(t.co);
        sheet[QStringLiteral("st")].setValue(t.st);
        sheet[QStringLiteral("cc")].setValue(t.cc);
        sheet[QStringLiteral("bo")].setValue(t.bo);
        sheet[QStringLiteral("lehuzie")].setValue(t.lehuzie);
        sheet[QStringLiteral("cfs")].setValue(t.cfs);
        sheet[QStringLiteral("total_nelucrate")].setValue(t.totalNelucrate);
        sheet[QStringLiteral("total_lucrate_norma")].setValue(t.totalLucrateNorma);
        sheet[QStringLiteral("total_lucrate")].setValue(t.totalLucrate);
        sheet.post();
        // Comes last, so the breakdown and the row are stored together or not at all.
        tx.commit();
    } catch (...) {
        // Nothing of the run is stored: the datasets show what is.
        if (sheet.state() == zv::data::DataSetState::Edit || sheet.state() == zv::data::DataSetState::Insert)
            sheet.cancel();
        if (breakdown.state() == zv::data::DataSetState::Edit || breakdown.state() == zv::data::DataSetState::Insert)
            breakdown.cancel();
        // The failure may have come from opening the breakdown itself, and then there is nothing
        // to reread. The transaction object is already gone here, so the refresh runs after it has
        // ended.
        if (breakdown.isActive())
            breakdown.refresh();
        sheet.refresh();
        throw;
    }
    return result;
}

} // namespace zv::timesheet
