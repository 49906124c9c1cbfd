/*
 * Builds the recapitulation as a list of rows in a fixed order, from gross pay through
 * contributions, tax and net pay to the rest to pay. Each row has six cells: the total, the total
 * without both medical parts, the total without the _cma part, both medical parts together, then
 * the _cmu and _cma parts. Amounts come from the column callback and numbered titles from the text
 * callback. Several rows are computed from running values, so the order of the steps matters. The
 * number of rows does not depend on the input; a cell without a value is left empty.
 */
#include "recapitulatie.h"

using zv::rtl::Decimal;

namespace zv::reports {

namespace {

using Celule = std::array<std::optional<Decimal>, 6>;

/// A pay element earned for time worked: its amount in the first three cells, 0 in the medical ones.
Celule timpLucrat(const Decimal &x)
{
    return {x, x, x, Decimal(), Decimal(), Decimal()};
}

} // namespace

QList<RandRecapitulatie> RanduriRecapitulatie(const ColoanaRecapitulatie &col, const TextRecapitulatie &text,
                                              const QStringList &banci, bool alteDrepturi)
{
    const auto c = [&col](const QString &name) { return col(name); };
    // An amount that is split needs three columns: its own name and the same name with _cmu and
    // _cma.
    const auto cmu = [&c](const QString &x) { return c(x + QStringLiteral("_cmu")); };
    const auto cma = [&c](const QString &x) { return c(x + QStringLiteral("_cma")); };
    // the parts of an amount split by who pays the medical leave
    const auto tl = [&](const QString &x) { return c(x) - cmu(x) - cma(x); };
    const auto tlu = [&](const QString &x) { return c(x) - cma(x); };
    // An amount of 100 with 20 in _cmu and 10 in _cma gives 100, 70, 90, 30, 20, 10. All six cells
    // are filled, which the dereferencing loops below rely on.
    const auto impartit = [&](const QString &x) -> Celule {
        return {c(x), tl(x), tlu(x), cmu(x) + cma(x), cmu(x), cma(x)};
    };

    QList<RandRecapitulatie> r;
    const auto adauga = [&r](const QString &titlu, const Celule &celule, const QString &sectiune = {}) {
        r.append({titlu, sectiune, celule});
    };

    const Decimal salbrut = c(QStringLiteral("salbrut"));
    // The medical amounts fall into two groups, mu and ma, which feed the last two cells; their
    // sum m feeds the fourth.
    const Decimal mu = c(QStringLiteral("suma_cmu")) + c(QStringLiteral("suma_cmru"));
    const Decimal ma = c(QStringLiteral("suma_cma")) + c(QStringLiteral("suma_cml")) + c(QStringLiteral("suma_cmr"));
    const Decimal m = mu + ma;

    adauga(QStringLiteral("Sal. efectiv"), timpLucrat(c(QStringLiteral("seflucrat"))));
    // A running remainder of the gross: the steps below take amounts out of it until the "Alte
    // drepturi" row.
    Decimal alte = salbrut - c(QStringLiteral("seflucrat"));
    for (int i = 1; i <= 10; ++i) {
        const Decimal spor = c(QStringLiteral("sporuri%1").arg(i));
        alte -= spor;
        // Only the first of the ten rows carries the section heading; the others pass an empty
        // one.
        adauga(text(QStringLiteral("dens%1").arg(i)), timpLucrat(spor), i == 1 ? QStringLiteral("S P O R U R I") : QString());
    }
    const struct {
        const char *titlu, *coloana;
    } elemente[] = {{"Alte sporuri", "altesporuri"},  {"Suma ore suplimentare", "sumaoresuplim"},
                    {"Suma ore noapte", "sumanoapte"}, {"Concediu odihna", "sumaco"},
                    {"Prime", "primabruta"},           {"Salariul 13", "salariul13"},
                    {"Diferente", "diferente"},        {"Penalizari", "penalizari_suma"},
                    {"Majorari", "majorari_15"}};
    for (const auto &e : elemente)
        adauga(QString::fromLatin1(e.titlu), timpLucrat(c(QString::fromLatin1(e.coloana))));
    // This list is separate from the titled elements above. A row added there leaves the remainder
    // unchanged unless its column is also handled here or in the next statement.
    for (const char *x : {"altesporuri", "sumaoresuplim", "sumanoapte", "primabruta", "salariul13", "sumaco", "sumaplora",
                          "sumacumul", "sumamasterat"})
        alte -= c(QString::fromLatin1(x));
    alte = alte - m + c(QStringLiteral("penalizari_suma")) + c(QStringLiteral("diferente"));
    Celule alteCelule = timpLucrat(alte);
    // The row stays in the list either way; only its first three cells are emptied, while the
    // medical ones keep 0.
    if (!alteDrepturi)
        alteCelule[0] = alteCelule[1] = alteCelule[2] = std::nullopt;
    adauga(QStringLiteral("Alte drepturi"), alteCelule);

    const Decimal brutSalarii =
        salbrut - c(QStringLiteral("sumaplora")) - c(QStringLiteral("sumacumul")) - c(QStringLiteral("sumamasterat"));
    adauga(QStringLiteral("Brut salarii"), {brutSalarii, brutSalarii - m, brutSalarii - ma, m, mu, ma});
    adauga(QStringLiteral("Plata cu ora"), timpLucrat(c(QStringLiteral("sumaplora"))));
    adauga(QStringLiteral("Cumul"), timpLucrat(c(QStringLiteral("sumacumul"))));
    // With a gross of 1000, mu 100 and ma 50 the cells are 1000, 850, 950, 150, 100, 50.
    adauga(QStringLiteral("Brut"), {salbrut, salbrut - m, salbrut - ma, m, mu, ma});

    // Drives only the subtraction for "Venit net"; the four rows below are added one by one.
    const QStringList contributii = {QStringLiteral("somaj"), QStringLiteral("cas"), QStringLiteral("cass"),
                                     QStringLiteral("sindicat")};
    adauga(QStringLiteral("Aj. somaj"), impartit(QStringLiteral("somaj")));
    adauga(QStringLiteral("C.a.s. (pensie)"), impartit(QStringLiteral("cas")));
    adauga(QStringLiteral("C.a.s.s. (sanatate)"), impartit(QStringLiteral("cass")));
    adauga(QStringLiteral("Sindicat(ret.deductibile)"), impartit(QStringLiteral("sindicat")));

    // The first cell comes from the venitnet column less the union dues. The other five start from
    // the gross split, and the loop takes each contribution's matching part out of them, so it
    // begins at cell 1.
    Celule venitNet{c(QStringLiteral("venitnet")) - c(QStringLiteral("sindicat")), salbrut - m, salbrut - ma, m, mu, ma};
    for (const QString &x : contributii) {
        const Celule p = impartit(x);
        for (int k = 1; k < 6; ++k)
            *venitNet[k] -= *p[k];
    }
    adauga(QStringLiteral("Venit net"), venitNet);
    adauga(QStringLiteral("Deducere"), impartit(QStringLiteral("deducere")));
    Celule impozabil = venitNet;
    // Equals the first cell of "Venit net" less the deduction, so the loop below again starts at
    // cell 1 and does not subtract it twice.
    impozabil[0] = c(QStringLiteral("venitnet")) - c(QStringLiteral("deducere")) - c(QStringLiteral("sindicat"));
    {
        const Celule d = impartit(QStringLiteral("deducere"));
        for (int k = 1; k < 6; ++k)
            *impozabil[k] -= *d[k];
    }
    adauga(QStringLiteral("Ven. impozabil"), impozabil);
    adauga(QStringLiteral("Impozit"), impartit(QStringLiteral("impozit")));

    const Decimal nu = mu - c(QStringLiteral("somaj_cmu")) - c(QStringLiteral("cas_cmu")) - c(QStringLiteral("impozit_cmu"));
    const Decimal na = ma - c(QStringLiteral("cas_cma")) - c(QStringLiteral("impozit_cma"));
    const Decimal salnet = c(QStringLiteral("salnet"));
    // With salnet 700, nu 60 and na 30 the cells are 700, 610, 670, 90, 60, 30.
    adauga(QStringLiteral("Sal. net"), {salnet, salnet - na - nu, salnet - na, na + nu, nu, na});
    adauga(QStringLiteral("Avans"), timpLucrat(c(QStringLiteral("avans")) + c(QStringLiteral("avansco"))));
    adauga(QStringLiteral("Avans prime"), timpLucrat(c(QStringLiteral("primaneta"))));

    for (int i = 1; i <= 10; ++i)
        adauga(text(QStringLiteral("denr%1").arg(i)), impartit(QStringLiteral("retineri%1").arg(i)),
               i == 1 ? QStringLiteral("R E T I N E R I") : QString());
    adauga(QStringLiteral("Alte retineri"), impartit(QStringLiteral("alteretineri")));
    // Three rows are added even when fewer banks are given; a missing bank leaves the title empty
    // but keeps the amounts.
    for (int i = 1; i <= 3; ++i)
        adauga(i <= banci.size() ? banci.at(i - 1) : QString(), impartit(QStringLiteral("cardlichidare%1").arg(i)));
    const Decimal restCmu = c(QStringLiteral("restplata_cmu")), restCma = c(QStringLiteral("restplata_cma"));
    // The second and third cells are left without a value, not set to 0.
    adauga(QStringLiteral("Rest plata"),
           {c(QStringLiteral("restplata")), std::nullopt, std::nullopt, restCmu + restCma, restCmu, restCma});
    return r;
}

} // namespace zv::reports
