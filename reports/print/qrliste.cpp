/*
 * Builds three section-grouped payroll reports, each over a query that must already be open on its
 * rows when the report runs. Each constructor places the bands and installs handlers that capture
 * only the report object, so the data is read at print time. onStart clears the running sums, the
 * detail handlers add to them row by row, and the footers or the summary print them. The bonus
 * report differs in keeping its sums in a hash by bonus type, which its summary matches against
 * the list of types. The queries and the section and bonus tables belong to the data modules, and
 * printing moves the cursors of those two tables.
 */
#include "qrliste.h"

#include "semnaturiraport.h"

#include <liniidetalii.h>
#include <deschideri.h>
#include <udm.h>
#include <uextra_dm.h>

#include <dataset.h>


using namespace zv::report;
using zv::rtl::Decimal;

namespace zv::reports {

namespace {

constexpr double UnitatiPeMm = 3.78;
// 210 mm less two margins of 12.7 mm is 184.6 mm, which at 3.78 units per mm comes to about 698
// units.
constexpr double Latime = 698; // A4 portrait inside margins of 12.7 mm

// Finds the section by moving the cursor of tSectii to it and does not put the cursor back, so a
// caller that depends on the current section must save it first. An unknown id gives an empty
// name.
QString denumireSectie(Tdm &dm, const QVariant &id)
{
    return dm.tSectii.locate(QStringLiteral("id"), id) ? dm.tSectii[QStringLiteral("denumire")].asString() : QString();
}

} // namespace

TqrDetaliiSporuri::TqrDetaliiSporuri(Tdm &dm, Textra_dm &extra)
    : Report(QStringLiteral("qrDetaliiSporuri")), m_dm(dm), m_x(extra), m_rows(&extra.qDesfasuratorSporuri)
{
    setPage(QPageSize::A4, QPageLayout::Portrait);
    setMargins(12.7, 12.7, 12.7, 12.7);
    setUnitsPerMm(UnitatiPeMm);
    setDefaultFont(fontRaport(10));
    setRowSource(&m_rows);

    Band *t = addBand(BandType::Title, QStringLiteral("QRBand1"), 90);
    eticheta(t, QStringLiteral("firma"), {0, 0, Latime, 18}, QString(), 10, true);
    t->addShape(QStringLiteral("linie1"), {0, 20, Latime, 1}, ShapeKind::HorizontalLine);
    eticheta(t, QStringLiteral("QRLabel2"), {0, 28, Latime, 24}, QStringLiteral("Centralizator sporuri"), 14, true, false,
             Qt::AlignHCenter);
    // Created empty, and no handler here writes to it, so a text set before the run is what gets
    // printed.
    eticheta(t, QStringLiteral("QRLabel3"), {0, 54, Latime, 18}, QString(), 10, true, false, Qt::AlignHCenter);
    t->addShape(QStringLiteral("linie2"), {0, 80, Latime, 1}, ShapeKind::HorizontalLine);

    // The expression given here is only the initial one; onStart replaces it at every run
    // according to peTipuri.
    Band *g = addGroupHeader(QStringLiteral("QRGroup1"), QStringLiteral("idsectie"), 24);
    eticheta(g, QStringLiteral("QRLabel4"), {0, 4, 60, 18}, QStringLiteral("Sectia"), 10, true);
    g->addField(QStringLiteral("denumiresectie"), {62, 4, Latime - 62, 18}, QStringLiteral("denumiresectie"))
        ->setFont(fontRaport(10, true));

    Band *d = addBand(BandType::Detail, QStringLiteral("QRBand3"), 20);
    d->addField(QStringLiteral("denumirespor"), {20, 1, 400, 18}, QStringLiteral("denumirespor"))->setFont(fontRaport(10, true));
    d->addField(QStringLiteral("sumastat"), {430, 1, 150, 18}, QStringLiteral("sumastat"))->setAlignment(Qt::AlignRight);
    // The sum is taken after printing, and only for a row whose band really came out, so the
    // totals in the summary agree with the lines on paper. Each amount passes through CaIntreg
    // before it is added, so a total is the sum of the converted amounts and not one conversion of
    // the exact sum. The key is the id as text, the form in which the summary and total() look it
    // up.
    d->afterPrint = [this](Band &, bool tiparit) {
        if (tiparit)
            m_totaluri[m_x.qDesfasuratorSporuri[QStringLiteral("idspor")].asString()] +=
                Decimal(CaIntreg(m_x.qDesfasuratorSporuri[QStringLiteral("sumastat")].asDecimal()));
    };

    // The height holds a heading of 30 units, nine lines of 20 and 24 units for the print date:
    // 234 in all.
    Band *s = addBand(BandType::Summary, QStringLiteral("QRBand2"), 30 + 9 * 20 + 24);
    s->addShape(QStringLiteral("linie3"), {0, 2, Latime, 1}, ShapeKind::HorizontalLine);
    eticheta(s, QStringLiteral("QRLabel5"), {0, 6, 100, 18}, QStringLiteral("TOTAL"), 10, true);
    for (int i = 0; i < 27; ++i)
        eticheta(s, QStringLiteral("ql%1").arg(i + 1), {(i / 9) * Latime / 3 + 2, 28.0 + (i % 9) * 20, Latime / 3 - 6, 18},
                 QString(), 10, false, false, Qt::AlignRight)
            ->setClip(true);
    eticheta(s, QStringLiteral("Datal"), {Latime - 300, 30 + 9 * 20 + 4, 300, 16}, QString(), 8, false, true, Qt::AlignRight);
    s->beforePrint = [this](Band &, bool &) {
        // The first 27 types by name, each with its total; the totals are kept by type, so a
        // company of any number of types adds every row to its own type.
        zv::data::DataSet &t = m_dm.tSporuri;
        Deschisa(t);
        // The walk below takes one record per label, so it has to begin at the first type wherever
        // the cursor was left.
        t.first();
        forNumbered(QStringLiteral("ql"), 1, 27, [&](Item &i, int) {
            // The cast relies on the ql items being labels, as the constructor creates them
            // through eticheta.
            auto &l = static_cast<Label &>(i);
            if (t.eof()) {
                // Blanks the labels left over when there are fewer than 27 types, which also
                // removes texts from an earlier run of the same report object.
                l.setCaption(QString());
                return;
            }
            // A type without printed rows has no entry in the hash; value() then returns a default
            // Decimal, and the type is still listed.
            l.setCaption(t[QStringLiteral("denumire")].asString() + QStringLiteral(" = ") +
                         QString::number(CaIntreg(m_totaluri.value(t[QStringLiteral("id")].asString()))));
            t.next();
        });
        // Leaves the table on its first record, not on the one that was current before printing.
        t.first();
    };

    onStart = [this](Report &) {
        // The sums survive the end of a run so that total() can be asked afterwards; they are
        // dropped only here, when the next run starts.
        m_totaluri.clear();
        // Rows without a section cannot be told apart by idsectie, so for kinds of staff the group
        // breaks on the name instead. peTipuri must therefore be set before the report starts.
        band(QStringLiteral("QRGroup1"))->setGroupExpression(peTipuri ? QStringLiteral("denumiresectie") : QStringLiteral("idsectie"));
        label(QStringLiteral("firma"))->setCaption(m_dm.tMonitor[QStringLiteral("numefirma")].asString());
        label(QStringLiteral("Datal"))->setCaption(ListatLa());
    };
}

TqrBorderouRetineri::TqrBorderouRetineri(Tdm &dm, Textra_dm &extra)
    : Report(QStringLiteral("qrBorderouRetineri")), m_dm(dm), m_x(extra), m_rows(&extra.qBorderouRetinere)
{
    setPage(QPageSize::A4, QPageLayout::Portrait);
    setMargins(12.7, 12.7, 12.7, 12.7);
    setUnitsPerMm(UnitatiPeMm);
    setDefaultFont(fontRaport(10));
    setRowSource(&m_rows);

    // Columns: Crt, Marca, name, to deduct, deducted, debt carried.
    const double x[] = {0, 40, 110, 380, 485, 590, Latime};
    Band *t = addBand(BandType::Title, QStringLiteral("QRBand1"), 130);
    t->setFrame({true, true, false, false, 0.2});
    eticheta(t, QStringLiteral("firma"), {0, 2, 450, 18}, QString(), 10, true);
    // Switched off at creation and not enabled by any handler here; it appears only if it is
    // enabled from outside before printing.
    eticheta(t, QStringLiteral("QRLabel8"), {460, 2, Latime - 460, 16}, QStringLiteral("medicale asigurari"), 8, true, true,
             Qt::AlignRight)
        ->setEnabled(false);
    eticheta(t, QStringLiteral("QRLabel1"), {0, 22, Latime, 24}, QStringLiteral("Borderou retineri"), 14, true, false,
             Qt::AlignHCenter);
    eticheta(t, QStringLiteral("retinere"), {0, 48, Latime, 20}, QString(), 12, true, false, Qt::AlignHCenter);
    eticheta(t, QStringLiteral("QRLabel2"), {0, 70, Latime, 18}, QString(), 10, true, false, Qt::AlignHCenter);
    t->addShape(QStringLiteral("linie"), {0, 92, Latime, 1}, ShapeKind::HorizontalLine);
    const char *titluri[] = {"Crt", "Marca", "Nume si prenume", "Suma de retinut", "Suma retinuta", "Debit luna urmatoare"};
    for (int i = 0; i < 6; ++i)
        eticheta(t, QStringLiteral("h%1").arg(i), {x[i] + 2, 96, x[i + 1] - x[i] - 4, 30}, QString::fromLatin1(titluri[i]), 10,
                 true, false, i >= 3 ? Qt::AlignRight : Qt::AlignLeft)
            ->setWordWrap(true);

    Band *g = addGroupHeader(QStringLiteral("QRGroup1"), QStringLiteral("idsectie"), 22);
    g->setFrame({false, true, false, false, 0.2});
    eticheta(g, QStringLiteral("sectia"), {2, 2, Latime - 4, 18}, QString(), 10, true);
    // Runs ahead of the rows of its section, which is why the section sums restart here; the grand
    // totals are left alone.
    g->beforePrint = [this](Band &, bool &) {
        label(QStringLiteral("sectia"))->setCaption(denumireSectie(m_dm, m_x.qBorderouRetinere[QStringLiteral("idsectie")].value()));
        m_sumaSectie = {};
        m_retinutSectie = {};
    };

    Band *d = addBand(BandType::Detail, QStringLiteral("QRBand3"), 20);
    d->addExpression(QStringLiteral("crt"), {x[0] + 2, 1, x[1] - x[0] - 4, 18}, QStringLiteral("RECORDNUMBER"));
    d->addField(QStringLiteral("marca"), {x[1] + 2, 1, x[2] - x[1] - 4, 18}, QStringLiteral("marca"));
    eticheta(d, QStringLiteral("nume"), {x[2] + 2, 1, x[3] - x[2] - 4, 18}, QString())->setClip(true);
    for (int i = 3; i < 6; ++i)
        eticheta(d, QStringLiteral("v%1").arg(i), {x[i] + 2, 1, x[i + 1] - x[i] - 4, 18}, QString(), 10, false, false, Qt::AlignRight);
    // Fills the line and adds to the section sums and the grand totals in the same pass, so a
    // second call for the same row would count it twice. With 300 to deduct and 250 deducted, the
    // last column shows 50 carried over.
    d->beforePrint = [this](Band &, bool &) {
        const zv::data::DataSet &q = m_x.qBorderouRetinere;
        label(QStringLiteral("nume"))->setCaption(q[QStringLiteral("nume")].asString() + QLatin1Char(' ') +
                                                  q[QStringLiteral("prenume")].asString());
        const Decimal suma = q[QStringLiteral("suma")].asDecimal(), retinut = q[QStringLiteral("sumastat")].asDecimal();
        label(QStringLiteral("v3"))->setCaption(FormatGeneral(suma));
        label(QStringLiteral("v4"))->setCaption(FormatGeneral(retinut));
        label(QStringLiteral("v5"))->setCaption(FormatGeneral(suma - retinut));
        m_sumaSectie += suma;
        m_retinutSectie += retinut;
        m_suma += suma;
        m_retinut += retinut;
    };

    Band *f = addGroupFooter(g, QStringLiteral("grupfuter"), 22);
    f->setFrame({true, false, false, false, 0.2});
    eticheta(f, QStringLiteral("totalsectie"), {2, 2, x[3] - 4, 18}, QString(), 9, true)->setClip(true);
    for (int i = 3; i < 6; ++i)
        eticheta(f, QStringLiteral("f%1").arg(i), {x[i] + 2, 2, x[i + 1] - x[i] - 4, 18}, QString(), 9, true, false, Qt::AlignRight);
    f->beforePrint = [this](Band &, bool &) {
        // value() still answers for the last row of the finished group, so the name belongs to the
        // section whose sums are printed.
        label(QStringLiteral("totalsectie"))
            ->setCaption(QStringLiteral("TOTAL ") + denumireSectie(m_dm, value(QStringLiteral("idsectie"))));
        sumeaza(QStringLiteral("f"), m_sumaSectie, m_retinutSectie);
    };

    Band *s = addBand(BandType::Summary, QStringLiteral("QRBand2"), 44);
    s->setFrame({true, false, false, false, 0.2});
    eticheta(s, QStringLiteral("QRLabel20"), {2, 2, 200, 18}, QStringLiteral("TOTAL"), 10, true);
    for (int i = 3; i < 6; ++i)
        eticheta(s, QStringLiteral("s%1").arg(i), {x[i] + 2, 2, x[i + 1] - x[i] - 4, 18}, QString(), 10, true, false, Qt::AlignRight);
    eticheta(s, QStringLiteral("Datal"), {Latime - 300, 24, 300, 16}, QString(), 8, false, true, Qt::AlignRight);
    s->beforePrint = [this](Band &, bool &) { sumeaza(QStringLiteral("s"), m_suma, m_retinut); };
    SubsolPagina(*this, QStringLiteral("Pagina:"), Latime);

    onStart = [this](Report &) {
        m_suma = m_retinut = m_sumaSectie = m_retinutSectie = {};
        label(QStringLiteral("firma"))->setCaption(m_dm.tMonitor[QStringLiteral("numefirma")].asString());
        label(QStringLiteral("Datal"))->setCaption(ListatLa());
    };
}

// Adds nothing up itself: it writes two ready sums and their difference into the labels named
// prefix plus 3, 4 and 5. The footer calls it with f and the summary with s, so those labels must
// exist under these names. The debt is the difference of the sums, equal to the sum of the
// differences on the lines.
void TqrBorderouRetineri::sumeaza(const QString &prefix, Decimal &suma, Decimal &retinut)
{
    label(prefix + QLatin1Char('3'))->setCaption(FormatGeneral(suma));
    label(prefix + QLatin1Char('4'))->setCaption(FormatGeneral(retinut));
    label(prefix + QLatin1Char('5'))->setCaption(FormatGeneral(suma - retinut));
}

TqrListaPlata::TqrListaPlata(Tdm &dm) : Report(QStringLiteral("qrListaPlata")), m_dm(dm), m_rows(&dm.qManevra)
{
    setPage(QPageSize::A4, QPageLayout::Portrait);
    setMargins(12.7, 12.7, 12.7, 12.7);
    setUnitsPerMm(UnitatiPeMm);
    setDefaultFont(fontRaport(10));
    setRowSource(&m_rows);

    // Same scheme as in the deduction statement: seven bounds for six columns, used by the title,
    // detail, footer and summary bands.
    const double x[] = {0, 50, 250, 360, 500, 590, Latime};
    Band *t = addBand(BandType::Title, QStringLiteral("QRBand1"), 96);
    eticheta(t, QStringLiteral("firma"), {0, 0, Latime, 18}, QString(), 10, true, true);
    eticheta(t, QStringLiteral("QRLabel1"), {0, 24, Latime, 22}, QStringLiteral("LISTA PLATA CASIERIE"), 12, true, false,
             Qt::AlignHCenter);
    // Stays blank unless its text is set before the run, since no handler here touches it.
    eticheta(t, QStringLiteral("luna"), {0, 48, Latime, 18}, QString(), 10, false, false, Qt::AlignHCenter);
    const char *titluri[] = {"Nr.crt", "Nume", "CNP", "Functie", "Rest de plata", "Semnatura"};
    for (int i = 0; i < 6; ++i)
        eticheta(t, QStringLiteral("h%1").arg(i), {x[i] + 2, 74, x[i + 1] - x[i] - 4, 18}, QString::fromLatin1(titluri[i]), 10,
                 true, false, i == 4 ? Qt::AlignRight : Qt::AlignLeft);
    t->addShape(QStringLiteral("linie"), {0, 93, Latime, 1}, ShapeKind::HorizontalLine);

    Band *g = addGroupHeader(QStringLiteral("QRGroup1"), QStringLiteral("idsectie"), 22);
    eticheta(g, QStringLiteral("sectia"), {2, 2, Latime - 4, 18}, QString(), 10, true);
    // The sum is cleared at the head of each section, before its first row is added.
    g->beforePrint = [this](Band &, bool &) {
        label(QStringLiteral("sectia"))->setCaption(denumireSectie(m_dm, m_dm.qManevra[QStringLiteral("idsectie")].value()));
        m_sectie = {};
    };

    Band *d = addBand(BandType::Detail, QStringLiteral("QRBand3"), 20);
    d->addExpression(QStringLiteral("crt"), {x[0] + 2, 1, x[1] - x[0] - 4, 18}, QStringLiteral("RECORDNUMBER"));
    eticheta(d, QStringLiteral("nume"), {x[1] + 2, 1, x[2] - x[1] - 4, 18}, QString(), 9)->setClip(true);
    d->addField(QStringLiteral("cnp"), {x[2] + 2, 2, x[3] - x[2] - 4, 18}, QStringLiteral("cnp"))->setFont(fontRaport(8));
    d->addField(QStringLiteral("functia"), {x[3] + 2, 1, x[4] - x[3] - 4, 18}, QStringLiteral("functia"))->setFont(fontRaport(9));
    eticheta(d, QStringLiteral("restplata"), {x[4] + 2, 1, x[5] - x[4] - 4, 18}, QString(), 10, false, false, Qt::AlignRight);
    eticheta(d, QStringLiteral("semnatura"), {x[5] + 6, 1, x[6] - x[5] - 8, 18}, QStringLiteral(".................."));
    d->beforePrint = [this](Band &, bool &) {
        const zv::data::DataSet &q = m_dm.qManevra;
        label(QStringLiteral("nume"))->setCaption(q[QStringLiteral("nume")].asString() + QLatin1Char(' ') +
                                                  q[QStringLiteral("prenume")].asString());
        const Decimal rest = q[QStringLiteral("restplata")].asDecimal();
        label(QStringLiteral("restplata"))->setCaption(FormatGeneral(rest));
        // Both sums take the exact Decimal, not the formatted text, so the formatting of the lines
        // does not affect the totals.
        m_sectie += rest;
        m_total += rest;
    };

    Band *f = addGroupFooter(g, QStringLiteral("QRBand4"), 22);
    eticheta(f, QStringLiteral("QRLabel9"), {x[1] + 2, 2, 200, 18}, QStringLiteral("TOTAL"), 10, true);
    eticheta(f, QStringLiteral("totalsectie"), {x[4] + 2, 2, x[5] - x[4] - 4, 18}, QString(), 10, true, false, Qt::AlignRight);
    // Must run before the next section's header, which clears m_sectie.
    f->beforePrint = [this](Band &, bool &) { label(QStringLiteral("totalsectie"))->setCaption(FormatGeneral(m_sectie)); };

    Band *s = addBand(BandType::Summary, QStringLiteral("QRBand2"), 110);
    s->addShape(QStringLiteral("linies"), {0, 1, Latime, 1}, ShapeKind::HorizontalLine);
    eticheta(s, QStringLiteral("QRLabel10"), {x[1] + 2, 4, 200, 18}, QStringLiteral("Total general"), 10, true);
    eticheta(s, QStringLiteral("total"), {x[4] + 2, 4, x[5] - x[4] - 4, 18}, QString(), 10, true, false, Qt::AlignRight);
    eticheta(s, QStringLiteral("certifica"), {0, 30, Latime, 16}, CertificaDesign, 8, true);
    eticheta(s, QStringLiteral("QRLabel12"), {0, 50, Latime, 18}, QString(), 9, true);
    eticheta(s, QStringLiteral("QRLabel13"), {0, 70, Latime, 18}, QString(), 9, true);
    eticheta(s, QStringLiteral("QRLabel14"), {0, 90, Latime, 18}, QString(), 9, true);
    s->beforePrint = [this](Band &, bool &) {
        label(QStringLiteral("total"))->setCaption(FormatGeneral(m_total));
        // The block refers to the three signature labels by name, so renaming one of the labels in
        // this band means changing the name here too. The labels are created empty and get their
        // texts when the summary prints.
        BlocSemnaturi b;
        b.linia1 = QStringLiteral("QRLabel12");
        b.linia2 = QStringLiteral("QRLabel13");
        b.linia3 = QStringLiteral("QRLabel14");
        b.latime = 90;
        b.regula = TextAbsent::Gol;
        CompleteazaSemnaturi(m_dm, *this, b);
    };
    SubsolPagina(*this, QStringLiteral("Pagina:"), Latime);

    onStart = [this](Report &) {
        // Without this reset, a second run of the same object, for instance a preview followed by
        // printing, would add to the earlier grand total.
        m_sectie = m_total = {};
        label(QStringLiteral("firma"))->setCaption(m_dm.tMonitor[QStringLiteral("numefirma")].asString());
    };
}

} // namespace zv::reports
