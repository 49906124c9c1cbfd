/*
 * Turns rows already read into one employee's annual sheet, and holds the date and rounding rules
 * for months and tax; nothing here touches the database or keeps state between calls.
 * GenereazaFisa is the centre: it rounds each pay amount through leiIntregi, composes the address
 * and works out each dependant's months through luniIntretinere. The activity months and the
 * monthly tax are separate calculations that it does not use.
 */
#include "fisafiscala.h"

namespace zv::taxsheets {

using zv::rtl::Decimal;
using zv::rtl::RoundingMode;

namespace {

/// The whole part of a decimal, toward zero.
qint64 parteIntreaga(const Decimal &d)
{
    // Each division drops one decimal digit, and integer division truncates toward zero, so -15.50
    // (mantissa -1550, scale 2) gives -155, then -15.
    qint64 m = d.mantissa();
    for (int i = 0; i < d.scale(); ++i)
        m /= 10;
    return m;
}

bool inAnul(const QDate &d, int anul) { return d.isValid() && d.year() == anul; }

} // namespace

qint64 leiIntregi(const std::optional<Decimal> &suma)
{
    if (!suma)
        return 0;
    // The rounding has to come first: parteIntreaga alone would turn 1235.50 into 1235 instead of
    // 1236.
    return parteIntreaga(suma->round(0, RoundingMode::HalfEven));
}

QString adresaSalariat(const PersoanaFisa &p)
{
    return p.judet + QStringLiteral(", ") + p.localitate + QStringLiteral(", str ") + p.strada + QStringLiteral(", nr ") +
           p.nr + QStringLiteral(", bl ") + p.bloc + QStringLiteral(", sc ") + p.scara + QStringLiteral(", et ") + p.etaj +
           QStringLiteral(", ap ") + p.ap + QStringLiteral(", cod ") + p.codpostal + QStringLiteral(" ") + p.telefon +
           QStringLiteral("  ") + p.email;
}

std::array<bool, 12> luniIntretinere(const Coasigurat &c, const QDate &angajare, const QDate &plecare, int anul)
{
    std::array<bool, 12> luni{};
    int prima = 1;
    // The hire date counts only when the dependant has no start date of its own, and the leave
    // date only when there is no stop date.
    if (c.startintretinere.isValid())
        prima = c.startintretinere.year() == anul ? c.startintretinere.month() : 1;
    else if (inAnul(angajare, anul))
        prima = angajare.month();
    int ultima = 12;
    if (!c.stopintretinere.isValid()) {
        // the leave month whatever its year
        ultima = plecare.isValid() ? plecare.month() : 12;
    } else {
        if (c.stopintretinere.year() < anul)
            return luni;
        ultima = c.stopintretinere.year() == anul ? c.stopintretinere.month() : 12;
    }
    // Both ends are included; when the first month falls after the last, the loop does not run and
    // no month is marked.
    for (int m = prima; m <= ultima; ++m)
        luni[size_t(m - 1)] = true;
    return luni;
}

std::optional<FisaFiscala> GenereazaFisa(const PersoanaFisa &p, const std::vector<Coasigurat> &intretinuti,
                                         const LuniSalarizare &luni, int anul)
{
    if (!p.sedepuneff)
        return std::nullopt;
    FisaFiscala f;
    f.tip = p.arefunctiedebaza ? 1 : 2;
    f.cod = p.cnp.trimmed();
    f.denumire = p.nume + QStringLiteral(" ") + p.prenume;
    f.adresa = adresaSalariat(p);
    for (size_t m = 0; m < 12; ++m) {
        if (!luni[m])
            continue;
        // The five amounts keep the same order in the pay row, the month and the totals, so one
        // index serves all three. Totals add rounded values: two months of 100.50 give 100 + 100 =
        // 200, not 201.
        std::array<qint64, 5> s{};
        for (size_t k = 0; k < 5; ++k) {
            s[k] = leiIntregi(luni[m]->sume[k]);
            f.total[k] += s[k];
        }
        f.luni[m] = s;
    }
    for (const Coasigurat &c : intretinuti)
        f.intretinuti.push_back({c.cnp, luniIntretinere(c, p.dataangajarii, p.dataplecarii, anul)});
    if (p.arefunctiedebaza) {
        if (inAnul(p.dataangajarii, anul))
            f.dataAngaj = p.dataangajarii;
        if (inAnul(p.dataplecarii, anul))
            f.dataIncet = p.dataplecarii;
    } else {
        for (size_t i = 0; i < 7; ++i)
            f.tv[i] = int(i) + 1 == p.tipvenitff2 ? QStringLiteral("X") : QString(QLatin1String(""));
    }
    return f;
}

std::array<bool, 12> luniActive(const QDate &angajare, const QDate &plecare, int anul)
{
    // an empty date counts as 30 December 1899
    int hy = angajare.isValid() ? angajare.year() : 1899, hm = angajare.isValid() ? angajare.month() : 12;
    int ly = plecare.isValid() ? plecare.year() : 1899, lm = plecare.isValid() ? plecare.month() : 12;
    std::array<bool, 12> activ{};
    if (hy > anul)
        return activ; // not yet hired in the year
    if (ly > anul) {
        // still employed at the end of the year
        lm = 12;
        ly = anul;
    }
    for (int m = 1; m < hm; ++m)
        activ[size_t(m - 1)] = hy < anul;
    for (int m = hm; m <= lm; ++m)
        activ[size_t(m - 1)] = true;
    // This loop must run last, because it also overwrites. With a hire in October 2020 and a leave
    // in August 2024, for 2024 the first loop marks January to September, the second marks
    // nothing, and this one clears September to December.
    for (int m = lm + 1; m <= 12; ++m)
        activ[size_t(m - 1)] = ly < anul;
    return activ;
}

std::array<bool, 12> luniInAfaraActivitatii(const QDate &angajare, const QDate &plecare, int anul)
{
    std::array<bool, 12> afara{};
    // The two bounds work independently: a hire in March and a leave in October of the year give
    // January, February, November and December.
    for (int m = 1; m <= 12; ++m)
        afara[size_t(m - 1)] = (inAnul(angajare, anul) && m < angajare.month()) || (inAnul(plecare, anul) && m > plecare.month());
    return afara;
}

qint64 impozitLunar(qint64 baza, const Decimal &procent)
{
    const Decimal v = Decimal(static_cast<long long>(baza)) * procent * Decimal::fromString(u"0.01") + Decimal::fromString(u"0.5");
    return parteIntreaga(v);
}

} // namespace zv::taxsheets
