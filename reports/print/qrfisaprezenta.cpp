/*
 * Builds and shows a section's attendance sheet for one month, a person per row with 31 day cells
 * and five totals. TiparesteFisaPrezenta opens the shared query first, builds the report over it,
 * fills the labels that depend on the firm, section and month, and hands the report to the
 * caller's preview function. The constructor fixes the page and the bands, while the signature
 * texts are written when the report starts. The query must stay open until the preview returns,
 * because the rows come from it.
 */
#include "qrfisaprezenta.h"

#include "grila.h"
#include <pastrare.h>
#include "semnaturiraport.h"

#include <deschideri.h>
#include <udm.h>
#include <uextra_dm.h>

#include <dataset.h>

#include <QDateTime>

using namespace zv::report;

namespace zv::reports {

namespace {

constexpr double Latime = 277; // A4 landscape inside margins of 10 mm
// The days start right after the number (7 mm) and the name (43 mm), so a change to either width
// has to be carried over here.
constexpr double ZiX = 50;
constexpr double ZiLatime = 5.4;
constexpr double TotalLatime = 12;

/// The totals after the days: column, head.
const std::pair<const char *, const char *> Totaluri[] = {
    {"total_lucrate", "Lucrat"}, {"co", "CO"}, {"bo", "BO"}, {"cc", "CC"}, {"total_nelucrate", "Nelucr."}};

double totalX(int i)
{
    return ZiX + 31 * ZiLatime + i * TotalLatime;
}

} // namespace

TqrFisaPrezenta::TqrFisaPrezenta(Tdm &dm, Textra_dm &extra)
    : Report(QStringLiteral("qrFisaPrezenta")), m_dm(dm), m_rows(&extra.qPrezenta)
{
    setPage(QPageSize::A4, QPageLayout::Landscape);
    setMargins(10, 10, 10, 10);
    setUnitsPerMm(1);
    setDefaultFont(fontRaport(7));
    // The report is given the address of its own member, and that member was built on the address
    // of qPrezenta, so the query has to outlive the report.
    setRowSource(&m_rows);
    setPrintIfEmpty(true);

    Band *t = addBand(BandType::Title, QStringLiteral("QRBand1"), 22);
    eticheta(t, QStringLiteral("firma"), {0, 0, 150, 5}, QString(), 10, true);
    eticheta(t, QStringLiteral("QRLabel1"), {0, 6, Latime, 7}, QStringLiteral("FOAIE COLECTIVA DE PREZENTA"), 14, true, false,
             Qt::AlignHCenter);
    eticheta(t, QStringLiteral("sectia"), {0, 14, Latime, 5}, QString(), 9, true, false, Qt::AlignHCenter);

    Band *h = addBand(BandType::ColumnHeader, QStringLiteral("QRBandCap"), 7);
    h->setFrame({true, true, false, false, 0.3});
    eticheta(h, QStringLiteral("cap_crt"), {0, 1, 7, 5}, QStringLiteral("Nr."), 7, true);
    eticheta(h, QStringLiteral("cap_nume"), {7, 1, 43, 5}, QStringLiteral("Nume si prenume"), 7, true);
    for (int d = 1; d <= 31; ++d)
        eticheta(h, QStringLiteral("cap_z%1").arg(d), {ZiX + (d - 1) * ZiLatime, 1, ZiLatime, 5}, QString::number(d), 6, true,
                 false, Qt::AlignHCenter);
    for (int i = 0; i < 5; ++i)
        eticheta(h, QStringLiteral("cap_%1").arg(QLatin1String(Totaluri[i].first)), {totalX(i), 1, TotalLatime, 5},
                 QLatin1String(Totaluri[i].second), 6, true, false, Qt::AlignHCenter);

    Band *d = addBand(BandType::Detail, QStringLiteral("QRBand3"), 5);
    d->addExpression(QStringLiteral("crt"), {0, 0, 7, 5}, QStringLiteral("RECORDNUMBER"));
    // Clipped so that a long name does not run into the cell of day 1.
    d->addExpression(QStringLiteral("nume"), {7, 0, 43, 5}, QStringLiteral("nume + ' ' + prenume"))->setClip(true);
    for (int z = 1; z <= 31; ++z) {
        // Item and query column share the name, c1 to c31. Day 2, for example, starts at 50 + 5.4
        // = 55.4, the same sum as its head.
        Item *c = d->addField(QStringLiteral("c%1").arg(z), {ZiX + (z - 1) * ZiLatime, 0, ZiLatime, 5}, QStringLiteral("c%1").arg(z));
        c->setAlignment(Qt::AlignHCenter);
        c->setFontSize(6);
        c->setClip(true);
    }
    for (int i = 0; i < 5; ++i)
        d->addField(QStringLiteral("v_%1").arg(QLatin1String(Totaluri[i].first)), {totalX(i), 0, TotalLatime, 5},
                    QLatin1String(Totaluri[i].first))
            ->setAlignment(Qt::AlignHCenter);

    Band *s = addBand(BandType::Summary, QStringLiteral("QRBand2"), 32);
    s->addShape(QStringLiteral("linie"), {0, 1, Latime, 1}, ShapeKind::HorizontalLine);
    eticheta(s, QStringLiteral("QRLabel5"), {0, 4, Latime, 5}, CertificaDesign, 8, true);
    eticheta(s, QStringLiteral("QRLabel12"), {0, 11, Latime, 5}, QString(), 8, true);
    eticheta(s, QStringLiteral("QRLabel36"), {0, 16, Latime, 5}, QString(), 8, true);
    eticheta(s, QStringLiteral("QRLabel37"), {0, 21, Latime, 5}, QString(), 8, true);
    eticheta(s, QStringLiteral("Datal"), {Latime - 80, 27, 80, 4}, QString(), 6, false, true, Qt::AlignRight);

    Band *pf = addBand(BandType::PageFooter, QStringLiteral("QRBandSubsol"), 6);
    pf->addExpression(QStringLiteral("pagina"), {0, 1, Latime, 4}, QStringLiteral("'Pagina ' + STR(PAGENUMBER)"))
        ->setAlignment(Qt::AlignHCenter);

    // the signature block is filled when the report starts
    onStart = [this](Report &) {
        // These names must match the labels created in the summary band above, since the texts are
        // placed by label name.
        BlocSemnaturi b;
        b.certifica = QStringLiteral("QRLabel5");
        b.linia1 = QStringLiteral("QRLabel12");
        b.linia2 = QStringLiteral("QRLabel36");
        b.linia3 = QStringLiteral("QRLabel37");
        b.latime = 130;
        b.regula = TextAbsent::SubTrei;
        CompleteazaSemnaturi(m_dm, *this, b);
    };
}

void TiparesteFisaPrezenta(Tdm &dm, Textra_dm &extra, qlonglong idsect, const ArataRaportFn &arata)
{
    zv::data::Query &q = extra.qPrezenta;
    // Declared before the report, so it is destroyed after it: the query closes once the report is
    // gone, also when the preview throws.
    InchisaLaIesire inchisa(q);
    DeschideFisaPrezenta(extra, idsect);
    TqrFisaPrezenta r(dm, extra);
    const QString firma = dm.tMonitor.isActive() && !dm.tMonitor.isEmpty() ? dm.tMonitor[QStringLiteral("numefirma")].asString()
                                                                          : dm.firma.numefirma;
    // The cast is unchecked, so the item must exist and be a label, as the constructor makes it.
    static_cast<Label *>(r.item(QStringLiteral("firma")))->setCaption(firma);
    const QString sectie = dm.tSectii.isActive() && dm.tSectii.locate(QStringLiteral("id"), idsect)
                               ? dm.tSectii[QStringLiteral("denumire")].asString()
                               : QString();
    // The names are indexed by the month itself, 1 to 12. Another value is shown as a number
    // instead of being used as an index.
    const QString luna = dm.luna >= 1 && dm.luna <= 12 ? dm.numeLuni[size_t(dm.luna)] : QString::number(dm.luna);
    static_cast<Label *>(r.item(QStringLiteral("sectia")))
        ->setCaption(QStringLiteral("Sectia: %1   Luna: %2 %3").arg(sectie, luna).arg(dm.anul));
    auto *datal = static_cast<Label *>(r.item(QStringLiteral("Datal")));
    datal->setEnabled(dm.dataPeListe);
    datal->setCaption(QStringLiteral("Listat la ") + QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm")));
    if (arata)
        arata(r);
}

} // namespace zv::reports
