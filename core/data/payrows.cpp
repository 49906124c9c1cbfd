/*
 * Finds and creates the pay rows of the company's working month and names the employees whose card
 * amounts are stale. ensurePayRow() does the creating: in one transaction it locks the employee,
 * looks for the row and inserts it only when there is none. ensureCurrentPayRow() builds on it to
 * bring the open `tSalarizare` to the current employee's row. The lock holds back only callers
 * that also take it before they look.
 */
#include "payrows.h"

#include "company.h"
#include "lookup.h"
#include "tablecolumns.h"

#include <dataset.h>
#include <pgconnection.h>

namespace zv::core {

namespace {

// The counters and amounts a monthly pay row starts with, all 0.
const QStringList &payRowZeroColumns()
{
    // Each name here becomes a column of the insert with the value 0; a column left out gets the
    // table's own default.
    static const QStringList columns = {
        u"orelucrate"_qs, u"oreinvoire"_qs, u"orenemotivate"_qs, u"orenoapte"_qs, u"orestopproductie"_qs,
        u"zileco"_qs, u"zilecmu"_qs, u"zilecmbfunass"_qs, u"zilecmfambp"_qs, u"zileconeefectuat"_qs,
        u"zilecfs"_qs, u"tarifar"_qs, u"zilecmriscu"_qs, u"primabruta"_qs, u"primaneta"_qs, u"salariul13"_qs,
        u"salariul13net"_qs, u"diferente"_qs, u"avans"_qs, u"zi_avans"_qs, u"avansco"_qs, u"cardlichidare"_qs,
        u"cardavans"_qs, u"cardavansco"_qs, u"cardprime"_qs, u"cardsalariul13"_qs, u"sumaacord"_qs,
        u"numartichete"_qs, u"participarelaprofit"_qs, u"primaneimpozabila"_qs, u"ajutordeces"_qs,
        u"ajutorunitate"_qs, u"pensiiocupationale"_qs, u"diferentediurna"_qs, u"ziledelegatie"_qs,
        u"sumaco"_qs, u"suma_cmu"_qs, u"suma_cma"_qs, u"suma_cmr"_qs, u"salbrut"_qs, u"somaj"_qs, u"cas"_qs,
        u"cass"_qs, u"venitnet"_qs, u"deducere"_qs, u"venitdebaza"_qs, u"impozit"_qs, u"salnet"_qs,
        u"sporuri"_qs, u"retineri"_qs, u"restplata"_qs, u"seflucrat"_qs, u"salbaza"_qs, u"oresup1"_qs,
        u"oresup2"_qs, u"oresd"_qs, u"sumaoresuplimentare"_qs, u"sumaoresd"_qs, u"zilecmneplatit"_qs,
        u"zilecmfarasomaj"_qs, u"drepturibrute"_qs, u"zilenel"_qs, u"cassperantd"_qs, u"cassperantv"_qs,
        u"suma_cmru"_qs, u"stimulente"_qs, u"debit_impozit"_qs, u"stimulente_sanatate"_qs,
        u"stimulente_impozit"_qs, u"stimulente_nete"_qs, u"penalizari_procent"_qs, u"penalizari_suma"_qs,
        u"normalunii"_qs,
    };
    return columns;
}

std::optional<qlonglong> findPayRowIn(const Company &company, qlonglong idpers)
{
    // Should the month have several rows for the employee, the one with the lowest `id` is taken,
    // so repeated calls agree. The table name is put into the text because SQL cannot bind an
    // identifier as a parameter.
    const QVariant v = company.db().scalar(
        QStringLiteral("select id from %1 where idpers = $1 and luna = $2 and anul = $3 order by id limit 1")
            .arg(company.table(u"salarizare"_qs)),
        {idpers, company.luna(), company.anul()});
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return v.toLongLong();
}

// Inserts a pay row of `idpers` for the working month with `zeroColumns` 0, inside the caller's
// transaction; returns its `id`.
qlonglong insertMonthlyPayRow(const Company &company, qlonglong idpers, const QStringList &zeroColumns)
{
    zv::db::PgConnection &db = company.db();
    QStringList cols = {u"idpers"_qs, u"luna"_qs, u"anul"_qs};
    // `cols` and `vals` must grow together. With zero columns a and b the lists read idpers, luna,
    // anul, a, b and $1, $2, $3, 0, 0.
    QStringList vals = {u"$1"_qs, u"$2"_qs, u"$3"_qs};
    for (const QString &c : zeroColumns) {
        cols.append(db.quoteIdentifier(c));
        vals.append(u"0"_qs);
    }
    const zv::db::PgResult r =
        db.exec(QStringLiteral("insert into %1 (%2) values (%3) returning id")
                    .arg(company.table(u"salarizare"_qs), cols.join(u", "), vals.join(u", ")),
                {idpers, company.luna(), company.anul()});
    return r.text(0, 0).toLongLong();
}

} // namespace

void lockPayRows(const Company &company, qlonglong idpers)
{
    // The lock has two 32-bit keys, a hash of the company's table name and the employee, so
    // employees of one company do not wait for each other. PostgreSQL frees it when the
    // transaction ends; called outside a transaction, it would be gone as soon as the statement is
    // done.
    company.db().exec(QStringLiteral("select pg_advisory_xact_lock(hashtext($1), $2::integer)"),
                      {company.schema() + QStringLiteral(".salarizare"), idpers});
}

QString payRowsQueryText(int sortareSelectie)
{
    // Both tables have an `id`, so the pay row's is selected again as `idsal` to tell them apart.
    // The schema, year and month are placeholders replaced as text, while `:idsectie` stays a
    // parameter.
    return QStringLiteral("select *, dud.id as idsal from :schema.personal as pers, :schema.salarizare as dud where "
                          "(dud.idpers  = pers.id and dud.anul = :anul_curent and dud.luna = :luna_curenta and "
                          "idsectie=:idsectie) order by ") +
           (sortareSelectie != 0 ? QStringLiteral(" ordine") : QStringLiteral(" nume, prenume"));
}

// Takes no lock, so an empty answer may be outdated at once; to add a missing row use
// ensurePayRow().
std::optional<qlonglong> findPayRow(const Company &company, qlonglong idpers)
{
    return findPayRowIn(company, idpers);
}

qlonglong ensurePayRow(const Company &company, qlonglong idpers, bool *created)
{
    zv::db::Transaction tx(company.db());
    // The lock must come before the look-up. Otherwise two callers could both find nothing and
    // both insert; this way the second waits for the first one's commit and then finds its row.
    lockPayRows(company, idpers);
    std::optional<qlonglong> id = findPayRowIn(company, idpers);
    const bool make = !id.has_value();
    if (make)
        id = insertMonthlyPayRow(company, idpers, payRowZeroColumns());
    tx.commit();
    if (created)
        *created = make;
    return *id;
}

QStringList staleCardNames(const Company &c, std::optional<qlonglong> idpers)
{
    // `distinct` folds several accounts of one employee into one name, while `p.id` keeps two
    // employees of the same name apart. A null $3 switches the employee filter off.
    const zv::db::PgResult r = c.db().exec(
        QStringLiteral("select distinct p.nume, coalesce(p.prenume, ''), p.id from %1 cb join %2 p on p.id = cb.idpers"
                       " where cb.luna = $1 and cb.anul = $2 and cb.sume_vechi and ($3::integer is null or cb.idpers = $3)"
                       " order by 1, 2, 3")
            .arg(c.table(QStringLiteral("conturilabanci")), c.table(QStringLiteral("personal"))),
        {c.luna(), c.anul(), idpers ? QVariant(*idpers) : QVariant()});
    QStringList nume;
    for (int i = 0; i < r.rowCount(); ++i)
        nume << (r.text(i, 0) + QLatin1Char(' ') + r.text(i, 1)).trimmed();
    return nume;
}

QString staleCardMessage(const QStringList &nume)
{
    const int arata = 10;
    QString lista = QStringList(nume.mid(0, arata)).join(QStringLiteral(", "));
    // With 12 names, ten are listed and " si inca 2" follows; with exactly ten nothing is added.
    if (nume.size() > arata)
        lista += QStringLiteral(" si inca %1").arg(nume.size() - arata);
    return QStringLiteral("Salarizarea s-a modificat dupa transferul pe card: sumele pe card ale lunii nu mai corespund "
                          "statului de plata pentru %1. Refaceti transferul pe card (Carduri, Transfer/Anulare sume).")
        .arg(lista);
}

void fillPayRowEmptyColumns(const Company &company, qlonglong id)
{
    fillEmptyColumns(company, u"salarizare"_qs, id, false);
}

static bool locatePayRow(zv::data::DataSet &payRows, const Company &company, qlonglong idpers)
{
    // The month and year belong to the key because an employee has a pay row for each month.
    return payRows.locate(QStringLiteral("idpers;luna;anul"), {idpers, company.luna(), company.anul()},
                          zv::data::LocateOption::CaseInsensitive);
}

void ensureCurrentPayRow(const QObject &dataModule, const Company &company)
{
    zv::data::DataSet &p = dataSet(dataModule, QStringLiteral("tPersonal"));
    zv::data::DataSet &s = dataSet(dataModule, QStringLiteral("tSalarizare"));
    // Without a current employee, or with one that has no id, there is nobody to make a row for.
    if (p.isEmpty() || p[QStringLiteral("id")].isNull())
        return;
    const qlonglong idpers = p[QStringLiteral("id")].asLargeInt();
    // When the open dataset already holds the row, moving to it is enough and no insert is tried.
    if (s.isActive() && locatePayRow(s, company, idpers))
        return;
    ensurePayRow(company, idpers);
    if (s.isActive()) {
        // ensurePayRow() works directly on the server, so the open dataset must be read again
        // before the row can be located. While it is closed, the row is still made but nothing is
        // moved.
        s.refresh();
        locatePayRow(s, company, idpers);
    }
}

QList<PayRowFollowUp> payRowFollowUps(const QString &activeForm)
{
    if (activeForm == u"TfPersonalDrepturiBanesti")
        return {PayRowFollowUp::ReopenEntitlements};
    if (activeForm == u"TfPersoanaRetineri")
        return {PayRowFollowUp::ReopenDeductions};
    if (activeForm == u"TfPontajSalarizare")
        return {PayRowFollowUp::FollowInTimesheet};
    // Another form in front, or an empty name, calls for no follow-up.
    return {};
}

} // namespace zv::core
