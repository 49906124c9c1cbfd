#include "employees.h"

#include <company.h>
#include <tablecolumns.h>

#include <dberror.h>
#include <pgconnection.h>

#include <QSet>

#include <stdexcept>

namespace zv::personnel {

using namespace zv::core;

namespace {

// The counters and amounts a monthly pay row starts with, all 0.
const QStringList &payRowZeroColumns()
{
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

QSet<QString> columnNames(const Company &company, const QString &table)
{
    QSet<QString> names;
    for (const TableColumn &c : tableColumns(company, table))
        names.insert(c.name);
    return names;
}

void requireColumns(const QSet<QString> &known, const QVariantMap &values, const QString &table)
{
    for (auto it = values.begin(); it != values.end(); ++it)
        if (!known.contains(it.key()))
            throw std::invalid_argument(QStringLiteral("%1 has no column %2").arg(table, it.key()).toStdString());
}

QString personnelNumbersKey(const Company &company)
{
    return company.schema() + QStringLiteral(".personal.marca");
}

// Personnel numbers are handed out one at a time per company.
void lockPersonnelNumbers(const Company &company)
{
    company.db().exec(QStringLiteral("select pg_advisory_xact_lock(hashtext($1))"), {personnelNumbersKey(company)});
}

void lockPayRows(const Company &company, qlonglong idpers)
{
    company.db().exec(QStringLiteral("select pg_advisory_xact_lock(hashtext($1), $2::integer)"),
                      {company.schema() + QStringLiteral(".salarizare"), idpers});
}

qlonglong insertMonthlyPayRow(const Company &company, qlonglong idpers, const QStringList &zeroColumns,
                              const QStringList &falseColumns)
{
    zv::db::PgConnection &db = company.db();
    QStringList cols = {u"idpers"_qs, u"luna"_qs, u"anul"_qs};
    QStringList vals = {u"$1"_qs, u"$2"_qs, u"$3"_qs};
    for (const QString &c : zeroColumns) {
        cols.append(db.quoteIdentifier(c));
        vals.append(u"0"_qs);
    }
    for (const QString &c : falseColumns) {
        cols.append(db.quoteIdentifier(c));
        vals.append(u"false"_qs);
    }
    const zv::db::PgResult r =
        db.exec(QStringLiteral("insert into %1 (%2) values (%3) returning id")
                    .arg(company.table(u"salarizare"_qs), cols.join(u", "), vals.join(u", ")),
                {idpers, company.luna(), company.anul()});
    return r.text(0, 0).toLongLong();
}

std::optional<qlonglong> findPayRowIn(const Company &company, qlonglong idpers)
{
    const QVariant v = company.db().scalar(
        QStringLiteral("select id from %1 where idpers = $1 and luna = $2 and anul = $3 order by id limit 1")
            .arg(company.table(u"salarizare"_qs)),
        {idpers, company.luna(), company.anul()});
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return v.toLongLong();
}

} // namespace

QVariantMap newEmployeeDefaults()
{
    QVariantMap v;
    for (const char *c : {"orepezi", "orenormale"})
        v.insert(QString::fromLatin1(c), 8);
    for (const char *c : {"grupamunca", "tipcadru"})
        v.insert(QString::fromLatin1(c), 3);
    v.insert(u"tasca"_qs, 1);
    for (const char *c : {"arefunctiedebaza", "platestesomaj", "platestecas", "platestecass", "platesteimpozit",
                          "sedepuneff", "plateste_cci", "plateste_garantare", "plateste_fambp"})
        v.insert(QString::fromLatin1(c), true);
    for (const char *c : {"pensionar", "efunctionarpublic", "engleza", "franceza", "germana", "italiana", "rusa",
                          "permisa", "permisb", "permisc", "permisd", "permise", "starecivila", "handicapat",
                          "angajatperioadadeterminata", "angajatextern", "tarifarlamedie", "inacord",
                          "bonus_dublu", "norma_inegala"})
        v.insert(QString::fromLatin1(c), false);
    return v;
}

QString nextMarca(const Company &company)
{
    // Never fails, so it may run inside a transaction: a number that is not all digits
    // shows as `alldigits` false instead of a failing cast.
    const zv::db::PgResult r = company.db().exec(
        QStringLiteral("select bool_and(m ~ '^[0-9]{1,18}$') as alldigits,"
                       " max(case when m ~ '^[0-9]{1,18}$' then m::numeric end) as greatest"
                       " from (select trim(marca) as m from %1 where trim(coalesce(marca, '')) <> '') as numbers")
            .arg(company.table(u"personal"_qs)));
    if (r.rowCount() == 0 || r.isNull(0, 0) || r.text(0, 0) != u"t" || r.isNull(0, 1))
        return {};
    bool ok = false;
    const qlonglong greatest = r.text(0, 1).toLongLong(&ok);
    if (!ok || greatest > 2147483646)
        return {};
    return QString::number(greatest + 1);
}

void PersonnelNumbersLock::hold(const Company &company)
{
    if (m_db)
        return;
    const QString key = personnelNumbersKey(company);
    company.db().exec(QStringLiteral("select pg_advisory_lock(hashtext($1))"), {key});
    m_db = &company.db();
    m_key = key;
}

void PersonnelNumbersLock::release()
{
    if (!m_db)
        return;
    zv::db::PgConnection *db = m_db;
    m_db = nullptr;
    try {
        db->exec(QStringLiteral("select pg_advisory_unlock(hashtext($1))"), {m_key});
    } catch (const zv::db::DbError &) {
        // a lost connection has given the lock back with its session
    }
}

NewEmployee insertEmployee(const Company &company, const QVariantMap &values, bool renumber)
{
    zv::db::PgConnection &db = company.db();
    const QSet<QString> personal = columnNames(company, u"personal"_qs);
    QVariantMap row = values;
    row.remove(u"id"_qs);
    requireColumns(personal, row, u"personal"_qs);

    zv::db::Transaction tx(db);
    lockPersonnelNumbers(company);
    if (renumber) {
        const QString marca = nextMarca(company);
        if (!marca.isEmpty())
            row.insert(u"marca"_qs, marca);
    }

    QStringList cols;
    QStringList marks;
    QVariantList params;
    for (auto it = row.begin(); it != row.end(); ++it) {
        cols.append(db.quoteIdentifier(it.key()));
        params.append(it.value());
        marks.append(QStringLiteral("$%1").arg(params.size()));
    }
    const QString target = company.table(u"personal"_qs);
    const zv::db::PgResult r =
        cols.isEmpty() ? db.exec(QStringLiteral("insert into %1 default values returning id, marca").arg(target))
                       : db.exec(QStringLiteral("insert into %1 (%2) values (%3) returning id, marca")
                                     .arg(target, cols.join(u", "), marks.join(u", ")),
                                 params);
    NewEmployee created;
    created.id = r.text(0, 0).toLongLong();
    created.marca = r.text(0, 1);

    // Every amount and count of the new pay row is 0.
    QStringList zero;
    QStringList falseFlags;
    for (const TableColumn &c : tableColumns(company, u"salarizare"_qs)) {
        if (c.name == u"id" || c.name == u"idpers" || c.name == u"luna" || c.name == u"anul")
            continue;
        if (c.kind == ColumnKind::Number && !c.name.contains(u"id"))
            zero.append(c.name);
        else if (c.name == u"profesorconsultant")
            falseFlags.append(c.name);
    }
    created.payRowId = insertMonthlyPayRow(company, created.id, zero, falseFlags);
    created.baseRowId = db.exec(QStringLiteral("insert into %1 (idpers) values ($1) returning id")
                                    .arg(company.table(u"bazacalcul"_qs)),
                                {created.id})
                            .text(0, 0)
                            .toLongLong();
    tx.commit();
    fillEmployeeEmptyColumns(company, created.id);
    return created;
}

void updateEmployee(const Company &company, qlonglong id, const QVariantMap &values)
{
    zv::db::PgConnection &db = company.db();
    QVariantMap row = values;
    row.remove(u"id"_qs);
    row.remove(u"bonus_dublu"_qs);
    if (row.isEmpty())
        return;
    requireColumns(columnNames(company, u"personal"_qs), row, u"personal"_qs);
    QStringList sets;
    QVariantList params = {id};
    for (auto it = row.begin(); it != row.end(); ++it) {
        params.append(it.value());
        sets.append(QStringLiteral("%1 = $%2").arg(db.quoteIdentifier(it.key())).arg(params.size()));
    }
    db.exec(QStringLiteral("update %1 set %2 where id = $1").arg(company.table(u"personal"_qs), sets.join(u", ")),
            params);
}

void fillEmployeeEmptyColumns(const Company &company, qlonglong id)
{
    fillEmptyColumns(company, u"personal"_qs, id, true);
}

const QStringList &employeeOwnedTables()
{
    static const QStringList tables = {u"salarizare"_qs,   u"persoaneretineri"_qs, u"persoanesporuri"_qs,
                                       u"coasigurati"_qs,  u"bazacalcul"_qs,       u"studii"_qs,
                                       u"perseval"_qs,     u"conturilabanci"_qs,   u"responsabili"_qs};
    return tables;
}

namespace detail {

// Deletes the rows the employees chosen by `who` (a condition on `id` of `personal` with $1)
// own, then the employees. Runs inside the caller's transaction.
qlonglong deleteEmployeesWhere(const Company &company, const QString &who, const QVariant &param)
{
    zv::db::PgConnection &db = company.db();
    const QString personal = company.table(u"personal"_qs);
    const QString chosen = QStringLiteral("(select id from %1 where %2)").arg(personal, who);
    if (tableExists(company, u"tichete"_qs))
        db.exec(QStringLiteral("delete from %1 where idsalarizare in (select id from %2 where idpers in %3)")
                    .arg(company.table(u"tichete"_qs), company.table(u"salarizare"_qs), chosen),
                {param});
    for (const QString &t : employeeOwnedTables())
        if (tableExists(company, t))
            db.exec(QStringLiteral("delete from %1 where idpers in %2").arg(company.table(t), chosen), {param});
    return db.exec(QStringLiteral("delete from %1 where %2").arg(personal, who), {param}).affectedRows();
}

} // namespace detail

bool deleteEmployee(const Company &company, qlonglong id)
{
    zv::db::Transaction tx(company.db());
    const qlonglong n = detail::deleteEmployeesWhere(company, u"id = $1"_qs, id);
    tx.commit();
    return n > 0;
}

std::optional<qlonglong> findPayRow(const Company &company, qlonglong idpers)
{
    return findPayRowIn(company, idpers);
}

qlonglong ensurePayRow(const Company &company, qlonglong idpers, bool *created)
{
    zv::db::Transaction tx(company.db());
    lockPayRows(company, idpers);
    std::optional<qlonglong> id = findPayRowIn(company, idpers);
    const bool make = !id.has_value();
    if (make)
        id = insertMonthlyPayRow(company, idpers, payRowZeroColumns(), {});
    tx.commit();
    if (created)
        *created = make;
    return *id;
}

void fillPayRowEmptyColumns(const Company &company, qlonglong id)
{
    fillEmptyColumns(company, u"salarizare"_qs, id, false);
}

qlonglong ensureBaseRow(const Company &company, qlonglong idpers)
{
    zv::db::PgConnection &db = company.db();
    const QString t = company.table(u"bazacalcul"_qs);
    zv::db::Transaction tx(db);
    db.exec(QStringLiteral("select pg_advisory_xact_lock(hashtext($1), $2::integer)"),
            {company.schema() + QStringLiteral(".bazacalcul"), idpers});
    QVariant id = db.scalar(QStringLiteral("select id from %1 where idpers = $1 order by id limit 1").arg(t), {idpers});
    if (!id.isValid() || id.isNull())
        id = db.exec(QStringLiteral("insert into %1 (idpers) values ($1) returning id").arg(t), {idpers}).text(0, 0);
    tx.commit();
    return id.toLongLong();
}

QString duplicateCnpWarning(const Company &company, const QString &cnp, std::optional<qlonglong> currentId)
{
    if (cnp.trimmed().isEmpty())
        return {};
    const QString t = company.table(u"personal"_qs);
    const zv::db::PgResult r =
        currentId ? company.db().exec(
                        QStringLiteral("select nume, prenume from %1 where cnp = $1 and id <> $2 order by id limit 1").arg(t),
                        {cnp, *currentId})
                  : company.db().exec(QStringLiteral("select nume, prenume from %1 where cnp = $1 order by id limit 1").arg(t),
                                      {cnp});
    if (r.rowCount() == 0)
        return {};
    return QStringLiteral("Cnp existent la ") + r.text(0, 0) + u' ' + r.text(0, 1);
}

} // namespace zv::personnel
