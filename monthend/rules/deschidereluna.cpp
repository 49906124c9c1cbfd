#include "deschidereluna.h"

#include <company.h>
#include <sqlscript.h>
#include <tablecolumns.h>
#include <schemaname.h>

#include <dberror.h>
#include <pgarray.h>
#include <pgconnection.h>

#include <QDomDocument>
#include <QFile>
#include <QUuid>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <array>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace zv::monthend {

namespace {

using zv::db::PgConnection;
using zv::db::PgResult;

std::optional<Decimal> numar(const PgResult &r, int row, int col)
{
    if (col < 0 || r.isNull(row, col))
        return std::nullopt;
    return Decimal::fromString(r.text(row, col));
}

qint64 intregDin(const PgResult &r, int row, int col)
{
    if (col < 0 || r.isNull(row, col))
        return 0;
    // The server's text of a whole number, or of one with only zeros after the point, read from
    // its bytes; any other text as an exact decimal rounded (intreg).
    const QByteArrayView b = r.bytes(row, col);
    qsizetype i = 0;
    const bool negativ = !b.isEmpty() && b[0] == '-';
    if (negativ)
        ++i;
    const qsizetype inceput = i;
    qint64 v = 0;
    for (; i < b.size() && i - inceput < 18 && b[i] >= '0' && b[i] <= '9'; ++i)
        v = v * 10 + (b[i] - '0');
    if (i > inceput) {
        if (i < b.size() && b[i] == '.')
            for (++i; i < b.size() && b[i] == '0'; ++i) {
            }
        if (i == b.size())
            return negativ ? -v : v;
    }
    return intreg(numar(r, row, col));
}

bool flag(const PgResult &r, int row, int col)
{
    return col >= 0 && !r.isNull(row, col) && r.toBool(row, r.columnName(col)).value_or(false);
}

QString tablouInt(const QList<qint64> &v)
{
    return zv::db::integerArray(v);
}

/// A seniority pair one month on, computed by the server over a person's stored months and years
/// (an empty value 0): one month more, 12 months or more making a year (a stored 13 becomes 0 and
/// a year).
QString lunaUrmatoareVechime(const char *luni)
{
    return QStringLiteral("case when coalesce(p.%1, 0) + 1 >= 12 then 0 else coalesce(p.%1, 0) + 1 end")
        .arg(QLatin1String(luni));
}

QString anulUrmatorVechime(const char *luni, const char *ani)
{
    return QStringLiteral("coalesce(p.%2, 0) + case when coalesce(p.%1, 0) + 1 >= 12 then 1 else 0 end")
        .arg(QLatin1String(luni), QLatin1String(ani));
}

/// The parameters columns carried from the closing month, as they are.
const char *const kParametriPreluati[] = {
    "prag_randament", "valoare_minut_acord", "capital", "procentoranoapte", "procentorastop", "valoareorastop",
    "procentcasangajat", "procentsomajangajat", "procentimpozit", "procentcasangajator", "procentsomajangajator",
    "procentcassangajator", "procentfambp", "procentcci", "procentgarantare", "procentcomisionitm",
    "deducerepersonala", "procentoresup2", "procentoresup1", "procentoresd", "procentcasgrupa1", "procentcasgrupa2",
    "procent_social", "tichetnet", "tichetbrut", "idsporvechime", "idsporfidelitate", "tipsalarizare", "procgarda1",
    "procgarda2", "referintaconsultant", "referintaconducere", "normamedie", "idtrez", "oreminimtichet",
    "semnatura", "caen", "sigla", "iso", "site", "text", "pastrareavans", "pastrezpensii", "notedefalcate", "acord",
    "statinzero", "neplatitor_tva", "intarzieri_penalizate", "folosescsectiiconventii", "nemotivate_taie_vechime",
    "pensieocupationala_retinuta", "diminuari", "suplimlabaza", "noaptelabaza", "colasalariuldinluna",
    "medie_cm_fara_imprumut", "vacantaautomat", "cas_la_cadou", "impozit_la_cadou", "restplata_pozitiv",
    "farahandicapati", "sanatatefaracodcivil", "ccifaracolaboratori", "suplimlamedie", "noaptelamedie", "sdlabaza",
    "sdlamedie", "suplimlabaza2009", "sdlabaza2009", "noaptelabaza2009", "limitaresporuri", "contributii_la_diurna"};

/// The closing month's sheet could not be computed beside the opening (a further connection
/// refused, its statement failed, its rows no longer whole): the opening is rolled back and run
/// again with the sheet computed on its own connection.
struct FoaieNeterminata : std::runtime_error {
    FoaieNeterminata() : std::runtime_error("the sheet beside the opening was not computed") {}
};

/// The closing month's sheet computed on further connections of the same clerk while the opening
/// writes what does not need it: each takes on the snapshot the opening exports once it has locked
/// the company (so that it reads the month as the opening found it), computes its part of the
/// sections and leaves its rows under this opening's key in the company's table of the opening's
/// sheet, which the opening then stores in its pay rows.
class FoaieAlaturi {
public:
    FoaieAlaturi(PgConnection &db, const QString &schema, const QString &cheie, Luna inchisa, int ordonare, int parti)
    {
        const PgResult r = db.exec(QStringLiteral("select pg_export_snapshot(), current_setting('search_path')"));
        const QByteArray snapshot = r.text(0, 0).toUtf8();
        const QByteArray searchPath = r.text(0, 1).toUtf8();
        const zv::db::ConnectionParameters parametri = db.parameters();
        const QString sql =
            QStringLiteral("select %1.zv_deschidere_foaie($1::uuid, $2, $3, $4, $5, $6)").arg(db.quoteIdentifier(schema));
        m_parti.resize(std::size_t(std::max(parti, 1)));
        for (std::size_t k = 0; k < m_parti.size(); ++k) {
            Parte &parte = m_parti[k];
            parte.fir = std::thread([this, &parte, k, parametri, snapshot, searchPath, sql, cheie, inchisa, ordonare] {
                try {
                    PgConnection h;
                    h.openLike(parametri);
                    // before each statement: an opening already ended stops it, and its cancel reaches it
                    auto inainte = [&] {
                        const std::lock_guard lock(m_mutex);
                        if (m_oprita)
                            throw FoaieNeterminata();
                        parte.anuleaza = h.canceller();
                    };
                    // behind another session's lock for 2 s it gives way, and the opening
                    // computes its sheet itself
                    inainte();
                    h.beginOnSnapshot(snapshot, searchPath, false);
                    inainte();
                    const PgResult n = h.exec(sql, {cheie, inchisa.luna, inchisa.anul, ordonare, int(k), int(m_parti.size())});
                    inainte();
                    h.exec(QStringLiteral("commit"));
                    const std::lock_guard lock(m_mutex);
                    parte.anuleaza = nullptr;
                    parte.randuri = n.text(0, 0).toLongLong();
                } catch (...) {
                    const std::lock_guard lock(m_mutex);
                    parte.anuleaza = nullptr;
                }
            });
        }
    }
    FoaieAlaturi(const FoaieAlaturi &) = delete;
    FoaieAlaturi &operator=(const FoaieAlaturi &) = delete;
    /// An opening that ends before the sheet does stops it.
    ~FoaieAlaturi()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_oprita = true;
            for (Parte &p : m_parti)
                if (p.anuleaza)
                    p.anuleaza();
        }
        for (Parte &p : m_parti)
            if (p.fir.joinable())
                p.fir.join();
    }

    /// The number of the sheet's rows written, once every part has written them; nothing when a
    /// part was not computed.
    std::optional<qint64> asteapta()
    {
        for (Parte &p : m_parti)
            if (p.fir.joinable())
                p.fir.join();
        const std::lock_guard lock(m_mutex);
        qint64 randuri = 0;
        for (const Parte &p : m_parti) {
            if (!p.randuri)
                return std::nullopt;
            randuri += *p.randuri;
        }
        return randuri;
    }

