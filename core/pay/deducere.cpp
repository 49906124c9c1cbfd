/*
 * Reads the year's deduction figures in one query, then computes a person's deduction from them
 * without touching the database, so one table can serve many persons.
 */
#include "deducere.h"

#include <company.h>
#include <pgconnection.h>
#include <pgresult.h>

#include <algorithm>

namespace zv::core {

using zv::rtl::Decimal;

namespace {

// The least multiple of 10 not below `value`.
Decimal upToTen(const Decimal &value)
{
    // 143 gives 14 tens, and 140 is too low, so it becomes 150; 147 rounds to 15 tens at once.
    const Decimal tens = value.divide(Decimal(10), 0, zv::rtl::RoundingMode::HalfUp);
    Decimal up = tens * Decimal(10);
    if (up < value)
        up += Decimal(10);
    // HalfUp may have gone one ten too far (x.5 tens and above round up already)
    if (up - Decimal(10) >= value)
        up -= Decimal(10);
    return up;
}

} // namespace

TabelDeducere tabelDeducere(const Company &company, int anul)
{
    // A schema name cannot be a bound parameter, so it is quoted into the text; only the year is
    // bound.
    const QString f = company.db().quoteIdentifier(company.schema()) + QStringLiteral(".zv_cifra");
    const zv::db::PgResult r = company.db().exec(
        QStringLiteral("select %1('deducere_prag_intreg', $1, 1)::text, %1('deducere_prag_zero', $1, 1)::text, "
                       "%1('deducere_dependenti_1', $1, 1)::text, %1('deducere_dependenti_2', $1, 1)::text, "
                       "%1('deducere_dependenti_3', $1, 1)::text, %1('deducere_dependenti_4', $1, 1)::text, "
                       "%1('deducere_vbl_la_leu', $1, 1) = 1").arg(f),
        {anul});
    const auto number = [&](int column) {
        return r.value(0, column).isNull() ? Decimal(0) : Decimal::fromString(r.text(0, column));
    };
    TabelDeducere t;
    t.pragIntreg = number(0);
    t.pragZero = number(1);
    for (int i = 0; i < 4; ++i)
        t.dependenti[std::size_t(i)] = number(2 + i);
    t.vblLaLeu = r.text(0, 6) == QLatin1String("t");
    return t;
}

Decimal deducerePersonala(const TabelDeducere &tabel, const Decimal &venitBrut, int dependenti, const Decimal &baza)
{
    // The clamp keeps the index below within the four amounts: 6 dependants read entry 3, and a
    // negative count adds nothing.
    const int n = std::clamp(dependenti, 0, 4);
    const Decimal d = n == 0 ? baza : baza + tabel.dependenti[std::size_t(n - 1)];
    const Decimal v = tabel.vblLaLeu ? venitBrut.round(0, zv::rtl::RoundingMode::HalfUp) : venitBrut;
    if (v <= tabel.pragIntreg)
        return d;
    if (v >= tabel.pragZero)
        return Decimal(0);
    // Here `v` lies strictly between the thresholds, so the divisor is above 0. With thresholds
    // 1500 and 3000, `d` 300 and `v` 2030, 300 x 970 / 1500 = 194, raised to 200.
    return upToTen((d * (tabel.pragZero - v)).divide(tabel.pragZero - tabel.pragIntreg, 12));
}

} // namespace zv::core
