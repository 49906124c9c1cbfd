/*
 * Builds the captions and totals of a group's transfers list from one or more consolidated
 * records. A record is read from a dBase file into a map keyed by upper-case field name, and the
 * month's rates come from the database. `listaViramenteGrup` then sums the raw fields over the
 * companies, while `sumeFirma` computes and rounds the contributions company by company before
 * they are added. From there on, bases come from the summed map and contributions from `total`,
 * and the two must not be derived from each other. The single-record function runs the same path
 * with a group of one.
 */
#include "viramentecumul.h"

#include <somaj/somaj.h>

#include <contributii.h>

#include <company.h>
#include <dbffile.h>
#include <pgconnection.h>

#include <QDir>

namespace zv::declarations {

using zv::rtl::Decimal;

namespace {

/// base × rate × 0.01 with a half rounded up; at least 1 when `minim` holds and it comes out 0.
std::int64_t suma(std::int64_t baza, const Decimal &procent, bool minim = false)
{
    // Rounding to scale 0 makes the mantissa the whole amount itself. A base of 12345 at rate 0.25
    // gives 30.8625, so 31. A base of 100 at the same rate gives 0.25, which rounds to 0 and
    // becomes 1 only when `minim` is set.
    const std::int64_t s = (Decimal(baza) * procent * Decimal::fromString(u"0.01")).round(0).mantissa();
    return minim && s == 0 ? 1 : s;
}

} // namespace

// The law's figures are read before the query, so they are filled in even when the month has no
// row. In that case the early return leaves 21 working days and default-built rates. `order by id
// limit 1` makes the choice stable when a month has several rows.
ParametriListaCumul citesteParametriListaCumul(const zv::core::Company &c)
{
    ParametriListaCumul p;
    p.cifre = zv::core::CifreLege::citeste(c);
    const zv::db::PgResult r = c.db().exec(
        QStringLiteral("select zilelucratoare, procentsomajangajator, procentgarantare, procentcasgrupa1, procentcasgrupa2,"
                       " procentcasangajator, procentcassangajator, procentcassangajat, procentfambp, procentcci, procentcomisionitm,"
                       " tipsalarizare from %1 where luna = $1 and anul = $2 order by id limit 1")
            .arg(c.table(QStringLiteral("parametri"))),
        {c.luna(), c.anul()});
    if (r.rowCount() == 0)
        return p;
    // A null rate counts as a default-built Decimal instead of being parsed as text.
    const auto rate = [&r](int k) { return r.isNull(0, k) ? Decimal() : Decimal::fromString(r.text(0, k).trimmed()); };
    // A null day count becomes 0, which `listaViramenteGrup` refuses; a missing row keeps 21 and
    // is accepted.
    p.zilelucratoare = r.isNull(0, 0) ? 0 : r.text(0, 0).toInt();
    // The order here must match the select list: entry k takes column k + 1, since column 0 holds
    // the days and column 11 the salary type. Swapping two entries would still compile and would
    // silently exchange two rates.
    Decimal *rates[] = {&p.procentsomajangajator, &p.procentgarantare, &p.procentcasgrupa1, &p.procentcasgrupa2, &p.procentcasangajator,
                        &p.procentcassangajator, &p.procentcassangajat, &p.procentfambp, &p.procentcci, &p.procentcomisionitm};
    for (int k = 0; k < 10; ++k)
        *rates[k] = rate(k + 1);
    p.tipsalarizare = r.text(0, 11).toInt();
    return p;
}

// Keys are upper-cased because the lookups of the list use upper-case constants, and a missing key
// reads as 0 there. A file with no undeleted record therefore gives an empty map, not an error.
// Only a DbfError is turned into BuildRefused.
QMap<QString, std::int64_t> citesteViramenteCumulate(const QString &path)
{
    QMap<QString, std::int64_t> out;
    try {
        const zv::dbase::DbfFile f = zv::dbase::DbfFile::open(path, true);
        for (int r = 0; r < f.storedRecordCount(); ++r) {
            if (f.isDeleted(r))
                continue;
            for (int k = 1; k < f.fields().size(); ++k) {
                const QVariant v = f.value(r, k);
                // Doubles are rounded to whole units through Decimal, so 12.6 is stored as 13
                // rather than cut to 12. Other types go through `toLongLong`, which gives 0 for
                // text that is not a number.
                out.insert(f.fields()[k].name.toUpper(),
                           v.typeId() == QMetaType::Double ? Decimal::fromDouble(v.toDouble(), 0).mantissa() : v.toLongLong());
            }
            // Reached only after a record that is not deleted, so deleted ones ahead of it are
            // skipped and later ones are never read.
            break;
        }
    } catch (const zv::dbase::DbfError &e) {
        throw BuildRefused(QStringLiteral("Nu se pot deschide viramentele cumulate (%1): %2").arg(QDir::toNativeSeparators(path), e.message()));
    }
    return out;
}

QString denumireRetineriCumulate() { return QStringLiteral("Retineri"); }

namespace {

/// The employer's contributions of one company's record, each at its own rounding (the work
/// accident fund at the company's own rate).
struct SumeFirma {
    // All members start at 0 because `listaViramenteGrup` also uses this type as its running
    // total.
    std::int64_t s1 = 0, s2 = 0, g = 0, h = 0, fambp = 0, cci = 0, itm = 0, a = 0, b = 0;
    std::int64_t cas[3] = {0, 0, 0};
};

// Works on one company's map alone, never on the group's sums, since rounding has to happen before
// adding. Two companies with a base of 110 each at rate 25 owe 28 + 28 = 56, while the joint base
// of 220 would give 55. Printed base times printed rate may therefore differ from the printed
// contribution.
SumeFirma sumeFirma(const QMap<QString, std::int64_t> &v, const ParametriListaCumul &p, const Decimal &procentfambp,
                    bool prestatiiDoarCmr)
{
    const auto f = [&v](const char *name) { return v.value(QString::fromLatin1(name), 0); };
    SumeFirma s;
    s.s1 = suma(f("BAZASOMAJ1"), p.procentsomajangajator, f("BAZASOMAJ1") != 0);
    s.s2 = suma(f("BAZASOMAJ2"), p.procentsomajangajator + p.procentgarantare, f("BAZASOMAJ2") != 0);
    // The minimum of 1 also asks for a nonzero rate here and for the ITM commission, so a month in
    // which that rate is zero charges nothing even on a nonzero base.
    s.g = suma(f("BAZAGAR"), p.procentgarantare, f("BAZAGAR") != 0 && p.procentgarantare != Decimal());
    const Decimal *rates[] = {&p.procentcasgrupa1, &p.procentcasgrupa2, &p.procentcasangajator};
    const char *baze[] = {"BAZACAS1", "BAZACAS2", "BAZACAS3"}, *plus[] = {"PLUSBAZA1", "PLUSBAZA2", "PLUSBAZA3"};
    // The base and its addition are rounded separately and then added, so 110 and 110 at rate 25
    // make 56, not the 55 of their sum. No minimum applies to these three.
    for (int k = 0; k < 3; ++k)
        s.cas[k] = suma(f(baze[k]), *rates[k]) + suma(f(plus[k]), *rates[k]);
    s.h = suma(f("BAZASANATA"), p.procentcassangajator);
    s.fambp = suma(f("BAZAFAMBP"), procentfambp, f("BAZAFAMBP") != 0);
    s.cci = suma(f("BAZACCI"), p.procentcci, f("SUMACMRU") != 0);
    s.itm = suma(f("BAZAITM"), p.procentcomisionitm, f("BAZAITM") != 0 && p.procentcomisionitm != Decimal());
    // The flag decides whether SUMACMRU joins the base; the two fields are added before the single
    // rounding.
    s.a = prestatiiDoarCmr ? suma(f("SUMACMR"), p.procentcassangajat) : suma(f("SUMACMRU") + f("SUMACMR"), p.procentcassangajat);
    s.b = suma(f("SUMACMR"), p.procentcci);
    return s;
}

} // namespace

// Wraps the record as a group of one. The absent company rate (`nullopt`) makes the work-accident
// fund use the rate in `p`, and the empty name plays no part in the figures.
ListaViramenteCumulate listaViramenteCumulate(const QMap<QString, std::int64_t> &inregistrare, const ParametriListaCumul &p,
                                              int luna, int anul, const QString &numeLuna, bool dataPeListe, QChar decimal)
{
    return listaViramenteGrup(QList<ViramenteFirma>{ViramenteFirma{QString(), inregistrare, std::nullopt}}, p, luna, anul,
                                  numeLuna, dataPeListe, decimal);
}

ListaViramenteCumulate listaViramenteGrup(const QList<ViramenteFirma> &firme, const ParametriListaCumul &p, int luna,
                                              int anul, const QString &numeLuna, bool dataPeListe, QChar decimal)
{
    // The day count enters no formula below; it serves only as a gate, tested before anything is
    // computed.
    if (p.zilelucratoare == 0)
        throw BuildRefused(QStringLiteral("Luna de lucru nu are zile lucratoare in parametri: lista viramentelor cumulate nu se "
                                          "poate calcula."));
    // the health contribution on the work-accident benefits: on the fund-borne pay alone in the
    // months of the law's rule, before it on the employer-borne pay too
    const bool prestatiiDoarCmr = p.cifre.regula(QStringLiteral("cass_prestatii_fambp_doar_cmr"), anul, luna);
    // The group's figures are the sums of the companies' own: each company's contributions
    // rounded on its own bases, its work-accident fund at its own rate.
    QMap<QString, std::int64_t> v;
    SumeFirma total;
    QStringList ratefambp;
    for (const ViramenteFirma &firma : firme) {
        // Every field of the record is added, including ones the list never shows. `operator[]`
        // starts a new key at 0, so companies may have different sets of fields.
        for (auto it = firma.campuri.cbegin(); it != firma.campuri.cend(); ++it)
            v[it.key()] += it.value();
        const Decimal rata = firma.procentFambp.value_or(p.procentfambp);
        const SumeFirma s = sumeFirma(firma.campuri, p, rata, prestatiiDoarCmr);
        // A new scalar member of `SumeFirma` must be added to this list as well, or its group
        // total stays 0. The `cas` array is summed separately below.
        for (std::int64_t SumeFirma::*m : {&SumeFirma::s1, &SumeFirma::s2, &SumeFirma::g, &SumeFirma::h, &SumeFirma::fambp,
                                           &SumeFirma::cci, &SumeFirma::itm, &SumeFirma::a, &SumeFirma::b})
            total.*m += s.*m;
        for (int k = 0; k < 3; ++k)
            total.cas[k] += s.cas[k];
        // Duplicates are judged on the formatted text, so companies with the same displayed rate
        // share one entry. Rates shown as 0.4% and 0.5% end up in caption q41 as "0.4% / 0.5%", in
        // the order of the companies.
        const QString text = zv::budget::TextGeneral(rata).replace(QLatin1Char('.'), decimal) + QLatin1Char('%');
        if (!ratefambp.contains(text))
            ratefambp << text;
    }
    // Happens only for an empty group, which still gets a list, with zero amounts and the month's
    // own rate.
    if (ratefambp.isEmpty())
        ratefambp << zv::budget::TextGeneral(p.procentfambp).replace(QLatin1Char('.'), decimal) + QLatin1Char('%');
    const auto f = [&v](const char *name) { return v.value(QString::fromLatin1(name), 0); };
    const auto n = [](std::int64_t x) { return QString::number(x); };
    const auto rata = [decimal](const Decimal &x) {
        return zv::budget::TextGeneral(x).replace(QLatin1Char('.'), decimal) + QLatin1Char('%');
    };
    ListaViramenteCumulate out;
    QMap<QString, QString> &t = out.figuri.text;
    QSet<QString> &hidden = out.figuri.ascunse;
    // Cleared first: what the consolidated record holds no figures for.
    for (const char *k : {"penalizari", "ajutor_deces", "plafon", "QRLabel121", "QRLabel118", "sca1", "sca2", "QRLabel45", "QRLabel123",
                          "nrs", "nrc", "nrcv", "c5", "cv1", "cv2", "cv3", "cv4", "cv5", "stim", "QRLabel10", "q61", "QRLabel22",
                          "q62", "QRLabel67", "QRLabel28", "q63"})
        t.insert(QString::fromLatin1(k), QString());
    // These are both emptied above and hidden; the other cleared captions stay visible but blank.
    for (const char *k : {"plafon", "QRLabel10", "q61", "QRLabel22", "q62", "QRLabel67", "QRLabel28", "q63"})
        hidden.insert(QString::fromLatin1(k));
    if (!dataPeListe)
        hidden.insert(QStringLiteral("Datal"));

    // Gross pay.
    t[QStringLiteral("incadrare")] = n(f("DUD_INCADR"));
    t[QStringLiteral("prima")] = n(f("PRIME"));
    t[QStringLiteral("co")] = n(f("ODIHNA"));
    t[QStringLiteral("cm")] = n(f("CMU"));
    t[QStringLiteral("cma")] = n(f("CMA"));
    t[QStringLiteral("spor")] = n(f("SPORURI"));
    // For salary types other than 1 the two amounts and their companion entries are both blanked
    // and hidden.
    if (p.tipsalarizare != 1) {
        for (const char *k : {"pl_ora", "pl_ora1", "cumul", "cumul1"}) {
            hidden.insert(QString::fromLatin1(k));
            t.insert(QString::fromLatin1(k), QString());
        }
    } else {
        t[QStringLiteral("pl_ora")] = n(f("PLO"));
        t[QStringLiteral("cumul")] = n(f("CUMUL"));
    }
    t[QStringLiteral("alte_dr")] = n(f("ALTE_DR"));
    // PLO and CUMUL are part of the sum for every salary type, even when their own lines are
    // hidden above.
    t[QStringLiteral("brut")] = n(f("DUD_INCADR") + f("PRIME") + f("ODIHNA") + f("CMU") + f("CMA") + f("SPORURI") + f("ALTE_DR") +
                                  f("PLO") + f("CUMUL"));

    // The employer's contributions.
    const std::int64_t s1 = total.s1;
    t[QStringLiteral("q11")] = rata(p.procentsomajangajator);
    t[QStringLiteral("q12")] = n(f("BAZASOMAJ1"));
    t[QStringLiteral("q13")] = n(s1);
    const Decimal rata2 = p.procentsomajangajator + p.procentgarantare;
    const std::int64_t s2 = total.s2;
    t[QStringLiteral("q112")] = rata(rata2);
    t[QStringLiteral("QRLabel112")] = n(f("BAZASOMAJ2"));
    t[QStringLiteral("QRLabel71")] = n(s2);
    const std::int64_t g = total.g;
    t[QStringLiteral("q811")] = rata(p.procentgarantare);
    t[QStringLiteral("q812")] = n(f("BAZAGAR"));
    t[QStringLiteral("q813")] = n(g);
    std::int64_t pensie = 0;
    // One row per pension group. The suffix `k` completes the caption names, so the row with "2"
    // fills q212, q222, q242 and q232. `rate` is a reference into `p`, which outlives the table.
    // The amounts are the rounded group totals, and their sum becomes `pensie`.
    const struct {
        const Decimal &rate;
        const char *baza, *plus, *k;
        std::int64_t x;
    } grupe[] = {{p.procentcasgrupa1, "BAZACAS1", "PLUSBAZA1", "1", total.cas[0]},
                 {p.procentcasgrupa2, "BAZACAS2", "PLUSBAZA2", "2", total.cas[1]},
                 {p.procentcasangajator, "BAZACAS3", "PLUSBAZA3", "3", total.cas[2]}};
    for (const auto &gr : grupe) {
        const std::int64_t x = gr.x;
        const QString k = QString::fromLatin1(gr.k);
        t[QStringLiteral("q21") + k] = rata(gr.rate);
        t[QStringLiteral("q22") + k] = n(f(gr.baza));
        t[QStringLiteral("q24") + k] = n(f(gr.plus)) + QStringLiteral(" )");
        t[QStringLiteral("q23") + k] = n(x);
        pensie += x;
    }
    t[QStringLiteral("q225")] = n(pensie);
    // each company's record holds its health base as its own list has it (with the employer-borne
    // work-accident pay in the months of `cass_angajator_cu_cmru`): added once, never again here
    const std::int64_t hb = f("BAZASANATA");
    const std::int64_t h = total.h;
    t[QStringLiteral("q31")] = rata(p.procentcassangajator);
    t[QStringLiteral("q32")] = n(hb);
    t[QStringLiteral("q33")] = n(h);
    const std::int64_t fambp = total.fambp;
    t[QStringLiteral("q41")] = ratefambp.join(QStringLiteral(" / "));
    t[QStringLiteral("q42")] = n(f("BAZAFAMBP"));
    t[QStringLiteral("q43")] = n(fambp);
    const std::int64_t cci = total.cci;
    t[QStringLiteral("q51")] = rata(p.procentcci);
    t[QStringLiteral("q52")] = n(f("BAZACCI"));
    t[QStringLiteral("q53")] = n(cci);
    const std::int64_t itm = total.itm;
    t[QStringLiteral("q71")] = rata(p.procentcomisionitm);
    t[QStringLiteral("q72")] = n(f("BAZAITM"));
    t[QStringLiteral("q73")] = n(itm);

    // The work-accident fund to transfer.
    t[QStringLiteral("QRLabel94")] = n(f("SUMACMRU") + f("SUMACMR"));
    t[QStringLiteral("QRLabel141")] = n(f("SUMACMR"));
    const std::int64_t a = total.a;
    t[QStringLiteral("QRLabel142")] = n(a);
    const std::int64_t b = total.b;
    t[QStringLiteral("QRLabel143")] = n(b);
    // What remains of the fund after the benefits and the two contributions on them. With a fund
    // of 1000, `a` 70, `b` 8 and SUMACMR 300, 622 is left. The result may be negative and then
    // lowers the employer's total. SUMACMRU is shown above but not subtracted here.
    const std::int64_t fn = fambp - a - b - f("SUMACMR");
    t[QStringLiteral("QRLabel144")] = n(fn);

    // The C.C.I. balance.
    t[QStringLiteral("q531")] = n(f("PRESTATII"));
    // The amount is printed without a sign and the caption tells its direction. With `cci` 500 and
    // PRESTATII 800 the list shows 300 "de recuperat". Equal amounts take the second branch with
    // 0.
    if (f("PRESTATII") < cci) {
        t[QStringLiteral("q533")] = QStringLiteral("C.C.I. de virat");
        t[QStringLiteral("q532")] = n(cci - f("PRESTATII"));
    } else {
        t[QStringLiteral("q533")] = QStringLiteral("C.C.I. de recuperat");
        t[QStringLiteral("q532")] = n(f("PRESTATII") - cci);
    }

    // Here the C.C.I. balance enters with its sign, so the 500 and 800 of the example above lower
    // the total by 300. `fn` already has the benefits and their contributions taken off, so `a`
    // and `b` must not be subtracted again.
    const std::int64_t unitate = pensie + s1 + s2 + h + fn + cci - f("PRESTATII") + itm + g;
    t[QStringLiteral("q81")] = n(unitate);
    const std::int64_t salariati = f("SOM_ANG") + f("CAS_ANG") + f("SAN_ANG") + f("IMP_ANG");
    t[QStringLiteral("s1")] = n(f("SOM_ANG"));
    t[QStringLiteral("s2")] = n(f("CAS_ANG"));
    t[QStringLiteral("s3")] = n(f("SAN_ANG"));
    t[QStringLiteral("s4")] = n(f("IMP_ANG"));
    t[QStringLiteral("s5")] = n(salariati);
    const std::int64_t colaboratori = f("CAS_COL") + f("SAN_COL") + f("IMP_COL");
    t[QStringLiteral("c4")] = n(f("CAS_COL"));
    t[QStringLiteral("c1")] = n(f("SAN_COL"));
    t[QStringLiteral("c2")] = n(f("IMP_COL"));
    t[QStringLiteral("c3")] = n(colaboratori);
    t[QStringLiteral("QRLabel2")] = numeLuna + QStringLiteral(" - ") + QString::number(anul);
    // Deductions are kept out of `totalViramente` and join only `totalGeneral`, which prevents
    // counting them twice.
    out.retineri = f("RETINERI");
    t[QStringLiteral("TRETINERI")] = n(out.retineri);
    // The four card amounts are shown for information and enter no total.
    t[QStringLiteral("lichidare")] = n(f("CARD_LICH"));
    t[QStringLiteral("avans")] = n(f("CARD_AVANS"));
    t[QStringLiteral("prime")] = n(f("CARD_PRIMA"));
    t[QStringLiteral("dud13")] = n(f("CARD_S13"));
    out.figuri.totalViramente = unitate + salariati + colaboratori;
    out.totalGeneral = out.figuri.totalViramente + out.retineri;
    t[QStringLiteral("TGENERAL")] = n(out.totalGeneral);
    return out;
}

} // namespace zv::declarations
