/*
 * Computes the figures of a month opening purely from the values passed in. For one person,
 * zileContributie counts and limits the days, and bazaDupaInchidere takes that count and rolls the
 * bases forward with the help of the child-raising, cap and slot functions. The hours per day and
 * the working days serve as divisors and are not checked here, so the caller must make sure they
 * are not 0. The rest gives the seniority band, norm hours, advance days and statutory values.
 */
#include "inchidereluna.h"

#include <rotunjire.h>

#include <QDate>

#include <algorithm>

namespace zv::monthend {

qint64 intreg(const std::optional<Decimal> &value)
{
    return value ? value->round(0, zv::rtl::RoundingMode::HalfEven).mantissa() : 0;
}

qint64 rotunjit(const Decimal &dividend, const Decimal &divisor)
{
    return zv::core::roundHalfAwayFromZero(dividend, divisor).mantissa();
}

Luna lunaUrmatoare(Luna l)
{
    return l.luna >= 12 ? Luna{1, l.anul + 1} : Luna{l.luna + 1, l.anul};
}

qint64 zileDinRand(const ZileLuna &z, const Decimal &orepezi)
{
    // Both kinds of hours are added before the division, so they are rounded once: 60 and 44 hours
    // at 8 a day give 13 days, where separate rounding would give 8 + 6 = 14.
    return rotunjit(Decimal(z.orelucrate + z.oreInvoireRetribuite), orepezi) + z.zileco + z.zilecmu + z.zilecmbfunass +
           z.zilecmfambp + z.zilecmriscu + z.zlp + z.zileSt + z.zileCrestereCopil;
}

qint64 zileContributie(const RezultatLuna &r, const std::optional<ZileLuna> &altaSchema, int zileLucratoare)
{
    qint64 d = zileDinRand(r.zile, r.orepezi);
    // The second schema's hours are divided by the first row's hours per day. The limit applies to
    // the sum: 15 + 10 days in a month of 21 count as 21.
    if (altaSchema)
        d += zileDinRand(*altaSchema, r.orepezi);
    return std::min<qint64>(d, zileLucratoare);
}

qint64 sumaCrestereCopil(qint64 zile, const LunaInchisa &l)
{
    return rotunjit(Decimal(zile) * l.salminim, Decimal(l.zileLucratoare));
}

bool pestePlafon(qint64 salbrut, qint64 stimulente, const LunaInchisa &l)
{
    // The daily income is truncated before the comparison. With W = 21 and M = 540 the cap is
    // 6480: an income of 6488 gives 308 a day, 6468 a month, not over; 6489 gives 309 and is over.
    const qint64 zilnic = (salbrut + stimulente) / l.zileLucratoare;
    return Decimal(zilnic) * Decimal(l.zileLucratoare) > Decimal(12) * l.salminim;
}

qint64 bazaPlafonata(qint64 zile, const LunaInchisa &l)
{
    return rotunjit(Decimal(zile) * Decimal(12) * l.salminim, Decimal(l.zileLucratoare));
}

int slotLunii(const BazaCalcul &b, Luna luna)
{
    for (int i = 0; i < 12; ++i)
        if (b.luna[size_t(i)] == luna.luna && b.anul[size_t(i)] == luna.anul)
            return i;
    return -1;
}

BazaCalcul bazaDupaInchidere(const BazaCalcul &b, const RezultatLuna &r, qint64 zile, const LunaInchisa &l)
{
    BazaCalcul n = b;
    const qint64 c = sumaCrestereCopil(r.zile.zileCrestereCopil, l);
    const bool plafon = pestePlafon(r.salbrut, r.stimulente, l);
    const int slot = slotLunii(b, l.luna);
    // A month already in the window is rewritten in its own slot, so closing it again neither
    // counts it twice nor pushes out the oldest month.
    if (slot >= 0) {
        const size_t s = size_t(slot);
        const qint64 baza = plafon ? bazaPlafonata(zile, l) : r.salbrut;
        n.bazacm[s] = baza + c + r.stimulente;
        n.zl[s] = l.zileLucratoare;
        n.zc[s] = zile;
        // The month's holiday slot, when the window still holds it; nothing shifts.
        if (slot < 3) {
            n.bazaco[s] = r.bazaco;
            n.zco[s] = l.zileLucratoare;
        }
        return n;
    }
    // Reads from b and writes to n, so no slot is copied after being overwritten; the oldest
    // month, in slot 11, drops out.
    for (size_t s = 11; s >= 1; --s) {
        n.bazacm[s] = b.bazacm[s - 1];
        n.luna[s] = b.luna[s - 1];
        n.anul[s] = b.anul[s - 1];
        n.zc[s] = b.zc[s - 1];
        n.zl[s] = b.zl[s - 1];
    }
    n.bazacm[0] = r.salbrut + c + r.stimulente;
    if (r.zile.zileSt != 0 && !r.csSt)
        n.bazacm[0] += rotunjit(Decimal(r.zile.zileSt) * l.salminim, Decimal(l.zileLucratoare));
    n.zl[0] = l.zileLucratoare;
    n.zc[0] = zile;
    // Replaces the whole sum built above, so it must come after the additions. With 0 days the
    // capped base would be 0, hence the sum is kept then.
    if (zile != 0 && plafon)
        n.bazacm[0] = bazaPlafonata(zile, l);
    n.luna[0] = l.luna.luna;
    n.anul[0] = l.luna.anul;
    n.bazaco = {r.bazaco, b.bazaco[0], b.bazaco[1]};
    n.zco = {qint64(l.zileLucratoare), b.zco[0], b.zco[1]};
    return n;
}

int procentVechime(const QList<TreaptaVechime> &trepte, int ani)
{
    for (const TreaptaVechime &t : trepte)
        if (t.dela <= ani && ani < t.panala)
            return t.procent;
    return 0;
}

qint64 oreNorma(const Decimal &orepezi, int zileLucratoare)
{
    return rotunjit(orepezi * Decimal(zileLucratoare), Decimal(1));
}

int zileAvans(Luna l)
{
    // The month must be 1 to 12: an invalid QDate has weekday 0 and would be counted. A month
    // starting on Monday gives 11 days, one starting on Saturday 10.
    int n = 0;
    for (int d = 1; d <= 15; ++d)
        if (QDate(l.anul, l.luna, d).dayOfWeek() <= 5)
            ++n;
    return n;
}

namespace {

Decimal cifraNoua(const zv::core::CifreLege &cifre, const char *regula, const char *cod, Luna noua, const Decimal &inchis)
{
    // The closing month's value survives in two cases: the rule does not hold for the new month,
    // or it holds but no figure is found.
    if (!cifre.regula(QString::fromLatin1(regula), noua.anul, noua.luna))
        return inchis;
    return cifre.cifra(QString::fromLatin1(cod), noua.anul, noua.luna).value_or(inchis);
}

} // namespace

Decimal salMinimNou(const zv::core::CifreLege &cifre, Luna noua, const Decimal &inchis)
{
    return cifraNoua(cifre, "deschidere_salminim_lege", "salminim", noua, inchis);
}

Decimal salMediuNou(const zv::core::CifreLege &cifre, Luna noua, const Decimal &inchis)
{
    return cifraNoua(cifre, "deschidere_salmediu_lege", "salmediu", noua, inchis);
}

Decimal procentCassAngajatNou(const zv::core::CifreLege &cifre, Luna noua, const Decimal &inchis)
{
    return cifraNoua(cifre, "deschidere_cass_lege", "procentcassangajat", noua, inchis);
}

} // namespace zv::monthend
