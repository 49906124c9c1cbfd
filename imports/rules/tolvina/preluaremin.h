#pragma once

// The piece-work results of the time-clock variant, taken from the outside registration's
// dBase file "min.dbf" into the work month's pay rows: the piece-work and time-work minutes, the
// break minutes, the yield (from the file, or computed from the attendance sheet) and the yield
// bonus.

#include <cifrelege.h>
#include <decimal.h>

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zv::core {
class Company;
}

namespace zv::imports {

/// One record of min.dbf.
struct InregistrareMin {
    QString marca;
    zv::rtl::Decimal minAcord, minRegie, randament;
    qlonglong valminac = 0, minNorm = 0;
};

/// The records of the work month of the file `min.dbf` in `folder` (its name found whatever its
/// letter case), in file order. Throws std::runtime_error "Nu gasesc min.dbf!" when the file
/// cannot be read, and a Romanian message when it has no `luna` or `anul` field (the month
/// could not be told apart: nothing is taken).
QList<InregistrareMin> CitesteMinDbf(const QString &folder, int luna, int anul);

/// Rounded as the piece-work rules round: 0.5 added, the fraction dropped toward zero.
qlonglong RotunjireAcord(const zv::rtl::Decimal &value);

/// The yield bonus on the amount `s` for the yield `y` of the file: 10 % above the threshold
/// (strictly; doubled for `dublu`), by tiers 80/90/100 (the pre-school norm's own factors when
/// `normaprescolar` is 1) in the months of the law's rule `bonus_randament_trepte` (from
/// September 2010).
qlonglong BonusRandament(const zv::core::CifreLege &cifre, qlonglong s, const zv::rtl::Decimal &y, int luna, int anul,
                         const zv::rtl::Decimal &prag, bool dublu, int normaprescolar);

/// What the computation needs of an employee.
struct DateAcord {
    zv::rtl::Decimal orelucrate, orelucrateRegie, orepezi;
    qlonglong salbaza = 0;
    bool bonusDublu = false;
    int normaprescolar = 0;
    /// The attendance sheet's hours worked plus unpaid overtime; none without a sheet row.
    std::optional<zv::rtl::Decimal> orePrezenta;
    zv::rtl::Decimal randamentAnterior;
};
/// The pay row's new values for one record.
struct RezultatAcord {
    zv::rtl::Decimal minAcord, minRegie, randament;
    qlonglong minPauza = 0, bonus = 0, sumagarda1 = 0, valMinAcord = 0;
};
/// One record's values; `orepezi` must not be 0.
RezultatAcord CalculeazaAcord(const zv::core::CifreLege &cifre, const InregistrareMin &r, const DateAcord &d, int zileLucratoare,
                              const zv::rtl::Decimal &prag, int luna, int anul, bool calculRandament);

/// What an import did.
struct RezultatPreluareMin {
    int scrise = 0;
    /// The employees skipped because their hours a day are 0 (by name).
    QStringList faraOrePeZi;
};
/// Writes the records into the work month's pay rows in one transaction; records without an
/// employee (register numbers compared ignoring case) or without a pay row of the month are
/// skipped. Throws std::runtime_error "Trebuie sa stabiliti mai intai norma lunii!" when the
/// month has no working days (nothing written).
RezultatPreluareMin PreiaMin(const zv::core::Company &c, const QList<InregistrareMin> &records, bool calculRandament);

} // namespace zv::imports
