// The consolidation folders of a company: the editor over `dm.tDirectoare` with its record bar,
// the label typed and the folder chosen in the browse dialog.
#include "companyfixture.h"
#include "../../core/data/companyschema.h"

#include <forms/tfdirectoarecumul.h>

#include <udm.h>
#include <unav.h>
#include <vextorgrid.h>

#include <formfit.h>
#include <messageboxes.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using zv::declarations::TfDirectoareCumul;

namespace {

class FoldersEditor : public zv::test::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        dm = std::make_unique<Tdm>(dir.path());
        ASSERT_TRUE(dm->db.open(database().settings()));
        dm->schema = QStringLiteral("zovirav0001.");
        zv::test::substituteAndOpen(dm->substitution, {dm.get()}, QStringLiteral("zovirav0001"), 2011, 1);
        zv::ui::setMessageBoxes(&boxes);
        form = std::make_unique<TfDirectoareCumul>(*dm);
        form->bffd1 = [this](const QString &start) -> std::optional<QString> {
            started << start;
            return chosen;
        };
        form->show();
    }
    void TearDown() override
    {
        form.reset();
        zv::ui::setMessageBoxes(nullptr);
        dm.reset();
    }
    /// The rows as "label=folder", in key order.
    QString rows()
    {
        return db().scalar(QStringLiteral("select coalesce(string_agg(coalesce(denumire1, '') || '=' || coalesce(denumire, ''), ' | ' "
                                          "order by id), '') from zovirav0001.directoare")).toString();
    }
    static void type(QLineEdit *edit, const QString &text)
    {
        edit->setText(text);
        emit edit->textEdited(text);
    }
    bool browsing() const { return !form->panel->isEnabled() && form->dbg->isEnabled(); }

    QTemporaryDir dir;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<TfDirectoareCumul> form;
    zv::ui::ScriptedMessageBoxes boxes;
    std::optional<QString> chosen;
    QStringList started;
};

} // namespace

TEST_F(FoldersEditor, AddChangeAndTheFolderFromTheBrowseDialog)
{
    TfDirectoareCumul &f = *form;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Directoare cumulare declararii"));
    EXPECT_EQ(zv::test::formFitProblems(&f), QStringList());
    EXPECT_TRUE(browsing());
    // Insert in the grid adds; the folder comes from the browse dialog.
    QTest::keyClick(f.dbg, Qt::Key_Insert);
    ASSERT_EQ(dm->tDirectoare.state(), zv::data::DataSetState::Insert);
    EXPECT_TRUE(f.panel->isEnabled());
    EXPECT_FALSE(f.dbg->isEnabled());
    type(f.DBEdit1, QStringLiteral("BETA SRL"));
    chosen = QStringLiteral("/date/beta/declaratii");
    f.bDirector->click();
    EXPECT_EQ(f.DBEdit2->text(), QStringLiteral("/date/beta/declaratii"));
    f.nav->DeAcord();
    EXPECT_EQ(rows(), QStringLiteral("BETA SRL=/date/beta/declaratii"));
    EXPECT_TRUE(browsing());
    // A second entry with no label is stored as it is; the dialog's Cancel leaves the folder.
    f.nav->Apasa(0);
    chosen = std::nullopt;
    f.bDirector->click();
    f.nav->DeAcord();
    EXPECT_EQ(rows(), QStringLiteral("BETA SRL=/date/beta/declaratii | ="));
    // Changing the first: the browse dialog opens on its folder; Renunta keeps it as it was.
    dm->tDirectoare.first();
    QTest::keyClick(f.dbg, Qt::Key_Return);
    chosen = QStringLiteral("/alt/director");
    f.bDirector->click();
    EXPECT_EQ(started.value(2), QStringLiteral("/date/beta/declaratii"));
    f.nav->Renunta();
    EXPECT_EQ(rows(), QStringLiteral("BETA SRL=/date/beta/declaratii | ="));
    EXPECT_TRUE(browsing());
    QTest::keyClick(f.dbg, Qt::Key_Return);
    f.bDirector->click();
    f.nav->DeAcord();
    EXPECT_EQ(rows(), QStringLiteral("BETA SRL=/alt/director | ="));
    // Outside an edit the button changes nothing.
    chosen = QStringLiteral("/nicaieri");
    f.bDirector->click();
    EXPECT_EQ(rows(), QStringLiteral("BETA SRL=/alt/director | ="));
    EXPECT_EQ(boxes.texts(), QStringList{});
}

TEST_F(FoldersEditor, DeleteAsksTwiceAndTheWindowReturnsToBrowsingWhateverTheAnswer)
{
    db().exec(QStringLiteral("insert into zovirav0001.directoare (denumire1, denumire) values ('A', '/a'), ('B', '/b')"));
    dm->tDirectoare.refresh();
    TfDirectoareCumul &f = *form;
    f.nav->ActualizeazaButoane(); // as the window does when it shows
    for (zv::ui::Answer first : {zv::ui::Answer::Cancel, zv::ui::Answer::Ok}) {
        boxes.clear();
        boxes.answer(first);
        boxes.answer(zv::ui::Answer::Cancel);
        QTest::keyClick(f.dbg, Qt::Key_Delete);
        EXPECT_EQ(rows(), QStringLiteral("A=/a | B=/b"));
        EXPECT_TRUE(browsing());
    }
    EXPECT_EQ(boxes.texts().size(), 2);
    dm->tDirectoare.last();
    boxes.answer(zv::ui::Answer::Ok);
    boxes.answer(zv::ui::Answer::Ok);
    QTest::keyClick(f.dbg, Qt::Key_Delete);
    EXPECT_EQ(rows(), QStringLiteral("A=/a"));
    EXPECT_TRUE(browsing());
}
