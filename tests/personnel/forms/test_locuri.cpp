// The localities and work-points editors over a real company schema.

#include "companyfixture.h"

#include <forms/tfactualizarelocuri.h>

#include <dataset.h>
#include <unav.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace zv::personnel;
using zv::core::Company;
using zv::data::DataSet;

namespace {

// Opens the editors' tables under dm by object name and collects their messages in a list instead
// of showing them, so a test can compare all warnings at once.
class Locuri : public zv::test::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // The expected texts depend on SIBIU getting id 1 as the first row of its table; MEDIAS
        // refers to it by that number. The rows go in before the tables are opened, so no refresh
        // is needed.
        db().exec(QStringLiteral("insert into %1 (nume) values ('SIBIU'), ('ALBA')").arg(t("judete")));
        db().exec(QStringLiteral("insert into %1 (nume, idjudet) values ('MEDIAS', 1)").arg(t("localitati")));
        for (auto [name, table, source, order] :
             {std::tuple{"tLocalitati", "localitati", "sLocalitati", "nume"}, {"tJudete", "judete", "sJudete", "nume"},
              {"tPuncteLucru", "punctelucru", "sPuncteLucru", "id"}}) {
            auto *d = new zv::data::Table(&dm);
            d->setObjectName(QString::fromLatin1(name));
            d->setConnection(&db());
            d->setTableName(QStringLiteral("zovirav0001.") + QString::fromLatin1(table));
            d->setSortedFields(QString::fromLatin1(order));
            d->open();
            (new zv::data::DataSource(d, &dm))->setObjectName(QString::fromLatin1(source));
        }
    }
    void TearDown() override { qDeleteAll(dm.children()); }

    DataSet &d(const char *name) { return *dm.findChild<DataSet *>(QString::fromLatin1(name)); }
    std::function<std::optional<Company>()> open() { return [this] { return std::optional<Company>(*company); }; }
    std::function<void(const QString &)> warn() { return [this](const QString &m) { warnings.append(m); }; }
    // Selects the old text so that the new one replaces it, and sends key events so that the field
    // reacts as it would to a user, which setText() would not bring about.
    static void type(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // `sql` with %1 for the localities' table and %2 for the work points'
    QString column(const char *sql)
    {
        QString text = QString::fromLatin1(sql);
        // Plain replacement lets a statement name one table alone. arg() fills the lowest marker
        // present, so in a text with just %2 the first call would put the localities' table where
        // the work points' belongs.
        text.replace(QLatin1String("%1"), t("localitati")).replace(QLatin1String("%2"), t("punctelucru"));
        return db().scalar(text).toString();
    }

    QObject dm;
    QStringList warnings;
};

TEST_F(Locuri, ALocalityAlreadyThereInAnotherCaseIsRefusedAQuoteIsStored)
{
    TfActualizareLocalitati editor(dm, open(), warn());
    editor.show();
    QTest::keyClick(editor.dbg, Qt::Key_Insert);
    ASSERT_EQ(d("tLocalitati").state(), zv::data::DataSetState::Insert);
    type(editor.DBEdit1, "medias");
    EXPECT_EQ(editor.DBEdit1->text(), "MEDIAS");  // typed in capitals
    QTest::keyClick(editor.DBEdit1, Qt::Key_Return);
    EXPECT_EQ(warnings, QStringList{"Localitatea introdusa mai exista !!!"});
    EXPECT_EQ(editor.focusWidget(), editor.DBEdit1);
    // The apostrophe has to survive the duplicate check, the save and the locate() further down.
    type(editor.DBEdit1, "SAT O'NEIL");
    QTest::keyClick(editor.DBEdit1, Qt::Key_Return);
    EXPECT_EQ(warnings.size(), 1);
    const int sibiu = editor.DBLookupComboBox1->findText("SIBIU");
    editor.DBLookupComboBox1->setCurrentIndex(sibiu);
    emit editor.DBLookupComboBox1->activated(sibiu);
    editor.nav->DeAcord();
    EXPECT_EQ(column("select string_agg(nume || '/' || idjudet, ',' order by id) from %1"), "MEDIAS/1,SAT O'NEIL/1");
    // renaming one to the name of another is not refused
    ASSERT_TRUE(d("tLocalitati").locate("nume", "SAT O'NEIL"));
    QTest::keyClick(editor.dbg, Qt::Key_Return);
    type(editor.DBEdit1, "MEDIAS");
    QTest::keyClick(editor.DBEdit1, Qt::Key_Return);
    EXPECT_EQ(warnings.size(), 1);
    // Drops the rename, so no second MEDIAS is stored.
    editor.nav->Renunta();
}

