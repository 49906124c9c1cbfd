/*
 * Gathers a month's inputs for the pension declaration from the company's tables, has the rules
 * calculate it and stores the result in `a11` and in the month's row of `a12`. A build takes the
 * table lock first, then reads, calculates and writes in one transaction. The accident figures
 * typed by hand share the `a12` row with the calculated columns, so that row must exist, and its
 * `sumait` be read, before the employer's part is calculated. The readers at the end take their
 * columns from the database catalogue, so the order of the table's columns is the order of their
 * output.
 */
#include "pensiidb.h"

#include <somaj/valori.h>

#include <company.h>

#include <pgconnection.h>

namespace zv::declarations {

using zv::rtl::Decimal;
using zv::rtl::RoundingMode;

namespace {

// Keeps the fraction, where `intreg` would round it; an empty text becomes a default Decimal and
// never reaches the parser.
Decimal exact(const QString &text) { return text.isEmpty() ? Decimal() : Decimal::fromString(text); }

// The month's pay sheet once, one row per insured person (per CNP): the amounts and sick days
// summed over the person's rows, the rest from the job with the most hours a day; by name.
constexpr const char *kCumulat =
    "with s as (select * from %1.calcul_stat(0, $1, $2, 0, 0, 0) where platestecas),"
    " t as (select cnp, sum(salbrut) salbrut, sum(suma_cma) suma_cma, sum(suma_cmr) suma_cmr, sum(suma_cmu) suma_cmu,"
    " sum(suma_cmru) suma_cmru, sum(participarelaprofit) participarelaprofit, sum(ajutordeces) ajutordeces,"
    " sum(cas) cas, sum(plusbazacas) plusbazacas, sum(zilecmu) zilecmu, sum(zilecmbfunass) zilecmbfunass,"
    " sum(zilecmfambp) zilecmfambp, sum(zilecmriscu) zilecmriscu from s group by cnp),"
    " r as (select distinct on (cnp) * from s order by cnp, orepezi desc, idpers)"
    " select r.platestecas, t.salbrut::text, r.ajutorunitate::text, r.stimulente::text, t.suma_cmu::text,"
    " t.suma_cma::text, t.suma_cmr::text, t.suma_cmru::text, r.suma_cml::text, t.participarelaprofit::text,"
    " r.tichete_cadou::text, r.tichete_cadou_salariati::text, t.ajutordeces::text, t.cas::text, t.plusbazacas::text,"
    " t.zilecmu::text, t.zilecmbfunass::text, t.zilecmfambp::text, t.zilecmriscu::text, r.zilecfs::text,"
    " r.zilenel::text, r.zile_crestere_copil::text, r.zilecmneplatit::text, r.orenemotivate::text,"
    " r.oreinvoire::text, r.orepezi::text, r.orenorma::text, r.zile_st::text, r.grupamunca::text, r.idsectie,"
    " r.tipcadru::text, r.idpers, r.nume, r.prenume, r.cnp, r.pensionar, r.indcs::text"
    " from t join r on r.cnp = t.cnp order by r.nume, r.prenume, r.idpers";

// Joins the names as given, so names that come from the catalogue must be quoted by the caller
// first; the fixed accident columns go in bare.
QString quotedColumns(const QStringList &columns) { return columns.join(QStringLiteral(", ")); }

} // namespace

// Fills only the part of the result that the kind needs: `plati` for the contracts, otherwise
// `randuri`, `normeOrare`, `tipSectii` and `corectii`. The parameters and the company record are
// filled for both.
IntrariPensii citesteIntrariPensii(const zv::core::Company &c, TipDeclaratiePensii tip)
{
    zv::db::PgConnection &db = c.db();
    const QString schema = db.quoteIdentifier(c.schema());
    IntrariPensii in;
    // Should a month have several parameter rows, the one with the lowest id counts. Without a row
    // the fields keep the defaults of ParametriPensii, since the assignments below are skipped.
    const zv::db::PgResult p = db.exec(
        QStringLiteral("select zilelucratoare, salminim, procentcasgrupa1::text, procentcasgrupa2::text,"
                       " procentcasangajator::text, procentfambp::text, procentcci::text, procentcassangajat::text, caen,"
                       " coalesce(cas_la_cadou, false), coalesce(tipsalarizare, 0) from %1 where luna = $1 and anul = $2"
                       " order by id limit 1")
            .arg(c.table(QStringLiteral("parametri"))),
        {c.luna(), c.anul()});
    // Stands outside the row check because the legal figures are needed even in a month without a
    // parameters row.
    in.parametri.cifre = zv::core::CifreLege::citeste(c);
    if (p.rowCount() > 0) {
        ParametriPensii &m = in.parametri;
        m.zilelucratoare = int(intreg(p.text(0, 0)));
        m.salminim = int(intreg(p.text(0, 1)));
        m.procentcasgrupa1 = procentSau(p.text(0, 2), m.procentcasgrupa1);
        m.procentcasgrupa2 = procentSau(p.text(0, 3), m.procentcasgrupa2);
        m.procentcasangajator = procentSau(p.text(0, 4), m.procentcasangajator);
        m.procentfambp = procentSau(p.text(0, 5), m.procentfambp);
        m.procentcci = procentSau(p.text(0, 6), m.procentcci);
        m.procentcassangajat = procentSau(p.text(0, 7), m.procentcassangajat);
        m.caen = p.text(0, 8);
        m.cas_la_cadou = adevarat(p.text(0, 9));
        m.tipsalarizare = int(intreg(p.text(0, 10)));
    }
    // Payments with no contribution are left out by `cas > 0`, so they never reach the
    // calculation.
    if (tip == TipDeclaratiePensii::Conventii) {
        const zv::db::PgResult k = db.exec(QStringLiteral("select nume, prenume, cnp, tip, zile::text, baza::text, cas::text"
                                                          " from %1.calcul_stat_dda($1, $2) where cas > 0")
                                               .arg(schema),
                                           {c.luna(), c.anul()});
        // The braces fill PlataConventie by position, so the select list must follow the order of
        // its members. The days stay exact, while the base and the contribution are rounded to
        // whole numbers.
        for (int i = 0; i < k.rowCount(); ++i)
            in.plati.append({k.text(i, 0), k.text(i, 1), k.text(i, 2), k.text(i, 3).toInt(), exact(k.text(i, 4)),
                             intreg(k.text(i, 5)), intreg(k.text(i, 6))});
    } else {
        // The schema is an identifier and has to go into the text already quoted; month and year
        // travel as bound parameters.
        const zv::db::PgResult r = db.exec(QString::fromLatin1(kCumulat).arg(schema), {c.luna(), c.anul()});
        for (int i = 0; i < r.rowCount(); ++i) {
            RandPensii x;
            // `k` is a cursor over the select list of kCumulat: each read moves it by one, so the
            // reads below must keep exactly that order. The paying flag is column 0, the amounts
            // are 1 to 14, the counts 15 to 26, `zile_st` is 27 and `indcs` is 36. A column added
            // to the statement needs its read at the same place here.
            int k = 0;
            const auto w = [&] { return intreg(r.text(i, k++)); };
            x.platestecas = adevarat(r.text(i, k++));
            // The pointers stand in the order of the select list. They share one type, so two
            // swapped entries would compile and exchange the amounts silently.
            std::int64_t *amounts[] = {&x.salbrut, &x.ajutorunitate, &x.stimulente, &x.suma_cmu, &x.suma_cma, &x.suma_cmr,
                                       &x.suma_cmru, &x.suma_cml, &x.participarelaprofit, &x.tichete_cadou,
                                       &x.tichete_cadou_salariati, &x.ajutordeces, &x.cas, &x.plusbazacas};
            for (std::int64_t *a : amounts)
                *a = w();
            // The same rule as for the amounts; these values are narrowed to int after rounding.
            int *counts[] = {&x.zilecmu, &x.zilecmbfunass, &x.zilecmfambp, &x.zilecmriscu, &x.zilecfs, &x.zilenel,
                             &x.zile_crestere_copil, &x.zilecmneplatit, &x.orenemotivate, &x.oreinvoire, &x.orepezi,
                             &x.orenorma};
            for (int *n : counts)
                *n = int(w());
            // Read as a Decimal, unlike the counts before it, so part days survive.
            x.zile_st = exact(r.text(i, k++));
            x.grupamunca = int(w());
            x.idsectie = r.text(i, k++).toLongLong();
            x.tipcadru = int(w());
            x.idpers = r.text(i, k++).toLongLong();
            x.nume = r.text(i, k++);
            x.prenume = r.text(i, k++);
            x.cnp = r.text(i, k++);
            x.pensionar = adevarat(r.text(i, k++));
            // The last column, so the cursor need not move on. A null leaves the field at its
            // initial state, which keeps "no value" apart from a stored 0.
            if (!r.isNull(i, k))
                x.indcs = int(intreg(r.text(i, k)));
            in.randuri.append(x);
        }
        // Only persons with a norm of their own get an entry, so a lookup by person id has to
        // allow for a missing key.
        const zv::db::PgResult n = db.exec(QStringLiteral("select id, orenormale::text from %1 where orenormale is not null")
                                               .arg(c.table(QStringLiteral("personal"))));
        for (int i = 0; i < n.rowCount(); ++i)
            in.normeOrare.insert(n.text(i, 0).toLongLong(), int(intreg(n.text(i, 1))));
        const zv::db::PgResult s = db.exec(QStringLiteral("select id, coalesce(tip, 0) from %1").arg(c.table(QStringLiteral("sectii"))));
        for (int i = 0; i < s.rowCount(); ++i)
            in.tipSectii.insert(s.text(i, 0).toLongLong(), s.text(i, 1).toInt());
        // `insert` replaces an earlier entry of the same person, so with `order by id` the newest
        // correction wins: of rows 4 and 9 for one person, row 9 stays.
        const zv::db::PgResult rec = db.exec(
            QStringLiteral("select idpers, coalesce(rectpensii, false), coalesce(tipm, ''), coalesce(numevechi, ''),"
                           " coalesce(cnpvechi, '') from %1 where idpers is not null order by id")
                .arg(c.table(QStringLiteral("rectificari"))));
        for (int i = 0; i < rec.rowCount(); ++i)
            in.corectii.insert(rec.text(i, 0).toLongLong(),
                               {adevarat(rec.text(i, 1)), rec.text(i, 2), rec.text(i, 3), rec.text(i, 4)});
    }
    // Needed by both kinds. The refusal comes while a build is still reading, before it has
    // written to `a11` or `a12`.
    const auto &f = c.identity();
    if (!f)
        throw BuildRefused(QStringLiteral("Firma deschisa nu mai este in lista firmelor."));
    FirmaPensii &e = in.firma;
    e.cui = f->cui;
    e.numefirma = f->numefirma;
    e.registrucomertului = f->registrucomertului.trimmed();
    e.prefix = f->prefix;
    e.sufix = f->sufix;
    e.localitate = f->localitate;
    e.strada = f->strada;
    e.nr = f->nr;
    e.bloc = f->bloc;
    e.scara = f->scara;
    e.etaj = f->etaj;
    e.apartament = f->apartament;
    e.judet = f->judet;
    e.telefon = f->telefon;
    e.email = f->email;
    e.sector = f->sector;
    e.b = f->b;
    e.f = f->f;
    e.c = f->c;
    e.ziualichidarii = f->ziualichidarii;
    e.lichidareainluna = f->lichidareainluna;
    // The company record holds the county by name, so the code is found by a comparison that
    // ignores case. With no match `codJudet` keeps its default.
    const QVariant county = db.scalar(QStringLiteral("select cod from %1 where lower(nume) = lower($1) order by id limit 1")
                                          .arg(c.table(QStringLiteral("judete"))),
                                      {e.judet});
    if (county.isValid() && !county.isNull())
        e.codJudet = county.toString();
    return in;
}

// Four groups of four names, with the endings `it`, `tt`, `rt` and `cc`. The list serves both as
// the select list of figuriAccidente and as the set of names that scrieFiguraAccident accepts, so
// a name added here must be a column of `a12`.
const QStringList &coloaneAccidente()
{
    static const QStringList c = {"nrcazit", "nrppit", "sumait", "tsumait", "nrcaztt", "nrpptt", "sumatt", "tsumatt",
                                  "nrcazrt", "nrpprt", "sumart", "tsumart", "nrcazcc", "nrppcc", "sumacc", "tsumacc"};
    return c;
}

// Works whether or not the month has a row, and also when another session inserts it at the same
// moment: the conflict clause needs a unique key on (ln, an) and turns the second insert into
// nothing.
qint64 randulLuniiA12(const zv::core::Company &c)
{
    zv::db::PgConnection &db = c.db();
    const QString table = c.table(QStringLiteral("a12"));
    // every column the row starts with at 0 has that default
    const QVariant id =
        db.scalar(QStringLiteral("insert into %1 (ln, an) values ($1, $2) on conflict (ln, an) do nothing returning id").arg(table),
                  {c.luna(), c.anul()});
    // A skipped insert returns no row, hence no id; the existing row is then looked up by its
    // month.
    if (id.isValid() && !id.isNull())
        return id.toLongLong();
    return db.scalar(QStringLiteral("select id from %1 where ln = $1 and an = $2").arg(table), {c.luna(), c.anul()}).toLongLong();
}

// Does not create the month's row. The map holds all the accident columns in either case, with 0
// for each when the row is missing.
QVariantMap figuriAccidente(const zv::core::Company &c)
{
    const zv::db::PgResult r = c.db().exec(QStringLiteral("select %1 from %2 where ln = $1 and an = $2")
                                               .arg(quotedColumns(coloaneAccidente()), c.table(QStringLiteral("a12"))),
                                           {c.luna(), c.anul()});
    QVariantMap v;
    for (int i = 0; i < coloaneAccidente().size(); ++i)
        v.insert(coloaneAccidente()[i], r.rowCount() > 0 ? qlonglong(intreg(r.text(0, i))) : 0LL);
    return v;
}

// A column name cannot be a bound parameter and has to become part of the statement's text, so it
// is first checked against the fixed list; another name throws before the database is touched.
void scrieFiguraAccident(const zv::core::Company &c, const QString &coloana, qint64 valoare)
{
    if (!coloaneAccidente().contains(coloana))
        throw std::invalid_argument("not an accident-benefit column");
    // An update in a month without a row would change nothing and lose the typed figure, so the
    // row is made first.
    randulLuniiA12(c);
    c.db().exec(QStringLiteral("update %1 set %2 = $1 where ln = $2 and an = $3").arg(c.table(QStringLiteral("a12")), coloana),
                {valoare, c.luna(), c.anul()});
}

// Both kinds of calculation give the same DeclaratiePensii, so everything from the transaction on
// is shared. The progress steps 0 to 3 mark reading, calculating, writing and done.
DeclaratiePensii construiesteDeclaratiaPensii(const zv::core::Company &c, TipDeclaratiePensii tip, bool rectificativa,
                                              bool faraInvoiri, const ProgresConstructie &progres)
{
    // Taken before the first read, so that another build cannot change the tables between this
    // one's reading and writing. It is declared before the transaction and therefore released
    // after it has ended.
    const BlocareTabele blocare(c, QStringLiteral("Declaratia pentru fondul de pensii"), {"a11", "a12"});
    pasConstructie(progres, 0);
    const IntrariPensii in = citesteIntrariPensii(c, tip);
    pasConstructie(progres, 1);
    OptiuniPensii o;
    o.somajTehnic = tip == TipDeclaratiePensii::SomajTehnic;
    o.faraInvoiri = faraInvoiri;
    const bool conventii = tip == TipDeclaratiePensii::Conventii;
    // The contracts' declaration is never built as a correction.
    o.rectificativa = rectificativa && !conventii;
    const DeclaratiePensii d =
        conventii ? calculeazaConventiilePensii(in.plati, in.parametri, c.luna(), c.anul(), in.firma)
                  : calculeazaAsiguratiiPensii(in.randuri, in.normeOrare, in.tipSectii, in.corectii, in.parametri, o, c.luna(),
                                               c.anul(), in.firma);
    pasConstructie(progres, 2);
    zv::db::PgConnection &db = c.db();
    zv::db::Transaction transaction(db);
    // Made inside the transaction, so a failure before the commit does not leave an empty row for
    // the month.
    const qint64 row = randulLuniiA12(c);
    // The one typed figure that the employer's calculation takes; it must be read before that
    // calculation, from the row just ensured.
    const qint64 sumait = figuriAccidente(c).value(QStringLiteral("sumait")).toLongLong();
    const QVariantMap a12 = calculeazaAngajatorulPensii(d, in.firma, in.parametri, o, conventii, sumait, c.luna(), c.anul());
    QList<QVariantList> rows;
    // Turns each map into a list in the order of coloaneA11, the same list that names the columns
    // on insert. A column the calculation did not set becomes an empty variant and still holds its
    // place.
    for (const QVariantMap &r : d.randuri) {
        QVariantList values;
        for (const QString &col : coloaneA11())
            values << r.value(col);
        rows << values;
    }
    // `a11` is read back without a month condition, so it may hold the rows of one build only.
    inlocuiesteRandurile(db, c.table(QStringLiteral("a11")), coloaneA11(), rows);
    scrieRandul(db, c.table(QStringLiteral("a12")), a12, row);
    transaction.commit();
    // Reported after the commit, so the last step means that the rows are stored.
    pasConstructie(progres, 3);
    return d;
}

namespace {

/// The columns of a company table in their order, with whether each holds text or a decimal.
struct Coloana {
    QString nume;
    // With neither flag set, the column is read as a whole number.
    bool text = false, zecimal = false;
};
// The schema is a value compared in the catalogue here, not an identifier, so it is passed
// unquoted. The prefix "char" covers both "character varying" and "character", the names the
// catalogue gives to varchar and char columns.
QList<Coloana> coloaneTabel(const zv::core::Company &c, const QString &table)
{
    const zv::db::PgResult r = c.db().exec(
        QStringLiteral("select column_name, data_type from information_schema.columns where table_schema = $1"
                       " and table_name = $2 order by ordinal_position"),
        {c.schema(), table});
    QList<Coloana> out;
    for (int i = 0; i < r.rowCount(); ++i)
        out.append({r.text(i, 0), r.text(i, 1) == QLatin1String("text") || r.text(i, 1).startsWith(QLatin1String("char")),
                    r.text(i, 1) == QLatin1String("numeric")});
    return out;
}

// Decimals are passed on as text, because a double could not hold each of their digits exactly. A
// null becomes an invalid variant and so stays different from 0 or an empty text.
QVariant valoare(const zv::db::PgResult &r, int row, int k, const Coloana &col)
{
    if (r.isNull(row, k))
        return {};
    if (col.text || col.zecimal)
        return r.text(row, k);
    return QVariant(r.text(row, k).toLongLong());
}

} // namespace

// Builds the select from the catalogue, so names, types and values share one index `k`. Reordering
// the columns of `a11` would shift the values in the result.
QList<QVariantList> randuriA11(const zv::core::Company &c)
{
    QList<Coloana> columns = coloaneTabel(c, QStringLiteral("a11"));
    // Drops the key, which is the table's first column; the rows are still sorted by it.
    columns.removeFirst();
    QStringList names;
    for (const Coloana &col : columns)
        names << c.db().quoteIdentifier(col.nume);
    const zv::db::PgResult r =
        c.db().exec(QStringLiteral("select %1 from %2 order by id").arg(quotedColumns(names), c.table(QStringLiteral("a11"))));
    QList<QVariantList> rows;
    for (int i = 0; i < r.rowCount(); ++i) {
        QVariantList row;
        for (int k = 0; k < columns.size(); ++k)
            row << valoare(r, i, k, columns[k]);
        rows << row;
    }
    return rows;
}

// Leaves out the table's first two columns by position. Names and values run parallel, which is
// what lets RandA12::valoare find a value by the index of its name.
RandA12 randulA12(const zv::core::Company &c)
{
    QList<Coloana> columns = coloaneTabel(c, QStringLiteral("a12")).mid(2);
    RandA12 out;
    QStringList quoted;
    for (const Coloana &col : columns) {
        out.coloane << col.nume;
        quoted << c.db().quoteIdentifier(col.nume);
    }
    const zv::db::PgResult r = c.db().exec(QStringLiteral("select %1 from %2 where ln = $1 and an = $2")
                                               .arg(quotedColumns(quoted), c.table(QStringLiteral("a12"))),
                                           {c.luna(), c.anul()});
    // The names were collected before the query, so they are cleared to keep both lists equally
    // long. A month without a row thus gives an empty result, and each lookup in it an invalid
    // variant.
    if (r.rowCount() == 0) {
        out.coloane.clear();
        return out;
    }
    for (int k = 0; k < columns.size(); ++k)
        out.valori << valoare(r, 0, k, columns[k]);
    return out;
}

// The lowest `ordine` comes first, then the lowest id. The inner join passes over an entry whose
// person is no longer in `personal`.
std::optional<QStringList> semnatarPensii(const zv::core::Company &c)
{
    const zv::db::PgResult s = c.db().exec(QStringLiteral("select p.nume, p.prenume, r.functia from %1 r join %2 p on p.id = r.idpers"
                                                          " where r.declaratie = 1 order by r.ordine, r.id limit 1")
                                               .arg(c.table(QStringLiteral("responsabili")), c.table(QStringLiteral("personal"))));
    if (s.rowCount() == 0)
        return std::nullopt;
    return QStringList{s.text(0, 0), s.text(0, 1), s.text(0, 2)};
}

} // namespace zv::declarations
