/*
 * Lays out the month's pay sheet and payslips for contract persons and fills them from the same
 * kind of rows. The sheet describes its columns as a list and leaves headings, lines and totals to
 * TabelStat, while the payslip places its fields by hand and reads them from its own memory row
 * source. In both, the constructor fixes the layout and umple then brings the captions and rows,
 * so umple has to run before printing. The signature texts come last, through the semnaturi
 * callback, while the report is already printing.
 */
#include "qrcontracte.h"

#include <contracte.h>


using namespace zv::report;

namespace zv::documents {

namespace {

// Asks for Liberation Sans, whose letters are as wide as Arial's, so text laid out for Arial keeps
// its width.
QFont arial(double pt)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSizeF(pt);
    return f;
}

// The two arrays go in pairs: place i holds a row column here and its heading in kTitluri. The
// sheet prints all nine; the payslip takes the first seven in a loop, so the order matters there
// too.
const char *const kSume[] = {"venit", "sumadeducere", "somaj", "cas", "cass", "impozit", "salnet", "suma_card", "restplata"};
const char *const kTitluri[] = {"Venit brut", "Deduceri", "Somaj", "Pensie", "Sanatate", "Impozit", "Venit net",
                                "Suma pe card", "Rest casierie"};

} // namespace

TqrStat_dda::TqrStat_dda() : Report(QStringLiteral("qrStat_dda"))
{
    setPage(QPageSize::A4, QPageLayout::Landscape);
    setMargins(12.7, 12.7, 12.7, 12.7);
    setDefaultFont(arial(10));
    setPrintIfEmpty(true);
    setLastPageFooter(true);

    QList<Coloana> cols;
    cols << Coloana{{QStringLiteral("Crt.")}, 0, 10, {NumarRand()}, false};
    Valoare nume;
    // Joins two row columns into one text, which a plain TextColoana of a single column does not
    // do.
    nume.text = [](const Randuri &r, int i) {
        return r.valoare(i, QStringLiteral("nume")).toString() + QLatin1Char(' ') + r.valoare(i, QStringLiteral("prenume")).toString();
    };
    cols << Coloana{{QStringLiteral("Nume si prenume")}, 10, 45, {nume}, false};
    cols << Coloana{{QStringLiteral("CNP")}, 55, 27, {TextColoana(QStringLiteral("cnp"))}, false};
    double x = 82;
    for (int i = 0; i < 9; ++i) {
        cols << Coloana{{QString::fromLatin1(kTitluri[i])}, x, 18.5, {NumarColoane({QString::fromLatin1(kSume[i])})}, false};
        x += 18.5;
    }
    // The signature column takes what is left of the 271 mm: nine columns of 18.5 from 82 bring x
    // to 248.5, which leaves 22.5. It has no values, so the dots are added to the detail band
    // separately.
    cols << Coloana{{QStringLiteral("Semnatura")}, x, 271 - x, {}, false};
    m_tabel = std::make_unique<TabelStat>(*this, cols);

    Band *t = addBand(BandType::Title, QStringLiteral("QRBand1"), 44);
    Text(t, QStringLiteral("numefirma"), {0, 0, 180, 5}, QString(), 10, true);
    t->addShape(QStringLiteral("QRShape1"), {0, 6, 271, 0.6}, ShapeKind::HorizontalLine);
    Text(t, QStringLiteral("QRLabel1"), {0, 8, 271, 7}, QStringLiteral("Stat plata"), 14, true, Qt::AlignHCenter);
    Text(t, QStringLiteral("QRLabel2"), {0, 16, 271, 5}, QString(), 10, false, Qt::AlignHCenter);
    Text(t, QStringLiteral("QRLabel18"), {0, 22, 200, 5}, QString(), 10);
    t->addShape(QStringLiteral("QRShape2"), {0, 28, 271, 0.6}, ShapeKind::HorizontalLine);
    m_tabel->titluri(t, 30, 8, 7.5);
    t->addShape(QStringLiteral("QRShape3"), {0, 39, 271, 0.6}, ShapeKind::HorizontalLine);

    Band *d = m_tabel->detaliu(QStringLiteral("QRBand2"), 4.5, 8);
    // the dots under "Semnatura"
    Text(d, QStringLiteral("QRLabel17"), {x + 1, 0.5, 271 - x - 2, 4.5}, QStringLiteral("..................."), 8);

    Band *s = addBand(BandType::Summary, QStringLiteral("QRBand3"), 36);
    s->addShape(QStringLiteral("QRShape4"), {0, 0, 271, 0.6}, ShapeKind::HorizontalLine);
    Text(s, QStringLiteral("QRLabel15"), {10, 1.5, 40, 5}, QStringLiteral("TOTAL"), 10, true);
    m_tabel->totaluri(s, 1.5, 4.5, 8, true);
    Text(s, QStringLiteral("certifica"), {0, 10, 271, 5}, CertificaText(), 10);
    QFont fix(QStringLiteral("Liberation Mono"));
    fix.setPointSizeF(8);
    double y = 16;
    for (const char *n : {"QRLabel12", "QRLabel13", "QRLabel14"}) {
        Text(s, QString::fromLatin1(n), {0, y, 271, 4.5}, QString(), 8)->setFont(fix);
        y += 5;
    }
    // The band has one beforePrint, so the handler already on it is copied and called first from
    // the new one. Simply assigning a new handler would drop it. The callback runs after it and
    // may be unset.
    auto totals = s->beforePrint;
    s->beforePrint = [this, totals](Band &b, bool &print) {
        if (totals)
            totals(b, print);
        if (semnaturi)
            semnaturi(*this);
    };

    Band *p = addBand(BandType::PageFooter, QStringLiteral("QRBand4"), 6);
    ExpressionItem *pagina = p->addExpression(QStringLiteral("QRSysData1"), {0, 0, 271, 5}, QStringLiteral("'Pagina ' + STR(PAGENUMBER)"));
    pagina->setAlignment(Qt::AlignHCenter);
    pagina->setFontSize(8);
}

