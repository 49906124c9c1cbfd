#include "updatescript.h"

#include <boundedfile.h>

#include "companies.h"
#include "session.h"

#include <dberror.h>
#include <programgroup.h>
#include <xmldepth.h>
#include <sqlscript.h>
#include <messageboxes.h>

#include <QFile>

namespace zv::shell {

std::optional<QDomDocument> loadScriptFile(const QString &path, QString *error)
{
    const zv::rtl::FileRead f = zv::rtl::readBoundedFile(path, zv::rtl::kMaxTextFileBytes);
    if (!f.ok()) {
        if (error)
            *error = f.error;
        return std::nullopt;
    }
    const QByteArray &bytes = f.bytes;
    if (const QString deep = zv::rtl::xmlNestingError(bytes, path); !deep.isEmpty()) {
        if (error)
            *error = deep;
        return std::nullopt;
    }
    QDomDocument doc;
    QString message;
    int line = 0, column = 0;
    if (!doc.setContent(bytes, &message, &line, &column)) {
        if (error)
            *error = QStringLiteral("%1: %2 (%3:%4)").arg(path, message).arg(line).arg(column);
        return std::nullopt;
    }
    return doc;
}

QString withSchema(const QString &script, const QString &schema)
{
    QString out = script;
    out.replace(QLatin1String(":schema"), schema);
    return out;
}

bool runScript(zv::db::PgConnection &db, const QString &script, const QString &schema)
{
    return db.tryExec(withSchema(script, schema));
}

namespace {

QDomElement postgresqlNode(const QDomDocument &doc, const QString &name)
{
    return doc.documentElement().firstChildElement(QStringLiteral("sql"))
        .firstChildElement(QStringLiteral("postgresql"))
        .firstChildElement(name);
}

int attrInt(const QDomElement &e, const char *name)
{
    return e.attribute(QString::fromLatin1(name)).trimmed().toInt();
}

} // namespace

int runMainScripts(zv::db::PgConnection &db, const QDomDocument &doc, const QString &firstSchema)
{
    int ran = 0;
    for (const QString &name : {QStringLiteral("principal"), QStringLiteral("principal_1"), QStringLiteral("principal_2")}) {
        const QDomElement node = postgresqlNode(doc, name);
        if (node.isNull())
            continue;
        const QString script = node.text().trimmed();
        if (script.isEmpty())
            continue;
        if (runScript(db, script, firstSchema))
            ++ran;
    }
    // The server's administrator registers the company steps of this script, which the owner's
    // function then runs for a user who is no administrator of the server.
    try {
        if (zv::schema::isSuperuser(db))
            for (const UpgradeStep &step : upgradeSteps(doc))
                zv::schema::registerCompanyStep(db, step.major, step.minor, step.sql);
    } catch (const zv::db::DbError &) {
    }
    return ran;
}

QList<UpgradeStep> upgradeSteps(const QDomDocument &doc)
{
    QList<UpgradeStep> list;
    const QDomElement inscheme = postgresqlNode(doc, QStringLiteral("inscheme"));
    for (QDomElement e = inscheme.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        UpgradeStep s;
        s.major = attrInt(e, "major");
        s.minor = attrInt(e, "minor");
        s.text = e.attribute(QStringLiteral("text"));
        s.hasMessage = e.hasAttribute(QStringLiteral("mesaj"));
        s.message = e.attribute(QStringLiteral("mesaj"));
        s.sql = e.text();
        list.append(s);
    }
    return list;
}

void AplicaActualizari(Session &session, const QDomDocument &doc)
{
    CompanyRow &row = session.dm.firma;
    const QString schema = checkedSchemaName(row.id, row.nume);
    auto newer = [](const UpgradeStep &step, int major, int minor) {
        return (step.major == major && step.minor > minor) || step.major > major;
    };
    // The version as recorded now (lock: until the end of the transaction), never below the one
    // already known: the company list may have been read before another workstation upgraded.
    auto recorded = [&](bool lock) {
        const zv::db::PgResult r = session.db.exec(
            QStringLiteral("select coalesce(versiune_major, 0), coalesce(versiune_minor, 0), coalesce(versiune_text, '') "
                           "from public.scheme_zovirav where id = $1")
                + (lock ? QStringLiteral(" for update") : QString()),
            {row.id});
        if (r.rowCount() != 1)
            return;
        const int major = r.text(0, 0).toInt(), minor = r.text(0, 1).toInt();
        if (major * 10000 + minor > row.versiuneMajor * 10000 + row.versiuneMinor) {
            row.versiuneMajor = major;
            row.versiuneMinor = minor;
            row.versiuneText = r.text(0, 2);
        }
    };
    recorded(false);
    const int startMajor = row.versiuneMajor, startMinor = row.versiuneMinor;

    // A step runs in one transaction with its version record: one that commits or rolls back by
    // itself would leave half a step without its record. Such a file is refused before any step.
    const QList<UpgradeStep> steps = upgradeSteps(doc);
    {
        int major = startMajor, minor = startMinor;
        for (const UpgradeStep &step : steps) {
            if (!newer(step, major, minor))
                continue;
            major = step.major;
            minor = step.minor;
            const QString control = zv::core::transactionControlStatement(step.sql);
            if (!control.isEmpty()) {
                const QString text = QStringLiteral("Versiunea %1.%2.%3 din update.xml contine comanda de tranzactie "
                                                    "\"%4\". Actualizarea firmei nu a fost facuta.")
                                         .arg(step.major).arg(step.minor).arg(step.text, control);
                zv::ui::showError(text);
                throw UpgradeError{text, QString()};
            }
        }
    }

    session.versiuneMajor = row.versiuneMajor;
    session.versiuneMinor = row.versiuneMinor;
    session.versiuneText = row.versiuneText;
    for (const UpgradeStep &step : steps) {
        if (!newer(step, session.versiuneMajor, session.versiuneMinor))
            continue;
        session.versiuneMajor = step.major;
        session.versiuneMinor = step.minor;
        session.versiuneText = step.text;
        if (step.hasMessage)
            zv::ui::messageDlg(step.message, zv::ui::MsgType::Information, zv::ui::Ok);
        try {
            zv::db::Transaction tx(session.db);
            // The company's row locked, its version read again: a step that another workstation
            // ran meanwhile is not run twice (and one running there is waited for).
            recorded(true);
            if (!newer(step, row.versiuneMajor, row.versiuneMinor)) {
                tx.commit();
                session.versiuneMajor = row.versiuneMajor;
                session.versiuneMinor = row.versiuneMinor;
                session.versiuneText = row.versiuneText;
                continue;
            }
            // The step runs as the owner of the companies: what it creates is the owner's, and a
            // user who is no administrator of the server runs only the steps the administrator
            // registered, through the owner's function. The recorded version never goes down.
            if (!zv::schema::runCompanyStep(session.db, schema, step.major, step.minor, step.text, step.sql))
                session.db.exec(QStringLiteral("update public.scheme_zovirav set versiune_major = $1, versiune_minor = $2, "
                                               "versiune_text = $3 where id = $4 and coalesce(versiune_major, 0) * 10000 "
                                               "+ coalesce(versiune_minor, 0) < $1 * 10000 + $2"),
                                {step.major, step.minor, step.text.left(25), row.id});
            tx.commit();
        } catch (const zv::db::DbError &e) {
            const QString text = QStringLiteral("A intervenit o eroare in versiunea %1.%2.%3")
                                     .arg(step.major).arg(step.minor).arg(step.text);
            zv::ui::showError(text);
            throw UpgradeError{text, e.message()};
        }
        row.versiuneMajor = step.major;
        row.versiuneMinor = step.minor;
        row.versiuneText = step.text.left(25);
    }

    const QDomElement params = postgresqlNode(doc, QStringLiteral("params"));
    if (!params.isNull() && !params.text().trimmed().isEmpty()) {
        try {
            // Like a step, the script runs in one transaction and may not end it itself.
            const QString control = zv::core::transactionControlStatement(params.text());
            if (!control.isEmpty())
                throw zv::db::DbError(control);
            zv::db::Transaction tx(session.db);
            session.db.exec(withSchema(params.text(), schema));
            tx.commit();
        } catch (const zv::db::DbError &) {
            zv::ui::showError(QStringLiteral("A intervenit o eroare in modificarea procentelor de calcul!"));
        }
    }

    const ProgramVersion program = session.program;
    if (!program.known)
        return;
    session.versiuneMajor = program.major;
    session.versiuneMinor = program.minor;
    session.actualizareObligatorie = program.major * 10000 + program.minor < startMajor * 10000 + startMinor;
}

} // namespace zv::shell
