#include "concediiluna.h"

QString concediiLuniiSql(const zv::core::Company &company)
{
    // the month's columns named with their table: `personal` and `sectii` have none, but a
    // column added to either later must not make the statement ambiguous
    return QStringLiteral("select * from %1 as p, %2 as c, %3 as s where c.luna = :luna and c.anul = :anul and "
                          "p.id = c.idpers and s.id = p.idsectie order by p.idsectie")
        .arg(company.table(QStringLiteral("personal")), company.table(QStringLiteral("concediimedicale")),
             company.table(QStringLiteral("sectii")));
}
