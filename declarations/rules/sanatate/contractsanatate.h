#pragma once

// The health-insurance contract's documents: the contract and its two annexes filled from their
// RTF templates by tokens `v01` to `v19` with the employer's and the selected house's data. The
// values are escaped for RTF and never searched for tokens themselves.

#include <rtffill.h>

#include <QDate>
#include <QString>

#include <cstdint>

namespace zv::core {
class Company;
struct CompanyIdentity;
} // namespace zv::core

namespace zv::declarations {

/// A house of `casesanatate` as the contract names it.
struct CasaContract {
    QString denumire, oras, strada, nr, telefon, fax, reprezentant, executiv, juridic, nr_contract;
    QDate data_contract;
};

/// The house `id`; throws BuildRefused when there is none.
CasaContract citesteCasaContract(const zv::core::Company &company, qint64 id);

/// The contract's tokens v01 to v06 (the employer) and v11 to v19 (the house).
zv::rtf::Replacements tokeniContract(const zv::core::CompanyIdentity &firma, const CasaContract &casa);
/// The annexes' tokens: v09 the contract number, v10 its date, v11 the house, v01, v07, v08 the employer.
zv::rtf::Replacements tokeniAnexaContract(const zv::core::CompanyIdentity &firma, const CasaContract &casa);

/// The contract number as the annexes print it: 14 blanks when shorter than 2 characters.
QString numarContract(const QString &nr);
/// The contract date dd.mm.yyyy; 10 blanks without a date or before 1990.
QString dataContract(const QDate &data);

/// The three documents: template name in the program's `Data` folder and the filled file's name.
struct DocumentContract {
    const char *sablon, *rezultat;
};
inline constexpr DocumentContract kContract{"CONTRACT_DE_ASIGURARI.rtf", "contract.rtf"};
inline constexpr DocumentContract kAnexa1Contract{"Anexa1.rtf", "anexa1_r.rtf"};
inline constexpr DocumentContract kAnexa2Contract{"Anexa2.rtf", "anexa2_r.rtf"};

/// Fills `sablon` into `rezultat` (replaced when there); throws BuildRefused naming the file
/// that cannot be read or written.
void umpleDocumentContract(const QString &sablon, const QString &rezultat, const zv::rtf::Replacements &tokeni);

} // namespace zv::declarations
