/*
 * Carries the unemployment-fund declaration between the company's PostgreSQL tables and the
 * in-memory computation. The build reads its inputs, computes chapter 1, then in one transaction
 * makes sure the month's cap2 row exists, computes chapter 2 with the subsidies typed on that row,
 * and writes both tables. Subsidies live only in cap2, so scrieSubventie may store them before the
 * first build. The column lists fix the order in which values are written and read back, so lists,
 * writer and readers must change together.
 */
#include "somajdb.h"
#include "valori.h"

#include <cifrelege.h>
#include <company.h>

#include <pgconnection.h>

#include <QRegularExpression>
#include <QSet>

namespace zv::declarations {

using zv::rtl::Decimal;
using zv::rtl::RoundingMode;

// The build fills its rows by position in this order, and randuriCap1 names its text columns by
// index (4 nume, 7 tc, 14 rec), so inserting or moving a column means changing both.
const QStringList &coloaneCap1()
{
    static const QStringList c = {"ln", "ad", "cf", "cnpa", "nume", "cnp", "cnpant", "tc", "nol", "noel",
                                  "nos", "bc", "cid", "ta", "rec", "nosst", "nzsst", "sb", "tasca"};
    return c;
}

const QStringList &coloaneCap2()
{
    static const QStringList c = [] {
        QStringList l = {"ld", "ad", "den", "cf", "cfant", "cnpa", "cnpaant", "caen", "loc", "str", "nra", "bl", "sc",
                         "et", "ap", "sect", "jud", "tel", "fax", "mail", "cpost", "iban", "banca", "fs1", "fs2",
                         "cad1", "cad2", "tcad", "tcid", "ssrr", "rp", "ri", "na", "ni", "nta"};
        // Each name gives its recovered and its refund column side by side, sub80rec then
        // sub80res. The sub172 pair comes last instead, so this order differs from that of the two
        // subsidy lists.
        for (const char *s : {"sub80", "sc80144", "sub85", "sc85144", "sub58", "sub116", "red9394", "sub17a", "sub17b"})
            l << QString::fromLatin1(s) + QStringLiteral("rec") << QString::fromLatin1(s) + QStringLiteral("res");
        l << "numea" << "prea" << "functa" << "rec" << "tara" << "sca" << "ntasca" << "tcidacc" << "sub172rec" << "sub172res";
        return l;
    }();
    return c;
}

IntrariSomaj citesteIntrariSomaj(const zv::core::Company &c, int ordonare)
{
    zv::db::PgConnection &db = c.db();
    const QString schema = db.quoteIdentifier(c.schema());
    IntrariSomaj in;
    // Rates travel as text so that they become exact decimals without passing through floating
    // point. With several rows for the month, the lowest id wins.
    const zv::db::PgResult p = db.exec(
        QStringLiteral("select zilelucratoare, salminim, procentsomajangajator::text, procentgarantare::text,"
                       " procentsomajangajat::text, caen from %1 where luna = $1 and anul = $2 order by id limit 1")
            .arg(c.table(QStringLiteral("parametri"))),
        {c.luna(), c.anul()});
    // Without a row the defaults set in ParametriSomaj stay in force.
    if (p.rowCount() > 0) {
        ParametriSomaj &m = in.parametri;
        m.zilelucratoare = int(intreg(p.text(0, 0)));
        m.salminim = int(intreg(p.text(0, 1)));
        // The fallback passed here is the member's own default, still untouched at this point.
        m.procentsomajangajator = procentSau(p.text(0, 2), m.procentsomajangajator);
        m.procentgarantare = procentSau(p.text(0, 3), m.procentgarantare);
        m.procentsomajangajat = procentSau(p.text(0, 4), Decimal());
        m.caen = p.text(0, 5);
    }
    // Sections whose type is 0 or null are left out. The id breaks ties between equal names, so
    // the order of the declaration's rows does not vary between builds.
    const zv::db::PgResult sections =
        db.exec(QStringLiteral("select id from %1 where coalesce(tip, 0) <> 0 order by denumire, id").arg(c.table(QStringLiteral("sectii"))));
    // The loop below reads these columns by position; oreplora stands last, at index 14, away from
    // the other hours.
    const QString sheet = QStringLiteral(
                              "select platestesomaj, somaj::text, efunctionarpublic, tasca::text, baza_somaj::text, cnp, idpers,"
                              " nume, prenume, norma_somaj::text, oreinvoire::text, orepezi::text, orenorma::text, zile_st::text,"
                              " oreplora::text"
                              " from %1.calcul_stat($1, $2, $3, 0, $4, 0)")
                              .arg(schema);
    // The pay sheet is asked for one section at a time, so a person paid in two sections gives two
    // rows, which calculeazaCapitolul1 merges only under asiguratUnic.
    for (int s = 0; s < sections.rowCount(); ++s) {
        const zv::db::PgResult r = db.exec(sheet, {sections.text(s, 0).toLongLong(), c.luna(), c.anul(), ordonare});
        for (int i = 0; i < r.rowCount(); ++i) {
            RandPlataSomaj x;
            x.platestesomaj = adevarat(r.text(i, 0));
            x.somaj = intreg(r.text(i, 1));
            x.efunctionarpublic = adevarat(r.text(i, 2));
            x.tasca = int(intreg(r.text(i, 3)));
            x.baza_somaj = intreg(r.text(i, 4));
            x.cnp = r.text(i, 5);
            x.idpers = r.text(i, 6).toLongLong();
            x.nume = r.text(i, 7);
            x.prenume = r.text(i, 8);
            x.norma_somaj = int(intreg(r.text(i, 9)));
            x.oreinvoire = int(intreg(r.text(i, 10)));
            x.orepezi = int(intreg(r.text(i, 11)));
            x.orenorma = int(intreg(r.text(i, 12)));
            x.zile_st = int(intreg(r.text(i, 13)));
            x.oreplora = int(intreg(r.text(i, 14)));
            in.randuri.append(x);
        }
    }
    const zv::db::PgResult k = db.exec(QStringLiteral("select nume, prenume, cnp, tip, zile::text, baza::text, somaj::text"
                                                      " from %1.calcul_stat_dda($1, $2) where cas > 0")
                                           .arg(schema),
                                       {c.luna(), c.anul()});
    // The values fill ContractSomaj by position, so the select list must follow the order of its
    // fields.
    for (int i = 0; i < k.rowCount(); ++i)
        in.contracte.append({k.text(i, 0), k.text(i, 1), k.text(i, 2), k.text(i, 3).toInt(), int(intreg(k.text(i, 4))),
                             intreg(k.text(i, 5)), intreg(k.text(i, 6))});
    // The table is read whole, with no filter on month. A second row for the same person replaces
    // the earlier one in the hash.
    const zv::db::PgResult rec = db.exec(QStringLiteral("select idpers, coalesce(rectsomaj, false), coalesce(tipm, '') from %1")
                                             .arg(c.table(QStringLiteral("rectificari"))));
    for (int i = 0; i < rec.rowCount(); ++i)
        in.corectii.insert(rec.text(i, 0).toLongLong(), {adevarat(rec.text(i, 1)), rec.text(i, 2)});
    const auto &f = c.identity();
    if (!f)
        throw BuildRefused(QStringLiteral("Firma deschisa nu mai este in lista firmelor."));
    // Filled by position in the order of FirmaSomaj. Most neighbours are strings, so two swapped
    // values would compile and land in the wrong cap2 columns.
    in.firma = FirmaSomaj{f->cui,       f->prefix,     f->sufix, f->numefirma, f->codtara, f->localitate, f->strada,
                          f->nr,        f->bloc,       f->scara, f->etaj,      f->apartament, f->judet,   f->telefon,
                          f->email,     f->codpostal,  f->sector, f->c[0],     f->b[0]};
    // Of the persons marked for declarations, the first by ordine and then id signs. With none,
    // semnatar stays empty and the signatory columns are not written.
    const zv::db::PgResult s = db.exec(QStringLiteral("select p.nume, p.prenume, r.functia from %1 r join %2 p on p.id = r.idpers"
                                                      " where r.declaratie = 1 order by r.ordine, r.id limit 1")
                                           .arg(c.table(QStringLiteral("responsabili")), c.table(QStringLiteral("personal"))));
    if (s.rowCount() > 0)
        in.semnatar = SemnatarSomaj{s.text(0, 0), s.text(0, 1), s.text(0, 2)};
    return in;
}

// Returns the id of the month's row, creating it when needed. On a conflict the insert returns
// nothing, and only then is the existing id selected. Letting the database decide avoids a gap
// between looking and inserting; it needs a unique constraint on (ld, ad).
qint64 randulLuniiCap2(const zv::core::Company &c)
{
    zv::db::PgConnection &db = c.db();
    const QString table = c.table(QStringLiteral("cap2"));
    const QVariant id =
        db.scalar(QStringLiteral("insert into %1 (ld, ad) values ($1, $2) on conflict (ld, ad) do nothing returning id").arg(table),
                  {c.luna(), c.anul()});
    if (id.isValid() && !id.isNull())
        return id.toLongLong();
    return db.scalar(QStringLiteral("select id from %1 where ld = $1 and ad = $2").arg(table), {c.luna(), c.anul()}).toLongLong();
}

void scrieSubventie(const zv::core::Company &c, const QString &coloana, qint64 suma)
{
    // The column name goes into the SQL text itself, since a parameter cannot stand for an
    // identifier, so only the known subsidy columns may pass. Another name is a programming error,
    // hence not a BuildRefused.
    if (!(subventiiRecuperate() + subventiiDeRestituit()).contains(coloana) && coloana != QLatin1String("sub172rec") &&
        coloana != QLatin1String("sub172res"))
        throw std::invalid_argument("not a subsidy column");
    // The id is not needed here; the call makes sure the update below has a row to change, even
    // before the month's first build.
    randulLuniiCap2(c);
    c.db().exec(QStringLiteral("update %1 set %2 = $1 where ld = $2 and ad = $3").arg(c.table(QStringLiteral("cap2")), coloana),
                {suma, c.luna(), c.anul()});
}

bool rectificareSomajTehnicOferita(const zv::core::Company &c)
{
    // The rule is looked up with the year before the month, the reverse of the order used in the
    // queries here.
    return zv::core::CifreLege::citeste(c).regula(QStringLiteral("somaj_rectificare_somaj_tehnic"), c.anul(), c.luna());
}

// Gives the typed subsidies keyed by column name. A month without a row gives an empty map, which
// calculeazaCapitolul2 counts as zeros. The sub172 pair is included although that computation does
// not add it.
QVariantMap subventiiLunii(const zv::core::Company &c)
{
    QStringList columns = subventiiRecuperate() + subventiiDeRestituit();
    columns << QStringLiteral("sub172rec") << QStringLiteral("sub172res");
    QStringList quoted;
    for (const QString &col : columns)
        quoted << col;
    const zv::db::PgResult r = c.db().exec(QStringLiteral("select %1 from %2 where ld = $1 and ad = $2")
                                               .arg(quoted.join(QStringLiteral(", ")), c.table(QStringLiteral("cap2"))),
                                           {c.luna(), c.anul()});
    QVariantMap v;
    if (r.rowCount() > 0)
        for (int i = 0; i < columns.size(); ++i)
            v.insert(columns[i], r.text(0, i).toLongLong());
    return v;
}

Capitolul1 construiesteDeclaratiaSomaj(const zv::core::Company &c, const OptiuniSomaj &o, int ordonare,
                                      const ProgresConstructie &progres)
{
    // Taken before the first read and kept in a named variable until the function returns, so it
    // covers everything from the reading to the commit.
    const BlocareTabele blocare(c, QStringLiteral("Declaratia pentru fondul de somaj"), {"cap1", "cap2"});
    pasConstructie(progres, 0);
    const IntrariSomaj in = citesteIntrariSomaj(c, ordonare);
    pasConstructie(progres, 1);
    // A missing CNP or a month without working days is refused here, before the transaction opens,
    // so the earlier declaration stays as it was.
    const Capitolul1 chapter = calculeazaCapitolul1(in.randuri, in.contracte, in.corectii, in.parametri, o, c.luna(), c.anul(), in.firma.cui);
    pasConstructie(progres, 2);
    zv::db::PgConnection &db = c.db();
    // Both tables change in one transaction, so cap1 rows are not committed beside a cap2 row from
    // another build.
    zv::db::Transaction transaction(db);
    // The row must exist before the final write, which addresses it by this id. Its subsidies are
    // then read inside the same transaction.
    const qint64 row = randulLuniiCap2(c);
    const QVariantMap cap2 = calculeazaCapitolul2(chapter, in.firma, in.parametri, o.rectificativa, in.semnatar, subventiiLunii(c));
    QList<QVariantList> rows;
    for (const RandCap1 &r : chapter.randuri) {
        // Empty contract type and correction code are stored as null, which randuriCap1 hands back
        // as an invalid QVariant rather than empty text.
        const auto opt = [](const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); };
        rows.append({r.ln, r.ad, qlonglong(r.cf), QVariant(), r.nume, r.cnp ? QVariant(qlonglong(*r.cnp)) : QVariant(),
                     QVariant(), opt(r.tc), r.nol, r.noel, r.nos, qlonglong(r.bc), qlonglong(r.cid), r.ta, opt(r.rec),
                     r.nosst, r.nzsst, qlonglong(r.sb), r.tasca});
    }
    inlocuiesteRandurile(db, c.table(QStringLiteral("cap1")), coloaneCap1(), rows);
    // The map carries no subsidy columns, so what the clerk typed there is not among the values
    // written.
    scrieRandul(db, c.table(QStringLiteral("cap2")), cap2, row);
    transaction.commit();
    // Reported only after the commit, when the declaration is already stored.
    pasConstructie(progres, 3);
    return chapter;
}

