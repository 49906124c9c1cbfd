#include "deschidereluna.h"

#include <company.h>
#include <sqlscript.h>
#include <tablecolumns.h>
#include <schemaname.h>

#include <dberror.h>
#include <pgarray.h>
#include <pgconnection.h>
#include <sqltext.h>

#include <QDomDocument>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <array>
#include <optional>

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

/// A server array literal of the amounts, for a parameter cast to numeric[].
QString tablouDec(const QList<Decimal> &v)
{
    QStringList items;
    items.reserve(v.size());
    for (const Decimal &x : v)
        items << x.toString();
    return QLatin1Char('{') + items.join(QLatin1Char(',')) + QLatin1Char('}');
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

/// The pay-row columns that start the new month at 0.
const char *const kSalarizareZero =
    "cs_st = false, imp_st = false, oreinvoire = 0, orenemotivate = 0, orenoapte = 0, sumanoapte = 0, "
    "orestopproductie = 0, sumastopproducetie = 0, spor1 = 0, spor2 = 0, oresup1 = 0, oresup2 = 0, "
    "sumaoresuplimentare = 0, zilecmu = 0, zilecmbfunass = 0, zilecmfambp = 0, zilecmriscu = 0, "
    "zileconeefectuat = 0, zilecfs = 0, zilecmneplatit = 0, zilecmfarasomaj = 0, sumacmfarasomaj = 0, suma_cmu = 0, "
    "suma_cma = 0, suma_cmr = 0, zile_crestere_copil = 0, ore_invoire_retribuite = 0, zlp = 0, surplus_co = 0, "
    "ziledelegatie = 0, diferentediurna = 0, zilenel = 0, zi_avans = 0, ziuaacordariiavansco = 0, min_acord = 0, "
    "suma_min_acord = 0, min_regie = 0, suma_min_regie = 0, min_pauza = 0, orelucrate_regie = 0, randament = 0, "
    "bonus = 0, sumaacord = 0, tichete_cadou = 0, tichete_cadou_salariati = 0, numartichete = 0, "
    "nrtichete_avans = 0, tichete_retinute = 0, suma_tichete_compensate = 0, primabruta = 0, primaneta = 0, "
    "prima8 = 0, prima10 = 0, salariul13 = 0, salariul13net = 0, diferente = 0, participarelaprofit = 0, "
    "primaneimpozabila = 0, ajutordeces = 0, ajutorunitate = 0, sumacursuri = 0, venitaltaunitate = 0, "
    "altededuceri = 0, cardlichidare = 0, cardavans = 0, cardavansco = 0, cardprime = 0, cardsalariul13 = 0, "
    "salbaza = 0, salbazalucrat = 0, salbrut = 0, drepturibrute = 0, somaj = 0, cas = 0, cass = 0, "
    "cassperantv = 0, venitnet = 0, deducere = 0, venitdebaza = 0, impozit = 0, salnet = 0, sporuri = 0, "
    "retineri = 0, restplata = 0, seflucrat = 0, tb = 0, debit_impozit = 0, debit_cas = 0, debit_somaj = 0, "
    "debit_urmator = 0, difsimultan = 0, difrural = 0";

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
    void pasul1();
    void mutaPerioada(qint64 idFirma);
    void parametriNoi();
    void pasul2();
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
    bool m_pastrareavans = false;
    QStringList m_plecatiActivi;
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
        QStringLiteral("select zilelucratoare, pastrareavans, salminim, salminimc, salmediu, procentcassangajat, "
                       "schemacealalta, tipsalarizare from %1 where luna = $1 and anul = $2 order by id limit 1")
            .arg(t("parametri")),
        {m_inchisa.luna, m_inchisa.anul});
    m_lunaInchisa.luna = m_inchisa;
    m_areParametri = r.rowCount() == 1;
    if (!m_areParametri)
        return;
    const int zile = int(intregDin(r, 0, 0));
    m_lunaInchisa.zileLucratoare = zile == 0 ? 21 : zile;
    m_pastrareavans = flag(r, 0, 1);
    m_lunaInchisa.salminim = numar(r, 0, 2).value_or(Decimal(0));
    m_salminimc = numar(r, 0, 3).value_or(Decimal(0));
    m_salmediu = numar(r, 0, 4).value_or(Decimal(0));
    m_procentCass = numar(r, 0, 5).value_or(Decimal(0));
    m_schemaCealalta = r.text(0, 6).trimmed();
    m_tipsalarizare = int(intregDin(r, 0, 7));
}

