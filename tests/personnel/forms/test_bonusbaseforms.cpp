/*
 * Tests the editor of calculation bases and the picker of bonus types against a company schema in
 * the database. The fixture seeds three bonus types and two bases, then fills a plain QObject with
 * named datasets that the forms and the tests share. A test places the shared cursors, sends keys
 * or clicks to a form, and reads the outcome from the datasets, from SQL counts or from the
 * recorded messages. Links written by SQL need a refresh of the link table before the form is
 * asked about them.
 */
#include "companyfixture.h"

#include <forms/tfbazecalcul.h>
#include <forms/tfselsporuri.h>

#include <dataset.h>
#include <messageboxes.h>
#include <unav.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace zv::personnel;
using zv::core::Company;
using zv::data::DataSet;

namespace {

class BonusBaseForms : public zv::test::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // NOAPTE (1) on base A (1), VECHIME (2) on base B (2), TOXIC (3) without a base.
        db().exec(QStringLiteral("insert into %1 (id, denumire) values (1, 'BAZA A'), (2, 'BAZA B')").arg(t("bazesporuri")));
        db().exec(QStringLiteral("insert into %1 (id, denumire, idbazacalcul) values (1, 'NOAPTE', 1), (2, 'VECHIME', 2), (3, 'TOXIC', null)")
                      .arg(t("sporuri")));
        // Rows inserted with explicit ids do not advance a serial sequence. With it set to 100 the
        // next generated id is 101, so a base or type added by a test cannot collide with ids 1 to
        // 3.
        for (const char *table : {"bazesporuri", "sporuri"})
            db().exec(QStringLiteral("select setval(pg_get_serial_sequence($1, 'id'), 100)"), {t(table)});
        for (auto [name, table, source] : {std::tuple{"tBazeSporuri", "bazesporuri", "sBazeSporuri"},
                                           {"tBazeLaSporuri", "bazelasporuri", "sBazeLaSporuri"},
                                           {"tSporuri", "sporuri", "sSporuri"}}) {
            auto *d = new zv::data::Table(&dm);
            d->setObjectName(QString::fromLatin1(name));
            d->setConnection(&db());
            d->setTableName(QStringLiteral("zovirav0001.") + QString::fromLatin1(table));
            if (QString::fromLatin1(table) != u"bazelasporuri")
                d->setSortedFields("id");
            d->open();
            (new zv::data::DataSource(d, &dm))->setObjectName(QString::fromLatin1(source));
        }
        // Left closed here because :idbaza and :idspor have no values yet; the tests read it only
        // once the editor has reloaded its lists or shown the components.
        auto *q = new zv::data::Query(&dm);
        q->setObjectName("qSporuri");
        q->setConnection(&db());
        // "is distinct from" also holds against null: without an :idspor it excludes no type,
        // where <> would drop them all.
        q->setSql("select * from zovirav0001.sporuri s where not exists (select 1 from zovirav0001.bazelasporuri b "
                  "where b.idbaza = :idbaza and b.idspor = s.id) and s.id is distinct from :idspor order by s.denumire");
        (new zv::data::DataSource(q, &dm))->setObjectName("sqSporuri");
    }
    void TearDown() override { qDeleteAll(dm.children()); }

    // The name must be an object name given in SetUp, as the pointer found is dereferenced
    // unchecked.
    DataSet &d(const char *name) { return *dm.findChild<DataSet *>(QString::fromLatin1(name)); }
    std::function<std::optional<Company>()> open() { return [this] { return std::optional<Company>(*company); }; }
    std::function<void(const QString &)> warn() { return [this](const QString &m) { warnings.append(m); }; }
    // Writes behind the datasets' back, with 'x' as the name, so a link row that carries a real
    // bonus name was written by the editor.
    void link(int base, int bonus)
    {
        db().exec(QStringLiteral("insert into %1 (idbaza, idspor, denumire) values ($1, $2, 'x')").arg(t("bazelasporuri")), {base, bonus});
    }
    // Reads by moving the shared cursor, which is left past the last row; a caller that needs a
    // current row has to position the dataset again.
    QStringList names(const char *dataset)
    {
        QStringList out;
        DataSet &s = d(dataset);
        for (s.first(); !s.eof(); s.next())
            out << s["denumire"].asString();
        return out;
    }

    QObject dm;
    QStringList warnings;
    zv::ui::ScriptedMessageBoxes boxes;
    // Declared after boxes because it holds their address and must be destroyed before them.
    zv::ui::ScopedMessageBoxes scoped{&boxes};
};

