/*
 * Prints the borderou as an A4 report: employer data and column headings on top, one line per
 * sheet, then totals, declaration and signer. The constructor builds the bands with empty labels
 * and binds the detail fields to m_rows; umple later fills the rows and finds the labels by name.
 * A name or column changed in one of the two must therefore change in the other. umple can run
 * again on the same object, since it clears the rows and rewrites the labels it fills.
 */
#include "tqrborderoufisefiscale.h"

using namespace zv::report;

namespace zv::taxsheets {

namespace {

// Adds a label and sets its font size, weight and alignment in one call. An empty caption marks a
// place that umple fills later.
Label *text(Band *b, const QString &name, const QRectF &g, const QString &caption, double pt = 9, bool bold = false,
            Qt::Alignment align = Qt::AlignLeft)
{
    Label *l = b->addLabel(name, g, caption);
    l->setFontSize(pt);
    l->setBold(bold);
    l->setAlignment(align);
    return l;
}

/// "### ### ### ###": thousands apart by blanks.
QString masca(qint64 v)
{
    // Works on the digits without the sign, so the minus is never counted in the grouping.
    QString digits = QString::number(v < 0 ? -v : v), out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A blank goes in where the digits still to come are a multiple of three. For 1234567 that
        // is at i = 1 (6 left) and i = 4 (3 left), giving "1 234 567". The test i > 0 keeps 123456
        // from starting with a blank.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += QLatin1Char(' ');
        out += digits[i];
    }
    return v < 0 ? QLatin1Char('-') + out : out;
}

} // namespace