private:
    struct Parte {
        std::function<void()> anuleaza;
        std::optional<qint64> randuri;
        std::thread fir;
    };
    std::mutex m_mutex;
    bool m_oprita = false;
    std::vector<Parte> m_parti; ///< sized once, before any thread starts
};

/// The connections that share the sheet beside the opening: each computes the month's sums over
/// the whole month and its own sections' rows.
constexpr int kPartiFoaie = 3;

class Deschidere {
public:
    Deschidere(PgConnection &db, const QString &schema, Luna inchisa, const OptiuniDeschidere &optiuni,
               const ProgresDeschidere &progres)
        : m_db(db), m_company(db, schema, inchisa.luna, inchisa.anul), m_schema(schema), m_inchisa(inchisa),
          m_noua(lunaUrmatoare(inchisa)), m_optiuni(optiuni), m_progres(progres),
          m_cifre(zv::core::CifreLege::citeste(m_company))
    {
    }

    void blocheazaFirma(qint64 idFirma);
    void citesteLunaInchisa();
    /// The closing month's sheet computed beside the opening (`alaturi`: started) or on its own connection.
    void pornesteFoaia(bool alaturi);
    /// The key of this opening's rows of the sheet.
    QString cheieFoaie() const { return m_cheie; }
    /// Whether the new month has bank accounts already (a month opened again).
    bool conturiInLunaNoua();
    void pasul1();
    void mutaPerioada(qint64 idFirma);
    void parametriNoi();
    void persoane();
    void plata();
    void sporuriSiRetineri();
    void conturi();
    void pasul3();

    Luna noua() const { return m_noua; }
    int zileNoi() const { return m_zileNoi; }
    QStringList plecatiActivi() const { return m_plecatiActivi; }

private:
    QString t(const char *name) const { return m_company.table(QString::fromLatin1(name)); }
    void etapa(Etapa e) const
    {
        if (m_progres.etapa)
            m_progres.etapa(e);
    }
    void maxim(int n) const
    {
        if (m_progres.maxim)
            m_progres.maxim(n);
        pozitie(0);
    }
    void pozitie(int n) const
    {
        if (m_progres.pozitie)
            m_progres.pozitie(n);
    }

    PgConnection &m_db;
    zv::core::Company m_company;
    QString m_schema;
    Luna m_inchisa;
    Luna m_noua;
    OptiuniDeschidere m_optiuni;
    ProgresDeschidere m_progres;
    zv::core::CifreLege m_cifre;

    bool m_areParametri = false;
    LunaInchisa m_lunaInchisa;
    Decimal m_salminimc;
    std::optional<Decimal> m_salmediu, m_procentCass;
    QStringList m_plecatiActivi;
    const QString m_cheie = QUuid::createUuid().toString(QUuid::WithoutBraces);
    std::unique_ptr<FoaieAlaturi> m_foaie;
    std::optional<qint64> m_randuriFoaie;
    struct Persoana {
        qint64 procent = 0, nrore = 0;
        bool fidelitate = false;
    };
    QList<qint64> m_sId, m_sOre;
    QList<qint64> m_vIdpers;
    QHash<qint64, Persoana> m_persoane;
    qint64 m_idsporvechime = 0, m_idsporfidelitate = 0;
    int m_persoaneCitite = 0;
    int m_sectii = 0;
    int m_conturiPozitie = 0;
    int m_conturi = 0;
    int m_tipsalarizare = 0;
    QString m_schemaCealalta;
    int m_zileNoi = 21;
};

/// The company's row as read: still this schema, still in the month being closed.
void verificaRandFirma(const std::optional<zv::core::CompanyMonth> &r, const QString &schema, Luna inchisa)
{
    if (!r || r->nume != schema)
        throw DeschidereRefuzata("Firma nu mai este in lista firmelor.");
    const Luna acum{r->luna, r->anul};
    if (!(acum == inchisa))
        throw DeschidereRefuzata(QStringLiteral("Firma este deja in luna %1/%2: luna %3/%4 a fost deschisa intre timp.")
                                     .arg(acum.luna).arg(acum.anul).arg(inchisa.luna).arg(inchisa.anul)
                                     .toStdString());
}

void Deschidere::blocheazaFirma(qint64 idFirma)
{
    // The company's row locked before anything is read: the saves of the company's monthly rows
    // take it for share (the step of the closed month), so that a save waits for the opening to
    // end and is then judged by the new month, and the opening waits for a save under way (at
    // most 2 s: a second opening holds it for longer). Then the writes of the opening itself
    // pass for this transaction: the owner's function marks it (a transaction so marked must
    // move the company to its next month, or its commit is refused).
    std::optional<zv::core::CompanyMonth> r;
    try {
        r = zv::core::lockCompanyMonth(m_db, idFirma);
    } catch (const zv::db::DbError &e) {
        if (e.sqlState() == QLatin1String("55P03"))
            throw DeschidereRefuzata("Luna firmei se deschide chiar acum de pe alt post de lucru.");
        throw;
    }
    verificaRandFirma(r, m_schema, m_inchisa);
    m_db.exec(QStringLiteral("select %1.zv_permite_luna_inchisa('deschidere')").arg(m_db.quoteIdentifier(m_schema)));
}

