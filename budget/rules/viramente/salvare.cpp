/*
 * Leaves one record of named amounts in a dbf table and copies such a file into another folder.
 * ScrieViramente closes the table, after which CopiazaViramente can read the finished file from
 * disk; the outcome comes back as a result code and the message texts stand apart.
 */
#include "salvare.h"

#include <dbftable.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace zv::budget {

QString MesajSalvareReusita() { return QStringLiteral("Salvare incheiata cu succes!"); }
QString MesajEroareSalvare() { return QStringLiteral("Eroare la salvarea viramentelor !!!"); }
QString MesajFolderulCopieiDeLucru()
{
    return QStringLiteral("Folderul ales este cel al copiei de lucru a viramentelor: alegeti alt folder !");
}

void ScrieViramente(zv::dbase::DbfTable &tabel, const QMap<QString, qint64> &valori)
{
    tabel.open();
    tabel.emptyTable();
    tabel.append();
    // The map runs in key order, not the record's; fields are found by name, so that does not
    // matter.
    for (auto it = valori.begin(); it != valori.end(); ++it)
        tabel.fieldByName(it.key()).setValue(qlonglong(it.value()));
    tabel.post();
    tabel.close();
}

RezultatCopiere CopiazaViramente(const QString &copieDeLucru, const QString &folder, QString *eroare)
{
    const QFileInfo sursa(copieDeLucru);
    const QDir tinta(folder);
    // Canonical paths recognise the same folder under another spelling or through a link. The
    // check must precede the removal below, which would delete the working copy itself.
    if (QFileInfo(tinta.absolutePath()).canonicalFilePath() == QFileInfo(sursa.absolutePath()).canonicalFilePath())
        return RezultatCopiere::FolderulCopieiDeLucru;
    for (const QString &nume : {sursa.fileName(), QStringLiteral("ret_v.dbf")}) {
        const QString f = tinta.filePath(nume);
        if (QFileInfo::exists(f) && !QFile::remove(f))
            return RezultatCopiere::EroareStergere;
    }
    QFile in(copieDeLucru);
    QSaveFile out(tinta.filePath(sursa.fileName()));
    // QSaveFile shows the file under its final name only at commit, so a short write leaves no
    // partial copy.
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly) || out.write(in.readAll()) != in.size()
        || !out.commit()) {
        if (eroare)
            *eroare = in.error() != QFileDevice::NoError ? in.errorString() : out.errorString();
        return RezultatCopiere::EroareCopiere;
    }
    return RezultatCopiere::Copiat;
}

} // namespace zv::budget
