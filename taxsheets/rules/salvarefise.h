#pragma once

// The save of the tax sheets: every filing employee's sheet built again, stored with the company
// row in `ff` in one transaction, and written as the form-210 file into a chosen folder.

#include "form210.h"

#include <functional>

namespace zv::core {
class Company;
}

namespace zv::taxsheets {

/// What the sheets print and store of the company: its record in the list of companies.
struct FirmaFisa {
    QString cui, numefirma, registrucomertului;
    QString judet, localitate, strada, nr, bloc, scara, etaj, apartament, codpostal, telefon, email;
    int anul = 0;
};
/// The open company's record; throws std::runtime_error when it is not in the list.
FirmaFisa citesteFirma(const zv::core::Company &company);

/// The company's address on `ff` and the printed sheet: county, locality, street, then ", nr ",
/// ", bl ", ", sc ", ", et ", ", ap ", ", cod ", ", tel ", ", mail " each with its part, every
/// separator written whatever follows it.
QString adresaFirma(const FirmaFisa &f);

/// True when a correction of the company concerns the tax sheets.
bool areRectificareFiscala(const zv::core::Company &company);

struct OptiuniSalvare {
    /// The folder the file goes into, asked first, before anything is locked or written;
    /// nothing when the user cancels.
    std::function<std::optional<QString>()> alegeDosar;
    /// Progress: done out of total (employees, then copied rows).
    std::function<void(int, int)> progres;
    /// Writes the file's bytes (a test hands in one that fails); empty: a plain write.
    ScriereFisier scrie;
};

enum class StareSalvare {
    /// `ff` stored and the file written.
    Salvat,
    /// Nothing stored: a text that the file cannot hold, a fiscal code that is not digits, or
    /// another clerk's save of the company's sheets running (zv::core::BuildLock: who, try again).
    Refuzat,
    /// The folder picker cancelled: `ff` stored, no file.
    FaraDosar,
    /// The file could not be written: `ff` left as it was before the save.
    EroareFisier,
};

struct RezultatSalvare {
    StareSalvare stare = StareSalvare::Refuzat;
    /// The message for the user (the success message, the refusal or the file system's error).
    QString mesaj;
    /// The file's path when written.
    QString fisier;
    /// The sheets stored.
    int fise = 0;
};

/// The save for the company's working year.
RezultatSalvare salveazaFiseFiscale(const zv::core::Company &company, const OptiuniSalvare &optiuni);

/// The rows of `ff` in the order stored, as the file writes them.
std::vector<RandFf> citesteFf(const zv::core::Company &company);

} // namespace zv::taxsheets
