/*
 * Opens, filters and rereads the datasets that the timesheet and piece-work windows share through
 * the data modules. Two patterns recur: a table is opened only if closed, keeping its position,
 * while a parameterised query is closed, given its parameters and opened again so that it runs
 * with the new values. The working month comes from `dm.luna` and `dm.anul`, which must be set
 * beforehand.
 */
#include "deschiderepontaj.h"

#include <udm.h>
#include <uextra_dm.h>

#include <dataset.h>

namespace zv::timesheet::rules {

void deschideSalarizare(Tdm &dm)
{
    if (!dm.tSalarizare.isActive())
        dm.tSalarizare.open();
}

void redeschideSalarizare(Tdm &dm)
{
    // A closed table is left closed, since its next open reads current rows anyway.
    if (dm.tSalarizare.isActive()) {
        dm.tSalarizare.close();
        dm.tSalarizare.open();
    }
}

void redeschidePontaj(Tdm &dm, const QVariant &id)
{
    zv::data::DataSet &r = dm.qSalarizare;
    r.close();
    r.open();
    // Reopening loses the position, so the row is looked up again by its id.
    r.locate(QStringLiteral("id"), id);
}

void deschideAcord(Tdm &dm)
{
    if (!dm.tAcord.isActive())
        dm.tAcord.open();
}

void deschideOperatiiAcord(Tdm &dm, int zi)
{
    zv::data::Query &q = dm.qAcordOperatie;
    // Closed before the employee is checked, so that without a current employee the previous one's
    // operations do not stay on show.
    q.close();
    zv::data::DataSet &p = dm.tPersonal;
    if (!p.isActive() || p.isEmpty())
        return;
    q.setParam(QStringLiteral("idpers"), p[QStringLiteral("id")].value());
    q.setParam(QStringLiteral("luna"), dm.luna);
    q.setParam(QStringLiteral("anul"), dm.anul);
    // Day 0 widens the range to 1..31, enough for the longest month; day 5 gives 5..5.
    q.setParam(QStringLiteral("ziua1"), zi == 0 ? 1 : zi);
    q.setParam(QStringLiteral("ziua2"), zi == 0 ? 31 : zi);
    q.open();
}

void deschideStatAcord(Tdm &dm, const CerereStatAcord &cerere)
{
    zv::data::Query &q = dm.qrStatAcord;
    q.close();
    q.setParam(QStringLiteral("idpers"), cerere.idpers);
    // the days as numbers yyyymmdd: no text in a date style of the server's, and a row whose day
    // lies beyond its month (entered before the days were checked) cannot stop the statement
    const auto zi = [](const QDate &d) { return d.year() * 10000 + d.month() * 100 + d.day(); };
    // 5 March 2024 becomes 20240305, so comparing the numbers orders them as dates.
    q.setParam(QStringLiteral("date1"), zi(cerere.dela));
    q.setParam(QStringLiteral("date2"), zi(cerere.panala));
    q.open();
}

void deschideConcediiLuna(Tdm &dm, const QVariant &idpers)
{
    zv::data::Query &qc = dm.qConcediiMedicale;
    qc.close();
    qc.setParam(QStringLiteral("idpers"), idpers);
    qc.setParam(QStringLiteral("luna"), dm.luna);
    qc.setParam(QStringLiteral("anul"), dm.anul);
    zv::data::DataSet &tc = dm.tConcediiMedicale;
    // The table only receives its filter here and is neither opened nor closed; the query is the
    // one that is run again.
    tc.setFilter(QStringLiteral("idpers = '%1' and luna = '%2' and anul = '%3'")
                     .arg(idpers.toLongLong())
                     .arg(dm.luna)
                     .arg(dm.anul));
    tc.setFiltered(true);
    qc.open();
}

void redeschideConcediiMedicale(Tdm &dm)
{
    dm.tConcediiMedicale.close();
    dm.tConcediiMedicale.open();
}

void deschideCalculPersoana(Textra_dm &extra, const QVariant &idpers)
{
    zv::data::Query &c = extra.qCalculPersoana;
    c.close();
    c.setParam(QStringLiteral("idpers"), idpers);
    c.open();
}

} // namespace zv::timesheet::rules
