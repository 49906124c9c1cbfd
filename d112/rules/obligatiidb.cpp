/*
 * Keeps a company schema's stored figures for the declaration: the obligation rows of `d100`, the
 * month's rows of `a12` and `cap2`, and the amounts read from `punctelucru`. The obligation list
 * is first rebuilt with zero amounts, then the amounts are updated into those rows, so an amount
 * whose row was never created is not stored. The month's figures follow the same order: their rows
 * are created when absent, read, and later updated against the values the caller had read. Each
 * writing function opens and commits its own transaction, so an exception on the way skips the
 * commit of everything that call wrote.
 */
#include "obligatiidb.h"
#include "tabelschema.h"

#include <buildlock.h>
#include <company.h>
#include <dataset.h>
#include <obligatii.h>
#include <pgconnection.h>
#include <pgresult.h>

#include <algorithm>
#include <stdexcept>

namespace zv::d112 {

namespace {

// A blank cell counts as zero and is never handed to the decimal parser.
Decimal suma(const zv::db::PgResult &r, int rand, int coloana)
{
    const QString t = r.text(rand, coloana).trimmed();
    return t.isEmpty() ? Decimal() : Decimal::fromString(t);
}

// An empty result gives a default `Rand`, so callers get no error when the row does not exist.
Rand primul(const zv::db::PgResult &r) { return r.rowCount() ? Rand::fromResult(r, 0) : Rand(); }

} // namespace

// Nulls are read as false or zero in the query itself, and `id` settles the order of rows that
// share the same `rand`.
std::vector<RandD100> citesteObligatii(zv::db::PgConnection &db, const QString &schema)
{
    const auto r = db.exec(QStringLiteral("select rand, cod, coalesce(val_nul, false), coalesce(suma_datorata, 0), "
                                          "coalesce(suma_deductibila, 0) from %1 order by rand, id")
                               .arg(tabel(db, schema, "d100")));
    std::vector<RandD100> out;
    // PostgreSQL sends a boolean in text form as "t" or "f", hence the comparison with "t".
    for (int i = 0; i < r.rowCount(); ++i)
        out.push_back({r.text(i, 0), r.text(i, 1), r.text(i, 2) == QLatin1String("t"), suma(r, i, 3), suma(r, i, 4)});
    return out;
}

// Replaces the whole content of `d100`, so amounts already written there are lost and have to be
// written again with `scrieSumeObligatii`.
void initializeazaObligatii(zv::db::PgConnection &db, const QString &schema, const Perioada &p)
{
    const QString t = tabel(db, schema, "d100");
    const zv::core::Company firma(db, schema, p.luna, p.anul);
    // Declared before the transaction, so it is destroyed after it: the delete and the inserts are
    // committed while this object still exists.
    const zv::core::BuildLock blocare(firma, QStringLiteral("Initializarea obligatiilor de plata"), {QStringLiteral("d100")});
    zv::db::Transaction tr(db);
    db.exec(QStringLiteral("delete from %1").arg(t));
    // the period's list by the company's figures of the law, when the caller gave none
    Perioada per = p;
    if (per.cifre.gol())
        per.cifre = zv::core::CifreLege::citeste(db, schema);
    for (const ObligatieD112 &o : listaObligatii(per))
        db.exec(QStringLiteral("insert into %1 (rand, cod, denumire, val_nul, perioada, suma_datorata, "
                               "suma_deductibila, suma_plata, suma_recuperat) values ($1, $2, $3, $4, '0', 0, 0, 0, 0)")
                    .arg(t),
                {QString::fromLatin1(o.rand), QString::fromLatin1(o.cod), QString::fromLatin1(o.denumire), o.valNul});
    tr.commit();
}

// Updates existing rows by `rand` and `cod`. The columns are trimmed, and `rand` upper-cased,
// before the comparison, but the values of `sume` are bound as given, so callers must pass them
// already trimmed, with `rand` in upper case.
void scrieSumeObligatii(zv::db::PgConnection &db, const QString &schema, const std::vector<SumaD100> &sume)
{
    const QString t = tabel(db, schema, "d100");
    zv::db::Transaction tr(db);
    for (const SumaD100 &s : sume) {
        // Without a deductible amount the stored one is left as it is, and it still enters the
        // amount to pay computed below.
        if (s.deductibil)
            db.exec(QStringLiteral("update %1 set suma_datorata = $1, suma_deductibila = $2 where upper(btrim(rand)) = "
                                   "$3 and btrim(cod) = $4").arg(t),
                    {QVariant::fromValue(s.datorat), QVariant::fromValue(*s.deductibil), s.rand, s.cod});
        else
            db.exec(QStringLiteral("update %1 set suma_datorata = $1 where upper(btrim(rand)) = $2 and btrim(cod) = $3")
                        .arg(t),
                    {QVariant::fromValue(s.datorat), s.rand, s.cod});
    }
    // The amount to pay of each row written, as the printed form computes it from the amount due
    // and the deductible one, so that the payment orders are made from what the form says.
    const auto r = db.exec(QStringLiteral("select id, btrim(rand), btrim(cod), coalesce(suma_datorata, 0)::bigint, "
                                          "coalesce(suma_deductibila, 0)::bigint from %1").arg(t));
    // The rows were selected after the updates in the same transaction, so they carry the new
    // amounts.
    for (int i = 0; i < r.rowCount(); ++i) {
        zv::budget::RandDeclaratie rand;
        rand.rand = r.text(i, 1);
        rand.cod = r.text(i, 2);
        const bool scris = std::any_of(sume.begin(), sume.end(), [&](const SumaD100 &s) {
            return s.rand.trimmed().toUpper() == rand.rand.toUpper() && s.cod.trimmed() == rand.cod;
        });
        // Rows that `sume` does not name keep their `suma_plata`.
        if (!scris)
            continue;
        rand.datorata = r.text(i, 3).toLongLong();
        rand.deductibila = r.text(i, 4).toLongLong();
        db.exec(QStringLiteral("update %1 set suma_plata = $1 where id = $2").arg(t),
                {QVariant::fromValue(qlonglong(zv::budget::SumeDeclarate100(rand).plata)), r.text(i, 0).toLongLong()});
    }
    tr.commit();
}

// If a month has several rows in a table, the one with the lowest `id` is used; if it has none,
// that part of the result stays a default `Rand`. Nothing is created here.
FiguriLuna citesteFiguri(zv::db::PgConnection &db, const QString &schema, int luna, int anul)
{
    FiguriLuna f;
    f.a12 = primul(db.exec(QStringLiteral("select * from %1 where ln = $1 and an = $2 order by id limit 1")
                               .arg(tabel(db, schema, "a12")),
                           {luna, anul}));
    f.cap2 = primul(db.exec(QStringLiteral("select * from %1 where ld = $1 and ad = $2 order by id limit 1")
                                .arg(tabel(db, schema, "cap2")),
                            {luna, anul}));
    return f;
}

// Returns true when at least one of the two rows had to be inserted, and false when both were
// already there, so repeating the call changes nothing.
bool creeazaFiguri(zv::db::PgConnection &db, const QString &schema, int luna, int anul)
{
    const QString a12 = tabel(db, schema, "a12"), cap2 = tabel(db, schema, "cap2");
    // Opened before the advisory lock because that lock lasts until the end of the transaction.
    // Its key is the `a12` table name without the month, so calls for different months of one
    // schema also wait for each other, and the one lock covers `cap2` too.
    zv::db::Transaction tr(db);
    // two clerks opening the month's figures at once make its rows once: the second waits for the
    // first's commit, then finds them
    db.exec(QStringLiteral("select pg_catalog.pg_advisory_xact_lock(pg_catalog.hashtext($1))"), {a12});
    bool facut = false;
    if (db.exec(QStringLiteral("select 1 from %1 where ln = $1 and an = $2").arg(a12), {luna, anul}).rowCount() == 0) {
        db.exec(QStringLiteral("insert into %1 (ln, an, sumad, nrcazit, nrcaztt, nrcazrt, nrcazcc, nrppit, nrpptt, "
                               "nrpprt, nrppcc, sumait, sumatt, sumart, sumacc, fambpv, tsumait, tsumatt, tsumart, "
                               "tsumacc, tbass, tbass_n, tbass_d, tbass_s, casan_cm, contr_cm, impozitzilieri) values "
                               "($1, $2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)")
                    .arg(a12),
                {luna, anul});
        facut = true;
    }
    if (db.exec(QStringLiteral("select 1 from %1 where ld = $1 and ad = $2").arg(cap2), {luna, anul}).rowCount() == 0) {
        // Only the key is given; the other columns take the table's defaults, and the comparison
        // in `scrieRand` treats a null there as 0.
        db.exec(QStringLiteral("insert into %1 (ld, ad) values ($1, $2)").arg(cap2), {luna, anul});
        facut = true;
    }
    tr.commit();
    return facut;
}

// The `a12` columns that `scrieFiguri` accepts. Others filled at creation, such as `fambpv` or
// `tbass`, are refused there.
const QStringList &coloaneA12()
{
    static const QStringList c = {"nrcazit", "nrppit", "sumait", "tsumait", "nrcaztt", "nrpptt", "sumatt",
                                  "tsumatt", "nrcazrt", "nrpprt", "sumart", "tsumart", "nrcazcc", "nrppcc",
                                  "sumacc", "tsumacc", "impozitzilieri"};
    return c;
}

// The `cap2` columns that `scrieFiguri` accepts. No name may also appear in `coloaneA12`, because
// both tables share one map of previously read values.
const QStringList &coloaneCap2()
{
    static const QStringList c = {"sub80rec",  "sub80res",   "sub85rec",   "sub85res",   "sub58rec",   "sub58res",
                                  "sub116rec", "sub116res",  "red9394rec", "red9394res", "sub17arec",  "sub17ares",
                                  "sub17brec", "sub17bres",  "sub172rec",  "sub172res",  "sc80144rec", "sc80144res",
                                  "sc85144rec", "sc85144res"};
    return c;
}

namespace {

// Builds one update whose condition also requires the columns to hold the values read earlier.
// With `valori` {nrcazit: 2, sumait: 500} and `citite` {sumait: 300}, the parameters are month,
// year, 2, 500, 300: the update sets nrcazit = $3 and sumait = $4, and adds the condition
// coalesce(sumait, 0) = $5. A column missing from `citite` is overwritten without a comparison.
void scrieRand(zv::db::PgConnection &db, const QString &tabelul, const char *cheieLuna, const char *cheieAn, int luna,
               int anul, const QMap<QString, qint64> &valori, const QStringList &permise, const QMap<QString, qint64> &citite)
{
    QStringList set, unde;
    QVariantList parametri{luna, anul};
    for (auto it = valori.cbegin(); it != valori.cend(); ++it) {
        // Column names cannot be bound as parameters and become part of the SQL text, so only
        // listed names go further.
        if (!permise.contains(it.key()))
            throw std::invalid_argument("coloana necunoscuta: " + it.key().toStdString());
        parametri.append(it.value());
        // The size just after the append is the number of the placeholder, so each append must
        // come right before the text that uses it.
        set << QStringLiteral("%1 = $%2").arg(db.quoteIdentifier(it.key())).arg(parametri.size());
        if (citite.contains(it.key())) {
            parametri.append(citite.value(it.key()));
            unde << QStringLiteral(" and coalesce(%1, 0) = $%2").arg(db.quoteIdentifier(it.key())).arg(parametri.size());
        }
    }
    // With nothing to set there is no statement to run, and `citite` is not compared either.
    if (set.isEmpty())
        return;
    const qlonglong n = db.exec(QStringLiteral("update %1 set %2 where %3 = $1 and %4 = $2%5")
                                    .arg(tabelul, set.join(QStringLiteral(", ")), QString::fromLatin1(cheieLuna),
                                         QString::fromLatin1(cheieAn), unde.join(QString())),
                                parametri)
                            .affectedRows();
    // Zero rows means that a compared column has changed or that the month's row does not exist;
    // both raise this exception. When nothing was compared, a missing row passes silently. The
    // month is padded to two digits, as in 03.2024.
    if (n == 0 && !unde.isEmpty())
        throw FiguriModificate(QStringLiteral("Datele declaratiei din luna %1.%2 au fost modificate de alt utilizator dupa ce "
                                              "le-ati deschis: nu s-a salvat nimic. Datele au fost reincarcate.")
                                   .arg(luna, 2, 10, QLatin1Char('0'))
                                   .arg(anul));
}

} // namespace

// Both tables are written in one transaction, so a conflict found in `cap2` also keeps the `a12`
// changes from being committed. The month's rows must already exist, as `creeazaFiguri` leaves
// them.
void scrieFiguri(zv::db::PgConnection &db, const QString &schema, int luna, int anul, const QMap<QString, qint64> &a12,
                 const QMap<QString, qint64> &cap2, const QMap<QString, qint64> &citite)
{
    zv::db::Transaction tr(db);
    scrieRand(db, tabel(db, schema, "a12"), "ln", "an", luna, anul, a12, coloaneA12(), citite);
    scrieRand(db, tabel(db, schema, "cap2"), "ld", "ad", luna, anul, cap2, coloaneCap2(), citite);
    tr.commit();
}

std::vector<PunctLucruF> citestePuncteLucru(zv::db::PgConnection &db, const QString &schema)
{
    const auto r = db.exec(QStringLiteral("select codfiscal, coalesce(impozit, 0), coalesce(impozitzilieri, 0) from %1 "
                                          "order by id").arg(tabel(db, schema, "punctelucru")));
    std::vector<PunctLucruF> out;
    for (int i = 0; i < r.rowCount(); ++i) {
        PunctLucruF p;
        // A null code leaves the field at its default instead of being read as text.
        if (!r.isNull(i, 0))
            p.codfiscal = r.text(i, 0);
        p.impozit = suma(r, i, 1);
        p.impozitzilieri = suma(r, i, 2);
        out.push_back(p);
    }
    return out;
}

} // namespace zv::d112

namespace zv::d112::rules {

// The new rows are committed before the data set is reopened, so an open one reloads them and
// stands on the first row, its former rows having been deleted. A closed data set stays closed.
void initializeazaSiRedeschide(zv::data::DataSet &d100, zv::db::PgConnection &db, const QString &schema, const Perioada &p)
{
    initializeazaObligatii(db, schema, p);
    if (d100.isActive()) {
        d100.close();
        d100.open();
        d100.first();
    }
}

} // namespace zv::d112::rules
