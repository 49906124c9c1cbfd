/*
 * Prints a list of accounting lines as a table, with an optional heading for each run of lines of
 * the same group. The constructor fixes the bands and binds the detail fields to the columns of an
 * in-memory row source. umple then sets the captions, switches the optional parts on or off and
 * loads the rows, so it has to run before the report is printed.
 */
#include "qrnote.h"

#include <QDateTime>

using namespace zv::report;

namespace zv::budget {

namespace {
// The layout's positions are pixels at 96 dpi.
constexpr double px = 25.4 / 96;

// Takes the position and size in pixels and converts them to millimetres: the 690 px used for
// full-width items become 690 * 25.4 / 96, about 182.6 mm, which fits between the 12.7 mm margins
// of an A4 page.
Label *text(Band *b, const char *name, double x, double y, double w, double h, const QString &caption, double pt,
            bool bold, Qt::Alignment align = Qt::AlignLeft)
{
    Label *l = b->addLabel(QString::fromLatin1(name), {x * px, y * px, w * px, h * px}, caption);
    l->setFontSize(pt);
    l->setBold(bold);
    l->setAlignment(align);
    return l;
}
} // namespace

TqrNoteContabile::TqrNoteContabile() : Report(QStringLiteral("qrNoteContabile"))
{
    setPage(QPageSize::A4, QPageLayout::Portrait);
    setMargins(12.7, 12.7, 12.7, 12.7);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(8);
    setDefaultFont(font);
    setPrintIfEmpty(true);
    // The order of these columns is the order in which umple passes the values to addRow; change
    // both together.
    rows.setFields({{"id_sectie", {}, QMetaType::LongLong}, {"grup"}, {"contd"}, {"contc"}, {"suma"}, {"nume"}});
    setRowSource(&rows);

    Band *t = addBand(BandType::Title, QStringLiteral("QRBand1"), 80 * px);
    t->setFrame({true, true, true, true, 0.3});
    text(t, "numefirma", 4, 4, 400, 18, {}, 10, true);
    text(t, "sectie", 400, 4, 290, 22, QStringLiteral("Nota contabila salarii"), 12, true, Qt::AlignRight);
    text(t, "QRLabel1", 4, 26, 500, 24, QStringLiteral("Nota contabila salarii"), 14, true);
    text(t, "QRLabel2", 8, 58, 85, 16, QStringLiteral("Cont debitor"), 8, true);
    text(t, "QRLabel3", 96, 58, 100, 16, QStringLiteral("Cont creditor"), 8, true);
    text(t, "QRLabel4", 208, 58, 70, 16, QStringLiteral("Suma"), 8, true);
    text(t, "QRLabel5", 288, 58, 300, 16, QStringLiteral("Explicatie"), 8, true);

    // The heading follows changes of id_sectie, while its text comes from grup. The rows are
    // printed in the order given and are not sorted here, so lines of one id_sectie must arrive
    // next to each other.
    Band *g = addGroupHeader(QStringLiteral("qgr"), QStringLiteral("id_sectie"), 26 * px);
    g->addField(QStringLiteral("grup"), {4 * px, 2 * px, 600 * px, 18 * px}, QStringLiteral("grup"))->setBold(true);
    g->addShape(QStringLiteral("QRShape1"), {0, 22 * px, 690 * px, 2 * px}, ShapeKind::HorizontalLine);

    Band *d = addBand(BandType::Detail, QStringLiteral("QRBand2"), 18 * px);
    // The one name serves both as the item's name and as the column it reads, so it must match a
    // field set in rows.
    auto camp = [d](const char *name, double x, double w, Qt::Alignment align) {
        DataField *f = d->addField(QString::fromLatin1(name), {x * px, 1 * px, w * px, 16 * px}, QString::fromLatin1(name));
        f->setBold(true);
        f->setAlignment(align);
    };
    camp("contd", 0, 77, Qt::AlignRight);
    camp("contc", 96, 100, Qt::AlignLeft);
    camp("suma", 140, 97, Qt::AlignRight);
    camp("nume", 288, 400, Qt::AlignLeft);

    Band *s = addBand(BandType::Summary, QStringLiteral("QRBand3"), 24 * px);
    s->addShape(QStringLiteral("QRShape2"), {0, 1 * px, 690 * px, 1 * px}, ShapeKind::HorizontalLine);
    text(s, "Datal", 400, 6, 290, 16, {}, 8, false, Qt::AlignRight);

    Band *f = addBand(BandType::PageFooter, QStringLiteral("QRBand4"), 20 * px);
    text(f, "pagina", 0, 2, 690, 16, {}, 8, false, Qt::AlignHCenter)->setItalic(true);
    // The page number is known only while printing, so the caption is written just before the
    // footer is output.
    f->beforePrint = [this](Band &, bool &) { label(QStringLiteral("pagina"))->setCaption(QStringLiteral("Pagina %1").arg(pageNumber())); };
}

void TqrNoteContabile::umple(const QString &numefirma, const QList<LinieNota> &linii, bool defalcata, bool dataPeListe)
{
    label(QStringLiteral("numefirma"))->setCaption(numefirma);
    // Without the split, the group heading is switched off and the lines print as one plain list.
    band(QStringLiteral("qgr"))->setEnabled(defalcata);
    label(QStringLiteral("Datal"))->setEnabled(dataPeListe);
    label(QStringLiteral("Datal"))->setCaption(QStringLiteral("Listat la ")
                                               + QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm")));
    // Clearing first lets the same report be filled again without keeping the lines of the
    // previous call.
    rows.clearRows();
    for (const LinieNota &l : linii)
        rows.addRow({l.idSectie, l.grup, l.contd, l.contc, l.suma.toString(), l.nume});
    rows.setOpen(true);
}

} // namespace zv::budget