void Deschidere::citesteLunaInchisa()
{
    const PgResult r = m_db.exec(
        QStringLiteral("select zilelucratoare, salminim, salminimc, salmediu, procentcassangajat, "
                       "schemacealalta, tipsalarizare from %1 where luna = $1 and anul = $2 order by id limit 1")
            .arg(t("parametri")),
        {m_inchisa.luna, m_inchisa.anul});
    m_lunaInchisa.luna = m_inchisa;
    m_areParametri = r.rowCount() == 1;
    if (!m_areParametri)
        return;
    const int zile = int(intregDin(r, 0, 0));
    m_lunaInchisa.zileLucratoare = zile == 0 ? 21 : zile;
    m_lunaInchisa.salminim = numar(r, 0, 1).value_or(Decimal(0));
    m_salminimc = numar(r, 0, 2).value_or(Decimal(0));
    m_salmediu = numar(r, 0, 3).value_or(Decimal(0));
    m_procentCass = numar(r, 0, 4).value_or(Decimal(0));
    m_schemaCealalta = r.text(0, 5).trimmed();
    m_tipsalarizare = int(intregDin(r, 0, 6));
}

void Deschidere::pornesteFoaia(bool alaturi)
{
    etapa(Etapa::Pasul1);
    const PgResult sectii =
        m_db.exec(QStringLiteral("select id, tip from %1 order by denumire, id").arg(t("sectii")));
    m_sectii = sectii.rowCount();
    // The sheet's rows of every section of a kind other than 0, computed in one pass over the month
    // by the owner's function into the company's table of the opening's sheet, under this
    // opening's key.
    if (alaturi) {
        int active = 0;
        for (int i = 0; i < sectii.rowCount(); ++i)
            active += intregDin(sectii, i, 1) != 0 ? 1 : 0;
        m_foaie = std::make_unique<FoaieAlaturi>(m_db, m_schema, m_cheie, m_inchisa, m_optiuni.sortareListe,
                                                 std::clamp(active, 1, kPartiFoaie));
        maxim(m_sectii);
        return;
    }
    maxim(m_sectii);
    m_randuriFoaie = m_db.scalar(QStringLiteral("select %1.zv_deschidere_foaie($1::uuid, $2, $3, $4)")
                                     .arg(m_db.quoteIdentifier(m_schema)),
                                 {m_cheie, m_inchisa.luna, m_inchisa.anul, m_optiuni.sortareListe})
                          .toLongLong();
}

bool Deschidere::conturiInLunaNoua()
{
    return m_db.scalar(QStringLiteral("select exists (select from %1 where luna = $1 and anul = $2)").arg(t("conturilabanci")),
                       {m_noua.luna, m_noua.anul}).toBool();
}

