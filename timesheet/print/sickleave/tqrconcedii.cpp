/*
 * Lays out four printed reports: the month's sick-leave certificates by section, the text of the
 * health-insurance contract and its two annexes. All share the page set by `portrait` and the
 * width `kWidth`, and build their bands once, in the constructor. The lists read their rows from a
 * dataset the opener supplies, while the contract and annex headings print the public `rich`
 * document, to be filled before the report is prepared. What is known only at print time, such as
 * the date or the representative's name, is set by callbacks.
 */
#include "tqrconcedii.h"

#include <band.h>
#include <reportitem.h>

#include <dataset.h>

#include <QDateTime>

using namespace zv::report;

namespace {

constexpr double kWidth = 184; // A4 portrait inside margins of 13 mm

// Returns the label so that the caller can go on to set its alignment or clipping.
Label *text(Band *b, const QString &name, const QRectF &g, const QString &caption, double points = 9, bool bold = false)
{
    Label *l = b->addLabel(name, g, caption);
    l->setFontSize(points);
    l->setBold(bold);
    return l;
}

// The caption is placed between single quotes inside the report expression, so it must not contain
// one itself. It also needs its own trailing space, as the number follows directly: "Anexa 1 -
// pagina " prints "Anexa 1 - pagina 2" on the second page.
void addPageFooter(Report &r, const QString &name, const QString &caption)
{
    Band *pf = r.addBand(BandType::PageFooter, name, 7);
    pf->addExpression(QStringLiteral("pagina"), {0, 1, kWidth, 5}, QStringLiteral("'%1' + STR(PAGENUMBER)").arg(caption))
        ->setAlignment(Qt::AlignHCenter);
}

// One unit is one millimetre, so the coordinates of the bands are millimetres from the margin. The
// side margins and `kWidth` belong together: 210 - 2 * 13 = 184.
void portrait(Report &r)
{
    r.setPage(QPageSize::A4, QPageLayout::Portrait);
    r.setMargins(13, 13, 13, 13);
    r.setUnitsPerMm(1);
    r.setPrintIfEmpty(true);
}

/// A line of dots as wide as the design gave it.
QString dots(int n)
{
    return QString(n, QLatin1Char('.'));
}

} // namespace

// --- the month's certificates -------------------------------------------------------------------------

