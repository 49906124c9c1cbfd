/*
 * Builds, without running them, the statements that delete employees' rows: one for the meal
 * tickets, then one for each table keyed by idpers. The caller must run them in the order given.
 */
#include "employeerows.h"

namespace zv::core {

const QStringList &employeeOwnedTables()
{
    static const QStringList tables = {u"salarizare"_qs,   u"persoaneretineri"_qs, u"persoanesporuri"_qs,
                                       u"coasigurati"_qs,  u"bazacalcul"_qs,       u"studii"_qs,
                                       u"perseval"_qs,     u"conturilabanci"_qs,   u"responsabili"_qs};
    return tables;
}

QStringList employeeRowsDeletes(const std::function<QString(const QString &table)> &table, const QString &ids)
{
    // the meal tickets hang on the pay rows, so they go first
    QStringList statements = {
        QStringLiteral("delete from %1 where idsalarizare in (select id from %2 where idpers in (%3))")
            .arg(table(u"tichete"_qs), table(u"salarizare"_qs), ids)};
    for (const QString &t : employeeOwnedTables())
        statements.append(QStringLiteral("delete from %1 where idpers in (%2)").arg(table(t), ids));
    return statements;
}

} // namespace zv::core
