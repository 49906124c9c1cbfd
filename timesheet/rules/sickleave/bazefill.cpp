/*
 * Reads an employee's stored pay rows and the parameters of the months from the database and hands
 * them to the slot calculations. Both fill functions start from the company's month and pass two
 * callbacks, one returning a pay row and one a month's parameters, so the calculations take no
 * company or connection themselves. The filled slots go back to the caller as a value; nothing is
 * stored here.
 */
#include "bazefill.h"

#include <pgconnection.h>

#include <QDate>
#include <udm.h>

namespace zv::timesheet {

namespace {

// Reads row 0, so callers check the row count first. An empty text gives a default Decimal and is
// not parsed.
Decimal decimalAt(const zv::db::PgResult &r, const char *column)
{
    const QString text = r.text(0, QLatin1String(column));
    return text.isEmpty() ? Decimal() : Decimal::fromString(text);
}

int intAt(const zv::db::PgResult &r, const char *column)
{
    return r.value(0, QLatin1String(column)).toInt();
}

} // namespace

std::optional<PayRowOfMonth> payRowOfMonth(const zv::core::Company &company, qlonglong idpers, int luna, int anul)
{
    // Table and function names go in through arg, as SQL cannot bind identifiers; the values are
    // bound. When a month has several rows, the one with the lowest id counts. A null or false
    // cs_st still comes back true when the exemption figure is 0 or null.
    const zv::db::PgResult r = company.db().exec(
        QStringLiteral("select orelucrate, ore_invoire_retribuite, zileco, zilecmu, zilecmbfunass, zilecmfambp, zilecmriscu, "
                       "zlp, zile_st, zile_crestere_copil, salbrut, stimulente, bazaco, "
                       // the pay bears contributions when marked so, and always once the exemption is over
                       "coalesce(cs_st, false) or coalesce(%2('scutire_somaj_tehnic', anul, luna), 0) = 0 as cs_st "
                       "from %1 where idpers = $1 and luna = $2 and anul = $3 order by id limit 1")
            .arg(company.table(QStringLiteral("salarizare")), company.table(QStringLiteral("zv_cifra"))),
        {idpers, luna, anul});
    if (r.rowCount() == 0)
        return std::nullopt;
    PayRowOfMonth p;
    p.orelucrate = decimalAt(r, "orelucrate");
    p.oreInvoireRetribuite = decimalAt(r, "ore_invoire_retribuite");
    p.zileco = intAt(r, "zileco");
    p.zilecmu = intAt(r, "zilecmu");
    p.zilecmbfunass = intAt(r, "zilecmbfunass");
    p.zilecmfambp = intAt(r, "zilecmfambp");
    p.zilecmriscu = intAt(r, "zilecmriscu");
    p.zlp = intAt(r, "zlp");
    p.zileSt = intAt(r, "zile_st");
    p.zileCrestereCopil = intAt(r, "zile_crestere_copil");
    p.salbrut = decimalAt(r, "salbrut");
    p.stimulente = decimalAt(r, "stimulente");
    p.csSt = r.value(0, QStringLiteral("cs_st")).toBool();
    p.bazaco = decimalAt(r, "bazaco");
    return p;
}

MonthParameters monthParameters(const zv::core::Company &company, int luna, int anul)
{
    const zv::db::PgResult r = company.db().exec(
        QStringLiteral("select zilelucratoare, salminim from %1 where luna = $1 and anul = $2 order by id limit 1")
            .arg(company.table(QStringLiteral("parametri"))),
        {luna, anul});
    MonthParameters m;
    if (r.rowCount() > 0) {
        m.zilelucratoare = intAt(r, "zilelucratoare");
        m.salminim = decimalAt(r, "salminim");
    }
    return m;
}

SickLeaveSlots fillSickLeaveBase(const zv::core::Company &company, qlonglong idpers, const SickLeaveSlots &current)
{
    const zv::db::PgResult p = company.db().exec(
        QStringLiteral("select coalesce(orepezi, 0), to_char(dataangajarii, 'YYYY-MM-DD') from %1 where id = $1")
            .arg(company.table(QStringLiteral("personal"))),
        {idpers});
    // Without an employee row the hours are 0 and the hiring date is invalid. Zero hours make
    // sickLeaveSlotOf raise MathError.
    const Decimal hoursPerDay = p.rowCount() ? Decimal(p.value(0, 0).toInt()) : Decimal();
    const QDate hired = p.rowCount() ? QDate::fromString(p.text(0, 1), Qt::ISODate) : QDate();
    // Each callback call runs its own query, for the month and year the fill asks for.
    return fillSickLeaveSlots(
        current, company.luna(), company.anul(), hired, hoursPerDay,
        [&](int m, int y) { return payRowOfMonth(company, idpers, m, y); },
        [&](int m, int y) { return monthParameters(company, m, y); });
}

HolidaySlots fillHolidayBase(const zv::core::Company &company, qlonglong idpers, const HolidaySlots &current)
{
    // Neither the hiring date nor the daily hours are read, because a holiday slot takes only the
    // month's bazaco and working days.
    return fillHolidaySlots(
        current, company.luna(), company.anul(), [&](int m, int y) { return payRowOfMonth(company, idpers, m, y); },
        [&](int m, int y) { return monthParameters(company, m, y); });
}

namespace rules {

void deschideBazeCm(Tdm &dm)
{
    if (!dm.tBazaCm.isActive())
        dm.tBazaCm.open();
}

} // namespace rules

} // namespace zv::timesheet