TEST_F(Locuri, PickingReturnsTheStoredNameOrTheTextHandedIn)
{
    TfActualizareLocalitati editor(dm, open(), warn());
    // Selecteaza() returns only when the editor is finished with, so the answer is scheduled
    // beforehand and runs while the call waits. The text handed in is already entered, with the
    // cursor after its 8 letters.
    QTimer::singleShot(100, &editor, [&] {
        EXPECT_EQ(editor.DBEdit1->text(), "CISNADIE");
        EXPECT_EQ(editor.DBEdit1->cursorPosition(), 8);
        type(editor.DBEdit1, "CISNADIOARA");
        editor.nav->DeAcord();
    });
    EXPECT_EQ(editor.Selecteaza("CISNADIE"), "CISNADIOARA");
    EXPECT_EQ(column("select count(*) from %1 where nume = 'CISNADIOARA'"), "1");
    // Giving up returns the argument itself, whether stored or not: RASINARI comes back and its
    // count stays 0.
    QTimer::singleShot(100, &editor, [&] { editor.nav->Renunta(); });
    EXPECT_EQ(editor.Selecteaza("RASINARI"), "RASINARI");
    EXPECT_EQ(column("select count(*) from %1 where nume = 'RASINARI'"), "0");
    EXPECT_FALSE(editor.inSelectie);
}

TEST_F(Locuri, TheFiscalCodeOfAWorkPointIsCheckedAndStoredAnyway)
{
    TfActualizarePuncteLucru editor(dm, open(), warn());
    editor.show();
    struct Case {
        const char *cui;
        bool valid;
    };
    // The last digit is a check digit. For 200009 the body 20000 has weights 1, 7, 5, 3, 2, giving
    // 2; 2 * 10 modulo 11 is 9, which matches. An empty code and one with the RO prefix both count
    // as incorrect.
    const Case cases[] = {{"18590290", true}, {"18590291", false}, {"", false}, {"1234567897", true},
                          {"1234567890", false}, {"200009", true}, {"RO18590290", false}};
    QTest::keyClick(editor.dbg, Qt::Key_Insert);
    type(editor.DBEdit1, "PUNCT A");
    for (const Case &c : cases) {
        warnings.clear();
        type(editor.DBEdit2, QString::fromLatin1(c.cui));
        editor.DBEdit3->setFocus();  // leaving "Cod fiscal"
        EXPECT_EQ(warnings, c.valid ? QStringList{} : QStringList{"C.U.I. incorect!!"}) << c.cui;
    }
    // The warning does not block saving, so the incorrect code is expected in the stored row. The
    // 120 lands in impozitzilieri, while impozit, not typed here, reads 0.
    type(editor.DBEdit2, "18590291");
    type(editor.DBEdit3, "120");
    editor.nav->DeAcord();
    EXPECT_EQ(column("select denumire || '/' || codfiscal || '/' || impozitzilieri || '/' || impozit from %2"),
              "PUNCT A/18590291/120/0");
    // the work points may share a name
    editor.hide();
    // The name handed in is already stored, yet the editor starts a new row instead of finding the
    // old one, so confirming brings the count to 2.
    QTimer::singleShot(100, &editor, [&] {
        EXPECT_EQ(d("tPuncteLucru").state(), zv::data::DataSetState::Insert);
        editor.nav->DeAcord();
    });
    EXPECT_EQ(editor.Selecteaza("PUNCT A"), "PUNCT A");
    EXPECT_EQ(column("select count(*) from %2 where denumire = 'PUNCT A'"), "2");
}

} // namespace
