/*
 * Exercises the form that keeps a company's sections, departments and teams in a tree, checking
 * both the tree and the stored rows. The fixture stores a small hierarchy, opens the datasets over
 * it, then builds and shows the form. A test selects a node by its path and calls the button
 * handlers, whose meaning depends on the level of that node. Names for the prompt and answers for
 * the message boxes are queued before the click that uses them.
 */
#include "companyfixture.h"

#include <forms/tforganizare.h>

#include <dataset.h>
#include <messageboxes.h>

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

using namespace zv::personnel;
using zv::data::DataSet;

namespace {

class OrganizareForm : public zv::test::CompanyTest {
protected:
    // The hierarchy is stored before the datasets open and before the form is shown, so the tree
    // can be filled from it. The order of inserts follows the parent ids: section, department,
    // team.
    void SetUp() override
    {
        CompanyTest::SetUp();
        productie = addSection("PRODUCTIE");
        // The 0 makes this a section that the tree leaves out. Its department ARHIVA lets a test
        // reuse that name under PRODUCTIE.
        pasivi = addSection("PASIVI", 0);
        // With 20 working days and 8 hours a day, the full month used by the K test is 160 hours.
        db().exec(QStringLiteral("insert into %1 (luna, anul, zilelucratoare) values (1, 2011, 20)").arg(t("parametri")));
        atelier = db().scalar(QStringLiteral("insert into %1 (idsectie, denumire) values ($1, 'ATELIER') returning id").arg(t("compartimente")),
                              {productie}).toLongLong();
        db().exec(QStringLiteral("insert into %1 (idsectie, denumire) values ($1, 'ARHIVA')").arg(t("compartimente")), {pasivi});
        echipa = db().scalar(QStringLiteral("insert into %1 (idcompartiment, denumire) values ($1, 'ECHIPA 1') returning id").arg(t("formatii")),
                             {atelier}).toLongLong();
        for (auto [name, table, source] :
             {std::tuple{"tSectii", "sectii", "sSectii"}, {"tCompartimente", "compartimente", "sCompartimente"},
              {"tFormatii", "formatii", "sFormatii"}, {"tParametrii", "parametri", "sParametrii"},
              {"tSalarizare", "salarizare", "sSalarizare"}}) {
            auto *d = new zv::data::Table(&dm);
            d->setObjectName(QString::fromLatin1(name));
            d->setConnection(&db());
            d->setTableName(QStringLiteral("zovirav0001.") + QString::fromLatin1(table));
            d->setSortedFields(QStringLiteral("id"));
            d->open();
            (new zv::data::DataSource(d, &dm))->setObjectName(QString::fromLatin1(source));
        }
        form = std::make_unique<TfOrganizare>(dm, [this] { return std::optional<zv::core::Company>(*company); });
        // Takes the place of the name prompt. It records the text offered, then hands out the next
        // queued name, or no value when the queue is empty. The list prompted therefore shows how
        // often the form asked and what the prompt started from.
        form->cereDenumire = [this](const QString &text) -> std::optional<QString> {
            prompted << text;
            if (names.isEmpty())
                return std::nullopt;
            return names.takeFirst();
        };
        form->show();
    }
    void TearDown() override
    {
        // The form goes before the datasets it was built on.
        form.reset();
        qDeleteAll(dm.children());
    }

    // Walks down the tree one name at a time, taking the first match at each level. If a name is
    // missing it returns null and leaves the current node as it was. Otherwise it makes the last
    // node current and calls tvClick itself, because setCurrentItem is not a click.
    QTreeWidgetItem *select(const QStringList &path)
    {
        QTreeWidgetItem *node = nullptr;
        for (const QString &name : path) {
            // A null node means the search is still at the top level, whose items belong to the
            // tree widget and not to a parent item.
            const int n = node ? node->childCount() : form->tv->topLevelItemCount();
            QTreeWidgetItem *next = nullptr;
            for (int i = 0; i < n && !next; ++i) {
                QTreeWidgetItem *c = node ? node->child(i) : form->tv->topLevelItem(i);
                if (c->text(0) == name)
                    next = c;
            }
            if (!next)
                return nullptr;
            node = next;
        }
        form->tv->setCurrentItem(node);
        form->tvClick();
        return node;
    }
    // Reads one column as text, so that expected values include the column's decimals, such as
    // "1.250". Table and column go into the SQL as text and only the id is bound, as identifiers
    // cannot be parameters.
    QString value(const char *table, const char *column, qlonglong id)
    {
        return db().scalar(QStringLiteral("select %1::text from %2 where id = $1").arg(QLatin1String(column), t(table)), {id}).toString();
    }

