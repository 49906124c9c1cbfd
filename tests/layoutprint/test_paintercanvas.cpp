// Payslips drawn with QPainter into a PDF file, read back with pdftotext.

#include <outsidereaders.h>
#include "payslipsample.h"

#include <dadaduvadav.h>
#include <paintercanvas.h>

#include <formatsettings.h>
#include <messageboxes.h>
#include <qtprinters.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zv::layoutprint;
using namespace zv::layoutprint::test;

TEST(PdfPages, DefaultLayoutToPdf)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    zv::rtl::setFormatSettings(zv::rtl::FormatSettings::invariant());
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scope(&boxes);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("fluturasi.pdf");
    MemoryDataset company("NumeFirma", {"numefirma", "luna", "anul"}, {{"Firma Exemplu SRL", "12", "2026"}}, {"luna", "anul"});
    MemoryDataset section("Sectii", {"denumire"}, {{"Productie"}});
    MemoryDataset calcul("qCalcul", payColumns(), payRows(3), payNumericColumns());
    MemoryDataModule module;
    module.datasets = {&company, &section, &calcul};
    {
        PdfPages out(pdf);
        DAdaduvadav printer;
        printer.XMLDataFile = QStringLiteral(ZOVIRAV_DEFAULT_LAYOUT);
        printer.DataModule = &module;
        printer.Job = &out;
        for (calcul.first(); !calcul.eof(); calcul.next())
            printer.Print();
        EXPECT_TRUE(out.finish());
        EXPECT_EQ(out.pageCount(), 3);
    }
    EXPECT_TRUE(boxes.shown().isEmpty());
    const QString text = zv::test::pdfText(pdf);
    EXPECT_EQ(text.count(QStringLiteral("FLUTURAS DE SALARIU")), 3) << text.toStdString();
    for (const char *expected : {"Popescu-1", "Popescu-3", "Firma Exemplu SRL", "REST DE PLATA", "4,030"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_EQ(text.count(QChar(u'\f')), 3); // pages
}

namespace {

struct Caz {
    QRect box; // tenths of a millimetre
    const char *text;
    unsigned flags;
    int height;
};

/// Draws the text as the canvas drew every text before: wrapped by QPainter::drawText and
/// clipped to its box.
void drawClipped(QPainter &p, double scale, const Caz &c)
{
    const QRectF r(c.box.left() * scale, c.box.top() * scale, (c.box.right() - c.box.left()) * scale,
                   (c.box.bottom() - c.box.top()) * scale);
    const int align = Qt::TextWordWrap | Qt::AlignTop
                      | (c.flags & TextCenter ? Qt::AlignHCenter : c.flags & TextRight ? Qt::AlignRight : Qt::AlignLeft);
    p.save();
    p.setClipRect(r);
    p.drawText(r, align, QString::fromUtf8(c.text));
    p.restore();
}

} // namespace

// The canvas draws a text that fits its box on one line from a kept layout; the pixels are those
// of QPainter::drawText with word wrap and the box as clip, as they were before, for texts that
// fit, texts that wrap, every alignment and two font sizes, each text drawn twice.
TEST(PainterCanvas, TextsDrawnAsDrawTextDrawsThem)
{
    const int dpi = 300;
    const double scale = dpi / 254.0;
    const Caz cazuri[] = {
        {{20, 20, 900, 80}, "FLUTURAS DE SALARIU", TextLeft, -30},
        {{20, 120, 900, 180}, "Salariu brut: 4,030", TextRight, -30},
        {{20, 220, 900, 280}, "Firma Exemplu SRL", TextCenter, -30},
        {{20, 320, 300, 480}, "Impozit pe venit, contributii si retineri ale lunii", TextLeft, -30},
        {{20, 520, 260, 700}, "REST DE PLATA  1.998,42 lei", TextRight, 40},
        {{20, 740, 120, 800}, "Popescu-1", TextLeft, -30},
        {{20, 840, 900, 900}, "  spatii la inceput si la sfarsit  ", TextCenter, 25},
        {{20, 940, 900, 1000}, "Diacritice: ăâîșț ĂÂÎȘȚ", TextLeft, -30},
    };
    auto page = [&](bool canvasPath) {
        QImage image(1100, 1250, QImage::Format_ARGB32);
        image.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
        image.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
        image.fill(Qt::white);
        QPainter p(&image);
        PainterCanvas canvas(p, dpi);
        for (int round = 0; round < 2; ++round) {
            for (const Caz &c : cazuri) {
                canvas.setFont({QStringLiteral("Arial"), c.height});
                if (canvasPath) {
                    canvas.drawText(c.box, QString::fromUtf8(c.text), c.flags);
                    continue;
                }
                drawClipped(p, scale, c);
            }
        }
        return image;
    };
    const QImage before = page(false), now = page(true);
    ASSERT_EQ(before.size(), now.size());
    int differing = 0, inked = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x) {
            differing += before.pixel(x, y) != now.pixel(x, y);
            inked += now.pixel(x, y) != qRgb(255, 255, 255);
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(inked, 1000);
}

// Into a PDF file the canvas leaves out the clip of a text whose glyphs stay inside their box and
// writes the texts between two clipped ones as one run of glyphs: the pages read and look exactly
// as with every text wrapped and clipped by itself, for texts that fit, wrap, reach over the
// box's edges (cut by the clip) and change font, on two pages.
TEST(PdfPages, TextsLookAsClippedOneByOne)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const int dpi = 300;
    const Caz cazuri[] = {
        {{20, 20, 900, 80}, "FLUTURAS DE SALARIU", TextLeft, -30},
        {{20, 120, 900, 180}, "Salariu brut: 4,030", TextRight, -30},
        {{1200, 120, 700, 60}, "Impozit 403", TextRight, -30},
        {{20, 220, 900, 280}, "Firma Exemplu SRL", TextCenter, -30},
        {{20, 320, 300, 480}, "Impozit pe venit, contributii si retineri ale lunii", TextLeft, -30},
        {{20, 520, 260, 700}, "REST DE PLATA  1.998,42 lei", TextRight, 40},
        {{20, 740, 120, 800}, "Popescu-1", TextLeft, -30},
        {{1300, 1407, 677, 56}, "Retineri 12,37", TextCenter, -28},
        {{20, 840, 900, 900}, "  spatii la inceput si la sfarsit  ", TextCenter, 25},
        {{20, 940, 900, 1000}, "Diacritice: ăâîșț ĂÂÎȘȚ", TextLeft, -30},
        {{20, 1040, 880, 28}, "Wgjy atinge marginea de jos", TextLeft, -30},
        {{23, 1100, 877, 60}, "jjj la marginea din stanga", TextLeft, -30},
        {{1050, 1700, 890, 60}, "Total de plata 2.345.678,91", TextRight, -35},
    };
    auto draw = [&](PageCanvas &canvas) {
        for (int round = 0; round < 2; ++round)
            for (const Caz &c : cazuri) {
                canvas.setFont({QStringLiteral("Arial"), c.height});
                canvas.drawText(c.box.translated(0, 900 * round), QString::fromUtf8(c.text), c.flags);
            }
    };
    {
        PdfPages pages(dir.filePath(QStringLiteral("canvas.pdf")), dpi);
        for (int page = 0; page < 2; ++page) {
            pages.begin(QStringLiteral("Ruzivovuriz"));
            draw(pages.canvas());
            pages.end();
        }
        ASSERT_TRUE(pages.finish());
    }
    {
        // the same pages as PdfPages sets them up, every text clipped by itself
        QPdfWriter writer(dir.filePath(QStringLiteral("clipped.pdf")));
        writer.setResolution(dpi);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5),
                                         QPageLayout::Millimeter));
        writer.setTitle(QStringLiteral("Ruzivovuriz"));
        QPainter p(&writer);
        PainterCanvas canvas(p, dpi); // the painter's fonts as the canvas sets them
        for (int page = 0; page < 2; ++page) {
            if (page > 0)
                writer.newPage();
            for (int round = 0; round < 2; ++round)
                for (const Caz &c : cazuri) {
                    canvas.setFont({QStringLiteral("Arial"), c.height});
                    Caz moved = c;
                    moved.box.translate(0, 900 * round);
                    drawClipped(p, dpi / 254.0, moved);
                }
        }
    }
    auto text = [&](const QString &name) {
        return zv::test::pdfText(dir.filePath(name));
    };
    const QString canvasText = text(QStringLiteral("canvas.pdf"));
    EXPECT_EQ(canvasText, text(QStringLiteral("clipped.pdf")));
    EXPECT_TRUE(canvasText.contains(QStringLiteral("2.345.678,91"))) << canvasText.toStdString();
    // at the writer's resolution and at a coarser one
    for (const QString &name : {QStringLiteral("canvas"), QStringLiteral("clipped")})
        for (const char *resolution : {"300", "100"}) {
            QProcess p;
            p.start(QStringLiteral("pdftoppm"),
                    {QStringLiteral("-r"), QString::fromLatin1(resolution), QStringLiteral("-gray"),
                     dir.filePath(name + QStringLiteral(".pdf")), dir.filePath(name + QString::fromLatin1(resolution))});
            ASSERT_TRUE(p.waitForFinished(60000));
        }
    const QDir d(dir.path());
    const QStringList now = d.entryList({QStringLiteral("canvas*.pgm")}, QDir::Files, QDir::Name);
    const QStringList before = d.entryList({QStringLiteral("clipped*.pgm")}, QDir::Files, QDir::Name);
    ASSERT_EQ(now.size(), 4);
    ASSERT_EQ(before.size(), 4);
    for (int i = 0; i < 4; ++i) {
        const QImage a(d.filePath(before[i])), b(d.filePath(now[i]));
        ASSERT_EQ(a.size(), b.size());
        int differing = 0, inked = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                differing += a.pixel(x, y) != b.pixel(x, y);
                inked += qGray(b.pixel(x, y)) < 128;
            }
        EXPECT_EQ(differing, 0) << now[i].toStdString();
        EXPECT_GT(inked, 2000) << now[i].toStdString();
    }
    if (const QString out = qEnvironmentVariable("ZOVIRAV_TEST_OUTPUT"); !out.isEmpty()) {
        QDir(out).mkpath(QStringLiteral("PdfPages"));
        QFile::remove(QDir(out).filePath(QStringLiteral("PdfPages/canvas.pdf")));
        QFile::copy(dir.filePath(QStringLiteral("canvas.pdf")), QDir(out).filePath(QStringLiteral("PdfPages/canvas.pdf")));
    }
}
