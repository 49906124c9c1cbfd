/*
 * Gives the payroll documents their common parts: a section's name looked up by id, the signature
 * block and a footer with the page number.
 */
#include "documente.h"

#include <grila.h>
#include <semnaturiraport.h>

#include <udm.h>

#include <report.h>

namespace zv::payroll {

QString NumeSectie(Tdm &dm, int id)
{
    return dm.tSectii.locate(QStringLiteral("id"), id) ? dm.tSectii[QStringLiteral("denumire")].asString() : QString();
}

void Semnaturi(Tdm &dm, zv::report::Report &r, const std::array<QString, 3> &linii, int latime, zv::reports::TextAbsent regula)
{
    zv::reports::BlocSemnaturi b;
    b.linia1 = linii[0];
    b.linia2 = linii[1];
    b.linia3 = linii[2];
    b.latime = latime;
    b.regula = regula;
    zv::reports::CompleteazaSemnaturi(dm, r, b);
}

void SubsolPagina(zv::report::Report &r, double latime, const QString &text)
{
    zv::report::Band *pf = r.addBand(zv::report::BandType::PageFooter, QStringLiteral("QRBandSubsol"), 6);
    // The text becomes a quoted literal in a report expression: "Pag. " gives `'Pag. ' +
    // STR(PAGENUMBER)`, which the report works out for each page.
    pf->addExpression(QStringLiteral("pagina"), {0, 1, latime, 4}, QStringLiteral("'%1' + STR(PAGENUMBER)").arg(text))
        ->setFont(zv::reports::fontRaport(8, false, true));
    // Finds the item just added by its name, so both names must stay the same.
    r.item(QStringLiteral("pagina"))->setAlignment(Qt::AlignHCenter);
}

} // namespace zv::payroll
