#pragma once

// The month's average number of employees from the attendance sheets: every person counts on each
// day with his part-time weight; a rest day or holiday counts when the last day before it that is
// none (across months and years) was worked, on rest leave or on paid leave.

#include <decimal.h>

#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace zv::core {
class Company;
}

namespace zv::budget {

using zv::rtl::Decimal;

/// One attendance sheet of a month: the person, the sheet's section and each day's code.
struct FoaiePrezenta {
    qint64 idpers = 0;
    qint64 idsect = 0;
    std::array<QString, 31> coduri;
};

/// The days of a month, February 29 long when the year is divisible by 4.
int ZileLuna(int an, int luna);
/// A person's weight: contract hours over normal hours a day; a person without normal hours counts
/// as full time.
Decimal PonderePersoana(const std::optional<Decimal> &orepezi, const std::optional<Decimal> &orenormale);

/// The codes of a person's sheet of a month (the first one found, in any section), none without a sheet.
using CautaFoaie = std::function<std::optional<std::array<QString, 31>>(qint64 idpers, int an, int luna)>;

struct NumarMediu {
    std::array<Decimal, 31> peZi{};   ///< index 0 = day 1
    Decimal total;
    Decimal medie;                    ///< the average rounded to three decimals
    QString text;                     ///< "%8.3f"
};
/// The sheets of persons without a weight (no longer in the personnel file) are skipped.
NumarMediu CalculeazaNumarMediu(int an, int luna, const QList<FoaiePrezenta> &foi, const QHash<qint64, Decimal> &ponderi,
                                const CautaFoaie &cauta);

/// The month's sheets of the sections (`tolvina`: of the persons now in the sections, whatever the
/// sheet's section), the persons' weights and the look-back over the company's sheets.
QList<FoaiePrezenta> CitesteFoiPrezenta(const zv::core::Company &company, const QList<qint64> &sectii, bool tolvina);
QHash<qint64, Decimal> CitestePonderi(const zv::core::Company &company);
CautaFoaie CautaFoaieInBaza(const zv::core::Company &company);
/// Stores the month's average in `parametri.nr_mediu`.
void ScrieNumarMediu(const zv::core::Company &company, const Decimal &nrMediu);
/// A typed average: the number, or none (the message then asks for a number and 0 is stored).
std::optional<Decimal> CitesteNumarTastat(const QString &text);
QString MesajNumarInvalid();   ///< "Introduceti o valoare numerica!!!"
/// Why no average is computed when the checked sections have no attendance sheet for the month:
/// where the count is taken from and where those sheets are filled.
QString MesajFaraFoiPrezenta();

} // namespace zv::budget
