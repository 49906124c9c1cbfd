/*
 * Lays out and fills three ticket statements: tickets ordered per employee, tickets paid in money,
 * and tickets per section. Each constructor builds the bands once, with empty labels where data
 * will go; umple() then sets the headings, replaces the rows and works out the totals, and has to
 * run before the report is shown. The first two group their rows by section and keep the section
 * totals in m_grupe, which the group footer reads while printing. Labels are found by name, so the
 * names used in the layout, in umple() and in the beforePrint handlers must agree.
 */
#include "qrborderouritichete.h"
#include "textraport.h"

#include <liniidetalii.h>
#include <semnaturi.h>

#include <QDateTime>

using namespace zv::report;
using zv::rtl::Decimal;

namespace zv::bank {

namespace {

// Called from the beforePrint handlers, so the time shown is that of printing; the report objects
// themselves may have been built long before.
QString acum()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm"));
}

// The page number is an expression worked out while printing, not a fixed caption. The width is
// that of the report's printable area, so that the centred text falls in the middle of the page.
void pagina(Report &r, const QString &expression, double width)
{
    Band *p = r.addBand(BandType::PageFooter, QStringLiteral("PageFooter"), 6);
    p->addExpression("QRSysData1", {0, 0, width, 5}, expression)->setAlignment(Qt::AlignHCenter);
}

void pagina(Report &r)
{
    // Margins are in millimetres and set the width the layouts can use: A4 leaves 210 - 25.4 =
    // 184.6 and Letter 215.9 - 25.4 = 190.5. The bands are drawn 184 and 190 wide, so a larger
    // margin would push the right-hand columns out.
    r.setMargins(12.7, 12.7, 12.7, 12.7);
    // A report without rows still prints its title and totals instead of producing nothing.
    r.setPrintIfEmpty(true);
    r.setLastPageFooter(true);
}

} // namespace

// --- tickets ordered -------------------------------------------------------------------------------

