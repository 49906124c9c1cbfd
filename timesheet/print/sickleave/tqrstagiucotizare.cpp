/*
 * Prints one employee's contribution record on a form made of a single title band, with no row
 * source. The constructor creates the labels under fixed or numbered names, and `fill` finds them
 * by those names and sets their captions from the employee and the calculated record. The names
 * are therefore the contract between the two methods. The amounts arrive already calculated; only
 * the average is rounded here for display.
 */
#include "tqrstagiucotizare.h"

#include <band.h>
#include <define.h>
#include <reportitem.h>

using zv::report::Band;
using zv::report::BandType;
using zv::report::Label;
using zv::timesheet::Decimal;

namespace {

// Height of a label and also the step between the month rows, so the rows follow each other
// without a gap.
constexpr double kRow = 5.5;

} // namespace

TqrStagiuCotizare::TqrStagiuCotizare() : zv::report::Report(QStringLiteral("qrStagiuCotizare"))
{
    setPage(QPageSize::A4, QPageLayout::Portrait);
    setMargins(12.7, 12.7, 12.7, 12.7);
    Band *b = addBand(BandType::Title, QStringLiteral("persona"), 250);
    // Within the constructor this hides the report's own `label`: here the name creates a label,
    // while in `fill` it looks one up.
    auto label = [&](const char *name, double x, double y, double w, bool bold = false, double points = 10) {
        Label *l = b->addLabel(QLatin1String(name), {x, y, w, kRow});
        l->setBold(bold);
        l->setFontSize(points);
        return l;
    };
    label("numefirma", 0, 0, 120);
    label("anul", 150, 0, 34)->setAlignment(Qt::AlignRight);
    label("titlu", 0, 10, 184, true)->setAlignment(Qt::AlignHCenter);
    label("marca", 0, 20, 60);
    label("angajare", 60, 20, 60);
    label("sectie", 120, 20, 64);
    label("tip", 0, 30, 184);
    label("zile", 0, 36, 184, false, 8);
    label("cod", 0, 42, 184, false, 8);
    const char *heads[] = {"Luna", "Anul", "Zile norm", "Zile lucr.", "Baza"};
    for (int c = 0; c < 5; ++c)
        b->addLabel(QStringLiteral("cap%1").arg(c), {10.0 + 30 * c, 52, 30, kRow}, QLatin1String(heads[c]))->setBold(true);
    // Names are "luna", the row from 1 to 12, "_" and the column from 0 to 4. Counting from 1
    // leaves the height 52 to the heads: row 1 stands at 57.5 and row 12 at 118, ending at 123.5,
    // above the average at 130.
    for (int k = 1; k <= 12; ++k)
        for (int c = 0; c < 5; ++c)
            b->addLabel(QStringLiteral("luna%1_%2").arg(k).arg(c), {10.0 + 30 * c, 52 + kRow * k, 30, kRow});
    label("medie", 10, 130, 170, true);
    const char *lines[] = {"Sup. din unitate", "Sup. din BFUNASS", "Accidente sup.unitate", "Accidente sup. din fond"};
    // The captions "sup0" to "sup3" are final; "calc0" to "calc3" beside them stay empty until
    // `fill` writes the formulas.
    for (int i = 0; i < 4; ++i) {
        b->addLabel(QStringLiteral("sup%1").arg(i), {10, 140.0 + 7 * i, 45, kRow}, QLatin1String(lines[i]));
        label(QStringLiteral("calc%1").arg(i).toLatin1().constData(), 55, 140.0 + 7 * i, 125);
    }
    label("listat", 110, 240, 74, false, 8)->setAlignment(Qt::AlignRight);
}

// `monthNames` is indexed by the month's number, 1 to 12, so element 0 is not used. Every caption
// that depends on the data is set again, so the same report can be filled for another employee.
void TqrStagiuCotizare::fill(const zv::timesheet::RecordEmployee &e, const zv::timesheet::ContributionRecord &r,
                             const std::array<QString, 13> &monthNames)
{
    // A name without a label is passed over silently, so a mistyped name shows up only as an
    // unfilled place on the form.
    auto set = [&](const QString &name, const QString &text) {
        if (Label *l = label(name))
            l->setCaption(text);
    };
    set(QStringLiteral("numefirma"), e.numefirma);
    set(QStringLiteral("anul"), QString::number(e.anul));
    set(QStringLiteral("titlu"), QStringLiteral("Stagiu de cotizare:") + e.nume + QLatin1Char(' ') + e.prenume);
    set(QStringLiteral("marca"), QStringLiteral("Marca ") + e.marca);
    set(QStringLiteral("angajare"), QStringLiteral("Data angajarii ") + e.dataangajarii);
    set(QStringLiteral("sectie"), QStringLiteral("Loc de munca: ") + e.sectie);
    set(QStringLiteral("tip"), r.tip);
    set(QStringLiteral("zile"), r.zile);
    set(QStringLiteral("cod"), r.cod);
    for (int k = 1; k <= 12; ++k) {
        const zv::timesheet::SickLeaveSlot &s = r.months[k - 1];
        // A month number outside 1 to 12 marks a slot without data. Its five cells are blanked,
        // which also removes the values of an earlier fill, and `monthNames` is not read with that
        // number.
        const bool empty = s.luna < 1 || s.luna > 12;
        set(QStringLiteral("luna%1_0").arg(k), empty ? QString() : monthNames[s.luna]);
        set(QStringLiteral("luna%1_1").arg(k), empty ? QString() : QString::number(s.anul));
        set(QStringLiteral("luna%1_2").arg(k), empty ? QString() : QString::number(s.zl));
        set(QStringLiteral("luna%1_3").arg(k), empty ? QString() : QString::number(s.zc));
        set(QStringLiteral("luna%1_4").arg(k), empty ? QString() : QString::number(s.bazacm));
    }
    const QString average = RoundDecimals(r.average.mediecm, 4).toText();
    set(QStringLiteral("medie"), QStringLiteral("%1 / %2 = %3").arg(r.average.bazacm.toText(), r.average.zilecm.toText(), average));
    // Both arrays follow the order of `lines` in the constructor. Index 1, for instance, puts
    // `bfunas` and `sumaBfunas` beside "Sup. din BFUNASS"; a change of order has to be made in all
    // three.
    const int days[] = {r.unitate, r.bfunas, r.accUnitate, r.accFond};
    const qint64 sums[] = {r.sumaUnitate, r.sumaBfunas, r.sumaAccUnitate, r.sumaAccFond};
    // Writes the calculation as text: average * days * percentage = amount. The amount is taken
    // from the record and not recomputed from the rounded average shown beside it.
    for (int i = 0; i < 4; ++i)
        set(QStringLiteral("calc%1").arg(i),
            QStringLiteral("%1 * %2 * %3 = %4").arg(average).arg(days[i]).arg(r.procent.toText()).arg(sums[i]));
    set(QStringLiteral("listat"), QStringLiteral("Listat la: ") + QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm")));
}
