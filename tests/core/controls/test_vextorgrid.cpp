/*
 * Drives a grid with key presses over a small sorted table and checks that grid and dataset move
 * together. Keys sent to the grid move the current record or open a search box; keys sent to that
 * box then search, complete and step through the records. The rows are created once for the suite
 * and only read, while the dataset, source and grid are fresh for each test.
 */
#include <dataset.h>
#include <datasetmodel.h>
#include <testdatabase.h>
#include <vextorgrid.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

using namespace zv::data;

class VextorGridTest : public zv::test::DbTest {
protected:
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        // The mixed case matters: a plain byte order would put ionita after Popa, but the tests
        // expect it between Ionescu and Popa.
        db().exec(QStringLiteral("create table p (id serial primary key, nume text, marca int);"
                                 "insert into p (nume, marca) values ('Avram', 3), ('Ionescu', 1), ('ionita', 2), ('Popa', 4);"));
    }
    void SetUp() override
    {
        DbTest::SetUp();
        // The table is set up but left closed, so each test opens it when it needs to.
        table.setConnection(&db());
        table.setTableName("p");
        table.setSortedFields("nume");
        source.setDataSet(&table);
        grid.setDataSource(&source);
        grid.dataModel()->setColumns({"nume", "marca"});
        grid.resize(400, 300);
        grid.show();
        grid.activateWindow();
        grid.setFocus();
    }
    QString box() const { return grid.searchBox() ? grid.searchBox()->text() : QStringLiteral("<none>"); }

    // Destroyed in reverse order: the grid goes before the source it shows, and the source before
    // its table.
    Table table;
    DataSource source;
    VextorGrid grid;
};

TEST_F(VextorGridTest, HomeAndEndMoveToTheEnds)
{
    QTest::keyClick(&grid, Qt::Key_End); // closed dataset: nothing happens
    EXPECT_FALSE(table.isActive());
    table.open();
    QTest::keyClick(&grid, Qt::Key_End);
    EXPECT_EQ(table["nume"].asString(), "Popa");
    EXPECT_EQ(grid.currentIndex().row(), 3);
    QTest::keyClick(&grid, Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(table["nume"].asString(), "Avram");
    // moving in the grid moves the dataset
    grid.setCurrentIndex(grid.dataModel()->index(2, 0));
    // Rows count from 0 and records from 1, so row 2 is record 3.
    EXPECT_EQ(table.recNo(), 3);
}

TEST_F(VextorGridTest, TypingSearchesAndCompletes)
{
    table.open();
    QKeyEvent diacritic(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("ă"));
    QApplication::sendEvent(&grid, &diacritic); // a letter with a diacritic opens no box
    EXPECT_EQ(grid.searchBox(), nullptr);

    QTest::keyClick(&grid, 'i');
    ASSERT_NE(grid.searchBox(), nullptr);
    QLineEdit *edit = grid.searchBox();
    // the first key only opens the box; the next ones search
    QTest::keyClicks(edit, "on");
    // The opening i and the typed on make ION, which matches Ionescu whatever the case. The four
    // letters not typed are selected as the completion.
    EXPECT_EQ(table["nume"].asString(), "Ionescu");
    EXPECT_EQ(edit->text(), "Ionescu");
    EXPECT_EQ(edit->selectedText(), "escu");
    QTest::keyClick(edit, Qt::Key_Backspace); // the completion goes, the typed text stays
    EXPECT_EQ(edit->text(), "ION");
    QTest::keyClick(edit, 'i');
    // ION plus i no longer fits Ionescu, so the search moves on to ionita and completes ta.
    EXPECT_EQ(table["nume"].asString(), "ionita");
    EXPECT_EQ(edit->text(), "ionita");
    EXPECT_EQ(edit->selectedText(), "ta");

    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(table["nume"].asString(), "Popa");
    EXPECT_EQ(edit->text(), "Popa");
    // After an arrow key the whole name is selected, so the next typed letter would replace it.
    EXPECT_EQ(edit->selectedText(), "Popa");
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(edit->text(), "ionita");

    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(grid.searchBox(), nullptr);
}

TEST_F(VextorGridTest, TypedTextIsUpperCaseAndAMissDoesNotMove)
{
    table.open();
    // Starts on the last record, so a miss that jumped back to the first one would show.
    table.last();
    QTest::keyClick(&grid, 'z');
    ASSERT_NE(grid.searchBox(), nullptr);
    EXPECT_EQ(grid.searchBox()->text(), "Z");
    QTest::keyClick(grid.searchBox(), 'q');
    EXPECT_EQ(grid.searchBox()->text(), "ZQ");
    EXPECT_EQ(table["nume"].asString(), "Popa"); // nothing found: the dataset stays
    QTest::keyClick(grid.searchBox(), Qt::Key_Return);
    EXPECT_EQ(grid.searchBox(), nullptr);
}
