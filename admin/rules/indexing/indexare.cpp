/*
 * Raises the monthly pay of chosen employees by a typed percentage. IndexareSalarii leads the
 * dialogs and stops with 0 at the first refusal or cancel; it turns the text into a percentage and
 * the sections into employee ids, then hands both to indexeazaSalarii, which does the writing. The
 * arithmetic sits in valoareIndexata, applied alike to both amounts. Nothing is kept between
 * calls: the connection, table names and working month come from the company.
 */
#include "indexare.h"

#include <pgarray.h>
#include <pgconnection.h>
#include <pgresult.h>

#include <QStringList>

namespace zv::admin {

using zv::core::Company;
using zv::rtl::Decimal;

namespace {

/// `value` cut to its whole part (toward zero).
Decimal whole(const Decimal &value)
{
    // The mantissa holds the digits without the point, so one division by ten per decimal place
    // drops the fraction: 25.025 is 25025 at scale 3 and ends as 25.
    std::int64_t m = value.mantissa();
    for (int s = 0; s < value.scale(); ++s)
        m /= 10;
    return Decimal(static_cast<long long>(m));
}

} // namespace

std::optional<Decimal> procentIndexare(const QString &text)
{
    try {
        // A parse that throws ends in the same nullopt as a number out of range, so the caller has
        // one refusal to handle.
        const Decimal p = Decimal::fromText(text.trimmed());
        if (p >= Decimal(1) && p <= Decimal(100))
            return p;
    } catch (const std::exception &) {
    }
    return std::nullopt;
}

Decimal valoareIndexata(const Decimal &valoare, const Decimal &procent)
{
    // The amount is made whole first, so two places beyond the percentage's own hold the division
    // by 100 exactly, up to MaxScale. For 1001 at 2.5 the product is 2502.5 and the quotient
    // 25.025; cut to 25 it differs, so the increase is 26 and the result 1027.
    const Decimal t = valoare.round(0);
    const Decimal d = (t * procent).divide(Decimal(100), std::min(procent.scale() + 2, Decimal::MaxScale));
    Decimal increase = whole(d);
    if (increase != d)
        increase += Decimal(1);
    return t + increase;
}

int indexeazaSalarii(const Company &company, const Decimal &procent, bool siBazaPlora, const QList<qlonglong> &idpers)
{
    if (idpers.isEmpty())
        return 0;
    zv::db::PgConnection &db = company.db();
    const QString salarizare = company.table(QStringLiteral("salarizare"));
    zv::db::Transaction tx(db);
    // The rows stay locked until the commit, so the amounts read here are still current when the
    // updates below replace them. A null amount is read as 0, and 0 raised stays 0, so it is
    // written back as 0.
    const zv::db::PgResult r = db.exec(
        QStringLiteral("select id, coalesce(tarifar, 0), coalesce(bazaplora, 0) from %1"
                       " where luna = $1 and anul = $2 and idpers = any($3::bigint[]) order by id for update")
            .arg(salarizare),
        {company.luna(), company.anul(), zv::db::integerArray(idpers)});
    for (int i = 0; i < r.rowCount(); ++i) {
        const Decimal tarifar = valoareIndexata(Decimal::fromString(r.text(i, 1)), procent);
        if (siBazaPlora)
            db.exec(QStringLiteral("update %1 set tarifar = $1, bazaplora = $2 where id = $3").arg(salarizare),
                    {tarifar.toString(), valoareIndexata(Decimal::fromString(r.text(i, 2)), procent).toString(),
                     r.value(i, 0)});
        else
            db.exec(QStringLiteral("update %1 set tarifar = $1 where id = $2").arg(salarizare),
                    {tarifar.toString(), r.value(i, 0)});
    }
    tx.commit();
    return r.rowCount();
}

QList<qlonglong> salariatiDinSectii(const Company &company, const QList<qlonglong> &idsectii)
{
    QList<qlonglong> ids;
    const QString personal = company.table(QStringLiteral("personal"));
    for (qlonglong s : idsectii) {
        const zv::db::PgResult r =
            company.db().exec(QStringLiteral("select id from %1 where idsectie = $1 order by id").arg(personal), {s});
        for (int i = 0; i < r.rowCount(); ++i)
            ids << r.text(i, 0).toLongLong();
    }
    return ids;
}

int IndexareSalarii(const Company &company, bool administrare, const IndexareServices &services)
{
    if (!administrare) {
        services.intrebari.spune(QStringLiteral("Nu aveti drepturi pentru a accesa aceasta prelucrare !"));
        return 0;
    }
    const std::optional<QString> text = services.procent ? services.procent() : std::nullopt;
    if (!text)
        return 0;
    // Asked before the percentage is checked; an answer other than yes leaves the hourly-pay bases
    // as they are.
    const bool siBazaPlora = services.intrebari.raspuns(QStringLiteral("Indexati si baza pt. plata cu ora (grila)?")) == true;
    const std::optional<Decimal> procent = procentIndexare(*text);
    if (!procent) {
        services.intrebari.spune(QStringLiteral("Introduceti o valoare corecta!!!"));
        return 0;
    }
    // A picker that is not set counts as Cancel, like a nullopt answer.
    const std::optional<QList<qlonglong>> sectii = services.sectii ? services.sectii() : std::nullopt;
    if (!sectii)
        return 0;
    if (sectii->isEmpty()) {
        services.intrebari.spune(QStringLiteral("Nu ati ales nicio sectie."));
        return 0;
    }
    QList<qlonglong> idpers;
    // One section lets the user pick persons; with several, all their employees are taken without
    // a further question.
    if (sectii->size() == 1) {
        const std::optional<QList<qlonglong>> alesi =
            services.salariati ? services.salariati(sectii->first()) : std::nullopt;
        if (!alesi)
            return 0;
        idpers = *alesi;
    } else {
        idpers = salariatiDinSectii(company, *sectii);
    }
    return indexeazaSalarii(company, *procent, siBazaPlora, idpers);
}

} // namespace zv::admin