void Deschidere::pasul1()
{
    // The sheet's rows of this opening's key, every one of them (or a sheet computed beside the
    // opening starts it again, computing the sheet on this connection), stored in their pay rows of
    // the closing month by the owner's function (every same-named column, and the five the pay rows
    // keep under other names, in whole lei: a half to the even neighbour), which gives back what
    // the bases read of each row: idpers, the days' columns, orepezi, cs_st, salbrut, stimulente
    // and bazaco, section after section in the sections' order and in each section in the order of
    // its sheet.
    if (m_foaie) {
        m_randuriFoaie = m_foaie->asteapta();
        if (!m_randuriFoaie)
            throw FoaieNeterminata();
    }
    PgResult rez;
    try {
        rez = m_db.exec(QStringLiteral("select * from %1.zv_deschidere_rezultate_foaie($1::uuid, $2, $3, $4)")
                            .arg(m_db.quoteIdentifier(m_schema)),
                        {m_cheie, m_randuriFoaie.value_or(-1), m_inchisa.luna, m_inchisa.anul});
    } catch (const zv::db::DbError &e) {
        if (m_foaie && e.sqlState() == QLatin1String("ZV004"))
            throw FoaieNeterminata();
        throw;
    }
    const char *const zileColoane = "orelucrate, ore_invoire_retribuite, zileco, zilecmu, zilecmbfunass, zilecmfambp, "
                                    "zilecmriscu, zlp, zile_st, zile_crestere_copil";
    pozitie(m_sectii);
    QList<qint64> persoaneRez;
    QList<qint64> faraOrePeZi;
    persoaneRez.reserve(rez.rowCount());
    for (int i = 0; i < rez.rowCount(); ++i) {
        persoaneRez << rez.text(i, 0).toLongLong();
        if (intregDin(rez, i, 11) == 0)
            faraOrePeZi << persoaneRez.last();
    }

    // Hours per day of 0 leave the days with contributions without a value: name the people (the
    // transaction, rolled back, leaves the pay rows as they were).
    if (!faraOrePeZi.isEmpty()) {
        const PgResult faraOre = m_db.exec(
            QStringLiteral("select coalesce(p.nume, '') || ' ' || coalesce(p.prenume, '') from unnest($1::bigint[]) "
                           "v(idpers) left join %1 p on p.id = v.idpers order by 1").arg(t("personal")),
            {tablouInt(faraOrePeZi)});
        QStringList nume;
        for (int i = 0; i < faraOre.rowCount() && i < 20; ++i)
            nume << faraOre.text(i, 0).trimmed();
        if (faraOre.rowCount() > 20)
            nume << QStringLiteral("... (%1 in total)").arg(faraOre.rowCount());
        throw DeschidereRefuzata(
            (QStringLiteral("Luna nu a fost deschisa: salariatii urmatori nu au ore normate pe zi "
                            "(\"Ore normate / zi\"):\n") + nume.join(QLatin1Char('\n'))).toStdString());
    }

    // The person's days in the second company schema (the split month of the schools).
    QHash<qint64, ZileLuna> alta;
    const bool cuAltaSchema = m_cifre.regula(QStringLiteral("luna_schema_a_doua"), m_inchisa.anul, m_inchisa.luna) &&
                              m_tipsalarizare == 1 &&
                              m_schemaCealalta.size() > 10;
    auto zileDin = [](const PgResult &r, int row, int first) {
        ZileLuna z;
        z.orelucrate = intregDin(r, row, first);
        z.oreInvoireRetribuite = intregDin(r, row, first + 1);
        z.zileco = intregDin(r, row, first + 2);
        z.zilecmu = intregDin(r, row, first + 3);
        z.zilecmbfunass = intregDin(r, row, first + 4);
        z.zilecmfambp = intregDin(r, row, first + 5);
        z.zilecmriscu = intregDin(r, row, first + 6);
        z.zlp = intregDin(r, row, first + 7);
        z.zileSt = intregDin(r, row, first + 8);
        z.zileCrestereCopil = intregDin(r, row, first + 9);
        return z;
    };
    if (cuAltaSchema) {
        const bool cunoscuta =
            zv::core::isCompanySchemaName(m_schemaCealalta) &&
            zv::core::companiesNamed(m_db, m_schemaCealalta) > 0;
        if (!cunoscuta)
            throw DeschidereRefuzata(
                QStringLiteral("Luna nu a fost deschisa: schema cealalta din parametrii lunii (\"%1\") nu este o firma "
                               "din lista firmelor.").arg(m_schemaCealalta).toStdString());
        const zv::core::Company cealalta(m_db, m_schemaCealalta, m_inchisa.luna, m_inchisa.anul);
        const PgResult r = m_db.exec(
            QStringLiteral("select idpers, %1 from %2 where luna = $1 and anul = $2 and idpers = any($3::bigint[]) "
                           "order by id")
                .arg(QLatin1String(zileColoane), cealalta.table(QStringLiteral("salarizare"))),
            {m_inchisa.luna, m_inchisa.anul, tablouInt(persoaneRez)});
        for (int i = 0; i < r.rowCount(); ++i) {
            const qint64 idpers = r.text(i, 0).toLongLong();
            if (!alta.contains(idpers))
                alta.insert(idpers, zileDin(r, i, 1));
        }
    }

    // The bases the results roll forward, the id first: of each only its window's months, which say
    // the slot the closing month takes; the slot's new values are the month's results, and a window
    // moved on takes each slot's values from the one before it on the server.
    QStringList bazeColoane{QStringLiteral("id"), QStringLiteral("idpers")};
    for (const char *prefix : {"luna", "anul"})
        for (int n = 1; n <= 12; ++n)
            bazeColoane << QString::fromLatin1(prefix) + QString::number(n);
    const PgResult baze = m_db.exec(
        QStringLiteral("select %1 from %2 where idpers = any($1::bigint[]) order by id")
            .arg(bazeColoane.join(QStringLiteral(", ")), t("bazacalcul")),
        {tablouInt(persoaneRez)});
    QHash<qint64, int> bazaRand;
    const int colIdpers = baze.columnIndex(QStringLiteral("idpers"));
    for (int i = 0; i < baze.rowCount(); ++i) {
        const qint64 idpers = baze.text(i, colIdpers).toLongLong();
        if (!bazaRand.contains(idpers))
            bazaRand.insert(idpers, i);
    }
    auto col = [&baze](const char *prefix, int n) { return baze.columnIndex(QString::fromLatin1(prefix) + QString::number(n)); };
    // The bases' columns found once, not for every employee.
    std::array<int, 12> cLuna{}, cAnul{};
    for (int n = 1; n <= 12; ++n) {
        const size_t s = size_t(n - 1);
        cLuna[s] = col("luna", n);
        cAnul[s] = col("anul", n);
    }

    // Of each person's bases only what the closing month changes travels: the slot it rewrote (or
    // -1 when the window moved on by one month, the closing month in slot 0) and that slot's base,
    // days with contributions and holiday base; the working days, month and year are the closing
    // month's for every person.
    QList<qint64> fara;
    QList<qint64> ids, sloturi, bazacm, zc, bazaco;
    QSet<qint64> vazuti;
    for (int i = 0; i < rez.rowCount(); ++i) {
        const qint64 idpers = persoaneRez[i];
        if (vazuti.contains(idpers))
            continue;
        vazuti.insert(idpers);
        RezultatLuna r;
        r.zile = zileDin(rez, i, 1);
        r.orepezi = *numar(rez, i, 11);
        r.csSt = flag(rez, i, 12);
        r.salbrut = intregDin(rez, i, 13);
        r.stimulente = intregDin(rez, i, 14);
        r.bazaco = intregDin(rez, i, 15);
        const std::optional<ZileLuna> z2 = alta.contains(idpers) ? std::optional<ZileLuna>(alta.value(idpers)) : std::nullopt;
        const qint64 d = zileContributie(r, z2, m_lunaInchisa.zileLucratoare);
        BazaCalcul b;
        if (const auto it = bazaRand.constFind(idpers); it != bazaRand.cend()) {
            const int row = *it;
            for (size_t s = 0; s < 12; ++s) {
                b.luna[s] = int(intregDin(baze, row, cLuna[s]));
                b.anul[s] = int(intregDin(baze, row, cAnul[s]));
            }
            ids << baze.text(row, 0).toLongLong();
        } else {
            fara << idpers;
            ids << -idpers; // the row made below
        }
        const int slot = slotLunii(b, m_lunaInchisa.luna);
        const BazaCalcul n = bazaDupaInchidere(b, r, d, m_lunaInchisa);
        const size_t s = size_t(std::max(slot, 0));
        sloturi << slot;
        bazacm << n.bazacm[s];
        zc << n.zc[s];
        bazaco << (s < 3 ? n.bazaco[s] : 0);
    }

    // The base rows of new people, then every base row in one statement.
    if (!fara.isEmpty()) {
        const PgResult made = m_db.exec(
            QStringLiteral("insert into %1 (idpers) select unnest($1::bigint[]) returning id, idpers").arg(t("bazacalcul")),
            {tablouInt(fara)});
        QHash<qint64, qint64> idNou;
        for (int i = 0; i < made.rowCount(); ++i)
            idNou.insert(made.text(i, 1).toLongLong(), made.text(i, 0).toLongLong());
        for (qint64 &id : ids)
            if (id < 0)
                id = idNou.value(-id);
    }
    if (!ids.isEmpty()) {
        // Column by column as bazaDupaInchidere gives it: a window moved on takes each slot from
        // the one before it, the closing month in slot 0; a window that holds the month keeps every
        // slot but that one; every value read as a whole number, an empty one as 0. The windows
        // moved on (the month's usual case) in a statement of their own, without a choice for each
        // column.
        QStringList atribuiri, mutate;
        auto coloana = [&atribuiri, &mutate](const QString &nume, const QString &anterior, const QString &inSlot0,
                                             const QString &inSlotulLunii, int slot) {
            const QString vechi = QStringLiteral("coalesce(b.%1, 0)").arg(nume);
            const QString mutat = slot == 0 ? inSlot0 : QStringLiteral("coalesce(b.%1, 0)").arg(anterior);
            atribuiri << QStringLiteral("%1 = case when v.slot < 0 then %2 when v.slot = %3 then %4 else %5 end")
                             .arg(nume, mutat)
                             .arg(slot)
                             .arg(inSlotulLunii.isEmpty() ? vechi : inSlotulLunii, vechi);
            mutate << QStringLiteral("%1 = %2").arg(nume, mutat);
        };
        for (int n = 1; n <= 12; ++n) {
            auto nume = [n](const char *prefix) { return QString::fromLatin1(prefix) + QString::number(n); };
            auto anterior = [n](const char *prefix) { return QString::fromLatin1(prefix) + QString::number(n - 1); };
            coloana(nume("luna"), anterior("luna"), QStringLiteral("$6::int"), QString(), n - 1);
            coloana(nume("anul"), anterior("anul"), QStringLiteral("$7::int"), QString(), n - 1);
            coloana(nume("bazacm"), anterior("bazacm"), QStringLiteral("v.bazacm"), QStringLiteral("v.bazacm"), n - 1);
            coloana(nume("zc"), anterior("zc"), QStringLiteral("v.zc"), QStringLiteral("v.zc"), n - 1);
            coloana(nume("zl"), anterior("zl"), QStringLiteral("$8::int"), QStringLiteral("$8::int"), n - 1);
        }
        for (int n = 1; n <= 3; ++n) {
            auto nume = [n](const char *prefix) { return QString::fromLatin1(prefix) + QString::number(n); };
            auto anterior = [n](const char *prefix) { return QString::fromLatin1(prefix) + QString::number(n - 1); };
            coloana(nume("bazaco"), anterior("bazaco"), QStringLiteral("v.bazaco"), QStringLiteral("v.bazaco"), n - 1);
            coloana(nume("zco"), anterior("zco"), QStringLiteral("$8::int"), QStringLiteral("$8::int"), n - 1);
        }
        struct Parte {
            QList<qint64> ids, sloturi, bazacm, zc, bazaco;
        };
        std::array<Parte, 2> parti; // 0: the window moved on, 1: the window holds the month
        for (qsizetype i = 0; i < ids.size(); ++i) {
            Parte &p = parti[sloturi[i] < 0 ? 0 : 1];
            p.ids << ids[i];
            p.sloturi << sloturi[i];
            p.bazacm << bazacm[i];
            p.zc << zc[i];
            p.bazaco << bazaco[i];
        }
        for (size_t k = 0; k < parti.size(); ++k) {
            const Parte &p = parti[k];
            if (p.ids.isEmpty())
                continue;
            m_db.exec(QStringLiteral("update %1 b set %2 from unnest($1::bigint[], $2::int[], $3::bigint[], $4::bigint[], "
                                     "$5::bigint[]) as v(id, slot, bazacm, zc, bazaco) where b.id = v.id")
                          .arg(t("bazacalcul"), (k == 0 ? mutate : atribuiri).join(QStringLiteral(", "))),
                      {tablouInt(p.ids), tablouInt(p.sloturi), tablouInt(p.bazacm), tablouInt(p.zc), tablouInt(p.bazaco),
                       m_lunaInchisa.luna.luna, m_lunaInchisa.luna.anul, m_lunaInchisa.zileLucratoare});
        }
    }
}

