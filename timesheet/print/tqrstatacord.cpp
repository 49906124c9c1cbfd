/*
 * Lays out and fills a printed statement of one employee's piece-work. The constructor builds the
 * bands once, with empty captions and with expressions that refer to fields by name. `umple` then
 * sets the captions and copies the query's records into `rows`, the in-memory source the detail
 * band and the sums read, so it has to run before the report is shown or printed. The day totals
 * depend on the records arriving in date order.
 */
#include "tqrstatacord.h"

#include <dataset.h>

#include <QDateTime>

using namespace zv::report;

namespace zv::timesheet {

namespace {

// The layout's font sizes are pixels at 96 dpi.
constexpr double pt(double pixels)
{
    // A point is 1/72 inch, so a pixel at 96 dpi is 72 / 96 = 0.75 pt: 13 px becomes 9.75 pt.
    return pixels * 0.75;
}

// Takes the size in layout pixels and converts it here, so callers pass the 13 or 19 of the layout
// and not points. An empty caption marks a label whose text is set later through its name.
Label *text(Band *b, const char *name, const QRectF &g, const QString &caption, double px, bool bold = false,
            Qt::Alignment align = Qt::AlignLeft)
{
    Label *l = b->addLabel(QString::fromLatin1(name), g, caption);
    l->setFontSize(pt(px));
    l->setBold(bold);
    l->setAlignment(align);
    return l;
}

// Shared by the row value, the day total and the general total, so the three amounts stacked in
// one column keep the same format.
const QString kMask = QStringLiteral("###,###,###.00");

} // namespace

TqrStatAcord::TqrStatAcord() : Report(QStringLiteral("qrStatAcord"))
{
    setPage(QPageSize::A4, QPageLayout::Portrait);
    // A4 is 210 mm wide, so margins of 10 on both sides leave 190, the width of the heading box
    // and of the page number.
    setMargins(10, 10, 10, 10);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(pt(13));
    setDefaultFont(font);
    // A period without operations still prints its headings and a general total.
    setPrintIfEmpty(true);
    setFirstPageHeader(true);
    setLastPageFooter(true);
    // `umple` passes its values by position, so this order and the one in its `addRow` call must
    // change together. `data` holds the ISO text the group compares, `datatext` the same day as it
    // is printed.
    rows.setFields({{QStringLiteral("data"), {}, QMetaType::QString},
                    {QStringLiteral("datatext")},
                    {QStringLiteral("denumire")},
                    {QStringLiteral("bucati"), {}, QMetaType::Double},
                    {QStringLiteral("valoare"), {}, QMetaType::Double},
                    {QStringLiteral("suma"), {}, QMetaType::Double}});
    setRowSource(&rows);

    Band *t = addBand(BandType::Title, QStringLiteral("QRBand1"), 34.9);
    text(t, "numefirma", {0, 0, 120, 6}, {}, 13, true);
    Shape *box = t->addShape(QStringLiteral("QRShape1"), {40, 7, 110, 10}, ShapeKind::Rectangle);
    (void)box;
    text(t, "QRLabel1", {40, 8, 110, 8}, QStringLiteral("Raport operatii executate"), 19, true, Qt::AlignHCenter);
    text(t, "QRLabel8", {20, 18, 150, 5}, {}, 11, true, Qt::AlignHCenter);
    text(t, "QRLabel5", {0, 23.5, 150, 5}, {}, 13, true);
    t->addShape(QStringLiteral("QRShape2"), {0, 29, 190, 5.5}, ShapeKind::Rectangle);
    text(t, "QRLabel2", {2.1, 29.5, 18, 5}, QStringLiteral(" Nr.Crt."), 13, true);
    text(t, "QRLabel3", {21.2, 29.5, 25, 5}, QStringLiteral("Data"), 13, true);
    text(t, "QRLabel4", {48.7, 29.5, 38, 5}, QStringLiteral("Operatie"), 13, true);
    text(t, "QRLabel6", {88.9, 29.5, 15, 5}, QStringLiteral("Bucati"), 13, true);
    text(t, "QRLabel7", {105.8, 29.5, 35, 5}, QStringLiteral("Valoare/Bucata"), 13, true);
    text(t, "QRLabel9", {158.8, 29.5, 15, 5}, QStringLiteral("Suma"), 13, true);

    // "TOTAL" breaks on each day of the statement: the group is the row's date
    Band *g = addGroupHeader(QStringLiteral("QRGroup1"), QStringLiteral("data"), 0);
    Band *d = addBand(BandType::Detail, QStringLiteral("QRBand2"), 5.3);
    d->addExpression(QStringLiteral("nrcrt"), {2.1, 0, 12, 5}, QStringLiteral("RECORDNUMBER"));
    d->addField(QStringLiteral("QRLabel13"), {16.9, 0, 30, 5}, QStringLiteral("datatext"));
    d->addField(QStringLiteral("denumire"), {48.7, 0, 38, 5}, QStringLiteral("denumire"));
    d->addField(QStringLiteral("bucati"), {88.9, 0, 10.8, 5}, QStringLiteral("bucati"))->setAlignment(Qt::AlignRight);
    d->addField(QStringLiteral("valoare"), {100, 0, 23, 5}, QStringLiteral("valoare"))->setAlignment(Qt::AlignRight);
    // Prints the product already computed in `umple`; the column positions match those of the two
    // totals below.
    ExpressionItem *value = d->addExpression(QStringLiteral("QRExpr1"), {130, 0, 37.5, 5}, QStringLiteral("suma"), kMask);
    value->setAlignment(Qt::AlignRight);

    Band *f = addGroupFooter(g, QStringLiteral("QRBand4"), 7);
    f->addShape(QStringLiteral("QRShape3"), {100, 0.5, 90, 0.3}, ShapeKind::HorizontalLine);
    text(f, "QRLabel10", {100, 1, 25, 5}, QStringLiteral("TOTAL"), 13, true);
    ExpressionItem *day = f->addExpression(QStringLiteral("QRExpr2"), {130, 1, 37.5, 5}, QStringLiteral("SUM(suma)"), kMask);
    day->setAlignment(Qt::AlignRight);
    // Restarts the sum after each day's footer. Days worth 100 and 50 print 100 and 50; without
    // the reset the second would print 150.
    day->setResetAfterPrint(true);
    f->addShape(QStringLiteral("QRShape4"), {100, 6.3, 90, 0.3}, ShapeKind::HorizontalLine);

    Band *s = addBand(BandType::Summary, QStringLiteral("QRBand3"), 14);
    text(s, "QRLabel11", {88.9, 1, 40, 5}, QStringLiteral("TOTAL GENERAL"), 13, true);
    // The same expression as the day total but with no reset, so it runs on over all days: 100 and
    // 50 give 150.
    ExpressionItem *all = s->addExpression(QStringLiteral("QRExpr3"), {130, 1, 37.5, 5}, QStringLiteral("SUM(suma)"), kMask);
    all->setAlignment(Qt::AlignRight);
    text(s, "Datal", {0, 8, 120, 5}, {}, 11);

    Band *p = addBand(BandType::PageFooter, QStringLiteral("QRBand5"), 7);
    text(p, "pagina", {0, 1, 190, 5}, {}, 11, false, Qt::AlignHCenter);
    // The number is known only while the pages are produced, so the caption is set each time the
    // footer is about to print.
    p->beforePrint = [this](Band &, bool &) {
        label(QStringLiteral("pagina"))->setCaption(QStringLiteral("Pagina %1").arg(pageNumber()));
    };
}

// Can be called again for another employee: every caption is replaced and the old rows are
// dropped. It walks `q` from its first record and leaves it at the end.
void TqrStatAcord::umple(const QString &numefirma, const QString &salariat, const QString &perioada,
                         zv::data::DataSet &q, bool dataPeListe)
{
    label(QStringLiteral("numefirma"))->setCaption(numefirma);
    label(QStringLiteral("QRLabel5"))->setCaption(salariat);
    label(QStringLiteral("QRLabel8"))->setCaption(perioada);
    label(QStringLiteral("Datal"))->setEnabled(dataPeListe);
    label(QStringLiteral("Datal"))->setCaption(QStringLiteral("Listat la ")
                                               + QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm")));
    rows.clearRows();
    for (q.first(); !q.eof(); q.next()) {
        // Parts that form no calendar date give an invalid `QDate`, whose texts are empty; the row
        // is still listed.
        const QDate day(q[QStringLiteral("anul")].asInteger(), q[QStringLiteral("luna")].asInteger(),
                        q[QStringLiteral("ziua")].asInteger());
        // A missing quantity or price counts as zero, so the operation stays on the statement with
        // a value of 0.
        const zv::rtl::Decimal bucati = q[QStringLiteral("bucati")].isNull() ? zv::rtl::Decimal(0) : q[QStringLiteral("bucati")].asDecimal();
        const zv::rtl::Decimal valoare =
            q[QStringLiteral("valoare")].isNull() ? zv::rtl::Decimal(0) : q[QStringLiteral("valoare")].asDecimal();
        // The product is taken on the decimals and converted to double only afterwards, so the
        // factors are not rounded to binary first.
        rows.addRow({day.toString(Qt::ISODate), day.toString(QStringLiteral("dd.MM.yyyy")), q[QStringLiteral("denumire")].asString(),
                     bucati.toDouble(), valoare.toDouble(), (bucati * valoare).toDouble()});
    }
    rows.setOpen(true);
}

} // namespace zv::timesheet
