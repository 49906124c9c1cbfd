#include "randuriangajat.h"

#include "interogari.h"

#include <company.h>
#include <define.h>
#include <uextra_dm.h>

#include <dataset.h>
#include <pgconnection.h>
#include <udm.h>

#include <algorithm>
#include <exception>
#include <optional>
#include <thread>

namespace zv::reports {

namespace {

int intZero(const zv::data::DataSet &ds, const char *camp) { return StrToIntZero(ds[QString::fromLatin1(camp)].asString()); }

/// The current row of a bonus or deduction function's rows, keyed by `cheie`.
RandDetaliu randDetaliu(const zv::data::Query &q, const QString &cheie, bool cuOre)
{
    RandDetaliu r;
    r.id = q[cheie].asString();
    r.procent = q[QStringLiteral("procent")].asDecimal();
    r.sumastat = q[QStringLiteral("sumastat")].asDecimal();
    if (cuOre) {
        r.modcalcul = q[QStringLiteral("modcalcul")].asInteger();
        r.nrore = FormatGeneral(q[QStringLiteral("nrore")].asDecimal());
    }
    return r;
}

/// Reads and closes the query's rows, keyed by `cheie`.
QList<RandDetaliu> randuri(zv::data::Query &q, const QString &cheie, bool cuOre)
{
    QList<RandDetaliu> out;
    q.open();
    for (q.first(); !q.eof(); q.next())
        out << randDetaliu(q, cheie, cuOre);
    q.close();
    return out;
}

/// Puts a query's text back when it leaves.
struct TextPastrat {
    zv::data::Query &q;
    QString text = q.sql();
    ~TextPastrat()
    {
        try {
            q.close();
            q.setSql(text);
        } catch (...) {
        }
    }
};

} // namespace

QList<TipDetaliu> TipuriDetaliu(zv::data::DataSet &ds)
{
    QList<TipDetaliu> out;
    if (!ds.isActive())
        ds.open();
    for (ds.first(); !ds.eof(); ds.next())
        out << TipDetaliu{ds[QStringLiteral("id")].asString(), ds[QStringLiteral("denumire")].asString()};
    ds.first();
    return out;
}

namespace {

/// The arguments of `calcul_sporuri` for the current row of the sheet's rows.
ArgumenteSporuri argumenteSporuri(const zv::data::DataSet &c)
{
    const zv::rtl::Decimal ore = zv::rtl::Decimal(c[QStringLiteral("orelucrate")].asInteger())
        + zv::rtl::Decimal(c[QStringLiteral("zlp")].asInteger()) * c[QStringLiteral("orepezi")].asDecimal();
    qint64 oreIntregi = ore.mantissa(); // toward zero
    for (int i = 0; i < ore.scale(); ++i)
        oreIntregi /= 10;
    ArgumenteSporuri a;
    a.idpers = c[QStringLiteral("idpers")].value();
    a.orelucrate = oreIntregi;
    a.orepezi = c[QStringLiteral("orepezi")].asDecimal();
    a.tarifar = intZero(c, "tarifarut");
    a.tipcadru = c[QStringLiteral("baza2009")].value();
    a.sumaacord = c[QStringLiteral("sumaacord")].asDecimal();
    return a;
}

/// The arguments of `calcul_retineri` for the current row of the sheet's rows.
ArgumenteRetineri argumenteRetineri(const zv::data::DataSet &c, NetRetineri fel)
{
    int net = intZero(c, "salnet");
    if (fel == NetRetineri::DupaAvansuri)
        for (const char *camp : {"avans", "avansco", "primaneta", "sumacercetareacordata", "sumacursuriacordata",
                                 "stimulente_nete", "primavacantaacordata", "salariul13net"})
            net -= intZero(c, camp);
    zv::rtl::Decimal brut = c[QStringLiteral("salbrut")].asDecimal();
    if (!c[QStringLiteral("cs_st")].asBoolean())
        brut += c[QStringLiteral("suma_st")].asDecimal();
    ArgumenteRetineri a;
    a.idpers = c[QStringLiteral("idpers")].value();
    a.net = zv::rtl::Decimal(net);
    a.tarifar = intZero(c, "tarifarut");
    a.salbaza = c[QStringLiteral("salbaza")].asDecimal();
    a.salbrut = brut;
    a.salnet = c[QStringLiteral("salnet")].asDecimal();
    return a;
}

} // namespace

QList<RandDetaliu> SporuriAngajat(Textra_dm &x, const zv::data::DataSet &c, const Diferenta &diferenta)
{
    if (diferenta.schemaComparata.isEmpty())
        return SporuriCu(x, argumenteSporuri(c));
    zv::data::Query &q = x.qSporuri;
    QString schema = diferenta.schema;
    if (schema.endsWith(QLatin1Char('.')))
        schema.chop(1);
    if (!zv::core::isCompanySchemaName(schema) || !zv::core::isCompanySchemaName(diferenta.schemaComparata))
        throw std::invalid_argument("Schema comparata nu este o schema de firma.");
    TextPastrat pastrat{q};
    q.close();
    q.setSql(SqlSporuriDiferenta(schema));
    q.setParam(QStringLiteral("luna"), diferenta.luna);
    q.setParam(QStringLiteral("anul"), diferenta.anul);
    q.setParam(QStringLiteral("schema"), diferenta.schemaComparata);
    return SporuriCu(x, argumenteSporuri(c));
}

QList<RandDetaliu> RetineriAngajat(Textra_dm &x, const zv::data::DataSet &c, NetRetineri fel)
{
    return RetineriCu(x, argumenteRetineri(c, fel));
}

namespace {

/// A text array literal of the values as the connection sends them (NULL for a missing value).
QString tablou(const QVariantList &valori)
{
    QString out = QStringLiteral("{");
    for (const QVariant &v : valori) {
        if (out.size() > 1)
            out += QLatin1Char(',');
        bool nul = false;
        const QByteArray text = zv::db::PgConnection::parameterText(v, &nul);
        if (nul) {
            out += QStringLiteral("NULL");
            continue;
        }
        out += QLatin1Char('"');
        for (const QChar ch : QString::fromUtf8(text)) {
            if (ch == QLatin1Char('"') || ch == QLatin1Char('\\'))
                out += QLatin1Char('\\');
            out += ch;
        }
        out += QLatin1Char('"');
    }
    return out + QLatin1Char('}');
}

/// Reads the query's rows into `pe` by their row number (column `nr_rand`, 1-based, counted from
/// `primul`), in order; rows beyond the `numar` rows from `primul` are left out.
void randuriPeRand(zv::data::Query &q, const QString &cheie, bool cuOre, std::vector<QList<RandDetaliu>> &pe,
                   std::size_t primul, std::size_t numar)
{
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        const qint64 nr = q[QStringLiteral("nr_rand")].asInteger();
        if (nr >= 1 && nr <= qint64(numar))
            pe[primul + std::size_t(nr - 1)] << randDetaliu(q, cheie, cuOre);
    }
    q.close();
}

} // namespace