void Deschidere::mutaPerioada(qint64 idFirma)
{
    m_db.exec(QStringLiteral("update public.scheme_zovirav set luna = $1, anul = $2 where id = $3"),
              {m_noua.luna, m_noua.anul, idFirma});
}

void Deschidere::parametriNoi()
{
    const QVariant zile = m_db.scalar(
        QStringLiteral("select coalesce(zilelucratoare, 0) from public.zilelucratoare where luna = $1 and anul = $2 limit 1"),
        {m_noua.luna, m_noua.anul});
    m_zileNoi = zile.isValid() && !zile.isNull() ? zile.toInt() : 21;

    QStringList cols{QStringLiteral("luna"), QStringLiteral("anul"), QStringLiteral("zilelucratoare"),
                     QStringLiteral("zileavans"), QStringLiteral("salminim"), QStringLiteral("salminimc")};
    QStringList values{QStringLiteral("$1"), QStringLiteral("$2"), QStringLiteral("$3"), QStringLiteral("$4"),
                       QStringLiteral("$5::numeric"), QStringLiteral("$6::numeric")};
    QVariantList params{m_noua.luna, m_noua.anul, m_zileNoi, zileAvans(m_noua),
                        salMinimNou(m_cifre, m_noua, m_lunaInchisa.salminim).toString(),
                        (m_areParametri ? m_salminimc
                                        : m_cifre.valoare(QStringLiteral("salminim_compensare"), m_noua.anul, m_noua.luna))
                            .toString()};
    auto computed = [&](const QString &name, const std::optional<Decimal> &v) {
        if (!v)
            return;
        params << v->toString();
        cols << name;
        values << QStringLiteral("$%1::numeric").arg(params.size());
    };
    const bool salMediuLege = m_cifre.regula(QStringLiteral("deschidere_salmediu_lege"), m_noua.anul, m_noua.luna);
    computed(QStringLiteral("salmediu"),
             m_areParametri ? std::optional<Decimal>(salMediuNou(m_cifre, m_noua, *m_salmediu))
                            : (salMediuLege ? std::optional<Decimal>(salMediuNou(m_cifre, m_noua, Decimal(0))) : std::nullopt));
    const bool cassLege = m_cifre.regula(QStringLiteral("deschidere_cass_lege"), m_noua.anul, m_noua.luna);
    computed(QStringLiteral("procentcassangajat"),
             m_areParametri ? std::optional<Decimal>(procentCassAngajatNou(m_cifre, m_noua, *m_procentCass))
                            : (cassLege ? std::optional<Decimal>(procentCassAngajatNou(m_cifre, m_noua, Decimal(0)))
                                        : std::nullopt));
    QString from;
    if (m_areParametri) {
        QHash<QString, zv::core::ColumnKind> kinds;
        for (const zv::core::TableColumn &c : zv::core::tableColumns(m_company, QStringLiteral("parametri")))
            kinds.insert(c.name, c.kind);
        for (const char *c : kParametriPreluati) {
            const QString name = QString::fromLatin1(c);
            if (!kinds.contains(name) || cols.contains(name))
                continue;
            cols << name;
            switch (kinds.value(name)) {
            case zv::core::ColumnKind::Number: values << QStringLiteral("coalesce(c.%1, 0)").arg(name); break;
            case zv::core::ColumnKind::Flag: values << QStringLiteral("coalesce(c.%1, false)").arg(name); break;
            case zv::core::ColumnKind::Other: values << QStringLiteral("c.%1").arg(name); break;
            }
        }
        params << m_inchisa.luna << m_inchisa.anul;
        from = QStringLiteral(" from %1 c where c.luna = $%2 and c.anul = $%3 order by c.id limit 1")
                   .arg(t("parametri")).arg(params.size() - 1).arg(params.size());
    }
    QStringList updates;
    for (const QString &c : cols.mid(2))
        updates << QStringLiteral("%1 = excluded.%1").arg(c);
    m_db.exec(QStringLiteral("insert into %1 (%2) select %3%4 on conflict (anul, luna) do update set %5")
                  .arg(t("parametri"), cols.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")), from,
                       updates.join(QStringLiteral(", "))),
              params);
    // The month's figures are written afresh, none of them by its clerk: the update script brings
    // the law's figures to the month's.
    m_db.exec(QStringLiteral("delete from %1 where anul = $1 and luna = $2").arg(t("parametri_lege")),
              {m_noua.anul, m_noua.luna});
}

