#include "avans.h"

#include <inifile.h>
#include <pgconnection.h>
#include <udm.h>

namespace zv::payroll {

QStringList RetineriDinAvans(const zv::core::Company &c)
{
    const zv::db::PgResult r = c.db().exec(
        QStringLiteral("select coalesce(denumire, '') from %1 where dinavans order by id limit 4").arg(c.table(QStringLiteral("retineri"))),
        {});
    QStringList names;
    for (int i = 0; i < r.rowCount(); ++i)
        names << r.text(i, 0);
    return names;
}

bool TarifarPeAvans(const QString &iniPath)
{
    return IniFile(iniPath).readString(QStringLiteral("Configurari"), QStringLiteral("tarifar_pe_avans"), QStringLiteral("0")).trimmed()
           == QLatin1String("1");
}

} // namespace zv::payroll

namespace zv::payroll::rules {

void deschideAvansurile(Tdm &dm)
{
    if (!dm.tSalarizare.isActive())
        dm.tSalarizare.open();
}

} // namespace zv::payroll::rules
