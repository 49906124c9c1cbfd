// Payslips drawn with QPainter into a PDF file, read back with pdftotext.

#include "payslipsample.h"

#include <dadaduvadav.h>
#include <paintercanvas.h>

#include <formatsettings.h>
#include <messageboxes.h>
#include <qtprinters.h>

#include <QFile>
#include <QImage>
#include <QPainter>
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
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_EQ(text.count(QStringLiteral("FLUTURAS DE SALARIU")), 3) << text.toStdString();
    for (const char *expected : {"Popescu-1", "Popescu-3", "Firma Exemplu SRL", "REST DE PLATA", "4,030"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_EQ(text.count(QChar(u'\f')), 3); // pages
}

// The canvas draws a text that fits its box on one line from a kept layout; the pixels are those
// of QPainter::drawText with word wrap and the box as clip, as they were before, for texts that
// fit, texts that wrap, every alignment and two font sizes, each text drawn twice.
TEST(PainterCanvas, TextsDrawnAsDrawTextDrawsThem)
{
    const int dpi = 300;
    const double scale = dpi / 254.0;
    struct Caz {
        QRect box; // tenths of a millimetre
        const char *text;
        unsigned flags;
        int height;
    } cazuri[] = {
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
                const QRectF r(c.box.left() * scale, c.box.top() * scale, (c.box.right() - c.box.left()) * scale,
                               (c.box.bottom() - c.box.top()) * scale);
                const int align = Qt::TextWordWrap | Qt::AlignTop
                                  | (c.flags & TextCenter ? Qt::AlignHCenter
                                     : c.flags & TextRight ? Qt::AlignRight : Qt::AlignLeft);
                p.save();
                p.setClipRect(r);
                p.drawText(r, align, QString::fromUtf8(c.text));
                p.restore();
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