    QObject dm;
    std::unique_ptr<TfOrganizare> form;
    QStringList names, prompted;
    qlonglong productie = 0, pasivi = 0, atelier = 0, echipa = 0;
    // Must be declared before scoped: members are destroyed in reverse order, so scoped, which
    // holds its address, goes first.
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scoped{&boxes};
};

TEST_F(OrganizareForm, TheTreeShowsTheActiveSectionsAndTheButtonsFollowTheLevel)
{
    ASSERT_EQ(form->tv->topLevelItemCount(), 1);  // no "PASIVI" with its "ARHIVA"
    EXPECT_EQ(form->tv->topLevelItem(0)->text(0), "PRODUCTIE");
    EXPECT_FALSE(form->b2->isEnabled());
    // A null caption means that the text is not checked at that level. The last flag is the
    // expected state of both b2 and b5, since renaming and deleting are enabled together.
    struct Case {
        QStringList path;
        bool b1;
        const char *b1Text, *b2Text, *b5Text;
        bool changes;
    } cases[] = {
        {{"PRODUCTIE"}, true, "Adauga compartiment", nullptr, nullptr, false},
        {{"PRODUCTIE", "ATELIER"}, true, "Adauga formatie", "Modifica compartiment", "Sterge compartiment", true},
        {{"PRODUCTIE", "ATELIER", "ECHIPA 1"}, false, nullptr, "Modifica formatie", "Sterge formatie", true},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(select(c.path)) << c.path.join('/').toStdString();
        EXPECT_EQ(form->b1->isEnabled(), c.b1);
        if (c.b1Text)
            EXPECT_EQ(form->b1->text(), c.b1Text);
        EXPECT_EQ(form->b2->isEnabled(), c.changes);
        EXPECT_EQ(form->b5->isEnabled(), c.changes);
        if (c.b2Text) {
            EXPECT_EQ(form->b2->text(), c.b2Text);
            EXPECT_EQ(form->b5->text(), c.b5Text);
        }
    }
}

// Uniqueness is per parent: ATELIER is refused under PRODUCTIE, while ARHIVA is accepted there
// although another section already has it.
TEST_F(OrganizareForm, AddingAndRenamingRefuseANameTakenUnderTheSameParent)
{
    form->tv->setCurrentItem(nullptr);
    form->b1Click();
    EXPECT_EQ(boxes.texts(), QStringList{"Selectati mai intai o sectie!!!"});
    select({"PRODUCTIE", "ATELIER", "ECHIPA 1"});
    form->b1Click();
    EXPECT_EQ(boxes.texts().last(), "Nivel maxim de detaliere !!!");
    // Both refusals came before any prompt: one for having no node selected, the other for a team,
    // which can have no children.
    EXPECT_TRUE(prompted.isEmpty());

    QTreeWidgetItem *sectie = select({"PRODUCTIE"});
    names = QStringList{"ATELIER"};
    form->b1Click();
    EXPECT_EQ(boxes.texts().last(), "Denumirea ATELIER mai exista introdusa la PRODUCTIE !");
    names = QStringList{"ARHIVA"};  // only in the passive section
    form->b1Click();
    // The count must hold before going on, as child(1) is dereferenced next.
    ASSERT_EQ(sectie->childCount(), 2);
    EXPECT_EQ(sectie->child(1)->text(0), "ARHIVA");
    // The node keeps the id of its row in UserRole, which leads from the tree to the stored
    // department.
    const qlonglong arhiva = sectie->child(1)->data(0, Qt::UserRole).toLongLong();
    EXPECT_EQ(value("compartimente", "idsectie", arhiva).toLongLong(), productie);
    // Adding starts from an empty prompt, both for the refused name and for the accepted one.
    EXPECT_EQ(prompted, (QStringList{"", ""}));

    // a team under the new department, then the department renamed
    select({"PRODUCTIE", "ARHIVA"});
    names = QStringList{"TURA A"};
    form->b1Click();
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where idcompartiment = $1").arg(t("formatii")), {arhiva}), 1);
    // Selected again so that the rename acts on the department, whichever node the adding of the
    // team left current.
    select({"PRODUCTIE", "ARHIVA"});
    names = QStringList{"ATELIER"};
    form->b2Click();
    EXPECT_EQ(boxes.texts().last(), "Denumirea ATELIER mai exista introdusa la PRODUCTIE !");
    names = QStringList{"DEPOZIT"};
    form->b2Click();
    EXPECT_EQ(prompted.last(), "ARHIVA");  // the prompt starts from the node's name
    EXPECT_EQ(value("compartimente", "denumire", arhiva), "DEPOZIT");
    EXPECT_EQ(sectie->child(1)->text(0), "DEPOZIT");
}

// The question is asked even for a section, and the refusal follows only after Ok. Cancel on a
// department changes nothing, while Ok removes the department, its team and its node.
TEST_F(OrganizareForm, DeletingAsksAndKeepsTheSections)
{
    select({"PRODUCTIE"});
    boxes.answer(zv::ui::Answer::Ok);
    form->b5Click();
    EXPECT_EQ(boxes.texts(), (QStringList{"Doriti sa stergeti PRODUCTIE ?", "Nu puteti sterge sectiile !!!"}));
    select({"PRODUCTIE", "ATELIER"});
    boxes.answer(zv::ui::Answer::Cancel);
    form->b5Click();
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t("formatii"))), 1);
    boxes.answer(zv::ui::Answer::Ok);
    form->b5Click();
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t("formatii"))), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where id = $1").arg(t("compartimente")), {atelier}), 0);
    EXPECT_EQ(form->tv->topLevelItem(0)->childCount(), 0);
}

