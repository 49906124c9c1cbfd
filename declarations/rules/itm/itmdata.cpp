/*
 * Reads what the labour-inspectorate declaration needs from the open company's database and its
 * row in the list of companies. Starting values come in a chain: the month's rate, then the pay
 * sheet of each section of type 1, then the commission on the summed fund. Employer and signatory
 * are read separately, so a form can refresh one without the others. Nothing is written back, and
 * no state is kept between calls.
 */
#include "itmdata.h"

#include <company.h>

#include <pgconnection.h>

#include <stdexcept>

namespace zv::declarations {

using zv::rtl::Decimal;
using zv::rtl::RoundingMode;

namespace {

// After rounding to 0 decimals the mantissa is the whole number itself. "2.5" gives 2, "3.5" gives
// 4, and empty text counts as 0.
std::int64_t wholeHalfEven(const QString &text)
{
    if (text.isEmpty())
        return 0;
    const Decimal d = Decimal::fromString(text).round(0, RoundingMode::HalfEven);
    return d.mantissa();
}

} // namespace

zv::rtl::Decimal procentItm(const zv::core::Company &c)
{
    const zv::db::PgResult p = c.db().exec(QStringLiteral("select procentcomisionitm::text from %1 where luna = $1 and anul = $2"
                                                      " order by id limit 1")
                                           .arg(c.table(QStringLiteral("parametri"))),
                                       {c.luna(), c.anul()});
    // An empty rate falls back to 0.75 just like a missing row.
    return p.rowCount() > 0 && !p.text(0, 0).isEmpty() ? Decimal::fromString(p.text(0, 0)) : Decimal::fromString(u"0.75");
}

ItmImplicite valoriImpliciteItm(const zv::core::Company &c, int ordonare)
{
    zv::db::PgConnection &db = c.db();
    ItmImplicite v;
    v.procent = procentItm(c);
    const zv::db::PgResult sections =
        db.exec(QStringLiteral("select id from %1 where tip = 1 order by denumire, id").arg(c.table(QStringLiteral("sectii"))));
    const QString sheet = QStringLiteral("select salbrut::text, suma_cma::text, suma_cmr::text, suma_cml::text,"
                                         " participarelaprofit::text, suma_st::text"
                                         " from %1.calcul_stat($1, $2, $3, 0, $4, 1)")
                              .arg(db.quoteIdentifier(c.schema()));
    // The pay sheet function takes one section at a time, so the totals build up over one query
    // per section.
    for (int s = 0; s < sections.rowCount(); ++s) {
        const zv::db::PgResult r = db.exec(sheet, {sections.text(s, 0).toLongLong(), c.luna(), c.anul(), ordonare});
        for (int i = 0; i < r.rowCount(); ++i) {
            ++v.nrsalariati;
            for (int k = 0; k < 6; ++k)
                v.fondlunsal += wholeHalfEven(r.text(i, k));
        }
    }
    v.comision = comisionItm(v.fondlunsal, v.procent);
    return v;
}

ItmFirma firmaItm(const zv::core::Company &c)
{
    zv::db::PgConnection &db = c.db();
    const auto &r = c.identity();
    if (!r)
        throw std::runtime_error("Firma deschisa nu mai este in lista firmelor.");
    ItmFirma f;
    f.cui = r->cui;
    f.prefix = r->prefix;
    f.sufix = r->sufix;
    f.numefirma = r->numefirma;
    f.judet = r->judet;
    f.localitate = r->localitate;
    f.sector = r->sector;
    f.strada = r->strada;
    f.nr = r->nr;
    f.bloc = r->bloc;
    f.scara = r->scara;
    f.apartament = r->apartament;
    f.codpostal = r->codpostal;
    f.telefon = r->telefon;
    f.email = r->email;
    f.banca = r->b[0];
    f.cont = r->c[0];
    // Ordering by name and id makes the choice repeatable when several counties match.
    const zv::db::PgResult j = db.exec(QStringLiteral("select cod from %1 where lower(nume) = lower($1) order by nume, id limit 1")
                                           .arg(c.table(QStringLiteral("judete"))),
                                       {f.judet});
    if (j.rowCount() > 0)
        f.codJudet = j.text(0, 0).left(2);
    return f;
}

std::optional<ReprezentantItm> reprezentantItm(const zv::core::Company &c)
{
    // The lowest `ordine` wins. The inner join passes over a signatory whose person is no longer
    // in `personal`.
    const zv::db::PgResult r = c.db().exec(QStringLiteral("select p.nume, p.prenume, r.functia from %1 r join %2 p on p.id = r.idpers"
                                                          " where r.declaratie = 1 order by r.ordine, r.id limit 1")
                                               .arg(c.table(QStringLiteral("responsabili")), c.table(QStringLiteral("personal"))));
    if (r.rowCount() == 0)
        return std::nullopt;
    return ReprezentantItm{r.text(0, 0), r.text(0, 1), r.text(0, 2)};
}

} // namespace zv::declarations