void DetaliiSectie::goleste()
{
    m_citite = false;
    m_sporuri.clear();
    m_retineri.clear();
}

namespace {

/// One argument array of the batched statements: its parameter's name and a value per row.
struct Argument {
    const char *nume;
    QVariantList valori;
};

/// A section's rows are read in parts at once, one for every this many rows and at most MostParts:
/// the functions take the server most of the time the statement takes, and each part is computed
/// by a server process of its own.
constexpr std::size_t RowsPerPart = 48;
constexpr int MostParts = 4;

/// The values of the rows [primul, primul + numar) of each argument array.
QVariantList felie(const QVariantList &valori, std::size_t primul, std::size_t numar)
{
    return valori.mid(qsizetype(primul), qsizetype(numar));
}

/// Runs a batched statement with the period and the argument arrays, its rows into `pe` by row
/// number. Outside a transaction a long section is read in parts at once: the first on `q` (its
/// text put back afterwards), the others each on a helper connection of q's connection, from a
/// thread of its own; inside one, on `q` alone, which alone sees what the transaction wrote.
void citesteRanduri(Tdm &dm, zv::data::Query &q, const QString &sql, const std::vector<Argument> &argumente,
                    const QString &cheie, bool cuOre, std::vector<QList<RandDetaliu>> &pe)
{
    TextPastrat pastrat{q};
    q.close();
    q.setSql(sql);
    const std::size_t n = pe.size();
    zv::db::PgConnection *db = q.connection();
    const int parti = db && db->isOpen() && !db->inTransaction()
        ? int(std::clamp<std::size_t>(n / RowsPerPart, 1, MostParts))
        : 1;
    const auto primul = [&](int k) { return n * std::size_t(k) / std::size_t(parti); };
    const auto pregateste = [&](zv::data::Query &cu, int k) {
        cu.setParam(QStringLiteral("luna"), dm.luna);
        cu.setParam(QStringLiteral("anul"), dm.anul);
        for (const Argument &a : argumente)
            cu.setParam(QString::fromLatin1(a.nume), tablou(felie(a.valori, primul(k), primul(k + 1) - primul(k))));
    };
    std::vector<zv::db::PgConnection *> ajutoare;
    if (parti > 1) {
        // opened here, on the connection's own thread, the first time
        db->reserveHelpers(parti - 1);
        for (int k = 1; k < parti; ++k)
            ajutoare.push_back(&db->helper(k - 1));
    }
    std::vector<std::exception_ptr> erori(static_cast<std::size_t>(parti));
    {
        std::vector<std::jthread> fire;
        for (int k = 1; k < parti; ++k)
            fire.emplace_back([&, k] {
                try {
                    zv::data::Query parte;
                    parte.setConnection(ajutoare[std::size_t(k - 1)]);
                    parte.setSql(sql);
                    pregateste(parte, k);
                    randuriPeRand(parte, cheie, cuOre, pe, primul(k), primul(k + 1) - primul(k));
                } catch (...) {
                    erori[std::size_t(k)] = std::current_exception();
                }
            });
        try {
            pregateste(q, 0);
            randuriPeRand(q, cheie, cuOre, pe, 0, primul(1));
        } catch (...) {
            erori[0] = std::current_exception();
        }
    }
    for (const std::exception_ptr &e : erori)
        if (e)
            std::rethrow_exception(e);
}

const QList<RandDetaliu> &randul(const std::vector<QList<RandDetaliu>> &pe, int recNo)
{
    static const QList<RandDetaliu> niciunul;
    return recNo >= 1 && recNo <= int(pe.size()) ? pe[std::size_t(recNo - 1)] : niciunul;
}

} // namespace

