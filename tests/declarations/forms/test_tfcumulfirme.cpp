// The consolidation window: what it enables, "Cumuleaza" over fixture folders written with
// python3-dbf, the ten files saved, the group's transfers list and every bar item's preview, each
// read back with pdftotext.

#include "companyfixture.h"
#include "../../core/data/companyschema.h"
#include "../cumulfixture.h"
#include "../pdftext.h"

#include <forms/tfcumulfirme.h>
#include <salvare.h>
#include <uviramente.h>

#include <dbftable.h>

#include <udm.h>
#include <uextra_dm.h>

#include <formfit.h>
#include <messageboxes.h>
#include <seedtexts.h>

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

using zv::declarations::TfCumulFirme;

namespace {

// The services handed to the form capture this and read folders and viramente at each call, so a
// test can set them after the form is built. Reports land in shown and texts in step: texts[i] is
// the printed text of the report named shown[i].
class ConsolidationWindow : public zv::test::CompanyTest {
protected:
    static void SetUpTestSuite()
    {
        CompanyTest::SetUpTestSuite();
        db().exec(schemaseed::schemeZoviravText());
    }

    void SetUp() override
    {
        CompanyTest::SetUp();
        db().exec(QStringLiteral("delete from public.scheme_zovirav"));
        // The name comes back in print as "S.C. GRUP S.R.L." and the fiscal code in the saved file
        // names: month 8 of 2007 with 1234567 gives 1a_0807_1234567.dbf.
        db().exec(QStringLiteral("insert into public.scheme_zovirav (id, nume, numefirma, cui, prefix, sufix) values"
                                 " (1, 'zovirav0001', 'GRUP', '1234567', 1, 1)"));
        db().exec(QStringLiteral("insert into %1 (luna, anul, zilelucratoare, procentcci, procentfambp, procentsomajangajator,"
                                 " procentcasangajator, procentcassangajator) values (8, 2007, 21, 1, 0.5, 2, 20, 5)")
                      .arg(t("parametri")));
        // Consolidating writes into this table, so each test works on its own copy in a temporary
        // folder and the fixture file stays as it is.
        viramente = QDir(root.path()).filePath(QStringLiteral("viramente.dbf"));
        QFile::copy(QStringLiteral(VIRAMENTE_DBF), viramente);
        // QFile::copy carries the source's permissions over, so a read-only fixture would give a
        // copy that can't be written.
        QFile::setPermissions(viramente, QFile::ReadOwner | QFile::WriteOwner);
        dm = std::make_unique<Tdm>(dir.path());
        ASSERT_TRUE(dm->db.open(database().settings()));
        dm->schema = QStringLiteral("zovirav0001.");
        dm->luna = 8;
        dm->anul = 2007;
        extra = std::make_unique<Textra_dm>(*dm);
        zv::test::substituteAndOpen(dm->substitution, {dm.get(), extra.get()}, QStringLiteral("zovirav0001"), 2007, 8);
        zv::ui::setMessageBoxes(&boxes);
        zv::declarations::CumulServices s;
        s.dosare = [this] { return folders; };
        s.alegeDosar = [this]() -> std::optional<QString> { return out.path(); };
        // The report arrives by reference, so it is turned into text inside the callback instead
        // of being kept for later.
        s.arataRaport = [this](zv::report::Report &r) {
            shown << r.name();
            texts << pdfText(r, out.path(), QStringLiteral("ConsolidationWindow"), r.name());
        };
        s.dosarSabloane = [] { return QStringLiteral(TEMPLATE_DIR); };
        s.viramente = [this] { return viramente; };
        s.numeLuna = [](int) { return QStringLiteral("August"); };
        s.dataPeListe = [] { return false; };
        form = std::make_unique<TfCumulFirme>(*dm, s);
    }
    void TearDown() override
    {
        // The form goes first, since it was built on dm and its services point into this fixture.
        // The message box hook is a plain pointer to a member and is unset before that member
        // dies; extra was built on dm and goes before it.
        form.reset();
        zv::ui::setMessageBoxes(nullptr);
        extra.reset();
        dm.reset();
    }