// A4 portrait: 184.6 mm between the margins.
TqrNumarTichete::TqrNumarTichete() : Report(QStringLiteral("qrNumarTichete"))
{
    setPage(QPageSize::A4, QPageLayout::Portrait);
    pagina(*this);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(10);
    setDefaultFont(font);
    // The order of the fields is the order of the values in addRow() within umple(); change both
    // together. Only idsectie is typed as a number, and the ticket count arrives already turned
    // into text.
    rows.setFields({{"idsectie", {}, QMetaType::LongLong}, {"denumire"}, {"nume"}, {"cnp"}, {"numartichete"}});
    setRowSource(&rows);

    Band *t = addBand(BandType::Title, QStringLiteral("QRBand1"), 32);
    text(t, "numefirma", {0, 0, 120, 5}, QString(), 10, true);
    text(t, "QRLabel1", {0, 7, 184, 7}, QStringLiteral("Tichete de masa"), 14, true, Qt::AlignHCenter);
    text(t, "QRLabel2", {0, 15, 184, 5}, QString(), 10, false, Qt::AlignHCenter);
    t->addShape("QRShape1", {0, 23, 184, 1}, ShapeKind::HorizontalLine);
    text(t, "QRLabel3", {0, 25, 15, 5}, QStringLiteral("Nr. crt."), 9, true);
    text(t, "QRLabel4", {18, 25, 80, 5}, QStringLiteral("Nume si prenume"), 9, true);
    text(t, "QRLabel5", {100, 25, 35, 5}, QStringLiteral("C.N.P."), 9, true);
    text(t, "QRLabel6", {140, 25, 44, 5}, QStringLiteral("Nr.tichete comandate"), 9, true, Qt::AlignRight);
    t->addShape("QRShape2", {0, 31, 184, 1}, ShapeKind::HorizontalLine);

    // Grouping goes by the section's id and not its name, so two sections with the same name stay
    // apart. The rows are printed in the order umple() received them, so those of one section have
    // to arrive next to each other.
    Band *g = addGroupHeader(QStringLiteral("QRGroup1"), QStringLiteral("idsectie"), 7);
    text(g, "QRLabel7", {0, 1, 20, 5}, QStringLiteral("Sectia"), 10, true);
    text(g, "sectia", {20, 1, 164, 5}, QString(), 10, true);
    // The section name comes from the row being printed, which is why it is set here for each
    // group and not once in umple().
    g->beforePrint = [this](Band &, bool &) { label(QStringLiteral("sectia"))->setCaption(value(QStringLiteral("denumire")).toString()); };

    Band *d = addBand(BandType::Detail, QStringLiteral("QRBand2"), 5);
    d->addExpression("QRExpr1", {0, 0, 12, 5}, QStringLiteral("RECORDNUMBER"))->setAlignment(Qt::AlignRight);
    d->addField("QRDBText1", {18, 0, 80, 5}, QStringLiteral("nume"));
    d->addField("QRDBText2", {100, 0, 35, 5}, QStringLiteral("cnp"));
    d->addField("QRDBText3", {140, 0, 44, 5}, QStringLiteral("numartichete"))->setAlignment(Qt::AlignRight);

    Band *f = addGroupFooter(g, QStringLiteral("QRBand3"), 8);
    f->addShape("QRShape3", {100, 0, 84, 1}, ShapeKind::HorizontalLine);
    text(f, "QRLabel8", {18, 2, 30, 5}, QStringLiteral("Total tichete"), 10, true);
    text(f, "tsectia", {50, 2, 88, 5}, QString(), 10, true);
    text(f, "tgrupa", {140, 2, 44, 5}, QString(), 10, true, Qt::AlignRight);
    // The total is not added up during printing but looked up by the current row's idsectie, since
    // umple() has already worked it out. An id with no entry in m_grupe gives 0.
    f->beforePrint = [this](Band &, bool &) {
        label(QStringLiteral("tsectia"))->setCaption(value(QStringLiteral("denumire")).toString());
        label(QStringLiteral("tgrupa"))->setCaption(QString::number(m_grupe.value(value(QStringLiteral("idsectie")).toLongLong())));
    };

    Band *s = addBand(BandType::Summary, QStringLiteral("QRBand4"), 10);
    s->addShape("QRShape4", {0, 0, 184, 1}, ShapeKind::HorizontalLine);
    text(s, "QRLabel9", {18, 2, 80, 5}, QStringLiteral("Total tichete comandate"), 10, true);
    text(s, "ttotal", {140, 2, 44, 5}, QString(), 10, true, Qt::AlignRight);

    pagina(*this, QStringLiteral("'Pagina ' + STR(PAGENUMBER)"), 184);
}

// Fills the report in one pass over the rows. Two employees of section 3 with 20 and 15 tickets
// and one of section 5 with 10 give m_grupe 3 = 35 and 5 = 10, and a grand total of 45.
void TqrNumarTichete::umple(const QList<RandNumarTichete> &randuri, const QString &numefirma, const QString &luna)
{
    label(QStringLiteral("numefirma"))->setCaption(numefirma);
    label(QStringLiteral("QRLabel2"))->setCaption(luna);
    rows.clearRows();
    // The report object is used again for later choices; without this the new counts would be
    // added to the section totals of the previous run.
    m_grupe.clear();
    qlonglong total = 0;
    for (const RandNumarTichete &r : randuri) {
        rows.addRow({r.idsectie, r.sectie, r.nume + QLatin1Char(' ') + r.prenume, r.cnp, QString::number(r.numartichete)});
        m_grupe[r.idsectie] += r.numartichete;
        total += r.numartichete;
    }
    rows.setOpen(true);
    // The grand total is known before printing starts, so it can be set here, unlike the section
    // totals, which change from group to group.
    label(QStringLiteral("ttotal"))->setCaption(QString::number(total));
}

// --- tickets paid in money ---------------------------------------------------------------------------

