#pragma once

// What the declaration forms share: one action at a time, and, when they save their files, the
// company's code, the employer-code rule of the person files and the save with its message.

#include <company.h>
#include <dbf/fisieredbf.h>

#include <functional>

class QWidget;

namespace zv::declarations {

/// Runs `action` with `form` disabled and `running` set, so that no second action starts meanwhile;
/// false without running it while one runs.
bool oActiuneOData(QWidget *form, bool &running, const std::function<bool()> &action);

/// The company record's `cui` as it is kept.
QString cuiFirmei(const zv::core::Company &company);
/// The employer-code rule of a person file: CF and CNPA of every record from the company's code
/// (a code of fewer than 13 characters in CF with CNPA 0, else CF 0 and the 13 digits in CNPA).
std::function<void(zv::dbase::DbfFile &file, int record)> reguliCodAngajator(const QString &cui);
/// Saves the files (salveazaDeclaratie) and says "Salvare incheiata cu succes!", or shows the
/// error after "Eroare la salvarea declaratiei !!!" and returns false.
bool salveazaSiAnunta(const QString &sabloane, const QString &dosar, const QList<FisierDeclaratie> &fisiere);

} // namespace zv::declarations
