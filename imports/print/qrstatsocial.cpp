/*
 * Lays out a landscape payment statement once and refills it for every run. The constructor builds
 * the title, detail and summary bands and leaves the changing captions empty. `umple` then finds
 * those labels by name, replaces the rows and adds up the totals, so one object serves any number
 * of runs. Both sides share the column table and the list of amounts, and their names and order
 * must stay in step with the fields of `rows`.
 */
#include "qrstatsocial.h"

#include <QDateTime>

using namespace zv::report;
using zv::rtl::Decimal;

namespace zv::imports {

namespace {

Label *text(Band *band, const char *name, const QRectF &geometry, const QString &caption, double pt = 9, bool bold = false,
            Qt::Alignment align = Qt::AlignLeft)
{
    Label *l = band->addLabel(QString::fromLatin1(name), geometry, caption);
    l->setFontSize(pt);
    l->setBold(bold);
    l->setAlignment(align);
    return l;
}

// Columns in millimetres (A4 landscape, 271.6 mm between the margins).
struct Col {
    // `field` names a field of `rows` only for the amounts and a few others: "act" is drawn from
    // serie and numar, "nr" from the record number and "semn" as dots.
    const char *field, *heading;
    double x, w;
};
// Each x is the x before it plus its width (106 + 18 = 124), except the signature, which leaves 2
// mm after 242 and ends at 271. The constructor picks columns by index, so a column put in between
// shifts the indices used there.
const Col kCols[] = {
    {"nr", "Nr.Crt", 0, 10},           {"nume", "Nume si prenume", 10, 46},  {"act", "Act de identitate", 56, 26},
    {"cnp", "CNP", 82, 24},            {"suma", "Suma cuvenita", 106, 18},    {"suma_calc", "Recalculat", 124, 17},
    {"incalzire", "Ajutor de incalzire", 141, 18}, {"diferente", "Alte diferente", 159, 17},
    {"total", "Suma totala", 176, 18}, {"sanatate", "CASS", 194, 15},         {"impozit", "Impozit", 209, 15},
    {"restplata", "Rest de plata", 224, 18}, {"semn", "Semnatura", 244, 27},
};
// The order is that of `values` in `umple`, and every name must be a `field` of `kCols`, because
// the constructor looks its column up there.
const char *const kAmounts[] = {"suma", "suma_calc", "incalzire", "diferente", "total", "sanatate", "impozit", "restplata"};

} // namespace

TqStatSocial::TqStatSocial() : Report(QStringLiteral("qStatSocial"))
{
    setPage(QPageSize::A4, QPageLayout::Landscape);
    setMargins(12.7, 12.7, 12.7, 12.7);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(9);
    setDefaultFont(font);
    // A month without beneficiaries still prints its title and summary.
    setPrintIfEmpty(true);
    // `umple` pushes the values of a row by position: the four identity fields first, then the
    // eight amounts in the order of `kAmounts`.
    rows.setFields({{"nume"}, {"serie"}, {"numar"}, {"cnp"}, {"suma"}, {"suma_calc"}, {"incalzire"}, {"diferente"}, {"total"},
                    {"sanatate"}, {"impozit"}, {"restplata"}});
    setRowSource(&rows);

    Band *t = addBand(BandType::Title, QStringLiteral("QRBand1"), 40);
    Label *firm = text(t, "numefirma", {0, 0, 150, 5}, QString(), 10, true);
    firm->setItalic(true);
    text(t, "QRLabel1", {0, 6, 271, 6}, QStringLiteral("STAT DE PLATA AJUTOARE SOCIALE"), 12, true, Qt::AlignHCenter);
    text(t, "text", {0, 12, 271, 6}, QString(), 12, true, Qt::AlignHCenter);
    text(t, "QRLabel2", {0, 20, 30, 5}, QStringLiteral("Procent de plata:"), 9);
    text(t, "procent", {30, 20, 15, 5}, QString(), 9, false, Qt::AlignRight);
    text(t, "QRLabel3", {46, 20, 5, 5}, QStringLiteral("%"), 9);
    t->addShape("QRShape1", {0, 27, 271, 1}, ShapeKind::HorizontalLine);
    for (const Col &c : kCols) {
        Label *h = text(t, c.heading, {c.x, 28, c.w, 10}, QString::fromLatin1(c.heading), 9);
        h->setWordWrap(true);
    }
    t->addShape("QRShape2", {0, 38.5, 271, 1}, ShapeKind::HorizontalLine);

    Band *d = addBand(BandType::Detail, QStringLiteral("QRBand2"), 6);
    d->addExpression("nr", {kCols[0].x, 0, kCols[0].w - 1, 4}, QStringLiteral("RECORDNUMBER"))->setAlignment(Qt::AlignRight);
    d->addField("QRDBText1", {kCols[1].x, 0, kCols[1].w, 4}, QStringLiteral("nume"))->setBold(true);
    DataField *serie = d->addField("QRDBText2", {kCols[2].x, 0, 9, 4}, QStringLiteral("serie"));
    serie->setAlignment(Qt::AlignRight);
    serie->setFontSize(8);
    d->addField("QRDBText3", {kCols[2].x + 10, 0, kCols[2].w - 10, 4}, QStringLiteral("numar"))->setFontSize(8);
    d->addField("QRDBText4", {kCols[3].x, 0, kCols[3].w, 4}, QStringLiteral("cnp"))->setFontSize(8);
    // Indices 4 to 11 are the eight amounts. The width loses 1 mm so that right-aligned figures
    // keep off the next column: suma runs from 106 to 123 and the next starts at 124.
    for (int i = 4; i <= 11; ++i)
        d->addField(QStringLiteral("f_%1").arg(QString::fromLatin1(kCols[i].field)), {kCols[i].x, 0, kCols[i].w - 1, 4},
                    QString::fromLatin1(kCols[i].field))
            ->setAlignment(Qt::AlignRight);
    text(d, "QRLabel20", {kCols[12].x + 2, 0, 25, 4}, QStringLiteral(".............."), 9);

    Band *s = addBand(BandType::Summary, QStringLiteral("QRBand3"), 40);
    s->addShape("QRShape3", {0, 0, 271, 1}, ShapeKind::HorizontalLine);
    text(s, "QRLabel4", {10, 2, 40, 5}, QStringLiteral("TOTAL"), 10, true);
    // Each total takes the place of its column, so "suma_calc" becomes the label "t_suma_calc" at
    // 124 mm, under its figures.
    for (const char *a : kAmounts) {
        const Col *c = nullptr;
        for (const Col &k : kCols)
            if (QLatin1String(k.field) == QLatin1String(a))
                c = &k;
        text(s, (std::string("t_") + a).c_str(), {c->x, 2, c->w - 1, 5}, QString(), 8, true, Qt::AlignRight);
    }
    s->addShape("QRShape4", {0, 8, 271, 1}, ShapeKind::HorizontalLine);
    QFont fix(QStringLiteral("Liberation Mono"));
    fix.setPointSizeF(6);
    fix.setBold(true);
    double y = 10;
    for (const char *n : {"certifica", "QRLabel12", "QRLabel13", "QRLabel14"}) {
        text(s, n, {0, y, 250, 4}, QString())->setFont(fix);
        y += 4;
    }
    Label *listed = text(s, "Datal", {180, 30, 91, 5}, QString(), 8, false, Qt::AlignRight);
    listed->setItalic(true);
    // Set while printing, because the report object is kept between runs and a time taken in the
    // constructor would go stale.
    s->beforePrint = [this](Band &, bool &) {
        label(QStringLiteral("Datal"))->setCaption(QStringLiteral("Listat la ") +
                                                    QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm")));
    };
}

void TqStatSocial::umple(const QList<RandStatSocial> &randuri, const QString &numefirma, const QString &perioada,
                         const QString &procent, const std::array<QString, 4> &subsol)
{
    label(QStringLiteral("numefirma"))->setCaption(numefirma);
    label(QStringLiteral("text"))->setCaption(perioada);
    label(QStringLiteral("procent"))->setCaption(procent);
    rows.clearRows();
    Decimal totals[8];
    for (const RandStatSocial &r : randuri) {
        // The total starts from the recalculated amount, not from `suma`: with suma 100, sumaCalc
        // 80, incalzire 20 and diferente 5 it is 105.
        const Decimal total = r.sumaCalc + r.incalzire + r.diferente;
        const Decimal values[8] = {r.suma, r.sumaCalc, r.incalzire, r.diferente, total, r.sanatate, r.impozit, r.restplata};
        std::vector<QVariant> row{r.nume + QLatin1Char(' ') + r.prenume, r.serie, r.numar, r.cnp};
        for (int i = 0; i < 8; ++i) {
            row.push_back(values[i].toString());
            totals[i] += values[i];
        }
        rows.addRow(std::move(row));
    }
    rows.setOpen(true);
    for (int i = 0; i < 8; ++i)
        label(QStringLiteral("t_") + QString::fromLatin1(kAmounts[i]))->setCaption(totals[i].toString());
    // The same four names as in the constructor, from top to bottom, one for each line of
    // `subsol`.
    const char *names[] = {"certifica", "QRLabel12", "QRLabel13", "QRLabel14"};
    for (int i = 0; i < 4; ++i)
        label(QString::fromLatin1(names[i]))->setCaption(subsol[size_t(i)]);
}

} // namespace zv::imports
