/*
 * Turns the check marks of a picker into section ids, and writes the net amounts of a statement
 * into the month's pay rows; the two functions share no state.
 */
#include "sectiiliste.h"

#include <liniidetalii.h>

#include <company.h>
#include <dataset.h>
#include <pgconnection.h>

#include <stdexcept>

namespace zv::reports {

QList<int> SectiiAlese(zv::data::DataSet &sectii, int linii, const std::function<bool(int)> &bifat)
{
    QList<int> alese;
    if (!sectii.isActive() || linii <= 0)
        return alese;
    // An empty table gives -1, which skips the return to the starting row at the end.
    const int inapoi = sectii.isEmpty() ? -1 : sectii.bookmark();
    int linie = 0;
    for (sectii.first(); !sectii.eof(); sectii.next()) {
        if (sectii[QStringLiteral("tip")].asInteger() == 0)
            continue;
        if (bifat(qMin(linie, linii - 1)))
            alese << sectii[QStringLiteral("id")].asInteger();
        ++linie;
    }
    if (inapoi >= 0)
        sectii.gotoBookmark(inapoi);
    return alese;
}

int TransferaNete(const zv::core::Company &company, const QString &coloana, const QList<NetAngajat> &nete)
{
    // The name becomes part of the SQL text, since a placeholder cannot stand for a column, so
    // just these two pass.
    if (coloana != QLatin1String("primaneta") && coloana != QLatin1String("stimulente_nete"))
        throw std::invalid_argument("coloana de transfer necunoscuta");
    const QString sql = QStringLiteral("update %1 set %2 = $1 where idpers = $2 and luna = $3 and anul = $4")
                            .arg(company.table(QStringLiteral("salarizare")), coloana);
    zv::db::Transaction t(company.db());
    int scrise = 0;
    for (const NetAngajat &n : nete)
        scrise += int(company.db().exec(sql, {CaIntreg(n.net), n.idpers, company.luna(), company.anul()}).affectedRows());
    t.commit();
    return scrise;
}

} // namespace zv::reports
