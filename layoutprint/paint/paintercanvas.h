#pragma once

#include <pagecanvas.h>
#include <textline.h>

#include <QFont>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <utility>

class QPainter;
class QPagedPaintDevice;
class QPdfWriter;
class QPrinter;

namespace zv::layoutprint {

/// A page canvas over a QPainter whose origin is the printable area's top-left corner;
/// `dotsPerInch` is the device's resolution.
class PainterCanvas : public PageCanvas {
public:
    PainterCanvas(QPainter &painter, int dotsPerInch);
    CanvasFont font() const override { return m_font; }
    void setFont(const CanvasFont &font) override;
    void drawText(const QRect &box, const QString &text, unsigned flags) override;
    /// Draws the lines still held for one run of glyphs (before the page ends).
    void flush();

private:
    /// A font of the canvas as the painter uses it, made once.
    struct PaintFont {
        QFont font;
        QString key;         // the painter's font with the device's resolution
        double overhang = 0; // how far the font's glyphs may reach past their advance
        bool runs = false;   // whether its lines go as runs of glyphs
    };

    QPainter &m_painter;
    double m_scale; // device dots per tenth of a millimetre
    CanvasFont m_font{QStringLiteral("Arial"), -30};
    zv::report::TextLineCache m_lines; // the texts drawn so far, laid out once
    std::map<std::pair<QString, int>, std::unique_ptr<PaintFont>> m_fonts;
    PaintFont *m_paintFont = nullptr; // the painter's font
    zv::report::GlyphRuns m_run;      // on a PDF page, the lines drawn since the last clip
};

/// Every print job a page of one PDF file, written when the object goes (or at `finish`).
class PdfPages : public PrintJob {
public:
    explicit PdfPages(const QString &path, int dotsPerInch = 300);
    ~PdfPages() override;
    void begin(const QString &title) override;
    PageCanvas &canvas() override;
    void end() override {}
    /// Closes the file; false when it could not be written.
    bool finish();
    int pageCount() const { return m_pages; }

private:
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<PainterCanvas> m_canvas;
    int m_pages = 0;
    bool m_failed = false;
};

/// Each print job one page on a printer.
class PrinterJob : public PrintJob {
public:
    explicit PrinterJob(QPrinter &printer);
    ~PrinterJob() override;
    /// Asked by `choosePrinter` (the form layer shows the print dialog); none: the current printer.
    std::function<bool(QPrinter &)> printDialog;
    bool choosePrinter() override { return printDialog ? printDialog(m_printer) : true; }
    void begin(const QString &title) override;
    PageCanvas &canvas() override;
    void end() override;

private:
    QPrinter &m_printer;
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<PainterCanvas> m_canvas;
};

} // namespace zv::layoutprint
