/*
 * Runs the options form against its two stores: the [Configurari] section of an app.ini in a
 * temporary directory, and the March 2012 row of parametri in a test company schema. A plain test
 * first checks the option table that ties controls to stores. The fixture then resets the
 * database, and open() writes the ini text, builds the data module and shows the form on it. The
 * tests change controls, save or cancel, and read the outcome back through key() and column(). The
 * form holds the data module, so it is built after it and destroyed before it.
 */
#include <configurari.h>
#include <tfconfigurari.h>

#include "../../core/data/companyschema.h"

#include <inifile.h>
#include <udm.h>

#include <messageboxes.h>
#include <seedtexts.h>
#include <formfit.h>
#include <testdatabase.h>

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace zv::admin;

// Counts the option table by store. The two counters and the duplicate checks catch an entry that
// was dropped, added twice or moved to the other store.
TEST(ConfigurariTable, EveryStoreAndControlOnce)
{
    int ini = 0, parametri = 0, members = 0;
    QStringList names, keys;
    for (const Optiune &o : optiuniConfigurari()) {
        (o.store == Magazie::AppIni ? ini : parametri)++;
        // The comparison adds 1 for an option that is mirrored in a data module member and 0 for
        // one that is not.
        members += o.member != nullptr;
        names << QString::fromLatin1(o.name);
        keys << QString::fromLatin1(o.key);
    }
    // The accounting schema is the 19th key; the gift-voucher limit the 34th column.
    EXPECT_EQ(ini, 18);
    EXPECT_EQ(parametri, 33);
    EXPECT_EQ(members, 13); // with the two sort choices: the 15 members of the data module
    // removeDuplicates returns how many entries it removed, so 0 means that the control names are
    // unique; the next line does the same for the keys.
    EXPECT_EQ(names.removeDuplicates(), 0);
    EXPECT_EQ(keys.removeDuplicates(), 0);
    EXPECT_TRUE(optiuneActiva(QStringLiteral("1")));
    // Only the exact text "1" switches an option on. " 1" shows that blanks are not trimmed, and
    // "true" that no boolean words are read.
    for (const char *off : {"true", "0", "", " 1", "2"})
        EXPECT_FALSE(optiuneActiva(QString::fromLatin1(off))) << off;
    const struct {
        int index;
        // An index of -1, a list with nothing selected, is written as "3", the same text as index
        // 3.
        const char *text;
    } dud13[] = {{0, "0"}, {1, "1"}, {2, "2"}, {3, "3"}, {-1, "3"}};
    for (const auto &d : dud13)
        EXPECT_EQ(textDud13(d.index), QString::fromLatin1(d.text));
}

namespace {

// Fixture for the form tests. SetUp leaves the form unbuilt, because the tests differ in the ini
// text and month row that must exist before the form is first shown; they call open() once those
// are ready.
class Options : public zv::test::DbTest {
protected:
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        zv::test::createCompany(db(), QStringLiteral("zovirav0001"));
        db().exec(QStringLiteral("create table if not exists public.scheme_contabilitate (id integer primary key, nume varchar(50))"));
    }
    void SetUp() override
    {
        DbTest::SetUp();
        // Without a month row the form has to append one. A test that wants an existing row
        // inserts it before open().
        db().exec(QStringLiteral("truncate zovirav0001.parametri restart identity"));
        db().exec(QStringLiteral("delete from public.scheme_contabilitate"));
        db().exec(QStringLiteral("insert into public.scheme_contabilitate (id, nume) values (1, 'contab_a'), (2, 'contab_b')"));
        zv::ui::setMessageBoxes(&boxes);
    }
    void open(const QString &ini = {})
    {
        // A null string, the default argument, writes no file at all; an empty but non-null string
        // would create an empty app.ini.
        if (!ini.isNull()) {
            // The file object lives only in this block, so the text is flushed and the file closed
            // before the data module is built on the directory.
            QFile f(dir.filePath(QStringLiteral("app.ini")));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(ini.toUtf8());
        }
        dm = std::make_unique<Tdm>(dir.path());
        ASSERT_TRUE(dm->db.open(database().settings()));
        // The schema prefix carries its trailing dot here, while substituteAndOpen takes the bare
        // name. Month and year must stay March 2012, because column() reads that row.
        dm->schema = QStringLiteral("zovirav0001.");
        dm->anul = 2012;
        dm->luna = 3;
        zv::test::substituteAndOpen(dm->substitution, {dm.get()}, QStringLiteral("zovirav0001"), 2012, 3);
        // Counts the calls of the timesheet order hook. It is set before the form is built, since
        // the form receives the services in its constructor.
        services.ordineSalarizare = [this] { ++ordered; };
        form = std::make_unique<TfConfigurari>(*dm, services);
        form->show();
    }
    void TearDown() override
    {
        // The form goes first because it was built on a reference to the data module. The message
        // box hook is withdrawn while boxes still exists.
        form.reset();
        zv::ui::setMessageBoxes(nullptr);
        dm.reset();
    }
    QString key(const char *name)
    {
        const IniFile f(dir.filePath(QStringLiteral("app.ini")));
        return f.readString(QStringLiteral("Configurari"), QString::fromLatin1(name), QStringLiteral("<none>"));
    }
    QString column(const char *name)
    {
        // Null comes back as the text 'null', so a column that was never written cannot pass for
        // 'false'. The column name is pasted into the statement, as an identifier cannot be a
        // bound parameter.
        return db().scalar(QStringLiteral("select coalesce(%1::text, 'null') from zovirav0001.parametri where luna = 3 and anul = 2012")
                               .arg(QLatin1String(name))).toString();
    }
    QCheckBox *box(const char *name) { return form->bife.value(QString::fromLatin1(name)); }
    QButtonGroup *group(const char *name) { return form->grupuri.value(QString::fromLatin1(name)); }

