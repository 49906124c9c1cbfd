#pragma once

// The import of an outside dBase file's fields into the company: the remembered mapping of its
// 17 slots (app.ini), the values of the work month's pay rows and of personnel fields found by
// personnel number or CNP, and the civil-convention persons and their amounts replaced.

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class IniFile;
class Tdm;

namespace zv::core {
class Company;
}
namespace zv::dbase {
class DbfFile;
}

namespace zv::imports {

inline constexpr int kImportSlots = 17;

/// The positions chosen in the lists (-1: none) and the switches of the slots, slot k at k - 1.
struct ImportMapping {
    int link = 0;                             ///< the file's link field
    std::array<int, kImportSlots> source{};   ///< the source field of each slot
    std::array<int, kImportSlots> target{};   ///< the target column of each slot
    std::array<bool, kImportSlots> on{};
};
/// The mapping as app.ini keeps it (section Configurari), read in its order; `error` names the
/// first position that is not a whole number, and the keys after it keep their defaults.
struct RestoredMapping {
    ImportMapping mapping;
    QString error;
};
RestoredMapping readImportMapping(const IniFile &ini);
/// The keys of slots 1 to 10 with the source path and the link field; of slots 11 to 17.
void writePayMapping(IniFile &ini, const QString &path, const ImportMapping &mapping);
void writeContractMapping(IniFile &ini, const ImportMapping &mapping);

/// The personnel columns that slots 9 and 10 offer; the civil-convention columns of slots 11 to
/// 15 and the amounts of slots 16 and 17.
const QStringList &personnelImportColumns();
const QStringList &contractPersonColumns();
const QStringList &contractAmountColumns();
/// The pay-row columns that slots 1 to 8 offer: the company's `salarizare` from its fifth column.
QStringList payImportColumns(const zv::core::Company &company);

/// The path and the table's name of a source file, its case kept: the part up to the first
/// ".dbf" (in any case) and the folder before it; none without ".dbf".
struct SourcePath {
    QString folder, file;
};
std::optional<SourcePath> splitSourcePath(const QString &path);

/// One switched-on slot: the file's field and the column it goes to.
struct ImportSlot {
    QString source, target;
};

struct PayImportOutcome {
    int records = 0;          ///< records of the file
    int written = 0;          ///< records written into a person and a pay row
    QStringList unmatched;    ///< "inregistrarea N (valoare)" of the records whose key matched no person
    QStringList withoutPayRow;///< the same for a person without a pay row of the work month
};
/// The records of `file` into the work month's pay rows (`payRows`, columns of payImportColumns)
/// and the persons' fields (`personnel`, of personnelImportColumns), the person found by
/// `linkColumn` ("marca" or "cnp", as text whatever its case) equal to the record's `linkField`,
/// the first by name. Everything is checked and read first and written in one transaction;
/// throws std::runtime_error with a Romanian message naming the record, the field or the value.
PayImportOutcome importIntoPayRows(const zv::core::Company &company, const zv::dbase::DbfFile &file, const QString &linkField,
                                   const QString &linkColumn, const QList<ImportSlot> &payRows, const QList<ImportSlot> &personnel);

/// Replaces the company's civil-convention persons (`persons`, of contractPersonColumns) and
/// their amounts of every month (`amounts`) with one person and one amount row of the work month
/// for every record; checked first, written in one transaction. Returns the persons written.
int importContracts(const zv::core::Company &company, const zv::dbase::DbfFile &file, const QList<ImportSlot> &persons,
                    const QList<ImportSlot> &amounts);

} // namespace zv::imports

namespace zv::imports::rules {

/// What a take-over wrote: the pay rows (and the personnel file) or the contracts.
enum class DatePreluate { Salarizare, Contracte };
/// The data module's tables the take-over wrote read again, those that are open (`tSalarizare`
/// and `tPersonal`, or `tdda` and `tsdda`).
void deschideDatelePreluate(Tdm &dm, DatePreluate ce);

} // namespace zv::imports::rules
