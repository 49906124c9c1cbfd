#pragma once

// The month's payroll and the year's monthly figures written for outside programs: the text
// files "salarizare.txt" (the columns chosen in the catalogue Data/export.ini) and
// "salarizare_cumulat.txt" (fixed columns, one group a month). Windows-1250 text, CR LF after
// every line, ";" after every cell; numbers with a decimal point, dates "d/m/yyyy". Each file is
// written to a temporary file in the target folder and put in place of the old one once whole.

#include <decimal.h>

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class IniFile;

namespace zv::core {
class Company;
}
namespace zv::db {
class PgResult;
}

namespace zv::imports {

/// The highest catalogue key looked at ("c1" to "c256").
constexpr int kMaxCampuri = 256;

/// The choice of the payroll export, as the catalogue holds it.
struct CatalogExport {
    struct Coloana {
        QString nume;  // the row source's column (section Configurari)
        QString titlu; // the header's caption (section Denumiri)
    };
    /// The chosen entries with a column name, by key number.
    QList<Coloana> alese;
    bool plecati = false, sporuri = false, retineri = false, cont = false;
};
/// The chosen columns and options of the catalogue: an entry counts when its Valori value is
/// exactly "1" and its Configurari name is not empty.
CatalogExport CitesteCatalog(const IniFile &ini);

/// The header line of the payroll export, without its line end, for the chosen entries and the
/// bonus and deduction types' names.
QString AntetExport(const CatalogExport &catalog, const QStringList &sporuri, const QStringList &retineri);

/// The cells of the bonus (3 cells a type) or deduction (2) group of a line: for each type, the
/// values of the first row whose name (its first item) equals the type's ignoring case, or
/// empty cells.
QString CeluleGrup(const QList<QStringList> &rows, const QStringList &types, int cells);

/// The parts of a person's address.
struct PartiAdresa {
    QString strada, nr, bloc, scara, etaj, ap, sector, codpostal;
};
/// "Str. <strada>" followed by the parts that are not empty, as stored; the sector only when it
/// reads as a whole number above 0 once trimmed. A sector that is no whole number throws
/// std::invalid_argument with a Romanian message.
QString Adresa(const PartiAdresa &p);

/// A database value as the export files write it: empty for null; numbers with a decimal point
/// and without trailing zeros; dates "d/m/yyyy"; booleans "True"/"False"; other text as it is.
QString TextValoare(const zv::db::PgResult &r, int row, int column);

/// A value rounded to the nearest whole number, a half to the even neighbour.
qlonglong RotunjireIntreg(const zv::rtl::Decimal &value);

/// What an export wrote.
struct RezultatExport {
    QString fisier;
    int linii = 0; // data lines, the header not counted
    /// The chosen columns missing from a row source (each once); their cells are left empty.
    QStringList coloaneLipsa;
};

/// Hooks for the caller: after each data line (a failure thrown here ends the export, the former
/// file kept); before each section (to keep the screen alive).
struct PasiExport {
    std::function<void(int linie)> dupaLinie;
    std::function<void()> laSectie;
};

/// Writes "salarizare.txt" into `folder`: the work month's rows of every section (of the
/// departed employees' sections only with `plecati`). Throws std::runtime_error on a failure;
/// the former file is then left as it was.
RezultatExport ExportSalarizare(const zv::core::Company &c, const CatalogExport &catalog, int sortareListe,
                                const QString &folder, const PasiExport &pasi = {});

/// The 21 captions of one month of the cumulated export.
const QStringList &CapteCumulat();
/// Writes "salarizare_cumulat.txt" into `folder`: each person of each section, months 1 to the
/// work month side by side (past months from the stored pay rows, the work month computed).
RezultatExport ExportCumulat(const zv::core::Company &c, const QString &folder, const PasiExport &pasi = {});

} // namespace zv::imports
