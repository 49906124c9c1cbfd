#pragma once

// The health-fund declaration's files and the health-insurance contract's files: the names the
// houses expect (the annex code, the month, the year and the fiscal code), and the records each
// file takes from the work tables and from the contract lists, ready for the declarations' save
// (dbf/fisieredbf.h), which writes private copies and replaces the folder's files only once
// every file of a set is written.

#include <dbf/fisieredbf.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace zv::core {
class Company;
struct CompanyIdentity;
} // namespace zv::core

namespace zv::declarations {

/// What the printed annexes' heads take besides the rows.
struct AntetSanatate {
    QString numeComplet; ///< prefix, name, suffix
    QString cui;
    int luna = 1, anul = 2011;
    QString casa; ///< the house's name on the sick-leave annexes
    /// The signer of declaration 1 (annex 2b's representative, annex 1's signature).
    QString semnatarNume, semnatarPrenume, semnatarFunctie;
};

/// The head of the company's annexes: its full name, code, month and signer; `casa` the name of
/// the house `idCasa` (empty without one).
AntetSanatate antetSanatate(const zv::core::Company &company, std::optional<qint64> idCasa);
/// The rows of a health work table ("a3a", "a3b", "a3c", "cm1", "cm2") in their order, by column;
/// `a3a` and `a3b` only those of the house `idCasa` when one is given.
QList<QVariantMap> randuriSanatate(const zv::core::Company &company, const QString &tabel, std::optional<qint64> idCasa = {});
/// Closing the health window: the amount for earlier months (when given) into the month's
/// `parametri` row (`cciant`) and the connection's contract lists `tabela_an1` and `tabela_an2`
/// dropped, also when one is gone already, in one transaction.
void inchideDeclaratiaSanatate(const zv::core::Company &company, std::optional<qint64> cciant);

/// The first house, by name, marked as the seat's (`sediu`); nullopt when none is.
std::optional<qint64> casaSediu(const zv::core::Company &company);

/// The fiscal code as file names carry it: blanks and control characters around it removed.
/// Throws BuildRefused when what is left is empty or not made of digits only.
QString codFiscalPentruFisier(const QString &cui);

/// "_MMYY_<CUI>.dbf": the month in two digits, the year's last two digits and the fiscal code
/// (checked by codFiscalPentruFisier): month 3 of 2007 and " 1234567 " give "_0307_1234567.dbf".
QString sufixDeclaratie(int luna, int anul, const QString &cui);

/// The codes of the six health files in the order they are written, and their templates.
const QStringList &coduriSanatate(); ///< "1a", "1b", "1c", "a1", "a2", "pl"
const QStringList &sabloaneSanatate(); ///< "3a.dbf", "3b.dbf", "3c.dbf", "a1.dbf", "a2.dbf", "pl.dbf"

/// The six health files of the company's month from its work tables: `1a` and `1b` only the
/// persons of the house `idCasa` (every house's without one), the others every row; `pl` the payment orders by position (the
/// columns after the key) with `an`, `ln` and `cui` set after; a `pl` template without a field
/// for each of those columns and AN, LN, CUI stops the save (zv::dbase::DbfError) before any file
/// of the folder is replaced. Throws BuildRefused for a fiscal code that is not digits only.
QList<FisierDeclaratie> fisiereSanatate(const zv::core::Company &company, std::optional<qint64> idCasa, const QString &cui);

/// The ten files of a consolidation, from the work tables as the consolidation left them: the six
/// health files with every house's persons, then `a11.dbf`, `a12.dbf` (the month's row),
/// `cap1.dbf` and `cap2.dbf` (the month's row), every template field from the column of its name
/// (a template's LD without one from `ln`).
QList<FisierDeclaratie> fisiereCumulate(const zv::core::Company &company, const QString &cui);

/// "_<CUI>.dbf" of the contract files (the code checked as for the declaration).
QString sufixContract(const QString &cui);

/// The contract files `ca1`, `ca2` and `contr` of house `idCasa`: the house's rows of the
/// connection's lists `tabela_an1` and `tabela_an2` (the window's build makes them), and the
/// employer with the two head counts.
QList<FisierDeclaratie> fisiereContract(const zv::core::Company &company, qint64 idCasa,
                                        const zv::core::CompanyIdentity &firma);

} // namespace zv::declarations
