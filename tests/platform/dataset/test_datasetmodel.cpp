/*
 * Exercises the model and the widget binder of a dataset against real database tables. Each test
 * wires a DataSource to the fixture's table, attaches a model or binds widgets while the table is
 * still closed, then opens it. From there changes flow both ways: cursor moves and dataset edits
 * must show up in the view, and typing or setData must reach the current row's fields. Edits stay
 * pending in the dataset until post() writes them or cancel() drops them, so the tests check the
 * field first and the stored value with a direct query afterwards.
 */
#include <databinder.h>
#include <dataset.h>
#include <datasetmodel.h>
#include <testdatabase.h>

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QTest>

using namespace zv::data;

namespace {

class DataSetModelTest : public zv::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Recreating the tables restarts the serial, so A, B and C get ids 1, 2 and 3, which the
        // tests use in their "where id = N" queries. A and C belong to section 1 and B to section
        // 2, and C has a null activ.
        db().exec(QStringLiteral(
            "drop table if exists t, s;"
            "create table s (id int primary key, denumire text);"
            "insert into s values (1, 'Unu'), (2, 'Doi');"
            "create table t (id serial primary key, nume text, activ boolean, idsectie int);"
            "insert into t (nume, activ, idsectie) values ('A', true, 1), ('B', false, 2), ('C', null, 1);"));
        table.setConnection(&db());
        table.setTableName(QStringLiteral("t"));
        // Ordering by id ties row positions to ids: model row 0 is id 1. Without it the database
        // could return rows in another order, for instance after an update.
        table.setSortedFields(QStringLiteral("id"));
    }
    Table table;
};

TEST_F(DataSetModelTest, ModelFollowsTheDataSetUnderTheTester)
{
    DataSource source(&table);
    DataSetModel model(&source);
    // The tester must exist before open() so that it watches every later change of rows. In Fatal
    // mode a model that breaks the item model contract aborts the run instead of merely logging.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.rowCount(), 0);
    table.open();
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "nume");
    // Indexes are zero-based and columns follow the table: id 0, nume 1, activ 2, idsectie 3. So
    // (1, 1) is the nume of the second row, while the boolean in column 2 is read through the
    // check state role.
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), "B");
    EXPECT_EQ(model.data(model.index(0, 2), Qt::CheckStateRole).toInt(), Qt::Checked);

    // The appended row counts as model row 3 before anything is posted, and cancel() takes it away
    // again.
    table.append();
    EXPECT_EQ(model.rowCount(), 4);
    table["nume"].setValue(QStringLiteral("D"));
    EXPECT_EQ(model.data(model.index(3, 1)).toString(), "D");
    table.cancel();
    EXPECT_EQ(model.rowCount(), 3);

    // Writing through the model moves the dataset's cursor to the written row. Model row 2 is
    // record 3, since recNo() counts from one.
    EXPECT_TRUE(model.setData(model.index(2, 1), QStringLiteral("Z")));
    EXPECT_EQ(table.recNo(), 3);
    table.post();
    EXPECT_EQ(db().scalar(QStringLiteral("select nume from t where id = 3")).toString(), "Z");

    // Removing id 1 leaves B in section 2 and Z in section 1, so the filter on section 1 keeps a
    // single row.
    table.first();
    table.remove();
    EXPECT_EQ(model.rowCount(), 2);
    table.setFilter(QStringLiteral("idsectie = 1"));
    table.setFiltered(true);
    EXPECT_EQ(model.rowCount(), 1);
    // Two columns but one caption, and "lipsa" is no column of t. The unknown column still counts,
    // and its cells give an invalid QVariant.
    model.setColumns({QStringLiteral("nume"), QStringLiteral("lipsa")}, {QStringLiteral("Nume")});
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Nume");
    EXPECT_FALSE(model.data(model.index(0, 1)).isValid());
    table.close();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(DataSetModelTest, BinderShowsAndStoresValues)
{
    Table sectii;
    sectii.setConnection(&db());
    sectii.setTableName(QStringLiteral("s"));
    sectii.setSortedFields(QStringLiteral("id"));
    DataSource sSectii(&sectii);
    DataSource source(&table);
    QLineEdit edit;
    QCheckBox box;
    QComboBox combo;
    QComboBox plain;
    plain.addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("X")});
    DataBinder binder;
    binder.bind(&edit, &source, QStringLiteral("nume"));
    binder.bind(&box, &source, QStringLiteral("activ"));
    binder.bindLookup(&combo, &source, QStringLiteral("idsectie"), &sSectii, QStringLiteral("id"), QStringLiteral("denumire"));
    // This combo is bound without a lookup, so the field's text itself is matched with the item
    // texts, whereas the lookup combo turns idsectie 1 into "Unu".
    binder.bind(&plain, &source, QStringLiteral("nume"));
    EXPECT_FALSE(edit.isEnabled());
    sectii.open();
    table.open();
    EXPECT_TRUE(edit.isEnabled());
    EXPECT_EQ(edit.text(), "A");
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(combo.currentText(), "Unu");
    EXPECT_EQ(plain.currentText(), "A");
    table.next();
    EXPECT_EQ(edit.text(), "B");
    EXPECT_FALSE(box.isChecked());
    EXPECT_EQ(combo.currentText(), "Doi");

    // setText() does not emit textEdited, so clearing the edit is not user input. The key clicks
    // that follow are, and they put the row in Edit.
    edit.setText(QString());
    QTest::keyClicks(&edit, QStringLiteral("Nou"));
    EXPECT_EQ(table.state(), DataSetState::Edit);
    EXPECT_EQ(table["nume"].asString(), "Nou");
    box.click();
    EXPECT_TRUE(table["activ"].asBoolean());
    combo.setCurrentIndex(0);
    // Qt emits activated only when the user picks an item, not on setCurrentIndex(), so the choice
    // is signalled by hand.
    emit combo.activated(0);
    EXPECT_EQ(table["idsectie"].asInteger(), 1);
    table.post();
    // The three edited fields are joined into one string: "Nou", then "true", then 1.
    EXPECT_EQ(db().scalar(QStringLiteral("select nume || activ::text || idsectie from t where id = 2")).toString(), "Noutrue1");
}