// The section label is both emptied and disabled when no section is given, and enabled again by a
// later call that has one, so the same report can be filled more than once.
void TqrStat_dda::umple(const Randuri &randuri, const QString &numefirma, const QString &luna, const QString &sectie)
{
    label(QStringLiteral("numefirma"))->setCaption(numefirma);
    label(QStringLiteral("QRLabel2"))->setCaption(luna);
    label(QStringLiteral("QRLabel18"))->setCaption(sectie.isEmpty() ? QString() : QStringLiteral("Sectia: ") + sectie);
    item(QStringLiteral("QRLabel18"))->setEnabled(!sectie.isEmpty());
    m_tabel->umple(randuri);
}

TqrFlut_dda::TqrFlut_dda() : Report(QStringLiteral("qrFlut_dda"))
{
    setPage(QPageSize::A4, QPageLayout::Portrait);
    setMargins(12.7, 12.7, 12.7, 12.7);
    setDefaultFont(arial(10));
    setPrintIfEmpty(true);
    // The report reads the member itself, which umple fills later; the fields and expressions
    // below name columns that umple has to supply.
    setRowSource(&m_rows);

    Band *d = addBand(BandType::Detail, QStringLiteral("QRBand1"), 53.2);
    BandFrame frame;
    frame.top = frame.bottom = frame.left = frame.right = true;
    d->setFrame(frame);
    Text(d, QStringLiteral("QRLabel1"), {2, 1, 40, 4.5}, QStringLiteral("Nume si prenume"), 8, true);
    d->addExpression(QStringLiteral("nume"), {42, 1, 90, 4.5}, QStringLiteral("nume + ' ' + prenume"))->setFontSize(9);
    Text(d, QStringLiteral("QRLabel2c"), {134, 1, 12, 4.5}, QStringLiteral("CNP"), 8, true);
    d->addField(QStringLiteral("cnp"), {146, 1, 36, 4.5}, QStringLiteral("cnp"))->setFontSize(9);
    // Seven equal columns share the 184.6 mm between the margins, about 26.4 each, with 1 mm kept
    // free on both sides of the text. They show venit to salnet; suma_card has its own line below.
    const double w = 184.6 / 7;
    for (int i = 0; i < 7; ++i) {
        Text(d, QStringLiteral("h%1").arg(i), {i * w + 1, 8, w - 2, 4.5}, QString::fromLatin1(kTitluri[i]), 8, true, Qt::AlignRight);
        d->addField(QString::fromLatin1(kSume[i]), {i * w + 1, 13, w - 2, 4.5}, QString::fromLatin1(kSume[i]))
            ->setAlignment(Qt::AlignRight);
    }
    Text(d, QStringLiteral("QRLabel10"), {2, 19, 50, 4.5}, QStringLiteral("Suma virata pe card"), 8, true);
    d->addField(QStringLiteral("suma_card"), {52, 19, 30, 4.5}, QStringLiteral("suma_card"))->setAlignment(Qt::AlignRight);
    d->addShape(QStringLiteral("QRShape1"), {0, 25, 184.6, 0.3}, ShapeKind::HorizontalLine);
    Text(d, QStringLiteral("numefirma"), {2, 26, 90, 4.5}, QString(), 8, true);
    Text(d, QStringLiteral("QRLabel2"), {92, 26, 40, 4.5}, QString(), 8);
    Text(d, QStringLiteral("QRLabel11"), {132, 26, 52, 4.5}, QStringLiteral("Semnatura ............................"), 8);
    d->addShape(QStringLiteral("QRShape2"), {0, 31, 184.6, 0.3}, ShapeKind::HorizontalLine);
    Text(d, QStringLiteral("certifica"), {2, 32, 180, 4.5}, CertificaText(), 8);
    QFont fix(QStringLiteral("Liberation Mono"));
    fix.setPointSizeF(7);
    // The three signature lines start at 37, 41.5 and 46, so the last ends at 50, inside the 53.2
    // mm frame. Five such frames fit in the 271.6 mm between the page margins.
    double y = 37;
    for (const char *n : {"S1", "S2", "S3"}) {
        Text(d, QString::fromLatin1(n), {2, y, 180, 4}, QString(), 7)->setFont(fix);
        y += 4.5;
    }
    // Runs for each payslip, because the signature labels are part of the detail band and not of a
    // summary.
    d->beforePrint = [this](Band &, bool &) {
        if (semnaturi)
            semnaturi(*this);
    };
}

// Rebuilds the row source from the start: the field names come from the rows' own columns, the old
// rows go, and the source is opened once the new ones are in. Values must stand in the order of
// coloane, as a row carries no names.
void TqrFlut_dda::umple(const Randuri &randuri, const QString &numefirma, const QString &luna)
{
    label(QStringLiteral("numefirma"))->setCaption(numefirma);
    label(QStringLiteral("QRLabel2"))->setCaption(luna);
    std::vector<FieldInfo> fields;
    for (const QString &c : randuri.coloane)
        fields.emplace_back(c);
    m_rows.setFields(fields);
    m_rows.clearRows();
    for (const QList<QVariant> &r : randuri.randuri) {
        std::vector<QVariant> row;
        // A null stays an invalid value and does not become an empty text; everything else is
        // handed to the report as text.
        for (const QVariant &v : r)
            row.push_back(v.isNull() ? QVariant() : QVariant(v.toString()));
        m_rows.addRow(std::move(row));
    }
    m_rows.setOpen(true);
}

} // namespace zv::documents
