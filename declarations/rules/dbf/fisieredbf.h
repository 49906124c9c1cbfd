#pragma once

// The declaration files: dBase templates of fixed layouts (kept as text in `layouts/`, written
// into the program's `Data` folder at build time), filled through private copies and copied
// into the folder the user chooses.

#include <dbffile.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace zv::declarations {

/// The fields of a layout text: one field a line, "NAME TYPE WIDTH [DECIMALS]" (C text, N number,
/// D date of width 8); blank lines and
/// lines starting with "#" are comments. Throws zv::dbase::DbfError naming the line at fault.
QList<zv::dbase::DbfField> citesteMacheta(const QString &text);

/// One file of a declaration and what goes into it.
struct FisierDeclaratie {
    /// The template's and the written file's name ("cap1.dbf").
    QString nume;
    /// The template's name when it differs from the written file's ("3a.dbf" for "1a_0307_1234567.dbf").
    QString sablon;
    /// Person file: one record per row, the row's value k into field k (counted from 0); fields
    /// without a value stay empty, values beyond the last field are not written.
    QList<QVariantList> randuri;
    /// When not empty, the row's value k goes into the field named `campuriRanduri[k]` instead
    /// (letter case ignored); a name without a field is passed over.
    QStringList campuriRanduri;
    /// The person of each row, named when a value does not fit its field (the save then stops).
    QStringList persoane;
    /// Employer file (when `coloane` is not empty): one record, the value of each named column
    /// into the field of that name (letter case ignored).
    QStringList coloane;
    QVariantList valori;
    /// A column without a field of its name stops the save (else it is passed over).
    bool toateColoanele = false;
    /// The declaration's own rules over each written record (the employer code, ...).
    std::function<void(zv::dbase::DbfFile &file, int record)> reguli;
};

/// Saves a declaration: each template of `sabloane` (the program's `Data` folder) is copied into
/// a private folder, emptied (its header kept) and filled; only once every file is written are
/// the files of `dosar` replaced, each by its new copy. The templates are never modified. Throws
/// zv::dbase::DbfError (a template missing, a value that does not fit, a column without its
/// field) or std::runtime_error (the destination cannot be written); a failure before the
/// replacement leaves the folder's files as they were.
void salveazaDeclaratie(const QString &sabloane, const QString &dosar, const QList<FisierDeclaratie> &fisiere);

/// "Salvare incheiata cu succes!"
QString mesajSalvareReusita();
/// "Eroare la salvarea declaratiei !!!"
QString mesajEroareSalvare();

} // namespace zv::declarations