TEST_F(DataSetModelTest, ABoundEditTakesNoMoreCharactersThanItsColumn)
{
    // The column has to be added before open() for the dataset to have it as a field.
    db().exec(QStringLiteral("alter table t add column cod varchar(4)"));
    DataSource source(&table);
    QLineEdit cod, nume, scurt;
    scurt.setMaxLength(2);
    DataBinder binder;
    binder.bind(&cod, &source, QStringLiteral("cod"));
    binder.bind(&nume, &source, QStringLiteral("nume"));
    binder.bind(&scurt, &source, QStringLiteral("cod"));
    table.open();
    EXPECT_EQ(cod.maxLength(), 4);
    EXPECT_EQ(nume.maxLength(), 32767); // text: no limit
    EXPECT_EQ(scurt.maxLength(), 2);    // the form's own limit stays
    // Seven characters are typed and the edit drops those after the fourth, so the value fits
    // varchar(4) when posted.
    QTest::keyClicks(&cod, QStringLiteral("ABCDEFG"));
    EXPECT_EQ(table["cod"].asString(), "ABCD");
    table.post();
    EXPECT_EQ(db().scalar(QStringLiteral("select cod from t where id = 1")).toString(), "ABCD");
}

TEST_F(DataSetModelTest, AnAmountTheFieldCannotTakeIsRefusedOnLeavingByItsCaption)
{
    db().exec(QStringLiteral("alter table t add column tarifar numeric(15,2)"));
    DataSource source(&table);
    QWidget form;
    auto *layout = new QFormLayout(&form);
    auto *tarifar = new QLineEdit(&form);
    auto *other = new QLineEdit(&form);
    // The label of the form row is the caption the failure message must carry. It does not contain
    // the field name, so the two checks on the message are independent.
    layout->addRow(QStringLiteral("Salariu de incadrare"), tarifar);
    layout->addRow(QStringLiteral("Nume"), other);
    DataBinder binder;
    QStringList failures;
    QObject::connect(&binder, &DataBinder::failed, [&](const QString &m) { failures << m; });
    binder.bind(tarifar, &source, QStringLiteral("tarifar"));
    binder.bind(other, &source, QStringLiteral("nume"));
    table.open();
    tarifar->clear();
    QTest::keyClicks(tarifar, QStringLiteral("15a00"));
    EXPECT_TRUE(failures.isEmpty());          // nothing said while typing
    EXPECT_EQ(tarifar->text(), "15a00");      // every keystroke kept
    // The form is never shown and focus never moves, so leaving the field is imitated by emitting
    // the signal.
    emit tarifar->editingFinished();          // the field is left
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].contains("Salariu de incadrare")) << failures[0].toStdString();
    EXPECT_FALSE(failures[0].contains("tarifar")) << failures[0].toStdString();
    // a number is taken, and leaving says nothing
    failures.clear();
    tarifar->clear();
    QTest::keyClicks(tarifar, QStringLiteral("1500"));
    emit tarifar->editingFinished();
    EXPECT_TRUE(failures.isEmpty());
    EXPECT_EQ(table["tarifar"].asString().toDouble(), 1500.0);
    table.cancel();
}

