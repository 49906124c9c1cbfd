/*
 * Builds and fills the landscape A4 list of one section's meal tickets. The constructor lays out
 * the bands once, with empty captions for what changes from run to run. umple then finds those
 * items by name, writes the captions and totals and reloads the rows, so it has to be called
 * before the report is run. The print time and the signatures wait for the summary band's hook.
 * The item names and the order of the fields tie the two methods together and must change in both.
 */
#include "qrlistatichete.h"
#include "textraport.h"

#include <semnaturi.h>

#include <QDateTime>

using namespace zv::report;

namespace zv::bank {

namespace {

// Columns in millimetres (A4 landscape, 271.6 mm between margins).
constexpr double XNr = 0, XNume = 12, XFunctia = 62, XLucr = 100, XLuc = 128, XAcordate = 156, XAvans = 176, XPrimit = 196,
                 XSerii = 216, XSemn = 256;

} // namespace

TqrListaTichete::TqrListaTichete() : Report(QStringLiteral("qrListaTichete"))
{
    setPage(QPageSize::A4, QPageLayout::Landscape);
    setMargins(12.7, 12.7, 12.7, 12.7);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(9);
    setDefaultFont(font);
    setPrintIfEmpty(true);
    setLastPageFooter(true);
    // umple adds its values by position, so this order is also the order of its addRow call: eight
    // fields, eight values.
    rows.setFields({{"nume"}, {"functia"}, {"lucr"}, {"luc"}, {"numartichete"}, {"nrtichete_avans"}, {"deprimit"}, {"serii"}});
    setRowSource(&rows);

    Band *t = addBand(BandType::Title, QStringLiteral("QRBand1"), 44);
    text(t, "numefirma", {0, 0, 150, 5}, QString(), 10, true);
    text(t, "QRLabel1", {0, 6, 271, 6}, QStringLiteral("Lista de acordare tichete de masa"), 12, true, Qt::AlignHCenter);
    text(t, "QRLabel2", {0, 12, 271, 5}, QString(), 10, false, Qt::AlignHCenter);
    t->addShape("QRShape1", {0, 18, 271, 1}, ShapeKind::HorizontalLine);
    text(t, "sectia", {0, 20, 200, 5}, QString(), 10, true);
    t->addShape("QRShape2", {0, 26, 271, 18}, ShapeKind::Rectangle);
    // The x values are shared with the detail fields, which keeps the headings over their columns.
    // The last column ends at 256 + 15 = 271, the right edge of the rectangle.
    const struct { const char *name; double x, w; const char *caption; } heads[] = {
        {"h1", XNr, 12, "Nr. crt."},
        {"h2", XNume, 50, "Nume si prenume"},
        {"h3", XFunctia, 38, "Functia"},
        {"h4", XLucr, 28, "Nr. de zile lucratoare stabilite potrivit art.11 din Normele de aplicare a Legii nr.142/1198"},
        {"h5", XLuc, 28, "Nr. de zile lucrate  stabilite potrivit art.11 din Normele de aplicare a Legii nr.142/1198"},
        {"h6", XAcordate, 20, "Total tichete acordate"},
        {"h7", XAvans, 20, "Nr. tichetelor de masa primite in avans"},
        {"h8", XPrimit, 20, "Nr. tichete de primit"},
        {"h9", XSerii, 40, "Seria tichetelor de masa distribuite nominal"},
        {"h10", XSemn, 15, "Semnatura"},
    };
    for (const auto &h : heads) {
        // Half a millimetre stays free on both sides: h4 starts at 100.5 and is 27 wide, so it
        // ends at 127.5, before the next column at 128.
        Label *l = text(t, h.name, {h.x + 0.5, 27, h.w - 1, 16}, QString::fromLatin1(h.caption), 6, true);
        l->setWordWrap(true);
    }

    Band *d = addBand(BandType::Detail, QStringLiteral("QRBand2"), 8);
    d->addExpression("nr", {XNr, 0, 10, 4}, QStringLiteral("RECORDNUMBER"))->setAlignment(Qt::AlignRight);
    d->addField("QRDBText1", {XNume, 0, 50, 4}, QStringLiteral("nume"));
    d->addField("QRDBText2", {XFunctia, 0, 38, 4}, QStringLiteral("functia"))->setFontSize(7);
    // Right-aligned in 24 of the column's 28 mm, which leaves a gap before the next column.
    d->addField("QRDBText3", {XLucr, 0, 24, 4}, QStringLiteral("lucr"))->setAlignment(Qt::AlignRight);
    d->addField("QRDBText4", {XLuc, 0, 24, 4}, QStringLiteral("luc"))->setAlignment(Qt::AlignRight);
    d->addField("QRDBText5", {XAcordate, 0, 18, 4}, QStringLiteral("numartichete"))->setAlignment(Qt::AlignRight);
    d->addField("QRDBText6", {XAvans, 0, 18, 4}, QStringLiteral("nrtichete_avans"))->setAlignment(Qt::AlignRight);
    d->addField("QRDBText7", {XPrimit, 0, 18, 4}, QStringLiteral("deprimit"))->setAlignment(Qt::AlignRight);
    // The series may need more than one line, so the field wraps and takes 7.5 mm of the 8 mm
    // band.
    DataField *serii = d->addField("serii1", {XSerii, 0, 40, 7.5}, QStringLiteral("serii"));
    QFont courier(QStringLiteral("Liberation Mono"));
    courier.setPointSizeF(8);
    serii->setFont(courier);
    serii->setWordWrap(true);
    text(d, "QRLabel20", {XSemn, 0, 15, 4}, QStringLiteral("........."), 9);

    Band *s = addBand(BandType::Summary, QStringLiteral("QRBand3"), 40);
    s->addShape("QRShape3", {0, 0, 271, 1}, ShapeKind::HorizontalLine);
    // Same left edge and width as the ticket fields of the detail band, so that the right-aligned
    // totals stand under their figures.
    text(s, "tacordate", {XAcordate, 2, 18, 5}, QString(), 9, true, Qt::AlignRight);
    text(s, "tavans", {XAvans, 2, 18, 5}, QString(), 9, true, Qt::AlignRight);
    text(s, "tprimit", {XPrimit, 2, 18, 5}, QString(), 9, true, Qt::AlignRight);
    text(s, "certifica", {0, 9, 271, 5}, zv::reports::CertificaDesign, 9);
    QFont fix(QStringLiteral("Liberation Mono"));
    fix.setPointSizeF(8);
    double y = 15;
    for (const char *n : {"QRLabel12", "QRLabel13", "QRLabel14"}) {
        text(s, n, {0, y, 271, 4}, QString())->setFont(fix);
        y += 5;
    }
    text(s, "Datal", {180, 32, 91, 5}, QString(), 8, false, Qt::AlignRight);
    // Runs when the summary is about to print, so the caption carries the time of printing and not
    // that of umple.
    s->beforePrint = [this](Band &, bool &) {
        label(QStringLiteral("Datal"))->setCaption(QStringLiteral("Listat la ") +
                                                    QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm")));
        // Calling an empty std::function throws, hence the test; without a handler the signature
        // labels keep their design captions.
        if (semnaturi)
            semnaturi(*this);
    };

    Band *p = addBand(BandType::PageFooter, QStringLiteral("QRBand4"), 6);
    p->addExpression("QRSysData1", {0, 0, 271, 5}, QStringLiteral("'Pagina: ' + STR(PAGENUMBER)"))->setAlignment(Qt::AlignHCenter);
}

void TqrListaTichete::umple(const ListaTichete &lista, const QString &numefirma, const QString &sectia, const QString &luna,
                            bool dataPeListe)
{
    label(QStringLiteral("numefirma"))->setCaption(numefirma);
    label(QStringLiteral("QRLabel2"))->setCaption(luna);
    label(QStringLiteral("sectia"))->setCaption(QStringLiteral("Sectia: ") + sectia);
    item(QStringLiteral("Datal"))->setEnabled(dataPeListe);
    // Without this a second call would add its rows after those of the first.
    rows.clearRows();
    int acordate = 0, avans = 0;
    for (const RandTichete &r : lista.randuri) {
        // An absent `lucrate` leaves the cell blank, whereas a stored 0 prints as 0. The tickets
        // still to receive are derived here: 20 granted less 5 in advance gives 15.
        rows.addRow({(r.nume + QLatin1Char(' ') + r.prenume), r.functia, QString::number(r.lucratoare),
                     r.lucrate ? QString::number(*r.lucrate) : QString(), QString::number(r.acordate), QString::number(r.avans),
                     QString::number(r.acordate - r.avans), r.serii});
        acordate += r.acordate;
        avans += r.avans;
    }
    rows.setOpen(true);
    label(QStringLiteral("tacordate"))->setCaption(QString::number(acordate));
    label(QStringLiteral("tavans"))->setCaption(QString::number(avans));
    // Equals the sum of the printed differences, since both totals run over the same rows.
    label(QStringLiteral("tprimit"))->setCaption(QString::number(acordate - avans));
}

} // namespace zv::bank
