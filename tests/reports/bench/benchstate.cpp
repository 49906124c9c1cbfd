// bench_state: times the payroll sheets of every section and the payslips of every section, both
// with the bonus and deduction lines, each prepared to PDF, over a company of N employees in 40
// sections (default 10,000; each with two bonuses and two deductions; several sizes given, one
// company after the other, e.g. `bench_state 1000 10000 50000`). Prints the reference loop, the
// month's sheet read in one call for the whole company and in one call per section, each time with
// its ratio to the reference and its cost per employee, the pages made and the load average.
// Uses the test cluster (ZOVIRAV_TEST_PGHOST, _PGPORT, _PGPASSWORD) and a database of its own per
// size, dropped at the end. BENCH_PDF_PARTS=n paints each PDF in n parts (1: one writer; unset:
// as many as the machine and the pages call for). The floor of the sheets and of the payslips is
// the company's `calcul_stat` in one call plus the texts of the same pages, each at its place and
// in its font, written by Qt's PDF writer alone as one run of glyphs a font a page, in as many
// parts on as many threads as the export (no lines, no boxes, no layout, the parts not joined); it is timed after each export,
// left out of the work's time, and the ratio printed is the work's time to the floor's.
#include <programgroups.h>
#include "../../core/data/companyschema.h"

#include <benchreference.h>
#include <qrfluturaslichidare.h>
#include <qrstatlichidare.h>
#include <tiparirerapoarte.h>

#include <udm.h>
#include <uextra_dm.h>

#include <dberror.h>
#include <exporter.h>
#include <pgconnection.h>

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QRawFont>
#include <QPdfWriter>

#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

zv::db::ConnectionSettings settings(const QString &database)
{
    zv::db::ConnectionSettings s;
    s.host = qEnvironmentVariable("ZOVIRAV_TEST_PGHOST", QStringLiteral("127.0.0.1"));
    s.port = qEnvironmentVariableIntValue("ZOVIRAV_TEST_PGPORT");
    if (s.port == 0)
        s.port = 54339;
    s.user = QStringLiteral("postgres");
    s.password = qEnvironmentVariable("ZOVIRAV_TEST_PGPASSWORD");
    s.database = database;
    return s;
}

/// The texts of pages [from, to) of a prepared report written by QPdfWriter alone into `path`:
/// each page's texts of one font as one run of glyphs, a text's glyphs from its box's bottom
/// left corner by their advances (no layout, no lines, no boxes).
void writeTexts(const zv::report::Report &r, int from, int to, const QString &path, int resolution)
{
    QPdfWriter writer(path);
    writer.setResolution(resolution);
    writer.setPageLayout(zv::report::pageLayoutOf(r));
    QPainter p(&writer);
    const double pxPerMm = resolution / 25.4;
    QHash<QString, QRawFont> fonts;
    struct Run {
        QRawFont font;
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };
    for (int i = from; i < to; ++i) {
        if (i > from)
            writer.newPage();
        QHash<QString, Run> runs;
        for (const zv::report::DrawOp &op : r.pages()[size_t(i)].ops) {
            if (op.kind != zv::report::DrawOp::Kind::Text || op.text.isEmpty())
                continue;
            const QString key = op.font.key();
            auto font = fonts.find(key);
            if (font == fonts.end()) {
                QRawFont raw = QRawFont::fromFont(op.font);
                raw.setPixelSize(op.font.pointSizeF() * resolution / 72.0);
                font = fonts.insert(key, raw);
            }
            Run &run = runs[key];
            run.font = *font;
            const QList<quint32> glyphs = font->glyphIndexesForString(op.text);
            const QList<QPointF> advances = font->advancesForGlyphIndexes(glyphs);
            QPointF at(op.rect.left() * pxPerMm, op.rect.bottom() * pxPerMm - font->descent());
            for (qsizetype g = 0; g < glyphs.size(); ++g) {
                run.positions.append(at);
                at += advances[g];
            }
            run.glyphs.append(glyphs);
        }
        for (const Run &run : runs) {
            QGlyphRun glyphs;
            glyphs.setRawFont(run.font);
            glyphs.setGlyphIndexes(run.glyphs);
            glyphs.setPositions(run.positions);
            p.drawGlyphRun(QPointF(0, 0), glyphs);
        }
    }
}

/// The PDF writer's part of the floor: the report's texts in `parts` parts, one thread each.
/// Milliseconds.
double textFloor(const zv::report::Report &r, const QString &folder, int parts, int resolution)
{
    const int pages = r.pageCount();
    parts = std::clamp(parts > 0 ? parts : zv::report::pdfParts(pages), 1, std::min(pages, 8));
    QElapsedTimer t;
    t.start();
    std::vector<std::thread> threads;
    for (int k = 0; k < parts; ++k) {
        const int from = pages * k / parts, to = pages * (k + 1) / parts;
        const QString path = QDir(folder).filePath(QStringLiteral("floor-%1.pdf").arg(k));
        threads.emplace_back([&r, from, to, path, resolution] { writeTexts(r, from, to, path, resolution); });
    }
    for (std::thread &th : threads)
        th.join();
    return double(t.nsecsElapsed()) / 1e6;
}

