#pragma once

// Social aid: the month's amounts of the beneficiaries after the payment percentage, the
// payment statement's rows, its period line and the block under it.

#include <decimal.h>

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace zv::core {
class Company;
}

namespace zv::imports {

/// The amount after the percentage: the whole part of suma x procent / 100 + 0.5 (a half up for
/// amounts that are not negative); an empty amount or percentage counts as 0.
qlonglong SumaRecalculata(const std::optional<zv::rtl::Decimal> &suma, const std::optional<zv::rtl::Decimal> &procent);

/// Sets `suma_calc` of every beneficiary's statement row of the work month from its amount due
/// and `procent` (heating aid and differences kept), in one transaction; beneficiaries without a
/// row that month are skipped. The rows written.
int RecalculeazaStatSocial(const zv::core::Company &c, const std::optional<zv::rtl::Decimal> &procent);

/// "PENTRU LUNA <MONTH>  <year>".
QString PerioadaStatSocial(const QString &numeLuna, int anul);

/// A signatory of the statement: the employee's function and name (nullopt: no longer in the
/// personnel file).
struct SemnatarSocial {
    QString functia, nume, prenume;
};
/// The four lines under the statement (`certifica`, then three). With no month text, the
/// signatories: each takes 90 div n characters of lines 2 to 4 (its function, "Intocmit" for the
/// last; its name; as many dots as the name has characters), cut or padded with blanks; the first
/// line stays blank. With a text, its first three line-feed-ended lines go to lines 1 to 3 and
/// what remains up to the next line feed to line 4 (a CR before a line feed stays).
std::array<QString, 4> SubsolStatSocial(const QString &text, const QList<std::optional<SemnatarSocial>> &semnatari);

/// One row of the statement as the server computes it.
struct RandStatSocial {
    QString nume, prenume, serie, numar, cnp;
    zv::rtl::Decimal suma, sumaCalc, incalzire, diferente, sanatate, impozit, restplata;
};
/// The statement's rows of the work month, in the server's order.
QList<RandStatSocial> RanduriStatSocial(const zv::core::Company &c);

/// The read of a beneficiary's dependants (parameter :idpers), by name.
QString SqlCoasiguratiSociali(const zv::core::Company &c);

} // namespace zv::imports