    QTemporaryDir dir;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<TfConfigurari> form;
    zv::ui::ScriptedMessageBoxes boxes;
    ConfigurariServices services;
    int ordered = 0;
};

} // namespace

TEST_F(Options, DefaultsWithoutTheSectionAndANewMonthRow)
{
    // The ini exists but holds only a foreign section, so the options have to fall back to their
    // defaults.
    open(QStringLiteral("[Altceva]\r\nx=1\r\n"));
    EXPECT_EQ(zv::test::formFitProblems(form.get()), QStringList());
    for (auto it = form->bife.begin(); it != form->bife.end(); ++it) {
        const bool on = it.key() == QLatin1String("jcb7") || it.key() == QLatin1String("jcb10");
        EXPECT_EQ(it.value()->isChecked(), on) << it.key().toStdString();
    }
    EXPECT_EQ(group("rg1")->checkedId(), 1);
    EXPECT_EQ(group("rg2")->checkedId(), 1);
    EXPECT_EQ(form->liste.value(QStringLiteral("dud13"))->currentText(), QStringLiteral("Sal. baza integral"));
    EXPECT_EQ(form->DBGrid1->currentItem()->text(), QStringLiteral("contab_a"));
    // Showing the form has appended a month row that is still unposted; the count of 0 after the
    // cancel relies on this.
    EXPECT_EQ(dm->tParametrii.state(), zv::data::DataSetState::Insert);
    // Re&nunta leaves the table without the appended row and app.ini as it was.
    form->JvXPButton2->click();
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from zovirav0001.parametri")).toInt(), 0);
    EXPECT_EQ(key("DetaliiStat"), QStringLiteral("<none>"));
    // The download element is created with 0, unchecked.
    EXPECT_EQ(dm->setting(QStringLiteral("aplicatie/descarcActualizarile")), QStringLiteral("0"));
    // De acord stores the new row with the choices.
    form->show();
    box("jcb11")->setChecked(true);
    group("rg5")->button(1)->setChecked(true);
    // An emptied limit is stored as 0, not as null and not as an error.
    form->DBEdit1->clear();
    EXPECT_TRUE(form->JvXPButton1Click());
    EXPECT_EQ(column("notedefalcate"), QStringLiteral("true"));
    EXPECT_EQ(column("colasalariuldinluna"), QStringLiteral("true"));
    EXPECT_EQ(column("suplimlabaza"), QStringLiteral("false"));
    EXPECT_EQ(column("limita_impozit_tichete"), QStringLiteral("0"));
    // Saving writes untouched options as well: this key was missing from the ini, and its default
    // now stands there as "1".
    EXPECT_EQ(key("Atentionare"), QStringLiteral("1"));
    EXPECT_EQ(key("schemacontabilitate"), QStringLiteral("contab_a"));
}