void DetaliiSectie::citeste(Tdm &dm, Textra_dm &x, zv::data::DataSet &c, std::optional<NetRetineri> retineri)
{
    goleste();
    if (!c.isActive())
        return;
    std::vector<Argument> sporuri{{"idpers", {}}, {"ore", {}}, {"orepezi", {}}, {"tarifar", {}}, {"tipcadru", {}}, {"sumaacord", {}}};
    std::vector<Argument> deduceri{{"idpers", {}}, {"net", {}}, {"tarifar", {}}, {"salbaza", {}}, {"salbrut", {}}, {"salnet", {}}};
    std::size_t n = 0;
    for (c.first(); !c.eof(); c.next(), ++n) {
        const ArgumenteSporuri s = argumenteSporuri(c);
        const QVariant vs[] = {s.idpers, s.orelucrate, QVariant::fromValue(s.orepezi), s.tarifar, s.tipcadru,
                               QVariant::fromValue(s.sumaacord)};
        for (std::size_t i = 0; i < sporuri.size(); ++i)
            sporuri[i].valori << vs[i];
        if (retineri) {
            const ArgumenteRetineri r = argumenteRetineri(c, *retineri);
            const QVariant vr[] = {r.idpers, QVariant::fromValue(r.net), r.tarifar, QVariant::fromValue(r.salbaza),
                                   QVariant::fromValue(r.salbrut), QVariant::fromValue(r.salnet)};
            for (std::size_t i = 0; i < deduceri.size(); ++i)
                deduceri[i].valori << vr[i];
        }
    }
    c.first();
    m_sporuri.assign(n, {});
    m_retineri.assign(n, {});
    const QString schema = SchemaCitata(dm);
    if (n > 0)
        citesteRanduri(dm, x.qSporuri, SqlSporuriRanduri(schema), sporuri, QStringLiteral("idspor"), true, m_sporuri);
    if (n > 0 && retineri)
        citesteRanduri(dm, x.qRetineri, SqlRetineriRanduri(schema), deduceri, QStringLiteral("idretinere"), false, m_retineri);
    m_citite = true;
}

const QList<RandDetaliu> &DetaliiSectie::sporuri(int recNo) const { return randul(m_sporuri, recNo); }

const QList<RandDetaliu> &DetaliiSectie::retineri(int recNo) const { return randul(m_retineri, recNo); }

QList<RandDetaliu> SporuriCu(Textra_dm &x, const ArgumenteSporuri &a)
{
    zv::data::Query &q = x.qSporuri;
    q.close();
    q.setParam(QStringLiteral("idpers"), a.idpers);
    q.setParam(QStringLiteral("orelucrate"), a.orelucrate);
    q.setParam(QStringLiteral("orepezi"), QVariant::fromValue(a.orepezi));
    q.setParam(QStringLiteral("tarifar"), a.tarifar);
    q.setParam(QStringLiteral("tipcadru"), a.tipcadru);
    q.setParam(QStringLiteral("sumaacord"), QVariant::fromValue(a.sumaacord));
    return randuri(q, QStringLiteral("idspor"), true);
}

QList<RandDetaliu> RetineriCu(Textra_dm &x, const ArgumenteRetineri &a)
{
    zv::data::Query &q = x.qRetineri;
    q.close();
    q.setParam(QStringLiteral("idpers"), a.idpers);
    q.setParam(QStringLiteral("net"), QVariant::fromValue(a.net));
    q.setParam(QStringLiteral("tarifar"), a.tarifar);
    q.setParam(QStringLiteral("salbaza"), QVariant::fromValue(a.salbaza));
    q.setParam(QStringLiteral("salbrut"), QVariant::fromValue(a.salbrut));
    q.setParam(QStringLiteral("salnet"), QVariant::fromValue(a.salnet));
    return randuri(q, QStringLiteral("idretinere"), false);
}

} // namespace zv::reports
