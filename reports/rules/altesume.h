#pragma once

// The other sums of universities (hourly pay, cumul, I.D.D.): the amount of a line, the grid
// positions, the statement's hourly rate, the statements' texts, and the writing of a line with
// the person's monthly total of its kind in the pay row, in one transaction.

#include <decimal.h>

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>
#include <stdexcept>

class Tdm;

namespace zv::core {
class Company;
}

namespace zv::reports {

/// The kinds of other sums, as `cumulsialtele.tip` stores them.
enum class FelAlteSume { PlataCuOra = 0, Cumul = 1, Idd = 2 };

/// The whole part of `v`, plus one when what is left is more than one half (2.5 gives 2).
qint64 Rotunjeste(const zv::rtl::Decimal &v);

/// The grid position's stored name ("PROFESOR", ..., empty for another position) and divisor of
/// the hourly computation (28, 36 or 44; 28 for another position).
QString DenumireTreapta(int idgrila);
int DivizorGrila(int idgrila);

/// Hourly pay and I.D.D.: base x (2 x course hours + seminar hours) / the position's divisor,
/// rounded; divided by 1.15 (and rounded again) with `cu115`.
qint64 SumaPeOra(const zv::rtl::Decimal &baza, const zv::rtl::Decimal &ore, const zv::rtl::Decimal &oreSeminar, int idgrila,
                 bool cu115);
/// Cumul: hours x (substituted salary x percent / 100) / (working days x hours a day, 1 when 0),
/// rounded.
qint64 SumaCumul(const zv::rtl::Decimal &ore, const zv::rtl::Decimal &salariu, const zv::rtl::Decimal &procent,
                 int zileLucratoare, int orePeZi);

/// The statement's "Lei/ora": incadrare / orenorma (/ 1.15 with `cu115`) as "%6.2f"; empty when
/// `orenorma` is 0.
QString TarifOrar(const zv::rtl::Decimal &incadrare, int orenorma, bool cu115);

/// The title of the hourly-pay or I.D.D. statement.
QString TitluStatPartial(FelAlteSume fel);

/// One line of other sums as the entry form edits it (`id` 0 for a new one).
struct LinieAlteSume {
    qint64 id = 0;
    int idpers = 0;
    FelAlteSume fel = FelAlteSume::PlataCuOra;
    int idgrila = 1;
    zv::rtl::Decimal ore, oreSeminar;
    qint64 bazaCalcul = 0;
    bool cu115 = false;
    qint64 suma = 0;
    std::optional<int> idsectie;
    QString denumireTreapta; ///< as stored (what the lines' grid shows)
};

/// The person's lines of `fel` in the company's work month, in the order they were added.
QList<LinieAlteSume> LiniiAlteSume(const zv::core::Company &c, int idpers, FelAlteSume fel);

/// What the cumul of a person is computed from: the person's own hours a day, the substituted
/// function's salary and the percent granted.
struct DateCumul {
    int orePeZi = 0;
    zv::rtl::Decimal salariu, procent;
};
std::optional<DateCumul> DateCumulPersoana(const zv::core::Company &c, int idpers);

/// The person's total of `fel` in the company's work month, whole lei (0 without a line).
qint64 TotalAlteSume(const zv::core::Company &c, int idpers, FelAlteSume fel);
/// Writes the total into the pay row's column of the kind (`sumaplora`, `sumacumul`,
/// `sumamasterat`), and for hourly pay the lines' hours into `oreplora`; nothing when the person
/// has no pay row.
void ScrieTotalAlteSume(const zv::core::Company &c, int idpers, FelAlteSume fel);
/// Saves the line (inserted in the work month, or updated by its id) with its position's name and
/// the person's new total, in one transaction; returns the line's id. A line changed is written
/// only in what differs from `citita` (the line as the clerk read it), while the row still holds
/// it; one another session changed so or deleted meanwhile is refused (`LinieModificataError`,
/// nothing written). Two clerks' saves and deletions of one person's lines run one after the
/// other, so that the total counts every line.
qint64 SalveazaLinieAlteSume(const zv::core::Company &c, const LinieAlteSume &linie,
                             const std::optional<LinieAlteSume> &citita = std::nullopt);
/// Deletes the line and writes the person's new total, in one transaction.
void StergeLinieAlteSume(const zv::core::Company &c, qint64 id, int idpers, FelAlteSume fel);
/// A line's save refused: another session changed or deleted it meanwhile.
class LinieModificataError : public std::runtime_error {
public:
    LinieModificataError()
        : std::runtime_error("Linia a fost modificata sau stearsa de alt utilizator dupa ce ati deschis-o: nu s-a salvat nimic. "
                             "Deschideti fereastra din nou.")
    {
    }
};
/// The base of the person's earliest line (any month, any kind) of grid position `idgrila`.
std::optional<qint64> BazaPropusa(const zv::core::Company &c, int idpers, int idgrila);

/// The statement of one section (`:idsectie`) and the summaries of the month, as the reports
/// read them (`:luna`, `:anul`, `:tip`, the summary's `:punct`, -1 for all).
QString StatPartialSql(Tdm &dm);
QString CentralizatorPartialSql(Tdm &dm);

} // namespace zv::reports
