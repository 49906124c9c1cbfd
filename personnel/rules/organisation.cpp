/*
 * Reads and edits the tree of sections, departments and teams, and works out the index K and
 * carries it to the pay rows. The members of a unit are read by membriUnitate and handed to
 * calculK, which is pure arithmetic and touches no table. indiciKLunii does not compute K: it
 * picks the one already stored on the employee's team or department. transferaK then writes that
 * list into the pay rows of the working month in one transaction.
 */
#include "organisation.h"

#include <pgconnection.h>
#include <rotunjire.h>

#include <QHash>

namespace zv::personnel {

using zv::rtl::RoundingMode;

namespace {

QString tabelUnitate(const zv::core::Company &company, Unitate unitate)
{
    return company.table(unitate == Unitate::Compartiment ? QStringLiteral("compartimente") : QStringLiteral("formatii"));
}

QString coloanaParinte(Unitate unitate)
{
    return unitate == Unitate::Compartiment ? QStringLiteral("idsectie") : QStringLiteral("idcompartiment");
}

// A NULL column reads as 0, so a member with missing hours or pay adds nothing to the sums and is
// still kept in the list.
Decimal zecimal(const zv::db::PgResult &r, int row, int col)
{
    return r.isNull(row, col) ? Decimal() : Decimal::fromString(r.text(row, col));
}

// The whole part of x + 0.5, toward zero.
qint64 rotunjit(const Decimal &x)
{
    // Relies on the rounded value having scale 0, so that its mantissa is the number itself.
    return zv::core::roundHalfUpByTrunc(x).mantissa();
}

// x taken as a whole number, a half to the even neighbour.
Decimal intreg(const Decimal &x) { return x.round(0, RoundingMode::HalfEven); }

// K from the labour and its divisor: R(labour x 1000 / divisor) x 0.001; none for a divisor 0.
std::optional<Decimal> indice(const Decimal &manopera, qint64 divizor)
{
    if (divizor == 0)
        return std::nullopt;
    // The thousandths are rounded first and then become a mantissa of scale 3. With a labour of
    // 170 and a divisor of 160: 170000 / 160 = 1062.5, rounded to 1063, so K = 1.063.
    return Decimal::fromMantissa(rotunjit((manopera * Decimal(1000)).divide(Decimal(divizor), 6)), 3);
}

} // namespace

QList<NodOrganizare> structuraOrganizatorica(const zv::core::Company &company)
{
    const zv::db::PgResult s = company.db().exec(
        QStringLiteral("select id, denumire from %1 where coalesce(tip, 0) <> 0 order by denumire, id").arg(company.table(QStringLiteral("sectii"))));
    const zv::db::PgResult c = company.db().exec(
        QStringLiteral("select id, idsectie, denumire from %1 order by id").arg(tabelUnitate(company, Unitate::Compartiment)));
    const zv::db::PgResult f = company.db().exec(
        QStringLiteral("select id, idcompartiment, denumire from %1 order by id").arg(tabelUnitate(company, Unitate::Formatie)));
    // Built from the leaves up, because each parent takes a copy of its children's list: a team
    // added after its department was appended would not show. A unit whose parent is not among the
    // rows read is not looked up and stays out of the tree.
    QHash<qint64, QList<NodOrganizare>> echipe;
    for (int i = 0; i < f.rowCount(); ++i)
        echipe[f.text(i, 1).toLongLong()].append({f.text(i, 0).toLongLong(), f.text(i, 2), {}});
    QHash<qint64, QList<NodOrganizare>> compartimente;
    for (int i = 0; i < c.rowCount(); ++i) {
        const qint64 id = c.text(i, 0).toLongLong();
        compartimente[c.text(i, 1).toLongLong()].append({id, c.text(i, 2), echipe.value(id)});
    }
    QList<NodOrganizare> sectii;
    for (int i = 0; i < s.rowCount(); ++i) {
        const qint64 id = s.text(i, 0).toLongLong();
        sectii.append({id, s.text(i, 1), compartimente.value(id)});
    }
    return sectii;
}

bool denumireExista(const zv::core::Company &company, Unitate unitate, qint64 idParinte, const QString &denumire)
{
    // Only the table and column names are put into the text; the values travel as parameters.
    // `exists` gives one row either way, so there is a result to read when nothing matches.
    return company.db()
        .scalar(QStringLiteral("select exists (select 1 from %1 where %2 = $1 and denumire = $2)")
                    .arg(tabelUnitate(company, unitate), coloanaParinte(unitate)),
                {idParinte, denumire})
        .toBool();
}

void stergeUnitate(const zv::core::Company &company, Unitate unitate, qint64 id)
{
    zv::db::Transaction tx(company.db());
    // The teams go first, so that none is left pointing to a department that is gone.
    if (unitate == Unitate::Compartiment)
        company.db().exec(QStringLiteral("delete from %1 where idcompartiment = $1").arg(tabelUnitate(company, Unitate::Formatie)), {id});
    company.db().exec(QStringLiteral("delete from %1 where id = $1").arg(tabelUnitate(company, unitate)), {id});
    tx.commit();
}

QList<MembruK> membriUnitate(const zv::core::Company &company, Unitate unitate, qint64 id)
{
    // The join drops employees without a pay row in the month. The three columns must stay in the
    // order of MembruK's fields, which are filled by position below.
    const zv::db::PgResult r = company.db().exec(
        QStringLiteral("select s.orelucrate, p.orepezi, s.tarifar from %1 p join %2 s on s.idpers = p.id"
                       " where p.%3 = $1 and s.luna = $2 and s.anul = $3 order by p.id")
            .arg(company.table(QStringLiteral("personal")), company.table(QStringLiteral("salarizare")),
                 unitate == Unitate::Compartiment ? QStringLiteral("idcompartiment") : QStringLiteral("idformatie")),
        {id, company.luna(), company.anul()});
    QList<MembruK> membri;
    for (int i = 0; i < r.rowCount(); ++i)
        membri.append({zecimal(r, i, 0), zecimal(r, i, 1), zecimal(r, i, 2)});
    return membri;
}

// One member with tarifar 2000, 160 hours, 8 hours per day and 21 working days: the norm is 168,
// the pay 320000 / 168 = 1904.76, so 1905 lei. With no members both sums stay 0 and both indices
// are none.
IndiceK calculK(const Decimal &oreManopera, const Decimal &valoareManopera, const QList<MembruK> &membri,
                const Decimal &zileLucratoare)
{
    IndiceK k;
    const Decimal zile = intreg(zileLucratoare);
    for (const MembruK &m : membri) {
        const Decimal ore = intreg(m.orelucrate);
        Decimal norma = zile * intreg(m.orepezi);
        // Zero working days or zero hours per day would divide by zero below. The test sees the
        // rounded factors: 0.5 hours per day goes to the even neighbour 0 and ends here too.
        if (norma.isZero())
            norma = Decimal(168);
        k.ore += ore.mantissa();  // a whole number: scale 0
        // Each member's pay is rounded before it is added, so L is a sum of whole lei and can
        // differ from the rounded total.
        k.lei += rotunjit((intreg(m.tarifar) * ore).divide(norma, 6));
    }
    k.kore = indice(oreManopera, k.ore);
    k.klei = indice(valoareManopera, k.lei);
    return k;
}

QList<KSalariat> indiciKLunii(const zv::core::Company &company)
{
    // Gives the SQL expression of a unit's K for the table alias `u`; coalesce makes a K not yet
    // computed count as 0.
    const auto kUnitate = [](const char *u) {
        return QStringLiteral("case when coalesce(%1.k, 0) <> 0 then coalesce(%1.kore, 0) else coalesce(%1.klei, 0) end").arg(QLatin1String(u));
    };
    // The outer joins find no team when the employee has none or when his `idformatie` points to a
    // deleted one, as stergeUnitate leaves it. The case then falls to the department, and to 0
    // when that is missing as well.
    const zv::db::PgResult r = company.db().exec(
        QStringLiteral("select s.id, case when f.id is not null then %6 when c.id is not null then %7 else 0 end"
                       " from %1 s join %2 p on p.id = s.idpers join %3 se on se.id = p.idsectie"
                       " left join %4 f on f.id = p.idformatie left join %5 c on c.id = p.idcompartiment"
                       " where s.luna = $1 and s.anul = $2 and se.tip > 0 order by s.id")
            .arg(company.table(QStringLiteral("salarizare")), company.table(QStringLiteral("personal")),
                 company.table(QStringLiteral("sectii")), tabelUnitate(company, Unitate::Formatie),
                 tabelUnitate(company, Unitate::Compartiment), kUnitate("f"), kUnitate("c")),
        {company.luna(), company.anul()});
    QList<KSalariat> rows;
    for (int i = 0; i < r.rowCount(); ++i)
        rows.append({r.text(i, 0).toLongLong(), zecimal(r, i, 1)});
    return rows;
}

int transferaK(const zv::core::Company &company, const std::function<void(int, int)> &pas)
{
    const QList<KSalariat> rows = indiciKLunii(company);
    const QString salarizare = company.table(QStringLiteral("salarizare"));
    int scrise = 0;
    zv::db::Transaction tx(company.db());
    for (int i = 0; i < rows.size(); ++i) {
        // A K of 0 leaves the row's `procrealizari` as it was; it is not overwritten with 0.
        if (!rows[i].k.isZero()) {
            company.db().exec(QStringLiteral("update %1 set procrealizari = $2 where id = $1").arg(salarizare),
                              {rows[i].idSalarizare, rows[i].k.toString()});
            ++scrise;
        }
        // Called for skipped rows too, so the progress reaches the full count, and while the
        // transaction is still open.
        if (pas)
            pas(i + 1, int(rows.size()));
    }
    tx.commit();
    return scrise;
}

} // namespace zv::personnel
