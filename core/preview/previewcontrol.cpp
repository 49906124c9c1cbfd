/*
 * Renders one page of a prepared report into a label inside a scroll area. Changes of report, zoom
 * or page end in refresh(), which turns the zoom into a resolution and makes a new picture. The
 * report is only pointed to, so it must outlive its stay here.
 */
#include "previewcontrol.h"

#include <exporter.h>
#include <report.h>

#include <QLabel>
#include <QPixmap>
#include <QScrollBar>
#include <QStyle>

namespace zv::preview {

PreviewControl::PreviewControl(QWidget *parent) : QScrollArea(parent), m_view(new QLabel)
{
    m_view->setAlignment(Qt::AlignCenter);
    setWidget(m_view);
    setWidgetResizable(false);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setBackgroundRole(QPalette::Dark);
    // Scroll bars follow while they are dragged.
    horizontalScrollBar()->setTracking(true);
    verticalScrollBar()->setTracking(true);
}

void PreviewControl::setReport(const report::Report *report)
{
    m_report = report;
    m_page = pageCount() > 0 ? 1 : 0;
    refresh();
}

int PreviewControl::pageCount() const { return m_report ? m_report->pageCount() : 0; }

void PreviewControl::setZoom(int percent)
{
    m_zoom = std::clamp(percent, 10, 800);
    refresh();
}

void PreviewControl::zoomToWidth()
{
    if (!m_report || pageCount() == 0)
        return;
    // Width at zoom 100: 210 mm at 96 dpi gives about 793 pixels; with 1000 available the zoom is
    // 125, rounded down so that the page still fits.
    const double pageWidthPx = m_report->pages()[0].sizeMm.width() / 25.4 * logicalDpiX();
    // Leave room for the vertical scroll bar that a long page brings.
    const int bar = verticalScrollBar()->isVisible() ? 0 : style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int available = viewport()->width() - bar - 4;
    if (pageWidthPx > 0 && available > 0)
        setZoom(int(available * 100 / pageWidthPx));
}

void PreviewControl::setPageNumber(int number)
{
    const int n = pageCount();
    m_page = n == 0 ? 0 : std::clamp(number, 1, n);
    refresh();
}

void PreviewControl::refresh()
{
    // The report may have lost pages since m_page was set, so it is checked again before
    // rendering.
    if (!m_report || m_page < 1 || m_page > pageCount()) {
        m_view->clear();
        m_view->resize(0, 0);
        return;
    }
    const double dpi = logicalDpiX() * m_zoom / 100.0;
    const QImage img = report::renderPage(*m_report, m_page - 1, dpi);
    m_view->setPixmap(QPixmap::fromImage(img));
    m_view->resize(img.size());
}

} // namespace zv::preview
