/*
 * Lays out and fills a one-day list of payments: a title with the payer's data, a two-line row for
 * each payment and a total. The constructor fixes the bands and the names of their labels and
 * fields; umple() then writes the captions by name and loads the rows. It has to run before the
 * report is shown, and can run again for another day, since it replaces both captions and rows.
 * Texts that change from row to row are set while the detail band is being printed.
 */
#include "qrborderou.h"

#include <formatfloat.h>

using namespace zv::report;

namespace zv::budget {

namespace {
// Adds a label with its font size, weight and alignment in one call. The band keeps the label; the
// returned pointer is only for further settings.
Label *text(Band *b, const char *name, const QRectF &g, const QString &caption, double pt = 10, bool bold = false,
            Qt::Alignment align = Qt::AlignLeft)
{
    Label *l = b->addLabel(QString::fromLatin1(name), g, caption);
    l->setFontSize(pt);
    l->setBold(bold);
    l->setAlignment(align);
    return l;
}
} // namespace

QString AdresaBorderou(const DateFirma &f)
{
    QString a = QStringLiteral("Loc.") + f.localitate;
    if (!f.strada.isEmpty())
        a += QStringLiteral("str. ") + f.strada;
    if (!f.nr.isEmpty())
        a += QStringLiteral(" nr. ") + f.nr;
    if (!f.bloc.isEmpty())
        a += QStringLiteral("bl. ") + f.bloc;
    if (!f.scara.isEmpty())
        a += QStringLiteral("sc. ") + f.scara;
    if (!f.apartament.isEmpty())
        a += QStringLiteral("ap. ") + f.apartament;
    return a;
}

TqrBorderouOPFV::TqrBorderouOPFV() : Report(QStringLiteral("qrBorderouOPFV"))
{
    // An A4 page is 210 mm wide, and two margins of 12.7 mm leave 184.6, which is why the rules
    // and the full-width texts are 184 wide.
    setPage(QPageSize::A4, QPageLayout::Portrait);
    setMargins(12.7, 12.7, 12.7, 12.7);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(10);
    setDefaultFont(font);
    setPrintIfEmpty(true);
    // The order of these fields is the order in which umple() passes the values to addRow();
    // changing one without the other puts values under the wrong field. The amount travels as text
    // and fv as a boolean.
    rows.setFields({{"numar"}, {"iban"}, {"explicatie"}, {"suma"}, {"fv", {}, QMetaType::Bool}});
    setRowSource(&rows);

    Band *t = addBand(BandType::Title, QStringLiteral("QRBand1"), 62);
    t->addShape("QRShape1", {0, 0, 184, 1}, ShapeKind::HorizontalLine);
    text(t, "QRLabel1", {0, 3, 184, 7}, QStringLiteral("Borderou de plati"), 12, true, Qt::AlignHCenter);
    // Labels created with an empty caption get their text later, through a lookup by this name, so
    // a renamed label has to be renamed in umple() or in the band's handler as well.
    text(t, "data", {0, 10, 184, 5}, QString(), 10, false, Qt::AlignHCenter);
    text(t, "QRLabel2", {0, 18, 55, 5}, QStringLiteral("Platitor:"));
    text(t, "numefirma", {55, 18, 129, 5}, QString(), 10, true);
    text(t, "QRLabel3", {0, 23, 55, 5}, QStringLiteral("Cod de identificare fiscala:"));
    text(t, "cui", {55, 23, 129, 5}, QString(), 10, true);
    text(t, "QRLabel4", {0, 28, 55, 5}, QStringLiteral("Adresa:"));
    text(t, "QRLabel17", {55, 28, 129, 5}, QString());
    text(t, "QRLabel5", {0, 33, 55, 5}, QStringLiteral("Cont IBAN platitor:"));
    text(t, "c1", {55, 33, 129, 5}, QString(), 10, true);
    t->addShape("QRShape2", {0, 41, 184, 20}, ShapeKind::Rectangle);
    text(t, "QRLabel6", {1, 43, 16, 5}, QStringLiteral("Nr.ord."), 9, true);
    text(t, "QRLabel7", {18, 43, 30, 5}, QStringLiteral("Data platii"), 9, true);
    text(t, "QRLabel8", {60, 43, 120, 5}, QStringLiteral("Natura obligatiei"), 9, true);
    text(t, "QRLabel9", {1, 51, 30, 5}, QStringLiteral("Nr. Op/Fv"), 9, true);
    text(t, "QRLabel10", {33, 51, 55, 5}, QStringLiteral("Cod IBAN beneficiar"), 9, true);
    text(t, "QRLabel11", {90, 51, 55, 5}, QStringLiteral("Nr. de evidenta a platii"), 9, true);
    text(t, "QRLabel12", {150, 51, 33, 5}, QStringLiteral("Suma"), 9, true, Qt::AlignRight);

    Band *d = addBand(BandType::Detail, QStringLiteral("QRBand2"), 14);
    d->setFrame({false, true, true, true, 0.2});
    d->addExpression("nrord", {1, 1, 14, 5}, QStringLiteral("RECORDNUMBER"))->setAlignment(Qt::AlignRight);
    text(d, "datap", {18, 1, 30, 5}, QString());
    d->addField("QRDBText1", {60, 1, 122, 5}, QStringLiteral("explicatie"));
    text(d, "QRLabel14", {1, 7, 8, 5}, QString(), 8, true);
    d->addField("QRDBText2", {10, 7, 22, 5}, QStringLiteral("numar"));
    DataField *iban = d->addField("QRDBText3", {33, 7, 55, 5}, QStringLiteral("iban"));
    iban->setFontSize(8);
    iban->setBold(true);
    d->addField("QRDBText4", {140, 7, 43, 5}, QStringLiteral("suma"), QStringLiteral("### ##0.##"))->setAlignment(Qt::AlignRight);
    for (double x : {17.0, 58.0, 89.0, 148.0})
        d->addShape(QStringLiteral("v%1").arg(int(x)), {x, 0, 1, 14}, ShapeKind::VerticalLine);
    // Reads fv from the current row, so OP or FV is chosen anew for each payment. The handler
    // captures this, which ties it to the report object it was set on.
    d->beforePrint = [this](Band &, bool &) {
        label(QStringLiteral("QRLabel14"))->setCaption(value(QStringLiteral("fv")).toBool() ? QStringLiteral("FV") : QStringLiteral("OP"));
        label(QStringLiteral("datap"))->setCaption(m_data);
    };

    Band *s = addBand(BandType::Summary, QStringLiteral("QRBand3"), 10);
    text(s, "QRLabel13", {100, 2, 30, 5}, QStringLiteral("TOTAL:"), 10, true);
    text(s, "total", {130, 2, 53, 5}, QString(), 10, false, Qt::AlignRight);
}

void TqrBorderouOPFV::umple(const DateFirma &f, const QDate &zi, const QList<PlataZi> &plati)
{
    // Kept in a member because the detail band needs the date again during printing, after this
    // method has returned. For 5 March 2024 it holds "05.03.2024".
    m_data = zi.toString(QStringLiteral("dd.MM.yyyy"));
    label(QStringLiteral("data"))->setCaption(QStringLiteral("data platii: ") + m_data);
    label(QStringLiteral("numefirma"))->setCaption(f.numefirma);
    label(QStringLiteral("cui"))->setCaption(f.cui);
    label(QStringLiteral("QRLabel17"))->setCaption(AdresaBorderou(f));
    label(QStringLiteral("c1"))->setCaption(f.c1);
    // The report object can be filled more than once; without this the payments of the previous
    // call would be printed again, while the total covers only the new ones.
    rows.clearRows();
    for (const PlataZi &p : plati)
        rows.addRow({p.numar, p.iban, p.explicatie, p.suma.toString(), p.fv});
    rows.setOpen(true);
    // The total is added up exactly; only its display goes through the mask.
    label(QStringLiteral("total"))->setCaption(zv::rtl::formatFloat(QStringLiteral("### ##0.##"), TotalPlati(plati).toDouble()));
}

} // namespace zv::budget