void Deschidere::persoane()
{
    const PgResult par = m_db.exec(
        QStringLiteral("select idsporvechime, idsporfidelitate from %1 where luna = $1 and anul = $2").arg(t("parametri")),
        {m_noua.luna, m_noua.anul});
    const qint64 idsporvechime = intregDin(par, 0, 0);
    const qint64 idsporfidelitate = intregDin(par, 0, 1);

    QList<TreaptaVechime> trepte;
    const PgResult tv = m_db.exec(QStringLiteral("select dela, panala, procvech from %1 order by id").arg(t("transev")));
    for (int i = 0; i < tv.rowCount(); ++i)
        trepte << TreaptaVechime{int(intregDin(tv, i, 0)), int(intregDin(tv, i, 1)), int(intregDin(tv, i, 2))};

    // The seniority of whoever works in the new month (in a section of a kind other than 0, not
    // gone before it) advances by a month on the server; the people are read after it, with the
    // advanced seniority that the band and the fidelity bonus take.
    m_db.exec(QStringLiteral("update %1 p set vechime_ll = %3, vechime_aa = %4, vechime_invatamant_ll = %5, "
                             "vechima_invatamant_aa = %6, vechime_munca_ll = %7, vechime_munca_aa = %8 from %2 s "
                             "where s.id = p.idsectie and s.tip > 0 and not coalesce(p.dataplecarii < make_date($2, $1, 1), false)")
                  .arg(t("personal"), t("sectii"), lunaUrmatoareVechime("vechime_ll"), anulUrmatorVechime("vechime_ll", "vechime_aa"),
                       lunaUrmatoareVechime("vechime_invatamant_ll"),
                       anulUrmatorVechime("vechime_invatamant_ll", "vechima_invatamant_aa"),
                       lunaUrmatoareVechime("vechime_munca_ll"), anulUrmatorVechime("vechime_munca_ll", "vechime_munca_aa")),
              {m_noua.luna, m_noua.anul});
    const PgResult pers = m_db.exec(QStringLiteral(
        "select p.id, coalesce(s.tip, 0), p.orepezi, p.vechime_ll, p.vechime_aa, p.vechime_invatamant_ll, "
        "p.vechima_invatamant_aa, p.vechime_munca_ll, p.vechime_munca_aa, p.tipcadru, lower(trim(coalesce(c.casigvirat, ''))) in ('true', 't', '1'), "
        "coalesce(p.dataplecarii < make_date($2, $1, 1), false) as plecat, trim(coalesce(p.nume, '') || ' ' || coalesce(p.prenume, '')), "
        "to_char(p.dataplecarii, 'DD.MM.YYYY'), trim(coalesce(s.denumire, '')), i.tarifar, i.oreplora "
        "from %1 p left join %2 s on s.id = p.idsectie left join %3 c on c.id = p.idcasaasigurari "
        "left join %4 i on i.idpers = p.id and i.luna = $3 and i.anul = $4 order by p.id")
        .arg(t("personal"), t("sectii"), t("casesanatate"), t("salarizare")),
        {m_noua.luna, m_noua.anul, m_inchisa.luna, m_inchisa.anul});
    m_persoaneCitite = pers.rowCount();

    QList<qint64> &sId = m_sId, &sOre = m_sOre;
    QHash<qint64, Persoana> &persoane = m_persoane;
    m_idsporvechime = idsporvechime;
    m_idsporfidelitate = idsporfidelitate;
    m_vIdpers.reserve(pers.rowCount());
    for (int i = 0; i < pers.rowCount(); ++i) {
        const qint64 id = pers.text(i, 0).toLongLong();
        // Whoever left before the new month is worked as of a passive section: no seniority, no
        // norm hours; one still in an active section is named for the clerk.
        const bool plecat = flag(pers, i, 11);
        if (plecat && intregDin(pers, i, 1) > 0)
            m_plecatiActivi << QStringLiteral("%1 (plecat la %2, sectia %3)")
                                   .arg(pers.text(i, 12), pers.text(i, 13), pers.text(i, 14));
        const bool activ = intregDin(pers, i, 1) > 0 && !plecat;
        const Decimal orepezi = numar(pers, i, 2).value_or(Decimal(0));
        const int aniUnitate = int(intregDin(pers, i, 4));
        const int aniInvatamant = int(intregDin(pers, i, 6));
        // paid only by the hour in the closing month (no tariff, hours paid by the hour: his pay row
        // of that month, one at most by its key): the new month gives no hours of time work
        const bool doarPlataCuOra = intregDin(pers, i, 15) == 0 && intregDin(pers, i, 16) > 0;
        sId << id;
        sOre << (m_optiuni.initializarePontaj && activ && !doarPlataCuOra ? oreNorma(orepezi, m_zileNoi) : 0);
        Persoana p;
        p.procent = procentVechime(trepte, aniUnitate);
        p.nrore = (m_optiuni.initializarePontaj || m_optiuni.tolvina) && activ && !doarPlataCuOra
                      ? oreNorma(orepezi, m_zileNoi) : 0;
        p.fidelitate = aniInvatamant >= 10 && idsporfidelitate > 0 && intregDin(pers, i, 9) == 2;
        persoane.insert(id, p);
        m_vIdpers << id;
    }
}