TqrConcediiMedicale::TqrConcediiMedicale(zv::data::DataSet &certificates)
    : Report(QStringLiteral("qrConcediiMedicale")), m_rows(&certificates)
{
    // The row source is built on the address of the caller's dataset, which must therefore outlive
    // the use of the report.
    portrait(*this);
    setRowSource(&m_rows);
    Band *t = addBand(BandType::Title, QStringLiteral("QRBand1"), 30);
    text(t, QStringLiteral("numefirma"), {0, 0, 120, 5}, QString(), 10, true);
    t->addShape(QStringLiteral("linie1"), {0, 7, kWidth, 1}, ShapeKind::HorizontalLine);
    text(t, QStringLiteral("titlu"), {0, 10, kWidth, 7}, QStringLiteral("Centralizator Concedii Medicale"), 14, true)
        ->setAlignment(Qt::AlignHCenter);
    // Each head gives only its left edge. They repeat the left edges of the detail fields further
    // down, so a column is moved in both places.
    const std::pair<const char *, double> heads[] = {{"Nr.crt", 0},  {"Marca", 12},       {"Nume", 28},
                                                     {"Cnp", 78},     {"Numar", 106},      {"Serie", 124},
                                                     {"Nr. de zile", 138}, {"Sup.de FUNAS", 154}, {"Media", 172}};
    // A head reaches to the start of the next one: "Nume" is 78 - 28 = 50 wide. The last has no
    // next, so it takes 12, which ends it at 172 + 12 = 184, the full width. The test `i < 8` also
    // keeps the index inside the array.
    for (int i = 0; i < 9; ++i)
        text(t, QStringLiteral("cap%1").arg(i), {heads[i].second, 23, i < 8 ? heads[i + 1].second - heads[i].second : 12, 5},
             QLatin1String(heads[i].first), 7, true);
    // The group follows the section's name, so the dataset has to deliver the rows of a section
    // together; otherwise its heading would appear more than once.
    Band *g = addGroupHeader(QStringLiteral("QRGroup1"), QStringLiteral("denumire"), 8);
    text(g, QStringLiteral("sectia"), {0, 1, 15, 5}, QStringLiteral("Sectia:"), 9, true);
    g->addField(QStringLiteral("denumire"), {16, 1, 150, 5}, QStringLiteral("denumire"))->setBold(true);
    g->addShape(QStringLiteral("linie2"), {0, 7, kWidth, 1}, ShapeKind::HorizontalLine);
    Band *d = addBand(BandType::Detail, QStringLiteral("QRBand3"), 5);
    d->addExpression(QStringLiteral("crt"), {0, 0, 12, 5}, QStringLiteral("RECORDNUMBER"));
    d->addField(QStringLiteral("marca"), {12, 0, 16, 5}, QStringLiteral("marca"))->setClip(true);
    // The box ends at 28 + 50 = 78, where the "Cnp" column begins; clipping keeps a long name from
    // running into it.
    d->addExpression(QStringLiteral("nume"), {28, 0, 50, 5}, QStringLiteral("nume + ' ' + prenume"))->setClip(true);
    const std::pair<const char *, QRectF> fields[] = {{"cnp", {78, 0, 28, 5}},      {"numar", {106, 0, 18, 5}},
                                                      {"serie", {124, 0, 14, 5}},    {"nrzile", {138, 0, 16, 5}},
                                                      {"zilecma", {154, 0, 18, 5}},  {"medie", {172, 0, 12, 5}}};
    for (const auto &[field, box] : fields)
        d->addField(QLatin1String(field), box, QLatin1String(field))->setClip(true);
    Band *s = addBand(BandType::Summary, QStringLiteral("QRBand2"), 10);
    s->setFrame({true, true, true, true, 0.2});
    text(s, QStringLiteral("listat"), {2, 2, 120, 5}, QString(), 8);
    // The time is read when the summary band is about to print, not when the report is
    // constructed, so a report kept open and printed later shows the later time.
    s->beforePrint = [this](Band &, bool &) {
        label(QStringLiteral("listat"))
            ->setCaption(QStringLiteral("Listat la ") + QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm")));
    };
    addPageFooter(*this, QStringLiteral("QRBand4"), QStringLiteral("Pagina "));
}

// The title's label is created empty and found again by its name, so the name here must match the
// one in the constructor. Call it before the report is prepared.
void TqrConcediiMedicale::setNumeFirma(const QString &numefirma)
{
    label(QStringLiteral("numefirma"))->setCaption(numefirma);
}

// --- the contract and its annexes ------------------------------------------------------------------------

TqContractSanatate::TqContractSanatate() : Report(QStringLiteral("qContractSanatate"))
{
    // No row source is set: the title band alone carries the text. The band holds the address of
    // `rich`, so the opener can fill the document after construction.
    portrait(*this);
    Band *t = addBand(BandType::Title, QStringLiteral("QRBand1"), 10);
    t->addRichText(QStringLiteral("rich"), {0, 0, kWidth, 10})->setDocument(&rich);
}

TqrAnexa1::TqrAnexa1(zv::data::Table &tabela) : Report(QStringLiteral("qrAnexa1")), m_rows(&tabela)
{
    portrait(*this);
    setRowSource(&m_rows);
    // The title already carries the column heads on the first page; a page header there would
    // print them twice.
    setFirstPageHeader(false);
    // The boxes are relative to the top of the heading, so the same table serves the title and the
    // page header.
    const std::pair<const char *, QRectF> heads[] = {{"Nr.crt.", {1, 1, 13, 5}},
                                                     {"Numele si prenumele salariatului", {15, 1, 70, 5}},
                                                     {"CNP", {86, 1, 30, 5}},
                                                     {"Data angajarii", {117, 1, 27, 5}},
                                                     {"Semnatura", {145, 1, 38, 5}}};
    // Draws the frame and the heads at the given height. The prefix keeps the item names apart,
    // "cap0" to "cap4" in the title and "pcap0" to "pcap4" in the page header, since items are
    // looked up by name.
    const auto addHeads = [&](Band *b, double top, const QString &prefix) {
        b->addShape(prefix + QStringLiteral("_chenar"), {0, top, kWidth, 7}, ShapeKind::Rectangle);
        int i = 0;
        for (const auto &[caption, box] : heads)
            text(b, prefix + QString::number(i++), box.translated(0, top), QLatin1String(caption), 8, true);
    };
    Band *t = addBand(BandType::Title, QStringLiteral("QRBand1"), 20);
    t->addRichText(QStringLiteral("rich"), {0, 0, kWidth, 10})->setDocument(&rich);
    // The frame starts at 11, below the 10 mm given to the text, and is 7 high, so it ends at 18,
    // exactly where the thick line is drawn.
    addHeads(t, 11, QStringLiteral("cap"));
    t->addShape(QStringLiteral("linie_groasa"), {0, 18, kWidth, 1}, ShapeKind::HorizontalLine)->setPenWidth(0.8);
    addHeads(addBand(BandType::PageHeader, QStringLiteral("QRBand5"), 9), 1, QStringLiteral("pcap"));
    // The left edges 1, 15, 86, 117 and 145 are those of `heads`, which keeps the values under
    // their captions.
    Band *d = addBand(BandType::Detail, QStringLiteral("QRBand3"), 6);
    d->addExpression(QStringLiteral("crt"), {1, 0, 13, 5}, QStringLiteral("RECORDNUMBER"));
    d->addExpression(QStringLiteral("nume"), {15, 0, 70, 5}, QStringLiteral("nume + ' ' + prenume"))->setClip(true);
    d->addField(QStringLiteral("cnp"), {86, 0, 30, 5}, QStringLiteral("cnp"));
    d->addField(QStringLiteral("ang"), {117, 0, 27, 5}, QStringLiteral("ang"));
    text(d, QStringLiteral("semnatura"), {145, 0, 38, 5}, dots(24));
    Band *s = addBand(BandType::Summary, QStringLiteral("QRBand2"), 18);
    s->addShape(QStringLiteral("linie_sfarsit"), {0, 1, kWidth, 1}, ShapeKind::HorizontalLine)->setPenWidth(0.8);
    text(s, QStringLiteral("reprezentant"), {120, 5, 60, 5}, QStringLiteral("Reprezentant legal"), 9, true);
    text(s, QStringLiteral("semnatura_rep"), {120, 11, 60, 5}, dots(35));
    addPageFooter(*this, QStringLiteral("QRBand4"), QStringLiteral("Anexa 1 - pagina "));
}

TqrAnexa2::TqrAnexa2(zv::data::Table &tabela) : Report(QStringLiteral("qrAnexa2")), m_rows(&tabela)
{
    portrait(*this);
    setRowSource(&m_rows);
    // As in annex 1, the title has its own copy of the heads for the first page.
    setFirstPageHeader(false);
    // A heading in two tiers: the dividing line starts at 32, so the employee's column on the left
    // spans the whole height, while the co-insured persons' caption stands above their three
    // columns. The prefix again keeps the names of the two copies distinct.
    const auto addHeads = [&](Band *b, double top, const QString &prefix) {
        b->addShape(prefix + QStringLiteral("_chenar"), {0, top, kWidth, 13}, ShapeKind::Rectangle);
        text(b, prefix + QStringLiteral("0"), {1, top + 4, 30, 5}, QStringLiteral("Cnpa angajat"), 8, true);
        text(b, prefix + QStringLiteral("1"), {33, top + 1, 140, 5}, QStringLiteral("Persoane coasigurate si copii*)"), 8, true);
        b->addShape(prefix + QStringLiteral("_linie"), {32, top + 6.5, kWidth - 32, 0.5}, ShapeKind::HorizontalLine);
        text(b, prefix + QStringLiteral("2"), {33, top + 7, 30, 5}, QStringLiteral("CNP"), 8, true);
        text(b, prefix + QStringLiteral("3"), {64, top + 7, 80, 5}, QStringLiteral("Numele si prenumele salariatului"), 8, true);
        text(b, prefix + QStringLiteral("4"), {150, top + 7, 33, 5}, QStringLiteral("Tipul **)"), 8, true);
    };
    Band *t = addBand(BandType::Title, QStringLiteral("QRBand1"), 26);
    t->addRichText(QStringLiteral("rich"), {0, 0, kWidth, 10})->setDocument(&rich);
    addHeads(t, 11, QStringLiteral("cap"));
    t->addShape(QStringLiteral("linie_groasa"), {0, 24, kWidth, 1}, ShapeKind::HorizontalLine)->setPenWidth(0.8);
    addHeads(addBand(BandType::PageHeader, QStringLiteral("QRBand5"), 15), 1, QStringLiteral("pcap"));
    // One row is one co-insured person, and the employee's `cnp` is printed on each of them,
    // without grouping.
    Band *d = addBand(BandType::Detail, QStringLiteral("QRBand3"), 6);
    d->addField(QStringLiteral("cnp"), {1, 0, 30, 5}, QStringLiteral("cnp"));
    d->addField(QStringLiteral("cnpc"), {33, 0, 30, 5}, QStringLiteral("cnpc"));
    d->addExpression(QStringLiteral("numec"), {64, 0, 84, 5}, QStringLiteral("numec + ' ' + prenumec"))->setClip(true);
    d->addField(QStringLiteral("tipc"), {150, 0, 33, 5}, QStringLiteral("tipc"));
    // the second summary of the design (the legal representative alone) is not printed: this one
    // holds it with his name and the notes
    Band *s = addBand(BandType::Summary, QStringLiteral("QRBand2"), 52);
    s->addShape(QStringLiteral("linie_sfarsit"), {0, 1, kWidth, 1}, ShapeKind::HorizontalLine)->setPenWidth(0.8);
    text(s, QStringLiteral("reprezentant"), {100, 5, 80, 5}, QStringLiteral("Reprezentant legal"), 9, true);
    // The summary prints after the last row, so the representative (the same on every row) is
    // read from the first row before the rows are printed.
    Label *numeRep = text(s, QStringLiteral("nume_rep"), {100, 11, 50, 5}, QString());
    // The callback keeps a reference to `tabela` and the pointer to the label, so the table must
    // still exist when the report runs.
    onStart = [&tabela, numeRep](Report &) {
        QString nume;
        // A closed or empty table has no row to read. The caption is then set to an empty text,
        // which also clears the name left by an earlier run.
        if (tabela.isActive() && !tabela.isEmpty()) {
            // Moves the caller's table to its first row. Both names go into one `arg` call, so a
            // "%2" inside the first is not replaced, and `trimmed` removes the space left over
            // when either name is empty.
            tabela.first();
            nume = QStringLiteral("%1 %2").arg(tabela[QStringLiteral("nrep")].asString(),
                                               tabela[QStringLiteral("prep")].asString()).trimmed();
        }
        numeRep->setCaption(nume);
    };
    // The box ends at 150 + 34 = 184, the right edge of the print area; clipping cuts the dots
    // that do not fit.
    text(s, QStringLiteral("semnatura_rep"), {150, 11, 34, 5}, dots(41))->setClip(true);
    // The text contains letters outside ASCII, so it is read as UTF-8 below, unlike the captions
    // taken as Latin-1. The source file must stay in UTF-8.
    const char *notes[] = {
        "    *) Pentru coasigurati se vor mentiona categoriile de persoane prevtzute la art. 213 alin. (1) lit. b) din titlul VIII al Legii ",
        "nr. 95/2006 privind reforma în domeniul sanatatii, respectiv sotul, sotia si parintii fara venituri proprii, aflati în întretinerea ",
        "salariatului.",
        "    **) Se vor mentiona categoria de coasigurat (S - sot/sotie, P - parinti) si copiii (C - copil).                            ",
        "",
        ""};
    // The count is fixed and must follow the array. The lines stand at 20, 25 and so on to 45, and
    // the last box ends at 50, inside the band's 52.
    for (int i = 0; i < 6; ++i)
        text(s, QStringLiteral("nota%1").arg(i + 1), {0, 20.0 + 5 * i, kWidth, 5}, QString::fromUtf8(notes[i]), 7);
    addPageFooter(*this, QStringLiteral("QRBand4"), QStringLiteral("Anexa 2 - pagina "));
}
