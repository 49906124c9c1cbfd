/*
 * Builds the SQL texts of the printed reports and runs the small reads that go with them. The text
 * builders splice in only identifiers and fixed pieces and leave the values as named parameters
 * for whoever opens the dataset. The reads either run at once on the connection with positional
 * parameters or borrow `dm.qManevra` or `dm.qManevra2` and put them back. Functions taking `Tdm`
 * get their schema through `SchemaCitata`; most of those taking a schema expect it already quoted
 * that way.
 */
#include "interogari.h"

#include "liniidetalii.h"
#include "pastrare.h"

#include <company.h>
#include <udm.h>

#include <pgarray.h>
#include <pgconnection.h>
#include <pgresult.h>
#include <sqltext.h>

#include <QRegularExpression>
#include <QStringList>

#include <stdexcept>

using zv::rtl::Decimal;

namespace zv::reports {

QString TablouIduri(const QList<int> &ids)
{
    return zv::db::integerArray(ids);
}

QString SchemaCitata(Tdm &dm)
{
    // A schema name cannot be bound as a parameter, so it ends up inside the statement text. The
    // check therefore runs on the bare name, before the quotes go on and before a statement is
    // built from it.
    const QString s = dm.schema.endsWith(QLatin1Char('.')) ? dm.schema.chopped(1) : QString();
    if (!zv::core::isCompanySchemaName(s))
        throw std::invalid_argument("Schema firmei deschise nu este o schema de firma.");
    return QLatin1Char('"') + s + QLatin1Char('"');
}

QString CentralizatorPuncteLucruSql(Tdm &dm)
{
    const QString schema = SchemaCitata(dm);
    // `limit 0` brings back no rows but still describes the columns, which is all that is needed
    // here; the month and year only complete the call.
    const zv::db::PgResult r =
        dm.db.exec(QStringLiteral("select * from %1.calcul_centralizator(1, 2000, false, 0) limit 0").arg(schema), {});
    QStringList coloane;
    for (int i = 0; i < r.columnCount(); ++i) {
        const QString n = r.columnName(i);
        // The identifying columns make no sense summed, and a name that is not a plain identifier
        // cannot be spliced in unquoted. Whatever remains goes into `sum`, so a text column added
        // to the function must be excluded here too or the statement fails.
        if (n == QLatin1String("idsectie") || n == QLatin1String("idpers") || n == QLatin1String("marca") ||
            n == QLatin1String("nume") || !zv::data::isPlainIdentifier(n))
            continue;
        coloane << QStringLiteral("sum(c.%1) as %1").arg(n);
    }
    // Grouping by the work point's id keeps two points of the same name on separate rows. The
    // inner joins leave out sections that have no work point.
    return QStringLiteral("select min(pl.denumire)::varchar as nume, %1 from %2.calcul_centralizator(:luna, :anul, false, 0) c "
                          "join %2.sectii s on s.id = c.idsectie join %2.punctelucru pl on pl.id = s.id_punctlucru "
                          "group by pl.id order by 1")
        .arg(coloane.join(QStringLiteral(", ")), schema);
}

QString ListaPlataSql(Tdm &dm, int tipsalarizare)
{
    const QString s = SchemaCitata(dm);
    // The coalesce makes an empty card amount count like 0, so only a real card payment takes an
    // employee off this list.
    if (tipsalarizare == 3)
        return QStringLiteral(
                   "select p.idsectie, p.nume, p.prenume, p.cnp, p.functia, z.restplata from %1.salarizare z "
                   "join %1.personal p on p.id = z.idpers join %1.sectii x on x.id = p.idsectie "
                   "where z.luna = :luna and z.anul = :anul and not exists (select 1 from %1.conturilabanci c "
                   "where c.idpers = z.idpers and c.luna = :luna and c.anul = :anul and coalesce(c.sumalichidare, 0) <> 0) "
                   "order by p.idsectie, p.nume, p.prenume")
            .arg(s);
    // Card rows are summed per employee before the join, so several accounts do not repeat the
    // employee. Amounts of 300 and 200 are compared as 500 with `restplata_cu_card`, and the
    // employee is listed only if the two differ.
    return QStringLiteral(
               "select c.idsectie, c.nume, c.prenume, c.cnp, c.functia, c.restplata from %1.calcul_stat(0, :luna, :anul, 0, 0, 1) c "
               "left join (select k.idpers, sum(k.sumalichidare) as card from %1.conturilabanci k where k.luna = :luna "
               "and k.anul = :anul group by k.idpers) k on k.idpers = c.idpers "
               "where c.idsectie = any(cast(:sectii as integer[])) and (k.idpers is null or k.card is null "
               "or k.card <> c.restplata_cu_card) order by c.idsectie, c.nume, c.prenume")
        .arg(s);
}

QString SqlCentralizatorLuna(const QString &schema)
{
    return QStringLiteral("select * from %1.calcul_centralizator(:luna, :anul, :functie, 0)").arg(schema);
}

QString SqlDoarAngajatii(const QString &text)
{
    // The text becomes a subquery, so it must return an `idpers` column and carry no closing
    // semicolon. Its own parameters stay in place and must still be bound, together with
    // `:angajati`.
    return QStringLiteral("select * from (%1) c where c.idpers = any(cast(:angajati as integer[]))").arg(text);
}

QString SqlCentralizatorSectii(const QString &schema)
{
    return QStringLiteral("select * from %1.calcul_centralizator(:luna, :anul, false, 0) where idsectie = "
                          "any(cast(:sectii as integer[]))")
        .arg(schema);
}

QString SqlDesfasuratorSporuriSectii(const QString &schema)
{
    return QStringLiteral("select * from %1.calcul_desfasurator_sporuri(:luna, :anul, false) where idsectie = "
                          "any(cast(:sectii as integer[]))")
        .arg(schema);
}

QString SqlBorderouRetineri(const QString &schema, FiltruBorderou filtru)
{
    // `with ordinality` numbers the rows as the function returns them; without that number,
    // sorting by section would lose their order inside each section. The number also appears among
    // the columns of `b.*`.
    QString sql = QStringLiteral("select b.* from %1.calcul_borderou_retinere(:luna, :anul, :idretinere, :functie, :proportie) "
                                 "with ordinality b")
                      .arg(schema);
    if (filtru == FiltruBorderou::Sectii)
        sql += QStringLiteral(" where b.idsectie = any(cast(:sectii as integer[]))");
    else if (filtru == FiltruBorderou::PunctLucru)
        sql += QStringLiteral(" join %1.sectii s on s.id = b.idsectie and s.id_punctlucru = :id_punctlucru").arg(schema);
    return sql + QStringLiteral(" order by b.idsectie, b.ordinality");
}

QString SqlFluturasiKerlado(const QString &schema)
{
    return QStringLiteral("select * from %1.prepare_fluturasi_kerlado(:luna, :anul, :idsectie, :ordonare)").arg(schema);
}

QString SqlStatSectie(const QString &schema)
{
    return QStringLiteral("select * from %1.calcul_stat(:idsectie, :luna, :anul, 0, :ordonare, 1)").arg(schema);
}

QString SqlStatSectiiDin(const QString &text)
{
    // Matches the call only when month and year are already written as numbers while `:idsectie`
    // and `:ordonare` are still parameters. The spacing is part of the pattern, so the argument
    // layout of `SqlStatSectie` cannot change without changing this too.
    static const QRegularExpression apel(
        QStringLiteral(R"(\bcalcul_stat\(:idsectie, ([0-9]+), ([0-9]+), 0, :ordonare, 1\))"));
    const QRegularExpressionMatch m = apel.match(text);
    // A second call is refused as well: replacing only the first would leave an `:idsectie` in the
    // text that a read over several sections has no value for.
    if (!m.hasMatch() || apel.match(text, m.capturedEnd()).hasMatch())
        return {};
    QString out = text;
    // Only the call itself is replaced, so the schema before it and any wrapping around it
    // survive. `calcul_stat(:idsectie, 3, 2024, 0, :ordonare, 1)` becomes
    // `calcul_stat_sectii(cast(:sectii as integer[]), 3, 2024, :ordonare)`.
    out.replace(m.capturedStart(), m.capturedLength(),
                QStringLiteral("calcul_stat_sectii(cast(:sectii as integer[]), %1, %2, :ordonare)").arg(m.captured(1), m.captured(2)));
    return out;
}

QString SqlSporuriRanduri(const QString &schema)
{
    // `unnest` pairs the arrays by position, so element 2 of each describes sheet row 2. They must
    // have equal lengths, since PostgreSQL pads shorter ones with nulls. A row for which the
    // function returns nothing disappears in the cross join, so results must be matched by
    // `nr_rand` and not by counting.
    return QStringLiteral(
               "select a.nr_rand, s.* from unnest(cast(:idpers as integer[]), cast(:ore as numeric[]), "
               "cast(:orepezi as numeric[]), cast(:tarifar as numeric[]), cast(:tipcadru as integer[]), "
               "cast(:sumaacord as numeric[])) with ordinality a(idpers, ore, orepezi, tarifar, tipcadru, sumaacord, nr_rand) "
               "cross join lateral %1.calcul_sporuri(a.idpers, cast(:luna as integer), cast(:anul as integer), a.ore, "
               "a.orepezi, a.tarifar, a.tipcadru, a.sumaacord) with ordinality s order by a.nr_rand, s.ordinality")
        .arg(schema);
}

QString SqlRetineriRanduri(const QString &schema)
{
    // The arrays pair up as in `SqlSporuriRanduri`, and sheet rows without deductions likewise
    // leave gaps in `nr_rand`. The last three arguments are the same fixed ones `SqlRetineriFisa`
    // passes, so both must change together to keep giving the same lines.
    return QStringLiteral(
               "select a.nr_rand, r.* from unnest(cast(:idpers as integer[]), cast(:net as numeric[]), "
               "cast(:tarifar as numeric[]), cast(:salbaza as numeric[]), cast(:salbrut as numeric[]), "
               "cast(:salnet as numeric[])) with ordinality a(idpers, net, tarifar, salbaza, salbrut, salnet, nr_rand) "
               "cross join lateral %1.calcul_retineri(a.idpers, cast(:luna as integer), cast(:anul as integer), a.net, "
               "a.tarifar, a.salbaza, a.salbrut, a.salnet, 0, true, false) with ordinality r order by a.nr_rand, r.ordinality")
        .arg(schema);
}

QString StatPrimeDinSalarizareSql(Tdm &dm)
{
    // The comparison with 0 also drops rows whose gross bonus is null. Sorting last by id keeps
    // namesakes in a stable order.
    return QStringLiteral(
               "select p.id as idpers, p.idsectie, p.nume, p.prenume, p.marca, p.functia, s.primabruta as prima, s.prima_somaj, "
               "s.prima_cas, s.prima_sanatate, s.prima_impozit, s.primaneta as prima_nete, cast(0 as numeric) as prima_card "
               "from %1.personal p join %1.salarizare s on s.idpers = p.id "
               "where s.luna = :luna and s.anul = :anul and p.idsectie = :idsectie and s.primabruta > 0 "
               "order by p.nume, p.prenume, p.id")
        .arg(SchemaCitata(dm));
}

QString CentralizatorPrimeDinSalarizareSql(Tdm &dm)
{
    // Rows are grouped by the section's name and not its id, so two sections with the same name
    // come out as one line.
    return QStringLiteral(
               "select se.denumire, sum(cast(s.primabruta as numeric)) as prima, sum(cast(s.prima_somaj as numeric)) as prima_somaj, "
               "sum(cast(s.prima_cas as numeric)) as prima_cas, sum(cast(s.prima_sanatate as numeric)) as prima_sanatate, "
               "sum(cast(s.prima_impozit as numeric)) as prima_impozit, sum(cast(s.primaneta as numeric)) as prima_nete, "
               "cast(0 as numeric) as prima_card "
               "from %1.personal p join %1.salarizare s on s.idpers = p.id join %1.sectii se on se.id = p.idsectie "
               "where s.luna = :luna and s.anul = :anul and s.primabruta > 0 group by se.denumire order by se.denumire")
        .arg(SchemaCitata(dm));
}

QString SqlStatPrimeVacanta(const QString &schema, bool transferNet)
{
    return QStringLiteral("select * from %1.calcul_stat_suma(:idsectie, :luna, :anul, 8, %2, 0, 0, 0)")
        .arg(schema, transferNet ? QStringLiteral("1") : QStringLiteral("0"));
}

QString SqlTotalBrutCentralizator(const QString &schema, bool prime)
{
    // Both texts name their column `total`, so `TotalBrutSumeSeparate` can read either. With
    // nothing to add, the sum still returns one row, holding null.
    const QString sql = prime
        ? QStringLiteral("select sum(prima) as total from %1.calcul_centralizator_prime(:luna, :anul, 0, 0, 0)")
        : QStringLiteral("select sum(stimulente) as total from %1.calcul_centralizator_stimulente(:luna, :anul)");
    return sql.arg(schema);
}

QString SqlSporuriDiferenta(const QString &schema)
{
    // The quotes are added here and in the two builders below, so they need the bare name; a
    // result of `SchemaCitata` would be quoted twice.
    return QStringLiteral("select * from \"%1\".calcul_sporuri_diferenta(:idpers, :luna, :anul, :orelucrate, "
                          ":orepezi, :tarifar, :tipcadru, :schema)")
        .arg(schema);
}

QString SqlSporuriFisa(const QString &schema)
{
    return QStringLiteral("select denumire, procent, sumastat from \"%1\".calcul_sporuri(:idpers, :luna, :anul, "
                          ":orelucrate, :orepezi, :tarifar, :tipcadru, :sumaacord)")
        .arg(schema);
}

QString SqlRetineriFisa(const QString &schema)
{
    return QStringLiteral("select denumire, procent, sumastat from \"%1\".calcul_retineri(:idpers, :luna, :anul, "
                          ":net, :tarifar, :salbaza, :salbrut, :salnet, 0, true, false)")
        .arg(schema);
}

QHash<qlonglong, PersoanaSemnatar> CitestePersoane(const zv::core::Company &company, const QList<qlonglong> &ids)
{
    const zv::db::PgResult p = company.db().exec(
        QStringLiteral("select id, functia, nume, prenume from %1 where id = any($1::integer[])").arg(company.table(QStringLiteral("personal"))),
        {zv::db::integerArray(ids)});
    QHash<qlonglong, PersoanaSemnatar> persoane;
    // The rows come back in no set order, so each person is filed under the id. The braces fill
    // `PersoanaSemnatar` by position, which ties the column order of the select to its fields.
    for (int i = 0; i < p.rowCount(); ++i)
        persoane.insert(p.text(i, 0).toLongLong(), {p.text(i, 1), p.text(i, 2), p.text(i, 3)});
    return persoane;
}

QList<TotalRetinere> TotaluriRetineriSectie(Tdm &dm, int sectie)
{
    const zv::db::PgResult r = dm.db.exec(
        QStringLiteral("select r.idretinere, min(r.denumireretinere), sum(r.sumastat), bool_or(coalesce(r.edesindicat, false)) "
                       "from %1.retineri_salarii r where r.luna = $1 and r.anul = $2 and r.idsectie = $3 "
                       "group by r.idretinere order by 2, 1")
            .arg(SchemaCitata(dm)),
        {dm.luna, dm.anul, sectie});
    QList<TotalRetinere> out;
    // The sum is null when every amount of the type is null and is then read as 0. PostgreSQL
    // sends a true boolean as the text `t`.
    for (int i = 0; i < r.rowCount(); ++i)
        out.append({r.text(i, 0).toInt(), r.text(i, 1), Decimal::fromString(r.isNull(i, 2) ? QStringLiteral("0") : r.text(i, 2)),
                    r.text(i, 3) == QLatin1String("t")});
    return out;
}

QList<SumaBanca> SumeCardSectie(Tdm &dm, int sectie)
{
    const zv::db::PgResult r = dm.db.exec(
        QStringLiteral("select b.denumire, (select coalesce(sum(c.sumalichidare), 0) from %1.conturilabanci c "
                       "join %1.personal p on p.id = c.idpers where c.idbanca = b.id and c.luna = $1 and c.anul = $2 "
                       "and p.idsectie = $3) from %1.banci b order by b.id limit 3")
            .arg(SchemaCitata(dm)),
        {dm.luna, dm.anul, sectie});
    QList<SumaBanca> out;
    for (int i = 0; i < r.rowCount(); ++i)
        out.append({r.text(i, 0), Decimal::fromString(r.text(i, 1))});
    return out;
}

QString DenumireSindicat(Tdm &dm, const QVariant &id)
{
    const zv::db::PgResult r = dm.db.exec(
        QStringLiteral("select t.denumire from %1.retineri t where t.edesindicat and t.id in (select pr.idretinere from "
                       "%1.persoaneretineri pr where pr.idpers = $1 and pr.anul = $2 and pr.luna = $3) order by t.id limit 1")
            .arg(SchemaCitata(dm)),
        {id, dm.anul, dm.luna});
    return r.rowCount() ? r.text(0, 0) : QString();
}

int NumarDependenti(Tdm &dm, const QVariant &id)
{
    // No month is involved: the count reflects the dependants as currently recorded. Rows where
    // the flag is null are not counted.
    return dm.db
        .scalar(QStringLiteral("select count(co.id) from %1.coasigurati co where co.idpers = $1 and co.esteinintretinere")
                    .arg(SchemaCitata(dm)),
                {id})
        .toInt();
}

QString ListaPersonalSql(Tdm &dm)
{
    // The array position is the first sort key: `{7,3}` gives all of section 7, then all of
    // section 3. A section listed twice appears twice.
    return QStringLiteral("select c.* from unnest(cast(:sectii as integer[])) with ordinality as u(id, nr) "
                          "cross join lateral %1.calcul_stat(u.id, :luna, :anul, 0, :ordonare, 1) with ordinality as c "
                          "order by u.nr, c.ordinality")
        .arg(SchemaCitata(dm));
}

QString AngajatiPlecatiSql(Tdm &dm)
{
    const QString s = SchemaCitata(dm);
    // The parentheses let each half keep its own `order by`. For March `angajat` is 3 for the
    // hired and 2 for the gone; for January the gone get 0. Someone hired and gone in the same
    // month appears in both halves. The left join keeps employees without a matching function.
    return QStringLiteral("(select p.nume, p.prenume, f.denumire, s.denumire as sectie, p.dataangajarii, null::date as dataplecarii, "
                          "cast(:luna as integer) as angajat from %1.personal as p left join %1.functii as f on f.id = p.id_functie "
                          "join %1.sectii as s on s.id = p.idsectie "
                          "where extract(month from p.dataangajarii) = :luna and extract(year from p.dataangajarii) = :anul "
                          "order by p.nume) "
                          "union all "
                          "(select p.nume, p.prenume, f.denumire, s.denumire as sectie, null::date as dataangajarii, p.dataplecarii, "
                          "cast(:luna as integer) - 1 as angajat from %1.personal as p left join %1.functii as f on f.id = p.id_functie "
                          "join %1.sectii as s on s.id = p.idsectie "
                          "where extract(month from p.dataplecarii) = :luna and extract(year from p.dataplecarii) = :anul "
                          "order by p.nume)")
        .arg(s);
}

QString SporuriModificateSql(Tdm &dm)
{
    const QString s = SchemaCitata(dm);
    // A bonus missing the month before makes the `<>` comparison null, so the `not in` test is
    // what catches new ones. The percentage subquery must find at most one row per employee, bonus
    // and month, or PostgreSQL raises an error. A bonus that was dropped is not listed. The
    // earlier month has its own year, so January can be compared with the December before it.
    return QStringLiteral("select s.denumire, p.marca, p.nume, p.prenume, ps.procent, p.functia "
                          "from %1.personal as p, %1.persoanesporuri as ps, %1.sectii as s "
                          "where p.id = ps.idpers and p.idsectie = s.id and ps.idspor = :idspor and ps.luna = :luna "
                          "and ps.anul = :anul and (ps.procent <> (select x.procent from %1.persoanesporuri x "
                          "where x.idpers = p.id and x.idspor = :idspor and x.luna = :lunap and x.anul = :anulp) "
                          "or :idspor not in (select y.idspor from %1.persoanesporuri y where y.idpers = p.id "
                          "and y.luna = :lunap and y.anul = :anulp)) order by s.denumire")
        .arg(s);
}

QString SqlBanci(const QString &schema)
{
    return QStringLiteral("select denumire from %1.banci order by id").arg(schema);
}

QString SqlStatPrimeSectie(const QString &schema, bool doarAngajatii)
{
    QString sql = QStringLiteral("select * from %1.calcul_stat_suma(:idsectie, :luna, :anul, 0, 0, 0, 0, 0)").arg(schema);
    // The filter can simply be appended because the text above has no `where` of its own.
    if (doarAngajatii)
        sql += QStringLiteral(" where idpers = any(cast(:angajati as integer[]))");
    return sql;
}

QString SqlStatDiferente(const QString &schema)
{
    // The compared schema is an ordinary bound value handed to the function; only the open
    // company's schema is part of the text.
    return QStringLiteral("select * from %1.calcul_stat_diferente(:idsectie, :luna, :anul, :schema)").arg(schema);
}

qint64 TotalBrutSumeSeparate(Tdm &dm, bool prime)
{
    // Taken before the dataset is touched, so that what it puts back at the end of the function is
    // the caller's statement. The dataset is closed and reopened here, so a caller must not be
    // walking `dm.qManevra` at the time.
    QueryPastrata manevra(dm.qManevra);
    dm.qManevra.close();
    dm.qManevra.setSql(SqlTotalBrutCentralizator(SchemaCitata(dm), prime));
    dm.qManevra.setParam(QStringLiteral("luna"), dm.luna);
    dm.qManevra.setParam(QStringLiteral("anul"), dm.anul);
    dm.qManevra.open();
    const qint64 total = dm.qManevra.isEmpty() ? 0 : CaIntreg(dm.qManevra[QStringLiteral("total")].asDecimal());
    dm.qManevra.close();
    return total;
}

QStringList PrimeleBanci(Tdm &dm, int cate)
{
    QStringList banci;
    // Works on `qManevra2`, which leaves a report's rows open in `qManevra` undisturbed.
    QueryPastrata pastrat(dm.qManevra2);
    dm.qManevra2.close();
    dm.qManevra2.setSql(SqlBanci(SchemaCitata(dm)));
    dm.qManevra2.open();
    // Stops at whichever comes first, the last bank or `cate` names, so the list can be shorter
    // than asked and callers must check its size before indexing.
    for (dm.qManevra2.first(); !dm.qManevra2.eof() && banci.size() < cate; dm.qManevra2.next())
        banci << dm.qManevra2[QStringLiteral("denumire")].asString();
    dm.qManevra2.close();
    return banci;
}

} // namespace zv::reports