    // The enabled state as one digit a control, in the order of the list below: "1001000" means
    // that only j1 and JvXPButton3 can be clicked, and "1111111" that all seven can.
    QString enabled()
    {
        QString s;
        for (QWidget *w : std::initializer_list<QWidget *>{form->j1, form->b_salvare, form->b_vir, form->JvXPButton3, form->sanatate,
                                                           form->pensii, form->somaj})
            s += w->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }

    QTemporaryDir dir, root, out;
    QString viramente;
    QStringList folders, shown, texts;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<Textra_dm> extra;
    std::unique_ptr<TfCumulFirme> form;
    zv::ui::ScriptedMessageBoxes boxes;
};

} // namespace

TEST_F(ConsolidationWindow, ConsolidatesSavesListsAndPreviews)
{
    TfCumulFirme &f = *form;
    f.show();
    EXPECT_EQ(zv::test::formFitProblems(&f), QStringList());
    EXPECT_EQ(enabled(), QStringLiteral("1001000"));
    // without folders nothing changes
    f.j1->click();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Stabiliti directoarele!")});
    EXPECT_EQ(enabled(), QStringLiteral("1001000"));
    folders = {dosarCumul(root.path(), "a", 1, "CASMB"), dosarCumul(root.path(), "b", 2, "casmb")};
    f.j1->click();
    // Still one text, the refusal of the first click: the recorder has not been cleared, so the
    // consolidation itself added no message.
    EXPECT_EQ(boxes.texts().size(), 1) << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(enabled(), QStringLiteral("1111111"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t("a3a"))), 2);
    // a new showing: the saving and the bars wait for a consolidation, the transfers list does not
    f.hide();
    f.show();
    EXPECT_EQ(enabled(), QStringLiteral("1011000"));
    // Consolidating again is needed for the next step, because click() on a disabled button does
    // nothing and the new showing has disabled the saving.
    f.j1->click();

    f.b_salvare->click();
    // The filter matters because the previews write into the same folder; only dBase files are
    // counted.
    EXPECT_EQ(QDir(out.path()).entryList({QStringLiteral("*.dbf")}, QDir::Files).size(), 10);
    // Two records after two consolidations of the same folders: the second run replaced the rows
    // of the first, otherwise there would be four.
    EXPECT_EQ(citesteDbf(QDir(out.path()).filePath(QStringLiteral("1a_0807_1234567.dbf"))).inregistrari.size(), 2);

    // the group's transfers list: the deductions once
    f.b_vir->click();
    // An ASSERT, since texts[0] is read next and would be out of range had no report been shown.
    ASSERT_EQ(shown, QStringList{QStringLiteral("qrViramente")}) << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(texts[0].contains(QStringLiteral("August - 2007"))) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains(QRegularExpression(QStringLiteral("Retineri\\s+20")))) << texts[0].toStdString();

    // every bar item previews its annex over the consolidated tables
    shown.clear();
    texts.clear();
    for (QPushButton *b : {f.actiuniItems0, f.actiuniItems1, f.actiuniItems2, f.actiuniItems3, f.actiuniItems4, f.JvXPBar1Items0,
                           f.JvXPBar1Items1, f.JvXPBar2Items0, f.JvXPBar2Items1})
        b->click();
    // The names come in the order of the clicks, which fixes the indexes used below: texts[2] is
    // qa3c, texts[3] is qcma1 and texts[4] is qcma2.
    EXPECT_EQ(shown, (QStringList{"qa3a", "qa3b", "qa3c", "qcma1", "qcma2", "qrAnexa11", "qrAnexa12", "qCap1", "qCap2"}))
        << boxes.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(texts.size(), 9);
    EXPECT_TRUE(texts[0].contains(QStringLiteral("POP1")) && texts[0].contains(QStringLiteral("POP2")));
    EXPECT_TRUE(texts[0].contains(QStringLiteral("S.C. GRUP S.R.L.")));
    // The two folders were made with the name in different case, "CASMB" and "casmb"; the line
    // looked for is the upper-case one. Column gaps vary in extracted text, hence \s+ between the
    // figures.
    EXPECT_TRUE(texts[2].contains(QRegularExpression(QStringLiteral("CASMB\\s+3\\s+3\\s+2\\s+4")))) << texts[2].toStdString();
    // annex 1's earlier months: the consolidated tot_anter
    EXPECT_TRUE(texts[3].contains(QRegularExpression(QStringLiteral("lunile anterioare\\s+10")))) << texts[3].toStdString();
    EXPECT_TRUE(texts[4].contains(QStringLiteral("POP2")));
    f.JvXPButton3->click();
    EXPECT_FALSE(f.isVisible());
}

