#pragma once

// The numbers of the month opening, as plain functions: the days with contributions and the
// sick-leave and holiday bases rolled forward with the closed month, the seniority advance and its
// bonus band, the days of the advance and the statutory values of the new month.
//
// Amounts are whole lei (the pay rows and bases hold whole numbers); the minimum wage and the hours
// per day are exact decimals.

#include <cifrelege.h>
#include <decimal.h>

#include <QList>

#include <array>
#include <optional>

namespace zv::monthend {

using zv::rtl::Decimal;

/// A stored number read as a whole number: the nearest one, a half to the even neighbour
/// (1500.5 -> 1500, 1501.5 -> 1502); an empty value is 0.
qint64 intreg(const std::optional<Decimal> &value);

/// int(x + 0.5) of a non-negative quotient, exactly.
qint64 rotunjit(const Decimal &dividend, const Decimal &divisor);

/// The month after `luna`/`anul` (December opens January of the next year).
struct Luna {
    int luna = 1;
    int anul = 2009;
    friend bool operator==(const Luna &, const Luna &) = default;
};
Luna lunaUrmatoare(Luna l);

/// What the month's pay results say of one person's days (the whole numbers of a result row).
struct ZileLuna {
    qint64 orelucrate = 0;
    qint64 oreInvoireRetribuite = 0;
    qint64 zileco = 0, zilecmu = 0, zilecmbfunass = 0, zilecmfambp = 0, zilecmriscu = 0;
    qint64 zlp = 0, zileSt = 0, zileCrestereCopil = 0;
};

/// The days of one row: the hours over the hours per day, rounded, plus the day counts.
/// `orepezi` must not be 0.
qint64 zileDinRand(const ZileLuna &z, const Decimal &orepezi);

/// The closed month's result row of a person, as the bases read it.
struct RezultatLuna {
    ZileLuna zile;
    Decimal orepezi;
    bool csSt = false;
    qint64 salbrut = 0;
    qint64 stimulente = 0;
    qint64 bazaco = 0;
};

/// The calculation bases of one person: slot 0 is the most recently closed month.
struct BazaCalcul {
    std::array<int, 12> luna{}, anul{};
    std::array<qint64, 12> bazacm{}, zc{}, zl{};
    std::array<qint64, 3> bazaco{}, zco{};
    friend bool operator==(const BazaCalcul &, const BazaCalcul &) = default;
};

/// The closing month's figures the bases take: working days W (never 0) and minimum wage M.
struct LunaInchisa {
    Luna luna;
    int zileLucratoare = 21;
    Decimal salminim = Decimal(540);
};

/// D: the days with contributions, from the row and (one month only) the person's row in the
/// second company schema, limited to W.
qint64 zileContributie(const RezultatLuna &r, const std::optional<ZileLuna> &altaSchema, int zileLucratoare);

/// C: the child-raising amount, int(days x M / W + 0.5).
qint64 sumaCrestereCopil(qint64 zile, const LunaInchisa &l);

/// Whether the daily income (gross plus incentives, integer-divided by W) is over the cap 12 M / W.
bool pestePlafon(qint64 salbrut, qint64 stimulente, const LunaInchisa &l);

/// The capped base of D days: int(D x 12 M / W + 0.5).
qint64 bazaPlafonata(qint64 zile, const LunaInchisa &l);

/// The slot of the sick-leave window that holds `luna` (0 to 11), -1 when none does.
int slotLunii(const BazaCalcul &b, Luna luna);

/// The bases after the closing month: its slot rewritten when the window holds it, else the
/// window shifted by one with the month in slot 0; the holiday window shifted only when the month
/// is new to the window.
BazaCalcul bazaDupaInchidere(const BazaCalcul &b, const RezultatLuna &r, qint64 zile, const LunaInchisa &l);

/// A seniority band: the years from `dela` up to, not including, `panala`.
struct TreaptaVechime {
    int dela = 0;
    int panala = 0;
    int procent = 0;
};
/// The percentage of the first band holding `ani`, 0 when none does.
int procentVechime(const QList<TreaptaVechime> &trepte, int ani);

/// The norm hours of the new month: int(orepezi x W + 0.5).
qint64 oreNorma(const Decimal &orepezi, int zileLucratoare);

/// The days 1 to 15 of the month that fall from Monday to Friday.
int zileAvans(Luna l);

/// The new month's minimum wage, average wage and employee health rate: the law's figure of the
/// month (`salminim`, `salmediu`, `procentcassangajat`) in the months where the opening writes it
/// (`deschidere_salminim_lege`, `deschidere_salmediu_lege`, `deschidere_cass_lege`), the closing
/// month's value otherwise.
Decimal salMinimNou(const zv::core::CifreLege &cifre, Luna noua, const Decimal &inchis);
Decimal salMediuNou(const zv::core::CifreLege &cifre, Luna noua, const Decimal &inchis);
Decimal procentCassAngajatNou(const zv::core::CifreLege &cifre, Luna noua, const Decimal &inchis);

} // namespace zv::monthend
