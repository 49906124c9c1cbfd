/*
 * Supplies the rules the nomenclature editors apply around a save: starting values for a new row,
 * the duplicate name check with its message, and the fix-ups before and after saving. The
 * functions on a QVariantMap work in memory only, while those taking a Company query its tables
 * through its connection. salaryType reads the month's type, which is the value mandateAllowed
 * expects. No state is kept between calls, so each answer reflects the database at that moment.
 */
#include "nomenclatures.h"

#include <company.h>

#include <sqltext.h>

#include <pgconnection.h>


#include <stdexcept>

namespace zv::personnel {

using namespace zv::core;

namespace {

// The same value goes under each listed column, replacing a value already there.
void setAll(QVariantMap &row, std::initializer_list<const char *> columns, const QVariant &value)
{
    for (const char *c : columns)
        row.insert(QString::fromLatin1(c), value);
}

} // namespace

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
        // The three dates share one `now`, so a new certificate starts and ends at the same moment
        // until the user changes them.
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

bool nameExists(const Company &company, const QString &table, const QString &column, const QString &value,
                std::optional<qlonglong> exceptId)
{
    // A column name cannot be passed as a query parameter and becomes part of the SQL text, so
    // anything but a plain identifier throws before a query is run.
    if (!zv::data::isPlainIdentifier(column))
        throw std::invalid_argument("invalid column name");
    // The server narrows the rows down by length; the letter case is compared here, so that
    // "ă" matches "Ă" whatever the database's collation.
    const QString col = company.db().quoteIdentifier(column);
    // Only names of equal length are fetched, so "Sudor" is compared with "SUDOR" but not with
    // "Sudor " and its trailing blank.
    QString sql = QStringLiteral("select %1 from %2 where char_length(%1) = char_length($1)").arg(col, company.table(table));
    QVariantList params = {value};
    // The `$2` placeholder and its parameter must be added together, since the server refuses a
    // parameter count that differs from the placeholders. Leaving out the row's own id keeps a row
    // being edited from matching itself.
    if (exceptId) {
        sql += QStringLiteral(" and id <> $2");
        params.append(*exceptId);
    }
    const zv::db::PgResult r = company.db().exec(sql, params);
    // Either test is enough: the first compares case-folded texts, the second the full upper-case
    // forms.
    for (int i = 0; i < r.rowCount(); ++i)
        if (r.text(i, 0).compare(value, Qt::CaseInsensitive) == 0 || r.text(i, 0).toUpper() == value.toUpper())
            return true;
    return false;
}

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
    if (table == u"localitati")
        return QStringLiteral("Localitatea introdusa mai exista !!!");
    // A table not listed above gets this general text, the same as for `functii`.
    return QStringLiteral("Valoarea introdusa mai exista !!!");
}

void prepareFunctionForSave(QVariantMap &row)
{
    // Whatever `studii` held is overwritten on each call.
    row.insert(QStringLiteral("studii"), QStringLiteral(" "));
    const QVariant step = row.value(QStringLiteral("id_treapta"));
    // A missing key, a NULL and a text of blanks all count as empty and become 1, while a step of
    // 0 is kept.
    if (!step.isValid() || step.isNull() || step.toString().trimmed().isEmpty())
        row.insert(QStringLiteral("id_treapta"), 1);
}

qlonglong removeAdvanceObligations(const Company &company)
{
    // The delete covers the obligations of all types marked `dinavans`, not only those of the type
    // just saved. A type whose flag is NULL is not selected, so its obligations stay.
    return company.db()
        .exec(QStringLiteral("delete from %1 where id_retinere in (select id from %2 as re where re.dinavans)")
                  .arg(company.table(QStringLiteral("obligatii")), company.table(QStringLiteral("retineri"))))
        .affectedRows();
}

bool mandateAllowed(int tipsalarizare)
{
    return tipsalarizare == 3;
}

int salaryType(const Company &company)
{
    // Should the month have several parameter rows, the one with the lowest id decides. No row and
    // a NULL type both give 0, for which mandateAllowed answers false.
    const QVariant v = company.db().scalar(
        QStringLiteral("select tipsalarizare from %1 where luna = $1 and anul = $2 order by id limit 1")
            .arg(company.table(QStringLiteral("parametri"))),
        {company.luna(), company.anul()});
    return v.isValid() && !v.isNull() ? v.toInt() : 0;
}

} // namespace zv::personnel
