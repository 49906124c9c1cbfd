/*
 * Drives the reports menu by keys and direct presses and records what it asks to open, in place of
 * real forms. The fixture gives the menu an open employees table with one employee in each of two
 * sections, and callbacks that append to opened and banner, which the tests compare. Choice 5 is
 * the delicate one: it asks for a section, narrows the shared employees table while its form
 * opens, and must leave the table unfiltered whether the form returns, the picker is cancelled or
 * the form throws.
 */
#include "companyfixture.h"

#include <menu/tfraportari.h>
#include <program/declarationsprogram.h>

#include <dataset.h>
#include <vextorbutton.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTest>

using namespace zv::declarations;
using zv::data::DataSet;

namespace {

class TfRaportariForm : public zv::test::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        section = addSection("SECTIA 1");
        addEmployee(section, "POP");
        addEmployee(addSection("SECTIA 2"), "ION");
        // The menu is handed dm and not this pointer, so it has to reach the table through dm;
        // employees keeps the same object for the tests to inspect.
        auto *d = new zv::data::Table(&dm);
        d->setObjectName(QStringLiteral("tPersonal"));
        d->setConnection(&db());
        d->setTableName(QStringLiteral("zovirav0001.personal"));
        d->open();
        employees = d;
        services.banner = [this](const QString &text) { banner << text; };
        // An empty result stands for a cancelled picker. pickSection is read at call time, so a
        // test may change it after menu() has built the form.
        services.selectSection = [this]() -> std::optional<qlonglong> {
            opened << QStringLiteral("fSelSectie");
            return pickSection ? std::optional<qlonglong>(section) : std::nullopt;
        };
        services.employeeActions = [this] { opened << QStringLiteral("fMeniuPersonal"); };
    }
    void TearDown() override { qDeleteAll(dm.children()); }

    std::unique_ptr<TfRaportari> menu()
    {
        auto m = std::make_unique<TfRaportari>(dm, services);
        for (int n = 1; n <= 9; ++n)
            m->open[size_t(n - 1)] = [this, n] {
                QString seen = QString::number(n);
                // The filter is noted while the form opens, because it is gone once the press
                // returns. With section id 7, choice 5 records "5 idsectie = '7' 1": the digit,
                // the filter and the one matching employee.
                if (employees->filtered())
                    seen += QStringLiteral(" ") + employees->filter() + QStringLiteral(" ") +
                            QString::number(employees->recordCount());
                opened << seen;
            };
        return m;
    }

    QObject dm;
    DataSet *employees = nullptr;
    qlonglong section = 0;
    bool pickSection = true;
    QStringList opened, banner;
    RaportariServices services;
};

TEST_F(TfRaportariForm, TheDigitKeysPressTheirButtons)
{
    auto m = menu();
    m->show();
    QApplication::setActiveWindow(m.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(m.get()));
    const QString filter = QStringLiteral("idsectie = '%1' 1").arg(section);
    const struct {
        Qt::Key key;
        QStringList opens;
    } cases[] = {
        {Qt::Key_1, {"1"}}, {Qt::Key_2, {"2"}}, {Qt::Key_3, {"3"}}, {Qt::Key_4, {"4"}},
        {Qt::Key_5, {"fSelSectie", "5 " + filter}}, {Qt::Key_6, {"6"}}, {Qt::Key_7, {"7"}},
        {Qt::Key_8, {"8"}}, {Qt::Key_9, {"9"}}, {Qt::Key_F11, {"fMeniuPersonal"}},
    };
    for (const auto &c : cases) {
        opened.clear();
        banner.clear();
        QTest::keyClick(m.get(), c.key);
        EXPECT_EQ(opened, c.opens) << c.key;
        // whatever the key, the banner names the menu again
        EXPECT_EQ(banner.value(0), "Raportari") << c.key;
        EXPECT_FALSE(employees->filtered()) << c.key;
        EXPECT_TRUE(employees->filter().isEmpty()) << c.key;
    }
    EXPECT_EQ(employees->recordCount(), 2);
    QTest::keyClick(m.get(), Qt::Key_Escape);
    EXPECT_FALSE(m->isVisible());
}

TEST_F(TfRaportariForm, TheGridAndCaptions)
{
    auto m = menu();
    const char *expected[3][3] = {{"1 Somaj (A.J.O.F.M.)", "9 Declaratie unica 112", "2 Pensii(C.N.P.A.S.)"},
                                  {"3 Sanatate (C.A.S.S.)", "4 I.T.M.", "5 Rectificari"},
                                  {"6 Fise fiscale", "7 Cumul", "8 Declaratia 100/102"}};
    m->resize(1280, 800);
    m->show();
    QList<zv::controls::VextorButton *> byPlace = m->findChildren<zv::controls::VextorButton *>();
    // Dividing y by 100 puts buttons of one row in the same band despite small offsets (210 and
    // 240 both give 2), then x orders them within it. The fixed window size above keeps the bands
    // predictable.
    std::sort(byPlace.begin(), byPlace.end(), [](auto *a, auto *b) {
        return std::pair(a->y() / 100, a->x()) < std::pair(b->y() / 100, b->x());
    });
    ASSERT_EQ(byPlace.size(), 9);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(byPlace[i]->firstCaption() + " " + byPlace[i]->caption(), expected[i / 3][i % 3]) << i;
    // The object names do not follow the digits, so button() must be asked by digit.
    EXPECT_EQ(m->button(5)->objectName(), "VextorButton3");
    EXPECT_EQ(m->button(2)->objectName(), "VextorButton5");
    EXPECT_TRUE(m->button(1)->TrueShadow);
    EXPECT_EQ(m->button(1)->XShadowDepth, 5);
    EXPECT_EQ(m->button(1)->CaptionFont.pixelSize(), 16);
}

TEST_F(TfRaportariForm, CancellingTheSectionPickerOpensNothingAndLeavesTheEmployeesWhole)
{
    auto m = menu();
    pickSection = false;
    m->press(5);
    EXPECT_EQ(opened, QStringList{"fSelSectie"});
    EXPECT_FALSE(employees->filtered());
    EXPECT_TRUE(employees->filter().isEmpty());
    EXPECT_EQ(employees->recordCount(), 2);
}

TEST_F(TfRaportariForm, AFailedCorrectionsFormStillLeavesTheEmployeesWhole)
{
    auto m = menu();
    // Slot 4 holds the form of choice 5. The exception has to reach the caller, yet the filter
    // must already be removed on the way out.
    m->open[4] = [] { throw std::runtime_error("x"); };
    EXPECT_THROW(m->press(5), std::runtime_error);
    EXPECT_FALSE(employees->filtered());
    EXPECT_TRUE(employees->filter().isEmpty());
}

} // namespace