// Reads cap1 back in id order, in the columns of coloaneCap1. There is no month filter: the rows
// are those the table holds, whichever month they were built for.
QList<QVariantList> randuriCap1(const zv::core::Company &c)
{
    const zv::db::PgResult r = c.db().exec(
        QStringLiteral("select %1 from %2 order by id").arg(coloaneCap1().join(QStringLiteral(", ")), c.table(QStringLiteral("cap1"))));
    QList<QVariantList> rows;
    for (int i = 0; i < r.rowCount(); ++i) {
        QVariantList row;
        for (int k = 0; k < coloaneCap1().size(); ++k) {
            // Null is kept apart from 0, so a field that was not written stays distinguishable
            // from a zero sum.
            if (r.isNull(i, k))
                row << QVariant();
            else if (k == 4 || k == 7 || k == 14)
                row << r.text(i, k);
            else
                row << QVariant(r.text(i, k).toLongLong());
        }
        rows << row;
    }
    return rows;
}

// Gives the month's cap2 values in the order of coloaneCap2, or an empty list when the month has
// no row, so check for that before indexing.
QVariantList randulCap2(const zv::core::Company &c)
{
    const zv::db::PgResult r = c.db().exec(QStringLiteral("select %1 from %2 where ld = $1 and ad = $2")
                                               .arg(coloaneCap2().join(QStringLiteral(", ")), c.table(QStringLiteral("cap2"))),
                                           {c.luna(), c.anul()});
    QVariantList row;
    if (r.rowCount() == 0)
        return row;
    // A column not named here is read as a whole number. A new text column must be added to this
    // set, or its words would come back as 0.
    static const QSet<QString> texts = {"den", "caen", "loc", "str", "nra", "bl", "sc", "et", "ap", "sect", "jud", "tel", "fax",
                                        "mail", "cpost", "iban", "banca", "numea", "prea", "functa", "rec", "tara"};
    for (int k = 0; k < coloaneCap2().size(); ++k) {
        const QString &column = coloaneCap2()[k];
        if (r.isNull(0, k)) {
            row << QVariant();
        } else if (column == QLatin1String("tel") || column == QLatin1String("fax")) {
            // numeric fields of the file: the digits of the number only
            QString digits = r.text(0, k);
            // Separators are removed before the conversion, which also drops leading zeros:
            // "012-34" gives 1234. Text with no digits gives null, not 0.
            digits.remove(QRegularExpression(QStringLiteral("\\D")));
            row << (digits.isEmpty() ? QVariant() : QVariant(digits.toLongLong()));
        } else if (texts.contains(column))
            row << r.text(0, k);
        else
            row << QVariant(r.text(0, k).toLongLong());
    }
    return row;
}

} // namespace zv::declarations