void Deschidere::plata()
{
    // What the new month's people, bonuses and deductions have done, told once the sheet is stored
    // (those written beside the sheet ran while it was computed).
    etapa(Etapa::Pasul2);
    maxim(m_persoaneCitite);
    pozitie(m_persoaneCitite / 2);
    // The new month's pay rows, with the hours above, in the order of the employees: the owner's
    // function carries the closing month's values and starts the month's amounts at 0.
    if (!m_sId.isEmpty())
        m_db.exec(QStringLiteral("select %1.zv_deschidere_plata($1, $2, $3::bigint[], $4::bigint[])")
                      .arg(m_db.quoteIdentifier(m_schema)),
                  {m_inchisa.luna, m_inchisa.anul, tablouInt(m_sId), tablouInt(m_sOre)});
}

void Deschidere::sporuriSiRetineri()
{
    const qint64 idsporvechime = m_idsporvechime;
    const qint64 idsporfidelitate = m_idsporfidelitate;
    // Bonuses: the new month's rows of every person rebuilt from the closing month's, the seniority
    // bonus at the band's percentage, the seniority and fidelity bonuses added where due.
    m_db.exec(QStringLiteral("delete from %1 where luna = $1 and anul = $2 and idpers in (select id from %2)")
                  .arg(t("persoanesporuri"), t("personal")),
              {m_noua.luna, m_noua.anul});
    // The closing month's rows of every person on file (in the order of the person and the row), the
    // seniority bonus at the band's percentage where he has one; then, person after person, the
    // seniority bonus of a band with a percentage and the fidelity bonus where the closing month
    // has none: one statement over the closing month's rows and the people's figures.
    {
        const QList<qint64> &vIdpers = m_vIdpers;
        QList<qint64> vProcent, vNrore, vFidelitate;
        vProcent.reserve(vIdpers.size());
        vNrore.reserve(vIdpers.size());
        vFidelitate.reserve(vIdpers.size());
        for (const qint64 id : vIdpers) {
            const Persoana &p = m_persoane[id];
            vProcent << p.procent;
            vNrore << p.nrore;
            vFidelitate << (p.fidelitate ? 1 : 0);
        }
        if (!vIdpers.isEmpty())
            m_db.exec(QStringLiteral(
                          "insert into %1 (idpers, luna, anul, idspor, procent, suma, nrore) "
                          "select x.idpers, $7::int, $8::int, x.idspor, x.procent, x.suma, x.nrore from ("
                          "select s.idpers, s.idspor, case when s.idspor = $5::int and v.procent <> 0 then v.procent::numeric "
                          "else coalesce(s.procent, 0) end as procent, %2.zv_intreg(s.suma) as suma, v.nrore, 0 as parte, "
                          "s.id as k from %1 s join unnest($1::bigint[], $2::bigint[], $3::bigint[]) v(idpers, procent, nrore) "
                          "on v.idpers = s.idpers where s.luna = $9::int and s.anul = $10::int "
                          "union all "
                          "select v.idpers, $5::int, v.procent, 0, 0, 1, 0 from unnest($1::bigint[], $2::bigint[]) v(idpers, procent) "
                          "where v.procent <> 0 and $5::int > 0 and not exists (select from %1 s where s.idpers = v.idpers and "
                          "s.luna = $9::int and s.anul = $10::int and s.idspor = $5::int) "
                          "union all "
                          "select v.idpers, $6::int, 15, 0, 0, 1, 1 from unnest($1::bigint[], $4::bigint[]) v(idpers, fidelitate) "
                          "where v.fidelitate <> 0 and not exists (select from %1 s where s.idpers = v.idpers and "
                          "s.luna = $9::int and s.anul = $10::int and s.idspor = $6::int)) x "
                          "order by x.parte, x.idpers, x.k")
                          .arg(t("persoanesporuri"), m_db.quoteIdentifier(m_schema)),
                      {tablouInt(vIdpers), tablouInt(vProcent), tablouInt(vNrore), tablouInt(vFidelitate),
                       idsporvechime, idsporfidelitate, m_noua.luna, m_noua.anul, m_inchisa.luna, m_inchisa.anul});
    }

    // Deductions: only those of the types kept from month to month (the owner's function).
    m_db.exec(QStringLiteral("select %1.zv_deschidere_retineri($1, $2)").arg(m_db.quoteIdentifier(m_schema)),
              {m_inchisa.luna, m_inchisa.anul});

    // Every social-aid beneficiary has a row of the new month.
    m_db.exec(QStringLiteral("insert into %1 (idpers, luna, anul) select a.id, $1, $2 from %2 a where not exists "
                             "(select 1 from %1 s where s.idpers = a.id and s.luna = $1 and s.anul = $2) order by a.nume, a.id")
                  .arg(t("stat_social"), t("ajutor_social")),
              {m_noua.luna, m_noua.anul});
}

void Deschidere::conturi()
{
    const int conturi = int(m_db.scalar(QStringLiteral("select count(*) from %1 c join %2 p on p.id = c.idpers where "
                                                       "c.luna = $1 and c.anul = $2").arg(t("conturilabanci"), t("personal")),
                                        {m_inchisa.luna, m_inchisa.anul}).toLongLong());
    const PgResult d1 = m_db.exec(QStringLiteral("select count(*) from %1").arg(t("d100")));
    const PgResult d2 = m_db.exec(QStringLiteral("select count(*) from %1").arg(t("d102")));
    const int n100 = d1.text(0, 0).toInt(), n102 = d2.text(0, 0).toInt();
    m_conturi = conturi;
    m_conturiPozitie = conturi + n100 + n102;
    // The closing month's accounts of people still on file (of two at one bank, the later one), their
    // amounts at 0 (the owner's function).
    m_db.exec(QStringLiteral("select %1.zv_deschidere_conturi($1, $2)").arg(m_db.quoteIdentifier(m_schema)),
              {m_inchisa.luna, m_inchisa.anul});
}