// Two programs' worth of work in one test: the transfers screen writes viramente.dbf into folder
// a, then the consolidation window reads that folder next to b. The tariff of 2000 is followed
// through both, so a field that is lost or shifted on the way shows as a wrong figure.
TEST_F(ConsolidationWindow, ACompanySavedByItsTransfersScreenIsConsolidatedByAnother)
{
    // the first company: its month's transfers computed and saved for consolidation by its own
    // screen's "Salveaza pentru cumulare" into the folder its health and pension files went to
    const qlonglong sectie = addSection(QStringLiteral("A SALARIATI"), 1);
    const qlonglong e = addEmployee(sectie, QStringLiteral("POPESCU"));
    db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, tarifar, orelucrate) values ($1, 8, 2007, 2000, 168)")
                  .arg(t("salarizare")), {e});
    const QString a = dosarCumul(root.path(), "a", 1, "CASMB"), b = dosarCumul(root.path(), "b", 2, "casmb");
    // The screen gets a working table of its own, apart from the fixture's viramente, so what it
    // computes reaches the group's table only through the folders.
    QTemporaryDir lucru;
    ASSERT_TRUE(QDir(lucru.path()).mkpath(QStringLiteral("Data")));
    const QString copie = QDir(lucru.path()).filePath(QStringLiteral("Data/viramente.dbf"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VIRAMENTE_DBF), copie));
    QFile::setPermissions(copie, QFile::ReadOwner | QFile::WriteOwner);
    zv::dbase::DbfTable tabel;
    // The database name is the directory and the table name the file inside it.
    tabel.setDatabaseName(QDir(lucru.path()).filePath(QStringLiteral("Data")));
    tabel.setTableName(QStringLiteral("viramente.dbf"));
    {
        // The block ends the screen before the consolidation begins. The screen keeps the address
        // of tabel, which is declared outside and so outlives it.
        zv::budget::TfViramente screen(*dm);
        screen.setTabelViramente(&tabel);
        screen.bffd1 = [&a] { return a; };
        screen.show();
        // Lets the events queued by show() run before the button's state is read.
        QApplication::processEvents();
        ASSERT_TRUE(screen.JvXPButton2->isEnabled());
        screen.JvXPButton2->click();
        ASSERT_EQ(boxes.texts(), QStringList{zv::budget::MesajSalvareReusita()});
    }
    const DbfCitit salvat = citesteDbf(QDir(a).filePath(QStringLiteral("viramente.dbf")));
    ASSERT_EQ(salvat.inregistrari.size(), 1);
    // The bars on both sides pin the whole field, name and value: "DUD_INCADR=20001" or a longer
    // name ending in DUD_INCADR would not match.
    EXPECT_TRUE(salvat.inregistrari[0].contains(QStringLiteral("|DUD_INCADR=2000|"))) << salvat.inregistrari[0].toStdString();
    // Without this the message of the saving would still be recorded and the check for no messages
    // after the consolidation would fail.
    boxes.clear();

    // the group's company consolidates both folders: the saved record's figures added to the
    // other company's, each field by its name
    folders = {a, b};
    form->show();
    form->j1->click();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
    const DbfCitit v = citesteDbf(viramente);
    ASSERT_EQ(v.inregistrari.size(), 1);
    // 2000 from the saved record and 2 from the other company give 2002. BAZACAS3 below stays at
    // 2000, so the other company adds nothing there.
    EXPECT_TRUE(v.inregistrari[0].contains(QStringLiteral("|DUD_INCADR=2002|"))) << v.inregistrari[0].toStdString();
    EXPECT_TRUE(v.inregistrari[0].contains(QStringLiteral("|BAZACAS3=2000|"))) << v.inregistrari[0].toStdString();
}
