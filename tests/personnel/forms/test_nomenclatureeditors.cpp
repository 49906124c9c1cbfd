/*
 * Drives the section, deduction and operation editors with simulated keys and clicks, then checks
 * both the widgets and the rows that reach the company's database. The fixture hangs named tables
 * and data sources on a plain QObject and hands it to the editors as their data module, together
 * with one callback that yields the company and one that collects warning texts. An editor opens
 * in browsing, so a row has to be inserted or edited before text is typed into it. Saving then
 * goes through Enter in the last field or through the navigator.
 */
#include "companyfixture.h"

#include <forms/nomenclatureeditors.h>

#include <dataset.h>
#include <lookdialog.h>
#include <messageboxes.h>
#include <unav.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace zv::personnel;
using zv::core::Company;
using zv::data::DataSet;

namespace {

class NomenclatureEditors : public zv::test::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // The capital Ă matters: the duplicate test later types it in lower case, so the
        // comparison has to fold case beyond ASCII.
        db().exec(QStringLiteral("insert into %1 (denumire, tip) values ('SECTIA Ă', 1)").arg(t("sectii")));
        for (auto [name, table, source] : {std::tuple{"tSectii", "sectii", "sSectii"}, {"tRetineri", "retineri", "sRetineri"},
                                           {"tOperatii", "operatii", "sOperatii"},
                                           {"tPuncteLucru", "punctelucru", "sPuncteLucru"}}) {
            auto *d = new zv::data::Table(&dm);
            // The object name is the key d() searches by, so it has to match the names used in the
            // tests.
            d->setObjectName(QString::fromLatin1(name));
            d->setConnection(&db());
            d->setTableName(QStringLiteral("zovirav0001.") + QString::fromLatin1(table));
            d->setSortedFields("denumire");
            d->open();
            (new zv::data::DataSource(d, &dm))->setObjectName(QString::fromLatin1(source));
        }
    }
    void TearDown() override { qDeleteAll(dm.children()); }

    // The result of findChild is dereferenced at once, so the name must be one of those set in
    // SetUp.
    DataSet &d(const char *name) { return *dm.findChild<DataSet *>(QString::fromLatin1(name)); }
    // Hands out a fresh copy of the company on each call. The lambda keeps `this`, so an editor
    // using it must not outlive the fixture.
    std::function<std::optional<Company>()> open() { return [this] { return std::optional<Company>(*company); }; }
    std::function<void(const QString &)> warn() { return [this](const QString &m) { warnings.append(m); }; }
    // As typed by the user (key clicks cannot carry diacritics).
    static void type(QLineEdit *edit, const QString &text)
    {
        // QLineEdit::setText does not emit textEdited, which stands for the user's own typing, so
        // the signal is raised by hand after the text is in place.
        edit->setText(text);
        emit edit->textEdited(text);
    }

    QObject dm;
    QStringList warnings;
};

TEST_F(NomenclatureEditors, ADuplicateNameIsRefusedOnInsertOnly)
{
    TfActualizareSectii editor(dm, open(), warn());
    QStringList banner;
    // The hook belongs to the look shared by the dialogs and captures a local list by reference.
    // It is emptied right after show(), so that no later window writes into the list or counts as
    // a second banner.
    zv::widgets::dialogLook().baner = [&banner](const QString &t) { banner << t; };
    editor.show();
    zv::widgets::dialogLook().baner = {};
    EXPECT_EQ(banner, QStringList({editor.windowTitle()})); // the editors take the shared look
    EXPECT_FALSE(editor.panel->isEnabled());
    EXPECT_FALSE(editor.capitol->isVisible());
    QTest::keyClick(editor.dbg, Qt::Key_Insert);
    EXPECT_TRUE(editor.panel->isEnabled());
    EXPECT_EQ(d("tSectii").state(), zv::data::DataSetState::Insert);
    type(editor.DBEdit1, "sectia ă");
    QTest::keyClick(editor.DBEdit1, Qt::Key_Return);
    EXPECT_EQ(warnings, QStringList{"Sectia introdusa mai exista !!!"});
    EXPECT_EQ(editor.focusWidget(), editor.DBEdit1);  // the focus stays
    QTest::keyClick(editor.cod, Qt::Key_Return);      // any field of the panel tests it
    EXPECT_EQ(warnings.size(), 2);

    type(editor.DBEdit1, "SECTIA B");
    QTest::keyClick(editor.DBEdit1, Qt::Key_Return);
    // Still 2: the new name raised no warning, and Enter moved the focus on to the type.
    EXPECT_EQ(warnings.size(), 2);
    EXPECT_EQ(editor.focusWidget(), editor.tip);
    // The entry is found by its stored value 2, not by its position. Setting the index does not
    // emit activated, which Qt reserves for a user's choice, so it is emitted as well.
    const int car = editor.tip->findData(2);
    editor.tip->setCurrentIndex(car);
    emit editor.tip->activated(car);
    EXPECT_TRUE(editor.cb1->isVisibleTo(&editor));
    EXPECT_EQ(d("tSectii").state(), zv::data::DataSetState::Insert);
    // Enter in the last field moves on to "De acord", which saves.
    QTest::keyClick(editor.cod, Qt::Key_Return);
    EXPECT_FALSE(editor.panel->isEnabled());
    // Ordered by id, the seeded section comes first with its type 1, followed by the typed one
    // with type 2.
    EXPECT_EQ(db().scalar(QStringLiteral("select string_agg(concat(denumire, '/', tip), ',' order by id) from %1").arg(t("sectii"))).toString(), "SECTIA Ă/1,SECTIA B/2");

    // Modifying: a name that differs only in letter case is accepted.
    ASSERT_TRUE(d("tSectii").locate("denumire", "SECTIA Ă"));
    // Enter on the grid opens the located row for editing, where Insert would have started a new
    // one.
    QTest::keyClick(editor.dbg, Qt::Key_Return);
    EXPECT_EQ(d("tSectii").state(), zv::data::DataSetState::Edit);
    type(editor.DBEdit1, "Sectia ă");
    QTest::keyClick(editor.DBEdit1, Qt::Key_Return);
    EXPECT_EQ(warnings.size(), 2);
    QTest::keyClick(editor.cod, Qt::Key_Escape);  // "Renunta"
    EXPECT_EQ(d("tSectii").state(), zv::data::DataSetState::Browse);
}

