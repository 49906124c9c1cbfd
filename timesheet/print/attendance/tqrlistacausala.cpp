/*
 * Builds the list of attendance codes used by each person in a month: a title with company and
 * month, a group header per person and a line per code. The constructor lays out the bands and
 * declares the row fields; `umple` then sets the two captions and copies the rows into the
 * report's own memory source. It must be called before the report is prepared, and it can be
 * called again for another month.
 */
#include "tqrlistacausala.h"

namespace zv::timesheet {

using namespace zv::report;

// --- the list of the codes used ----------------------------------------------------------------------

TqrListaCausala::TqrListaCausala() : Report(QStringLiteral("qrListaCausala"))
{
    // A4 is 210 mm wide; less the two margins of 10 mm this leaves 190. With one unit per
    // millimetre, changing the margins means changing this too.
    constexpr double w = 190;
    setPage(QPageSize::A4, QPageLayout::Portrait);
    setMargins(10, 10, 10, 10);
    setUnitsPerMm(1);
    setPrintIfEmpty(true);
    // The order of these fields is the order of the values `umple` passes to `addRow`; change both
    // together.
    m_rows.setFields({{"nume"}, {"idpers", {}, QMetaType::LongLong}, {"codice"}, {"descrizione"}});
    setRowSource(&m_rows);
    Band *t = addBand(BandType::Title, QStringLiteral("QRBand1"), 26);
    t->addLabel(QStringLiteral("firma"), {0, 0, 120, 5})->setBold(true);
    Label *title = t->addLabel(QStringLiteral("QRLabel1"), {0, 7, w, 7}, QStringLiteral("Lista prezenta pe cauze"));
    title->setFontSize(14);
    title->setBold(true);
    title->setAlignment(Qt::AlignHCenter);
    t->addLabel(QStringLiteral("luna"), {0, 15, w, 5})->setAlignment(Qt::AlignHCenter);
    t->addLabel(QStringLiteral("cap_cod"), {10, 21, 20, 5}, QStringLiteral("Cod"))->setBold(true);
    t->addLabel(QStringLiteral("cap_den"), {32, 21, 150, 5}, QStringLiteral("Denumire"))->setBold(true);
    // Grouped by the person's id and not by the name, so two persons with the same name stay
    // apart. Nothing here sorts, so the rows of one person have to arrive next to each other.
    Band *g = addGroupHeader(QStringLiteral("QRGroup1"), QStringLiteral("idpers"), 7);
    g->setFrame({true, false, false, false, 0.2});
    g->addField(QStringLiteral("nume"), {0, 1, w, 5}, QStringLiteral("nume"))->setBold(true);
    Band *d = addBand(BandType::Detail, QStringLiteral("QRBand3"), 5);
    d->addField(QStringLiteral("codice"), {10, 0, 20, 5}, QStringLiteral("codice"));
    d->addField(QStringLiteral("descrizione"), {32, 0, 150, 5}, QStringLiteral("descrizione"));
    Band *pf = addBand(BandType::PageFooter, QStringLiteral("QRBand2"), 6);
    pf->addExpression(QStringLiteral("pagina"), {0, 1, w, 4}, QStringLiteral("'Pagina ' + STR(PAGENUMBER)"))
        ->setAlignment(Qt::AlignHCenter);
}

void TqrListaCausala::umple(const QString &numefirma, const QString &luna, const QList<CodeUse> &rows)
{
    label(QStringLiteral("firma"))->setCaption(numefirma);
    label(QStringLiteral("luna"))->setCaption(luna);
    // Drops the rows of an earlier call; without it a second month would be appended to the first.
    m_rows.clearRows();
    for (const CodeUse &r : rows)
        m_rows.addRow({r.nume, r.idpers, r.codice, r.descrizione});
}

} // namespace zv::timesheet