// Letter portrait: 190.5 mm between the margins.
TqrTicheteCompensate::TqrTicheteCompensate() : Report(QStringLiteral("qrTicheteCompensate"))
{
    setPage(QPageSize::Letter, QPageLayout::Portrait);
    pagina(*this);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(8);
    setDefaultFont(font);
    // The field order must match addRow() in umple(). The amounts are stored as formatted text for
    // display; sums are taken from the source rows instead.
    rows.setFields({{"idsectie", {}, QMetaType::LongLong}, {"denumire"}, {"nume"}, {"suma_compensare_n"}, {"tichete_retinute"},
                    {"valoare"}, {"suma_tichete_compensate"}});
    setRowSource(&rows);
    // Left edges of the columns in millimetres, shared by headings, rows and totals so that they
    // stay aligned. The four figure columns are W = 26 wide and start 28 apart, leaving a gap of
    // 2: 80 to 106, then 108 to 134, and the last ends at 164 + 26 = 190, the right edge.
    constexpr double XNr = 0, XNume = 14, XNecesar = 80, XRetinute = 108, XValoare = 136, XTotal = 164, W = 26;

    Band *t = addBand(BandType::Title, QStringLiteral("QRBand1"), 34);
    text(t, "numefirma", {0, 0, 120, 5}, QString(), 10, true);
    text(t, "QRLabel1", {0, 7, 190, 7}, QStringLiteral("Liste cu persoanele cu tichete compensate in lei"), 14, true,
         Qt::AlignHCenter);
    // In this report the month goes into QRLabel11; QRLabel2 is a column heading here, while in
    // the other two reports it holds the month.
    text(t, "QRLabel11", {0, 15, 190, 5}, QString(), 10, false, Qt::AlignHCenter);
    t->addShape("QRShape1", {0, 23, 190, 1}, ShapeKind::HorizontalLine);
    text(t, "QRLabel2", {XNr, 25, 14, 4}, QStringLiteral("Nr.crt."), 8, true);
    text(t, "QRLabel3", {XNume, 25, 60, 4}, QStringLiteral("Numele si prenumele"), 8, true);
    text(t, "QRLabel4", {XNecesar, 25, W, 4}, QStringLiteral("necesar compensare"), 8, true, Qt::AlignRight);
    // This heading may wrap onto a second line; the rule below sits at 33, which leaves 8 mm under
    // the top of the headings at 25.
    text(t, "QRLabel5", {XRetinute, 25, W, 4}, QStringLiteral("nr. tichete compensate"), 8, true, Qt::AlignRight)->setWordWrap(true);
    text(t, "QRLabel6", {XValoare, 25, W, 4}, QStringLiteral("tichete compensate"), 8, true, Qt::AlignRight);
    text(t, "QRLabel7", {XTotal, 25, W, 4}, QStringLiteral("compensare totala"), 8, true, Qt::AlignRight);
    t->addShape("QRShape2", {0, 33, 190, 1}, ShapeKind::HorizontalLine);

    Band *g = addGroupHeader(QStringLiteral("QRGroup1"), QStringLiteral("idsectie"), 8);
    Label *sectia = text(g, "QRLabel8", {0, 1, 190, 5}, QString(), 10);
    sectia->setItalic(true);
    g->addShape("QRShape3", {0, 7, 190, 1}, ShapeKind::HorizontalLine);
    g->beforePrint = [this](Band &, bool &) {
        label(QStringLiteral("QRLabel8"))->setCaption(QStringLiteral("Sectia: ") + value(QStringLiteral("denumire")).toString());
    };

    Band *d = addBand(BandType::Detail, QStringLiteral("QRBand2"), 5);
    d->addExpression("QRExpr1", {XNr, 0, 10, 5}, QStringLiteral("RECORDNUMBER"))->setAlignment(Qt::AlignRight);
    d->addField("QRDBText1", {XNume, 0, 64, 5}, QStringLiteral("nume"));
    d->addField("QRDBText2", {XNecesar, 0, W, 5}, QStringLiteral("suma_compensare_n"))->setAlignment(Qt::AlignRight);
    d->addField("QRDBText3", {XRetinute, 0, W, 5}, QStringLiteral("tichete_retinute"))->setAlignment(Qt::AlignRight);
    d->addField("valoare", {XValoare, 0, W, 5}, QStringLiteral("valoare"))->setAlignment(Qt::AlignRight);
    d->addField("QRDBText4", {XTotal, 0, W, 5}, QStringLiteral("suma_tichete_compensate"))->setAlignment(Qt::AlignRight);

    Band *f = addGroupFooter(g, QStringLiteral("QRBand3"), 9);
    f->addShape("QRShape4", {0, 0, 190, 1}, ShapeKind::HorizontalLine);
    text(f, "QRLabel9", {XNume, 2, 12, 5}, QStringLiteral("Total"), 10);
    // The section name takes what is left between the word "Total" and the first figure column: it
    // starts at 14 + 12 = 26 and is 80 - 14 - 12 = 54 wide, so it ends at 80.
    text(f, "tsectia", {XNume + 12, 2, XNecesar - XNume - 12, 5}, QString(), 10);
    text(f, "tnecesar", {XNecesar, 2, W, 5}, QString(), 8, true, Qt::AlignRight);
    text(f, "tretinute", {XRetinute, 2, W, 5}, QString(), 8, true, Qt::AlignRight);
    text(f, "tcompensare", {XTotal, 2, W, 5}, QString(), 8, true, Qt::AlignRight);
    f->addShape("QRShape5", {0, 8, 190, 1}, ShapeKind::HorizontalLine);
    // Three of the four figure columns are totalled; the one for valoare has no total in the
    // footer. As in the first report, the sums are looked up by section and not gathered while
    // printing.
    f->beforePrint = [this](Band &, bool &) {
        const Totaluri t = m_grupe.value(value(QStringLiteral("idsectie")).toLongLong());
        label(QStringLiteral("tsectia"))->setCaption(value(QStringLiteral("denumire")).toString());
        label(QStringLiteral("tnecesar"))->setCaption(zv::reports::FormatGeneral(t.necesar));
        label(QStringLiteral("tretinute"))->setCaption(QString::number(t.retinute));
        label(QStringLiteral("tcompensare"))->setCaption(zv::reports::FormatGeneral(t.compensare));
    };

    // The summary carries only the time of printing: this statement has totals per section but no
    // grand total.
    Band *s = addBand(BandType::Summary, QStringLiteral("QRBand4"), 6);
    Label *listat = text(s, "listat", {100, 1, 90, 4}, QString(), 6, false, Qt::AlignRight);
    listat->setItalic(true);
    s->beforePrint = [this](Band &, bool &) { label(QStringLiteral("listat"))->setCaption(QStringLiteral("Listat la: ") + acum()); };
}

