// payorder's preview: paging and zoom within the page view's bounds, the calculator button.
#include <xpreview.h>

#include <report.h>

#include <gtest/gtest.h>

#include <QToolButton>

using namespace zv::formprinters;

namespace {

/// A report of `pages` pages: a title band and detail bands of a page's height.
struct Pages {
    zv::report::Report r;
    zv::report::MemoryRowSource rows{{{"n"}}};
    explicit Pages(int pages)
    {
        r.addBand(zv::report::BandType::Detail, "d", 250)->addLabel("l", {0, 0, 50, 5}, "pagina");
        for (int i = 0; i < pages; ++i)
            rows.addRow({i});
        r.setRowSource(&rows);
    }
};

TEST(Xpreview, ZoomSteps)
{
    Pages p(1);
    Tfxpreview fx;
    fx.raport = &p.r;
    fx.FormShow();
    fx.qp->setZoom(100);
    fx.MiscoreazaClick();
    EXPECT_EQ(fx.qp->zoom(), 90);
    fx.MaresteClick();
    EXPECT_EQ(fx.qp->zoom(), 100);
    fx.qp->setZoom(11);
    fx.MiscoreazaClick();
    EXPECT_EQ(fx.qp->zoom(), 11); // 1 is below the lower bound
    fx.qp->setZoom(12);
    fx.MiscoreazaClick();
    EXPECT_EQ(fx.qp->zoom(), 2);
    fx.qp->setZoom(1995);
    fx.MaresteClick();
    EXPECT_EQ(fx.qp->zoom(), 1995);
}

TEST(Xpreview, PageBounds)
{
    Pages one(1);
    Tfxpreview fx;
    fx.raport = &one.r;
    fx.FormShow();
    fx.UltimaClick();
    EXPECT_EQ(fx.qp->pageNumber(), 1);
    fx.UrmatoareaClick();
    EXPECT_EQ(fx.qp->pageNumber(), 1);

    Pages three(3);
    fx.raport = &three.r;
    fx.FormShow();
    ASSERT_EQ(fx.qp->pageCount(), 3);
    fx.UltimaClick();
    EXPECT_EQ(fx.qp->pageNumber(), 3);
    fx.UrmatoareaClick();
    EXPECT_EQ(fx.qp->pageNumber(), 3);
    fx.PrimaClick();
    fx.AnterioaraClick();
    EXPECT_EQ(fx.qp->pageNumber(), 1);
    fx.UrmatoareaClick();
    EXPECT_EQ(fx.qp->pageNumber(), 2);
}

TEST(Xpreview, CalculatorHiddenWithoutAProgram)
{
    Pages p(1);
    Tfxpreview fx;
    fx.raport = &p.r;
    Tfxpreview::setCalculatorProgram(QString());
    fx.FormShow();
    EXPECT_TRUE(fx.calculator->isHidden());
    Tfxpreview::setCalculatorProgram("/bin/true");
    fx.FormShow();
    EXPECT_FALSE(fx.calculator->isHidden());
    Tfxpreview::setCalculatorProgram(QString());
    EXPECT_EQ(fx.Tipareste->toolTip(), "Tipareste");
    EXPECT_EQ(fx.Miscoreaza->toolTip(), "Micsoreaza");
}

} // namespace