void Deschidere::pasul3()
{
    pozitie(m_persoaneCitite);
    etapa(Etapa::Pasul3);
    maxim(m_conturiPozitie);
    pozitie(m_conturi);
    for (const char *d : {"d100", "d102"})
        m_db.exec(QStringLiteral("update %1 set suma_datorata = 0, suma_deductibila = 0, suma_plata = 0, "
                                 "suma_recuperat = 0").arg(t(d)));
    pozitie(m_conturiPozitie);
    for (const char *w : {"justificari", "asigurata", "asiguratb", "asiguratc", "asiguratd"})
        m_db.exec(QStringLiteral("delete from %1").arg(t(w)));
    m_db.exec(QStringLiteral("delete from %1 where luna = $1 and anul = $2").arg(t("sdda")), {m_noua.luna, m_noua.anul});
    m_db.exec(QStringLiteral("insert into %1 (idpers, luna, anul, zile, venit, sumadeducere, somaj, cas, cass, impozit, "
                             "salnet, restplata) select id, $1, $2, 1, 0, 0, 0, 0, 0, 0, 0, 0 from %2 order by nume, "
                             "prenume, id").arg(t("sdda"), t("dda")),
              {m_noua.luna, m_noua.anul});
    m_db.exec(QStringLiteral("set search_path to %1, public").arg(m_db.quoteIdentifier(m_schema)));
}

QDomElement elementParams(const QDomDocument &doc)
{
    return doc.documentElement().firstChildElement(QStringLiteral("sql")).firstChildElement(QStringLiteral("postgresql"))
        .firstChildElement(QStringLiteral("params"));
}

} // namespace

QString mesajPlecatiInSectiiActive(const QStringList &plecati)
{
    return QStringLiteral("Aceste persoane au data plecarii inainte de luna deschisa si sunt inca in sectii active. "
                          "Nu au primit ore in luna noua si nici vechime. Mutati-le intr-o sectie de tipul "
                          "\"Angajati pasivi\" (3 \"Personal\", 3 \"Transferuri\"):\n") +
           plecati.join(QLatin1Char('\n'));
}

QString mesajEroareProcente()
{
    return QStringLiteral("A intervenit o eroare in modificarea procentelor de calcul!");
}

QString aplicaProcente(PgConnection &db, const QString &schema, const QString &updateXml)
{
    QFile file(updateXml);
    QDomDocument doc;
    if (!file.open(QIODevice::ReadOnly) || !doc.setContent(&file))
        return mesajEroareProcente() + QStringLiteral("\n") + updateXml;
    const QString script = elementParams(doc).text();
    if (script.trimmed().isEmpty())
        return {};
    const QString control = zv::core::transactionControlStatement(script);
    if (!control.isEmpty())
        return mesajEroareProcente() + QStringLiteral("\n") + control;
    try {
        zv::db::Transaction savepoint(db);
        db.exec(zv::schema::substituteSchema(script, schema));
        savepoint.commit();
    } catch (const zv::db::DbError &e) {
        return mesajEroareProcente() + QStringLiteral("\n") + e.message();
    }
    return {};
}

void verificaLunaFirmei(PgConnection &db, qint64 idFirma, const QString &schema, Luna inchisa)
{
    verificaRandFirma(zv::core::readCompanyMonth(db, idFirma), schema, inchisa);
}

namespace {

RezultatDeschidere deschide(PgConnection &db, qint64 idFirma, const QString &schema, Luna inchisa,
                            const OptiuniDeschidere &optiuni, const QString &updateXml, const ProgresDeschidere &progres,
                            bool alaturi, QString &cheieFoaie)
{
    Deschidere d(db, schema, inchisa, optiuni, progres);
    zv::db::Transaction tx(db);
    d.blocheazaFirma(idFirma);
    d.citesteLunaInchisa();
    // The closing month's sheet first (computed beside the opening, or stored at once); meanwhile
    // what needs neither the sheet nor the new period: the new month's parameters, the people with
    // their seniority and, when the new month has no bank accounts yet (every first opening), its
    // bonuses, deductions and accounts. Those rows' triggers judge them alike before and after the
    // company moves on: the card marks have no account of the new month to mark. A month opened
    // again, whose accounts may hold amounts, writes them after the new month's pay rows, as its
    // card marks need.
    // the key known before any further connection can write under it
    cheieFoaie = d.cheieFoaie();
    d.pornesteFoaia(alaturi);
    d.parametriNoi();
    const bool conturiNoi = d.conturiInLunaNoua();
    d.persoane();
    if (!conturiNoi) {
        d.sporuriSiRetineri();
        d.conturi();
    }
    // The sheet stored in the closing month's pay rows and the bases, still in the closing month;
    // then the company moves on and the new month's pay rows carry the stored values.
    d.pasul1();
    d.mutaPerioada(idFirma);
    d.plata();
    if (conturiNoi) {
        d.sporuriSiRetineri();
        d.conturi();
    }
    d.pasul3();
    RezultatDeschidere rezultat;
    rezultat.noua = d.noua();
    rezultat.zileLucratoare = d.zileNoi();
    rezultat.plecatiInSectiiActive = d.plecatiActivi();
    rezultat.eroareProcente = aplicaProcente(db, schema, updateXml);
    rezultat.foaieAlaturi = alaturi;
    tx.commit();
    return rezultat;
}

/// The rows a failed opening's sheet left beside it: nothing else to do when the server is gone.
void stergeFoaia(PgConnection &db, const QString &schema, const QString &cheie)
{
    if (cheie.isEmpty() || db.inTransaction())
        return;
    db.tryExec(QStringLiteral("select %1.zv_deschidere_foaie_sterge($1::uuid)").arg(db.quoteIdentifier(schema)), {cheie});
}

} // namespace

RezultatDeschidere deschideLuna(PgConnection &db, qint64 idFirma, const QString &schema, Luna inchisa,
                                const OptiuniDeschidere &optiuni, const QString &updateXml, const ProgresDeschidere &progres)
{
    // The sheet beside the opening needs a further connection and the snapshot of this one, which
    // only a transaction of its own exports.
    const bool alaturi = optiuni.foaieAlaturi && !db.inTransaction();
    QString cheie;
    try {
        return deschide(db, idFirma, schema, inchisa, optiuni, updateXml, progres, alaturi, cheie);
    } catch (const FoaieNeterminata &) {
        stergeFoaia(db, schema, cheie);
    } catch (...) {
        stergeFoaia(db, schema, cheie);
        throw;
    }
    // Nothing of the first try was kept: the opening again, the sheet computed on this connection.
    QString niciuna;
    return deschide(db, idFirma, schema, inchisa, optiuni, updateXml, progres, false, niciuna);
}

} // namespace zv::monthend
