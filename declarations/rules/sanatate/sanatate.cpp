/*
 * Builds a month's health declaration in memory from payroll rows, medical certificates,
 * social-aid persons and the list of health houses. One pass over the payroll rows writes the
 * insured, dependant and certificate records while adding up company-wide and per-house sums; a
 * second pass adds the social-aid persons. The per-house totals and the single leave-fund row are
 * derived last, because they need the finished sums. Both passes reach a house through its
 * position in the result's own house list, so that list must keep its order and size throughout.
 * Input that cannot be declared throws BuildRefused, so the caller gets either a complete
 * declaration or none.
 */
#include "sanatate.h"

#include <QSet>

#include <algorithm>

namespace zv::declarations {

using zv::rtl::Decimal;

namespace {

/// A value of the sheet as a whole number: the nearest, a half to the even neighbour.
std::int64_t intregDin(const Decimal &x) { return x.round(0, zv::rtl::RoundingMode::HalfEven).mantissa(); }

QString numePersoana(const QString &nume, const QString &prenume) { return (nume + QLatin1Char(' ') + prenume).trimmed(); }

/// A CNP as a number; refused with the person named when it is not a whole number.
std::optional<std::int64_t> cnpNumeric(const QString &cnp, const QString &cine)
{
    // Only a truly empty CNP counts as absent; one made of blanks goes on to the conversion and is
    // refused there.
    if (cnp.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qlonglong v = cnp.trimmed().toLongLong(&ok);
    if (!ok)
        throw BuildRefused(QStringLiteral("CNP-ul '%1' al persoanei %2 nu este un numar.").arg(cnp.trimmed(), cine));
    return v;
}

// The annexes take the CNP back from its number, so blanks around the typed text do not reach
// them; an absent CNP becomes an empty text.
QString cnpText(const std::optional<std::int64_t> &v) { return v ? QString::number(*v) : QString(); }

// Maps an indemnity code to a slot of the Grupe arrays; every code not listed falls into slot 0.
// The slot plus one is the column suffix in the leave-fund row, so code 8 goes to slot 2 and ends
// up in `caz_g3`.
int grupa(int cod)
{
    switch (cod) {
    case 7:
        return 1;
    case 8:
        return 2;
    case 9:
        return 3;
    case 15:
        return 4;
    default:
        return 0;
    }
}

// Running totals of the counted certificates, indexed by the result of grupa. The size of five
// must agree with the slots grupa returns and with the loop that writes the `_g1` to `_g5`
// columns.
struct Grupe {
    std::int64_t cazuri[5] = {}, zile[5] = {}, zileFond[5] = {}, sumeFond[5] = {}, zileAngajator[5] = {}, sumeAngajator[5] = {};
};

} // namespace

// Splits the number at its first two slashes: "J40/1234/2005" gives rj "J40", rn 1234 and ra 2005.
// An empty text is accepted and leaves the result at its defaults. A missing second slash leaves
// both flags false, and a third slash spoils the year's conversion, so both are refused.
RegistruSanatate imparteRegistrulSanatate(const QString &registru)
{
    RegistruSanatate r;
    if (registru.isEmpty())
        return r;
    const qsizetype p1 = registru.indexOf(QLatin1Char('/'));
    const qsizetype p2 = p1 < 0 ? -1 : registru.indexOf(QLatin1Char('/'), p1 + 1);
    bool okN = false, okA = false;
    if (p2 >= 0) {
        r.rn = registru.mid(p1 + 1, p2 - p1 - 1).trimmed().toLongLong(&okN);
        r.ra = registru.mid(p2 + 1).trimmed().toLongLong(&okA);
    }
    if (!okN || !okA)
        throw BuildRefused(QStringLiteral("Numarul de la registrul comertului '%1' nu este de forma J40/1234/2005; "
                                          "corectati-l in datele firmei.")
                               .arg(registru));
    r.rj = registru.left(p1);
    return r;
}

// Works on copies of the houses and leaves the inputs untouched. The steps depend on their order:
// the houses and the seat first, then the persons, then the sums by house, and finally the
// leave-fund row, which uses the totals gathered from all the persons.
DeclaratieSanatate calculeazaDeclaratiaSanatate(const IntrariSanatate &in, const OptiuniSanatate &o)
{
    const ParametriSanatate &p = in.parametri;
    const int luna = in.luna, anul = in.anul;
    DeclaratieSanatate d;
    d.cf = in.firma.cui.trimmed();
    d.registru = imparteRegistrulSanatate(in.firma.registrucomertului);
    d.semnatar = in.semnatar;
    d.case_ = in.case_;

    // Positions are stored instead of pointers, so they hold as long as the house list is neither
    // reordered nor resized. When several houses are marked as the seat, the first in the list is
    // taken.
    QHash<qint64, int> casaDupaId;
    int sediu = -1;
    for (int i = 0; i < d.case_.size(); ++i) {
        casaDupaId.insert(d.case_[i].id, i);
        if (sediu < 0 && d.case_[i].sediu)
            sediu = i;
    }
    if (sediu < 0)
        throw BuildRefused(QStringLiteral("Nicio casa de sanatate nu este marcata \"Casa de baza - (sediul social al unitatii)\"; "
                                          "marcati casa sediului in lista caselor de sanatate."));
    const bool sediuDJ = d.case_[sediu].abreviere == QLatin1String("DJ");
    // When recalculating, these four sums start again from zero and are filled while the persons
    // are read; otherwise the figures received with the houses are kept and go into the totals as
    // they are.
    if (o.recalculeazaCase)
        for (CasaSanatate &c : d.case_)
            c.sdla = c.svla = c.sdl_asig = c.svt_asig = 0;

    // Returns a reference into the result's list, so what the loops add to the house stays in the
    // declaration. Id 0 gets its own message when it is not in the list, since it means that no
    // house was chosen for the person.
    const auto casaPersoanei = [&](qint64 id, const QString &cine) -> CasaSanatate & {
        const auto it = casaDupaId.constFind(id);
        if (it == casaDupaId.constEnd())
            throw BuildRefused(id == 0 ? QStringLiteral("Persoana %1 nu are casa de sanatate; alegeti-i casa in fisa ei.").arg(cine)
                                       : QStringLiteral("Casa de sanatate %1 a persoanei %2 nu este in lista caselor de sanatate.")
                                             .arg(id)
                                             .arg(cine));
        return d.case_[*it];
    };

    std::int64_t G = 0, N = 0, baza23 = 0, nr23 = 0, baza5 = 0, nr5 = 0, fondCm = 0, profit = 0, stimulente = 0;
    Grupe g;
    int nrCrt = 1;
    QHash<QString, int> randS; // "cnp|idcasa" → row of a3a
    const bool panaInIulie2008 = !in.cifre.regula(QStringLiteral("cass_prestatii_fambp_doar_cmr"), anul, luna);
    const Decimal sutime = Decimal::fromString(u"0.01");
    static const QSet<QString> excluse = {QStringLiteral("02"), QStringLiteral("03"), QStringLiteral("04"), QStringLiteral("10"),
                                          QStringLiteral("11")};

    // A row that does not pay the health contribution is passed over entirely: it gives no annex
    // row, no dependants and no certificates, and its missing values do not stop the declaration.
    for (const RandPlataSanatate &r : in.randuri) {
        if (!r.platestecass)
            continue;
        const QString cine = numePersoana(r.nume, r.prenume);
        if (!r.lipsa.isEmpty())
            throw BuildRefused(QStringLiteral("Statul de plata al salariatului %1 nu are valori pentru %2; recalculati luna.")
                                   .arg(cine, r.lipsa.join(QStringLiteral(", "))));
        const std::optional<std::int64_t> cnp = cnpNumeric(r.cnp, cine);
        CasaSanatate &casa = casaPersoanei(r.idcasaasigurari, cine);

        // Each amount is rounded before the subtraction, so the result can differ from rounding
        // the exact difference: 1000.6 less 200.5 gives 1001 - 200 = 801, not 800. Changing the
        // order would shift the declared base.
        std::int64_t B = intregDin(r.salbrut) - intregDin(r.suma_cma) - intregDin(r.suma_cmr) - intregDin(r.suma_cml);
        // With the flag off, the profit share leaves the person's base here. With it on, the share
        // stays in the house's base and is taken out only from the leave-fund base further down,
        // using the `profit` total.
        if (!p.sanatate_profit)
            B -= intregDin(r.participarelaprofit);
        if (in.cifre.regula(QStringLiteral("baza_bruta_cu_stimulente"), anul, luna))
            B += intregDin(r.stimulente);
        profit += intregDin(r.participarelaprofit);
        stimulente += intregDin(r.stimulente);
        G += B;
        ++N;
        // These bases and head counts are also part of G and N; they are kept separately so that
        // the leave-fund row can subtract them later without another pass.
        if (r.tipSectie == 2 || r.tipSectie == 3) {
            baza23 += B;
            ++nr23;
        }
        if (r.tip_contract == 5) {
            baza5 += B;
            ++nr5;
        }
        fondCm += intregDin(r.suma_cmr);

        // Remembers whether the person has a row in a3a, because dependants are listed only for
        // someone who has one.
        bool areA3a = false;
        const auto scrie = [&](const QString &cat, std::int64_t sdl, std::int64_t svl) {
            RandA3a a;
            a.nume = r.nume;
            a.prenume = r.prenume;
            a.cnp = cnp;
            a.cat = cat;
            a.ang = r.dataangajarii;
            a.pl = r.dataplecarii;
            a.sdl = sdl;
            a.svl = svl;
            a.idcasaasigurari = r.idcasaasigurari;
            d.a3a.append(a);
            areA3a = true;
        };
        // The paid amount includes the contribution for earlier periods, while the due amount does
        // not, so the two can differ. For a house without `casigvirat` nothing counts as paid.
        const std::int64_t platit = casa.casigvirat ? r.cass + r.cassperantv : 0;
        const bool cadru = p.tipsalarizare == 3 && (r.tipcadru == 3 || r.tipcadru == 4);
        // These persons get one CT row and none of the other categories. Everyone else can have
        // several rows in the same month, for example AM, CM and S together.
        if (r.tipSectie == 2 || r.tipSectie == 3 || r.tipSectie == 4 || cadru) {
            scrie(QStringLiteral("CT"), r.cass, platit);
        } else {
            if (r.zilecmfambp + r.zilecmriscu != 0) {
                // The base depends on the month's rule: while the rule is off, `suma_cmru` is
                // added to `suma_cmr`. The percentage is stored as a whole figure, hence the
                // factor 0.01: a base of 1000 at 5.5 percent gives 55.
                const Decimal baza = panaInIulie2008 ? r.suma_cmr + r.suma_cmru : r.suma_cmr;
                const std::int64_t am = rotunjeste(baza * p.procentcassangajat * sutime);
                scrie(QStringLiteral("AM"), am, casa.casigvirat ? am : 0);
            }
            // The CM and SS rows carry zero amounts; they only record that the person was in that
            // situation during the month.
            if (r.zilecmu + r.zilecmbfunass != 0)
                scrie(QStringLiteral("CM"), 0, 0);
            if (r.zile_st != 0)
                scrie(QStringLiteral("SS"), 0, 0);
            // Here the exact amounts are combined first and rounded once, unlike B above, and
            // incentives always count. This base only decides whether an S row is due; the amounts
            // in that row come from `cass`.
            const std::int64_t bazaS =
                intregDin(r.salbrut + r.stimulente - r.suma_cmu - r.suma_cma - r.suma_cmru - r.suma_cml - r.suma_cmr);
            const bool plecat = r.dataplecarii.isValid() && r.dataplecarii.year() == anul && r.dataplecarii.month() == luna;
            // A positive base always gives an S row and a negative one never does. A base of
            // exactly 0 gives one only for a contribution from earlier periods, for someone who
            // left this month when the option asks for it, or for sick days at a house abbreviated
            // "OT".
            const bool datorat = bazaS > 0 || (bazaS == 0 && r.cassperantv > 0) || (bazaS == 0 && plecat && in.punePlecatiInZero) ||
                                 (casa.abreviere.toUpper() == QLatin1String("OT") && bazaS == 0 && r.zilecmu + r.zilecmbfunass > 0);
            if (datorat) {
                const QString cheie = r.cnp.trimmed() + QLatin1Char('|') + QString::number(r.idcasaasigurari);
                const auto it = randS.constFind(cheie);
                // A second payroll row with the same CNP and house is added to the S row already
                // written, which keeps the first row's name and dates: contributions of 55 and 30
                // give one row with 85. `areA3a` is set by hand because `scrie` is not called on
                // this path.
                if (it != randS.constEnd()) {
                    RandA3a &a = d.a3a[*it];
                    a.sdl += r.cass;
                    a.svl += platit;
                    areA3a = true;
                } else {
                    // The position must be taken before `scrie` appends the row, while the list's
                    // size is still the index the new row will get. Rows are only appended to a3a,
                    // so stored positions stay valid.
                    randS.insert(cheie, int(d.a3a.size()));
                    scrie(QStringLiteral("S"), r.cass, platit);
                }
            }
        }

        // Added for each contributing payroll row, even when it gave no a3a row and even when its
        // S amount was merged into an earlier one.
        d.anexa1.append({r.nume, r.prenume, cnpText(cnp), r.dataangajarii, r.idcasaasigurari});
        if (areA3a) {
            const QList<CoasiguratSanatate> dependenti = in.coasigurati.value(r.idpers);
            // Only dependants marked for reporting and of a type other than 2 go into a3b.
            for (const CoasiguratSanatate &c : dependenti) {
                if (!c.seraporteazalacass || c.tip == 2)
                    continue;
                const QString cineC = numePersoana(c.nume, c.prenume) + QStringLiteral(" (coasigurat al lui ") + cine + QLatin1Char(')');
                d.a3b.append({cnp, cnpNumeric(c.cnp, cineC), c.nume, c.prenume, c.tip == 1 ? QStringLiteral("S") : QStringLiteral("P"),
                              r.idcasaasigurari});
            }
            // Type 2 dependants are listed here with code C whether or not they are marked for
            // reporting; the other types need the mark. A type 2 dependant therefore appears in
            // this annex but never in a3b.
            for (const CoasiguratSanatate &c : dependenti) {
                if (!c.seraporteazalacass && c.tip != 2)
                    continue;
                const QString cineC = numePersoana(c.nume, c.prenume) + QStringLiteral(" (coasigurat al lui ") + cine + QLatin1Char(')');
                d.anexa2.append({c.nume, c.prenume, cnpText(cnp), cnpText(cnpNumeric(c.cnp, cineC)),
                                 c.tip == 1 ? QStringLiteral("S") : c.tip == 2 ? QStringLiteral("C") : QStringLiteral("P"),
                                 r.idcasaasigurari});
            }
        }
        // `sdla` and `svla` collect gross bases for now; they become contributions only once all
        // persons are read, so the percentage is applied to the house's sum and not to each
        // person.
        if (o.recalculeazaCase) {
            casa.sdla += B;
            casa.svla += B;
            casa.sdl_asig += r.cass;
            if (casa.casigvirat)
                casa.svt_asig += r.cass + r.cassperantv;
        }

        // The certificates of the month.
        const bool marcat = o.rectificativa && in.rectconcedii.value(r.idpers, false);
        // Unworked and sick days are taken from the month's working days, never going below zero:
        // 21 working days, 2 in `zilenel` and 5 sick days leave 14.
        const int zileLucrate = std::max(0, p.zilelucratoare - r.zilenel - (r.zilecmu + r.zilecmbfunass + r.zilecmfambp + r.zilecmriscu));
        // Certificates with an excluded code enter neither cm2 nor the group totals. In a
        // corrective declaration only the marked certificates of marked persons are written to
        // cm2, but the unmarked ones are still counted, so the leave-fund row covers the whole
        // month.
        for (const CertificatSanatate &c : in.certificate.value(r.idpers)) {
            if (excluse.contains(c.cod))
                continue;
            bool numarat = true;
            if (!o.rectificativa || (marcat && c.rectificare)) {
                QVariantMap m;
                QString tip;
                if (o.rectificativa) {
                    tip = c.tipm;
                    // For a seat house "DJ", any type other than M, A or S, an empty one included,
                    // is written as M. A certificate of type S is written to cm2 but left out of
                    // the group totals, whichever the seat house.
                    if (sediuDJ && tip != QLatin1String("M") && tip != QLatin1String("A") && tip != QLatin1String("S"))
                        tip = QStringLiteral("M");
                    numarat = tip != QLatin1String("S");
                }
                m.insert(QStringLiteral("tipd"), o.rectificativa ? 1 : 0);
                m.insert(QStringLiteral("ln"), luna);
                m.insert(QStringLiteral("an"), anul);
                m.insert(QStringLiteral("den_ang"), in.firma.numefirma);
                m.insert(QStringLiteral("cui"), in.firma.cui);
                // The number advances only for certificates actually written and runs on across
                // persons, so cm2 is numbered without gaps.
                m.insert(QStringLiteral("nr_crt"), nrCrt++);
                m.insert(QStringLiteral("tip_rectif"), tip);
                m.insert(QStringLiteral("nume_asig"), r.nume + QLatin1Char(' ') + r.prenume);
                m.insert(QStringLiteral("cnp"), r.cnp);
                m.insert(QStringLiteral("cas_asig"), casa.abreviere);
                m.insert(QStringLiteral("zi_lucrat"), p.zilelucratoare);
                m.insert(QStringLiteral("tot_zi_luc"), zileLucrate);
                m.insert(QStringLiteral("serie_ccm"), c.serie);
                m.insert(QStringLiteral("numar_ccm"), c.numar);
                m.insert(QStringLiteral("zi_pre_ang"), c.zilecmu);
                m.insert(QStringLiteral("zi_pre"), c.nrzile);
                m.insert(QStringLiteral("zi_fn"), c.zilecma);
                m.insert(QStringLiteral("cod_indemn"), c.cod);
                m.insert(QStringLiteral("serie_ccm_"), c.seriei);
                m.insert(QStringLiteral("numar_ccm_"), c.numari);
                m.insert(QStringLiteral("fn"), qlonglong(c.sumacma));
                m.insert(QStringLiteral("cod_urg"), c.codurgent);
                m.insert(QStringLiteral("cod_contag"), c.codcontag);
                // The place and the dates are left out of the record when absent, so a reader of
                // the map must expect these keys to be missing.
                if (c.loc_pres)
                    m.insert(QStringLiteral("loc_pres"), *c.loc_pres);
                if (c.data_acord.isValid())
                    m.insert(QStringLiteral("data_acord"), c.data_acord);
                if (c.dela.isValid())
                    m.insert(QStringLiteral("data_inc"), c.dela);
                if (c.panala.isValid())
                    m.insert(QStringLiteral("data_sf"), c.panala);
                m.insert(QStringLiteral("sum_ang"), qlonglong(c.sumacmu));
                m.insert(QStringLiteral("cnp_copil"), c.cnp_copil);
                m.insert(QStringLiteral("baza_calc"), qlonglong(c.baza_calc));
                m.insert(QStringLiteral("zi_bz_calc"), c.zi_bz_calc);
                m.insert(QStringLiteral("mzbci"), c.medie.toString());
                m.insert(QStringLiteral("me_nr"), c.nr_aviz);
                d.cm2.append(m);
            }
            if (!numarat)
                continue;
            bool ok = false;
            // The text is turned into a number to choose the group, so "07" and "7" both reach
            // slot 1. A certificate that is not counted has already been skipped and its code is
            // not checked here.
            const int cod = c.cod.trimmed().toInt(&ok);
            if (!ok)
                throw BuildRefused(QStringLiteral("Certificatul de concediu medical %1 %2 al salariatului %3 are codul de indemnizatie "
                                                  "'%4', care nu este un numar.")
                                       .arg(c.serie, c.numar, cine, c.cod));
            const int k = grupa(cod);
            ++g.cazuri[k];
            g.zile[k] += c.nrzile;
            g.zileFond[k] += c.zilecma;
            g.sumeFond[k] += c.sumacma;
            g.zileAngajator[k] += c.zilecmu;
            g.sumeAngajator[k] += c.sumacmu;
        }
    }

    // The social-aid persons and their dependants.
    for (const PersoanaSociala &s : in.sociali) {
        if (s.sanatate <= 0)
            continue;
        const QString cine = numePersoana(s.nume, s.prenume) + QStringLiteral(" (ajutor social)");
        const std::optional<std::int64_t> cnp = cnpNumeric(s.cnp, cine);
        CasaSanatate &casa = casaPersoanei(s.idcasaasigurari, cine);
        // Only the insured person's share is added; a social-aid person has no gross base, so
        // `sdla` and `svla` stay unchanged.
        if (o.recalculeazaCase) {
            casa.sdl_asig += s.sanatate;
            if (casa.casigvirat)
                casa.svt_asig += s.sanatate;
        }
        RandA3a a;
        a.nume = s.nume;
        a.prenume = s.prenume;
        a.cnp = cnp;
        a.cat = QStringLiteral("TAS");
        a.ang = s.date_angajarii;
        a.sdl = s.sanatate;
        a.svl = casa.casigvirat ? s.sanatate : 0;
        a.idcasaasigurari = s.idcasaasigurari;
        d.a3a.append(a);
        // All these dependants go into a3b, without the reporting mark and type test applied to
        // employees' dependants, and none goes into the second annex.
        for (const CoasiguratSanatate &c : s.dependenti) {
            const QString cineC = numePersoana(c.nume, c.prenume) + QStringLiteral(" (coasigurat al lui ") + cine + QLatin1Char(')');
            d.a3b.append({cnp, cnpNumeric(c.cnp, cineC), c.nume, c.prenume, c.tip == 1 ? QStringLiteral("S") : QStringLiteral("P"),
                          s.idcasaasigurari});
        }
    }

    // The houses' totals.
    QHash<qint64, std::pair<std::int64_t, std::int64_t>> sumeA3a;
    // The insured amounts of a3c are summed from the finished a3a rows, after the social-aid
    // persons are in, so the two tables agree for each house.
    for (const RandA3a &a : d.a3a) {
        auto &s = sumeA3a[a.idcasaasigurari];
        s.first += a.sdl;
        s.second += a.svl;
    }
    // Turns the gross bases into contributions, which must happen exactly once and before the
    // totals are formed. Without recalculation the received figures are already used as
    // contributions. A house with no person in a3a still gets its row, with zero insured amounts.
    for (CasaSanatate &c : d.case_) {
        if (o.recalculeazaCase) {
            c.sdla = contributie(c.sdla, p.procentcassangajator);
            c.svla = contributie(c.svla, p.procentcassangajator);
        }
        RandA3c r;
        r.cas_asig = c.abreviere;
        r.sdla = c.sdla + c.sdta;
        r.svta = c.svla + c.svta;
        r.sdl_asig = sumeA3a.value(c.id).first;
        r.svt_asig = sumeA3a.value(c.id).second;
        d.a3c.append(r);
    }

    // The leave-fund row.
    const CasaSanatate &casaSediu = d.case_[sediu];
    const FirmaSanatate &f = in.firma;
    QVariantMap &m = d.cm1;
    m.insert(QStringLiteral("cas_ang"), casaSediu.abreviere);
    m.insert(QStringLiteral("tipd"), o.rectificativa ? 1 : 0);
    m.insert(QStringLiteral("ln"), luna);
    m.insert(QStringLiteral("an"), anul);
    m.insert(QStringLiteral("den_ang"), f.numefirma);
    m.insert(QStringLiteral("cui"), f.cui);
    m.insert(QStringLiteral("reg_com"), f.registrucomertului);
    m.insert(QStringLiteral("nr_angaj"), in.nrAngajati);
    std::int64_t contributieFaambp = 0;
    // Under this rule `suma_cmr` bears its own contribution, added to the amount due below. When a
    // non-zero base and percentage come out as 0, the contribution is raised to 1.
    if (in.cifre.regula(QStringLiteral("sanatate_contributie_fambp"), anul, luna)) {
        contributieFaambp = contributie(fondCm, p.procentcci);
        if (fondCm != 0 && !p.procentcci.isZero() && contributieFaambp == 0)
            contributieFaambp = 1;
        m.insert(QStringLiteral("faambp"), qlonglong(fondCm));
        m.insert(QStringLiteral("c_faambp"), qlonglong(contributieFaambp));
    }
    std::int64_t baza = G, asigurati = N;
    if (p.ccifaracolaboratori || p.sanatatefaracodcivil) {
        baza -= baza23;
        asigurati -= nr23;
    }
    baza -= baza5;
    asigurati -= nr5;
    if (p.sanatate_profit)
        baza -= profit;
    // The cap uses the head count left after the exclusions, so it must follow them: with a
    // minimum wage of 600 and 10 insured persons it is 12 * 600 * 10 = 72000, and a base of 80000
    // is cut to that.
    const std::int64_t plafon = 12 * p.salminim * asigurati;
    if (baza > plafon)
        baza = plafon;
    // Stored before the incentives are taken out, so the declared base can be larger than the one
    // the contribution is calculated on.
    m.insert(QStringLiteral("tot_dud_br"), qlonglong(baza));
    if (!in.cifre.regula(QStringLiteral("cci_cu_stimulente"), anul, luna))
        baza -= stimulente;
    std::int64_t contrib = contributie(baza, p.procentcci);
    if (baza != 0 && contrib == 0)
        contrib = 1;
    const std::int64_t datorat = contrib + contributieFaambp;
    m.insert(QStringLiteral("tot_contri"), qlonglong(contrib));
    m.insert(QStringLiteral("fond_contr"), qlonglong(datorat));
    std::int64_t zileAngajator = 0, sumaAngajator = 0, sumaFond = 0;
    for (int k = 0; k < 5; ++k) {
        const QString n = QString::number(k + 1);
        m.insert(QStringLiteral("caz_g") + n, qlonglong(g.cazuri[k]));
        m.insert(QStringLiteral("zi_pre_g") + n, qlonglong(g.zile[k]));
        m.insert(QStringLiteral("zi_fn_g") + n, qlonglong(g.zileFond[k]));
        m.insert(QStringLiteral("fn_g") + n, qlonglong(g.sumeFond[k]));
        zileAngajator += g.zileAngajator[k];
        sumaAngajator += g.sumeAngajator[k];
        sumaFond += g.sumeFond[k];
    }
    m.insert(QStringLiteral("tot_zi_pre"), qlonglong(zileAngajator));
    m.insert(QStringLiteral("tot_sum"), qlonglong(sumaAngajator));
    const std::int64_t anterior = o.sumaLuniAnterioare;
    m.insert(QStringLiteral("tot_anter"), qlonglong(anterior));
    std::int64_t compensat = 0, virat = 0, recuperat = 0;
    // The amount due is first set against what the fund owes, then against the balance of earlier
    // months. With 1000 due, 700 from the fund and 200 earlier, 200 is compensated, 100 is paid
    // and nothing is left to recover. With 500 due instead, nothing is paid and 200 + 700 - 500 =
    // 400 is recovered.
    if (datorat > sumaFond) {
        compensat = std::min(datorat - sumaFond, anterior);
        virat = datorat - sumaFond - compensat;
        recuperat = anterior - compensat;
    } else {
        recuperat = anterior + sumaFond - datorat;
    }
    m.insert(QStringLiteral("tot_cuant_"), qlonglong(sumaFond));
    m.insert(QStringLiteral("compensat"), qlonglong(compensat));
    m.insert(QStringLiteral("tot_recup"), qlonglong(recuperat));
    m.insert(QStringLiteral("tot_virat"), qlonglong(virat));
    m.insert(QStringLiteral("adr_loc"), f.localitate);
    m.insert(QStringLiteral("adr_str"), f.strada);
    m.insert(QStringLiteral("adr_nr"), f.nr);
    m.insert(QStringLiteral("adr_bl"), f.bloc);
    m.insert(QStringLiteral("adr_sc"), f.scara);
    m.insert(QStringLiteral("adr_et"), f.etaj);
    m.insert(QStringLiteral("adr_ap"), f.apartament);
    m.insert(QStringLiteral("adr_tel"), f.telefon);
    // The county comes from the seat house's abbreviation, not from the company's address.
    m.insert(QStringLiteral("adr_jud"), casaSediu.abreviere);
    // A sector that is empty or not a number is written as 0.
    m.insert(QStringLiteral("adr_sect"), f.sector.trimmed().toInt());
    m.insert(QStringLiteral("e_mail"), f.email);
    m.insert(QStringLiteral("b1"), f.b1);
    m.insert(QStringLiteral("f1"), f.f1);
    m.insert(QStringLiteral("c1"), f.c1);
    m.insert(QStringLiteral("b2"), f.b2);
    m.insert(QStringLiteral("f2"), f.f2);
    m.insert(QStringLiteral("c2"), f.c2);
    int lunaPlatii = luna, anulPlatii = anul;
    // The month advances only when wages are not paid within the month itself, and December passes
    // into January: month 12 of 2010 with pay day 10 gives 10 January 2011.
    if (!f.lichidareainluna && ++lunaPlatii > 12) {
        lunaPlatii = 1;
        ++anulPlatii;
    }
    const QDate lichidare(anulPlatii, lunaPlatii, f.ziualichidarii);
    // A pay day that the month does not have, such as 31 in April, leaves the date out of the row
    // instead of moving it to another day.
    if (f.ziualichidarii > 0 && lichidare.isValid())
        m.insert(QStringLiteral("data_lichi"), lichidare);
    return d;
}

} // namespace zv::declarations
