#pragma once

// What the sick-leave pay sheet reads: its statement and, per line, the deductions that fall on
// the sick-leave pay.

#include <decimal.h>

#include <QHash>
#include <QString>
#include <QVariant>

class Tdm;

namespace zv::core {
class Company;
}

namespace zv::reports {

/// The sheet's statement: the rows of the month's sick-leave function (of every leave, or only of
/// the leave paid from insurance) joined with their section and with the figures the deductions
/// are computed from; `:luna`, `:anul`.
QString StatMedicaleSql(Tdm &dm, bool doarAsigurari);

/// The figures of one line that its deductions are computed from (each empty or an exact amount).
struct BazaRetineriMedicale {
    int idpers = 0;
    QVariant restplata, tarifar, salbaza, brut, salariul13net;
    int orecumul = 0;
};

/// The part of each deduction type of the person that falls on the sick-leave pay, by type id
/// (`calcul_retineri` with every argument bound).
QHash<int, zv::rtl::Decimal> RetineriMedicale(const zv::core::Company &c, const BazaRetineriMedicale &b);

} // namespace zv::reports
