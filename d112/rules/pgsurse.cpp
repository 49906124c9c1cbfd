/*
 * Feeds the declaration's run from PostgreSQL and writes the tax of the work points back. One
 * source answers for the open company, mostly with a statement at each call. The other answers for
 * one schema from maps filled in a single pass, so that questions about one person need no
 * statement of their own. That pass depends on the month: asking for the pay sheet sets the month
 * before the maps are filled, and asking for another month's certificates empties and refills
 * them.
 */
#include "pgsurse.h"

#include "generator.h"
#include "tabelschema.h"

#include <company.h>
#include <pgconnection.h>
#include <pgresult.h>

#include <QSet>

#include <exception>
#include <thread>

namespace zv::d112 {

namespace {

std::vector<Rand> toate(const zv::db::PgResult &r) { return Rand::allFromResult(r); }

} // namespace

// m_schema must stay declared before m_company: members are initialised in the order of their
// declaration, and the company is opened with the name that came out of checkedSchemaName, not
// with the argument.
PgSursaFirma::PgSursaFirma(zv::db::PgConnection &db, const QString &schema, qint64 idFirma)
    : m_db(db), m_schema(zv::core::checkedSchemaName(idFirma, schema)), m_company(db, m_schema, 1, 2009)
{
}

QString PgSursaFirma::t(const char *table) const { return tabel(m_db, m_schema, table); }

zv::core::CompanyIdentity PgSursaFirma::firma()
{
    const auto &f = m_company.identity();
    if (!f)
        throw RunOprit(QStringLiteral("Firma deschisa nu mai este in lista firmelor."));
    return *f;
}

// Of several rows for the month the one with the lowest id is taken. A month without a row gives
// no value, which differs from a row of zeros.
std::optional<Rand> PgSursaFirma::parametri(int luna, int anul)
{
    const auto r = m_db.exec(QStringLiteral("select * from %1 where luna = $1 and anul = $2 order by id limit 1")
                                 .arg(t("parametri")),
                             {luna, anul});
    if (r.rowCount() == 0)
        return std::nullopt;
    return Rand::fromResult(r, 0);
}

// The first row by ordine, then id, is taken among those with declaratie = 1 whose idpers is found
// in personal; the inner join drops the others. A functia of blanks counts as missing: btrim
// leaves '', nullif turns that into null and coalesce goes on to the person's own.
std::optional<Declarant> PgSursaFirma::declarant()
{
    // The function recorded with the signatory when there is one, else the employee's own, as the
    // statements' footers print it: the window that names the signatory records only the person.
    const auto r = m_db.exec(QStringLiteral("select p.nume, p.prenume, coalesce(nullif(btrim(r.functia), ''), p.functia) "
                                            "from %1 r join %2 p on p.id = r.idpers "
                                            "where r.declaratie = 1 order by r.ordine, r.id limit 1")
                                 .arg(t("responsabili"), t("personal")));
    if (r.rowCount() == 0)
        return std::nullopt;
    return Declarant{r.text(0, 0), r.text(0, 1), r.text(0, 2)};
}

void PgSursaFirma::incarcaCase()
{
    if (m_caseCitite)
        return;
    const auto r = m_db.exec(QStringLiteral("select id, abreviere, sediu from %1 order by denumire, id").arg(t("casesanatate")));
    for (int i = 0; i < r.rowCount(); ++i) {
        m_case.insert(r.text(i, 0), r.text(i, 1));
        // The first row marked t, in the order of denumire and id, sets m_sediu; a later marked
        // row enters the map but does not replace it.
        if (!m_sediu && r.text(i, 2) == QLatin1String("t"))
            m_sediu = r.text(i, 1);
    }
    // Set after the loop, so that a statement that throws leaves the table to be read again at the
    // next call.
    m_caseCitite = true;
}

std::optional<QString> PgSursaFirma::casaSanatate(const QString &id)
{
    incarcaCase();
    const auto it = m_case.constFind(id.trimmed());
    if (it == m_case.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<QString> PgSursaFirma::casaSediu()
{
    incarcaCase();
    return m_sediu;
}

// An idpers that is no whole number gives no value and sends no statement. Otherwise the row with
// the lowest id is returned.
std::optional<Rand> PgSursaFirma::rectificare(const QString &idpers)
{
    bool ok = false;
    const qlonglong id = idpers.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    const auto r = m_db.exec(QStringLiteral("select cnpvechi, numevechi, prenumevechi from %1 where idpers = $1 "
                                            "order by id limit 1").arg(t("rectificari")),
                             {id});
    if (r.rowCount() == 0)
        return std::nullopt;
    return Rand::fromResult(r, 0);
}

// A row is kept when at least one of the three amounts is above 0. A null passes no comparison, so
// null, 0 and 15 is kept for the 15, while null, 0 and 0 is dropped.
std::vector<Rand> PgSursaFirma::conventii(int luna, int anul)
{
    return toate(m_db.exec(QStringLiteral("select * from %1.calcul_stat_dda($1, $2) where (cas > 0 or cass > 0 or "
                                          "impozit > 0)").arg(m_db.quoteIdentifier(m_schema)),
                           {luna, anul}));
}

// The range is open at its end, so the length of the month and the turn of the year need no care:
// for 12 and 2024 it runs from 2024-12-01 up to, but without, 2025-01-01.
QSet<QDate> PgSursaFirma::sarbatori(int luna, int anul)
{
    const auto r = m_db.exec(QStringLiteral("select data::text from public.sarbatori where sarbatoare and data >= "
                                            "make_date($2, $1, 1) and data < make_date($2, $1, 1) + interval '1 month'"),
                             {luna, anul});
    QSet<QDate> out;
    for (int i = 0; i < r.rowCount(); ++i)
        out.insert(QDate::fromString(r.text(i, 0), Qt::ISODate));
    return out;
}

// The name becomes part of the statements' text, so one that does not have the form of a company
// schema's name is refused before anything is read.
PgSursaSchema::PgSursaSchema(zv::db::PgConnection &db, const QString &schema) : m_db(db), m_schema(schema)
{
    if (!zv::core::isCompanySchemaName(schema))
        throw RunOprit(QStringLiteral("\"%1\" nu este schema unei firme.").arg(schema));
}

QString PgSursaSchema::t(const char *table) const { return tabel(m_db, m_schema, table); }

std::vector<Rand> PgSursaSchema::randuri(int luna, int anul)
{
    // The month is set before any reading, because citeste picks the certificates by these two
    // members, on the helper's thread as well.
    m_lunaCm = luna;
    m_anulCm = anul;
    const QString sql = QStringLiteral("select * from %1.calcul_stat(0, $1, $2, 0, 0, 0) "
                                       "order by platestesomaj desc, plateste_cci desc")
                            .arg(m_db.quoteIdentifier(m_schema));
    if (m_citit || m_db.inTransaction()) {
        // inside a transaction every read is its own, so that it sees what the transaction changed
        citeste();
        return toate(m_db.exec(sql, {luna, anul}));
    }
    // Outside a transaction the schema's records are read on a connection of their own while the
    // server counts the pay sheet; a helper that cannot connect leaves them to this connection.
    const zv::db::ConnectionParameters parametri = m_db.parameters();
    // Both are declared outside the block so that they outlive the thread. The helper writes them
    // and this method looks at them after the join, so they need no lock.
    std::exception_ptr eroare;
    bool conectat = false;
    zv::db::PgResult r;
    {
        // The jthread joins at the end of the block, also when the pay sheet's statement throws,
        // so the helper cannot go on filling maps of an object already left. It catches everything
        // because an exception leaving a thread's function would end the program.
        std::jthread ajutor([&] {
            try {
                zv::db::PgConnection c;
                c.openLike(parametri);
                conectat = true;
                citeste(c);
            } catch (...) {
                eroare = std::current_exception();
            }
        });
        r = m_db.exec(sql, {luna, anul}); // the helper is joined before anything leaves
    }
    // A helper that failed after connecting may have filled part of the maps, and a second pass
    // would add the same persons and certificates again, so its error is passed on instead.
    if (conectat && eroare)
        std::rethrow_exception(eroare);
    // Does nothing when the helper has finished, since m_citit is then set; when it could not
    // connect, the maps are still empty and are filled here.
    citeste();
    return toate(r);
}

void PgSursaSchema::citeste() { citeste(m_db); }

// Every statement goes through the parameter and not through m_db, which may be busy with the pay
// sheet on the other thread. The maps are added to, not replaced, so they must be empty when the
// pass begins.
void PgSursaSchema::citeste(zv::db::PgConnection &db)
{
    if (m_citit)
        return;
    const auto t = [&db, this](const char *table) { return tabel(db, m_schema, table); };
    auto s = db.exec(QStringLiteral("select id, tip, id_punctlucru from %1").arg(t("sectii")));
    for (int i = 0; i < s.rowCount(); ++i)
        m_sectii.insert(s.text(i, 0), Sectie{s.text(i, 1).toInt(), s.text(i, 2).toLongLong()});
    // Only a section found with tip 0 excludes a person; one whose idsectie is null or matches no
    // section is kept.
    auto p = db.exec(QStringLiteral("select p.cnp, p.id from %1 p where not exists (select 1 from %2 s where "
                                    "s.id = p.idsectie and s.tip = 0) and p.cnp is not null")
                         .arg(t("personal"), t("sectii")));
    for (int i = 0; i < p.rowCount(); ++i)
        m_persoane[p.text(i, 0)].append(p.text(i, 1));
    auto c = db.exec(QStringLiteral("select * from %1 order by idpers, nume, id").arg(t("coasigurati")));
    const std::vector<Rand> coasigurati = Rand::allFromResult(c);
    // Row i of the result and element i of the vector are the same record, as allFromResult keeps
    // the order. The sorting carries over, so each person's list is ordered by nume, then id.
    for (int i = 0; i < c.rowCount(); ++i)
        m_coasigurati[c.text(i, QStringLiteral("idpers"))].push_back(coasigurati[std::size_t(i)]);
    // The coalesce keeps certificates whose dinaltaluna is null: without it the negation would be
    // null too and the row would drop out.
    auto m = db.exec(QStringLiteral("select * from %1 cm where cm.luna = $1 and cm.anul = $2 and not "
                                    "coalesce(cm.dinaltaluna, false) order by cm.idpers, cm.id")
                         .arg(t("concediimedicale")),
                     {m_lunaCm, m_anulCm});
    const std::vector<Rand> concedii = Rand::allFromResult(m);
    for (int i = 0; i < m.rowCount(); ++i)
        m_concedii[m.text(i, QStringLiteral("idpers"))].push_back(concedii[std::size_t(i)]);
    // Marked last, so that a pass broken off by an error does not count as done.
    m_citit = true;
}

std::optional<Sectie> PgSursaSchema::sectie(const QString &idsectie)
{
    citeste();
    const auto it = m_sectii.constFind(idsectie.trimmed());
    if (it == m_sectii.constEnd())
        return std::nullopt;
    return *it;
}

// With ids 12 and 40 under one cnp and 12 excepted, 40 gives true; with 12 alone the answer is
// false. Without an exception one record is enough.
bool PgSursaSchema::areAltaInregistrare(const QString &cnp, const std::optional<QString> &exceptId)
{
    citeste();
    const auto it = m_persoane.constFind(cnp);
    if (it == m_persoane.constEnd())
        return false;
    for (const QString &id : *it)
        if (!exceptId || id != exceptId->trimmed())
            return true;
    return false;
}

std::vector<Rand> PgSursaSchema::coasigurati(const QString &idpers)
{
    citeste();
    return m_coasigurati.value(idpers.trimmed());
}

std::vector<Rand> PgSursaSchema::concedii(const QString &idpers, int luna, int anul)
{
    // All four maps are emptied, not just the certificates, because citeste fills them together
    // and would otherwise double their lists. The month starts as 0, so a first call made before
    // randuri also comes through here.
    if (luna != m_lunaCm || anul != m_anulCm) {
        m_lunaCm = luna;
        m_anulCm = anul;
        m_citit = false;
        m_concedii.clear();
        m_sectii.clear();
        m_persoane.clear();
        m_coasigurati.clear();
    }
    citeste();
    return m_concedii.value(idpers.trimmed());
}

// The open company's schema stays at index 0 and the others follow by id.
QStringList schemeleRunului(zv::db::PgConnection &db, const QString &schemaProprie)
{
    QStringList scheme{schemaProprie};
    const auto r = db.exec(QStringLiteral("select denumire1 from %1 order by id")
                               .arg(tabel(db, schemaProprie, "directoare")));
    int luate = 0;
    // A blank name still uses up one of the five places, since the counter advances on continue as
    // well.
    for (int i = 0; i < r.rowCount() && luate < 5; ++i, ++luate) {
        const QString nume = r.text(i, 0).trimmed();
        if (nume.isEmpty())
            continue;
        bool firma = false;
        // The name must belong to exactly one company and pass checkedSchemaName; an exception
        // from that check leaves firma false, so both cases end in the same message.
        if (zv::core::companiesNamed(db, nume) == 1) {
            const auto f = zv::core::readCompanyIdentity(db, nume);
            try {
                zv::core::checkedSchemaName(f ? f->id : 0, nume);
                firma = true;
            } catch (const std::exception &) {
            }
        }
        if (!firma)
            throw RunOprit(QStringLiteral("Schema \"%1\" din lista firmelor declarate impreuna nu este schema unei "
                                          "firme din program: corectati lista, apoi generati din nou.").arg(nume));
        // The list already holds the open company's schema, so a company that names itself is
        // stopped here too.
        if (scheme.contains(nume))
            throw RunOprit(QStringLiteral("Schema \"%1\" apare de doua ori intre firmele declarate impreuna: "
                                          "corectati lista, apoi generati din nou.").arg(nume));
        scheme.append(nume);
    }
    return scheme;
}

// The maps are matched to the schemas by position: impozit[i] belongs to scheme[i]. A schema past
// the end of impozit just gets its zeros.
void scrieImpozitPuncteLucru(zv::db::PgConnection &db, const QStringList &scheme,
                             const std::vector<QMap<qint64, zv::rtl::Decimal>> &impozit)
{
    zv::db::Transaction tr(db);
    for (int i = 0; i < scheme.size(); ++i) {
        const QString pl = tabel(db, scheme[i], "punctelucru");
        // Zeroed first, so that a work point for which this run found no tax does not keep an
        // earlier run's amount.
        db.exec(QStringLiteral("update %1 set impozit = 0").arg(pl));
        if (i < int(impozit.size()))
            for (auto it = impozit[i].cbegin(); it != impozit[i].cend(); ++it)
                db.exec(QStringLiteral("update %1 set impozit = $1 where id = $2").arg(pl),
                        {QVariant::fromValue(it.value()), it.key()});
    }
    tr.commit();
}

} // namespace zv::d112
