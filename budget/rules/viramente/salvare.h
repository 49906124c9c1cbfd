#pragma once

// The transfer record for the consolidation of several companies: the working copy
// `Data/viramente.dbf` holds the month's one record, which is then copied into a folder of the
// clerk's choice.

#include <QMap>
#include <QString>

namespace zv::dbase {
class DbfTable;
}

namespace zv::budget {

/// Empties the working table (its fields kept) and writes the one record of `valori` (field
/// name -> whole lei); the fields not named stay empty. The table is closed afterwards.
void ScrieViramente(zv::dbase::DbfTable &tabel, const QMap<QString, qint64> &valori);

enum class RezultatCopiere {
    Copiat,
    FolderulCopieiDeLucru,   ///< the chosen folder is the working copy's own: nothing done
    EroareStergere,          ///< an old file of the folder could not be removed
    EroareCopiere,           ///< the copy failed (`eroare` says why)
};
/// Removes `viramente.dbf` and `ret_v.dbf` from `folder` (a trailing separator or none) and copies
/// the working copy there byte for byte, under the working copy's name.
RezultatCopiere CopiazaViramente(const QString &copieDeLucru, const QString &folder, QString *eroare = nullptr);

/// The messages of the save.
QString MesajSalvareReusita();       ///< "Salvare incheiata cu succes!"
QString MesajEroareSalvare();        ///< "Eroare la salvarea viramentelor !!!"
QString MesajFolderulCopieiDeLucru();

} // namespace zv::budget