// Turns each row into display text and, in the same pass, adds its unformatted figures to its
// section's totals. For a section with 2 and 3 retained tickets, the footer shows 5.
void TqrTicheteCompensate::umple(const QList<RandTicheteCompensate> &randuri, const QString &numefirma, const QString &luna)
{
    label(QStringLiteral("numefirma"))->setCaption(numefirma);
    label(QStringLiteral("QRLabel11"))->setCaption(luna);
    rows.clearRows();
    // Has to be cleared together with the rows, or a second filling would count the earlier
    // employees again.
    m_grupe.clear();
    for (const RandTicheteCompensate &r : randuri) {
        rows.addRow({r.idsectie, r.sectie, r.nume + QLatin1Char(' ') + r.prenume, zv::reports::FormatGeneral(r.necesar),
                     QString::number(r.retinute), QString::number(r.valoare), zv::reports::FormatGeneral(r.compensare)});
        // The first row of a section creates its entry and later rows add to the same one, so the
        // totals come out right in whatever order the rows arrive.
        Totaluri &t = m_grupe[r.idsectie];
        t.necesar += r.necesar;
        t.retinute += r.retinute;
        t.compensare += r.compensare;
    }
    rows.setOpen(true);
}

// --- tickets per section -----------------------------------------------------------------------------