// The walk goes from bonus 1 to its base 1, then to the components of that base and on to their
// bases. Links {1,2} and {2,1} lead from bonus 1 to 2 and back, a circle. In the last case bonus 2
// sits in its own base 2, but nothing returns to bonus 1, so the check must end and report
// nothing.
TEST_F(BonusBaseForms, CircularLinksThroughTheBonusInFrontAreReported)
{
    const struct {
        const char *name;
        std::vector<std::pair<int, int>> links;  // base, component
        bool circle;
    } cases[] = {
        {"own base lists it", {{1, 1}}, true},
        {"through another bonus", {{1, 2}, {2, 1}}, true},
        {"chain ends without a base", {{1, 2}, {2, 3}}, false},
        {"circle elsewhere", {{1, 2}, {2, 3}, {2, 2}}, false},
    };
    TfBazeCalcul editor(dm, open(), warn());
    editor.show();
    for (const auto &c : cases) {
        db().exec(QStringLiteral("delete from %1").arg(t("bazelasporuri")));
        for (auto [base, bonus] : c.links)
            link(base, bonus);
        d("tBazeLaSporuri").refresh();
        ASSERT_TRUE(d("tSporuri").locate("id", 1));
        // Base 2 is in front although bonus 1 is calculated on base 1: the first case is a circle
        // only if the check starts from the bonus's own base, not from the row shown.
        ASSERT_TRUE(d("tBazeSporuri").locate("id", 2));
        // The recorded boxes pile up across the cases, and the size check below counts those of
        // one case.
        boxes.clear();
        EXPECT_EQ(editor.VerificaLegaturi(), c.circle) << c.name;
        if (c.circle) {
            ASSERT_EQ(boxes.shown().size(), 1) << c.name;
            EXPECT_EQ(boxes.shown()[0].text, "Legaturile circulare nu sunt admise!");
            EXPECT_EQ(boxes.shown()[0].title, "Atentie");
        } else {
            EXPECT_TRUE(boxes.shown().isEmpty()) << c.name;
        }
        // The lists stay where they were.
        EXPECT_EQ(d("tSporuri")["id"].asInteger(), 1) << c.name;
        EXPECT_EQ(d("tBazeSporuri")["id"].asInteger(), 2) << c.name;
    }
}

TEST_F(BonusBaseForms, ComponentsAreLinkedAndUnlinked)
{
    link(1, 3);
    d("tBazeLaSporuri").refresh();
    ASSERT_TRUE(d("tSporuri").locate("id", 1));  // the bonus type the editor works for
    TfBazeCalcul editor(dm, open(), warn());
    editor.show();
    ASSERT_TRUE(d("tBazeSporuri").locate("id", 1));
    editor.ReincarcaListe();
    EXPECT_FALSE(editor.Panel1->isVisible());
    // Neither the bonus in front nor one already linked is offered.
    EXPECT_EQ(names("qSporuri"), QStringList{"VECHIME"});
    EXPECT_EQ(d("tBazeLaSporuri").recordCount(), 1);

    QTest::keyClick(editor.dbg, Qt::Key_Return);  // "Modifica"
    editor.Button1->click();
    EXPECT_TRUE(editor.componenteVizibile);
    EXPECT_TRUE(editor.Panel1->isVisible());
    // names() above left the cursor past the end, and the key links the row in front.
    d("qSporuri").first();
    QTest::keyClick(editor.DBLookupListBox1, Qt::Key_Space);  // ">>"
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where idbaza = 1 and idspor = 2 and denumire = 'VECHIME'").arg(t("bazelasporuri"))), 1);
    // With base 1 holding types 3 and 2, and type 1 being the one in front, none of the three
    // remains to offer.
    EXPECT_TRUE(names("qSporuri").isEmpty());
    QTest::keyClick(editor.DBLookupListBox1, Qt::Key_Return);  // nothing left to link
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t("bazelasporuri"))), 2);

    ASSERT_TRUE(d("tBazeLaSporuri").locate("idspor", 3));
    QTest::keyClick(editor.DBLookupListBox2, Qt::Key_Delete);  // "<<"
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where idspor = 3").arg(t("bazelasporuri"))), 0);
    EXPECT_EQ(names("qSporuri"), QStringList{"TOXIC"});

    QTest::keyClick(editor.DBLookupListBox2, Qt::Key_Escape);  // "Componenta" again: hidden, "Renunta"
    EXPECT_FALSE(editor.Panel1->isVisible());
    EXPECT_EQ(d("tBazeSporuri").state(), zv::data::DataSetState::Browse);
    editor.close();
    EXPECT_FALSE(d("tBazeLaSporuri").filtered());
}

