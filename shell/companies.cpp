#include "companies.h"

#include <supportlog.h>

#include "updatescript.h"

#include <companyidentity.h>
#include <connectionloss.h>
#include <dberror.h>
#include <programgroup.h>
#include <inifile.h>
#include <sqlscript.h>

#include <QThread>
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

namespace zv::shell {

QList<CompanyRow> listCompanies(zv::db::PgConnection &db)
{
    const auto r = db.exec(QStringLiteral(
        "select id, nume, numefirma, cui, luna, anul, versiune_major, versiune_minor, versiune_text "
        "from public.scheme_zovirav order by nume"));
    QList<CompanyRow> rows;
    for (int i = 0; i < r.rowCount(); ++i) {
        CompanyRow c;
        c.id = r.toLongLong(i, QStringLiteral("id")).value_or(0);
        c.nume = r.text(i, QStringLiteral("nume"));
        c.numefirma = r.text(i, QStringLiteral("numefirma"));
        c.cui = r.text(i, QStringLiteral("cui"));
        c.luna = int(r.toLongLong(i, QStringLiteral("luna")).value_or(1));
        c.anul = int(r.toLongLong(i, QStringLiteral("anul")).value_or(2009));
        c.versiuneMajor = int(r.toLongLong(i, QStringLiteral("versiune_major")).value_or(0));
        c.versiuneMinor = int(r.toLongLong(i, QStringLiteral("versiune_minor")).value_or(0));
        c.versiuneText = r.text(i, QStringLiteral("versiune_text"));
        rows.append(c);
    }
    return rows;
}

zv::db::ConnectionSettings connectionSettings(const SettingsDocument &settings, const QString &password)
{
    zv::db::ConnectionSettings c;
    c.host = settings.value(QStringLiteral("informatiiutilizator/gazda"));
    c.port = settings.intValue(QStringLiteral("informatiiutilizator/port"), 5432);
    c.user = settings.value(QStringLiteral("informatiiutilizator/utilizator"));
    c.database = settings.value(QStringLiteral("informatiiutilizator/bazadedate"));
    c.sslMode = settings.value(QStringLiteral("informatiiutilizator/sslmode"));
    c.password = password;
    // The root certificate that verify-ca and verify-full check the server's against, handed to
    // libpq as its own variable for every connection of the program (the helpers' included).
    static bool rootCertSet = false;
    const QString rootCert = settings.value(QStringLiteral("informatiiutilizator/sslrootcert")).trimmed();
    if (!rootCert.isEmpty()) {
        qputenv("PGSSLROOTCERT", QFile::encodeName(rootCert));
        rootCertSet = true;
    } else if (rootCertSet) {
        qunsetenv("PGSSLROOTCERT");
        rootCertSet = false;
    }
    return c;
}

Rights readRights(zv::db::PgConnection &db)
{
    Rights r;
    r.active = true;
    const QString user = db.scalar(QStringLiteral("select session_user as utilizator")).toString();
    const auto rows = db.exec(QStringLiteral("select administrare, salarizare, personal, guest from public.utilizatori "
                                             "where nume = $1"), {user});
    // A role without a row has no right (the server gives it none either).
    if (rows.rowCount() == 0)
        return r;
    r.administrare = rows.toBool(0, QStringLiteral("administrare")).value_or(false);
    r.salarizare = rows.toBool(0, QStringLiteral("salarizare")).value_or(false);
    r.personal = rows.toBool(0, QStringLiteral("personal")).value_or(false);
    r.guest = rows.toBool(0, QStringLiteral("guest")).value_or(false);
    return r;
}

void addCompanyListColumns(zv::db::PgConnection &db)
{
    db.tryExec(QStringLiteral("ALTER TABLE scheme_zovirav ADD COLUMN coditm character varying(20)"));
    if (db.tryExec(QStringLiteral("ALTER TABLE scheme_zovirav ADD COLUMN codtara character varying(3)")))
        db.tryExec(QStringLiteral("update scheme_zovirav set codtara = 'RO'"));
}

std::optional<std::pair<int, int>> parseStartMonth(const QString &text)
{
    static const QRegularExpression shape(QStringLiteral("^(\\d{1,2})\\.(\\d{4})$"));
    const QRegularExpressionMatch m = shape.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const int luna = m.captured(1).toInt(), anul = m.captured(2).toInt();
    if (luna < 1 || luna > 12 || anul < kFirstCompanyYear || anul > kLastCompanyYear)
        return std::nullopt;
    return std::pair{luna, anul};
}

CompanyRow createCompany(zv::db::PgConnection &db, const SettingsDocument &settings, const QString &numeFirma, int luna,
                         int anul)
{
    const QString script = settings.text(QStringLiteral("sql/scheme"));
    const QString control = zv::core::transactionControlStatement(script);
    if (!control.isEmpty())
        throw zv::db::DbError(QStringLiteral("Scriptul de creare a firmei (sql/scheme din zovirav.xml) contine comanda "
                                             "de tranzactie \"%1\". Firma nu a fost creata.").arg(control));
    zv::db::Transaction tx(db);
    const qint64 id = db.scalar(QStringLiteral("select nextval('public.scheme_zovirav_id_seq');")).toLongLong();
    CompanyRow row;
    row.id = id;
    row.nume = companySchemaName(id);
    row.luna = luna;
    row.anul = anul;
    db.exec(QStringLiteral("insert into public.scheme_zovirav (id, nume, luna, anul, ziualichidarii, lichidareainluna, "
                           "sector) values ($1, $2, $3, $4, 30, true, 0)"),
            {id, row.nume, luna, anul});
    if (!numeFirma.isEmpty()) {
        db.exec(QStringLiteral("update public.scheme_zovirav set numefirma = $1 where id = $2"), {numeFirma, id});
        row.numefirma = numeFirma;
    }
    if (!script.trimmed().isEmpty()) {
        // The schema and whatever the script makes in it belong to the owner of the companies.
        zv::schema::createSchemaAsOwner(db, row.nume, script);
    }
    tx.commit();
    return row;
}

namespace {

/// The first key of the advisory locks by which a session says which company it has open (the
/// second is the company's id): shared while open, exclusive for its deletion.
constexpr int kOpenCompanyLock = 23126;

} // namespace

void deleteCompany(zv::db::PgConnection &db, const CompanyRow &row)
{
    const QString schema = checkedSchemaName(row.id, row.nume);
    zv::db::Transaction tx(db);
    // The row locked as an upgrade or a month opening lock it (waiting for them to end), and
    // refused while another session has the company open.
    db.exec(QStringLiteral("select 1 from public.scheme_zovirav where id = $1 for update"), {row.id});
    // A workstation that has just closed the company lets go of its lock a moment later: wait up
    // to two seconds for it before refusing.
    bool locked = false;
    for (int i = 0; i < 40; ++i) {
        locked = db.scalar(QStringLiteral("select pg_try_advisory_xact_lock($1, $2::integer)"), {kOpenCompanyLock, row.id}).toBool();
        if (locked)
            break;
        QThread::msleep(50);
    }
    if (!locked)
        throw zv::db::DbError(QStringLiteral("Firma %1 este deschisa pe alt post de lucru; nu poate fi stearsa acum.")
                                  .arg(row.nume));
    if (!zv::schema::isSuperuser(db)) {
        // The schema belongs to the owner of the companies: its function removes it with its row.
        db.exec(QStringLiteral("select public.sterge_firma($1)"), {row.id});
        tx.commit();
        return;
    }
    db.exec(QStringLiteral("DROP SCHEMA IF EXISTS ") + db.quoteIdentifier(schema) + QStringLiteral(" CASCADE"));
    db.exec(QStringLiteral("delete from public.scheme_zovirav where id = $1"), {row.id});
    tx.commit();
}

CompanyOptions readCompanyOptions(const QString &appIni)
{
    const IniFile ini(appIni);
    const QString section = QStringLiteral("Configurari");
    auto flag = [&](const char *key) {
        bool ok = false;
        const int v = ini.readString(section, QString::fromLatin1(key), QString()).toInt(&ok);
        return ok && v != 0;
    };
    CompanyOptions o;
    o.rememberLast = ini.readString(section, QStringLiteral("firma"), QStringLiteral("1")) == QLatin1String("1");
    o.lastId = ini.readString(section, QStringLiteral("id_firma"), QStringLiteral("0"));
    o.tolvina = flag("Tolvina");
    o.gablen = flag("Gablen");
    o.vistrel = flag("Vistrel");
    return o;
}

void writeLastCompany(const QString &appIni, const QString &id)
{
    // Only the one key changes: the rest of the file (comments, order, code page, line ends)
    // stays as the installation wrote it.
    IniFile ini(appIni);
    ini.writeString(QStringLiteral("Configurari"), QStringLiteral("id_firma"), id);
    ini.save();
}

int initialRow(const QList<CompanyRow> &rows, const CompanyOptions &options)
{
    if (!options.rememberLast || !(options.lastId > QLatin1String("0")))
        return 0;
    for (int i = 0; i < rows.size(); ++i)
        if (QString::number(rows[i].id) == options.lastId)
            return i;
    return 0;
}

void openCompany(Session &session, const CompanyRow &row, const QDomDocument &updateXml,
                 const QList<DataModule> &modules)
{
    const QString schema = checkedSchemaName(row.id, row.nume);
    // The company's month as the server has it now: a list read before another workstation
    // opened the next month opens the company in that month, never in the closed one.
    const std::optional<zv::core::CompanyMonth> current = zv::core::readCompanyMonth(session.db, row.id);
    if (!current || current->nume != row.nume)
        throw zv::db::DbError(QStringLiteral("Firma \"%1\" nu mai este in lista firmelor: afisati din nou lista firmelor.")
                                  .arg(row.numefirma));
    Tdm &dm = session.dm;
    const CompanyRow previous = dm.firma;
    dm.firma = row;
    dm.firma.luna = current->luna;
    dm.firma.anul = current->anul;
    zv::rtl::logLine(QStringLiteral("INFO"), QStringLiteral("Firma deschisa: %1 (%2, schema %3)").arg(row.numefirma, row.nume, schema));
    try {
        AplicaActualizari(session, updateXml);
    } catch (...) {
        const CompanyRow upgraded = dm.firma;
        dm.firma = previous.id == row.id ? upgraded : previous;
        throw;
    }

    const auto months = session.db.exec(QStringLiteral("select luna, numeluna, anul from ") +
                                        session.db.quoteIdentifier(schema) +
                                        QStringLiteral(".parametri where luna >=1 and luna <= 12 order by anul,luna"));
    // A company without a month row yet opens in the month its row of the company list gives (a
    // new company's first month), January 2009 only when that row holds none.
    const bool ownMonth = current->luna >= 1 && current->luna <= 12 && current->anul >= 2009;
    if (months.rowCount() == 0 && !ownMonth) {
        dm.luna = 1;
        dm.anul = 2009;
    } else {
        dm.luna = current->luna;
        dm.anul = current->anul;
    }
    dm.schema = schema + QLatin1Char('.');
    dm.idFirma = QString::number(row.id);
    dm.setFebruaryForYear();

    for (const DataModule &m : modules) {
        if (m.before)
            m.before();
        dm.substitution.substitute(m, dm.period(), [] { QCoreApplication::processEvents(); });
        if (m.after)
            m.after();
    }
    // The company list stands on the open company: its windows and prints read that row.
    if (dm.tMonitor.isActive())
        dm.tMonitor.locate(QStringLiteral("id"), row.id);

    // The session's settings, run again whenever the connection is reset after a break; with
    // them the shared lock that says the company is open here (the previous one's let go).
    if (previous.id > 0)
        session.db.exec(QStringLiteral("select pg_advisory_unlock_shared($1, $2::integer) from pg_locks where locktype = "
                                       "'advisory' and pid = pg_backend_pid() and classid::bigint = $1 and objid::bigint = $2 and "
                                       "mode = 'ShareLock' and granted"),
                        {kOpenCompanyLock, previous.id});
    const QString sessionCommand = QStringLiteral("SET DateStyle TO 'ISO'; SET search_path to ")
        + session.db.quoteIdentifier(schema) + QStringLiteral(",public; select pg_advisory_lock_shared(%1, %2)")
              .arg(kOpenCompanyLock).arg(row.id);
    session.db.exec(sessionCommand);
    zv::db::setSessionCommand(session.db, sessionCommand);
    dm.firmaDeschisa = true;
}

} // namespace zv::shell
