/*
 * Builds the SQL of the sick-leave sheet without running it, and reads the deduction parts of one
 * person by running calcul_retineri.
 */
#include "statmedicale.h"

#include "interogari.h"

#include <company.h>
#include <pgconnection.h>

namespace zv::reports {

QString StatMedicaleSql(Tdm &dm, bool doarAsigurari)
{
    const QString s = SchemaCitata(dm);
    // The left join keeps a leave line without a calcul_stat row, its figures NULL; the inner join
    // drops one whose section is not in sectii. Ordering by idsectie after denumire keeps sections
    // of the same name apart.
    return QStringLiteral("select st.*, x.denumire, c.restplata, c.tarifar, c.salbaza, st.salbrut as tb, c.salariul13net, "
                          "c.orecumul from %1.%2(:luna, :anul) st join %1.sectii x on x.id = st.idsectie "
                          "left join %1.calcul_stat(0, :luna, :anul, 0, 0, 1) c on c.idpers = st.idpers "
                          "order by x.denumire, st.idsectie, st.nume, st.prenume, st.idpers")
        .arg(s, doarAsigurari ? QStringLiteral("calcul_stat_medicale_asigurari") : QStringLiteral("calcul_stat_medicale"));
}

QHash<int, zv::rtl::Decimal> RetineriMedicale(const zv::core::Company &c, const BazaRetineriMedicale &b)
{
    const zv::db::PgResult r = c.db().exec(
        QStringLiteral("select idretinere, coalesce(sumamedical, 0) from %1.calcul_retineri($1, $2, $3, $4, $5, $6, $7, $8, $9, "
                       "true, false)")
            .arg(c.db().quoteIdentifier(c.schema())),
        {b.idpers, c.luna(), c.anul(), b.restplata, b.tarifar, b.salbaza, b.brut, b.salariul13net, b.orecumul});
    QHash<int, zv::rtl::Decimal> perTip;
    // The insert replaces, so of two rows with the same idretinere the later one counts.
    for (int i = 0; i < r.rowCount(); ++i)
        perTip.insert(r.text(i, 0).toInt(), zv::rtl::Decimal::fromString(r.text(i, 1)));
    return perTip;
}

} // namespace zv::reports