TqrBorderouFiseFiscale::TqrBorderouFiseFiscale() : Report(QStringLiteral("qrBorderouFiseFiscale"))
{
    setPage(QPageSize::A4, QPageLayout::Portrait);
    // A4 is 210 mm wide, so 12 mm on both sides leave 186 mm, the width of the horizontal rules
    // below. Wider margins would need narrower columns.
    setMargins(12, 12, 12, 12);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(9);
    setDefaultFont(font);
    // A borderou without sheets is meant to print as well, with its headings and totals.
    setPrintIfEmpty(true);
    // umple passes its values by position, so this order must stay the same as in its addRow call.
    m_rows.setFields({{"nrcrt"}, {"cnp"}, {"nume"}, {"unu"}, {"doi"}, {"trei"}, {"impozit"}});
    setRowSource(&m_rows);

    Band *t = addBand(BandType::Title, QStringLiteral("QRBand2"), 68);
    text(t, "QRLabel1", {0, 0, 65, 5}, QStringLiteral("Cod de identificare fiscala angajator:"));
    text(t, "cui", {66, 0, 100, 5}, QString(), 9, true);
    text(t, "QRLabel2", {0, 6, 65, 5}, QStringLiteral("Denumire/ Nume si prenume:"));
    text(t, "numefirma", {66, 6, 120, 5}, QString(), 9, true);
    text(t, "QRLabel3", {0, 12, 20, 5}, QStringLiteral("Adresa:"));
    text(t, "adresa", {21, 12, 165, 5}, QString(), 9, true);
    text(t, "QRLabel4", {0, 18, 40, 5}, QStringLiteral("Persoana de contact:"));
    text(t, "pers", {41, 18, 80, 5}, QString(), 9, true);
    text(t, "QRLabel5", {122, 18, 18, 5}, QStringLiteral("Telefon: "));
    text(t, "telefon", {140, 18, 46, 5}, QString(), 9, true);
    text(t, "QRLabel6", {0, 27, 186, 7}, QStringLiteral("BORDEROU"), 13, true, Qt::AlignHCenter);
    text(t, "QRLabel7", {20, 34, 130, 5}, QStringLiteral("de insotire a dischetei cu fise fiscale pentru anul"), 10, false,
         Qt::AlignRight);
    text(t, "anul", {151, 34, 20, 5}, QString(), 10, true);
    t->addShape(QStringLiteral("QRShape1"), {0, 42, 186, 0.3}, ShapeKind::HorizontalLine);
    // The x positions of these headings (0, 13, 49, 120, 132, 144, 163) are repeated by the detail
    // fields; move both together.
    text(t, "QRLabel8", {0, 44, 12, 8}, QStringLiteral("Nr.crt"), 8, true);
    text(t, "QRLabel9", {13, 44, 35, 8}, QStringLiteral("Cod numeric personal /NIF"), 8, true)->setWordWrap(true);
    text(t, "QRLabel10", {49, 44, 70, 8}, QStringLiteral("Nume si prenume angajat"), 8, true);
    // Spans 24 mm, over the two 12 mm columns numbered 1 and 2 below it.
    text(t, "QRLabel11", {120, 44, 24, 4}, QStringLiteral("Fisa fiscala"), 8, true, Qt::AlignHCenter);
    text(t, "QRLabel12", {120, 49, 12, 4}, QStringLiteral("1"), 8, true, Qt::AlignHCenter);
    text(t, "QRLabel13", {132, 49, 12, 4}, QStringLiteral("2"), 8, true, Qt::AlignHCenter);
    text(t, "QRLabel14", {144, 44, 18, 4}, QStringLiteral("Rectificativa"), 7, true, Qt::AlignHCenter);
    text(t, "QRLabel15", {144, 49, 18, 4}, QStringLiteral("3"), 8, true, Qt::AlignHCenter);
    text(t, "QRLabel16", {163, 44, 23, 8}, QStringLiteral("Impozit anual"), 8, true, Qt::AlignRight);
    t->addShape(QStringLiteral("QRShape2"), {0, 54, 186, 0.3}, ShapeKind::HorizontalLine);

    // The last argument of addField is the m_rows column that the field shows. The rule at 5.8
    // with height 0.2 ends at the band's height of 6, so it underlines each line at its lower
    // edge.
    Band *d = addBand(BandType::Detail, QStringLiteral("QRBand1"), 6);
    d->addField(QStringLiteral("nrcrt"), {0, 0.5, 12, 5}, QStringLiteral("nrcrt"));
    d->addField(QStringLiteral("cnp"), {13, 0.5, 35, 5}, QStringLiteral("cnp"));
    d->addField(QStringLiteral("nume"), {49, 0.5, 70, 5}, QStringLiteral("nume"));
    d->addField(QStringLiteral("unu"), {120, 0.5, 12, 5}, QStringLiteral("unu"))->setAlignment(Qt::AlignHCenter);
    d->addField(QStringLiteral("doi"), {132, 0.5, 12, 5}, QStringLiteral("doi"))->setAlignment(Qt::AlignHCenter);
    d->addField(QStringLiteral("trei"), {144, 0.5, 18, 5}, QStringLiteral("trei"))->setAlignment(Qt::AlignHCenter);
    d->addField(QStringLiteral("impozit"), {163, 0.5, 23, 5}, QStringLiteral("impozit"))->setAlignment(Qt::AlignRight);
    d->addShape(QStringLiteral("QRShape3"), {0, 5.8, 186, 0.2}, ShapeKind::HorizontalLine);

    Band *s = addBand(BandType::Summary, QStringLiteral("QRBand3"), 80);
    text(s, "QRLabel17", {0, 3, 80, 5}, QStringLiteral("Total fise fiscale"), 9, true);
    text(s, "QRLabel18", {100, 3, 30, 5}, QStringLiteral("Nr fise"), 9, true, Qt::AlignRight);
    text(s, "QRLabel19", {140, 3, 46, 5}, QStringLiteral("Impozit anual"), 9, true, Qt::AlignRight);
    s->addShape(QStringLiteral("QRShape4"), {0, 9, 186, 0.3}, ShapeKind::HorizontalLine);
    text(s, "QRLabel20", {0, 11, 90, 5}, QStringLiteral("[1] la functia de baza"));
    text(s, "nr_are", {100, 11, 30, 5}, QString(), 9, false, Qt::AlignRight);
    text(s, "impozit_are", {140, 11, 46, 5}, QString(), 9, false, Qt::AlignRight);
    text(s, "QRLabel21", {0, 17, 90, 5}, QStringLiteral("[2] in afara functiei de baza"));
    text(s, "nr_afara", {100, 17, 30, 5}, QString(), 9, false, Qt::AlignRight);
    text(s, "impozit_afara", {140, 17, 46, 5}, QString(), 9, false, Qt::AlignRight);
    s->addShape(QStringLiteral("QRShape5"), {0, 23, 186, 0.3}, ShapeKind::HorizontalLine);
    text(s, "QRLabel22", {0, 25, 90, 5}, QStringLiteral("Total"), 9, true);
    // The numbers run against the positions here: QRLabel28 stands in the count column and
    // QRLabel27 in the tax column. umple relies on this when it writes the two totals.
    text(s, "QRLabel28", {100, 25, 30, 5}, QString(), 9, true, Qt::AlignRight);
    text(s, "QRLabel27", {140, 25, 46, 5}, QString(), 9, true, Qt::AlignRight);
    text(s, "QRLabel23", {0, 34, 186, 10},
         QStringLiteral("Sub sanctiunile aplicate faptei de fals in acte publice, declar ca datele din acest  borderou sunt corecte si complete."))
        ->setWordWrap(true);
    text(s, "QRLabel24", {0, 46, 30, 5}, QStringLiteral("Nume,prenume"));
    // Shares its name with the detail field nume. umple reaches this one through label() and
    // writes the signer there, not an employee.
    text(s, "nume", {31, 46, 90, 5}, QString(), 9, true);
    text(s, "QRLabel25", {0, 52, 30, 5}, QStringLiteral("Functia"));
    text(s, "functia", {31, 52, 90, 5}, QString(), 9, true);
    text(s, "QRLabel26", {0, 62, 186, 5}, QStringLiteral("Semnatura si stampila angajatorului__________________________________________"));

    Band *f = addBand(BandType::PageFooter, QStringLiteral("QRBand4"), 8);
    text(f, "QRLabel29", {80, 2, 14, 4}, QStringLiteral("Pagina:"), 8);
    f->addExpression(QStringLiteral("pagina"), {94, 2, 12, 4}, QStringLiteral("PAGENUMBER"))->setFontSize(8);
}

