#pragma once

// What the printed tax sheet reads besides the sheet: the employees of a section, the employee's
// correction mark and the signer of the tax sheets.

#include <QList>
#include <QString>

#include <optional>

namespace zv::core {
class Company;
}

namespace zv::taxsheets {

/// The employees of section `sectie`, in name order.
QList<qlonglong> salariatiSectie(const zv::core::Company &company, qlonglong sectie);
/// The name (`denumire`) of section `sectie`; empty without one.
QString denumireSectie(const zv::core::Company &company, qlonglong sectie);

/// `rectfiscala` of the employee's first correction row; false without one.
bool rectificareFiscalaSalariat(const zv::core::Company &company, qlonglong idpers);

/// The signer of the tax sheets (declaration kind 1): name and function.
struct SemnatarFise {
    QString nume, prenume, functia;
};
std::optional<SemnatarFise> semnatarFise(const zv::core::Company &company);

} // namespace zv::taxsheets
