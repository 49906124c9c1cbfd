/*
 * Prints the recapitulation on a single page, as a grid of up to 51 indicator rows with six value
 * columns. The constructor creates empty labels named by row and column, and the onStart handler
 * fills them from the current row of qRecapitulatie through RanduriRecapitulatie.
 * TiparesteRecapitulatie keeps the order the handler relies on: open the query on the source, set
 * the captions and alteDrepturi, show the report, and only then close the query.
 */
#include "qrrecapitulatie.h"

#include "grila.h"
#include <pastrare.h>

#include <interogari.h>
#include <liniidetalii.h>
#include <recapitulatie.h>
#include <deschideri.h>
#include <udm.h>
#include <uextra_dm.h>

using namespace zv::report;
using zv::rtl::Decimal;

namespace zv::reports {

namespace {

constexpr double Latime = 184.6; // A4 portrait inside margins of 12.7 mm, in mm
constexpr double Sus = 30;
constexpr double Rand = 4.4;
constexpr int Randuri = 51;
// Seven edges bound the six value columns: column k runs from kColoane[k] to kColoane[k + 1], so
// the first is 92.5 - 74 = 18.5 mm wide.
const double kColoane[] = {74, 92.5, 111, 129.5, 148, 166.5, Latime};

} // namespace

TqrRecapitulatie::TqrRecapitulatie(Tdm &dm, Textra_dm &extra) : Report(QStringLiteral("qrRecapitulatie")), m_dm(dm), m_x(extra)
{
    setPage(QPageSize::A4, QPageLayout::Portrait);
    setMargins(12.7, 12.7, 12.7, 12.7);
    setDefaultFont(fontRaport(8));
    setPrintIfEmpty(true);
    Band *t = addBand(BandType::Title, QStringLiteral("QRBand1"), Sus + Randuri * Rand + 4);
    eticheta(t, QStringLiteral("firma"), {0, 0, 110, 5}, QString(), 10, true);
    eticheta(t, QStringLiteral("sursa"), {110, 0, Latime - 110, 5}, QString(), 10, false, false, Qt::AlignRight);
    eticheta(t, QStringLiteral("titlu"), {0, 7, Latime, 6}, QStringLiteral("Situatie recapitulativa"), 12, true, false,
             Qt::AlignHCenter)
        ->setUnderline(true);
    eticheta(t, QStringLiteral("perioada"), {0, 14, Latime, 5}, QString(), 8, true, false, Qt::AlignHCenter);
    const char *titluri[] = {"Indicator", "Total", "Timp lucrat", "TL + CM unitate", "Total med.", "CM unitate", "CM asig."};
    eticheta(t, QStringLiteral("h0"), {28, 21, 46, 6}, QString::fromLatin1(titluri[0]), 10, true);
    for (int k = 0; k < 6; ++k)
        eticheta(t, QStringLiteral("h%1").arg(k + 1), {kColoane[k], 21, kColoane[k + 1] - kColoane[k], 6},
                 QString::fromLatin1(titluri[k + 1]), 7, true, false, Qt::AlignRight);
    t->addShape(QStringLiteral("linie"), {0, Sus - 1.5, Latime, 0.3}, ShapeKind::HorizontalLine);
    for (int i = 0; i < Randuri; ++i) {
        const double y = Sus + i * Rand;
        eticheta(t, QStringLiteral("s%1").arg(i), {0, y - 0.5, 28, Rand + 0.5}, QString(), 9, true);
        eticheta(t, QStringLiteral("t%1").arg(i), {28, y, 46, Rand}, QString(), 8)->setClip(true);
        // The names "r<row>c<column>" are the link to onStart, which finds each cell by the same
        // pattern.
        for (int k = 0; k < 6; ++k)
            eticheta(t, QStringLiteral("r%1c%2").arg(i).arg(k), {kColoane[k], y, kColoane[k + 1] - kColoane[k] - 0.5, Rand},
                     QString(), 8, false, false, Qt::AlignRight);
    }
    onStart = [this](Report &) {
        label(QStringLiteral("firma"))->setCaption(m_dm.firma.numefirma);
        // the card rows are named after the company's first banks
        const QStringList banci = PrimeleBanci(m_dm, 4);
        const zv::data::DataSet &q = m_x.qRecapitulatie;
        const bool randuri = q.isActive() && !q.isEmpty();
        // A closed or empty query, or a field the query lacks, reads as zero, and as an empty text
        // in the helper below, so the page still prints.
        const auto col = [&q, randuri](const QString &name) {
            return randuri && q.findField(name) ? q[name].asDecimal() : Decimal();
        };
        const auto text = [&q, randuri](const QString &name) {
            return randuri && q.findField(name) ? q[name].asString() : QString();
        };
        const QList<RandRecapitulatie> r = RanduriRecapitulatie(col, text, banci, alteDrepturi);
        for (int i = 0; i < Randuri; ++i) {
            // Labels past the last returned row are blanked, as they may still hold the text of an
            // earlier run.
            const bool are = i < r.size();
            label(QStringLiteral("s%1").arg(i))->setCaption(are ? r[i].sectiune : QString());
            label(QStringLiteral("t%1").arg(i))->setCaption(are ? r[i].titlu : QString());
            for (int k = 0; k < 6; ++k) {
                Label *l = label(QStringLiteral("r%1c%2").arg(i).arg(k));
                // The row test has to come first, because r[i] is out of range when there is no
                // such row. A cell without a value is disabled, while a zero is a value and goes
                // through FormatGeneral.
                const bool cell = are && r[i].celule[k].has_value();
                l->setEnabled(cell);
                l->setCaption(cell ? FormatGeneral(*r[i].celule[k]) : QString());
            }
        }
    };
}

void TiparesteRecapitulatie(Tdm &dm, Textra_dm &x, TqrRecapitulatie &r, qint64 idsursa, const QString &sursa,
                            const QString &perioada, bool alteDrepturi, const ArataRaportFn &arata)
{
    // Must be created before the query is reopened, so that it keeps the earlier state; it goes
    // out of scope after the close below, also when the preview throws.
    QueryPastrata pastrat(x.qRecapitulatie);
    DeschideRecapitulatie(x, idsursa);
    r.label(QStringLiteral("sursa"))->setCaption(sursa);
    r.label(QStringLiteral("perioada"))->setCaption(perioada);
    r.alteDrepturi = alteDrepturi;
    static_cast<void>(dm);
    arata(r);
    x.qRecapitulatie.close();
}

} // namespace zv::reports
