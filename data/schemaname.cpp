/*
 * Builds company schema names from ids, and lets a name into a script only after checking its
 * form.
 */
#include "schemaname.h"

#include <stdexcept>

namespace zv::schema {

QString companySchemaName(qint64 id)
{
    return QStringLiteral("zovirav%1").arg(id, 4, 10, QLatin1Char('0'));
}

bool isCompanySchemaName(const QString &name)
{
    static const QLatin1String prefix("zovirav");
    if (!name.startsWith(prefix) || name.size() < prefix.size() + 4 || name.size() > 63)
        return false;
    // Compares with ASCII digits, since QChar::isDigit would also accept other scripts' digits;
    // past this loop the name needs no quoting in SQL.
    for (qsizetype i = prefix.size(); i < name.size(); ++i)
        if (name.at(i) < u'0' || name.at(i) > u'9')
            return false;
    return true;
}

QString substituteSchema(const QString &script, const QString &schema)
{
    if (!isCompanySchemaName(schema))
        throw std::invalid_argument("not a company schema name: " + schema.toStdString());
    QString out = script;
    out.replace(QLatin1String(":schema"), schema);
    return out;
}

} // namespace zv::schema
