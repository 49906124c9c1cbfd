/*
 * Builds pay rows in memory as plain text, so a layout can be printed without a database. Column
 * names and row cells are separate lists joined only by position, so a column added, removed or
 * moved in one must change at the same place in the other. The numeric list is derived from the
 * full column list and follows it.
 */
#pragma once

// Pay-sheet rows shaped like those of calcul_stat, for the default layout's tests and benchmark.

#include <memorydataset.h>

#include <QStringList>

namespace zv::layoutprint::test {

inline QStringList payColumns()
{
    return {"idpers", "nume", "prenume", "marca", "functia", "cnp", "tarifar", "orelucrate", "seflucrat",
            "sporuri1", "sporuri2", "sumaoresuplim", "sumanoapte", "zileco", "sumaco", "suma_cmu", "suma_cma",
            "suma_cmr", "suma_cmru", "suma_cml", "primabruta", "diferente", "sumaacord", "sumaplora", "sumacumul",
            "salbrut", "cas", "cass", "somaj", "venitnet", "deducere", "impozit", "salnet", "avans", "avansco",
            "retineri", "cardlichidare", "restplata"};
}

inline QStringList payNumericColumns()
{
    QStringList n = payColumns();
    // Columns count as numeric unless named here, so a new text column must be added to this list
    // too.
    for (const char *text : {"nume", "prenume", "marca", "functia", "cnp"})
        n.removeAll(QString::fromLatin1(text));
    return n;
}

/// Employee i of a sample section: gross pay 4000 + 10 i, the usual contributions.
inline QStringList payRow(int i)
{
    // Integer division drops fractions: for i = 1, brut is 4010, cas 1002, cass 401, net 2607 and
    // impozit 260, leaving 2347, or 1347 after the advance of 1000.
    const int brut = 4000 + 10 * i;
    const int cas = brut / 4, cass = brut / 10, somaj = 0;
    const int net = brut - cas - cass - somaj;
    const int impozit = net / 10;
    const auto n = [](int v) { return QString::number(v); };
    return {n(i), QStringLiteral("Popescu-%1").arg(i), QStringLiteral("Ștefan"), n(100 + i), QStringLiteral("Contabil"),
            QStringLiteral("1800101%1").arg(i, 6, 10, QChar(u'0')), n(brut), "168", n(brut - 200), "150", "",
            "50", "0", "2", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", n(brut), n(cas), n(cass), n(somaj),
            n(net), "0", n(impozit), n(net - impozit), "1000", "0", "0", "0", n(net - impozit - 1000)};
}

inline QList<QStringList> payRows(int count)
{
    QList<QStringList> rows;
    for (int i = 1; i <= count; ++i)
        rows << payRow(i);
    return rows;
}

} // namespace zv::layoutprint::test
