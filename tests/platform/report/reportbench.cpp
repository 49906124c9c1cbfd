// Prepares and renders to PDF a payroll-sheet-like report: 10,000 employees in sections of 50,
// a detail band of 30 data fields, a group footer with the 30 section totals and a summary.
// Usage: reportbench [output.pdf]   (prints the page count, the times and their ratios to the
// reference loop timed in the same run)
#include "benchreference.h"

#include <exporter.h>
#include <report.h>

#include <QElapsedTimer>
#include <QGuiApplication>

#include <cstdio>

using namespace zv::report;

int main(int argc, char **argv)
{
    // The platform is chosen while QGuiApplication is constructed, so this must come before it.
    // Offscreen needs no display; a value set by the caller is left alone.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("reportbench.pdf");
    // The rows make 10000 / 50 = 200 sections. Of the 30 fields one is the name, which is why the
    // loops over the amounts run to fields - 1.
    constexpr int rowsCount = 10000, fields = 30, perSection = 50;

    std::vector<FieldInfo> info{{"idsectie", {}, QMetaType::Int}, {"denumire"}, {"nume"}};
    for (int f = 0; f < fields - 1; ++f)
        info.push_back({QStringLiteral("v%1").arg(f), {}, QMetaType::Double});
    MemoryRowSource rows(info);
    for (int i = 0; i < rowsCount; ++i) {
        // Integer division gives rows 0 to 49 section 1 and row 50 section 2. The rows come in
        // section order because a group ends where idsectie changes.
        std::vector<QVariant> row{i / perSection + 1, QStringLiteral("SECTIA %1").arg(i / perSection + 1),
                                  QStringLiteral("ANGAJAT %1 PRENUME").arg(i + 1)};
        for (int f = 0; f < fields - 1; ++f)
            row.push_back(1000.0 + i * 3 + f * 7);
        rows.addRow(std::move(row));
    }

    Report r(QStringLiteral("qrBench"));
    r.setPage(QPageSize::A4, QPageLayout::Landscape);
    // The page header says "continuare", which suits only the pages after the first.
    r.setFirstPageHeader(false);
    QFont small(QStringLiteral("Arial"));
    small.setPointSizeF(6);
    r.setDefaultFont(small);
    Band *title = r.addBand(BandType::Title, "title", 12);
    title->addLabel("titlu", {0, 0, 271, 8}, "Stat plata lichidare")->setFontSize(14);
    Band *ph = r.addBand(BandType::PageHeader, "ph", 6);
    ph->addLabel("ph1", {0, 0, 100, 5}, "Stat plata lichidare (continuare)");
    Band *gh = r.addGroupHeader("gh", "idsectie", 5);
    gh->addExpression("sectia", {0, 0, 100, 5}, "'Sectia: ' + denumire");
    Band *d = r.addBand(BandType::Detail, "det", 5);
    d->addExpression("crt", {0, 0, 8, 4}, "RECORDNUMBER");
    d->addField("nume", {8, 0, 40, 4}, "nume");
    Band *gf = r.addGroupFooter(gh, "gf", 5);
    gf->setFrame({true, false, false, false, 0.2});
    Band *s = r.addBand(BandType::Summary, "sum", 6);
    // The number and the name take the first 48 mm of the 271; the other 223 are shared by 29
    // columns, about 7.7 mm each.
    const double w = (271.0 - 48) / (fields - 1);
    for (int f = 0; f < fields - 1; ++f) {
        const QRectF box(48 + f * w, 0, w, 4);
        d->addField(QStringLiteral("f%1").arg(f), box, QStringLiteral("v%1").arg(f), "###,###,##0")
            ->setAlignment(Qt::AlignRight);
        // The footer and the summary use the same expression, but each band sums over its own
        // span: a section here, the whole report there.
        gf->addExpression(QStringLiteral("g%1").arg(f), box, QStringLiteral("SUM(v%1)").arg(f), "###,###,##0")
            ->setAlignment(Qt::AlignRight);
        s->addExpression(QStringLiteral("s%1").arg(f), box, QStringLiteral("SUM(v%1)").arg(f), "###,###,##0")
            ->setAlignment(Qt::AlignRight);
    }
    Band *pf = r.addBand(BandType::PageFooter, "pf", 6);
    // PAGECOUNT is not known until the last page is laid out, so this text also puts the
    // completion of earlier pages into the measured time.
    pf->addExpression("pag", {0, 1, 271, 4}, "'Pagina: ' + STR(PAGENUMBER) + ' din ' + STR(PAGECOUNT)")
        ->setAlignment(Qt::AlignHCenter);
    r.setRowSource(&rows);

    // Timed in the same process just before the report, so the ratios can be compared between
    // machines of different speed.
    const double reference = zv::test::printReferenceLoop();
    QElapsedTimer t;
    t.start();
    r.prepare();
    const qint64 prepared = t.elapsed();
    const ExportResult res = exportPdf(r, out, 300);
    // The timer is not restarted after the preparation, so this covers both steps.
    const qint64 total = t.elapsed();
    std::printf("rows %d, pages %d: prepare %lld ms, prepare + PDF %lld ms (%s)\n", rowsCount, r.pageCount(),
                static_cast<long long>(prepared), static_cast<long long>(total),
                res == ExportResult::Success ? "ok" : "PDF failed");
    std::printf("ratio to the reference: prepare %.2f, prepare + PDF %.2f; load average %.1f\n",
                double(prepared) / reference, double(total) / reference, zv::test::loadAverage());
    // The times are printed even when the PDF fails; the exit code tells a calling script.
    return res == ExportResult::Success ? 0 : 1;
}
