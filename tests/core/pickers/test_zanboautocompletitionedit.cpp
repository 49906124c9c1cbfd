// The lookup edit over a list of health funds and a record of employees: completion while
// typing, deleting, writing the key on leaving, following the record, the drop-down grid.
#include <zanboautocompletitionedit.h>

#include <dataset.h>
#include <messageboxes.h>
#include <testdatabase.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

using zv::data::DataSetState;

namespace {

class LookupEdit : public zv::test::DbTest {
protected:
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        db().exec("create table casa (id serial primary key, denumire varchar(40))");
        db().exec("insert into casa (denumire) values ('POPESTI'), ('PLOIESTI'), ('BRASOV'), ('BRAILA')");
        db().exec("create table pers (id serial primary key, nume varchar(40), idcasa int)");
        db().exec("insert into pers (nume, idcasa) values ('ION', 3), ('ANA', 99), ('DAN', null)");
    }

    void SetUp() override
    {
        DbTest::SetUp();
        db().exec("update pers set idcasa = 3 where nume = 'ION'");
        list.setConnection(&db());
        list.setTableName("public.casa");
        list.setSortedFields("id");
        list.open();
        rec.setConnection(&db());
        rec.setTableName("public.pers");
        rec.setSortedFields("id");
        rec.open();
        listSource.setDataSet(&list);
        recSource.setDataSet(&rec);
        form.resize(400, 300);
        edit = new TZANBOAutoCompletitionEdit(&form);
        edit->setGeometry(10, 10, 200, 24);
        other = new QLineEdit(&form);
        other->setGeometry(10, 200, 200, 24);
        edit->KeyField = "id";
        edit->SetListSource(&listSource);
        edit->SetListField("denumire");
        edit->SetDataField("idcasa");
        edit->SetDataSource(&recSource);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        other->setFocus();
        QApplication::processEvents();
    }

    void enterEdit()
    {
        edit->setFocus();
        QApplication::processEvents();
    }
    void leave()
    {
        other->setFocus();
        QApplication::processEvents();
    }
    QVariant stored() { return db().exec("select idcasa from pers where nume = 'ION'").value(0, 0); }

    zv::data::Table list, rec;
    zv::data::DataSource listSource, recSource;
    QDialog form;
    TZANBOAutoCompletitionEdit *edit = nullptr;
    QLineEdit *other = nullptr;
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scoped{&boxes};
};

} // namespace

TEST_F(LookupEdit, ShowsTheNameOfTheRecordsKey)
{
    const std::pair<int, const char *> rows[] = {{1, "BRASOV"}, {2, ""}, {3, ""}, {1, "BRASOV"}};
    for (const auto &[recNo, name] : rows) {
        rec.setRecNo(recNo);
        EXPECT_EQ(edit->text(), QString::fromLatin1(name)) << recNo;
        EXPECT_EQ(edit->IsInListSource(), *name != 0) << recNo;
    }
}

TEST_F(LookupEdit, TypingCompletesAndDeletingDoesNot)
{
    enterEdit();
    edit->clear();
    struct Step {
        int key;
        const char *text, *selected;
        bool inList;
    };
    const Step steps[] = {
        {'p', "POPESTI", "OPESTI", true},  // lower case finds the name stored in capitals
        {'o', "POPESTI", "PESTI", true},   // the next letter of the name keeps the completion
        {Qt::Key_Backspace, "PO", "", false}, // deleting removes the completion, no new one
        {Qt::Key_Backspace, "P", "", false},
        {'l', "PLOIESTI", "OIESTI", true},
        {'x', "PLX", "", false},
    };
    for (const Step &s : steps) {
        if (s.key < 256)
            QTest::keyClick(edit, char(s.key));
        else
            QTest::keyClick(edit, Qt::Key(s.key));
        EXPECT_EQ(edit->text(), QString::fromLatin1(s.text)) << s.text;
        EXPECT_EQ(edit->selectedText(), QString::fromLatin1(s.selected)) << s.text;
        EXPECT_EQ(edit->IsInListSource(), s.inList) << s.text;
    }
}

TEST_F(LookupEdit, ReadOnlyRefusesLettersOutsideTheList)
{
    int notInList = 0;
    edit->OnNotInListSource = [&](QObject *) { ++notInList; };
    edit->ReadOnly = true;
    enterEdit();
    edit->clear();
    QTest::keyClicks(edit, "bz"); // "B" completes to BRASOV, "Z" replaces the completion and goes
    EXPECT_EQ(edit->text(), "B");
    EXPECT_TRUE(edit->IsInListSource());
    EXPECT_EQ(notInList, 0);

    // a letter outside the list stays as typed; nothing is offered while typing, nor on leaving
    // a record that is not being edited
    edit->ReadOnly = false;
    edit->clear();
    QTest::keyClicks(edit, "q");
    EXPECT_EQ(edit->text(), "Q");
    EXPECT_EQ(notInList, 0);
    leave();
    EXPECT_EQ(notInList, 0);
}

