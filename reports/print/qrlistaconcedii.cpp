/*
 * Prints the yearly leave list, one block per row of qConcedii with six lines of monthly day
 * counts and their totals. The constructor only lays out bands and labels and installs handlers;
 * the figures arrive while the report runs. onStart loads the company-wide inputs, then the detail
 * handler fills the labels from the current row and passes the rest-leave total with those inputs
 * to ZileCoCuvenite. TiparesteListaConcedii fills the query and sets the option before it hands
 * the report to the caller's display function, because the handlers read both while printing.
 */
#include "qrlistaconcedii.h"

#include "grila.h"
#include <pastrare.h>

#include <concediiefectuate.h>
#include <interogari.h>
#include <udm.h>
#include <uextra_dm.h>

#include <company.h>
#include <dataset.h>

using namespace zv::report;

namespace zv::reports {

namespace {

constexpr double UnitatiPeMm = 3.78;
// 297 mm less two margins of 12.7 mm leaves 271.6 mm, and 271.6 x 3.78 is about 1026 units. A
// change of margin or scale has to be carried into this value.
constexpr double Latime = 1026; // A4 landscape inside margins of 12.7 mm
constexpr double Rand = 15;
// Twelve months of 42 units starting at 430 end at 934, which leaves 1026 - 934 = 92 units for the
// total column.
constexpr double XLinie = 200, XLuni = 430, LatLuna = 42, XTotal = XLuni + 12 * LatLuna;

const char *const kLuni[] = {"Ian", "Feb", "Mar", "Apr", "Mai", "Iun", "Iul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The prefix builds both the column name in qConcedii and the name of the label showing it: zileco
// with month 3 gives zileco3 in both places, so the two cannot be renamed separately.
struct Fel {
    const char *prefix;
    const char *titlu;
};
const Fel kFeluri[] = {{"zileco", "Zile odihna"},
                       {"zilecmu", "Zile medical (din fondul unitatii)"},
                       {"zilecmbfunass", "Zile medical asigurari"},
                       {"zilecmfambp", "Zile accidente de munca"},
                       {"zileconeefectuat", "Zile odihna neefectuate"},
                       {"zilecfs", "Zile concediu fara salariu (C.F.S.)"}};

} // namespace

TqListaConcedii::TqListaConcedii(Tdm &dm, Textra_dm &extra)
    : Report(QStringLiteral("qListaConcedii")), m_dm(dm), m_x(extra), m_rows(&extra.qConcedii)
{
    setPage(QPageSize::A4, QPageLayout::Landscape);
    setMargins(12.7, 12.7, 12.7, 12.7);
    setUnitsPerMm(UnitatiPeMm);
    setDefaultFont(fontRaport(10));
    setRowSource(&m_rows);

    Band *h = addBand(BandType::PageHeader, QStringLiteral("QRBand1"), 76);
    eticheta(h, QStringLiteral("firma"), {0, 2, 600, 18}, QString(), 10, true);
    eticheta(h, QStringLiteral("QRLabel1"), {300, 24, 260, 22}, QStringLiteral("Concedii efectuate in anul"), 12, true, false,
             Qt::AlignRight);
    eticheta(h, QStringLiteral("an"), {566, 24, 100, 22}, QString(), 12, true);
    h->addShape(QStringLiteral("linie"), {0, 50, Latime, 1}, ShapeKind::HorizontalLine);
    eticheta(h, QStringLiteral("hnume"), {2, 56, XLuni - 4, 18}, QStringLiteral("Nume"), 10, true);
    for (int m = 0; m < 12; ++m)
        eticheta(h, QStringLiteral("hl%1").arg(m + 1), {XLuni + m * LatLuna, 56, LatLuna - 2, 18}, QString::fromLatin1(kLuni[m]), 10,
                 true, false, Qt::AlignRight);
    eticheta(h, QStringLiteral("htotal"), {XTotal, 56, Latime - XTotal, 18}, QStringLiteral("Total"), 10, true, false,
             Qt::AlignRight);

    Band *d = addBand(BandType::Detail, QStringLiteral("QRBand2"), 6 * Rand + 6);
    d->addShape(QStringLiteral("sus"), {0, 0, Latime, 1}, ShapeKind::HorizontalLine);
    // The 6 has to agree with the entries of kFeluri and with the band height, 6 * 15 + 6 = 96
    // units: the lines start at 3, 18, 33, 48, 63 and 78, and the closing rule lies at 95.
    for (int k = 0; k < 6; ++k) {
        const double y = 3 + k * Rand;
        const QString p = QString::fromLatin1(kFeluri[k].prefix);
        eticheta(d, QStringLiteral("c_") + p, {XLinie, y, XLuni - XLinie - 4, Rand}, QString::fromLatin1(kFeluri[k].titlu), 8);
        for (int m = 1; m <= 12; ++m)
            eticheta(d, p + QString::number(m), {XLuni + (m - 1) * LatLuna, y, LatLuna - 2, Rand}, QString(), 8, false, false,
                     Qt::AlignRight);
        eticheta(d, QStringLiteral("t_") + p, {XTotal, y, Latime - XTotal, Rand}, QString(), 8, false, false, Qt::AlignRight);
    }
    eticheta(d, QStringLiteral("pers"), {2, 3 + 2 * Rand - 2, XLinie - 4, 18}, QString(), 10)->setClip(true);
    eticheta(d, QStringLiteral("concediu"), {2, 3 + 3 * Rand, XLinie - 4, Rand}, QString(), 8, false, true);
    eticheta(d, QStringLiteral("concediu2"), {2, 3 + 4 * Rand, XLinie - 4, Rand}, QString(), 8, false, true);
    d->addShape(QStringLiteral("jos"), {0, 6 * Rand + 5, Latime, 1}, ShapeKind::HorizontalLine);
    d->beforePrint = [this](Band &, bool &) {
        const zv::data::DataSet &q = m_x.qConcedii;
        label(QStringLiteral("pers"))->setCaption(q[QStringLiteral("pers")].asString());
        int luate = 0;
        for (const Fel &f : kFeluri) {
            const QString p = QString::fromLatin1(f.prefix);
            int total = 0;
            for (int m = 1; m <= 12; ++m) {
                const int v = q[p + QString::number(m)].asInteger();
                label(p + QString::number(m))->setCaption(QString::number(v));
                total += v;
            }
            label(QStringLiteral("t_") + p)->setCaption(QString::number(total));
            // Only the rest-leave total goes on to the calculation below; the totals of the other
            // kinds are just printed.
            if (p == QLatin1String("zileco"))
                luate = total;
        }
        DateZileCo z;
        z.zileLucratoare = m_zileLucratoare;
        z.benzi = m_benzi;
        z.oreLucrate = int(q[QStringLiteral("orelucrate_an")].asInteger());
        z.orePeZi = q[QStringLiteral("orepezi")].asInteger();
        // A null zile_banda counts as 21, while a stored 0 is passed on as 0.
        z.zileBanda = q[QStringLiteral("zile_banda")].isNull() ? 21 : q[QStringLiteral("zile_banda")].asInteger();
        z.vechimeAni = q[QStringLiteral("vechime_aa")].asInteger();
        z.vechimeLuni = q[QStringLiteral("vechime_ll")].asInteger();
        z.zileLuate = luate;
        // Read for each row while printing, so the flag has to be set before the report is run.
        z.determinaAutomat = determinaAutomat;
        const ZileCo c = ZileCoCuvenite(z);
        label(QStringLiteral("concediu"))->setCaption(QStringLiteral("ZileCO cuvenite ") + QString::number(c.cuvenite));
        label(QStringLiteral("concediu2"))->setCaption(QStringLiteral("ZileCO ramase   ") + QString::number(c.ramase));
    };

    Band *s = addBand(BandType::Summary, QStringLiteral("QRBand3"), 20);
    eticheta(s, QStringLiteral("listat"), {Latime - 400, 4, 400, 14}, QString(), 8, false, true, Qt::AlignRight);
    s->beforePrint = [this](Band &, bool &) {
        label(QStringLiteral("listat"))->setCaption(ListatLa().replace(QStringLiteral("Listat la "), QStringLiteral("Listat la : ")));
    };
    SubsolPagina(*this, QStringLiteral("Pagina: "), Latime);

    onStart = [this](Report &) {
        label(QStringLiteral("firma"))->setCaption(m_dm.tMonitor[QStringLiteral("numefirma")].asString());
        label(QStringLiteral("an"))->setCaption(QString::number(m_dm.anul));
        const auto company = m_dm.company();
        // Cleared before the company test, so a run without a company works with zeros and not
        // with the values of an earlier run.
        m_zileLucratoare = m_benzi = 0;
        if (!company)
            return;
        m_zileLucratoare = ZileLucratoareAn(*company, m_dm.anul, m_dm.luna);
        m_benzi = NumarBenziVechime(*company);
    };
}

void TiparesteListaConcedii(Tdm &dm, Textra_dm &x, TqListaConcedii &r, const QList<int> &angajati, bool determinaAutomat,
                            const ArataRaportFn &arata)
{
    const auto company = dm.company();
    if (!company)
        return;
    zv::data::Query &q = x.qConcedii;
    // Taken before the query is reopened and released on return, so arata must have finished
    // reading the rows by the time it returns.
    QueryPastrata pastrat(q);
    DeschideListaConcedii(dm, x, angajati);
    r.determinaAutomat = determinaAutomat;
    arata(r);
}

} // namespace zv::reports