// Expected K by hours: 300 typed hours / (160 + 80 worked) = 1.25. Expected K by pay: 5000 / (3000
// * 160/160 + 2000 * 80/160) = 5000 / 4000 = 1.25.
TEST_F(OrganizareForm, KOfTheSelectedUnitFromItsValuesAndItsMembers)
{
    for (auto [name, ore, tarifar] : {std::tuple{"POP", 160, 3000}, {"ION", 80, 2000}}) {
        const qlonglong e = addEmployee(productie, name);
        // The employees get a department but no team, which leaves ECHIPA 1 without members for
        // the later step.
        db().exec(QStringLiteral("update %1 set orepezi = 8, idcompartiment = $2 where id = $1").arg(t("personal")), {e, atelier});
        db().exec(QStringLiteral("update %1 set orelucrate = $2 where id = $1").arg(t("salarizare")),
                  {addPayRow(e, 1, 2011, tarifar), ore});
    }
    // the values typed in the panel
    select({"PRODUCTIE", "ATELIER"});
    // Opening the panel locks the tree and b7, so the selected unit cannot change while its values
    // are being typed.
    form->b4Click();
    EXPECT_TRUE(form->Panel1->isVisible());
    EXPECT_EQ(form->Label8->text(), "ATELIER");
    EXPECT_FALSE(form->tv->isEnabled());
    EXPECT_FALSE(form->b7->isEnabled());
    for (auto [edit, text] : {std::pair{form->DBEdit1, "300"}, {form->DBEdit2, "5000"}}) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(text));
    }
    QTest::keyClick(form->DBEdit2, Qt::Key_Return);
    EXPECT_EQ(form->focusWidget(), form->DBEdit3);
    form->kOre->click();
    form->ht1->click();
    EXPECT_FALSE(form->Panel1->isVisible());
    EXPECT_TRUE(form->tv->isEnabled());
    EXPECT_EQ(form->Label8->text(), "");
    // Choosing kOre is stored as 1 in column k.
    EXPECT_EQ(value("compartimente", "k", atelier), "1");

    select({"PRODUCTIE", "ATELIER"});
    form->b3Click();
    EXPECT_EQ(value("compartimente", "kore", atelier), "1.250");
    EXPECT_EQ(value("compartimente", "klei", atelier), "1.250");

    // a team without members keeps its K
    db().exec(QStringLiteral("update %1 set kore = 0.5, klei = 0.7, ore_manopera = 10").arg(t("formatii")));
    // The update above went past the open dataset, so it is read again for the form to see the new
    // values.
    dynamic_cast<DataSet *>(dm.findChild<QObject *>("tFormatii"))->refresh();
    // The team has 10 hours to distribute but no worked hours to divide them by, so the stored 0.5
    // and 0.7 must survive.
    select({"PRODUCTIE", "ATELIER", "ECHIPA 1"});
    form->b3Click();
    EXPECT_EQ(value("formatii", "kore", echipa), "0.500");
    EXPECT_EQ(value("formatii", "klei", echipa), "0.700");

    // the department's K by hours into the pay rows
    form->b7Click();
    // The team is still the selected node, yet both employees of the department get 1.25 in their
    // pay rows.
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where procrealizari = 1.25").arg(t("salarizare"))), 2);
    EXPECT_EQ(form->pb->value(), 0);
}

// Escape in a field closes the panel and drops the typed 77; the column still holds 0.00.
TEST_F(OrganizareForm, CancellingTheValuesKeepsTheStoredOnes)
{
    select({"PRODUCTIE", "ATELIER"});
    form->b4Click();
    form->DBEdit1->setFocus();
    QTest::keyClicks(form->DBEdit1, "77");
    QTest::keyClick(form->DBEdit1, Qt::Key_Escape);
    EXPECT_FALSE(form->Panel1->isVisible());
    EXPECT_EQ(value("compartimente", "ore_manopera", atelier), "0.00");
}

TEST_F(OrganizareForm, WithoutSectionsTheWindowDoesNotOpen)
{
    // SetUp has already shown the form, so it is hidden first to make the later show() a real
    // opening.
    form->hide();
    db().exec(QStringLiteral("delete from %1").arg(t("sectii")));
    dynamic_cast<DataSet *>(dm.findChild<QObject *>("tSectii"))->refresh();
    form->show();
    EXPECT_EQ(boxes.texts(), QStringList{"Mai intai creati sectiile!!!"});
    // Pending events run before the check, so a hide or close queued during show() has taken
    // effect by then.
    QApplication::processEvents();
    EXPECT_FALSE(form->isVisible());
}

} // namespace