TEST_F(LookupEdit, AMissingNameIsOfferedOnLeavingAndTheSavedRowIsStoredWithItsKey)
{
    // the owner's editor: it saves the typed name as a new row and leaves it in the edit
    QStringList offered;
    bool save = true;
    edit->OnNotInListSource = [&](QObject *) {
        offered << edit->text();
        if (!save)
            return;
        db().exec("insert into casa (denumire) values ($1)", {edit->text()});
        list.refresh();
        ASSERT_TRUE(list.locate("denumire", edit->text()));
        edit->setText(list["denumire"].asString());
    };
    struct Case {
        const char *typed;
        int leaveBy;        // Qt::Key_Return or 0 for a click elsewhere
        bool editorSaves;
        const char *shown;  // the edit's text afterwards
        bool newKey;        // the record holds the new row's key
    };
    const Case cases[] = {
        {"galati", Qt::Key_Return, true, "GALATI", true},  // every letter kept, offered once on Enter
        {"economist", 0, true, "ECONOMIST", true},         // and on leaving with the mouse
        {"bz", Qt::Key_Return, false, "BRASOV", false},    // given up: the record's own value comes back
        {"plo", Qt::Key_Return, true, "PLOIESTI", false},  // a name of the list: nothing offered
    };
    for (const Case &c : cases) {
        offered.clear();
        save = c.editorSaves;
        rec.first();
        rec.edit();
        rec["idcasa"].setValue(3);
        enterEdit();
        edit->clear();
        QTest::keyClicks(edit, c.typed);
        EXPECT_TRUE(offered.isEmpty()) << c.typed;  // nothing while typing
        if (c.leaveBy)
            QTest::keyClick(edit, Qt::Key(c.leaveBy));
        leave();
        const bool expectOffer = QByteArray(c.typed) != "plo";
        EXPECT_EQ(offered.size(), expectOffer ? 1 : 0) << c.typed;
        if (expectOffer)
            EXPECT_EQ(offered.value(0), QString::fromLatin1(c.typed).toUpper()) << c.typed;  // the typed text
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.shown)) << c.typed;
        const QVariant key = db().scalar("select id from casa where denumire = $1", {QString::fromLatin1(c.shown)});
        if (c.newKey)
            EXPECT_EQ(rec["idcasa"].asInteger(), key.toInt()) << c.typed;
        rec.post();
        EXPECT_EQ(stored().toInt(), c.newKey || QByteArray(c.typed) == "plo" ? key.toInt() : 3) << c.typed;
        // Enter again in the field keeps the value
        rec.edit();
        enterEdit();
        QTest::keyClick(edit, Qt::Key_Return);
        leave();
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.shown)) << c.typed;
        rec.cancel();
    }
    db().exec("delete from casa where id > 4");
    list.refresh();
}

TEST_F(LookupEdit, LeavingWritesTheKeyOnlyWhileEditing)
{
    enterEdit();
    edit->clear();
    QTest::keyClicks(edit, "pl");
    leave();
    EXPECT_EQ(rec["idcasa"].asInteger(), 3); // browsing: nothing written

    rec.edit();
    enterEdit();
    edit->clear();
    QTest::keyClicks(edit, "pl");
    leave();
    EXPECT_EQ(rec["idcasa"].asInteger(), 2);
    rec.post();
    EXPECT_EQ(stored().toInt(), 2);

    // A text matching no row leaves the key alone.
    rec.edit();
    enterEdit();
    edit->clear();
    QTest::keyClicks(edit, "zzz");
    leave();
    EXPECT_EQ(rec["idcasa"].asInteger(), 2);
    rec.cancel();
}

TEST_F(LookupEdit, TheGridIsPartOfTheEdit)
{
    int exits = 0;
    edit->OnExit = [&](QObject *) { ++exits; };
    rec.edit();
    enterEdit();
    ASSERT_NE(edit->grid(), nullptr);
    EXPECT_TRUE(edit->grid()->isVisible());
    // under the edit, wide enough to read a name, the names alone
    EXPECT_EQ(edit->grid()->geometry().topLeft(), QPoint(10, 34));
    EXPECT_EQ(edit->grid()->geometry().height(), 100);
    EXPECT_GE(edit->grid()->geometry().width(), 200);
    EXPECT_EQ(edit->grid()->model()->columnCount(), 1);
    EXPECT_EQ(edit->grid()->model()->index(0, 0).data().toString(), "POPESTI");
    list.first();
    QTest::keyClick(edit, Qt::Key_Down); // next row, into the grid
    QApplication::processEvents();
    EXPECT_TRUE(edit->grid()->hasFocus());
    EXPECT_EQ(edit->text(), "PLOIESTI");
    EXPECT_EQ(exits, 0);
    QTest::keyClick(edit->grid(), Qt::Key_Return); // Enter in the grid: back in the edit, key written
    QApplication::processEvents();
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(rec["idcasa"].asInteger(), 2);

    // Double click on a grid row acts as Enter.
    QTest::keyClick(edit, Qt::Key_Down);
    QApplication::processEvents();
    const QModelIndex third = edit->grid()->model()->index(3, 0);
    edit->grid()->setCurrentIndex(third);
    QApplication::processEvents();
    EXPECT_EQ(edit->text(), "BRAILA");
    emit edit->grid()->doubleClicked(third);
    QApplication::processEvents();
    EXPECT_EQ(rec["idcasa"].asInteger(), 4);
    leave();
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(edit->grid()->isVisible());
    rec.cancel();
}

TEST_F(LookupEdit, NoValueNoExitRefusesAnEmptyEdit)
{
    edit->NoValueNoExit = true;
    enterEdit();
    edit->clear();
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(boxes.texts(), QStringList{"Pentru a continua trebuie sa selectati/adaugati o valoare"});
    boxes.clear();
    leave();
    QApplication::processEvents();
    EXPECT_EQ(boxes.texts(), QStringList{"Pentru a continua trebuie sa selectati/adaugati o valoare"});
    EXPECT_TRUE(edit->hasFocus());
    // Escape lets the user out.
    boxes.clear();
    QTest::keyClick(edit, Qt::Key_Escape);
    leave();
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_TRUE(other->hasFocus());
}