// Takes the totals from the counts and sums already in b and does not add up the lines, so both
// must come from the same Borderou. Without a signer the name becomes a single blank and the
// function stays empty.
void TqrBorderouFiseFiscale::umple(const Borderou &b, const FirmaFisa &firma, const QString &persoanaContact,
                                   const std::optional<SemnatarFise> &semnatar)
{
    m_rows.clearRows();
    int n = 0;
    // Numbers the lines from 1 in the order of b.randuri. Exactly one of the columns unu and doi
    // gets an X, depending on arefunctiedebaza, while trei is marked independently: a corrected
    // sheet at the main job gives X, empty, X. A sheet without a tax value gets an empty QVariant
    // instead of a zero.
    for (const RandBorderou &r : b.randuri)
        m_rows.addRow({QString::number(++n), r.cnp, r.nume, r.arefunctiedebaza ? QStringLiteral("X") : QString(),
                       r.arefunctiedebaza ? QString() : QStringLiteral("X"), r.rectificativa ? QStringLiteral("X") : QString(),
                       r.impozit ? QVariant(r.impozit->toString()) : QVariant()});
    m_rows.setOpen(true);
    // The result of label() is used without a check, so each name passed here must belong to a
    // label made in the constructor.
    const auto set = [this](const char *name, const QString &caption) { label(QString::fromLatin1(name))->setCaption(caption); };
    set("cui", firma.cui);
    set("numefirma", firma.numefirma);
    set("adresa", adresaBorderou(firma));
    set("pers", persoanaContact);
    set("telefon", firma.telefon);
    set("anul", QString::number(firma.anul));
    set("nr_are", QString::number(b.nrAre));
    set("nr_afara", QString::number(b.nrAfara));
    set("impozit_are", masca(b.impozitAre));
    set("impozit_afara", masca(b.impozitAfara));
    set("QRLabel27", QString::number(b.impozitAre + b.impozitAfara));
    set("QRLabel28", QString::number(b.nrAre + b.nrAfara));
    set("nume", semnatar ? semnatar->nume + QLatin1Char(' ') + semnatar->prenume : QStringLiteral(" "));
    set("functia", semnatar ? semnatar->functia : QString());
}

} // namespace zv::taxsheets
