/*
 * Runs the section transfer form on a real test database and checks both what the form shows and
 * what the tables hold afterwards. The fixture opens three datasets under one QObject, which the
 * form receives as its data module. A test then chooses the employee with Return in the grid,
 * moves the tSectii cursor to the new section and presses j1 to transfer or j2 to give up.
 */
#include "companyfixture.h"

#include <forms/tfschimbasectia.h>

#include <dataset.h>
#include <messageboxes.h>

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace zv::personnel;
using zv::core::Company;
using zv::data::DataSet;

namespace {

class SectionTransferForm : public zv::test::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        from = addSection("A PRODUCTIE");
        passive = addSection("B PASIVI", 0);
        employee = addEmployee(from, "POP");
        addEmployee(from, "ZAMFIR");
        pay = addPayRow(employee, 1, 2011, 1500);
        // Non-zero amounts, so that the zeros expected after the transfer can only come from the
        // form; tarifar keeps the 1500 given to addPayRow.
        db().exec(QStringLiteral("update %1 set salbrut = 1600, salnet = 1100").arg(t("salarizare")));
        db().exec(QStringLiteral("insert into %1 (idpers, nume, esteinintretinere) values ($1, 'COPIL', true),"
                                 " ($1, 'SOTIE', true)").arg(t("coasigurati")), {employee});
        for (auto [name, table, source] : {std::tuple{"tPersonal", "personal", "sPersonal"},
                                           {"tSectii", "sectii", "sSectii"}, {"tCoasigurati", "coasigurati", "sCoasigurati"}}) {
            // Owned by dm, which is also how d() finds the table by its object name.
            auto *d = new zv::data::Table(&dm);
            d->setObjectName(QString::fromLatin1(name));
            d->setConnection(&db());
            d->setTableName(QStringLiteral("zovirav0001.") + QString::fromLatin1(table));
            d->setSortedFields(table == QLatin1String("coasigurati") ? "id" : table == QLatin1String("sectii") ? "denumire" : "nume");
            d->open();
            (new zv::data::DataSource(d, &dm))->setObjectName(QString::fromLatin1(source));
        }
        // Opened from the personnel menu: the list shows one section.
        d("tPersonal").setFilter(QStringLiteral("idsectie = '%1'").arg(from));
        // The filter holds only the employees of `from`, so a transferred one must drop out of the
        // dataset.
        d("tPersonal").setFiltered(true);
    }
    void TearDown() override { qDeleteAll(dm.children()); }

    // The result is dereferenced unchecked: pass only names given in SetUp.
    DataSet &d(const char *name) { return *dm.findChild<DataSet *>(QString::fromLatin1(name)); }
    // Reads the table itself, so neither the filter nor an unposted edit in tPersonal affects the
    // answer.
    qlonglong sectionOf(qlonglong e) { return count(QStringLiteral("select idsectie from %1 where id = $1").arg(t("personal")), {e}); }

    QObject dm;
    qlonglong from = 0, passive = 0, employee = 0, pay = 0;
};

TEST_F(SectionTransferForm, MovingToAPassiveSectionAsksOnceAndTheEmployeeLeavesTheList)
{
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scoped(&boxes);
    // The answer has to be queued before the click on j1 that brings up the question.
    boxes.answer(zv::ui::Answer::Ok);
    TfSchimbaSectia form(dm, [this] { return std::optional<Company>(*company); }, [] { return false; });
    form.show();
    EXPECT_FALSE(form.choosingSection());
    EXPECT_FALSE(form.j1->isVisible());
    ASSERT_TRUE(d("tPersonal").locate("id", employee));
    QTest::keyClick(form.dbg, Qt::Key_Return);
    EXPECT_TRUE(form.choosingSection());
    // The record is already in edit while the section is being chosen, and tSectii starts on his
    // present section.
    EXPECT_EQ(d("tPersonal").state(), zv::data::DataSetState::Edit);
    EXPECT_EQ(d("tSectii")["id"].asLargeInt(), from);
    d("tSectii").locate("id", passive);
    QTest::mouseClick(form.j1, Qt::LeftButton);

    // Two dependants, yet a single question; the assertion also guards the index below.
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "ATENTIE!");
    EXPECT_EQ(sectionOf(employee), passive);
    EXPECT_EQ(form.stare->text().toStdString(), "POP ION a fost transferat la sectia B PASIVI.");
    // Both dependants lose the flag and get the last day before January 2011, the month of the pay
    // row. The values are equal, so string_agg needs no order.
    EXPECT_EQ(db().scalar(QStringLiteral("select string_agg(concat(esteinintretinere, ' ', stopintretinere), ';') from %1")
                              .arg(t("coasigurati"))).toString(),
              "f 2010-12-31;f 2010-12-31");
    // The gross and net amounts go from 1600 and 1100 to 0, while tarifar stays.
    EXPECT_EQ(db().scalar(QStringLiteral("select concat(salbrut::int, '/', salnet::int, '/', tarifar::int) from %1 where id = $1")
                              .arg(t("salarizare")), {pay}).toString(),
              "0/0/1500");
    EXPECT_FALSE(form.choosingSection());
    EXPECT_EQ(d("tPersonal").recordCount(), 1);  // he left the section's list
    EXPECT_EQ(d("tPersonal")["nume"].asString(), "ZAMFIR");
}

TEST_F(SectionTransferForm, GivingUpLeavesTheEmployeeWhereHeWas)
{
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scoped(&boxes);
    TfSchimbaSectia form(dm, [this] { return std::optional<Company>(*company); }, [] { return true; });
    d("tPersonal").locate("id", employee);
    form.show();
    EXPECT_TRUE(form.choosingSection());  // opened from the actions menu: straight to the section
    d("tSectii").locate("id", passive);
    // No answer is queued here, because giving up is expected to ask nothing.
    QTest::mouseClick(form.j2, Qt::LeftButton);
    EXPECT_FALSE(form.choosingSection());
    EXPECT_EQ(sectionOf(employee), from);

    // Declining the dependants question transfers nothing either.
    QTest::keyClick(form.dbg, Qt::Key_Return);
    d("tSectii").locate("id", passive);
    boxes.answer(zv::ui::Answer::Cancel);
    QTest::mouseClick(form.j1, Qt::LeftButton);
    EXPECT_EQ(sectionOf(employee), from);
    EXPECT_TRUE(form.stare->text().endsWith("nu s-a facut.")) << form.stare->text().toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where esteinintretinere").arg(t("coasigurati"))), 2);
    // Counts the boxes of the whole test: one for the declined transfer, none for j2.
    EXPECT_TRUE(boxes.texts().size() == 1);
}

} // namespace