TEST_F(Options, RoundTripOfEachStoreAndTheDataModule)
{
    // With the March 2012 row already present, the form edits it instead of appending one.
    db().exec(QStringLiteral("insert into zovirav0001.parametri (luna, anul, tipsalarizare, acord, pastrareavans, limita_impozit_tichete)"
                             " values (3, 2012, 1, true, false, 150)"));
    dm.reset();
    open(QStringLiteral("[Configurari]\r\nDetaliiStat=true\r\nPrimeAvans=1\r\nDud13=2\r\nsortareselectie=1\r\n"
                         "schemacontabilitate=alta\r\n"));
    dm->setSetting(QStringLiteral("aplicatie/descarcActualizarile"), QStringLiteral("2"));
    // The form reads its controls when it is shown. The setting was changed after open() had shown
    // it, so it must be hidden and shown again to pick up the 2.
    form->hide();
    form->show();
    EXPECT_FALSE(box("jcb1")->isChecked()); // "true" reads as off
    EXPECT_TRUE(box("jcb5")->isChecked());
    EXPECT_TRUE(box("jcb12")->isChecked());
    EXPECT_EQ(form->liste.value(QStringLiteral("dn3"))->currentText(), QStringLiteral("Nu"));
    EXPECT_EQ(form->liste.value(QStringLiteral("dud13"))->currentIndex(), 2);
    EXPECT_EQ(form->DBEdit1->text(), QStringLiteral("150"));
    EXPECT_TRUE(form->jcb9->isChecked()); // valoare 2
    EXPECT_EQ(form->DBGrid1->currentItem()->text(), QStringLiteral("contab_a")); // "alta" is not listed
    // Change one option of each kind, then save.
    box("jcb3")->setChecked(true);
    box("JvCheckBox4")->setChecked(true); // forced off for salary type 1
    box("jcb12")->setChecked(false);
    group("rg1")->button(0)->setChecked(true);
    // Clears the selection. The save turns index -1 into "3", which the next showing reads back as
    // index 3.
    form->liste.value(QStringLiteral("dud13"))->setCurrentIndex(-1);
    form->liste.value(QStringLiteral("JvDBComboBox1"))->setCurrentIndex(0);
    form->DBGrid1->setCurrentRow(1);
    // Set against the unchecked box on purpose: the false expected after the save proves that the
    // member was overwritten.
    dm->detaliiStat = true;
    EXPECT_TRUE(form->JvXPButton1Click());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(key("DetaliiStat"), QStringLiteral("0"));
    EXPECT_EQ(key("DataPeListe"), QStringLiteral("1"));
    EXPECT_EQ(key("Dud13"), QStringLiteral("3"));
    EXPECT_EQ(key("sortareselectie"), QStringLiteral("0"));
    EXPECT_EQ(key("schemacontabilitate"), QStringLiteral("contab_b"));
    EXPECT_EQ(column("limitaresporuri"), QStringLiteral("false"));
    EXPECT_EQ(column("acord"), QStringLiteral("false"));
    EXPECT_EQ(column("pastrezpensii"), QStringLiteral("true"));
    EXPECT_EQ(column("pastrareavans"), QStringLiteral("false"));
    // The stored 2 was shown as checked and nobody touched the control, yet the save writes 1.
    EXPECT_EQ(dm->setting(QStringLiteral("aplicatie/descarcActualizarile")), QStringLiteral("1"));
    // The data module follows at once: members, the personnel sort and the timesheet order.
    EXPECT_FALSE(dm->detaliiStat);
    EXPECT_TRUE(dm->dataPeListe);
    EXPECT_TRUE(dm->atentionare);
    EXPECT_EQ(dm->sortareSelectie, 0);
    // The ini had no key for this sort and the test leaves it alone, so the default 1 is what
    // arrives.
    EXPECT_EQ(dm->sortareListe, 1);
    EXPECT_EQ(dm->tPersonal.sortedFields(), QStringLiteral("nume"));
    EXPECT_EQ(ordered, 1);
    // The next showing reads back what was saved; "Cod ordine" sorts by ordine.
    form->show();
    EXPECT_FALSE(box("JvCheckBox4")->isChecked());
    EXPECT_TRUE(box("jcb3")->isChecked());
    EXPECT_EQ(group("rg1")->checkedId(), 0);
    EXPECT_EQ(form->liste.value(QStringLiteral("dud13"))->currentIndex(), 3);
    group("rg1")->button(1)->setChecked(true);
    EXPECT_TRUE(form->JvXPButton1Click());
    EXPECT_EQ(dm->tPersonal.sortedFields(), QStringLiteral("ordine"));
    EXPECT_EQ(dm->sortareSelectie, 1);
}

TEST_F(Options, ABadLimitKeepsTheFormOpenAndAnEmptyListKeepsTheKey)
{
    // Removes the schemes that SetUp inserted, so the grid has no row that could be chosen.
    db().exec(QStringLiteral("delete from public.scheme_contabilitate"));
    open(QStringLiteral("[Configurari]\r\nschemacontabilitate=veche\r\n"));
    form->DBEdit1->setText(QStringLiteral("abc"));
    // The refused limit makes the save return false and leaves the window open, so the text can be
    // corrected and saved from the same showing.
    EXPECT_FALSE(form->JvXPButton1Click());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("'abc' is not a valid integer value")}));
    form->DBEdit1->setText(QStringLiteral("200"));
    EXPECT_TRUE(form->JvXPButton1Click());
    // With no scheme to choose from, the save keeps the name already in the ini instead of
    // blanking it.
    EXPECT_EQ(key("schemacontabilitate"), QStringLiteral("veche"));
    EXPECT_EQ(column("limita_impozit_tichete"), QStringLiteral("200"));
}
