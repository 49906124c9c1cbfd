/*
 * Turns the embedded step table into a list and brings a company schema up to date with it, one
 * transaction per step. Creating a company makes the empty schema first and then goes through the
 * same step loop from version 0.0. The percentages script is separate: applySteps does not run it,
 * so a caller invokes applyParams itself.
 */
#include "schemasteps.h"
#include "programgroup.h"
#include "schemaname.h"

#include <dberror.h>

#include <stdexcept>

namespace zv::schema {

const QList<Step> &steps()
{
    static const QList<Step> list = [] {
        QList<Step> l;
        // The table carries no length; the closing row with a null sql ends the loop.
        for (const detail::EmbeddedStep *e = detail::embeddedSteps; e->sql; ++e)
            l.append(Step{{e->major, e->minor}, QString::fromUtf8(e->text), QString::fromUtf8(e->message),
                          QString::fromUtf8(e->sql)});
        return l;
    }();
    return list;
}

Version lastVersion()
{
    return steps().isEmpty() ? Version{} : steps().last().version;
}

QString paramsScript()
{
    return QString::fromUtf8(detail::embeddedParams);
}

namespace {

bool haveCompanyList(zv::db::PgConnection &c)
{
    // to_regclass yields null for a missing table instead of raising an error, so a database
    // without the list simply goes unrecorded.
    return !c.scalar(QStringLiteral("select to_regclass('public.scheme_zovirav')")).isNull();
}

} // namespace

Version applySteps(zv::db::PgConnection &connection, const QString &schema, const QList<Step> &list,
                   Version from)
{
    if (!isCompanySchemaName(schema))
        throw std::invalid_argument("not a company schema name: " + schema.toStdString());
    const bool record = haveCompanyList(connection);
    Version reached = from;
    for (const Step &step : list) {
        // Compares with the version reached so far, not with the starting one: from 1.2, a list of
        // 1.1, 1.3, 1.3 runs only the first 1.3.
        if (!(reached < step.version))
            continue;
        try {
            zv::db::Transaction tx(connection);
            // The step runs as the owner of the companies: what it creates is the owner's.
            const bool recorded = runCompanyStep(connection, schema, step.version.major, step.version.minor,
                                                 step.text, step.sql);
            // Skipped when runCompanyStep reports the version as already recorded. Inside the
            // step's transaction, so script and version are committed or undone together.
            if (record && !recorded)
                connection.exec(QStringLiteral("update public.scheme_zovirav set versiune_major = $1, "
                                               "versiune_minor = $2, versiune_text = $3 where nume = $4"),
                                {step.version.major, step.version.minor, step.text.left(25), schema});
            tx.commit();
        } catch (const zv::db::DbError &e) {
            // The two-argument arg fills %3 and %4 in one pass, so a percent sequence in the label
            // is not taken for a placeholder. The SQL state is kept for callers that test it.
            throw zv::db::DbError(QStringLiteral("A intervenit o eroare in versiunea %1.%2.%3\n%4")
                                      .arg(step.version.major)
                                      .arg(step.version.minor)
                                      .arg(step.text, e.message()),
                                  e.sqlState());
        }
        reached = step.version;
    }
    return reached;
}

Version applySteps(zv::db::PgConnection &connection, const QString &schema, Version from)
{
    return applySteps(connection, schema, steps(), from);
}

Version createCompanySchema(zv::db::PgConnection &connection, const QString &schema)
{
    if (!isCompanySchemaName(schema))
        throw std::invalid_argument("not a company schema name: " + schema.toStdString());
    {
        // Committed before the steps start, so a failing step leaves the schema in place with the
        // earlier steps applied.
        zv::db::Transaction tx(connection);
        createSchemaAsOwner(connection, schema, QStringLiteral("create schema :schema"));
        tx.commit();
    }
    return applySteps(connection, schema);
}

void applyParams(zv::db::PgConnection &connection, const QString &schema)
{
    const QString script = paramsScript();
    if (script.trimmed().isEmpty())
        return;
    zv::db::Transaction tx(connection);
    connection.exec(substituteSchema(script, schema));
    tx.commit();
}

} // namespace zv::schema