// Selecteaza returns only when the editor is finished, so the steps are queued beforehand on a
// timer and run while it waits. The editor is the timer's context object, so they cannot run after
// it is gone.
TEST_F(BonusBaseForms, ComponentsOfANewBaseSaveItFirst)
{
    TfBazeCalcul editor(dm, open(), warn());
    QTimer::singleShot(100, &editor, [&] {
        editor.DBEdit1->setText("baza b");
        // setText does not emit textEdited, which Qt keeps for typing by the user, so the signal
        // is sent by hand.
        emit editor.DBEdit1->textEdited("baza b");
        QTest::keyClick(editor.DBEdit1, Qt::Key_Return);
        // "baza b" differs from the seeded BAZA B only in case and still counts as a duplicate.
        EXPECT_EQ(warnings, QStringList{"Inregistrarea introdusa mai exista !!!"});
        editor.DBEdit1->setText("BAZA C");
        emit editor.DBEdit1->textEdited("BAZA C");
        editor.Button1->click();
        EXPECT_TRUE(editor.Panel1->isVisible());
        EXPECT_EQ(d("tBazeSporuri")["denumire"].asString(), "BAZA C");
        EXPECT_EQ(names("qSporuri").size(), 2);  // every bonus type but the one in front
        editor.Button1->click();  // hides the components and gives up: the base stays saved
    });
    EXPECT_EQ(editor.Selecteaza("BAZA"), "BAZA C");
    EXPECT_FALSE(d("tBazeLaSporuri").filtered());  // however the editor ends
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where denumire = 'BAZA C'").arg(t("bazesporuri"))), 1);
}

// The picker gets new types through a callback that returns the name of the type added; here it
// inserts the row, refreshes the shared table and answers "NOU", and the picker must then stand on
// that row.
TEST_F(BonusBaseForms, BonusPickerAnswersAndAddsATypeOnInsert)
{
    int asked = 0;
    TfSelSporuri picker(dm, [&](const QString &text) {
        ++asked;
        EXPECT_EQ(text, "");
        db().exec(QStringLiteral("insert into %1 (denumire) values ('NOU')").arg(t("sporuri")));
        d("tSporuri").refresh();
        return QStringLiteral("NOU");
    });
    picker.show();
    QTest::keyClick(picker.DBLookupListBox1, Qt::Key_Insert);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(d("tSporuri")["denumire"].asString(), "NOU");
    QTest::keyClick(picker.DBLookupListBox1, Qt::Key_Escape);
    // Escape ends the picker with 2 and Return with 1; the type chosen is read from the row in
    // front of tSporuri.
    EXPECT_EQ(picker.result(), 2);

    picker.show();
    ASSERT_TRUE(d("tSporuri").locate("id", 2));
    QTest::keyClick(picker.DBLookupListBox1, Qt::Key_Return);
    EXPECT_EQ(picker.result(), 1);
    EXPECT_EQ(d("tSporuri")["denumire"].asString(), "VECHIME");
}

} // namespace