TqrCentralizatorTichete::TqrCentralizatorTichete() : Report(QStringLiteral("qrCentralizatorTichete"))
{
    setPage(QPageSize::A4, QPageLayout::Portrait);
    pagina(*this);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(10);
    // Bold is the default font here, so the detail rows are bold too; text that should not be must
    // say so, as the certifica label does.
    font.setBold(true);
    setDefaultFont(font);
    // One row stands for one section, so there is no grouping and no m_grupe, and the section's id
    // is not needed.
    rows.setFields({{"denumire"}, {"nrtichete"}});
    setRowSource(&rows);

    Band *t = addBand(BandType::Title, QStringLiteral("QRBand1"), 32);
    text(t, "numefirma", {0, 0, 120, 5}, QString(), 10, true);
    text(t, "QRLabel1", {0, 7, 184, 7}, QStringLiteral("Centralizator tichete masa"), 14, true, Qt::AlignHCenter);
    text(t, "QRLabel2", {0, 15, 184, 5}, QString(), 10, true, Qt::AlignHCenter);
    t->addShape("QRShape1", {0, 23, 184, 1}, ShapeKind::HorizontalLine);
    text(t, "QRLabel3", {0, 25, 15, 5}, QStringLiteral("Crt."), 10, true);
    text(t, "QRLabel4", {18, 25, 110, 5}, QStringLiteral("Sectia"), 10, true);
    text(t, "QRLabel5", {134, 25, 50, 5}, QStringLiteral("Numar tichete"), 10, true, Qt::AlignRight);
    t->addShape("QRShape2", {0, 31, 184, 1}, ShapeKind::HorizontalLine);

    Band *d = addBand(BandType::Detail, QStringLiteral("QRBand2"), 6);
    d->addExpression("QRExpr1", {0, 0, 12, 5}, QStringLiteral("RECORDNUMBER"))->setAlignment(Qt::AlignRight);
    d->addField("QRDBText1", {18, 0, 110, 5}, QStringLiteral("denumire"));
    d->addField("QRDBText2", {134, 0, 50, 5}, QStringLiteral("nrtichete"))->setAlignment(Qt::AlignRight);

    Band *s = addBand(BandType::Summary, QStringLiteral("QRBand3"), 44);
    s->addShape("QRShape3", {0, 0, 184, 1}, ShapeKind::HorizontalLine);
    text(s, "QRLabel6", {18, 2, 40, 5}, QStringLiteral("Total"), 10, true);
    text(s, "ttotal", {134, 2, 50, 5}, QString(), 10, true, Qt::AlignRight);
    // The text starts as the design wording from CertificaDesign and is set in normal weight,
    // between the total and the signature lines.
    text(s, "certifica", {0, 10, 184, 5}, zv::reports::CertificaDesign, 10, false);
    // The signature lines are laid out by counting characters, so they need a fixed-width font;
    // with a proportional one the columns within them would drift apart.
    QFont fix(QStringLiteral("Liberation Mono"));
    fix.setPointSizeF(8);
    double y = 16;
    // The three lines start at 16, 21 and 26 mm and are 4 high, so the block ends at 30, above the
    // printing time at 36. The screen hands these same three names to the signature block, so they
    // have to match.
    for (const char *n : {"QRLabel12", "QRLabel13", "QRLabel14"}) {
        text(s, n, {0, y, 184, 4}, QString())->setFont(fix);
        y += 5;
    }
    Label *listat = text(s, "Datal", {100, 36, 84, 5}, QString(), 8, false, Qt::AlignRight);
    listat->setItalic(true);
    // The signatures are filled in at print time through the semnaturi callback, which the owner
    // sets after construction. Without a callback the three lines stay blank and the rest of the
    // summary prints as usual.
    s->beforePrint = [this](Band &, bool &) {
        label(QStringLiteral("Datal"))->setCaption(QStringLiteral("Listat la ") + acum());
        if (semnaturi)
            semnaturi(*this);
    };
}

// Replaces the rows and the total at each call. Sections with 120 and 80 tickets give two rows and
// a total of 200; an empty list gives no rows and a total of 0.
void TqrCentralizatorTichete::umple(const QList<RandCentralizatorTichete> &randuri, const QString &numefirma, const QString &luna)
{
    label(QStringLiteral("numefirma"))->setCaption(numefirma);
    label(QStringLiteral("QRLabel2"))->setCaption(luna);
    rows.clearRows();
    qlonglong total = 0;
    for (const RandCentralizatorTichete &r : randuri) {
        rows.addRow({r.sectie, QString::number(r.nrtichete)});
        total += r.nrtichete;
    }
    rows.setOpen(true);
    label(QStringLiteral("ttotal"))->setCaption(QString::number(total));
}

} // namespace zv::bank
