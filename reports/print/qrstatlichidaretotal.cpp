/*
 * Prints the grand total of the month's payroll sheets on landscape A4: one line with the name on
 * each row of `dm.qManevra`, then a summary with a grid of captions and totals and two blocks of
 * per-type lines. `laStart` puts the month's cells on the layout, the detail handler passes its
 * row to `m_grila`, and `laSumar` asks that same grid for the totals. The grid thus carries the
 * state of a run, and the summary depends on the detail handler having seen the rows first.
 */
#include "qrstatlichidaretotal.h"

#include "qrstatlichidare.h"

#include <deschideri.h>
#include <udm.h>
#include <uextra_dm.h>

#include <dataset.h>

#include <QDateTime>

using namespace zv::report;

namespace zv::reports {

namespace {

constexpr double UnitatiPeMm = 3.78;
// Printable width: 297 mm less two margins of 12.7 mm is 271.6 mm, and 271.6 * 3.78 gives about
// 1026 units. Page size, margins and this value must change together.
constexpr double Latime = 1026;
constexpr double LatimeColoana = Latime / 10;
constexpr double Rand = 20;
// Five lines of captions stand above five lines of totals; the 6 extra units leave room for the
// rule drawn at SusTotaluri - 3.
constexpr double SusTotaluri = 5 * Rand + 6;
constexpr double InaltimeGrila = 10 * Rand + 10;

} // namespace

QRectF TqrStatLichidareTotal::locCelula(const QString &k, bool total)
{
    const auto [col, rand] = PozitieCelula(k);
    return {(col - 1) * LatimeColoana + 2, (total ? SusTotaluri : 2.0) + (rand - 1) * Rand, LatimeColoana - 4, Rand - 2};
}

void LiniiTotaluriTipuri(Report &r, zv::data::Query &q, const QString &prefix, int from, int to)
{
    Redeschisa(q);
    r.forNumbered(prefix, from, to, [&](Item &i, int) {
        // The cast is unchecked, so the numbered names in the range must belong to labels.
        auto &l = static_cast<Label &>(i);
        if (q.eof()) {
            l.setCaption(QString());
            return;
        }
        l.setEnabled(true);
        l.setCaption(q[QStringLiteral("denumirespor")].asString() + QStringLiteral("  ") +
                     QString::number(CaIntreg(q[QStringLiteral("sumastat")].asDecimal())));
        q.next();
    });
    q.close();
}

TqrStatLichidareTotal::TqrStatLichidareTotal(Tdm &dm, Textra_dm &extra)
    : Report(QStringLiteral("qrStatLichidareTotal")), m_dm(dm), m_x(extra), m_rows(&dm.qManevra)
{
    setPage(QPageSize::A4, QPageLayout::Landscape);
    setMargins(12.7, 12.7, 12.7, 12.7);
    setUnitsPerMm(UnitatiPeMm);
    setDefaultFont(fontRaport(10));
    setPrintIfEmpty(true);
    setRowSource(&m_rows);

    Band *t = addBand(BandType::Title, QStringLiteral("QRBand1"), 30);
    eticheta(t, QStringLiteral("QRLabel1"), {0, 2, Latime, 24}, QStringLiteral("TOTAL GENERAL STATE"), 10, true, false,
             Qt::AlignHCenter);

    Band *d = addBand(BandType::Detail, QStringLiteral("QRBand3"), 20);
    d->addField(QStringLiteral("nume"), {4, 1, Latime - 8, 18}, QStringLiteral("nume"))->setFont(fontRaport(10, true));
    d->beforePrint = [this](Band &, bool &) { m_grila.umpleRand(*this, m_dm.qManevra); };

    const QList<Celula> design = CeluleTotalGeneral({});
    Band *s = addBand(BandType::Summary, QStringLiteral("QRBand7"), InaltimeGrila + 7 * Rand + 40);
    s->addShape(QStringLiteral("cadru"), {0, 0, Latime, InaltimeGrila}, ShapeKind::Rectangle);
    s->addShape(QStringLiteral("mijloc"), {0, SusTotaluri - 3, Latime, 1}, ShapeKind::HorizontalLine);
    for (int i = 1; i < 10; ++i)
        s->addShape(QStringLiteral("v%1").arg(i), {i * LatimeColoana, 0, 1, InaltimeGrila}, ShapeKind::VerticalLine);
    m_grila.adaugaTitluri(s, QStringLiteral("h"), design, [](const QString &k) { return locCelula(k, false); }, 10);
    m_grila.adaugaValori(s, QStringLiteral("t"), design, [](const QString &k) { return locCelula(k, true); }, 10);
    for (int k = 0; k < 21; ++k) {
        const int row = k / 3, col = k % 3;
        const double w = Latime / 6;
        const double top = InaltimeGrila + 6 + row * Rand;
        eticheta(s, QStringLiteral("ql%1").arg(11 + k), {col * w + 2, top, w - 4, 18}, QString(), 8, false, false,
                 Qt::AlignRight)
            ->setClip(true);
        eticheta(s, QStringLiteral("ql%1").arg(51 + k), {Latime / 2 + col * w + 2, top, w - 4, 18}, QString(), 8, false,
                 false, Qt::AlignRight)
            ->setClip(true);
    }
    eticheta(s, QStringLiteral("Datal"), {Latime - 400, InaltimeGrila + 7 * Rand + 16, 400, 16}, QString(), 8, false, true,
             Qt::AlignRight);
    s->beforePrint = [this](Band &, bool &) { laSumar(); };

    Band *pf = addBand(BandType::PageFooter, QStringLiteral("QRBand5"), 18);
    pf->addExpression(QStringLiteral("pagina"), {0, 2, Latime, 14}, QStringLiteral("'Pagina: ' + STR(PAGENUMBER)"))
        ->setFont(fontRaport(8, false, true));
    item(QStringLiteral("pagina"))->setAlignment(Qt::AlignHCenter);

    onStart = [this](Report &) { laStart(); };
}

void TqrStatLichidareTotal::laStart()
{
    // Every run starts from the layout: a salary type without items of its own prints the
    // layout's, never those of an earlier run.
    m_grila.aplica(*this, CeluleTotalGeneral(OptiuniLunii(m_dm)));
    label(QStringLiteral("Datal"))
        ->setCaption(QStringLiteral("Listat la ") + QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm")));
}

void TqrStatLichidareTotal::laSumar()
{
    // The parameters must be in place before LiniiTotaluriTipuri, which opens the query on them.
    for (zv::data::Query *q : {&m_x.qCalculTotalSporuri, &m_x.qCalculTotalRetineri}) {
        q->setParam(QStringLiteral("tip"), -2);
        q->setParam(QStringLiteral("punctlucru"), 0);
    }
    LiniiTotaluriTipuri(*this, m_x.qCalculTotalSporuri, QStringLiteral("ql"), 11, 31);
    LiniiTotaluriTipuri(*this, m_x.qCalculTotalRetineri, QStringLiteral("ql"), 51, 71);
    m_grila.umpleTotaluri(*this);
}

} // namespace zv::reports
