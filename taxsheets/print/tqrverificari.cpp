/*
 * Builds three check lists on tax data: findings in the tax sheets, wrong CNPs, and the salary tax
 * by section and month. Each constructor lays out the bands and binds its columns to m_rows; umple
 * then refills the rows and the company name. The tax list also adds up sums per section while it
 * loads the rows, and its group footer looks them up during printing. Page setup and the page
 * number come from helpers shared by the three.
 */
#include "tqrverificari.h"

using namespace zv::report;
using zv::rtl::Decimal;

namespace zv::taxsheets {

namespace {

// Adds a styled label. An empty caption is a place filled later by umple or, in the tax list, by
// the group footer's handler.
Label *text(Band *b, const QString &name, const QRectF &g, const QString &caption, double pt = 9, bool bold = false,
            Qt::Alignment align = Qt::AlignLeft)
{
    Label *l = b->addLabel(name, g, caption);
    l->setFontSize(pt);
    l->setBold(bold);
    l->setAlignment(align);
    return l;
}

// Adds the page number footer that the three reports share, so a change here shows in all of them.
void pagina(Report &r)
{
    Band *f = r.addBand(BandType::PageFooter, QStringLiteral("QRBandPagina"), 8);
    text(f, "QRLabelPagina", {80, 2, 14, 4}, QStringLiteral("Pagina:"), 8);
    f->addExpression(QStringLiteral("pagina"), {94, 2, 12, 4}, QStringLiteral("PAGENUMBER"))->setFontSize(8);
}

// With 12 mm margins A4 leaves 186 mm of width and Letter about 192, so the rules of 186 mm fit on
// both sizes.
void pregateste(Report &r, QPageSize::PageSizeId size)
{
    r.setPage(size, QPageLayout::Portrait);
    r.setMargins(12, 12, 12, 12);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(9);
    r.setDefaultFont(font);
    r.setPrintIfEmpty(true);
}

// Counts from 0, so month luna is at luna - 1; the caller checks the range first.
const char *const kLuni[] = {"Ianuarie", "Februarie", "Martie",     "Aprilie",   "Mai",       "Iunie",
                             "Iulie",    "August",    "Septembrie", "Octombrie", "Noiembrie", "Decembrie"};

} // namespace

TqrVerificareFise::TqrVerificareFise() : Report(QStringLiteral("qrVerificareFise"))
{
    pregateste(*this, QPageSize::A4);
    // Rows are filled by position, so umple must pass its values in this order.
    m_rows.setFields({{"nr"}, {"sectia"}, {"nume"}, {"suma"}, {"venit"}, {"negativ"}});
    setRowSource(&m_rows);
    Band *t = addBand(BandType::Title, QStringLiteral("QRBand1"), 56);
    text(t, "numefirma", {0, 0, 186, 5}, QString(), 10, true);
    t->addShape(QStringLiteral("QRShape1"), {0, 6, 186, 0.3}, ShapeKind::HorizontalLine);
    text(t, "QRLabel1", {0, 9, 186, 6}, QStringLiteral("Raport verificare corectitudine date din fisele fiscale"), 11, true, Qt::AlignHCenter);
    text(t, "QRLabel2", {0, 17, 60, 5}, QStringLiteral("Situatii analizate:"), 9, true);
    text(t, "QRLabel3", {5, 22, 180, 5}, QStringLiteral("1.Exista sume si coeficienti in lunile in care salariatul nu a lucrat."));
    text(t, "QRLabel4", {5, 27, 180, 5}, QStringLiteral("2.Tipul de venit nedefinit(numai pt.FF2)."));
    text(t, "QRLabel5", {5, 32, 180, 5}, QStringLiteral("3.Venit sau deducere sau impozit<0"));
    t->addShape(QStringLiteral("QRShape2"), {0, 39, 186, 0.3}, ShapeKind::HorizontalLine);
    const char *heads[] = {"Nr.Crt", "Sectia", "Nume", "Sit1.", "Sit2.", "Sit.3"};
    // Positions and widths serve both the headings and the detail fields, which keeps them in
    // line. Each column leaves 2 mm before the next: 14 + 58 = 72, and the next starts at 74.
    const double x[] = {0, 14, 74, 144, 158, 172};
    const double w[] = {12, 58, 68, 12, 12, 12};
    for (int i = 0; i < 6; ++i)
        text(t, QStringLiteral("h%1").arg(i), {x[i], 41, w[i], 5}, QString::fromLatin1(heads[i]), 9, true, i >= 3 ? Qt::AlignHCenter : Qt::AlignLeft);
    t->addShape(QStringLiteral("QRShape3"), {0, 47, 186, 0.3}, ShapeKind::HorizontalLine);
    Band *d = addBand(BandType::Detail, QStringLiteral("QRBand2"), 6);
    const char *cols[] = {"nr", "sectia", "nume", "suma", "venit", "negativ"};
    // The number is aligned right, the three situation marks are centred and the texts go left.
    for (int i = 0; i < 6; ++i)
        d->addField(QString::fromLatin1(cols[i]), {x[i], 0.5, w[i], 5}, QString::fromLatin1(cols[i]))
            ->setAlignment(i == 0 ? Qt::AlignRight : i >= 3 ? Qt::AlignHCenter : Qt::AlignLeft);
    Band *s = addBand(BandType::Summary, QStringLiteral("QRBand3"), 3);
    s->addShape(QStringLiteral("QRShape4"), {0, 1, 186, 0.3}, ShapeKind::HorizontalLine);
    pagina(*this);
}

void TqrVerificareFise::umple(const std::vector<Constatare> &c, const QString &numefirma)
{
    m_rows.clearRows();
    int n = 0;
    // One line per finding, with the X in the column named by situatia: 2 gives empty, X, empty.
    // An employee with two findings in the list therefore takes two lines. A value outside 1 to 3
    // would give a line without a mark.
    for (const Constatare &k : c)
        m_rows.addRow({QString::number(++n), k.sectia, k.nume, k.situatia == 1 ? QStringLiteral("X") : QString(),
                       k.situatia == 2 ? QStringLiteral("X") : QString(), k.situatia == 3 ? QStringLiteral("X") : QString()});
    m_rows.setOpen(true);
    label(QStringLiteral("numefirma"))->setCaption(numefirma);
}

TqrCnp_eronat::TqrCnp_eronat() : Report(QStringLiteral("qrCnp_eronat"))
{
    pregateste(*this, QPageSize::Letter);
    m_rows.setFields({{"nr"}, {"denumire"}, {"nume"}, {"cnp"}});
    setRowSource(&m_rows);
    Band *t = addBand(BandType::Title, QStringLiteral("QRBand1"), 26);
    text(t, "numefirma", {0, 0, 186, 5}, QString(), 10, true);
    t->addShape(QStringLiteral("QRShape1"), {0, 6, 186, 0.3}, ShapeKind::HorizontalLine);
    text(t, "QRLabel1", {0, 8, 186, 6}, QStringLiteral("CNP-uri incorecte"), 11, true, Qt::AlignHCenter);
    const char *heads[] = {" Nr.Crt.", "Sectia", "Nume si prenume", "CNP"};
    // Four columns with 2 mm between them; the last ends at 146 + 40 = 186, the length of the
    // rules.
    const double x[] = {0, 16, 76, 146};
    const double w[] = {14, 58, 68, 40};
    for (int i = 0; i < 4; ++i)
        text(t, QStringLiteral("h%1").arg(i), {x[i], 16, w[i], 5}, QString::fromLatin1(heads[i]), 9, true);
    t->addShape(QStringLiteral("QRShape2"), {0, 22, 186, 0.3}, ShapeKind::HorizontalLine);
    Band *d = addBand(BandType::Detail, QStringLiteral("QRBand2"), 6);
    // Serve both as field names and as column names of m_rows, so they must match setFields above.
    const char *cols[] = {"nr", "denumire", "nume", "cnp"};
    for (int i = 0; i < 4; ++i)
        d->addField(QString::fromLatin1(cols[i]), {x[i], 0.5, w[i], 5}, QString::fromLatin1(cols[i]));
    pagina(*this);
}

void TqrCnp_eronat::umple(const std::vector<CnpEronat> &c, const QString &numefirma)
{
    m_rows.clearRows();
    int n = 0;
    // Keeps the order of the list and numbers the lines from 1 again on each call.
    for (const CnpEronat &k : c)
        m_rows.addRow({QString::number(++n), k.denumire, k.nume, k.cnp});
    m_rows.setOpen(true);
    label(QStringLiteral("numefirma"))->setCaption(numefirma);
}

TqrListaImpozit::TqrListaImpozit() : Report(QStringLiteral("qrListaImpozit"))
{
    pregateste(*this, QPageSize::Letter);
    // idsectie is not printed; it is the key for the grouping and for finding the section's sums.
    m_rows.setFields({{"idsectie"}, {"denumire"}, {"den_luna"}, {"anul"}, {"tb"}, {"venitnet"}, {"venitdebaza"}, {"impozit"}});
    setRowSource(&m_rows);
    // The first two columns are texts and the last four amounts. That is why the loops for
    // alignment and totals start at 2, and why column i belongs to sum i - 2.
    const char *heads[] = {"Luna", "Anul", "Venit brut", "Venit net", "Venit impozabil", "Impozit"};
    const char *cols[] = {"den_luna", "anul", "tb", "venitnet", "venitdebaza", "impozit"};
    const double x[] = {0, 30, 50, 84, 118, 152};
    const double w[] = {28, 18, 32, 32, 32, 32};
    Band *t = addBand(BandType::Title, QStringLiteral("QRBand1"), 26);
    text(t, "numefirma", {0, 0, 186, 5}, QString(), 10, true);
    t->addShape(QStringLiteral("QRShape1"), {0, 6, 186, 0.3}, ShapeKind::HorizontalLine);
    text(t, "QRLabel1", {0, 8, 186, 6}, QStringLiteral("IMPOZIT PE SALARII"), 11, true, Qt::AlignHCenter);
    for (int i = 0; i < 6; ++i)
        text(t, QStringLiteral("h%1").arg(i), {x[i], 16, w[i], 5}, QString::fromLatin1(heads[i]), 9, true, i >= 2 ? Qt::AlignRight : Qt::AlignLeft);
    t->addShape(QStringLiteral("QRShape2"), {0, 22, 186, 0.3}, ShapeKind::HorizontalLine);
    // Groups by the section's id and prints its name as heading, so two sections with the same
    // name stay apart. Rows are not sorted here or in umple; those of one section should arrive
    // together.
    Band *g = addGroupHeader(QStringLiteral("QRGroup1"), QStringLiteral("idsectie"), 7);
    g->addField(QStringLiteral("denumire"), {0, 0.5, 120, 5}, QStringLiteral("denumire"))->setBold(true);
    g->addShape(QStringLiteral("QRShape3"), {0, 6, 186, 0.2}, ShapeKind::HorizontalLine);
    Band *d = addBand(BandType::Detail, QStringLiteral("QRBand2"), 6);
    for (int i = 0; i < 6; ++i)
        d->addField(QString::fromLatin1(cols[i]), {x[i], 0.5, w[i], 5}, QString::fromLatin1(cols[i]))
            ->setAlignment(i >= 2 ? Qt::AlignRight : Qt::AlignLeft);
    Band *f = addGroupFooter(g, QStringLiteral("QRBand3"), 8);
    f->addShape(QStringLiteral("QRShape4"), {0, 0.5, 186, 0.2}, ShapeKind::HorizontalLine);
    for (int i = 2; i < 6; ++i)
        text(f, QStringLiteral("g%1").arg(i), {x[i], 1.5, w[i], 5}, QString(), 9, true, Qt::AlignRight);
    // Runs when the footer prints, long after the constructor, and so sees the sums that umple
    // stored. It takes the id from the current row, which must still belong to the section being
    // closed. g2 shows sum 0 (tb) and g5 sum 3 (impozit). Using find leaves the map unchanged, and
    // an unknown section gives blank cells. The handler holds this, so it is tied to this object.
    f->beforePrint = [this](Band &, bool &) {
        const auto it = m_sectii.find(value(QStringLiteral("idsectie")).toLongLong());
        for (int i = 2; i < 6; ++i)
            label(QStringLiteral("g%1").arg(i))->setCaption(it == m_sectii.end() ? QString() : it->second[size_t(i - 2)].toString());
    };
    Band *s = addBand(BandType::Summary, QStringLiteral("QRBand4"), 8);
    text(s, "QRLabel2", {0, 1.5, 28, 5}, QStringLiteral("TOTAL"), 9, true);
    for (int i = 2; i < 6; ++i)
        text(s, QStringLiteral("s%1").arg(i), {x[i], 1.5, w[i], 5}, QString(), 9, true, Qt::AlignRight);
    pagina(*this);
}

// Loads the rows and adds up the sums in one pass. With tb of 1000 and 2000 in one section and 500
// in another, g2 shows 3000 and then 500, and s2 shows 3500.
void TqrListaImpozit::umple(const std::vector<ImpozitLuna> &l, const QString &numefirma)
{
    m_rows.clearRows();
    // Must be cleared along with the rows, or a second call would add its amounts to the old sums.
    m_sectii.clear();
    std::array<Decimal, 4> total{};
    for (const ImpozitLuna &r : l) {
        // The range test protects the index into kLuni. A month outside 1 to 12 prints without a
        // name, but its amounts still count in the sums.
        m_rows.addRow({r.idsectie, r.denumire, r.luna >= 1 && r.luna <= 12 ? QString::fromLatin1(kLuni[r.luna - 1]) : QString(),
                       QString::number(r.anul), r.tb.toString(), r.venitnet.toString(), r.venitdebaza.toString(), r.impozit.toString()});
        // The first row of a section creates its entry, and later rows add to it.
        auto &g = m_sectii[r.idsectie];
        // The order must follow the amount columns: tb, venitnet, venitdebaza, impozit.
        const Decimal v[] = {r.tb, r.venitnet, r.venitdebaza, r.impozit};
        for (size_t k = 0; k < 4; ++k) {
            g[k] += v[k];
            total[k] += v[k];
        }
    }
    m_rows.setOpen(true);
    label(QStringLiteral("numefirma"))->setCaption(numefirma);
    // The grand totals are complete after the loop, so they are written at once and need no
    // handler at print time.
    for (int i = 2; i < 6; ++i)
        label(QStringLiteral("s%1").arg(i))->setCaption(total[size_t(i - 2)].toString());
}

} // namespace zv::taxsheets
