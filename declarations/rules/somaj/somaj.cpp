/*
 * Computes the monthly unemployment-fund declaration in memory, with no database access.
 * calculeazaCapitolul1 turns pay rows and contracts into insured-person rows and gathers totals on
 * the way. calculeazaCapitolul2 then needs that whole result, because the employer's
 * contributions, head counts and balance come from the totals and, outside correction mode, from
 * the rows too. Both round through contributie and rotunjeste, so sums agree between the chapters.
 * Input that cannot be declared raises BuildRefused before a result exists.
 */
#include "somaj.h"

#include <numefirma.h>
#include <rotunjire.h>

#include <QRegularExpression>
#include <QSet>

namespace zv::declarations {

using zv::rtl::Decimal;

std::int64_t rotunjeste(const Decimal &x)
{
    // The mantissa equals the value only because the rounded number has no decimals left; a
    // rounding that kept a scale would inflate each sum.
    return zv::core::roundHalfUpByTrunc(x).mantissa();
}

std::int64_t contributie(std::int64_t baza, const Decimal &procent)
{
    // Exact decimals keep halves exact: 1050 at 0.25 percent is 2.625 and gives 3, and 50 at 1
    // percent is 0.5 and gives 1.
    return rotunjeste(Decimal(baza) * procent * Decimal::fromString(u"0.01"));
}

std::optional<std::int64_t> codNumeric(const QString &text)
{
    // The number drops leading zeros, and text with letters in it, such as a code with a country
    // prefix, is refused rather than stripped.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    if (!ok)
        throw BuildRefused(QStringLiteral("'%1' nu este un numar intreg").arg(t));
    return v;
}

CodAngajator codAngajator(const QString &cui)
{
    CodAngajator c;
    const QString t = cui.trimmed();
    const std::int64_t v = codNumeric(t).value_or(0);
    // The length of the trimmed text decides, not the value, so leading zeros count towards the 13
    // characters. An empty code leaves both fields 0.
    if (t.size() < 13)
        c.cf = v;
    else
        c.cnpa = v;
    return c;
}

QString numeAngajator(int prefix, const QString &numefirma, int sufix)
{
    // Parts made only of blanks are dropped before the join; otherwise a missing prefix or suffix
    // would leave a stray blank at the edge of the name.
    return QStringList{zv::core::TextPrefix(prefix), numefirma, zv::core::TextSufix(sufix)}
        .filter(QRegularExpression(QStringLiteral("\\S")))
        .join(QLatin1Char(' '));
}

namespace {

// Maps the norm and the hours actually worked per day to the contract code: 8 of 8 gives "1", 4 of
// 8 gives "2", 7 of 7 gives "10". Other norms, or more hours than the norm, give empty text, and
// calculeazaCapitolul2 leaves such rows out of its head counts outside correction mode.
QString contractType(int orenorma, int orepezi)
{
    if (orepezi > orenorma)
        return {};
    const bool full = orepezi == orenorma;
    switch (orenorma) {
    case 8:
        return full ? QStringLiteral("1") : QStringLiteral("2");
    case 7:
        return full ? QStringLiteral("10") : QStringLiteral("3");
    case 6:
        return full ? QStringLiteral("11") : QStringLiteral("4");
    default:
        return {};
    }
}

} // namespace

Capitolul1 calculeazaCapitolul1(const QList<RandPlataSomaj> &randuri, const QList<ContractSomaj> &contracte,
                                const QHash<qint64, CorectieSomaj> &corectii, const ParametriSomaj &p,
                                const OptiuniSomaj &o, int luna, int anul, const QString &cui)
{
    // The days divide the sb sum further down, so zero must be stopped here.
    if (p.zilelucratoare <= 0)
        throw BuildRefused(QStringLiteral("Nu sunt stabilite zilele lucratoare ale lunii %1/%2.").arg(luna).arg(anul));
    // The CNP check and the main loop share this test, so a row that is left out of the
    // declaration cannot block the build for want of a CNP.
    const auto counted = [&o](const RandPlataSomaj &r) { return r.platestesomaj && !(o.faraSumeNule && r.somaj == 0); };
    // All the names are collected before refusing, so the clerk sees the full list at once.
    // Contracts are checked even in correction mode, where they add no row.
    QStringList withoutCnp;
    for (const RandPlataSomaj &r : randuri)
        if (counted(r) && r.cnp.trimmed().isEmpty())
            withoutCnp << (r.nume + QLatin1Char(' ') + r.prenume).trimmed();
    for (const ContractSomaj &c : contracte)
        if (c.cnp.trimmed().isEmpty())
            withoutCnp << (c.nume + QLatin1Char(' ') + c.prenume).trimmed();
    if (!withoutCnp.isEmpty())
        throw BuildRefused(QStringLiteral("Persoane fara CNP: ") + withoutCnp.join(QStringLiteral(", ")));

    const std::int64_t cf = codNumeric(cui).value_or(0);
    const bool guarantee = !p.procentgarantare.isZero();
    Capitolul1 result;
    TotaluriSomaj &t = result.totaluri;
    QHash<std::int64_t, int> rowOfCnp;
    for (const RandPlataSomaj &r : randuri) {
        if (!counted(r))
            continue;
        // With a zero guarantee rate each pay row falls in class 2, and fs1 and exempt1 stay 0.
        const int ta = !r.efunctionarpublic && guarantee ? 1 : 2;
        if (ta == 1) {
            t.fs1 += r.baza_somaj;
            // The comma keeps both updates under the one if. The exempt base later becomes the sca
            // deduction in calculeazaCapitolul2.
            if (r.tasca == 2)
                t.exempt1 += r.baza_somaj, ++t.ntasca;
        } else {
            t.fs2 += r.baza_somaj;
            if (r.tasca == 2)
                t.exempt2 += r.baza_somaj, ++t.ntasca;
        }
        // The totals are taken before the correction filter, so persons without a correction still
        // count although they get no row. ni counts pay rows: merging by CNP below does not lower
        // it.
        ++t.ni;
        t.tcid += r.somaj;
        const std::optional<std::int64_t> cnp = codNumeric(r.cnp);
        QString tipm;
        if (o.rectificativa) {
            // A person missing from the table gets a default correction with rectsomaj false:
            // counted in numarati, then skipped.
            const CorectieSomaj c = corectii.value(r.idpers);
            const bool deleted = c.rectsomaj && c.tipm == QLatin1String("S");
            if (!deleted)
                t.numarati.append({r.cnp.trimmed(), ta == 2});
            if (!c.rectsomaj)
                continue;
            tipm = c.tipm;
            if (deleted)
                --t.ni;
        }
        // the hours paid by the hour are worked hours, within the month's norm
        const int timp = o.gablen ? r.norma_somaj - r.oreinvoire : r.norma_somaj;
        const int normaLunii = r.orepezi * p.zilelucratoare;
        // Hourly-paid hours may fill the month up to its norm but not beyond, while timp itself is
        // never cut. With 8 hours over 21 days the norm is 168: 160 + 4 gives 164, 160 + 20 gives
        // 168, and 176 + 4 stays 176.
        const int hours = r.oreplora <= 0 || timp + r.oreplora <= normaLunii ? timp + std::max(r.oreplora, 0)
                                                                             : std::max(timp, normaLunii);
        // A later row of the same person is folded into the first, which keeps its contract type,
        // class and norm; hours are capped at that norm. The contribution is computed again from
        // the summed base instead of adding rounded parts: at 0.5 percent, 130 and 130 would give
        // 1 + 1, but 260 gives 1.
        if (o.asiguratUnic && cnp && rowOfCnp.contains(*cnp)) {
            RandCap1 &row = result.randuri[rowOfCnp.value(*cnp)];
            row.noel = std::min(row.noel + hours, row.nol);
            row.nos = std::max(0, row.nol - row.noel);
            row.bc += r.baza_somaj;
            row.cid = contributie(row.bc, p.procentsomajangajat);
            continue;
        }
        RandCap1 row;
        row.ln = luna;
        row.ad = anul;
        row.cf = cf;
        row.cnp = cnp;
        row.nume = r.nume + QLatin1Char(' ') + r.prenume;
        row.tc = contractType(r.orenorma, r.orepezi);
        row.nol = r.orepezi * p.zilelucratoare;
        row.noel = hours;
        row.nos = std::max(0, row.nol - hours);
        row.bc = r.baza_somaj;
        row.cid = r.somaj;
        row.nosst = r.zile_st * r.orepezi;
        row.nzsst = r.zile_st;
        // Multiplied in 64 bits before dividing, so precision is lost only past the ninth decimal:
        // 5 days at 600 over 21 days is 142.857142857, giving 143.
        row.sb = rotunjeste(Decimal(std::int64_t(r.zile_st) * p.salminim).divide(Decimal(p.zilelucratoare), 9));
        row.tasca = r.tasca;
        row.ta = ta;
        if (o.rectificativa) {
            row.rec = tipm;
            // Such a row goes out with its identity and contract type but zero hours and sums; a
            // "C" row whose contribution is already 0 keeps its figures. The totals were taken
            // earlier and do not change here.
            if (tipm == QLatin1String("S") || (tipm == QLatin1String("C") && row.cid != 0)) {
                row.nos = row.nol = row.noel = 0;
                row.bc = row.cid = 0;
                row.nosst = row.nzsst = 0;
                row.sb = 0;
            }
        }
        // The size before the append is the index of the row about to be added.
        if (cnp)
            rowOfCnp.insert(*cnp, int(result.randuri.size()));
        result.randuri.append(row);
    }
    for (const ContractSomaj &c : contracte) {
        // Only the rows depend on the mode; the contract contribution and ni are added below in
        // both. That contribution stays in tcidacc, apart from tcid.
        if (!o.rectificativa) {
            RandCap1 row;
            row.ln = luna;
            row.ad = anul;
            row.cf = cf;
            row.cnp = codNumeric(c.cnp);
            row.nume = c.nume + QLatin1Char(' ') + c.prenume;
            row.tc = c.tip == 1 ? QStringLiteral("99") : QStringLiteral("98");
            // Days fill both fields, so nos stays 0.
            row.nol = row.noel = c.zile;
            row.bc = c.baza;
            row.cid = c.somaj;
            row.tasca = 1;
            row.ta = 2;
            result.randuri.append(row);
        }
        t.tcidacc += c.somaj;
        ++t.ni;
    }
    return result;
}

// These names serve both as keys of the typed values and as column names in SQL, so they must
// match the cap2 columns exactly.
const QStringList &subventiiRecuperate()
{
    static const QStringList s = {"sub80rec", "sc80144rec", "sub85rec",  "sc85144rec", "sub58rec",
                                  "sub116rec", "red9394rec", "sub17arec", "sub17brec"};
    return s;
}

const QStringList &subventiiDeRestituit()
{
    static const QStringList s = {"sub80res", "sc80144res", "sub85res",  "sc85144res", "sub58res",
                                  "sub116res", "red9394res", "sub17ares", "sub17bres"};
    return s;
}

QVariantMap calculeazaCapitolul2(const Capitolul1 &capitol, const FirmaSomaj &f, const ParametriSomaj &p, bool rectificativa,
                                 const std::optional<SemnatarSomaj> &semnatar, const QVariantMap &subventii)
{
    const TotaluriSomaj &t = capitol.totaluri;
    QVariantMap v;
    v["den"] = numeAngajator(f.prefix, f.numefirma, f.sufix);
    const CodAngajator code = codAngajator(f.cui);
    v["cf"] = qlonglong(code.cf);
    v["cnpa"] = qlonglong(code.cnpa);
    v["caen"] = p.caen;
    v["tara"] = f.codtara;
    v["loc"] = f.localitate;
    v["str"] = f.strada;
    v["nra"] = f.nr;
    v["bl"] = f.bloc;
    v["sc"] = f.scara;
    v["et"] = f.etaj;
    v["ap"] = f.apartament;
    // Text that is not a number, or is empty, becomes "0", and leading zeros disappear.
    v["sect"] = QString::number(f.sector.trimmed().toInt());
    v["jud"] = f.judet;
    if (!f.telefon.trimmed().isEmpty())
        v["tel"] = f.telefon.trimmed();
    v["mail"] = f.email;
    v["cpost"] = f.codpostal;
    v["iban"] = f.c1;
    v["banca"] = f.b1;
    v["fs1"] = qlonglong(t.fs1);
    v["fs2"] = qlonglong(t.fs2);
    // A nonzero base never yields a zero contribution: 15 at 2 percent is 0.3, rounds to 0 and is
    // raised to 1.
    std::int64_t cad1 = contributie(t.fs1, p.procentsomajangajator);
    if (t.fs1 != 0 && cad1 == 0)
        cad1 = 1;
    // The two rates are added before the single rounding: 1030 at 2.25 percent is 23.175, so 23,
    // where rounding 20.6 and 2.575 apart would give 24.
    std::int64_t cad2 = contributie(t.fs2, p.procentsomajangajator + p.procentgarantare);
    if (t.fs2 != 0 && cad2 == 0)
        cad2 = 1;
    v["cad1"] = qlonglong(cad1);
    v["cad2"] = qlonglong(cad2);
    v["tcad"] = qlonglong(cad1 + cad2);
    v["tcid"] = qlonglong(t.tcid);
    QSet<QString> all, classTwo;
    if (rectificativa) {
        // The rows hold only corrected persons in this mode, so the heads come from numarati
        // instead. The sets count a CNP once however many pay rows it has, and one class 2 row is
        // enough for classTwo.
        for (const auto &[cnp, two] : t.numarati) {
            all.insert(cnp);
            if (two)
                classTwo.insert(cnp);
        }
    } else {
        for (const RandCap1 &r : capitol.randuri) {
            // Contracts and rows without a contract type are not employees for na and nta, though
            // they remain in ni.
            if (r.tc.isEmpty() || r.tc == QLatin1String("98") || r.tc == QLatin1String("99"))
                continue;
            const QString key = r.cnp ? QString::number(*r.cnp) : QString();
            all.insert(key);
            if (r.ta == 2)
                classTwo.insert(key);
        }
    }
    v["ni"] = t.ni;
    v["na"] = int(all.size());
    v["nta"] = int(classTwo.size());
    if (semnatar) {
        v["numea"] = semnatar->nume;
        v["prea"] = semnatar->prenume;
        v["functa"] = semnatar->functia;
    }
    v["rec"] = rectificativa ? QStringLiteral("M") : QStringLiteral(" ");
    std::int64_t ssrr = 0, refund = 0;
    for (const QString &c : subventiiRecuperate())
        ssrr += subventii.value(c).toLongLong();
    for (const QString &c : subventiiDeRestituit())
        refund += subventii.value(c).toLongLong();
    // The exemption uses the employer's rate alone for both classes and has no minimum of 1.
    const std::int64_t sca = contributie(t.exempt1, p.procentsomajangajator) + contributie(t.exempt2, p.procentsomajangajator);
    // Contributions 500, exemption 100 and subsidies 150 leave 250 to pay and ri 0. With subsidies
    // 450 the balance is -50: rp is 0 and ri takes the typed refund columns, not the 50. A balance
    // of exactly 0 goes the same way.
    const std::int64_t x = cad1 + cad2 - sca - ssrr;
    v["ssrr"] = qlonglong(ssrr);
    v["rp"] = qlonglong(x > 0 ? x : 0);
    v["ri"] = qlonglong(x > 0 ? 0 : refund);
    v["sca"] = qlonglong(sca);
    v["ntasca"] = t.ntasca;
    v["tcidacc"] = qlonglong(t.tcidacc);
    return v;
}

} // namespace zv::declarations
