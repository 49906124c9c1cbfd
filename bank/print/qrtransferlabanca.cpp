/*
 * Builds and fills the portrait A4 list of transfers to one bank. The constructor lays out the
 * bands; umple then picks the amount heading, switches on the bands and columns this list needs,
 * adds a row per transfer and sums the amounts and commissions. The rows carry amounts as
 * formatted text, so the sums are kept apart as decimals: per section in m_grupe, which the group
 * footer's hook reads during printing, and for the whole list in m_total, which umple writes to
 * the summary itself. A run therefore needs a call to umple first.
 */
#include "qrtransferlabanca.h"
#include "textraport.h"

#include <liniidetalii.h>
#include <semnaturi.h>

using namespace zv::report;
using zv::rtl::Decimal;

namespace zv::bank {

namespace {

// Lines and totals both go through this function, so that amounts look the same throughout the
// report.
QString suma(const Decimal &d)
{
    return zv::reports::FormatGeneral(d);
}

// Columns, in millimetres from the left margin (184.6 mm of A4 between margins of 12.7 mm).
constexpr double XNr = 0, XNume = 12, XCnp = 68, XCont = 95, XNrCont = 130, XSuma = 128, XComision = 150, XTotal = 168;
// Headings, fields and totals share these widths; the right edge of the amounts, for example, is
// XSuma + WSuma = 148 in all of them.
constexpr double WSuma = 20, WComision = 17, WTotal = 17;

} // namespace

// Type 6 shortens only the headings of Lichidare and Avans: Avans gives "Avans" for type 6 and
// "Suma avans" for another type. The other kinds ignore the type, and AvansCo leaves the switch to
// take the plain "Suma".
QString TqrTransferLaBanca::TitluSuma(FelSuma fel, int tip)
{
    switch (fel) {
    case FelSuma::Lichidare: return tip == 6 ? QStringLiteral("Lichidare") : QStringLiteral("Suma lichidare");
    case FelSuma::Avans: return tip == 6 ? QStringLiteral("Avans") : QStringLiteral("Suma avans");
    case FelSuma::Prime: return QStringLiteral("Suma prime");
    case FelSuma::Stimulente: return QStringLiteral("Suma stimulente");
    case FelSuma::Salariul13: return QStringLiteral("Suma salariul 13");
    case FelSuma::Conventii: return QStringLiteral("Suma plata");
    case FelSuma::AvansCo: break;
    }
    return QStringLiteral("Suma");
}

TqrTransferLaBanca::TqrTransferLaBanca() : Report(QStringLiteral("qrTransferLaBanca"))
{
    setPage(QPageSize::A4, QPageLayout::Portrait);
    setMargins(12.7, 12.7, 12.7, 12.7);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(10);
    setDefaultFont(font);
    setPrintIfEmpty(true);
    setLastPageFooter(true);
    // The order must match the values of addRow in umple, which go in by position. `idsectie` is
    // declared as a 64-bit integer because it is the group key, and the footer reads it back as
    // one to find its totals.
    rows.setFields({{"nume"}, {"cnp"}, {"cont"}, {"nr_cont"}, {"suma"}, {"comision"}, {"stotal"},
                    {"idsectie", {}, QMetaType::LongLong}, {"sectie"}});
    setRowSource(&rows);

    Band *t = addBand(BandType::Title, QStringLiteral("QRBand1"), 40);
    Label *firma = text(t, "QRLabel1", {0, 0, 120, 5}, QString(), 10, true);
    firma->setItalic(true);
    text(t, "luna", {120, 0, 64, 5}, QString(), 10, false, Qt::AlignRight);
    t->addShape("QRShape1", {0, 7, 184, 1}, ShapeKind::HorizontalLine);
    text(t, "QRLabel2", {0, 10, 184, 7}, QStringLiteral("TRANSFER LA BANCA"), 12, true, Qt::AlignHCenter);
    text(t, "banca", {0, 18, 184, 5}, QString(), 10, false, Qt::AlignHCenter);
    t->addShape("QRShape2", {0, 27, 184, 1}, ShapeKind::HorizontalLine);
    text(t, "QRLabel3", {XNr, 29, 12, 5}, QStringLiteral("Nr. Crt"), 9, true);
    text(t, "QRLabel4", {XNume, 29, 50, 5}, QStringLiteral("Nume"), 9, true);
    text(t, "QRLabel6", {XCnp, 29, 25, 5}, QStringLiteral("CNP"), 9, true);
    text(t, "QRLabel7", {XCont, 29, 30, 5}, QStringLiteral("Cont"), 9, true);
    text(t, "QRLabel9", {XNrCont, 33, 30, 5}, QStringLiteral("Nr./ID Cont"), 9, true);
    text(t, "QRLabel5", {XSuma - 10, 29, WSuma + 10, 5}, QStringLiteral("Suma"), 9, true, Qt::AlignRight);
    text(t, "comision", {XComision, 29, WComision, 5}, QStringLiteral("Comision"), 9, true, Qt::AlignRight);
    text(t, "total", {XTotal, 29, WTotal, 5}, QStringLiteral("Total"), 9, true, Qt::AlignRight);
    t->addShape("QRShape3", {0, 38, 184, 1}, ShapeKind::HorizontalLine);

    Band *g = addGroupHeader(QStringLiteral("QRGroup1"), QStringLiteral("idsectie"), 8);
    Label *sectie = text(g, "QRLabel8", {0, 1, 184, 5}, QString(), 10, true);
    sectie->setItalic(true);
    g->addShape("QRShape4", {0, 7, 184, 1}, ShapeKind::HorizontalLine);
    // The section's name comes from the row being printed when the header starts, so umple does
    // not have to prepare captions per group.
    g->beforePrint = [this](Band &, bool &) { label(QStringLiteral("QRLabel8"))->setCaption(value(QStringLiteral("sectie")).toString()); };

    Band *d = addBand(BandType::Detail, QStringLiteral("QRBand2"), 5);
    d->addExpression("QRExpr1", {XNr, 0, 10, 5}, QStringLiteral("RECORDNUMBER"))->setAlignment(Qt::AlignRight);
    d->addField("QRDBText1", {XNume, 0, 56, 5}, QStringLiteral("nume"))->setFontSize(8);
    d->addField("QRDBText2", {XCnp, 0, 27, 5}, QStringLiteral("cnp"))->setFontSize(8);
    d->addField("QRDBText3", {XCont, 0, 35, 5}, QStringLiteral("cont"))->setFontSize(6);
    // Placed 2.5 mm lower and in small type, under the line of the other fields. umple enables it
    // together with its heading QRLabel9.
    d->addField("QRDBText7", {XNrCont, 2.5, 20, 3}, QStringLiteral("nr_cont"))->setFontSize(6);
    d->addField("QRDBText4", {XSuma, 0, WSuma, 5}, QStringLiteral("suma"))->setAlignment(Qt::AlignRight);
    d->addField("scomision", {XComision, 0, WComision, 5}, QStringLiteral("comision"))->setAlignment(Qt::AlignRight);
    d->addField("stotal", {XTotal, 0, WTotal, 5}, QStringLiteral("stotal"))->setAlignment(Qt::AlignRight);

    Band *f = addGroupFooter(g, QStringLiteral("QRBand4"), 8);
    f->addShape("QRShape5", {0, 0, 184, 1}, ShapeKind::HorizontalLine);
    // Widened to the left only, to make room for larger sums: 118 + 30 = 148 is still the right
    // edge of the amount column. The summary does the same with 113 + 35.
    text(f, "tsuma", {XSuma - 10, 2, WSuma + 10, 5}, QString(), 10, true, Qt::AlignRight);
    text(f, "tcomision", {XComision, 2, WComision, 5}, QString(), 10, true, Qt::AlignRight);
    text(f, "ttotal", {XTotal, 2, WTotal, 5}, QString(), 10, true, Qt::AlignRight);
    // Looks up the totals by the section id of the current row. QMap::value does not insert, so an
    // unknown id would give default totals and leave m_grupe as it was. The sums were completed in
    // umple, and nothing is added up while printing.
    f->beforePrint = [this](Band &, bool &) {
        const Totaluri t = m_grupe.value(value(QStringLiteral("idsectie")).toLongLong());
        label(QStringLiteral("tsuma"))->setCaption(suma(t.suma));
        label(QStringLiteral("tcomision"))->setCaption(suma(t.comision));
        label(QStringLiteral("ttotal"))->setCaption(suma(t.suma + t.comision));
    };

    Band *s = addBand(BandType::Summary, QStringLiteral("QRBand3"), 52);
    s->addShape("QRShape6", {0, 0, 184, 1}, ShapeKind::HorizontalLine);
    text(s, "QRLabel10", {XNume, 2, 30, 5}, QStringLiteral("Total:"), 10, true);
    text(s, "t_suma", {XSuma - 15, 2, WSuma + 15, 5}, QString(), 10, true, Qt::AlignRight);
    text(s, "ttcomision", {XComision, 2, WComision, 5}, QString(), 10, true, Qt::AlignRight);
    text(s, "tttotal", {XTotal - 5, 2, WTotal + 5, 5}, QString(), 10, true, Qt::AlignRight);
    text(s, "QRLabel11", {XNume, 9, 30, 5}, QStringLiteral("Iban colector:"));
    text(s, "iban", {XNume + 28, 9, 100, 5}, QString());
    text(s, "certifica", {0, 17, 184, 5}, zv::reports::CertificaDesign);
    QFont fix(QStringLiteral("Liberation Mono"));
    fix.setPointSizeF(7);
    // The signature lines start at 23, 28 and 33 mm and end at 37, clear of the print time at 44.
    double y = 23;
    for (const char *n : {"QRLabel12", "QRLabel13", "QRLabel14"}) {
        text(s, n, {0, y, 184, 4}, QString(), 7)->setFont(fix);
        y += 5;
    }
    Label *listat = text(s, "listat", {110, 44, 74, 5}, QString(), 8, false, Qt::AlignRight);
    listat->setItalic(true);
    // The time is taken when the summary prints. The signature handler is optional and is tested
    // first, because calling an empty std::function throws.
    s->beforePrint = [this](Band &, bool &) {
        label(QStringLiteral("listat"))->setCaption(QStringLiteral("Listat la ") +
                                                     QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm")));
        if (semnaturi)
            semnaturi(*this);
    };

    Band *p = addBand(BandType::PageFooter, QStringLiteral("QRBand5"), 6);
    ExpressionItem *pagina = p->addExpression("QRSysData1", {0, 0, 184, 5}, QStringLiteral("'Pagina ' + STR(PAGENUMBER)"));
    pagina->setAlignment(Qt::AlignHCenter);
    pagina->setItalic(true);
}

void TqrTransferLaBanca::umple(const ListaTransfer &lista, FelSuma fel, const Banca &banca, const QString &numefirma,
                               const QString &luna)
{
    label(QStringLiteral("QRLabel1"))->setCaption(numefirma);
    label(QStringLiteral("luna"))->setCaption(luna);
    label(QStringLiteral("banca"))->setCaption(banca.denumire);
    label(QStringLiteral("iban"))->setCaption(banca.contBanca);
    label(QStringLiteral("QRLabel5"))->setCaption(TitluSuma(fel, banca.tipRaportare));
    // Header and footer of the group are switched together; a list without sections prints as
    // plain lines with only the final totals.
    band(QStringLiteral("QRGroup1"))->setEnabled(lista.areSectie());
    band(QStringLiteral("QRBand4"))->setEnabled(lista.areSectie());
    const bool comision = lista.cuComision;
    // These names span the title, detail, group footer and summary bands. A new commission or
    // total item has to be added here, or it would still print when the commission is off.
    for (const char *n : {"comision", "total", "stotal", "tcomision", "ttotal", "ttcomision", "tttotal"})
        item(QString::fromLatin1(n))->setEnabled(comision);
    const bool nrCont = banca.tipRaportare == 6;
    item(QStringLiteral("QRLabel9"))->setEnabled(nrCont);
    item(QStringLiteral("QRDBText7"))->setEnabled(nrCont);

    // Rows and both sets of totals are reset together; otherwise a second call would add to the
    // sums of the first.
    rows.clearRows();
    m_grupe.clear();
    m_total = {};
    // The work-point shape has no commission column: with the box ticked each line shows the
    // bank's commission as the employees' shape computes it, so that the totals count it.
    const bool calculat = comision && !lista.areComision();
    for (const RandTransfer &r : lista.randuri) {
        // `k` keeps the difference between no commission and a commission of any value: it is
        // computed from the line's amount when the list lacks the column, and otherwise taken as
        // stored, possibly absent.
        const std::optional<Decimal> k = calculat ? std::optional<Decimal>(ComisionBani(r.suma, banca.comision)) : r.comision;
        const Decimal c = k.value_or(Decimal());
        // Transfers without a section share key 0, so their amounts are summed together.
        const qlonglong grupa = r.idsectie.value_or(0);
        m_grupe[grupa].suma += r.suma;
        m_grupe[grupa].comision += c;
        m_total.suma += r.suma;
        m_total.comision += c;
        // An absent commission leaves its cell blank, but the line total is still printed. An
        // amount of 1000 with a commission of 5 gives 1000, 5 and 1005.
        rows.addRow({r.nume, r.cnp, r.cont, r.nrCont, suma(r.suma), k ? suma(c) : QString(),
                     suma(r.suma + c), grupa, r.sectie});
    }
    rows.setOpen(true);
    label(QStringLiteral("t_suma"))->setCaption(suma(m_total.suma));
    label(QStringLiteral("ttcomision"))->setCaption(suma(m_total.comision));
    // Derived from the two sums rather than kept as a third, so that the three figures agree.
    label(QStringLiteral("tttotal"))->setCaption(suma(m_total.suma + m_total.comision));
}

} // namespace zv::bank
