/*
 * Builds the pension declaration in two steps. One of two builders, for pay rows or for contract
 * payments, turns its input into `a11` rows and adds up run totals. `calculeazaAngajatorulPensii`
 * then makes the employer's row from those totals, so it needs the builder's result together with
 * the same month, parameters and options. Columns travel as name and value maps, where a missing
 * key means an empty column.
 */
#include "pensii.h"

#include <contributii.h>

#include <QRegularExpression>

namespace zv::declarations {

using zv::rtl::Decimal;
using zv::rtl::RoundingMode;

namespace {

// Where std::int64_t is `long`, as on 64-bit Linux, QVariant has no constructor for exactly that
// type; qlonglong picks one without ambiguity.
qlonglong ll(std::int64_t v) { return qlonglong(v); }

/// Whole days of a count kept with decimals: a half to the even neighbour.
int zileIntregi(const Decimal &zile) { return int(zile.round(0, RoundingMode::HalfEven).mantissa()); }

/// a / b + 0.5 truncated (0 when b is 0).
qint64 catRotunjit(std::int64_t a, std::int64_t b)
{
    if (b == 0)
        return 0;
    // For 12 hours at 8 a day the quotient is 1.5 and the result 2; for 10 hours it is 1.25 and
    // the result 1.
    return zv::budget::Rotunjit(Decimal(a).divide(Decimal(b), 9));
}

// Gives the index into `baze` and `plusBaze`. Any value other than 1 or 2 counts as the normal
// group, index 2.
int grupa(int grupamunca) { return grupamunca == 1 ? 0 : grupamunca == 2 ? 1 : 2; }

// Both builders call this first, because the working days later divide the employer's average
// number of insured, where they are not checked again.
void refuzaFaraZile(const ParametriPensii &p, int luna, int anul)
{
    if (p.zilelucratoare <= 0)
        throw BuildRefused(QStringLiteral("Nu sunt stabilite zilele lucratoare ale lunii %1/%2.").arg(luna).arg(anul));
}

// An invalid QVariant stands for a missing code; callers test it and then leave the column out of
// the row.
QVariant codSauGol(const QString &text)
{
    const std::optional<std::int64_t> v = codNumeric(text);
    return v ? QVariant(ll(*v)) : QVariant();
}

} // namespace

RegistruComert imparteRegistrul(const QString &registru)
{
    RegistruComert r;
    if (registru.isEmpty())
        return r;
    const int p1 = int(registru.indexOf(QLatin1Char('/')));
    // Without a first slash the second search is skipped, as it would otherwise start again from
    // position 0.
    const int p2 = p1 < 0 ? -1 : int(registru.indexOf(QLatin1Char('/'), p1 + 1));
    bool okN = false, okA = false;
    // With fewer than two slashes both flags stay false, so the refusal below covers that case
    // too. "J40/1234/2005" has p1 = 3 and p2 = 8, which gives "J40", 1234 and 2005. A third slash
    // makes the year unreadable and is refused as well.
    if (p2 > 0) {
        r.rn = registru.mid(p1 + 1, p2 - p1 - 1).trimmed().toInt(&okN);
        r.ra = registru.mid(p2 + 1).trimmed().toInt(&okA);
    }
    if (!okN || !okA)
        throw BuildRefused(QStringLiteral("Numarul de inregistrare la Registrul Comertului '%1' nu are forma"
                                          " J00/numar/an.")
                               .arg(registru));
    r.rj = registru.left(p1);
    return r;
}

// The rows are maps sorted by column name, so this list is what carries the column order. It is
// built once, on the first call.
const QStringList &coloaneA11()
{
    static const QStringList c = {"an",  "ln",      "cf",     "rj",     "rn",     "ra",       "nume",   "cnp",
                                  "cm",  "cv",      "pe",     "som",    "tt",     "nn",       "dd",     "ss",
                                  "pp",  "tv",      "tvn",    "tvd",    "tvs",    "casat",    "castot", "bass",
                                  "cnpa", "norma",  "tipd",   "tipr",   "numeant", "cnpant",  "pps",    "ppd",
                                  "ppbass", "ppfaambp", "faambp", "ppcas", "ind_cs", "nrz_cfp"};
    return c;
}

// Each person passes through two stages: first the run totals, then the row. The order matters in
// a correction run, where people without a correction get no row but still count in the totals.
DeclaratiePensii calculeazaAsiguratiiPensii(const QList<RandPensii> &randuri, const QHash<qint64, int> &normeOrare,
                                           const QHash<qint64, int> &tipSectii,
                                           const QHash<qint64, CorectiePensii> &corectii, const ParametriPensii &p,
                                           const OptiuniPensii &o, int luna, int anul, const FirmaPensii &firma)
{
    refuzaFaraZile(p, luna, anul);
    DeclaratiePensii d;
    d.registru = imparteRegistrul(firma.registrucomertului);
    // The first character is replaced, so "J40" becomes "*40"; an empty register number gives just
    // "*".
    if (o.somajTehnic)
        d.registru.rj = QStringLiteral("*") + d.registru.rj.mid(1);
    const CodAngajator cod = codAngajator(firma.cui);
    TotaluriPensii &t = d.totaluri;
    const int zl = p.zilelucratoare;
    for (const RandPensii &r : randuri) {
        const int zileSt = zileIntregi(r.zile_st);
        // With 21 working days, a person with 21 `zile_st` appears only in the
        // technical-unemployment run, one with 0 only in the ordinary run, and one with 10 in
        // both.
        if (!r.platestecas || (o.somajTehnic && zileSt == 0) || (!o.somajTehnic && zileSt == zl))
            continue;
        if (r.ajutordeces != 0) {
            ++t.cazuriDeces;
            t.ajutorDeces += r.ajutordeces;
        }
        // A rule looked up by month decides whether `suma_cmru` joins the base: amounts of 200 and
        // 100 give 200 or 300. The contribution is rounded per person before it is summed.
        const std::int64_t cmPrestatii = p.cifre.regula(QStringLiteral("cass_prestatii_fambp_doar_cmr"), anul, luna)
                                           ? r.suma_cmr : r.suma_cmr + r.suma_cmru;
        t.cassPrestatii += zv::budget::ProcentRotunjit(Decimal(cmPrestatii), p.procentcassangajat);
        t.prestatiiFambp += r.suma_cmr;
        t.cas += r.cas;
        const int zileCm = r.zilecmu + r.zilecmbfunass + r.zilecmfambp + r.zilecmriscu;
        std::int64_t baza;
        if (o.somajTehnic) {
            // The base is the minimum wage's share for these days: 10 of 21 days at 600 give 6000
            // / 21 = 285.71, so 286.
            baza = catRotunjit(std::int64_t(zileSt) * p.salminim, zl);
        } else {
            baza = r.salbrut + r.ajutorunitate + r.stimulente - r.suma_cmu - r.suma_cma - r.suma_cmr - r.suma_cmru -
                   r.suma_cml - r.participarelaprofit;
            if (p.cas_la_cadou)
                baza += r.tichete_cadou + r.tichete_cadou_salariati;
        }
        // A negative base is cut to 0 before it reaches the totals, so one person cannot lower the
        // base of the others.
        baza = std::max<std::int64_t>(0, baza);
        const int g = grupa(r.grupamunca);
        if (o.somajTehnic) {
            // This run puts everybody in the normal group whatever their work group, matching the
            // `nn` and `tvn` columns filled below.
            t.baze[2] += baza;
        } else {
            t.baze[size_t(g)] += baza;
            t.plusBaze[size_t(g)] += r.plusbazacas;
        }
        bool exclus;
        // Salary type 3 excludes by the person's `tipcadru`, the other types by the section's
        // type; a section not in the map excludes nobody. Excluded people keep their base but lose
        // their days, in the average and in the row.
        if (p.tipsalarizare == 3)
            exclus = r.tipcadru == 3 || r.tipcadru == 4;
        else
            exclus = tipSectii.contains(r.idsectie) && (tipSectii.value(r.idsectie) == 2 || tipSectii.value(r.idsectie) == 3);
        const qint64 nemotivate = r.orepezi == 0 ? 0 : catRotunjit(r.orenemotivate, r.orepezi);
        const qint64 invoiri = r.orepezi == 0 ? 0 : catRotunjit(r.oreinvoire, r.orepezi);
        // Sick days are still included here and are taken off separately below. With 21 working
        // days, 2 days of `zilecfs` and 12 unexcused hours at 8 a day, 21 - 2 - 2 = 17 remain.
        std::int64_t lucrate = zl - r.zilecfs - r.zilenel - r.zile_crestere_copil - r.zilecmneplatit - nemotivate;
        if (o.faraInvoiri)
            lucrate -= invoiri;
        if (!o.somajTehnic)
            lucrate -= zileSt;
        lucrate = std::max<std::int64_t>(0, lucrate);
        if (o.somajTehnic)
            t.zileMedii += r.zile_st;
        else if (!exclus)
            t.zileMedii += Decimal(lucrate - zileCm);

        CorectiePensii corectie;
        if (o.rectificativa) {
            // A person without an entry gets the default correction, whose `rectpensii` is false,
            // and so is skipped.
            corectie = corectii.value(r.idpers);
            if (!corectie.rectpensii)
                continue;
        }
        const int norma = normeOrare.value(r.idpers, 8);
        QVariantMap a;
        a["ln"] = luna;
        a["an"] = anul;
        a["cf"] = ll(cod.cf);
        a["cnpa"] = ll(cod.cnpa);
        // A number of 0, as an empty register text gives, leaves all three register columns out.
        if (d.registru.rn != 0) {
            a["rj"] = d.registru.rj;
            a["rn"] = d.registru.rn;
            a["ra"] = d.registru.ra;
        }
        a["nume"] = r.nume + QLatin1Char(' ') + r.prenume;
        const QVariant cnp = codSauGol(r.cnp);
        if (cnp.isValid())
            a["cnp"] = cnp;
        a["som"] = 0;
        int cm = 0, pe = 0, cv = 0;
        // The order of these tests sets the priority, and exactly one of `cm`, `pe` and `cv` ends
        // up other than 0. With a norm of 8, someone working 4 hours gets `cv` 4, 1 hour gives
        // `cv` 8, and a pensioner on full hours gets `pe` 8.
        if (exclus) {
            cm = 3;
        } else if (o.somajTehnic) {
            cm = 5;
        } else if (r.pensionar) {
            pe = r.orepezi < 2 ? 9 : r.orepezi == r.orenorma ? 8 : r.orepezi;
        } else if (r.orepezi < norma) {
            cv = r.orepezi < 2 ? 8 : r.orepezi;
        } else {
            cm = 1;
        }
        a["cm"] = cm;
        a["pe"] = pe;
        a["cv"] = cv;
        const qint64 faraCm = std::max<std::int64_t>(0, lucrate - zileCm);
        // The total keeps the sick days while the group column does not: 17 days with 5 of them
        // sick give `tt` 17 and 12 in the group's own column.
        a["tt"] = ll(lucrate);
        for (const char *c : {"nn", "dd", "ss", "tvn", "tvd", "tvs", "pps", "ppd", "ppfaambp", "ppcas"})
            a[QString::fromLatin1(c)] = 0;
        if (o.somajTehnic) {
            a["tt"] = zileSt;
            a["nn"] = std::max(0, zileSt);
            a["tvn"] = ll(baza);
            a["pp"] = 0;
        } else {
            if (g == 0) {
                a["ss"] = ll(faraCm);
                a["tvs"] = ll(baza);
                a["pps"] = zileCm;
                if (r.indcs)
                    a["ind_cs"] = *r.indcs;
            } else if (g == 1) {
                a["dd"] = ll(faraCm);
                a["tvd"] = ll(baza);
                a["ppd"] = zileCm;
            } else {
                a["nn"] = ll(faraCm);
                a["tvn"] = ll(baza);
                a["pp"] = zileCm;
            }
            // This must follow the group branches, since it overwrites the days they have just
            // set; the base columns stay.
            if (exclus)
                for (const char *c : {"tt", "ss", "dd", "nn"})
                    a[QString::fromLatin1(c)] = 0;
        }
        a["tv"] = ll(baza);
        if (o.somajTehnic) {
            for (const char *c : {"casat", "castot", "bass", "ppfaambp", "faambp", "ppcas"})
                a[QString::fromLatin1(c)] = 0;
        } else {
            a["casat"] = ll(r.cas);
            a["castot"] = ll(r.plusbazacas + r.suma_cmr + r.suma_cmru);
            // `castot` above is this amount plus `suma_cmr` and `suma_cmru`.
            a["bass"] = ll(r.plusbazacas);
            a["faambp"] = ll(r.suma_cmr);
            a["ppcas"] = r.zilecmu + r.zilecmbfunass;
            a["ppfaambp"] = r.zilecmfambp;
        }
        a["norma"] = norma;
        a["nrz_cfp"] = 0;
        // The former name and personal code identify the record being corrected; the former code
        // is written only when there is one.
        if (o.rectificativa) {
            a["tipd"] = QStringLiteral("R");
            a["tipr"] = corectie.tipm;
            a["numeant"] = corectie.numevechi;
            const QVariant vechi = codSauGol(corectie.cnpvechi);
            if (vechi.isValid())
                a["cnpant"] = vechi;
        }
        d.randuri.append(a);
    }
    return d;
}

DeclaratiePensii calculeazaConventiilePensii(const QList<PlataConventie> &plati, const ParametriPensii &p, int luna,
                                             int anul, const FirmaPensii &firma)
{
    refuzaFaraZile(p, luna, anul);
    DeclaratiePensii d;
    d.registru = imparteRegistrul(firma.registrucomertului);
    d.registru.rj = QStringLiteral("$") + d.registru.rj.mid(1);
    // An empty register number leaves only "$", so the county's code is added: "40" gives "$40",
    // with number and year 0. Without a county code the text stays too short for the length test
    // below, and the rows carry no register columns.
    if (d.registru.rj.size() == 1)
        d.registru.rj += firma.codJudet.left(2);
    const CodAngajator cod = codAngajator(firma.cui);
    TotaluriPensii &t = d.totaluri;
    for (const PlataConventie &c : plati) {
        if (c.cas <= 0)
            continue;
        t.cas += c.cas;
        t.baze[2] += c.baza;
        // The total takes the days with their decimals, while the row gets them whole: 2.5 adds
        // 2.5 here but shows as 2.
        t.zileMedii += c.zile;
        const int zile = zileIntregi(c.zile);
        QVariantMap a;
        a["ln"] = luna;
        a["an"] = anul;
        a["cf"] = ll(cod.cf);
        if (d.registru.rj.size() > 2) {
            a["rj"] = d.registru.rj;
            a["rn"] = d.registru.rn;
            a["ra"] = d.registru.ra;
        }
        a["nume"] = c.nume + QLatin1Char(' ') + c.prenume;
        const QVariant cnp = codSauGol(c.cnp);
        if (cnp.isValid())
            a["cnp"] = cnp;
        a["cm"] = c.tip == 1 ? 7 : 6;
        for (const char *z : {"cv", "pe", "som", "dd", "ss", "tvd", "tvs", "pp", "ppd", "pps", "ppcas", "ppfaambp", "castot",
                              "bass", "faambp", "nrz_cfp"})
            a[QString::fromLatin1(z)] = 0;
        a["tt"] = zile;
        a["nn"] = zile;
        a["tv"] = ll(c.baza);
        a["tvn"] = ll(c.baza);
        a["casat"] = ll(c.cas);
        a["norma"] = 8;
        d.randuri.append(a);
    }
    return d;
}

// Fills the identity and base columns for every kind of run, sets the employer amounts to 0, and
// computes them only for the ordinary salary run.
QVariantMap calculeazaAngajatorulPensii(const DeclaratiePensii &d, const FirmaPensii &f, const ParametriPensii &p,
                                        const OptiuniPensii &o, bool conventii, std::int64_t sumait, int luna, int anul)
{
    const TotaluriPensii &t = d.totaluri;
    QVariantMap v;
    v["ln"] = luna;
    v["an"] = anul;
    v["den"] = numeAngajator(f.prefix, f.numefirma, f.sufix);
    v["dczz"] = f.ziualichidarii;
    if (f.lichidareainluna) {
        v["dcll"] = luna;
        v["dcaa"] = anul;
    } else {
        // Pay day falls in the following month, so December 2009 gives month 1 of 2010.
        v["dcll"] = luna == 12 ? 1 : luna + 1;
        v["dcaa"] = luna == 12 ? anul + 1 : anul;
    }
    const CodAngajator cod = codAngajator(f.cui);
    v["cf"] = ll(cod.cf);
    v["cnpa"] = ll(cod.cnpa);
    v["rj"] = d.registru.rj;
    // Repeats the test each builder used for its rows, so both tables agree on the register
    // number. Here the keys stay, with an invalid value, instead of being left out.
    const bool cuNumar = conventii ? d.registru.rj.size() > 2 : d.registru.rn != 0;
    v["rn"] = cuNumar ? QVariant(d.registru.rn) : QVariant();
    v["ra"] = cuNumar ? QVariant(d.registru.ra) : QVariant();
    for (int i = 0; i < 3; ++i) {
        v[QStringLiteral("b%1").arg(i + 1)] = f.b[size_t(i)];
        v[QStringLiteral("f%1").arg(i + 1)] = f.f[size_t(i)];
        v[QStringLiteral("c%1").arg(i + 1)] = f.c[size_t(i)];
    }
    v["a_loca"] = f.localitate;
    v["a_str"] = f.strada;
    v["a_nr"] = f.nr;
    v["a_bl"] = f.bloc;
    v["a_sc"] = f.scara;
    v["a_et"] = f.etaj;
    v["a_ap"] = f.apartament;
    // Text that is not a number gives 0.
    v["a_sect"] = f.sector.trimmed().toInt();
    v["a_jud"] = f.codJudet.isEmpty() ? QStringLiteral("161") : f.codJudet;
    // The file's telephone is a number: the digits of the company's.
    QString telefon = f.telefon;
    telefon.remove(QRegularExpression(QStringLiteral("\\D")));
    if (!telefon.isEmpty())
        v["telefon"] = telefon.toLongLong();
    v["e_mail"] = f.email;
    v["codcaen"] = p.caen;
    v["tipd"] = o.rectificativa ? QStringLiteral("R") : QStringLiteral(" ");

    const std::int64_t fs = t.baze[0] + t.baze[1] + t.baze[2];
    const std::int64_t tbass = t.plusBaze[0] + t.plusBaze[1] + t.plusBaze[2];
    // Insured days over working days: 63 days in a month of 21 give an average of 3.
    v["nrm"] = t.zileMedii.divide(Decimal(p.zilelucratoare), 6).toString();
    v["fs"] = ll(fs);
    v["fsn"] = ll(t.baze[2]);
    v["fsd"] = ll(t.baze[1]);
    v["fss"] = ll(t.baze[0]);
    // Zeros go in before the early return, so a contracts or technical-unemployment row still has
    // all these columns.
    for (const char *c : {"casan", "casan_cm", "bass", "sumad", "casvir", "pcambp", "datorat", "caambp", "cass145a",
                          "pfaambp", "fambpv", "tbass", "tbass_n", "tbass_d", "tbass_s", "contr_cm", "nrcazd"})
        v[QString::fromLatin1(c)] = 0;
    v["cass"] = ll(t.cas);
    if (conventii || o.somajTehnic) {
        if (o.somajTehnic && !conventii)
            v["cass"] = 0;
        return v;
    }
    // The order must match the indexes of `baze` and `plusBaze`: group 1, group 2, normal.
    const std::array<Decimal, 3> procente = {p.procentcasgrupa1, p.procentcasgrupa2, p.procentcasangajator};
    const auto zecimale = [](const std::array<std::int64_t, 3> &a) {
        return std::array<Decimal, 3>{Decimal(a[0]), Decimal(a[1]), Decimal(a[2])};
    };
    const std::array<Decimal, 3> zero{};
    const qint64 casan = zv::budget::CasUnitate(zecimale(t.baze), zero, procente, std::nullopt, false, Decimal()).unitate;
    const qint64 casanCm = zv::budget::CasUnitate(zecimale(t.plusBaze), zero, procente, std::nullopt, false, Decimal()).unitate;
    // Depending on the month's rule, the sick-leave additions in `tbass` join the base; the bases
    // alone are used otherwise.
    const Decimal bazaFambp(p.cifre.regula(QStringLiteral("pensii_fambp_cu_baza_cas_cm"), anul, luna) ? fs + tbass : fs);
    const qint64 fambp = zv::budget::FambpUnitate(bazaFambp, 0, p.procentfambp);
    const qint64 contrCm = zv::budget::ProcentRotunjit(Decimal(sumait), p.procentcci);
    v["casan"] = casan;
    v["casan_cm"] = casanCm;
    v["bass"] = ll(t.ajutorDeces);
    v["sumad"] = ll(t.ajutorDeces);
    v["nrcazd"] = t.cazuriDeces;
    // Death benefits already paid are deducted from the contribution on both bases; nothing stops
    // the result from going below 0.
    v["casvir"] = ll(casan + casanCm - t.ajutorDeces);
    v["pcambp"] = p.procentfambp.toString();
    v["datorat"] = p.procentfambp.isZero() ? 0 : 1;
    v["caambp"] = fambp;
    v["cass145a"] = ll(t.cassPrestatii);
    v["pfaambp"] = ll(t.prestatiiFambp);
    v["contr_cm"] = contrCm;
    // What remains of the fund contribution after benefits, their health contribution and the
    // share on `sumait`: 400 - 150 - 8 - 20 = 222. It can also be negative.
    v["fambpv"] = ll(fambp - t.prestatiiFambp - t.cassPrestatii - contrCm);
    v["tbass"] = ll(tbass);
    v["tbass_n"] = ll(t.plusBaze[2]);
    v["tbass_d"] = ll(t.plusBaze[1]);
    v["tbass_s"] = ll(t.plusBaze[0]);
    return v;
}

} // namespace zv::declarations
