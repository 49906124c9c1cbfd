#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace schemaseed {

/// A fault in a nomenclature data file: the file, the line and what is wrong with it.
class SeedDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One record of a comma-separated file: fields may be enclosed in double quotes,
/// with a doubled quote standing for one.
QList<QStringList> parseCsv(const QString &text, const QString &fileName);

/// The nomenclatures whose rows come from data files, with the columns their files hold.
enum class Nomenclature { Caen, Trezorerii, Cor, CoduriBoli };

struct NomenclatureFormat {
    Nomenclature table;
    QString tableName;   ///< "caen", ...
    QStringList header;  ///< the header line the file must carry
};

const QList<NomenclatureFormat> &nomenclatureFormats();

/// Turns the text of a data file into the one INSERT text of the table's seed rows,
/// with explicit ids and the stored forms of the names:
///  - trezorerii: one leading blank, padded with blanks to 50 characters;
///  - coduriboli: one leading blank and a trailing semicolon.
/// Returns an empty string for a file without rows. Throws SeedDataError on a bad file.
QString seedInsertText(const NomenclatureFormat &format, const QString &csvText, const QString &fileName);

/// The occupation reload script `Data/cor.sql` that the program ships: one statement a line,
/// "DELETE FROM cor" and then one "INSERT INTO cor" per row of the COR data file, in UTF-8; an
/// empty text for a file without rows. Throws SeedDataError on a bad file.
QString corReloadScript(const QString &csvText, const QString &fileName);

/// The stored forms, for callers and tests.
QString storedTreasuryName(const QString &name);
QString storedDiseaseName(const QString &name);

} // namespace schemaseed
