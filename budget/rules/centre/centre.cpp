/*
 * Stores cost centres and the periods that assign employees to them, and turns one month's periods
 * into a grid of marked and coloured days. The database functions work on the tables of the given
 * company, with values bound as parameters and table names inserted into the text, since
 * identifiers cannot be bound. Saving treats id 0 as a new record and returns the id in both
 * cases. The grid builder touches no database: it combines what the reading functions return.
 */
#include "centre.h"

#include "culori.h"

#include <company.h>
#include <pgconnection.h>

#include <stdexcept>

namespace zv::budget {

// Gives each accepted period a row of its own and all of them one shared line of day colours.
// Colours are laid in layers and the last one wins: white, then the periods in list order, then
// holidays in blue, then weekends in red.
GrilaRepartizare ConstruiesteGrila(int an, int luna, const QList<PerioadaCentru> &perioade, const QList<CentruCost> &centre,
                                   const QList<int> &sarbatori)
{
    GrilaRepartizare g;
    const QDate prima(an, luna, 1);
    g.zileLuna = prima.daysInMonth();
    const QDate ultima(an, luna, g.zileLuna);
    g.culori.fill(QColor(Qt::white));
    for (const PerioadaCentru &p : perioade) {
        // A period must lie wholly within the month; it is not clipped. For February 2024, one
        // from 28 January to 3 February is left out completely.
        if (!p.start.isValid() || !p.sfarsit.isValid() || p.start < prima || p.sfarsit > ultima)
            continue;
        RandGrila r;
        r.id = p.id;
        // Stays empty when the period has no centre or its centre is not in the list: the days are
        // then marked in the row but keep their colour.
        std::optional<QColor> culoare;
        for (const CentruCost &c : centre)
            if (p.idcentru && c.id == *p.idcentru) {
                r.denumire = c.denumire;
                culoare = CitesteCuloare(c.culoare);
            }
        // Days count from 1 and the arrays from 0, so 1 to 3 February fill the indexes 0 to 2.
        // Where periods overlap, the later one in the list sets the colour.
        for (int d = p.start.day(); d <= p.sfarsit.day(); ++d) {
            r.zile[d - 1] = true;
            if (culoare)
                g.culori[d - 1] = *culoare;
        }
        g.randuri.append(r);
    }
    // Days outside the month are ignored, such as 30 in February.
    for (int d : sarbatori)
        if (d >= 1 && d <= g.zileLuna)
            g.culori[d - 1] = QColor(0, 0, 255);
    // Qt numbers Saturday 6 and Sunday 7. Coming last, this makes a holiday that falls on a Sunday
    // red, not blue.
    for (int d = 1; d <= g.zileLuna; ++d)
        if (QDate(an, luna, d).dayOfWeek() >= 6)
            g.culori[d - 1] = QColor(255, 0, 0);
    return g;
}

// Equal dates are accepted and mean a period of one day.
bool PerioadaValida(const PerioadaCentru &p) { return p.start.isValid() && p.sfarsit.isValid() && p.start <= p.sfarsit; }
QString MesajPerioadaInvalida() { return QStringLiteral("Data start trebuie sa fie mai inaintea celei de sfarsit!"); }

QList<CentruCost> CitesteCentre(const zv::core::Company &company)
{
    const zv::db::PgResult r = company.db().exec(
        QStringLiteral("select id, denumire, culoare from %1 order by denumire, id").arg(company.table(QStringLiteral("centre_cost"))));
    QList<CentruCost> l;
    for (int i = 0; i < r.rowCount(); ++i)
        l.append({r.text(i, 0).toLongLong(), r.text(i, 1), r.text(i, 2)});
    return l;
}

qint64 SalveazaCentru(const zv::core::Company &company, const CentruCost &c)
{
    const QString t = company.table(QStringLiteral("centre_cost"));
    if (c.id == 0)
        return company.db()
            .scalar(QStringLiteral("insert into %1 (denumire, culoare) values ($1, $2) returning id").arg(t), {c.denumire, c.culoare})
            .toLongLong();
    // No affected row means that the record no longer exists, so the caller gets an exception
    // instead of a silent loss of the edit.
    if (company.db()
            .exec(QStringLiteral("update %1 set denumire = $2, culoare = $3 where id = $1").arg(t), {c.id, c.denumire, c.culoare})
            .affectedRows() == 0)
        throw std::runtime_error(QStringLiteral("Centrul de cost \"%1\" a fost sters de alt utilizator intre timp; "
                                                "modificarea nu a fost salvata.")
                                     .arg(c.denumire)
                                     .toStdString());
    return c.id;
}

void StergeCentru(const zv::core::Company &company, qint64 id)
{
    company.db().exec(QStringLiteral("delete from %1 where id = $1").arg(company.table(QStringLiteral("centre_cost"))), {id});
}

// Reads one employee's periods in order of id, which is also the order in which the grid paints
// them. A null centre or hour leaves the field unset, which keeps it distinct from zero.
QList<PerioadaCentru> CitestePerioade(const zv::core::Company &company, qint64 idpers)
{
    const zv::db::PgResult r = company.db().exec(
        QStringLiteral("select id, idpers, idcentru, data_start, data_sfarsit, ore_start, ore_sfarsit from %1 where idpers = $1 order by id")
            .arg(company.table(QStringLiteral("repartizare_centre"))),
        {idpers});
    QList<PerioadaCentru> l;
    for (int i = 0; i < r.rowCount(); ++i) {
        PerioadaCentru p;
        p.id = r.text(i, 0).toLongLong();
        p.idpers = r.text(i, 1).toLongLong();
        if (!r.isNull(i, 2))
            p.idcentru = r.text(i, 2).toLongLong();
        p.start = QDate::fromString(r.text(i, 3), Qt::ISODate);
        p.sfarsit = QDate::fromString(r.text(i, 4), Qt::ISODate);
        if (!r.isNull(i, 5))
            p.oreStart = zv::rtl::Decimal::fromString(r.text(i, 5));
        if (!r.isNull(i, 6))
            p.oreSfarsit = zv::rtl::Decimal::fromString(r.text(i, 6));
        l.append(p);
    }
    return l;
}

// Rejects a period with invalid or reversed dates before touching the database. The hours are not
// written: an update leaves the stored ones as they are, and it does not change the employee
// either.
qint64 SalveazaPerioada(const zv::core::Company &company, const PerioadaCentru &p)
{
    if (!PerioadaValida(p))
        throw std::invalid_argument(MesajPerioadaInvalida().toStdString());
    const QString t = company.table(QStringLiteral("repartizare_centre"));
    // An unset centre is passed as an empty QVariant, which stores null.
    const QVariant centru = p.idcentru ? QVariant(*p.idcentru) : QVariant();
    if (p.id == 0)
        return company.db()
            .scalar(QStringLiteral("insert into %1 (idpers, idcentru, data_start, data_sfarsit) values ($1, $2, $3, $4) returning id").arg(t),
                    {p.idpers, centru, p.start, p.sfarsit})
            .toLongLong();
    if (company.db()
            .exec(QStringLiteral("update %1 set idcentru = $2, data_start = $3, data_sfarsit = $4 where id = $1").arg(t),
                  {p.id, centru, p.start, p.sfarsit})
            .affectedRows() == 0)
        throw std::runtime_error("Perioada a fost stearsa de alt utilizator intre timp; modificarea nu a fost salvata.");
    return p.id;
}

void StergePerioada(const zv::core::Company &company, qint64 id)
{
    company.db().exec(QStringLiteral("delete from %1 where id = $1").arg(company.table(QStringLiteral("repartizare_centre"))), {id});
}

// Returns the day numbers of the holidays in the company's current month, without duplicates and
// ascending, both ends of the month included. The table is in the public schema and is not taken
// through company.table.
QList<int> SarbatorileLunii(const zv::core::Company &company)
{
    const QDate prima(company.anul(), company.luna(), 1);
    const zv::db::PgResult r = company.db().exec(
        QStringLiteral("select distinct extract(day from data)::integer from public.sarbatori"
                       " where data >= $1 and data <= $2 and sarbatoare order by 1"),
        {prima, QDate(company.anul(), company.luna(), prima.daysInMonth())});
    QList<int> l;
    for (int i = 0; i < r.rowCount(); ++i)
        l.append(r.text(i, 0).toInt());
    return l;
}

// Replaces the periods of the other employees in a section with copies of those of idpers, whose
// own rows stay untouched. The deletion and the copy share one transaction, so colleagues are not
// left with their old periods gone and the new ones missing.
int CopiazaPerioadeleInSectie(const zv::core::Company &company, qint64 idpers, qint64 idsectie)
{
    const QString rep = company.table(QStringLiteral("repartizare_centre")), pers = company.table(QStringLiteral("personal"));
    zv::db::Transaction tx(company.db());
    // Has to precede the copy, or the new periods would be added to the old ones.
    company.db().exec(QStringLiteral("delete from %1 where idpers in (select id from %2 where idsectie = $1 and id <> $2)").arg(rep, pers),
                      {idsectie, idpers});
    // The cross join pairs each colleague with each source period: 4 colleagues and 3 periods give
    // 12 new rows. With no source periods nothing is inserted, and the colleagues end up with
    // none.
    company.db().exec(QStringLiteral("insert into %1 (idpers, idcentru, data_start, data_sfarsit, ore_start, ore_sfarsit)"
                                     " select p.id, r.idcentru, r.data_start, r.data_sfarsit, r.ore_start, r.ore_sfarsit"
                                     " from %2 as p cross join %1 as r where p.idsectie = $1 and p.id <> $2 and r.idpers = $2"
                                     " order by p.id, r.id")
                          .arg(rep, pers),
                      {idsectie, idpers});
    // Counts the colleagues, not the copied rows: 4 in the example above.
    const int n = company.db()
                      .scalar(QStringLiteral("select count(*) from %1 where idsectie = $1 and id <> $2").arg(pers), {idsectie, idpers})
                      .toInt();
    tx.commit();
    return n;
}

} // namespace zv::budget
