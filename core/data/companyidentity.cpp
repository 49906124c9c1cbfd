/*
 * Reads rows of the list of companies and turns their text values into plain structs. The identity
 * is read by column name, which tolerates absent columns, while the month queries name their
 * columns and are read by position through month(). Only lockCompanyMonth depends on a transaction
 * the caller has opened.
 */
#include "companyidentity.h"

#include <pgconnection.h>
#include <pgresult.h>

namespace zv::core {

namespace {

// Looks only at row 0, which must exist. A missing column and a null both give an empty string,
// which the callers' toInt and toLongLong turn into 0.
QString column(const zv::db::PgResult &r, const char *name)
{
    const int i = r.columnIndex(QString::fromLatin1(name));
    return i < 0 || r.isNull(0, i) ? QString() : r.text(0, i);
}

std::optional<CompanyMonth> month(const zv::db::PgResult &r)
{
    if (r.rowCount() != 1)
        return std::nullopt;
    return CompanyMonth{r.text(0, 0), r.text(0, 1).toInt(), r.text(0, 2).toInt()};
}

} // namespace

std::optional<CompanyIdentity> readCompanyIdentity(zv::db::PgConnection &db, const QString &schema)
{
    const zv::db::PgResult r =
        db.exec(QStringLiteral("select * from public.scheme_zovirav where nume = $1 order by id limit 1"), {schema});
    if (r.rowCount() == 0)
        return std::nullopt;
    CompanyIdentity f;
    f.id = column(r, "id").toLongLong();
    f.nume = column(r, "nume");
    f.numefirma = column(r, "numefirma");
    f.prefix = column(r, "prefix").toInt();
    f.sufix = column(r, "sufix").toInt();
    f.cui = column(r, "cui");
    f.registrucomertului = column(r, "registrucomertului");
    const std::pair<QString *, const char *> texts[] = {
        {&f.codtara, "codtara"},   {&f.judet, "judet"},     {&f.localitate, "localitate"},
        {&f.strada, "strada"},     {&f.nr, "nr"},           {&f.bloc, "bloc"},
        {&f.scara, "scara"},       {&f.etaj, "etaj"},       {&f.apartament, "apartament"},
        {&f.codpostal, "codpostal"}, {&f.sector, "sector"}, {&f.telefon, "telefon"},
        {&f.email, "email"},       {&f.directorgeneral, "directorgeneral"}, {&f.contabilsef, "contabilsef"},
        {&f.iml, "iml"},           {&f.coditm, "coditm"}};
    for (const auto &[field, name] : texts)
        *field = column(r, name);
    // Index 0 takes b1, f1 and c1, and index 2 takes b3, f3 and c3.
    for (int i = 0; i < 3; ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        f.b[size_t(i)] = column(r, ("b" + n).constData());
        f.f[size_t(i)] = column(r, ("f" + n).constData());
        f.c[size_t(i)] = column(r, ("c" + n).constData());
    }
    f.ziualichidarii = column(r, "ziualichidarii").toInt();
    // The server's text form of a true boolean is "t"; a null or missing column therefore reads as
    // false.
    f.lichidareainluna = column(r, "lichidareainluna") == QLatin1String("t");
    return f;
}

QString companyRowDatasetText() { return QStringLiteral("select * from public.scheme_zovirav where id=:id"); }

std::optional<CompanyMonth> readCompanyMonth(zv::db::PgConnection &db, qint64 id)
{
    return month(db.exec(QStringLiteral("select nume, luna, anul from public.scheme_zovirav where id = $1"), {id}));
}

std::optional<CompanyMonth> lockCompanyMonth(zv::db::PgConnection &db, qint64 id)
{
    // The caller's own lock_timeout is saved so that the 2 s limit covers just the locking select.
    // The settings are local to the transaction, so when the lock fails and the transaction is
    // rolled back, the old value returns without the last statement.
    const QString asteptare = db.scalar(QStringLiteral("select current_setting('lock_timeout')")).toString();
    db.exec(QStringLiteral("select set_config('lock_timeout', '2s', true)"));
    const auto r = month(
        db.exec(QStringLiteral("select nume, luna, anul from public.scheme_zovirav where id = $1 for update"), {id}));
    db.exec(QStringLiteral("select set_config('lock_timeout', $1, true)"), {asteptare});
    return r;
}

qint64 companiesNamed(zv::db::PgConnection &db, const QString &schema)
{
    return db.scalar(QStringLiteral("select count(*) from public.scheme_zovirav where nume = $1"), {schema}).toLongLong();
}

bool sameCompany(zv::db::PgConnection &db, const QString &schema, const QString &other)
{
    // SQL equality never matches nulls, so two rows without a cui do not count as the same
    // company.
    return db.scalar(QStringLiteral("select count(*) from public.scheme_zovirav a join public.scheme_zovirav b on b.cui = a.cui "
                                    "where a.nume = $1 and b.nume = $2"),
                     {schema, other})
               .toLongLong() > 0;
}

} // namespace zv::core