TEST_F(DataSetModelTest, ARefusedAmountLeavesTheRowAsItWasBeforeTheTyping)
{
    db().exec(QStringLiteral("alter table t add column tarifar numeric(15,2); update t set tarifar = 1500 where id = 1"));
    DataSource source(&table);
    QWidget form;
    auto *layout = new QFormLayout(&form);
    auto *tarifar = new QLineEdit(&form);
    auto *nume = new QLineEdit(&form);
    layout->addRow(QStringLiteral("Salariul de incadrare"), tarifar);
    layout->addRow(QStringLiteral("Nume"), nume);
    DataBinder binder;
    QStringList failures;
    QObject::connect(&binder, &DataBinder::failed, [&](const QString &m) { failures << m; });
    binder.bind(tarifar, &source, QStringLiteral("tarifar"));
    binder.bind(nume, &source, QStringLiteral("nume"));
    table.open();
    // the row browsing, in edit with another field changed, in edit after a taken amount, a new row
    enum Start { Browsing, EditedName, TakenAmount, NewRow };
    // Browsing returns to Browse because only the refused typing had started the edit. TakenAmount
    // falls back to the pending 2000.00, not to the stored 1500.00. NewRow stays in Insert with
    // the amount still null.
    const struct {
        Start start;
        const char *typed;
        DataSetState state; // the dataset's state after the refusal
        const char *amount;  // the field's value after the refusal ("" for empty)
    } cases[] = {
        {Browsing, "3o00", DataSetState::Browse, "1500.00"},
        {Browsing, "12,5x", DataSetState::Browse, "1500.00"},
        {EditedName, "3o00", DataSetState::Edit, "1500.00"},
        {TakenAmount, "7a", DataSetState::Edit, "2000.00"},
        {NewRow, "4b", DataSetState::Insert, ""},
    };
    for (const auto &c : cases) {
        table.first();
        failures.clear();
        if (c.start == EditedName) {
            table.edit();
            table["nume"].setValue(QStringLiteral("AA"));
        } else if (c.start == TakenAmount) {
            // Selecting all makes the keystrokes replace the shown amount instead of adding to it.
            tarifar->selectAll();
            QTest::keyClicks(tarifar, QStringLiteral("2000"));
            emit tarifar->editingFinished();
        } else if (c.start == NewRow) {
            table.append();
        }
        tarifar->selectAll();
        QTest::keyClicks(tarifar, QString::fromLatin1(c.typed));
        emit tarifar->editingFinished();
        // The list was cleared before the case's preparation, so a count of one also proves that
        // the accepted 2000 raised no message.
        ASSERT_EQ(failures.size(), 1) << c.typed;
        EXPECT_EQ(table.state(), c.state) << c.typed;
        EXPECT_EQ(table["tarifar"].isNull() ? QString() : table["tarifar"].asDecimal().toString(), QString::fromLatin1(c.amount))
            << c.typed;
        EXPECT_EQ(tarifar->text(), table["tarifar"].asString()) << c.typed;
        if (c.start == EditedName)
            EXPECT_EQ(table["nume"].asString(), "AA"); // the other change stays pending
        // Dropping the pending changes gives the next case a browsing row with 1500.00 again, and
        // is why the stored amount is unchanged after the loop.
        table.cancel();
    }
    EXPECT_EQ(db().scalar(QStringLiteral("select tarifar::text from t where id = 1")).toString(), "1500.00");
}

TEST_F(DataSetModelTest, AControlCharacterIsRefusedOnLeavingByItsCaptionAndNothingIsStored)
{
    DataSource source(&table);
    QWidget form;
    auto *layout = new QFormLayout(&form);
    auto *nume = new QLineEdit(&form);
    layout->addRow(QStringLiteral("Denumire banca"), nume);
    DataBinder binder;
    QStringList failures;
    QObject::connect(&binder, &DataBinder::failed, [&](const QString &m) { failures << m; });
    binder.bind(nume, &source, QStringLiteral("nume"));
    table.open();
    // The code is the character's decimal value, as the message prints it: \x1f is 31. "AB\x01"
    // and "C" are separate literals because C is a hex digit and would otherwise be read as part
    // of the escape.
    const struct {
        QString typed;
        int code;
    } refused[] = {{QStringLiteral("AB\x01" "C"), 1}, {QStringLiteral("\tX"), 9}, {QStringLiteral("X\x0b"), 11},
                   {QStringLiteral("X\x1f"), 31}, {QStringLiteral("X\x7f"), 127}, {QStringLiteral("X\nY"), 10}};
    // There is no cancel between cases: each refusal has to restore "A" by itself, or the next
    // case would start from the wrong text.
    for (const auto &c : refused) {
        failures.clear();
        nume->setText(c.typed);
        // setText() alone does not report an edit, so textEdited is emitted by hand to pass the
        // text on as typed.
        emit nume->textEdited(c.typed);
        EXPECT_TRUE(failures.isEmpty());
        emit nume->editingFinished();
        ASSERT_EQ(failures.size(), 1) << c.code;
        EXPECT_EQ(failures[0], QStringLiteral("Denumire banca: Textul contine un caracter de control (codul %1), pe care nu il "
                                              "poate primi nicio declaratie si niciun fisier pentru banca.").arg(c.code));
        EXPECT_EQ(table["nume"].asString(), "A");  // the row keeps its text
        EXPECT_EQ(nume->text(), "A");              // and the edit shows it again
    }
    // Letters with diacritics and blanks are text like any other.
    failures.clear();
    const QString romanian = QStringLiteral("B\u0103nci \u0218i \u021b\u0103rani");
    nume->setText(romanian);
    emit nume->textEdited(romanian);
    emit nume->editingFinished();
    EXPECT_TRUE(failures.isEmpty());
    // The accepted text is still pending here. Posting it and reading it back shows that the
    // diacritics survive the round trip.
    table.post();
    EXPECT_EQ(db().scalar(QStringLiteral("select nume from t where id = 1")).toString(), romanian);
}

} // namespace
