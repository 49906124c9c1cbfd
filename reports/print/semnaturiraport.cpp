/*
 * Fills the signature block at the foot of a report: the closing text and the signatories of a
 * declaration code go into one layout call, and the strings it returns become the captions of up
 * to four labels. Both inputs are read afresh on each call. The signatories' ids are collected
 * first and their persons looked up afterwards, once the dataset's filter is back.
 */
#include "semnaturiraport.h"

#include <pastrare.h>

#include <workingfolder.h>
#include <interogari.h>
#include <company.h>
#include <deschideri.h>
#include <udm.h>

#include <dataset.h>
#include <report.h>

#include <QDir>
#include <QHash>

namespace zv::reports {

QList<std::optional<PersoanaSemnatar>> CitesteSemnatari(Tdm &dm, const QString &declaratie)
{
    QList<qlonglong> ids;
    {
        zv::data::DataSet &r = dm.tresponsabili;
        Deschisa(r);
        // Quotes are dropped from the code so that the filter keeps a single literal: A'1 is
        // searched as 'A1'.
        FiltruPastrat f(r, QStringLiteral("declaratie = '%1'").arg(QString(declaratie).replace(QLatin1Char('\''), QString())));
        for (r.first(); !r.eof(); r.next())
            ids << r[QStringLiteral("idpers")].asLargeInt();
    }
    QList<std::optional<PersoanaSemnatar>> out;
    // Without signatories the answer is an empty list even when no company is open; only a list
    // with ids needs one.
    if (ids.isEmpty())
        return out;
    std::optional<zv::core::Company> company = dm.company();
    if (!company)
        throw std::runtime_error("Nu este deschisa nicio firma.");
    const QHash<qlonglong, PersoanaSemnatar> persoane = CitestePersoane(*company, ids);
    // Walking the ids, not the hash, keeps the dataset's order and gives a repeated id an entry
    // each time.
    for (qlonglong id : ids) {
        const auto it = persoane.constFind(id);
        out << (it == persoane.constEnd() ? std::nullopt : std::optional<PersoanaSemnatar>(*it));
    }
    return out;
}

QString TextInchidere(Tdm &dm, SursaText sursa)
{
    if (sursa == SursaText::Parametri)
        return dm.tParametrii.isActive() && !dm.tParametrii.eof() ? dm.tParametrii[QStringLiteral("text")].asString()
                                                                  : QString();
    const QString folder = zv::core::workingFolder(dm).isEmpty() ? QDir::currentPath() : zv::core::workingFolder(dm);
    return CitesteTextStat(QDir(folder).filePath(QStringLiteral("text_stat.txt")));
}

void CompleteazaSemnaturi(Tdm &dm, zv::report::Report &r, const BlocSemnaturi &bloc)
{
    zv::report::Label *certifica = r.label(bloc.certifica);
    const Semnaturi s = CompleteazaSemnaturi(TextInchidere(dm, bloc.sursa), CitesteSemnatari(dm, bloc.declaratie),
                                             bloc.latime, bloc.regula, bloc.certificaDesign);
    if (certifica)
        certifica->setCaption(s.certifica);
    if (zv::report::Label *l = r.label(bloc.linia1))
        l->setCaption(s.linia1);
    if (zv::report::Label *l = r.label(bloc.linia2))
        l->setCaption(s.linia2);
    if (zv::report::Label *l = r.label(bloc.linia3))
        l->setCaption(s.linia3);
}

} // namespace zv::reports
