/*
 * Holds the rules and SQL behind the payroll lists: starting values for new rows, duplicate-name
 * checks, fixes to a row before saving, and writes that touch several tables. The functions keep
 * no state; those that need the database take the connection and the table names from the Company
 * passed in. A deduction type is mirrored by a row in `obligatii`, so its insert, update and
 * delete change both within one transaction. removeAdvanceObligations is a separate pass, because
 * insert and update leave an obligation in place even for a type with `dinavans`. salaryType
 * supplies the number that applyMandateRule expects.
 */
#include "nomenclatures.h"

#include <company.h>
#include <tablecolumns.h>

#include <sqltext.h>

#include <pgconnection.h>

#include <QSet>

#include <stdexcept>

namespace zv::personnel {

using namespace zv::core;

namespace {

void setAll(QVariantMap &row, std::initializer_list<const char *> columns, const QVariant &value)
{
    for (const char *c : columns)
        row.insert(QString::fromLatin1(c), value);
}

// Column list and values of a write, checked against the table.
struct Assignments {
    // Already quoted, and index for index with `values`: the callers number their placeholders
    // from this shared order.
    QStringList columns;
    QVariantList values;
};

// Turns a map of column values into the two parallel lists, in the key order of the map. It throws
// on an unknown column; both callers run it before they open their transaction, so a bad key stops
// the write before any SQL changes a row.
Assignments assignments(const Company &company, const QString &table, const QVariantMap &values)
{
    QSet<QString> known;
    for (const TableColumn &c : tableColumns(company, table))
        known.insert(c.name);
    Assignments a;
    for (auto it = values.begin(); it != values.end(); ++it) {
        // The key is never written from the map: an insert reads it back from the database, an
        // update takes it as its own argument.
        if (it.key() == u"id")
            continue;
        // The raw key is compared with the table's real column names; quoting comes after, so the
        // check sees the same spelling as the catalogue.
        if (!known.contains(it.key()))
            throw std::invalid_argument(QStringLiteral("%1 has no column %2").arg(table, it.key()).toStdString());
        a.columns.append(company.db().quoteIdentifier(it.key()));
        a.values.append(it.value());
    }
    return a;
}

} // namespace

// Dataset names are matched exactly, so an unknown one falls through to an empty map. These are
// dataset names such as `tSporuri`, unlike duplicateNameMessage, which goes by table names such as
// `sporuri`.
QVariantMap insertDefaults(const QString &dataset, const QDateTime &now)
{
    QVariantMap row;
    if (dataset == u"tSporuri") {
        setAll(row, {"permanent", "intralaco"}, true);
        setAll(row, {"intralaplora", "intralacumul", "innouabaza", "labaza2009"}, false);
    } else if (dataset == u"tRetineri") {
        setAll(row, {"edesindicat", "dinavans", "einprocent", "dreptnet"}, false);
        setAll(row, {"sepastreaza", "apare"}, true);
    } else if (dataset == u"tRec") {
        setAll(row, {"rectsomaj", "rectpensii", "rectsanatate", "rectconcedii", "rectfiscala"}, false);
    } else if (dataset == u"tCaseAsigurari") {
        row.insert(QStringLiteral("casigvirat"), true);
        row.insert(QStringLiteral("sediu"), false);
        row.insert(QStringLiteral("data_contract"), now);
    } else if (dataset == u"tConcediiMedicale") {
        setAll(row, {"numar", "serie"}, QString());
        row.insert(QStringLiteral("initial"), true);
        // All three dates get the same moment, so a new leave starts out with equal begin and end.
        setAll(row, {"dela", "panala", "data_acord"}, now);
    } else if (dataset == u"tFunctii") {
        row.insert(QStringLiteral("conducere"), false);
    } else if (dataset == u"tPersonalRecrutat") {
        setAll(row, {"engleza", "franceza", "germana", "italiana", "rusa", "permisa", "permisb", "permisc", "permisd",
                     "permise", "casatorit"},
               false);
        row.insert(QStringLiteral("data"), now);
    } else if (dataset == u"tCoasigurati") {
        row.insert(QStringLiteral("seraporteazalacass"), false);
        row.insert(QStringLiteral("esteinintretinere"), true);
    } else if (dataset == u"tAjutor") {
        row.insert(QStringLiteral("plateste_sanatate"), false);
        row.insert(QStringLiteral("procent_impozit"), 0);
    }
    return row;
}

// Reads the candidate names and stops at the first match. Blanks count: "Bonus " has 6 characters
// and "Bonus" 5, so they are not duplicates. Rows with a null name never pass the length
// condition.
bool nameExists(const Company &company, const QString &table, const QString &column, const QString &value,
                std::optional<qlonglong> exceptId)
{
    if (!zv::data::isPlainIdentifier(column))
        throw std::invalid_argument("invalid column name");
    // The server narrows the rows down by length; the letter case is compared here, so that
    // "ă" matches "Ă" whatever the database's collation.
    const QString col = company.db().quoteIdentifier(column);
    QString sql = QStringLiteral("select %1 from %2 where char_length(%1) = char_length($1)").arg(col, company.table(table));
    QVariantList params = {value};
    // An edited row would otherwise find itself as its own duplicate. The second placeholder
    // exists only in this case, so the parameter is appended together with the condition.
    if (exceptId) {
        sql += QStringLiteral(" and id <> $2");
        params.append(*exceptId);
    }
    const zv::db::PgResult r = company.db().exec(sql, params);
    for (int i = 0; i < r.rowCount(); ++i)
        if (r.text(i, 0).compare(value, Qt::CaseInsensitive) == 0 || r.text(i, 0).toUpper() == value.toUpper())
            return true;
    return false;
}

// Tables without a wording of their own get the general text at the end.
QString duplicateNameMessage(const QString &table)
{
    if (table == u"sectii")
        return QStringLiteral("Sectia introdusa mai exista !!!");
    if (table == u"functii")
        return QStringLiteral("Valoarea introdusa mai exista !!!");
    if (table == u"casesanatate")
        return QStringLiteral("Inregistrarea mai exista !!!");
    if (table == u"banci")
        return QStringLiteral("Banca introdusa mai exista !!!");
    if (table == u"sporuri")
        return QStringLiteral("Sporul mai exista !!!");
    if (table == u"bazesporuri")
        return QStringLiteral("Inregistrarea introdusa mai exista !!!");
    if (table == u"retineri")
        return QStringLiteral("Retinerea introdusa mai exista !!!");
    if (table == u"operatii")
        return QStringLiteral("Operatia introdusa mai exista !!!");
    return QStringLiteral("Valoarea introdusa mai exista !!!");
}

// `studii` is overwritten whatever the row held. The step becomes 1 when it is absent, null or
// only blanks; any other value, 0 included, stays.
void prepareFunctionForSave(QVariantMap &row)
{
    row.insert(QStringLiteral("studii"), QStringLiteral(" "));
    const QVariant step = row.value(QStringLiteral("id_treapta"));
    if (!step.isValid() || step.isNull() || step.toString().trimmed().isEmpty())
        row.insert(QStringLiteral("id_treapta"), 1);
}

qlonglong insertDeductionType(const Company &company, const QVariantMap &values)
{
    zv::db::PgConnection &db = company.db();
    const Assignments a = assignments(company, QStringLiteral("retineri"), values);
    QStringList marks;
    // Placeholders count from 1: three values give `$1`, `$2`, `$3`, in the order of the column
    // list.
    for (qsizetype i = 1; i <= a.values.size(); ++i)
        marks.append(QStringLiteral("$%1").arg(i));
    zv::db::Transaction tx(db);
    const QString retineri = company.table(QStringLiteral("retineri"));
    // With nothing to set, an empty column list would not be valid SQL, hence the `default values`
    // form. Both forms return the name as stored, so the obligation gets what the table really
    // holds, column defaults included.
    const zv::db::PgResult r =
        a.columns.isEmpty()
            ? db.exec(QStringLiteral("insert into %1 default values returning id, denumire").arg(retineri))
            : db.exec(QStringLiteral("insert into %1 (%2) values (%3) returning id, denumire")
                          .arg(retineri, a.columns.join(u", "), marks.join(u", ")),
                      a.values);
    const qlonglong id = r.text(0, 0).toLongLong();
    // A null name is passed on as null, not as an empty text.
    db.exec(QStringLiteral("insert into %1 (nume, id_retinere, contd, contc) values ($1, $2, '421', '4281')")
                .arg(company.table(QStringLiteral("obligatii"))),
            {r.isNull(0, 1) ? QVariant() : QVariant(r.text(0, 1)), id});
    tx.commit();
    return id;
}

// The obligation is renamed even when no column changes, which brings its name back in line with
// the type. A type without an obligation does not gain one here.
void updateDeductionType(const Company &company, qlonglong id, const QVariantMap &values)
{
    zv::db::PgConnection &db = company.db();
    const Assignments a = assignments(company, QStringLiteral("retineri"), values);
    zv::db::Transaction tx(db);
    if (!a.columns.isEmpty()) {
        QStringList sets;
        // `$1` is kept for the id, so the values start at `$2`. Each is appended before its number
        // is taken from the list size: with two columns the sizes are 2 and 3, giving `$2` and
        // `$3`.
        QVariantList params = {id};
        for (qsizetype i = 0; i < a.columns.size(); ++i) {
            params.append(a.values.at(i));
            sets.append(QStringLiteral("%1 = $%2").arg(a.columns.at(i)).arg(params.size()));
        }
        db.exec(QStringLiteral("update %1 set %2 where id = $1").arg(company.table(QStringLiteral("retineri")), sets.join(u", ")),
                params);
    }
    // Must follow the update: the subselect reads the new name, which is already visible inside
    // the same transaction.
    db.exec(QStringLiteral("update %1 set nume = (select denumire from %2 where id = $1) where id_retinere = $1")
                .arg(company.table(QStringLiteral("obligatii")), company.table(QStringLiteral("retineri"))),
            {id});
    tx.commit();
}

// The key column is spelled differently in the two dependent tables: `idretinere` in
// `persoaneretineri`, `id_retinere` in `obligatii`.
void deleteDeductionType(const Company &company, qlonglong id)
{
    zv::db::PgConnection &db = company.db();
    zv::db::Transaction tx(db);
    db.exec(QStringLiteral("delete from %1 where id = $1").arg(company.table(QStringLiteral("retineri"))), {id});
    db.exec(QStringLiteral("delete from %1 where idretinere = $1").arg(company.table(QStringLiteral("persoaneretineri"))), {id});
    db.exec(QStringLiteral("delete from %1 where id_retinere = $1").arg(company.table(QStringLiteral("obligatii"))), {id});
    tx.commit();
}

// Works over all types at once and takes no id, so it also clears obligations left by earlier
// saves.
qlonglong removeAdvanceObligations(const Company &company)
{
    return company.db()
        .exec(QStringLiteral("delete from %1 where id_retinere in (select id from %2 as re where re.dinavans)")
                  .arg(company.table(QStringLiteral("obligatii")), company.table(QStringLiteral("retineri"))))
        .affectedRows();
}

// `bazelasporuri` links bonus types to bases. Here its rows go by `idspor`; deleteBonusBase
// removes them by `idbaza`, so neither delete leaves links to a vanished row.
void deleteBonusType(const Company &company, qlonglong id)
{
    zv::db::PgConnection &db = company.db();
    zv::db::Transaction tx(db);
    db.exec(QStringLiteral("delete from %1 where id = $1").arg(company.table(QStringLiteral("sporuri"))), {id});
    db.exec(QStringLiteral("delete from %1 where idspor = $1").arg(company.table(QStringLiteral("bazelasporuri"))), {id});
    db.exec(QStringLiteral("delete from %1 where idspor = $1").arg(company.table(QStringLiteral("persoanesporuri"))), {id});
    tx.commit();
}

// Only the base and its links go; the bonus types that used it remain.
void deleteBonusBase(const Company &company, qlonglong id)
{
    zv::db::PgConnection &db = company.db();
    zv::db::Transaction tx(db);
    db.exec(QStringLiteral("delete from %1 where id = $1").arg(company.table(QStringLiteral("bazesporuri"))), {id});
    db.exec(QStringLiteral("delete from %1 where idbaza = $1").arg(company.table(QStringLiteral("bazelasporuri"))), {id});
    tx.commit();
}

// Only ever clears the flag. For type 3 the row stays as it is, and no `mandat` entry is added if
// it had none.
void applyMandateRule(QVariantMap &deductionRow, int tipsalarizare)
{
    if (tipsalarizare != 3)
        deductionRow.insert(QStringLiteral("mandat"), false);
}

// If the month has several parameter rows, the one with the lowest id decides. A missing row and a
// null value both give 0, which applyMandateRule treats like any type other than 3.
int salaryType(const Company &company)
{
    const QVariant v = company.db().scalar(
        QStringLiteral("select tipsalarizare from %1 where luna = $1 and anul = $2 order by id limit 1")
            .arg(company.table(QStringLiteral("parametri"))),
        {company.luna(), company.anul()});
    return v.isValid() && !v.isNull() ? v.toInt() : 0;
}

} // namespace zv::personnel
