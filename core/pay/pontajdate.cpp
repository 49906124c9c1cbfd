/*
 * Fills the structures of the gross search from dataset rows and asks the database for the pension
 * cap and the dependants. Columns are read by name through three small helpers in which a missing
 * column counts as 0 or false, so a mistyped name raises no error and shows only as a wrong
 * amount.
 */
#include "pontajdate.h"

#include <dataset.h>
#include <pgconnection.h>
#include <pgresult.h>

namespace zv::core {

using zv::rtl::Decimal;

qint64 intreg(const zv::data::DataSet &row, const char *column)
{
    const zv::data::Field *f = row.findField(QLatin1String(column));
    if (!f || f->isNull())
        return 0;
    // The mantissa equals the value only at scale 0, so the rounding must come first: 1234.50 has
    // the mantissa 123450 before it and 1234 after.
    return f->asDecimal().round(0, zv::rtl::RoundingMode::HalfEven).mantissa();
}

Decimal zecimal(const zv::data::DataSet &row, const char *column)
{
    const zv::data::Field *f = row.findField(QLatin1String(column));
    return !f || f->isNull() ? Decimal(0) : f->asDecimal();
}

bool logic(const zv::data::DataSet &row, const char *column)
{
    const zv::data::Field *f = row.findField(QLatin1String(column));
    // The order matters: the pointer is tested before it is used, and NULL is ruled out before the
    // conversion.
    return f && !f->isNull() && f->asBoolean();
}

CalculPersoana calculPersoana(const zv::data::DataSet &r)
{
    CalculPersoana c;
    c.salnet = intreg(r, "salnet");
    c.seflucrat = intreg(r, "seflucrat");
    c.sporuri1 = intreg(r, "sporuri1");
    c.sporuri2 = intreg(r, "sporuri2");
    c.sumaoresuplim = intreg(r, "sumaoresuplim");
    c.sumaoresd = intreg(r, "sumaoresd");
    c.sumanoapte = intreg(r, "sumanoapte");
    c.primabruta = intreg(r, "primabruta");
    c.sumaacord = intreg(r, "sumaacord");
    c.salariul13 = intreg(r, "salariul13");
    c.sumastopproducetie = intreg(r, "sumastopproducetie");
    c.drepturibrute = intreg(r, "drepturibrute");
    c.primavacanta = intreg(r, "primavacanta");
    c.ajutorunitate = intreg(r, "ajutorunitate");
    c.participarelaprofit = intreg(r, "participarelaprofit");
    c.diferente = intreg(r, "diferente");
    c.penalizari_suma = intreg(r, "penalizari_suma");
    c.sumaco = intreg(r, "sumaco");
    c.suma_cmu = intreg(r, "suma_cmu");
    c.suma_cma = intreg(r, "suma_cma");
    c.suma_cmr = intreg(r, "suma_cmr");
    c.suma_cmru = intreg(r, "suma_cmru");
    c.suma_cml = intreg(r, "suma_cml");
    c.suma_zlp = intreg(r, "suma_zlp");
    c.sumaplora = intreg(r, "sumaplora");
    c.sumacumul = intreg(r, "sumacumul");
    c.suma_min_acord = intreg(r, "suma_min_acord");
    c.suma_min_regie = intreg(r, "suma_min_regie");
    c.suma_min_pauza = intreg(r, "suma_min_pauza");
    c.bonus = intreg(r, "bonus");
    c.prima8 = intreg(r, "prima8");
    c.plusbazacas = intreg(r, "plusbazacas");
    c.valoare_tichete = intreg(r, "valoare_tichete");
    c.zlp = intreg(r, "zlp");
    // Passes through `intreg`, so a rate of 2100.50 enters the search as 2100.
    c.tarifar = Decimal(static_cast<long long>(intreg(r, "tarifar")));
    // The structure starts these four flags as true, but each is overwritten here, so a NULL in
    // the row means that the contribution or tax is not paid.
    c.platestesomaj = logic(r, "platestesomaj");
    c.platestecas = logic(r, "platestecas");
    c.platestecass = logic(r, "platestecass");
    c.platesteimpozit = logic(r, "platesteimpozit");
    return c;
}

ParametriNetBrut parametriNetBrut(const zv::data::DataSet &p, const TabelDeducere &deducere)
{
    ParametriNetBrut r;
    r.deducere = deducere;
    // The percentages keep their decimals through `zecimal`; `intreg` would turn 10.5 into 10.
    // They stay percentages, as the estimate itself multiplies by 0.01.
    r.pS = zecimal(p, "procentsomajangajat");
    r.pC = zecimal(p, "procentcasangajat");
    r.pH = zecimal(p, "procentcassangajat");
    r.pI = zecimal(p, "procentimpozit");
    r.deducerepersonala = zecimal(p, "deducerepersonala");
    r.salmediu = intreg(p, "salmediu");
    r.zilelucratoare = int(intreg(p, "zilelucratoare"));
    r.acord = logic(p, "acord");
    // `plafonCas`, `netBrutFaraConcedii` and `tolvina` still hold the structure's defaults here. A
    // caller that needs the month's cap has to set it from `plafonCasLuna`, otherwise 5 applies.
    return r;
}

int plafonCasLuna(const zv::core::Company &company, int anul, int luna)
{
    const zv::db::PgResult r = company.db().exec(
        QStringLiteral("select %1.zv_cifra('plafon_cas_salarii_medii', $1, $2)::integer")
            .arg(company.db().quoteIdentifier(company.schema())),
        {anul, luna});
    // A NULL figure becomes 0, which `netEstimat` takes as no cap.
    return r.rowCount() > 0 && !r.value(0, 0).isNull() ? r.value(0, 0).toInt() : 0;
}

int numarDependenti(const zv::core::Company &company, qlonglong idpers)
{
    // The count gives a row with 0 when nobody matches. A person whose `esteinintretinere` is NULL
    // is not counted.
    const zv::db::PgResult r = company.db().exec(
        QStringLiteral("select count(id) from %1 where idpers = $1 and esteinintretinere").arg(company.table(QStringLiteral("coasigurati"))),
        {idpers});
    return r.rowCount() > 0 ? r.value(0, 0).toInt() : 0;
}

} // namespace zv::core
