#pragma once

#include <QScrollArea>

class QLabel;

namespace zv::report {
class Report;
}

namespace zv::preview {

/// The page view of the preview window: one prepared page of a report at a zoom percentage
/// (100 = the paper's size at the screen's resolution), with scroll bars.
class PreviewControl : public QScrollArea {
    Q_OBJECT
public:
    explicit PreviewControl(QWidget *parent = nullptr);

    /// Shows the prepared pages of `report` (not owned; nullptr shows nothing), from page 1.
    void setReport(const report::Report *report);
    const report::Report *report() const { return m_report; }

    int zoom() const { return m_zoom; }
    /// Sets the zoom; the control keeps it between 10 and 800.
    void setZoom(int percent);
    /// The zoom at which a page fills the width of the view.
    void zoomToWidth();

    /// The page shown, from 1; 0 without pages.
    int pageNumber() const { return m_page; }
    /// Shows page `number`, kept within 1 and the page count.
    void setPageNumber(int number);
    int pageCount() const;

    /// Draws the page again (after the report was prepared again).
    void refresh();

private:
    const report::Report *m_report = nullptr;
    QLabel *m_view;
    int m_zoom = 100;
    int m_page = 0;
};

} // namespace zv::preview