void firma(zv::db::PgConnection &c, int n)
{
    zv::test::createCompany(c, QStringLiteral("zovirav0001"));
    c.tryExec(QStringLiteral("alter table public.scheme_zovirav add column coditm varchar(20)"));
    c.exec(QStringLiteral("insert into public.scheme_zovirav (nume, numefirma, cui, prefix, sufix) values "
                          "('zovirav0001', 'BENCH', '123456', 1, 1)"));
    c.exec(QStringLiteral("set search_path to zovirav0001, public"));
    c.exec(QStringLiteral(
        "insert into sectii (id, denumire, tip) select s, 'S' || s, 1 from generate_series(1, 40) s;"
        "insert into parametri (luna, anul, zilelucratoare, salminim, salmediu, tipsalarizare, restplata_pozitiv) "
        "values (3, 2011, 21, 670, 2022, 0, true);"
        "insert into sporuri (id, denumire, permanent, modcalcul) values (81, 'VECHIME', true, 0), (82, 'NOAPTE', false, 1);"
        "insert into retineri (id, denumire, einprocent, prioritate, seaplicala, dreptnet, edesindicat, dinavans) values "
        "(61, 'POPRIRE', true, 1, 3, false, false, false), (62, 'CHIRIE', false, 2, 0, false, false, false);"));
    c.exec(QStringLiteral("insert into personal (id, nume, prenume, marca, functia, cnp, idsectie) "
                          "select i, 'NUME' || i, 'PRENUME', i::text, 'MUNCITOR', '1' || lpad(i::text, 12, '0'), 1 + i % 40 "
                          "from generate_series(1, $1) i"),
           {n});
    c.exec(QStringLiteral(
        "insert into salarizare (idpers, luna, anul, tarifar, orelucrate) select id, 3, 2011, 1000 + id % 2000, 168 from personal;"
        "insert into persoanesporuri (idpers, idspor, luna, anul, procent, suma, nrore) "
        "select id, 81, 3, 2011, 10, 0, 0 from personal union all select id, 82, 3, 2011, 25, 0, 16 from personal;"
        "insert into persoaneretineri (idpers, idretinere, luna, anul, procent, suma) "
        "select id, 61, 3, 2011, 10, 0 from personal union all select id, 62, 3, 2011, 0, 40 from personal;"
        "analyze; set search_path to public"));
}

