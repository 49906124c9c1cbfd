/*
 * Reads the data of the pay history sheet through the shared queries of `Textra_dm`.
 * `DeschideFisaSalariat` leaves the pay rows open for the caller to walk; for each row
 * `LiniiFisaSalariat` runs the bonus and the deduction query with that row's own values. Those two
 * queries are borrowed, and a guard object around each puts back what was there.
 */
#include "citirefisa.h"

#include "fisasalariat.h"
#include "interogari.h"
#include "liniidetalii.h"
#include "pastrare.h"

#include <company.h>
#include <udm.h>
#include <uextra_dm.h>

#include <dataset.h>

#include <stdexcept>

namespace zv::reports {

namespace {

QString nume(const char *n)
{
    return QString::fromLatin1(n);
}

// Copies the rows out in the query's order, so the query can be closed and reused at once. The
// statement must return the columns `denumire`, `procent` and `sumastat`.
QList<RandLinieFisa> citeste(zv::data::Query &q)
{
    QList<RandLinieFisa> out;
    q.open();
    for (q.first(); !q.eof(); q.next())
        out << RandLinieFisa{q[QStringLiteral("denumire")].asString(), q[QStringLiteral("procent")].asDecimal(),
                             q[QStringLiteral("sumastat")].asDecimal()};
    q.close();
    return out;
}

/// The company schema of `dm`, checked, for a function called with another month than the
/// company's.
QString schemaFirmei(const Tdm &dm)
{
    // The stored schema may carry a trailing dot. It is removed before the check, and the check
    // must pass before the name goes into SQL text, where it cannot be a bound parameter.
    QString schema = dm.schema;
    if (schema.endsWith(QLatin1Char('.')))
        schema.chop(1);
    if (!zv::core::isCompanySchemaName(schema))
        throw std::invalid_argument("Nu este deschisa o firma.");
    return schema;
}

} // namespace

bool DeschideFisaSalariat(Textra_dm &x, qlonglong idpers, const QDate &d1, const QDate &d2)
{
    zv::data::Query &q = x.qSalarizare;
    // Closed first, so that reopening runs the query with the new employee and dates.
    q.close();
    q.setParam(QStringLiteral("idpers"), idpers);
    q.setParam(QStringLiteral("d1"), d1);
    q.setParam(QStringLiteral("d2"), d2);
    q.open();
    return !q.isEmpty();
}

LiniiFisa LiniiFisaSalariat(Tdm &dm, Textra_dm &x, const zv::data::DataSet &c, int l, int an)
{
    // Comes before either query is touched: when it throws, their statements and parameters are
    // still as they were.
    const QString schema = schemaFirmei(dm);
    LiniiFisa out;
    {
        zv::data::Query &q = x.qSporuri;
        // Must be created before `setSql`, which overwrites the statement it keeps. The block's
        // end destroys it, after `citeste` has copied the rows.
        QueryPastrata pastrata(q);
        q.close();
        q.setSql(SqlSporuriFisa(schema));
        q.setParam(QStringLiteral("idpers"), c[QStringLiteral("idpers")].value());
        // The sheet's own month, which can differ from the company's work month.
        q.setParam(QStringLiteral("luna"), l);
        q.setParam(QStringLiteral("anul"), an);
        q.setParam(QStringLiteral("orelucrate"),
                   OreSporuriFisa(c[QStringLiteral("orelucrate")].asDecimal(), c[QStringLiteral("orepezi")].asDecimal(),
                                  c[QStringLiteral("zlp")].asDecimal()));
        q.setParam(QStringLiteral("orepezi"), QVariant::fromValue(c[QStringLiteral("orepezi")].asDecimal()));
        q.setParam(QStringLiteral("tarifar"), QVariant::fromValue(c[QStringLiteral("tarifar")].asDecimal()));
        // The column `baza2009` is passed as a whole number under the parameter name `tipcadru`.
        q.setParam(QStringLiteral("tipcadru"), CaIntreg(c[QStringLiteral("baza2009")].asDecimal()));
        q.setParam(QStringLiteral("sumaacord"), QVariant::fromValue(c[QStringLiteral("sumaacord")].asDecimal()));
        out.sporuri = citeste(q);
    }
    {
        zv::data::Query &q = x.qRetineri;
        QueryPastrata pastrata(q);
        q.close();
        q.setSql(SqlRetineriFisa(schema));
        q.setParam(QStringLiteral("idpers"), c[QStringLiteral("idpers")].value());
        q.setParam(QStringLiteral("luna"), l);
        q.setParam(QStringLiteral("anul"), an);
        q.setParam(QStringLiteral("net"), QVariant::fromValue(c[QStringLiteral("salnet")].asDecimal()));
        q.setParam(QStringLiteral("tarifar"), QVariant::fromValue(c[QStringLiteral("tarifar")].asDecimal()));
        // Each parameter has the name of its column, so `salnet` is passed twice, here and as
        // `net` above.
        for (const char *camp : {"salbaza", "salbrut", "salnet"})
            q.setParam(nume(camp), QVariant::fromValue(c[nume(camp)].asDecimal()));
        out.retineri = citeste(q);
    }
    return out;
}

} // namespace zv::reports
