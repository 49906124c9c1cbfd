/*
 * Prints the month's holiday-pay advances on portrait Letter pages with fixed columns. The
 * constructor lays out the bands once; the row callback fills in the name and amounts and adds to
 * two running totals, which the summary callback prints together with their difference. The
 * printing function opens the query, sets the period, day and date stamp labels, and then shows
 * the report, which reads its rows from the open query.
 */
#include "qravansco.h"

#include "documente.h"

#include <avans.h>
#include <grila.h>
#include <liniidetalii.h>
#include <semnaturiraport.h>

#include <udm.h>
#include <uextra_dm.h>

#include <algorithm>
#include <QDateTime>

namespace zv::payroll {

using namespace zv::report;
using zv::reports::eticheta;
using zv::reports::fontRaport;
using zv::reports::FormatGeneral;
using zv::rtl::Decimal;

TqrAvansCo::TqrAvansCo(Tdm &dm, Textra_dm &extra)
    : Report(QStringLiteral("qrAvansCo")), m_dm(dm), m_extra(extra), m_rows(&extra.qrAvansCo)
{
    setPage(QPageSize::Letter, QPageLayout::Portrait);
    setMargins(12.7, 12.7, 12.7, 12.7);
    setDefaultFont(fontRaport(8));
    setRowSource(&m_rows);
    // Letter is 215.9 mm wide; less the two margins 190.5 remain.
    constexpr double W = 215.9 - 2 * 12.7;
    // Nine edges make eight columns, column i running from x[i] to x[i + 1]. Cells mostly keep 0.5
    // mm free on both sides: the days column, from 100 to 112, gets a label at 100.5 that is 11
    // wide.
    const double x[] = {0, 12, 62, 100, 112, 130, 148, 166, W};
    Band *t = addBand(BandType::Title, QStringLiteral("QRBand1"), 36);
    eticheta(t, QStringLiteral("firma"), {0, 0, W, 5}, QString(), 10, true, true);
    t->addShape(QStringLiteral("linie1"), {0, 6, W, 0.3}, ShapeKind::HorizontalLine);
    eticheta(t, QStringLiteral("titlu"), {0, 8, W, 6}, QStringLiteral("STAT PLATA AVANS CONCEDIU ODIHNA"), 12, true, false,
             Qt::AlignHCenter);
    eticheta(t, QStringLiteral("QRLabel9"), {0, 15, W, 4}, QString(), 8, true, false, Qt::AlignHCenter);
    eticheta(t, QStringLiteral("QRLabel222"), {0, 20, 80, 4}, QString(), 8, true, true);
    t->addShape(QStringLiteral("cadru"), {0, 26, W, 8}, ShapeKind::Rectangle);
    const char *titluri[] = {" Nr.Crt.", "Nume si prenume", "Functia", "Zile", "Suma", "Avans pe card", "Rest avans",
                             "Semnatura"};
    // Captions 3 to 6, the days and the three amounts, are right-aligned to match the cells under
    // them.
    for (int i = 0; i < 8; ++i)
        eticheta(t, QStringLiteral("h%1").arg(i), {x[i] + 0.5, 28, x[i + 1] - x[i] - 1, 4}, QString::fromLatin1(titluri[i]), 8,
                 true, false, i >= 3 && i <= 6 ? Qt::AlignRight : Qt::AlignLeft);

    Band *d = addBand(BandType::Detail, QStringLiteral("QRBand2"), 6);
    d->addExpression(QStringLiteral("crt"), {x[0] + 0.5, 1, x[1] - x[0] - 1, 4}, QStringLiteral("RECORDNUMBER"))
        ->setAlignment(Qt::AlignRight);
    eticheta(d, QStringLiteral("nume"), {x[1] + 1, 0.5, x[2] - x[1] - 1, 5}, QString(), 10)->setClip(true);
    d->addField(QStringLiteral("functia"), {x[2] + 0.5, 1, x[3] - x[2] - 1, 4}, QStringLiteral("functia"))->setClip(true);
    d->addField(QStringLiteral("zileco"), {x[3] + 0.5, 1, x[4] - x[3] - 1, 4}, QStringLiteral("zileco"))->setAlignment(Qt::AlignRight);
    eticheta(d, QStringLiteral("avansco"), {x[4] + 0.5, 1, x[5] - x[4] - 1, 4}, QString(), 8, false, false, Qt::AlignRight);
    eticheta(d, QStringLiteral("cardavansco"), {x[5] + 0.5, 1, x[6] - x[5] - 1, 4}, QString(), 8, false, false, Qt::AlignRight);
    eticheta(d, QStringLiteral("rest"), {x[6] + 0.5, 1, x[7] - x[6] - 1, 4}, QString(), 8, false, false, Qt::AlignRight);
    eticheta(d, QStringLiteral("semn"), {x[7] + 1, 1, x[8] - x[7] - 1, 4}, QStringLiteral("................."), 8);
    // Depends on the query standing on the row being printed, since the values are read from it
    // directly and not through the band's fields.
    d->beforePrint = [this](Band &, bool &) {
        const zv::data::DataSet &q = m_extra.qrAvansCo;
        label(QStringLiteral("nume"))->setCaption(q[QStringLiteral("nume")].asString() + QLatin1Char(' ')
                                                  + q[QStringLiteral("prenume")].asString());
        const Decimal avans = q[QStringLiteral("avansco")].asDecimal(), card = q[QStringLiteral("cardavansco")].asDecimal();
        label(QStringLiteral("avansco"))->setCaption(FormatGeneral(avans));
        label(QStringLiteral("cardavansco"))->setCaption(FormatGeneral(card));
        // The rest is worked out here: an advance of 800 with 500 on the card prints 300.
        label(QStringLiteral("rest"))->setCaption(FormatGeneral(avans - card));
        // No third total is kept, because the sum of the rests equals the difference of these two
        // sums.
        m_avans += avans;
        m_card += card;
    };

    Band *s = addBand(BandType::Summary, QStringLiteral("QRBand3"), 44);
    s->addShape(QStringLiteral("linie2"), {0, 0.5, W, 0.3}, ShapeKind::HorizontalLine);
    eticheta(s, QStringLiteral("total"), {0, 1.5, 40, 6}, QStringLiteral("Total:"), 12, true);
    eticheta(s, QStringLiteral("t_avansco"), {x[4] + 0.5, 2.5, x[5] - x[4] - 1, 4}, QString(), 8, true, false, Qt::AlignRight);
    eticheta(s, QStringLiteral("t_card"), {x[5] + 0.5, 2.5, x[6] - x[5] - 1, 4}, QString(), 8, true, false, Qt::AlignRight);
    eticheta(s, QStringLiteral("t_rest"), {x[6] + 0.5, 2.5, x[7] - x[6] - 1, 4}, QString(), 8, true, false, Qt::AlignRight);
    eticheta(s, QStringLiteral("certifica"), {0, 10, W, 4}, zv::reports::CertificaDesign, 8, true);
    eticheta(s, QStringLiteral("QRLabel12"), {0, 16, W, 5}, QString(), 9, true);
    eticheta(s, QStringLiteral("QRLabel13"), {0, 22, W, 5}, QString(), 9, true);
    eticheta(s, QStringLiteral("QRLabel14"), {0, 28, W, 5}, QString(), 9, true);
    eticheta(s, QStringLiteral("Datal"), {W - 70, 36, 70, 4}, QString(), 8, false, true, Qt::AlignRight);
    // Runs once the rows have been added up. The stamp's text is set even when the label is
    // disabled, and takes the time at which this band prints.
    s->beforePrint = [this](Band &, bool &) {
        label(QStringLiteral("t_avansco"))->setCaption(FormatGeneral(m_avans));
        label(QStringLiteral("t_card"))->setCaption(FormatGeneral(m_card));
        label(QStringLiteral("t_rest"))->setCaption(FormatGeneral(m_avans - m_card));
        label(QStringLiteral("Datal"))->setCaption(QStringLiteral("Listat la ")
                                                   + QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm")));
        Semnaturi(m_dm, *this, {QStringLiteral("QRLabel12"), QStringLiteral("QRLabel13"), QStringLiteral("QRLabel14")}, 90,
                  zv::reports::TextAbsent::Gol);
    };
    SubsolPagina(*this, W, QStringLiteral("Pagina "));

    // Without clearing both totals, showing the same report object again would add to the earlier
    // figures. The company name is read anew for the same reason: another company may be open by
    // then.
    onStart = [this](Report &) {
        m_avans = m_card = {};
        label(QStringLiteral("firma"))->setCaption(m_dm.tMonitor[QStringLiteral("numefirma")].asString());
    };
}

void TiparesteAvansCo(Tdm &dm, Textra_dm &x, TqrAvansCo &r, const std::function<std::optional<int>()> &cereZiua,
                      const zv::reports::ArataRaportFn &arata)
{
    // Lives until the function returns, so the query stays open for as long as `arata` shows the
    // report.
    AvansCoDeschis avansuri(x);
    // Blanked first, since the report object may still carry the day of an earlier printing.
    r.label(QStringLiteral("QRLabel222"))->setCaption(QString());
    // A missing `cereZiua` is treated like a cancelled question: both leave the day unset.
    const std::optional<int> ziua = cereZiua ? cereZiua() : std::nullopt;
    // Day 0 prints no day line, yet it is still passed on to `deschide` as 0 and not as an absent
    // day.
    if (ziua && *ziua != 0)
        r.label(QStringLiteral("QRLabel222"))->setCaption(QStringLiteral("Ziua:") + QString::number(*ziua));
    avansuri.deschide(dm, ziua);
    // The clamp keeps the index within months 1 to 12 whatever `dm.luna` holds.
    r.label(QStringLiteral("QRLabel9"))->setCaption(QStringLiteral("pentru luna  ") + dm.numeLuni[size_t(std::clamp(dm.luna, 1, 12))]
                                                    + QLatin1Char(' ') + QString::number(dm.anul));
    r.label(QStringLiteral("Datal"))->setEnabled(dm.dataPeListe);
    arata(r);
}

} // namespace zv::payroll
