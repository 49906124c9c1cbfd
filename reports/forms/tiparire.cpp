#include "tiparire.h"

#include "pastrare.h"
#include "qrstatlichidare.h"

#include <udm.h>
#include <uextra_dm.h>
#include <uvextorpreview.h>

#include <dataset.h>

namespace zv::reports {

ArataRaportFn ArataInPrevizualizare()
{
    return [](zv::report::Report &r) {
        if (fVextorPreview)
            fVextorPreview->ArataRaport(&r);
    };
}

QStringList LiniiItm(Tdm &dm)
{
    const auto f = [&](const char *n) { return dm.tMonitor[QString::fromLatin1(n)].asString().trimmed(); };
    QString sediu = QStringLiteral("Sediu: ") + f("localitate");
    const std::pair<const char *, const char *> parti[] = {
        {"strada", " str. "}, {"nr", " nr. "}, {"bloc", " bl. "}, {"scara", " sc. "}, {"apartament", " ap. "}, {"judet", " jud. "}};
    for (const auto &[camp, text] : parti)
        if (!f(camp).isEmpty())
            sediu += QString::fromLatin1(text) + f(camp);
    return {sediu, QStringLiteral("CUI ") + f("cui") + QStringLiteral("  Reg.comert ") + f("registrucomertului"),
            QStringLiteral("cod ITM ") + f("coditm")};
}

void TiparesteStatePlata(Tdm &dm, Textra_dm &x, TqrStatLichidare &stat, const QList<int> &sectii, bool copieItm,
                         const ArataRaportFn &arata)
{
    QueryPastrata calcul(x.qCalcul);
    PozitiePastrata pozitie(dm.tSectii);
    const QString luna = dm.numeLuni.at(dm.luna) + QStringLiteral(" - ") + QString::number(dm.anul);
    const QString versiune = QStringLiteral("Editat cu Stipra Norvale versiunea %1.%2")
                                 .arg(Tdm::programVersionMajor())
                                 .arg(Tdm::programVersionMinor());
    const QStringList itm = copieItm ? LiniiItm(dm) : QStringList();
    for (int id : sectii) {
        if (!dm.tSectii.locate(QStringLiteral("id"), id))
            continue;
        const QString denumire = dm.tSectii[QStringLiteral("denumire")].asString();
        x.qCalcul.close();
        x.qCalcul.setParam(QStringLiteral("idsectie"), id);
        x.qCalcul.setParam(QStringLiteral("ordonare"), int(dm.sortareListe));
        x.qCalcul.open();
        stat.cuDetalii = dm.detaliiStat;
        stat.statDiferenta = false;
        stat.label(QStringLiteral("QRLabel2"))->setCaption(luna);
        stat.label(QStringLiteral("QRLabel49"))->setCaption(QStringLiteral("Total ") + denumire);
        stat.label(QStringLiteral("QRLabel157"))->setCaption(denumire + QStringLiteral(" - ") + dm.numeLuni.at(dm.luna) +
                                                            QLatin1Char(' ') + QString::number(dm.anul));
        stat.label(QStringLiteral("QRLabel163"))->setCaption(versiune);
        for (int i = 0; i < 3; ++i) {
            zv::report::Label *t = stat.label(QStringLiteral("t%1").arg(i + 1));
            t->setEnabled(copieItm);
            t->setCaption(copieItm ? itm.at(i) : QString());
        }
        stat.label(QStringLiteral("Datal"))->setEnabled(dm.dataPeListe);
        arata(stat);
        x.qCalcul.close();
    }
}

} // namespace zv::reports