// Selecteaza returns once the editor is done with, so what the user does meanwhile is put on a
// timer before the call. The text passed in is already in the name field when the timer fires.
TEST_F(NomenclatureEditors, SelecteazaReturnsTheSavedNameOrTheGivenText)
{
    TfActualizareSectii editor(dm, open(), warn());
    // Later than the events the record bar lets through while the editor opens.
    QTimer::singleShot(100, &editor, [&] {
        EXPECT_EQ(d("tSectii").state(), zv::data::DataSetState::Insert);
        EXPECT_EQ(editor.DBEdit1->text(), "SECTIA NOUA");
        type(editor.DBEdit1, "SECTIA NOUA 2");
        editor.nav->Apasa(3);
    });
    // The name given back is the one finally saved, not the one passed in.
    EXPECT_EQ(editor.Selecteaza("SECTIA NOUA"), "SECTIA NOUA 2");
    EXPECT_FALSE(editor.inSelectie);
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where denumire = 'SECTIA NOUA 2'").arg(t("sectii"))), 1);

    QTimer::singleShot(100, &editor, [&] { editor.nav->Renunta(); });
    EXPECT_EQ(editor.Selecteaza("ALTA"), "ALTA");
    // Two rows are the seeded section and SECTIA NOUA 2; giving up on ALTA left nothing behind.
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t("sectii"))), 2);
}

TEST_F(NomenclatureEditors, PostalOrderHasAColumnOfItsOwn)
{
    TfActualizareRetineriForm editor(dm, open(), warn());
    editor.show();
    QTest::keyClick(editor.dbg, Qt::Key_Insert);
    type(editor.DBEdit1, "PENSIE ALIMENTARA");
    editor.mandat->click();
    EXPECT_TRUE(editor.mandat->isChecked());
    EXPECT_FALSE(editor.sepastreaza->isChecked());
    editor.nav->Apasa(3);
    auto r = db().exec(QStringLiteral("select mandat, sepastreaza from %1 where denumire = 'PENSIE ALIMENTARA'").arg(t("retineri")));
    ASSERT_EQ(r.rowCount(), 1);
    // PostgreSQL writes booleans as t and f, so "tf" means mandat is set and sepastreaza is not.
    EXPECT_EQ(r.text(0, 0) + r.text(0, 1), "tf");

    TfActualizareOperatii operations(dm, open(), warn());
    operations.show();
    QTest::keyClick(operations.dbg, Qt::Key_Insert);
    type(operations.DBEdit1, "SUDURA");
    type(operations.valoare, "2.5");
    operations.nav->Apasa(3);
    // The typed 2.5 comes back with the four decimals of the column. The query has no condition,
    // so it relies on SUDURA being the one operation in the table.
    EXPECT_EQ(db().scalar(QStringLiteral("select valoare::text from %1").arg(t("operatii"))).toString(), "2.5000");
}

} // namespace
