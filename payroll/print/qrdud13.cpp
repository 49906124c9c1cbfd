/*
 * Produces the three papers of the thirteenth salary: a pay sheet and payslips for each section,
 * both over the same query, and a summary by section that also works out the employer's
 * contributions. The sheet and the summary share helpers for the amount columns, totals and
 * signatures, which find their labels by names built from the `kSume` fields. The printing
 * functions open a query, fill in what the report needs, show it and close the query.
 * Contributions are computed while the summary band prints, so the gross bases must be on the
 * report before it is shown.
 */
#include "qrdud13.h"

#include "documente.h"

#include <grila.h>
#include <liniidetalii.h>
#include <rotunjire.h>
#include <semnaturiraport.h>

#include <udm.h>
#include <uextra_dm.h>

#include <algorithm>
#include <stdexcept>
#include <QImage>
#include <QPainter>

namespace zv::payroll {

using namespace zv::report;
using zv::reports::eticheta;
using zv::reports::fontRaport;
using zv::reports::FormatGeneral;
using zv::rtl::Decimal;

namespace {

// The amount columns of the sheet and the summary, in their order.
const char *const kSume[] = {"suma_bruta", "somaj", "pensii", "sanatate", "impozit", "card", "rest_fara_card"};

// Takes a percentage of a whole amount and rounds once, to a whole unit, with halves going away
// from zero: 1250 at 0.2 percent is 2.5 and gives 3. The product is kept exact and divided by 100
// within the rounding step, so no earlier rounding can shift the result.
qint64 rotunjit(qint64 baza, const Decimal &procent)
{
    return zv::core::roundHalfAwayFromZero(Decimal::fromMantissa(baza, 0) * procent, Decimal::fromMantissa(100, 0)).mantissa();
}

// Needs the labels S1, S2 and S3 on the report, which `blocSemnaturi` adds.
void semnaturi(Tdm &dm, Report &r)
{
    Semnaturi(dm, r, {QStringLiteral("S1"), QStringLiteral("S2"), QStringLiteral("S3")}, 130, zv::reports::TextAbsent::Gol);
}

QImage foarfeca()
{
    // Twice as wide as high, the same proportion as the 6 by 3 mm item it is placed in, so the
    // drawing is not distorted.
    QImage img(24, 12, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it must be filled before anything is painted on it.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setPen(QPen(Qt::black, 1.5));
    p.drawEllipse(QRectF(1, 1, 6, 4));
    p.drawEllipse(QRectF(1, 7, 6, 4));
    p.drawLine(QPointF(6, 4), QPointF(23, 8));
    p.drawLine(QPointF(6, 8), QPointF(23, 4));
    return img;
}

/// A4 with margins of 12.7 mm, the report font, the rows of `rows`.
void pagina(Report &r, QPageLayout::Orientation orientation, DataSetRows &rows)
{
    r.setPage(QPageSize::A4, orientation);
    r.setMargins(12.7, 12.7, 12.7, 12.7);
    r.setDefaultFont(fontRaport(8));
    // The report gets the address of `rows`, which therefore has to stay alive with it; the
    // callers pass their own member.
    r.setRowSource(&rows);
}

/// The seven amounts of a row in the columns from x[0] to x[7], added to `total` as they print.
void sume(Band *d, const double *x, zv::data::DataSet &rows, std::array<Decimal, 7> &total)
{
    // `x` points at the left edge of the first amount and needs eight readable entries, as each
    // width is taken from the following edge.
    for (int i = 0; i < 7; ++i)
        d->addField(QStringLiteral("v_%1").arg(QLatin1String(kSume[i])), {x[i] + 0.5, 0.5, x[i + 1] - x[i] - 1, 4},
                    QString::fromLatin1(kSume[i]))
            ->setAlignment(Qt::AlignRight);
    // Both references are kept by the callback, so the dataset and the totals must outlive the
    // band. Giving this band another `beforePrint` later would drop the adding up and leave the
    // totals at their starting values.
    d->beforePrint = [&rows, &total](Band &, bool &) {
        for (int i = 0; i < 7; ++i)
            total[size_t(i)] += rows[QString::fromLatin1(kSume[i])].asDecimal();
    };
}

/// The summary's line, "TOTAL" and the seven totals under their columns.
void randTotal(Band *s, double latime, const double *x)
{
    s->addShape(QStringLiteral("linie3"), {0, 0.5, latime, 0.3}, ShapeKind::HorizontalLine);
    eticheta(s, QStringLiteral("total"), {0, 2, 40, 5}, QStringLiteral("TOTAL"), 10);
    // Created without text; `totaluriSiSemnaturi` finds these labels by name and fills them at
    // printing time.
    for (int i = 0; i < 7; ++i)
        eticheta(s, QStringLiteral("t_%1").arg(QLatin1String(kSume[i])), {x[i] + 0.5, 2.5, x[i + 1] - x[i] - 1, 4},
                 QString(), 8, false, false, Qt::AlignRight);
}

/// The certifying text and the three signatures from `y` down.
void blocSemnaturi(Band *s, double latime, double y)
{
    // The block ends 23 mm below `y`, since S3 starts at y + 18 and is 5 high. The pay sheet
    // passes 10 and ends at 33 in a band of 40; the summary passes 34 and ends at 57 in a band of
    // 70.
    eticheta(s, QStringLiteral("certifica"), {0, y, latime, 4}, zv::reports::CertificaDesign, 8, true);
    eticheta(s, QStringLiteral("S1"), {0, y + 6, latime, 5}, QString(), 10, true);
    eticheta(s, QStringLiteral("S2"), {0, y + 12, latime, 5}, QString(), 10, true);
    eticheta(s, QStringLiteral("S3"), {0, y + 18, latime, 5}, QString(), 10, true);
}

/// Before the summary prints: the totals and the signatures.
void totaluriSiSemnaturi(Tdm &dm, Report &r, const std::array<Decimal, 7> &total)
{
    // Needs a `t_` label for each of the seven fields, so `randTotal` must have run on the same
    // report.
    for (int i = 0; i < 7; ++i)
        r.label(QStringLiteral("t_%1").arg(QLatin1String(kSume[i])))->setCaption(FormatGeneral(total[size_t(i)]));
    semnaturi(dm, r);
}

} // namespace

// Works on whole amounts and rounds each contribution separately, so adding the results can differ
// by a unit or so from applying a combined rate once.
ViramenteDud13 CalculViramenteDud13(const BazeDud13 &b, const ProcenteDud13 &p)
{
    ViramenteDud13 v;
    const qint64 toti = b.contracte + b.functionari;
    v.somaj1 = rotunjit(b.contracte, p.somaj);
    // Both rates are joined before rounding: 0.5 and 0.25 percent on a base of 10000 give 75 in
    // one step.
    v.somaj2 = rotunjit(b.functionari, p.somaj + p.garantare);
    v.sanatate = rotunjit(toti, p.sanatate);
    v.fambp = rotunjit(toti, p.fambp);
    v.cci = rotunjit(toti, p.cci);
    // The base here is `contracte` alone; for `functionari` the guarantee rate enters through
    // `somaj2`.
    v.garantare = rotunjit(b.contracte, p.garantare);
    v.itm = rotunjit(toti, p.itm);
    // The social insurance amounts use the three group bases, each with its own rate, and not the
    // common total.
    v.cas1 = rotunjit(b.grupa1, p.cas1);
    v.cas2 = rotunjit(b.grupa2, p.cas2);
    v.cas3 = rotunjit(b.grupa3, p.cas3);
    return v;
}

TqrStatDud13::TqrStatDud13(Tdm &dm, Textra_dm &extra)
    : Report(QStringLiteral("qrStatDud13")), m_dm(dm), m_extra(extra), m_rows(&extra.qStat_Dud13)
{
    pagina(*this, QPageLayout::Landscape, m_rows);
    constexpr double W = 297 - 2 * 12.7;
    // Thirteen edges make twelve columns. The seven amounts are columns 4 to 10, so the helpers
    // receive x + 4 and the last amount ends at x[11], where the signature column starts.
    const double x[] = {0, 12, 30, 88, 130, 150, 166, 184, 202, 218, 234, 252, W};
    Band *t = addBand(BandType::Title, QStringLiteral("QRBand1"), 30);
    eticheta(t, QStringLiteral("firma"), {0, 0, 150, 5}, QString(), 10, true, true);
    eticheta(t, QStringLiteral("sect"), {150, 0, W - 150, 5}, QString(), 10, false, false, Qt::AlignRight);
    t->addShape(QStringLiteral("linie1"), {0, 6, W, 0.3}, ShapeKind::HorizontalLine);
    eticheta(t, QStringLiteral("titlu"), {0, 9, W, 6}, QStringLiteral("Stat de plata salariul13"), 12, false, false, Qt::AlignHCenter);
    const char *titluri[] = {"Nr.crt", "Marca", "Nume", "Functia", "Suma bruta", "Somaj", "Cas.angajat", "Asig.social",
                             "Impozit", "CARD", "Rest de plata", "Semnatura"};
    for (int i = 0; i < 12; ++i)
        eticheta(t, QStringLiteral("h%1").arg(i), {x[i] + 0.5, 21, x[i + 1] - x[i] - 1, 4}, QString::fromLatin1(titluri[i]), 8,
                 false, false, i >= 4 && i <= 10 ? Qt::AlignRight : Qt::AlignLeft);
    t->addShape(QStringLiteral("linie2"), {0, 26, W, 0.3}, ShapeKind::HorizontalLine);

    Band *d = addBand(BandType::Detail, QStringLiteral("QRBand2"), 5);
    d->addExpression(QStringLiteral("crt"), {x[0] + 0.5, 0.5, x[1] - x[0] - 1, 4}, QStringLiteral("RECORDNUMBER"));
    d->addField(QStringLiteral("marca"), {x[1] + 0.5, 0.5, x[2] - x[1] - 1, 4}, QStringLiteral("marca"));
    d->addField(QStringLiteral("nume"), {x[2] + 0.5, 0.5, x[3] - x[2] - 1, 4}, QStringLiteral("nume"));
    d->addField(QStringLiteral("functia"), {x[3] + 0.5, 0.5, x[4] - x[3] - 1, 4}, QStringLiteral("functia"));
    // Captions and amounts are matched by position alone, so reordering `kSume` means reordering
    // the titles above, and those of the summary report as well.
    sume(d, x + 4, m_extra.qStat_Dud13, m_total);
    eticheta(d, QStringLiteral("semn"), {x[11] + 1, 0.5, x[12] - x[11] - 1, 4}, QStringLiteral("................."), 10);

    Band *s = addBand(BandType::Summary, QStringLiteral("QRBand3"), 40);
    randTotal(s, W, x + 4);
    blocSemnaturi(s, W, 10);
    s->beforePrint = [this](Band &, bool &) { totaluriSiSemnaturi(m_dm, *this, m_total); };
    SubsolPagina(*this, W, QStringLiteral("Pagina:"));

    // One report object serves all the sections in turn, so the totals must go back to zero at
    // each start or a later section would include the earlier ones.
    onStart = [this](Report &) {
        m_total = {};
        label(QStringLiteral("firma"))->setCaption(m_dm.tMonitor[QStringLiteral("numefirma")].asString());
    };
}

TqrFluturasDud13::TqrFluturasDud13(Tdm &dm, Textra_dm &extra)
    : Report(QStringLiteral("qrFluturasDud13")), m_dm(dm), m_rows(&extra.qStat_Dud13)
{
    pagina(*this, QPageLayout::Portrait, m_rows);
    constexpr double W = 210 - 2 * 12.7;
    // One detail band is one payslip. Of the 271.6 mm between the margins six bands take 249, and
    // a seventh would not fit.
    Band *d = addBand(BandType::Detail, QStringLiteral("QRBand1"), 41.5);
    eticheta(d, QStringLiteral("firma"), {0, 0.5, W, 5}, QString(), 10, true, true, Qt::AlignHCenter);
    eticheta(d, QStringLiteral("QRLabel7"), {W - 60, 0.5, 60, 5}, QString(), 10, true, false, Qt::AlignRight);
    d->addShape(QStringLiteral("cadru"), {0, 6, W, 28}, ShapeKind::Rectangle);
    eticheta(d, QStringLiteral("lNume"), {2, 7, 90, 4.5}, QStringLiteral("Nume"), 10, true);
    d->addField(QStringLiteral("nume"), {2, 11.5, 90, 4}, QStringLiteral("nume"));
    eticheta(d, QStringLiteral("lMarca"), {95, 7, 25, 4.5}, QStringLiteral("Marca"), 10, true);
    d->addField(QStringLiteral("marca"), {95, 11.5, 25, 4}, QStringLiteral("marca"));
    eticheta(d, QStringLiteral("lFunctia"), {122, 7, W - 124, 4.5}, QStringLiteral("Functia"), 10, true);
    d->addField(QStringLiteral("functia"), {122, 11.5, W - 124, 4}, QStringLiteral("functia"));
    // Caption and field sit in the same entry because the order differs from `kSume`: here the
    // rest to be paid comes before the card amount.
    const struct { const char *titlu, *camp, *masca; } col[] = {
        {"Salariul 13", "suma_bruta", "###,###,##0"}, {"Somaj", "somaj", ""}, {"CAS", "pensii", "###,###,##0"},
        {"CASS", "sanatate", ""}, {"Impozit", "impozit", ""}, {"Rest de plata", "rest_fara_card", ""},
        {"Suma pe card", "card", ""}};
    // The frame's width less 2 mm at both ends, shared by seven columns: (184.6 - 4) / 7 = 25.8.
    const double w = (W - 4) / 7;
    for (int i = 0; i < 7; ++i) {
        eticheta(d, QStringLiteral("l_%1").arg(QLatin1String(col[i].camp)), {2 + i * w, 19, w - 1, 5},
                 QString::fromLatin1(col[i].titlu), 9, true);
        d->addField(QStringLiteral("f_%1").arg(QLatin1String(col[i].camp)), {2 + i * w, 25, w - 1, 5},
                    QString::fromLatin1(col[i].camp), QString::fromLatin1(col[i].masca))
            ->setFont(fontRaport(10));
    }
    // The cutting line lies between the frame's lower edge at 34 and the band's end at 41.5, so
    // every payslip carries its own.
    d->addImage(QStringLiteral("foarfeca"), {0, 36, 6, 3}, foarfeca());
    d->addShape(QStringLiteral("taietura"), {7, 37.5, W - 30, 0.3}, ShapeKind::HorizontalLine);
    eticheta(d, QStringLiteral("decupati"), {W - 22, 36, 22, 3}, QStringLiteral("Decupati aici"), 6, false, true);
    onStart = [this](Report &) {
        label(QStringLiteral("firma"))->setCaption(m_dm.tMonitor[QStringLiteral("numefirma")].asString());
    };
}

TqrCentralizator_dud13::TqrCentralizator_dud13(Tdm &dm, Textra_dm &extra)
    : Report(QStringLiteral("qrCentralizator_dud13")), m_dm(dm), m_rows(&extra.qCentralizator_dud13)
{
    pagina(*this, QPageLayout::Landscape, m_rows);
    constexpr double W = 297 - 2 * 12.7;
    // Ten edges make nine columns. The amounts start at column 2, hence x + 2 for the helpers, and
    // the last one ends at 252, short of the full width of 271.6.
    const double x[] = {0, 14, 90, 118, 140, 162, 184, 206, 228, 252};
    Band *t = addBand(BandType::Title, QStringLiteral("QRBand1"), 30);
    eticheta(t, QStringLiteral("firma"), {0, 0, 150, 5}, QString(), 10, true, true);
    t->addShape(QStringLiteral("linie1"), {0, 6, W, 0.3}, ShapeKind::HorizontalLine);
    eticheta(t, QStringLiteral("titlu"), {0, 9, W, 6}, QStringLiteral("Centralizator state de plata salariul13"), 12, false, false,
             Qt::AlignHCenter);
    const char *titluri[] = {"Nr.crt", "Sectia", "Suma bruta", "Somaj", "Cas.angajat", "Asig.social", "Impozit", "CARD",
                             "Rest de plata"};
    for (int i = 0; i < 9; ++i)
        eticheta(t, QStringLiteral("h%1").arg(i), {x[i] + 0.5, 21, x[i + 1] - x[i] - 1, 4}, QString::fromLatin1(titluri[i]), 8,
                 false, false, i >= 2 ? Qt::AlignRight : Qt::AlignLeft);
    t->addShape(QStringLiteral("linie2"), {0, 26, W, 0.3}, ShapeKind::HorizontalLine);

    Band *d = addBand(BandType::Detail, QStringLiteral("QRBand2"), 5);
    d->addExpression(QStringLiteral("crt"), {x[0] + 0.5, 0.5, x[1] - x[0] - 1, 4}, QStringLiteral("RECORDNUMBER"));
    d->addField(QStringLiteral("nume"), {x[1] + 0.5, 0.5, x[2] - x[1] - 1, 4}, QStringLiteral("nume"));
    sume(d, x + 2, extra.qCentralizator_dud13, m_total);

    Band *s = addBand(BandType::Summary, QStringLiteral("QRBand3"), 70);
    randTotal(s, W, x + 2);
    s->addShape(QStringLiteral("linie4"), {0, 8, W, 0.3}, ShapeKind::HorizontalLine);
    Label *vir = eticheta(s, QStringLiteral("viramente"), {0, 9.5, 60, 5}, QStringLiteral("Viramente unitate:"), 10, true);
    // The font is changed on a copy, so it has to be set back on the label to take effect.
    QFont f = vir->font();
    f.setUnderline(true);
    vir->setFont(f);
    // The groups side by side: unemployment, social insurance, health / medical leave /
    // inspectorate, guarantee fund / work-accident fund; each entry a caption, the rate
    // ("(r%)x" before a base "b=", "(r%)=" where it has none) and the amount.
    const struct { const char *titlu, *proc, *baza, *suma; double x; int rand; bool bold; } e[] = {
        {"Somaj", "ProcSom1", "bs1", "SumaSom1", 0, 0, false},
        {"", "ProcSom2", "bs2", "SumaSom2", 0, 1, false},
        {"C.A.S.", "ProcCas1", "bc1", "SumaCas1", 68, 0, true},
        {"", "ProcCas2", "bc2", "SumaCas2", 68, 1, true},
        {"", "ProcCas3", "bc3", "SumaCas3", 68, 2, true},
        {"Sanatate", "ProcSan", nullptr, "SumaSan", 140, 0, true},
        {"C.C.I.", "ProcCCI", nullptr, "SumaCCI", 140, 1, true},
        {"I.T.M.", "ProcITM", nullptr, "SumaITM", 140, 2, true},
        {"Fond garantare", "ProcGarantare", nullptr, "SumaGarantare", 200, 0, true},
        {"F.A.M.B.P.", "ProcFAMBP", nullptr, "SumaFAMBP", 200, 1, true},
    };
    for (const auto &k : e) {
        // Rows of a group start at 16, 21 and 26 mm; the third ends at 30.5, just above the line
        // at 32.
        const double y = 16 + k.rand * 5;
        // The name comes from `proc` and not from `titlu`, because several titles are empty and
        // their labels would share one name.
        eticheta(s, QStringLiteral("c_%1").arg(QLatin1String(k.proc)), {k.x, y, 22, 4.5}, QString::fromLatin1(k.titlu), 8, k.bold);
        eticheta(s, QString::fromLatin1(k.proc), {k.x + 22, y, 16, 4.5}, QString(), 8);
        if (k.baza)
            eticheta(s, QString::fromLatin1(k.baza), {k.x + 38, y, 16, 4.5}, QString(), 8);
        // The amount moves left when there is no base: the C.A.S. amounts run from 122 to 136,
        // before the next group at 140, and the health amount from 178 to 192, before the group at
        // 200.
        eticheta(s, QString::fromLatin1(k.suma), {k.x + (k.baza ? 54 : 38), y, 14, 4.5}, QString(), 8);
    }
    s->addShape(QStringLiteral("linie5"), {0, 32, W, 0.3}, ShapeKind::HorizontalLine);
    blocSemnaturi(s, W, 34);
    s->beforePrint = [this](Band &, bool &) {
        totaluriSiSemnaturi(m_dm, *this, m_total);
        ProcenteDud13 p;
        zv::data::Table &par = m_dm.tParametrii;
        // When the month has no parameter row, `p` keeps the values it was created with. The
        // helper below reads whichever row is current, so it depends on `locate` having succeeded.
        if (par.locate(QStringLiteral("luna;anul"), {m_dm.luna, m_dm.anul})) {
            const auto r = [&par](const char *c) { return par[QString::fromLatin1(c)].asDecimal(); };
            p.somaj = r("procentsomajangajator");
            p.sanatate = r("procentcassangajator");
            p.fambp = r("procentfambp");
            p.cci = r("procentcci");
            p.garantare = r("procentgarantare");
            p.itm = r("procentcomisionitm");
            p.cas3 = r("procentcasangajator");
            p.cas2 = r("procentcasgrupa2");
            p.cas1 = r("procentcasgrupa1");
        }
        // The values go in by position, so they must follow the order that `BazeDud13` expects.
        BazeDud13 b{brutContracte, brutFunctionari, brutGrupa1, brutGrupa2, brutGrupa3};
        const ViramenteDud13 v = CalculViramenteDud13(b, p);
        // `cuBaza` has to agree with the layout table: with a base the line reads as rate, "x",
        // base, "=" and amount, while without one the "=" comes right after the rate.
        const auto proc = [this](const char *n, const Decimal &rate, bool cuBaza = true) {
            label(QString::fromLatin1(n))->setCaption(QStringLiteral("(") + FormatGeneral(rate) +
                                                      (cuBaza ? QStringLiteral("%)x") : QStringLiteral("%)=")));
        };
        const auto num = [this](const char *n, qint64 value, const char *dupa = "") {
            label(QString::fromLatin1(n))->setCaption(QString::number(value) + QLatin1String(dupa));
        };
        proc("ProcSom1", p.somaj);
        // Must be the same sum of rates that `CalculViramenteDud13` applies for `somaj2`,
        // otherwise the printed rate and amount would not match.
        proc("ProcSom2", p.somaj + p.garantare);
        proc("ProcCas1", p.cas1);
        proc("ProcCas2", p.cas2);
        proc("ProcCas3", p.cas3);
        proc("ProcSan", p.sanatate, false);
        proc("ProcCCI", p.cci, false);
        proc("ProcITM", p.itm, false);
        proc("ProcGarantare", p.garantare, false);
        proc("ProcFAMBP", p.fambp, false);
        // The bases printed are the same members that went into the calculation above, so rate,
        // base and amount can be checked on paper.
        num("bs1", brutContracte, "=");
        num("bs2", brutFunctionari, "=");
        num("bc1", brutGrupa1, "=");
        num("bc2", brutGrupa2, "=");
        num("bc3", brutGrupa3, "=");
        num("SumaSom1", v.somaj1);
        num("SumaSom2", v.somaj2);
        num("SumaCas1", v.cas1);
        num("SumaCas2", v.cas2);
        num("SumaCas3", v.cas3);
        num("SumaSan", v.sanatate);
        num("SumaCCI", v.cci);
        num("SumaITM", v.itm);
        num("SumaGarantare", v.garantare);
        num("SumaFAMBP", v.fambp);
    };
    SubsolPagina(*this, W, QStringLiteral("Pagina:"));

    // Clears the totals but leaves the `brut` members alone: they are set before the showing and
    // are still needed when the summary prints.
    onStart = [this](Report &) {
        m_total = {};
        label(QStringLiteral("firma"))->setCaption(m_dm.tMonitor[QStringLiteral("numefirma")].asString());
    };
}

namespace {

/// Opens `q` for the call and closes it afterwards, whatever happens.
template <typename F>
void deschisPeDurata(zv::data::Query &q, F &&f)
{
    // Closing first means `f`, which does the opening itself, starts from a closed query whatever
    // state it was left in.
    q.close();
    try {
        f();
    } catch (...) {
        // The query is closed and the same exception passed on, so the caller still learns of the
        // failure.
        q.close();
        throw;
    }
    q.close();
}

} // namespace

void TiparesteStatDud13(Tdm &dm, Textra_dm &x, TqrStatDud13 &r, const QList<int> &sectii, const zv::reports::ArataRaportFn &arata)
{
    for (int id : sectii) {
        // Sections are opened, shown and closed one at a time. An exception in one ends the loop,
        // so the sections after it are not printed.
        deschisPeDurata(x.qStat_Dud13, [&] {
            DeschideStatDud13(x, id);
            r.label(QStringLiteral("sect"))->setCaption(NumeSectie(dm, id));
            arata(r);
        });
    }
}

void TiparesteFluturasiDud13(Tdm &dm, Textra_dm &x, TqrFluturasDud13 &r, const QList<int> &sectii,
                             const zv::reports::ArataRaportFn &arata)
{
    // Worked out once, as month and year are the same for all sections; the clamp keeps the index
    // within 1 to 12.
    const QString perioada = dm.numeLuni[size_t(std::clamp(dm.luna, 1, 12))] + QLatin1Char(' ') + QString::number(dm.anul);
    for (int id : sectii) {
        deschisPeDurata(x.qStat_Dud13, [&] {
            // Uses the same query as the pay sheet, so the two cannot be open on different
            // sections at the same time.
            DeschideStatDud13(x, id);
            r.label(QStringLiteral("QRLabel7"))->setCaption(perioada);
            arata(r);
        });
    }
}

void TiparesteCentralizatorDud13(Tdm &dm, Textra_dm &x, TqrCentralizator_dud13 &r, const zv::reports::ArataRaportFn &arata)
{
    // Checked before the query is touched, because the bases below are computed from the company.
    std::optional<zv::core::Company> c = dm.company();
    if (!c)
        throw std::runtime_error("Nu este deschisa nicio firma");
    deschisPeDurata(x.qCentralizator_dud13, [&] {
        DeschideCentralizatorDud13(x);
        // The bases must be copied to the report before `arata`, since the summary callback reads
        // them from there while printing.
        const BazeDud13 b = BazeCentralizatorDud13(*c);
        r.brutContracte = b.contracte;
        r.brutFunctionari = b.functionari;
        r.brutGrupa1 = b.grupa1;
        r.brutGrupa2 = b.grupa2;
        r.brutGrupa3 = b.grupa3;
        arata(r);
    });
}

} // namespace zv::payroll