int runSize(int n, double ref)
{
    const QString name = QStringLiteral("zvbench_state_%1_%2").arg(QCoreApplication::applicationPid()).arg(n);
    zv::db::PgConnection admin;
    if (!admin.open(settings(QStringLiteral("postgres")))) {
        std::fprintf(stderr, "bench_state: %s\n", qPrintable(admin.lastError()));
        return 1;
    }
    admin.exec(QStringLiteral("create database %1").arg(name));
    zv::test::ensureProgramGroups(admin, name);
    int rc = 0;
    try {
        {
            zv::db::PgConnection c;
            if (!c.open(settings(name)))
                throw zv::db::DbError(c.lastError());
            firma(c, n);
        }
        QTemporaryDir folder;
        Tdm dm(folder.path());
        if (!dm.db.open(settings(name)))
            throw zv::db::DbError(dm.db.lastError());
        dm.schema = QStringLiteral("zovirav0001.");
        dm.anul = 2011;
        dm.luna = 3;
        dm.idFirma = QStringLiteral("1");
        Textra_dm extra(dm);
        zv::test::substituteAndOpen(dm.substitution, {&dm, &extra}, QStringLiteral("zovirav0001"), 2011, 3);
        dm.tParametrii.locate(QStringLiteral("luna;anul"), {3, 2011});
        dm.tMonitor.locate(QStringLiteral("nume"), QStringLiteral("zovirav0001"));
        dm.detaliiStat = dm.detaliiFluturas = !qEnvironmentVariableIsSet("BENCH_FARA_DETALII");
        QList<int> sectii;
        for (int s = 1; s <= 40; ++s)
            sectii << s;

        std::printf("%d employees in 40 sections, load average %.1f\n", n, zv::test::loadAverage());
        int pagini = 0;
        double pregatire = 0;
        const QString pdfDir = qEnvironmentVariable("BENCH_PDF_DIR");
        // BENCH_PDF_PARTS=1 writes every PDF with one writer, to compare with the parts on several threads.
        const int parts = qEnvironmentVariableIntValue("BENCH_PDF_PARTS");
        int numar = 0;
        double scris = 0; // the PDF writer's part of the floor
        double afara = 0; // the time spent on the floor, left out of the work's
        const auto pdf = [&](zv::report::Report &r) {
            QElapsedTimer p;
            p.start();
            r.prepare();
            pregatire += double(p.nsecsElapsed()) / 1e6;
            pagini += r.pageCount();
            // BENCH_PDF_DIR keeps every PDF (numbered in order), to compare two builds' pages.
            const QString file = pdfDir.isEmpty() ? QDir(folder.path()).filePath(QStringLiteral("r.pdf"))
                                                  : QDir(pdfDir).filePath(QStringLiteral("%1-%2.pdf").arg(n).arg(++numar, 3, 10, QLatin1Char('0')));
            if (zv::report::exportPdf(r, file, 600, parts) != zv::report::ExportResult::Success)
                throw std::runtime_error("PDF not written");
            if (r.pageCount() > 0) {
                QElapsedTimer f;
                f.start();
                scris += textFloor(r, folder.path(), parts, 600);
                afara += double(f.nsecsElapsed()) / 1e6;
            }
        };
        const auto perEmployee = [n](double ms) { return ms / n; };
        QElapsedTimer t;
        t.start();
        dm.db.exec(QStringLiteral("select * from zovirav0001.calcul_stat(0, 3, 2011, 0, 0, 1)"));
        const double companie = double(t.nsecsElapsed()) / 1e6;
        std::printf("the month's sheet of the company in one call: %.0f ms, ratio %.2f, %.3f ms an employee\n", companie,
                    companie / ref, perEmployee(companie));
        t.restart();
        for (int s : sectii)
            dm.db.exec(QStringLiteral("select * from zovirav0001.calcul_stat($1, 3, 2011, 0, 0, 1)"), {s});
        const double citire = double(t.nsecsElapsed()) / 1e6;
        std::printf("the pay-sheet rows of 40 sections, one call each: %.0f ms, ratio %.2f, %.3f ms an employee\n", citire,
                    citire / ref, perEmployee(citire));
        zv::reports::TqrStatLichidare stat(dm, extra);
        t.restart();
        zv::reports::TiparesteStatePlata(dm, extra, stat, sectii, false, pdf);
        const double state = double(t.nsecsElapsed()) / 1e6 - afara;
        const double scrisState = scris;
        scris = afara = 0;
        std::printf("payroll sheets of 40 sections, %d employees, %d pages: %.0f ms, ratio %.2f, %.3f ms an employee "
                    "(preparing %.0f ms, ratio %.2f)\n",
                    n, pagini, state, state / ref, perEmployee(state), pregatire, pregatire / ref);
        pregatire = 0;
        pagini = 0;
        zv::reports::TqrFluturasLichidare fluturas(dm, extra);
        t.restart();
        zv::reports::TiparesteFluturasi(dm, extra, fluturas, sectii, {}, pdf);
        const double fluturasi = double(t.nsecsElapsed()) / 1e6 - afara;
        std::printf("payslips of 40 sections, %d employees, %d pages: %.0f ms, ratio %.2f, %.3f ms an employee "
                    "(preparing %.0f ms, ratio %.2f)\n",
                    n, pagini, fluturasi, fluturasi / ref, perEmployee(fluturasi), pregatire, pregatire / ref);
        // calcul_stat once more, right after the prints, for the floor: the mean of both calls
        t.restart();
        dm.db.exec(QStringLiteral("select * from zovirav0001.calcul_stat(0, 3, 2011, 0, 0, 1)"));
        const double companie2 = double(t.nsecsElapsed()) / 1e6;
        const double calcul = (companie + companie2) / 2;
        std::printf("the PDF writer alone: the sheets' texts %.0f ms, the payslips' %.0f ms; calcul_stat %.0f and %.0f ms\n",
                    scrisState, scris, companie, companie2);
        zv::test::printFloorRatio("payroll sheets", state, "calcul_stat plus the same pages' texts by the PDF writer alone",
                                  calcul + scrisState, 2);
        zv::test::printFloorRatio("payslips", fluturasi, "calcul_stat plus the same pages' texts by the PDF writer alone",
                                  calcul + scris, 2);
        std::printf("load average %.1f\n", zv::test::loadAverage());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_state: %s\n", e.what());
        rc = 1;
    }
    admin.exec(QStringLiteral("drop database if exists %1 with (force)").arg(name));
    return rc;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes << std::max(400, atoi(argv[i]));
    if (sizes.isEmpty())
        sizes << 10000;
    const double ref = zv::test::printReferenceLoop();
    int rc = 0;
    for (int n : sizes)
        rc |= runSize(n, ref);
    return rc;
}
