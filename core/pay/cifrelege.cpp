/*
 * Holds figures by code and starting month and finds the one that applies in a given month. Rows
 * read from the company's schema pass through the constructor, which groups and sorts them; the
 * value and rule queries both rest on the same lookup.
 */
#include "cifrelege.h"

#include <company.h>
#include <pgconnection.h>
#include <pgresult.h>

#include <algorithm>

namespace zv::core {

using zv::rtl::Decimal;

CifreLege::CifreLege(const std::vector<Rand> &randuri)
{
    for (const Rand &r : randuri)
        m_coduri[r.cod].emplace_back(r.luna, r.valoare);
    // The lookup keeps the last entry that has started, so it needs ascending months.
    for (auto &v : m_coduri)
        std::sort(v.begin(), v.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
}

CifreLege CifreLege::citeste(zv::db::PgConnection &db, const QString &schema)
{
    const zv::db::PgResult r = db.exec(
        QStringLiteral("select cod, luna, valoare::text from %1.zv_cifre_lege_randuri() order by cod, luna")
            .arg(db.quoteIdentifier(schema)));
    std::vector<Rand> randuri;
    randuri.reserve(std::size_t(r.rowCount()));
    for (int i = 0; i < r.rowCount(); ++i)
        randuri.push_back({r.text(i, 0), r.text(i, 1).toInt(), Decimal::fromString(r.text(i, 2))});
    return CifreLege(randuri);
}

CifreLege CifreLege::citeste(const Company &company)
{
    return citeste(company.db(), company.schema());
}

std::optional<Decimal> CifreLege::cifra(const QString &cod, int anul, int luna) const
{
    const auto it = m_coduri.constFind(cod);
    if (it == m_coduri.constEnd() || it->empty())
        return std::nullopt;
    // March 2024 becomes 202403; with entries from 202401 and 202407 the first applies. A month
    // before the earliest entry also gets that entry.
    const int l = anul * 100 + luna;
    const Decimal *gasit = &it->front().second;
    for (const auto &[de_la, valoare] : *it)
        if (de_la <= l)
            gasit = &valoare;
    return *gasit;
}

Decimal CifreLege::valoare(const QString &cod, int anul, int luna) const
{
    // An unknown code gives 0, just like a stored zero; cifra tells them apart.
    return cifra(cod, anul, luna).value_or(Decimal(0));
}

bool CifreLege::regula(const QString &cod, int anul, int luna) const
{
    const std::optional<Decimal> v = cifra(cod, anul, luna);
    return v && *v == Decimal(1);
}

} // namespace zv::core
