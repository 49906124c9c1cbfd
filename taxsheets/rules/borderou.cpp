/*
 * Reads the employees who file a tax sheet, with each one's tax for the company's working year, in
 * a single query, and adds up counts and tax separately for main-job and other sheets. The sums
 * stay exact decimals until the last row is in. A separate helper puts the employer's address into
 * one line.
 */
#include "borderou.h"

#include "fisafiscala.h"

#include <company.h>
#include <pgconnection.h>

namespace zv::taxsheets {

using zv::rtl::Decimal;

Borderou citesteBorderou(const zv::core::Company &company)
{
    // The sum is NULL, not 0, for an employee without pay rows in the year; `impozit` then stays
    // empty, but the sheet is still counted.
    const zv::db::PgResult r = company.db().exec(
        QStringLiteral("select p.id, coalesce(p.nume, '') || ' ' || coalesce(p.prenume, '') as nume,"
                       " coalesce(p.arefunctiedebaza, false) as arefunctiedebaza, p.cnp,"
                       " (select sum(s.impozit) from %2 s where s.idpers = p.id and s.anul = $1) as impozit,"
                       " exists (select 1 from %3 r where r.idpers = p.id and r.rectfiscala) as rectificativa"
                       " from %1 p where p.sedepuneff order by p.nume, p.prenume, p.id")
            .arg(company.table(QStringLiteral("personal")), company.table(QStringLiteral("salarizare")),
                 company.table(QStringLiteral("rectificari"))),
        {company.anul()});
    Borderou b;
    Decimal are, afara;
    for (int i = 0; i < r.rowCount(); ++i) {
        RandBorderou l;
        l.id = r.toLongLong(i, QStringLiteral("id")).value_or(0);
        l.nume = r.text(i, QStringLiteral("nume"));
        l.arefunctiedebaza = r.toBool(i, QStringLiteral("arefunctiedebaza")).value_or(false);
        l.cnp = r.text(i, QStringLiteral("cnp"));
        if (!r.isNull(i, QStringLiteral("impozit")))
            l.impozit = Decimal::fromString(r.text(i, QStringLiteral("impozit")));
        l.rectificativa = r.toBool(i, QStringLiteral("rectificativa")).value_or(false);
        if (l.arefunctiedebaza) {
            ++b.nrAre;
            if (l.impozit)
                are += *l.impozit;
        } else {
            ++b.nrAfara;
            if (l.impozit)
                afara += *l.impozit;
        }
        b.randuri.push_back(std::move(l));
    }
    // Rounding happens once, on the sum: taxes of 10.40 and 10.40 make 20.80 and give 21, where
    // rounding each first would give 20.
    b.impozitAre = leiIntregi(are);
    b.impozitAfara = leiIntregi(afara);
    return b;
}

QString adresaBorderou(const FirmaFisa &f)
{
    // County and locality go in even when empty; later parts bring their own prefix, so an empty
    // one leaves no trace. With only street and number filled, the result reads like "Cluj Dej
    // Str.Morii nr.5".
    QString a = f.judet + QLatin1Char(' ') + f.localitate;
    const std::pair<const char *, const QString *> parti[] = {
        {" Str.", &f.strada}, {" nr.", &f.nr},           {" bl.", &f.bloc},     {" sc.", &f.scara},       {" et.", &f.etaj},
        {" ap.", &f.apartament}, {"  cod postal ", &f.codpostal}, {" tel.", &f.telefon}, {"  e-mail:", &f.email}};
    for (const auto &[prefix, text] : parti)
        if (!text->isEmpty())
            a += QString::fromLatin1(prefix) + *text;
    return a;
}

} // namespace zv::taxsheets