void Deschidere::pasul1()
{
    etapa(Etapa::Pasul1);
    const PgResult sectii =
        m_db.exec(QStringLiteral("select id, tip from %1 order by denumire, id").arg(t("sectii")));
    maxim(sectii.rowCount());
    QList<qint64> cuRanduri;
    for (int i = 0; i < sectii.rowCount(); ++i)
        if (intregDin(sectii, i, 1) != 0)
            cuRanduri << sectii.text(i, 0).toLongLong();

    // The sheet's rows of every section of a kind other than 0, computed in one pass over the month
    // and stored in the same statement in their pay rows of the closing month: every same-named
    // column, and the five the pay rows keep under other names, in whole lei (a half to the even
    // neighbour). Every row of the sheet is a pay row of the month, so each finds its own. The
    // statement gives back what the bases read of each row, section after section in the sections'
    // order and in each section in the order of its sheet.
    QSet<QString> salCols;
    for (const zv::core::TableColumn &c : zv::core::tableColumns(m_company, QStringLiteral("salarizare")))
        salCols.insert(c.name);
    const QSet<QString> proprii{QStringLiteral("id"), QStringLiteral("idpers"), QStringLiteral("luna"),
                                QStringLiteral("anul"), QStringLiteral("spor1"), QStringLiteral("spor2"),
                                QStringLiteral("sumaoresuplimentare"), QStringLiteral("salbazalucrat"),
                                QStringLiteral("pensiiocupationale")};
    QStringList sets;
    for (const zv::core::TableColumn &c : zv::core::tableColumns(m_company, QStringLiteral("stat_salarii")))
        if (salCols.contains(c.name) && !proprii.contains(c.name) && zv::data::isPlainIdentifier(c.name))
            sets << QStringLiteral("%1 = r.%1").arg(c.name);
    const auto leiIntregi = [](const char *column) {
        return QStringLiteral("coalesce(case when abs(r.%1) - floor(abs(r.%1)) = 0.5 then 2 * round(r.%1 / 2) "
                              "else round(r.%1) end, 0)").arg(QLatin1String(column));
    };
    sets << QStringLiteral("spor1 = ") + leiIntregi("sporuri1") << QStringLiteral("spor2 = ") + leiIntregi("sporuri2")
         << QStringLiteral("sumaoresuplimentare = ") + leiIntregi("sumaoresuplim")
         << QStringLiteral("salbazalucrat = ") + leiIntregi("salbazalucrat")
         << QStringLiteral("pensiiocupationale = ") + leiIntregi("pensieocupationala");
    const char *const zileColoane = "orelucrate, ore_invoire_retribuite, zileco, zilecmu, zilecmbfunass, zilecmfambp, "
                                    "zilecmriscu, zlp, zile_st, zile_crestere_copil";
    const QString zileR = QStringLiteral("r.") + QString::fromLatin1(zileColoane).replace(QStringLiteral(", "),
                                                                                          QStringLiteral(", r."));
    const PgResult rez = m_db.exec(
        QStringLiteral("with u as (update %1 s set %2 from %3.calcul_stat_sectii(cast($1 as integer[]), $2, $3, $4) r "
                       "where s.idpers = r.idpers and s.luna = $2 and s.anul = $3 returning r.idpers, r.idsectie, "
                       "r.ordine, r.nume, r.prenume, %4, r.orepezi, r.cs_st, r.salbrut, r.stimulente, r.bazaco) "
                       "select u.idpers, %5, u.orepezi, u.cs_st, u.salbrut, u.stimulente, u.bazaco from u "
                       "join unnest(cast($1 as integer[])) with ordinality s(id, k) on s.id = u.idsectie "
                       "order by s.k, %6u.nume, u.prenume, u.idpers")
            .arg(t("salarizare"), sets.join(QStringLiteral(", ")), m_db.quoteIdentifier(m_schema), zileR,
                 QString(zileR).replace(QStringLiteral("r."), QStringLiteral("u.")),
                 m_optiuni.sortareListe == 1 ? QStringLiteral("u.ordine, ") : QString()),
        {zv::db::integerArray(cuRanduri), m_inchisa.luna, m_inchisa.anul, m_optiuni.sortareListe});
    pozitie(sectii.rowCount());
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

    // The bases the results roll forward.
    const PgResult baze = m_db.exec(
        QStringLiteral("select * from %1 where idpers = any($1::bigint[]) order by id").arg(t("bazacalcul")),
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
    std::array<int, 12> cLuna{}, cAnul{}, cBazacm{}, cZc{}, cZl{};
    std::array<int, 3> cBazaco{}, cZco{};
    for (int n = 1; n <= 12; ++n) {
        const size_t s = size_t(n - 1);
        cLuna[s] = col("luna", n);
        cAnul[s] = col("anul", n);
        cBazacm[s] = col("bazacm", n);
        cZc[s] = col("zc", n);
        cZl[s] = col("zl", n);
    }
    for (int n = 1; n <= 3; ++n) {
        cBazaco[size_t(n - 1)] = col("bazaco", n);
        cZco[size_t(n - 1)] = col("zco", n);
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
                b.bazacm[s] = intregDin(baze, row, cBazacm[s]);
                b.zc[s] = intregDin(baze, row, cZc[s]);
                b.zl[s] = intregDin(baze, row, cZl[s]);
            }
            for (size_t s = 0; s < 3; ++s) {
                b.bazaco[s] = intregDin(baze, row, cBazaco[s]);
                b.zco[s] = intregDin(baze, row, cZco[s]);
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
        // slot but that one; every value read as a whole number, an empty one as 0.
        QStringList atribuiri;
        auto coloana = [&atribuiri](const QString &nume, const QString &anterior, const QString &inSlot0,
                                    const QString &inSlotulLunii, int slot) {
            const QString vechi = QStringLiteral("coalesce(b.%1, 0)").arg(nume);
            atribuiri << QStringLiteral("%1 = case when v.slot < 0 then %2 when v.slot = %3 then %4 else %5 end")
                             .arg(nume, slot == 0 ? inSlot0 : QStringLiteral("coalesce(b.%1, 0)").arg(anterior))
                             .arg(slot)
                             .arg(inSlotulLunii.isEmpty() ? vechi : inSlotulLunii, vechi);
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
        m_db.exec(QStringLiteral("update %1 b set %2 from unnest($1::bigint[], $2::int[], $3::bigint[], $4::bigint[], "
                                 "$5::bigint[]) as v(id, slot, bazacm, zc, bazaco) where b.id = v.id")
                      .arg(t("bazacalcul"), atribuiri.join(QStringLiteral(", "))),
                  {tablouInt(ids), tablouInt(sloturi), tablouInt(bazacm), tablouInt(zc), tablouInt(bazaco),
                   m_lunaInchisa.luna.luna, m_lunaInchisa.luna.anul, m_lunaInchisa.zileLucratoare});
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

void Deschidere::pasul2()
{
    etapa(Etapa::Pasul2);
    const PgResult par = m_db.exec(
        QStringLiteral("select tipsalarizare, pastrezpensii, idsporvechime, idsporfidelitate from %1 "
                       "where luna = $1 and anul = $2").arg(t("parametri")),
        {m_noua.luna, m_noua.anul});
    const int tipsalarizare = int(intregDin(par, 0, 0));
    const bool pastrezpensii = flag(par, 0, 1);
    const qint64 idsporvechime = intregDin(par, 0, 2);
    const qint64 idsporfidelitate = intregDin(par, 0, 3);

    QList<TreaptaVechime> trepte;
    const PgResult tv = m_db.exec(QStringLiteral("select dela, panala, procvech from %1 order by id").arg(t("transev")));
    for (int i = 0; i < tv.rowCount(); ++i)
        trepte << TreaptaVechime{int(intregDin(tv, i, 0)), int(intregDin(tv, i, 1)), int(intregDin(tv, i, 2))};

    const PgResult pers = m_db.exec(QStringLiteral(
        "select p.id, coalesce(s.tip, 0), p.orepezi, p.vechime_ll, p.vechime_aa, p.vechime_invatamant_ll, "
        "p.vechima_invatamant_aa, p.vechime_munca_ll, p.vechime_munca_aa, p.tipcadru, lower(trim(coalesce(c.casigvirat, ''))) in ('true', 't', '1'), "
        "coalesce(p.dataplecarii < make_date($2, $1, 1), false) as plecat, trim(coalesce(p.nume, '') || ' ' || coalesce(p.prenume, '')), "
        "to_char(p.dataplecarii, 'DD.MM.YYYY'), trim(coalesce(s.denumire, '')) "
        "from %1 p left join %2 s on s.id = p.idsectie left join %3 c on c.id = p.idcasaasigurari order by p.id")
        .arg(t("personal"), t("sectii"), t("casesanatate")), {m_noua.luna, m_noua.anul});
    maxim(pers.rowCount());

    struct Inchis {
        qint64 tarifar = 0, gratuitati = 0, baza2009 = 0, bazaplora = 0, valoarecuponpensie = 0, avans = 0,
               pensii = 0, sumacumul = 0, debitUrmator = 0, cassperantd = 0, cass = 0, oreplora = 0;
    };
    QHash<qint64, Inchis> inchise;
    {
        const PgResult r = m_db.exec(
            QStringLiteral("select idpers, tarifar, gratuitati, baza2009, bazaplora, valoarecuponpensie, avans, "
                           "pensiiocupationale, sumacumul, debit_urmator, cassperantd, cass, oreplora from %1 "
                           "where luna = $1 and anul = $2 order by id").arg(t("salarizare")),
            {m_inchisa.luna, m_inchisa.anul});
        for (int i = 0; i < r.rowCount(); ++i) {
            const qint64 idpers = r.text(i, 0).toLongLong();
            if (inchise.contains(idpers))
                continue;
            inchise.insert(idpers, Inchis{intregDin(r, i, 1), intregDin(r, i, 2), intregDin(r, i, 3), intregDin(r, i, 4),
                                          intregDin(r, i, 5), intregDin(r, i, 6), intregDin(r, i, 7), intregDin(r, i, 8),
                                          intregDin(r, i, 9), intregDin(r, i, 10), intregDin(r, i, 11),
                                          intregDin(r, i, 12)});
        }
    }
    struct Existent {
        qint64 zileco = 0, avansco = 0, sumaco = 0;
    };
    QHash<qint64, Existent> existente;
    {
        const PgResult r = m_db.exec(QStringLiteral("select idpers, zileco, avansco, sumaco from %1 where luna = $1 and "
                                                    "anul = $2 order by id").arg(t("salarizare")),
                                     {m_noua.luna, m_noua.anul});
        for (int i = 0; i < r.rowCount(); ++i)
            if (!existente.contains(r.text(i, 0).toLongLong()))
                existente.insert(r.text(i, 0).toLongLong(),
                                 Existent{intregDin(r, i, 1), intregDin(r, i, 2), intregDin(r, i, 3)});
    }

    QList<qint64> vId, vLl, vAa, vIll, vIaa, vMll, vMaa;
    QList<qint64> sId, sOre, sTarifar, sGrat, sBaza2009, sPlora, sCupon, sAvans, sPensii, sCumul, sDebit, sCassd,
        sZileco, sAvansco, sSumaco, faraRand;
    struct Persoana {
        qint64 procent = 0, nrore = 0;
        bool fidelitate = false;
    };
    QHash<qint64, Persoana> persoane;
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
        Vechime unitate{int(intregDin(pers, i, 3)), int(intregDin(pers, i, 4))};
        Vechime invatamant{int(intregDin(pers, i, 5)), int(intregDin(pers, i, 6))};
        Vechime munca{int(intregDin(pers, i, 7)), int(intregDin(pers, i, 8))};
        if (activ) {
            unitate = vechimeUrmatoare(unitate);
            invatamant = vechimeUrmatoare(invatamant);
            munca = vechimeUrmatoare(munca);
            vId << id;
            vLl << unitate.luni;
            vAa << unitate.ani;
            vIll << invatamant.luni;
            vIaa << invatamant.ani;
            vMll << munca.luni;
            vMaa << munca.ani;
        }
        const Inchis c = inchise.value(id);
        // paid only by the hour in the closing month (no tariff, hours paid by the hour): the new
        // month gives no hours of time work
        const bool doarPlataCuOra = c.tarifar == 0 && c.oreplora > 0;
        const Existent e = existente.value(id);
        if (!existente.contains(id))
            faraRand << id;
        sId << id;
        sOre << (m_optiuni.initializarePontaj && activ && !doarPlataCuOra ? oreNorma(orepezi, m_zileNoi) : 0);
        sTarifar << c.tarifar;
        sGrat << c.gratuitati;
        sBaza2009 << c.baza2009;
        sPlora << c.bazaplora;
        sCupon << c.valoarecuponpensie;
        sAvans << (m_pastrareavans ? c.avans : 0);
        sPensii << (pastrezpensii ? c.pensii : 0);
        sCumul << c.sumacumul;
        sDebit << c.debitUrmator;
        sCassd << (flag(pers, i, 10) ? 0 : c.cassperantd + c.cass);
        sZileco << std::max<qint64>(e.zileco, 0);
        sAvansco << std::max<qint64>(e.avansco, 0);
        sSumaco << std::max<qint64>(e.sumaco, 0);
        Persoana p;
        p.procent = procentVechime(trepte, unitate.ani);
        p.nrore = (m_optiuni.initializarePontaj || m_optiuni.tolvina) && activ && !doarPlataCuOra
                      ? oreNorma(orepezi, m_zileNoi) : 0;
        p.fidelitate = invatamant.ani >= 10 && idsporfidelitate > 0 && intregDin(pers, i, 9) == 2;
        persoane.insert(id, p);
    }
    if (!vId.isEmpty())
        m_db.exec(QStringLiteral("update %1 p set vechime_ll = v.ll, vechime_aa = v.aa, vechime_invatamant_ll = v.ill, "
                                 "vechima_invatamant_aa = v.iaa, vechime_munca_ll = v.mll, vechime_munca_aa = v.maa "
                                 "from unnest($1::bigint[], $2::int[], $3::int[], $4::int[], $5::int[], $6::int[], "
                                 "$7::int[]) as v(id, ll, aa, ill, iaa, mll, maa) where p.id = v.id").arg(t("personal")),
                  {tablouInt(vId), tablouInt(vLl), tablouInt(vAa), tablouInt(vIll), tablouInt(vIaa), tablouInt(vMll),
                   tablouInt(vMaa)});
    pozitie(pers.rowCount() / 2);

    // The new month's pay rows: those there already filled in one statement, the missing ones
    // inserted filled in another, in the order of the employees (as they were made empty and then
    // filled before, without writing every new row twice).
    if (!sId.isEmpty()) {
        const QString cumul = tipsalarizare == 7 ? QStringLiteral("sumacumul, ") : QString();
        QStringList zeroColoane, zeroValori;
        for (const QString &atribuire : QString::fromLatin1(kSalarizareZero).split(QStringLiteral(", "))) {
            zeroColoane << atribuire.section(QStringLiteral(" = "), 0, 0);
            zeroValori << atribuire.section(QStringLiteral(" = "), 1);
        }
        const QString valori = QStringLiteral(
            "unnest($1::bigint[], $2::bigint[], $3::bigint[], $4::bigint[], $5::bigint[], $6::bigint[], $7::bigint[], "
            "$8::bigint[], $9::bigint[], $10::bigint[], $11::bigint[], $12::bigint[], $13::bigint[], $14::bigint[], "
            "$15::bigint[]) with ordinality as v(idpers, ore, tarifar, grat, b2009, plora, cupon, avans, pensii, cumul, "
            "debit, cassd, zileco, avansco, sumaco, k)");
        const QVariantList parametri{tablouInt(sId), tablouInt(sOre), tablouInt(sTarifar), tablouInt(sGrat),
                                     tablouInt(sBaza2009), tablouInt(sPlora), tablouInt(sCupon), tablouInt(sAvans),
                                     tablouInt(sPensii), tablouInt(sCumul), tablouInt(sDebit), tablouInt(sCassd),
                                     tablouInt(sZileco), tablouInt(sAvansco), tablouInt(sSumaco), m_noua.luna,
                                     m_noua.anul};
        if (faraRand.size() < sId.size())
            m_db.exec(QStringLiteral(
                          "update %1 s set orelucrate = v.ore, tarifar = v.tarifar, gratuitati = v.grat, baza2009 = v.b2009, "
                          "bazaplora = v.plora, valoarecuponpensie = v.cupon, avans = v.avans, pensiiocupationale = v.pensii, "
                          "%2debit_anterior = v.debit, cassperantd = v.cassd, zileco = v.zileco, avansco = v.avansco, "
                          "sumaco = v.sumaco, %3 from %4 where s.idpers = v.idpers and s.luna = $16 and s.anul = $17")
                          .arg(t("salarizare"), tipsalarizare == 7 ? QStringLiteral("sumacumul = v.cumul, ") : QString(),
                               QLatin1String(kSalarizareZero), valori),
                      parametri);
        if (!faraRand.isEmpty())
            m_db.exec(QStringLiteral(
                          "insert into %1 (idpers, luna, anul, orelucrate, tarifar, gratuitati, baza2009, bazaplora, "
                          "valoarecuponpensie, avans, pensiiocupationale, %2debit_anterior, cassperantd, zileco, avansco, "
                          "sumaco, %3) select v.idpers, $16, $17, v.ore, v.tarifar, v.grat, v.b2009, v.plora, v.cupon, "
                          "v.avans, v.pensii, %4v.debit, v.cassd, v.zileco, v.avansco, v.sumaco, %5 from %6 "
                          "where not exists (select 1 from %1 s where s.idpers = v.idpers and s.luna = $16 and s.anul = $17) "
                          "order by v.k")
                          .arg(t("salarizare"), cumul, zeroColoane.join(QStringLiteral(", ")),
                               tipsalarizare == 7 ? QStringLiteral("v.cumul, ") : QString(),
                               zeroValori.join(QStringLiteral(", ")), valori),
                      parametri);
    }

    // Bonuses: the new month's rows of every person rebuilt from the closing month's, the seniority
    // bonus at the band's percentage, the seniority and fidelity bonuses added where due.
    m_db.exec(QStringLiteral("delete from %1 where luna = $1 and anul = $2 and idpers in (select id from %2)")
                  .arg(t("persoanesporuri"), t("personal")),
              {m_noua.luna, m_noua.anul});
    QList<qint64> bIdpers, bIdspor, bNrore;
    QList<Decimal> bProcent, bSuma;
    {
        const PgResult r = m_db.exec(QStringLiteral("select idpers, idspor, procent, suma from %1 where luna = $1 and "
                                                    "anul = $2 order by idpers, id").arg(t("persoanesporuri")),
                                     {m_inchisa.luna, m_inchisa.anul});
        QSet<qint64> cuVechime, cuFidelitate;
        for (int i = 0; i < r.rowCount(); ++i) {
            const qint64 idpers = r.text(i, 0).toLongLong();
            const auto it = persoane.constFind(idpers);
            if (it == persoane.cend())
                continue;
            const qint64 idspor = intregDin(r, i, 1);
            Decimal procent = numar(r, i, 2).value_or(Decimal(0));
            if (idspor == idsporvechime && it->procent != 0) {
                procent = Decimal(it->procent);
                cuVechime.insert(idpers);
            }
            if (idspor == idsporfidelitate)
                cuFidelitate.insert(idpers);
            bIdpers << idpers;
            bIdspor << idspor;
            bProcent << procent;
            bSuma << Decimal(intregDin(r, i, 3));
            bNrore << it->nrore;
        }
        for (int i = 0; i < pers.rowCount(); ++i) {
            const qint64 id = pers.text(i, 0).toLongLong();
            const Persoana &p = persoane[id];
            if (!cuVechime.contains(id) && p.procent != 0 && idsporvechime > 0) {
                bIdpers << id;
                bIdspor << idsporvechime;
                bProcent << Decimal(p.procent);
                bSuma << Decimal(0);
                bNrore << 0;
            }
            if (!cuFidelitate.contains(id) && p.fidelitate) {
                bIdpers << id;
                bIdspor << idsporfidelitate;
                bProcent << Decimal(15);
                bSuma << Decimal(0);
                bNrore << 0;
            }
        }
    }
    if (!bIdpers.isEmpty())
        m_db.exec(QStringLiteral("insert into %1 (idpers, luna, anul, idspor, procent, suma, nrore) select v.idpers, $6, "
                                 "$7, v.idspor, v.procent, v.suma, v.nrore from unnest($1::bigint[], $2::bigint[], "
                                 "$3::numeric[], $4::numeric[], $5::bigint[]) with ordinality as v(idpers, idspor, "
                                 "procent, suma, nrore, n) order by v.n").arg(t("persoanesporuri")),
                  {tablouInt(bIdpers), tablouInt(bIdspor), tablouDec(bProcent), tablouDec(bSuma), tablouInt(bNrore),
                   m_noua.luna, m_noua.anul});

    // Deductions: only those of the types kept from month to month.
    m_db.exec(QStringLiteral("delete from %1 where luna = $1 and anul = $2 and idpers in (select id from %2)")
                  .arg(t("persoaneretineri"), t("personal")),
              {m_noua.luna, m_noua.anul});
    {
        const PgResult r = m_db.exec(
            QStringLiteral("select r.idpers, r.idretinere, r.procent, r.suma from %1 r where r.luna = $1 and r.anul = $2 "
                           "and r.idpers in (select id from %2) and r.idretinere in (select id from %3 where "
                           "sepastreaza) order by r.idpers, r.id").arg(t("persoaneretineri"), t("personal"), t("retineri")),
            {m_inchisa.luna, m_inchisa.anul});
        QList<qint64> idpers, idret;
        QList<Decimal> procent, suma;
        for (int i = 0; i < r.rowCount(); ++i) {
            idpers << r.text(i, 0).toLongLong();
            idret << intregDin(r, i, 1);
            procent << numar(r, i, 2).value_or(Decimal(0));
            suma << Decimal(intregDin(r, i, 3));
        }
        if (!idpers.isEmpty())
            m_db.exec(QStringLiteral("insert into %1 (idpers, luna, anul, idretinere, procent, suma) select v.idpers, $5, "
                                     "$6, v.idret, v.procent, v.suma from unnest($1::bigint[], $2::bigint[], "
                                     "$3::numeric[], $4::numeric[]) with ordinality as v(idpers, idret, procent, suma, n) "
                                     "order by v.n").arg(t("persoaneretineri")),
                      {tablouInt(idpers), tablouInt(idret), tablouDec(procent), tablouDec(suma), m_noua.luna,
                       m_noua.anul});
    }
    pozitie(pers.rowCount());

    // Every social-aid beneficiary has a row of the new month.
    m_db.exec(QStringLiteral("insert into %1 (idpers, luna, anul) select a.id, $1, $2 from %2 a where not exists "
                             "(select 1 from %1 s where s.idpers = a.id and s.luna = $1 and s.anul = $2) order by a.nume, a.id")
                  .arg(t("stat_social"), t("ajutor_social")),
              {m_noua.luna, m_noua.anul});
}

void Deschidere::pasul3()
{
    etapa(Etapa::Pasul3);
    // The closing month's accounts of people still on file; of two at one bank, the later one.
    const QString surse = QStringLiteral(
        "with src as (select distinct on (c.idpers, c.idbanca) c.idpers, c.idbanca, c.simbol, c.nr_cont from %1 c "
        "join %2 p on p.id = c.idpers where c.luna = $1 and c.anul = $2 order by c.idpers, c.idbanca, c.id desc) ")
                              .arg(t("conturilabanci"), t("personal"));
    const int conturi = int(m_db.scalar(QStringLiteral("select count(*) from %1 c join %2 p on p.id = c.idpers where "
                                                       "c.luna = $1 and c.anul = $2").arg(t("conturilabanci"), t("personal")),
                                        {m_inchisa.luna, m_inchisa.anul}).toLongLong());
    const PgResult d1 = m_db.exec(QStringLiteral("select count(*) from %1").arg(t("d100")));
    const PgResult d2 = m_db.exec(QStringLiteral("select count(*) from %1").arg(t("d102")));
    const int n100 = d1.text(0, 0).toInt(), n102 = d2.text(0, 0).toInt();
    maxim(conturi + n100 + n102);
    const QVariantList perioade{m_inchisa.luna, m_inchisa.anul, m_noua.luna, m_noua.anul};
    m_db.exec(surse + QStringLiteral("update %1 n set simbol = src.simbol, nr_cont = src.nr_cont, sumaavans = 0, "
                                     "sumaprima = 0, sumasal13 = 0, sumalichidare = 0, sumastimulent = 0 from src where "
                                     "n.idpers = src.idpers and n.idbanca is not distinct from src.idbanca and "
                                     "n.luna = $3 and n.anul = $4").arg(t("conturilabanci")),
              perioade);
    m_db.exec(surse + QStringLiteral("insert into %1 (idpers, luna, anul, idbanca, simbol, nr_cont, sumaavans, sumaprima, "
                                     "sumasal13, sumalichidare, sumastimulent) select src.idpers, $3, $4, src.idbanca, "
                                     "src.simbol, src.nr_cont, 0, 0, 0, 0, 0 from src where not exists (select 1 from "
                                     "%1 n where n.idpers = src.idpers and n.idbanca is not distinct from src.idbanca "
                                     "and n.luna = $3 and n.anul = $4) order by src.idpers, src.idbanca")
                          .arg(t("conturilabanci")),
              perioade);
    pozitie(conturi);
    for (const char *d : {"d100", "d102"})
        m_db.exec(QStringLiteral("update %1 set suma_datorata = 0, suma_deductibila = 0, suma_plata = 0, "
                                 "suma_recuperat = 0").arg(t(d)));
    pozitie(conturi + n100 + n102);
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

RezultatDeschidere deschideLuna(PgConnection &db, qint64 idFirma, const QString &schema, Luna inchisa,
                                const OptiuniDeschidere &optiuni, const QString &updateXml, const ProgresDeschidere &progres)
{
    Deschidere d(db, schema, inchisa, optiuni, progres);
    zv::db::Transaction tx(db);
    d.blocheazaFirma(idFirma);
    d.citesteLunaInchisa();
    d.pasul1();
    d.mutaPerioada(idFirma);
    d.parametriNoi();
    d.pasul2();
    d.pasul3();
    RezultatDeschidere rezultat;
    rezultat.noua = d.noua();
    rezultat.zileLucratoare = d.zileNoi();
    rezultat.plecatiInSectiiActive = d.plecatiActivi();
    rezultat.eroareProcente = aplicaProcente(db, schema, updateXml);
    tx.commit();
    return rezultat;
}

} // namespace zv::monthend
