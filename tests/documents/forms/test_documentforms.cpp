// The documents' windows offscreen over the data modules: the decisions' and amendments' editing
// frame, the rich-text window holding the filled document, the page printed after "&De acord"
// (read back by pdftotext), and the certificates that stop with a message and write nothing.
#include <outsidereaders.h>
#include <companyschema.h>

#include <documentfiles.h>
#include <documentprinter.h>
#include <tfacte_aditionale.h>
#include <tfadeverinte.h>
#include <tffisa.h>
#include <tfpersonaldecizii.h>
#include <tfzilecm.h>

#include <formfit.h>
#include <testdatabase.h>
#include <udm.h>
#include <uextra_dm.h>
#include <vextorgrid.h>

#include <exporter.h>
#include <dateedit.h>
#include <messageboxes.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTimer>

using namespace zv::documents;

namespace {

// Runs the windows for March 2010 with two employees, ALBU and BARBU, in one section. Message
// boxes, the rich-text window and the printer are all replaced or answered from here: boxes holds
// the answers and the texts shown, editorText what the editor held, and printed one entry for each
// report that reached the printer.
class DocumentForms : public zv::test::DbTest {
protected:
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        zv::test::createCompany(db(), QStringLiteral("zovirav0001"));
        // Adding a column that is already there is an error in PostgreSQL, and this table lies
        // outside the company schema, so the statement is only tried.
        db().tryExec(QStringLiteral("alter table public.scheme_zovirav add column coditm varchar(20)"));
    }

    void SetUp() override
    {
        DbTest::SetUp();
        const zv::db::PgResult r =
            db().exec(QStringLiteral("select string_agg(quote_ident(schemaname) || '.' || quote_ident(tablename), ', ')"
                                     " from pg_tables where schemaname = 'zovirav0001'"));
        // The identities restart too, so ids do not depend on which tests ran before.
        db().exec(QStringLiteral("truncate %1 restart identity").arg(r.text(0, 0)));
        db().exec(QStringLiteral("delete from public.scheme_zovirav"));
        // The tests look for these values in the documents: the name, tax code, street, number and
        // register number in the printed header, and the director inside the decision's text.
        db().exec(QStringLiteral("insert into public.scheme_zovirav (nume, numefirma, cui, prefix, sufix, localitate, judet, "
                                 "strada, nr, registrucomertului, directorgeneral) values ('zovirav0001', 'ALFA', '1234567', "
                                 "0, 0, 'Iasi', 'Iasi', 'Lunga', '3', 'J22/1/2000', 'IONESCU ANA')"));
        // The same month as dm->luna and dm->anul below; the modules are opened on it.
        db().exec(QStringLiteral("insert into zovirav0001.parametri (luna, anul, zilelucratoare, procentcomisionitm) "
                                 "values (3, 2010, 22, 0.75)"));
        const QVariant s = db().scalar(QStringLiteral("insert into zovirav0001.sectii (denumire, tip) values ('ATELIER', 1) "
                                                      "returning id"));
        // The two ids are kept because the tests move between the employees by id, to see that a
        // decision goes to the one in hand.
        albu = db().scalar(QStringLiteral("insert into zovirav0001.personal (idsectie, nume, prenume, marca, cnp) values "
                                          "($1, 'ALBU', 'ION', '1', '1800101226701') returning id"), {s}).toLongLong();
        barbu = db().scalar(QStringLiteral("insert into zovirav0001.personal (idsectie, nume, prenume, marca, cnp) values "
                                           "($1, 'BARBU', 'DAN', '2', '1800101226702') returning id"), {s}).toLongLong();
        // the program's folder with its templates
        QDir(program.path()).mkpath(QStringLiteral("Data"));
        // The templates are copied into a Data folder under the temporary program folder, the path
        // given to both the modules and the printer, so the source templates are not the files
        // being worked on.
        for (const QString &t : QDir(QStringLiteral(DOCUMENT_TEMPLATES)).entryList({QStringLiteral("*.rtf")}))
            QFile::copy(QDir(QStringLiteral(DOCUMENT_TEMPLATES)).filePath(t), QDir(program.path()).filePath(QStringLiteral("Data/") + t));

        dm = std::make_unique<Tdm>(program.path());
        ASSERT_TRUE(dm->db.open(database().settings()));
        dm->schema = QStringLiteral("zovirav0001.");
        dm->anul = 2010;
        dm->luna = 3;
        // Built over *dm, so dm must exist first and be destroyed last; both then go through the
        // same schema substitution.
        extra = std::make_unique<Textra_dm>(*dm);
        zv::test::substituteAndOpen(dm->substitution, {dm.get(), extra.get()}, QStringLiteral("zovirav0001"), 2010, 3);
        // Read again and put on the first row, which is ALBU; the tests count on ALBU being the
        // current employee until they locate another.
        dm->tPersonal.close();
        dm->tPersonal.open();
        dm->tPersonal.first();
        // From here until TearDown the windows' messages go to boxes, so no real dialog waits for
        // a click.
        scoped = std::make_unique<zv::ui::ScopedMessageBoxes>(&boxes);
        fisa = std::make_unique<TfFisa>();
        // This callback stands where the real printing would be: the page becomes a PDF and its
        // words are appended to printed. The file number is the count so far, so the first is
        // page0.pdf, the next page1.pdf, and none overwrites another.
        printer = std::make_unique<DocumentPrinter>(program.path(), *fisa, [this](zv::report::Report &page) {
            page.prepare();
            const QString pdf = out.filePath(QStringLiteral("page%1.pdf").arg(printed.size()));
            EXPECT_EQ(zv::report::exportPdf(page, pdf), zv::report::ExportResult::Success);
            printed << zv::test::pdfText(pdf);
        });
    }

    void TearDown() override
    {
        // Users go before what they use: the printer holds a reference to *fisa, and extra one to
        // *dm.
        printer.reset();
        fisa.reset();
        scoped.reset();
        extra.reset();
        dm.reset();
        DbTest::TearDown();
    }

    /// Answers the rich-text window when it shows: its text kept, then "&De acord" or "Re&nunta".
    void whenEditorShows(bool accept)
    {
        // Call this before the click that opens the window. That click does not return until the
        // window is answered, so the answer has to be waiting in the event queue and runs inside
        // the window's own loop.
        QTimer::singleShot(0, fisa.get(), [this, accept] { answerEditor(accept); });
    }
    void answerEditor(bool accept)
    {
        // Other windows or work may come before the editor, so this looks again every 10 ms until
        // it is visible. With fisa as the timer's context, a pending look is dropped when the
        // window is destroyed.
        if (!fisa->isVisible()) {
            QTimer::singleShot(10, fisa.get(), [this, accept] { answerEditor(accept); });
            return;
        }
        // Read before the click, while the document is still in the open window.
        editorText = fisa->fisa->toPlainText();
        (accept ? fisa->JvXPButton1 : fisa->JvXPButton2)->click();
    }

    // The first value of the query as text. A NULL gives an empty string, so a query that must
    // tell NULL from empty text has to do it in its SQL.
    QString cell(const char *sql, const QVariantList &params = {})
    {
        return db().scalar(QString::fromLatin1(sql), params).toString();
    }

    // The printed pages are kept in out, apart from the program folder the windows work with.
    QTemporaryDir program, out;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<Textra_dm> extra;
    zv::ui::ScriptedMessageBoxes boxes;
    std::unique_ptr<zv::ui::ScopedMessageBoxes> scoped;
    std::unique_ptr<TfFisa> fisa;
    std::unique_ptr<DocumentPrinter> printer;
    QStringList printed;
    QString editorText;
    qlonglong albu = 0, barbu = 0;
};

} // namespace

// Follows one window through adding, saving, cancelling, changing, closing and deleting. The steps
// depend on each other: the row counts and the prefilled values come from the saves before them.
TEST_F(DocumentForms, DecisionsAreKeptThroughTheFrameAndTheRememberedDecisionPrefillsTheNext)
{
    TfPersonalDecizii form(*dm, *printer);
    form.show();
    QApplication::processEvents();
    EXPECT_FALSE(form.modEditare());
    EXPECT_FALSE(form.panel->isVisible());
    EXPECT_EQ(dm->qDecizii.recordCount(), 0);

    // Add: edit mode, the grids and the bar disabled; technical unemployment 1st to 10th
    form.j_adaugaClick();
    ASSERT_TRUE(form.modEditare());
    EXPECT_FALSE(form.dbg->isEnabled());
    EXPECT_FALSE(form.dbg_decizii->isEnabled());
    EXPECT_FALSE(form.panel_butoane->isEnabled());
    EXPECT_TRUE(form.panel->isVisible());
    // The test writes into the dataset the window edits, as the window's bound fields would.
    dm->tDecizii[QStringLiteral("nr")].setValue(QStringLiteral("1"));
    dm->tDecizii[QStringLiteral("tip")].setValue(QStringLiteral("Somaj tehnic"));
    dm->tDecizii[QStringLiteral("nr_dc")].setValue(QStringLiteral("12"));
    dm->tDecizii[QStringLiteral("data_dc")].setValue(QDate(2010, 2, 26));
    dm->tDecizii[QStringLiteral("activitate_suspendata")].setValue(QStringLiteral("productie"));
    dm->tDecizii[QStringLiteral("dela")].setValue(QDate(2010, 3, 1));
    dm->tDecizii[QStringLiteral("panala")].setValue(QDate(2010, 3, 10));
    // Stands for the clerk entering the day-count field. It is still empty, so the count is worked
    // out from the dates: 10 - 1 + 1 = 10 days for 1 to 10 March.
    form.DBEdit7Enter();
    EXPECT_EQ(dm->tDecizii[QStringLiteral("nr_zile")].asInteger(), 10) << "both end days count";
    dm->tDecizii[QStringLiteral("nr_zile")].setValue(4);
    form.DBEdit7Enter();
    EXPECT_EQ(dm->tDecizii[QStringLiteral("nr_zile")].asInteger(), 4) << "a day count already typed stays";
    form.j1Click();
    EXPECT_FALSE(form.modEditare());
    EXPECT_EQ(dm->qDecizii.recordCount(), 1);
    EXPECT_EQ(cell("select tip from zovirav0001.personal_decizii"), QStringLiteral("Somaj tehnic"));
    // Saving is what fills ultim, from which the next added decision takes its company decision.
    EXPECT_EQ(form.ultim.nrDc, QStringLiteral("12"));

    // the next decision, for another employee, starts with the same company decision
    ASSERT_TRUE(dm->tPersonal.locate(QStringLiteral("id"), barbu));
    // The list belongs to the current employee, so it is read again after moving to BARBU.
    form.reopenList();
    form.j_adaugaClick();
    EXPECT_EQ(dm->tDecizii[QStringLiteral("nr_dc")].asString(), QStringLiteral("12"));
    EXPECT_EQ(dm->tDecizii[QStringLiteral("data_dc")].asDate(), QDate(2010, 2, 26));
    EXPECT_EQ(dm->tDecizii[QStringLiteral("activitate_suspendata")].asString(), QStringLiteral("productie"));
    EXPECT_EQ(dm->tDecizii[QStringLiteral("idpers")].asLargeInt(), barbu);
    // a termination saved with those values keeps none of them, and the next starts empty
    dm->tDecizii[QStringLiteral("tip")].setValue(QStringLiteral("Incetare"));
    // nr_dc, data_dc and activitate_suspendata still hold the prefilled values here; it is the
    // saving of an "Incetare" that has to drop them.
    dm->tDecizii[QStringLiteral("dela")].setValue(QDate(2010, 3, 31));
    form.j1Click();
    // The coalesces turn NULL into empty text, so either passes. The date is compared with today:
    // the prefilled 26 February 2010 must have been replaced, and a NULL date would make the whole
    // result NULL and fail the comparison.
    EXPECT_EQ(cell("select coalesce(nr_dc, '') || '|' || coalesce(activitate_suspendata, '') || '|' || (data_dc = current_date)"
                   " from zovirav0001.personal_decizii where idpers = $1", {barbu}),
              QStringLiteral("||true"));
    form.j_adaugaClick();
    // A field not prefilled may be NULL or empty text; both mean that nothing was remembered.
    EXPECT_TRUE(dm->tDecizii[QStringLiteral("nr_dc")].isNull() || dm->tDecizii[QStringLiteral("nr_dc")].asString().isEmpty());
    form.j2Click();
    EXPECT_FALSE(form.modEditare());
    // The two rows are ALBU's technical unemployment and BARBU's termination.
    EXPECT_EQ(cell("select count(*) from zovirav0001.personal_decizii"), QStringLiteral("2")) << "Cancel writes nothing";

    // a kind typed by hand picks the first page; "Incetare" its own
    form.combo->setCurrentText(QStringLiteral("Incetare"));
    // Setting the text from code is not a choice by the user, so the handler is called directly.
    form.comboClick();
    EXPECT_EQ(form.pg->currentIndex(), 2);
    form.combo->setCurrentText(QStringLiteral("Detasare"));
    form.comboClick();
    // The page was 2 just before, so 0 shows that the unlisted kind really moved it back.
    EXPECT_EQ(form.pg->currentIndex(), 0);

    // Modify, then the window closed from its title bar with the row in hand: the row is cancelled
    form.j_modificaClick();
    ASSERT_TRUE(form.modEditare());
    dm->tDecizii[QStringLiteral("nr")].setValue(QStringLiteral("99"));
    // A closed dialog is a rejected one. BARBU's row was saved without a number, so the query must
    // still give NULL, read by cell() as an empty string, and not "99".
    form.reject();
    EXPECT_EQ(cell("select nr from zovirav0001.personal_decizii where idpers = $1", {barbu}), QString());
    EXPECT_NE(dm->tDecizii.state(), zv::data::DataSetState::Edit);

    // Delete asks first: Cancel keeps the row, OK deletes it
    form.show();
    // The window was hidden by reject(), so it is shown again and given time to settle before the
    // list is reopened on BARBU.
    QApplication::processEvents();
    ASSERT_TRUE(dm->tPersonal.locate(QStringLiteral("id"), barbu));
    form.reopenList();
    // The answer is queued before the click, because the question is asked and answered inside
    // j_stergeClick().
    boxes.answer(zv::ui::Answer::Cancel);
    form.j_stergeClick();
    EXPECT_EQ(cell("select count(*) from zovirav0001.personal_decizii"), QStringLiteral("2"));
    boxes.answer(zv::ui::Answer::Ok);
    form.j_stergeClick();
    EXPECT_EQ(cell("select count(*) from zovirav0001.personal_decizii"), QStringLiteral("1"));
    EXPECT_TRUE(boxes.texts().join(QLatin1Char('|')).contains(QStringLiteral("Doriti stergerea inregistrarii curente?")));

    // showing the form again forgets the remembered decision
    form.hide();
    form.show();
    QApplication::processEvents();
    EXPECT_TRUE(form.ultim.nrDc.isEmpty());
}

// The decision is inserted by SQL before the window is made, so the list finds it on opening. The
// same row is listed twice, first given up in the editor and then accepted.
TEST_F(DocumentForms, ListingADecisionOpensTheFilledTextAndPrintsItUnderTheHeader)
{
    db().exec(QStringLiteral("insert into zovirav0001.personal_decizii (idpers, nr, data, tip, nr_dc, data_dc, "
                             "activitate_suspendata, dela, panala, nr_zile) values ($1, '7', '2010-03-01', 'Somaj tehnic', "
                             "'12', '2010-02-26', 'productie', '2010-03-01', '2010-03-10', 10)"),
              {albu});
    TfPersonalDecizii form(*dm, *printer);
    form.show();
    QApplication::processEvents();
    ASSERT_EQ(dm->qDecizii.recordCount(), 1);

    // cancelled in the editor: the filled file stays, nothing prints
    whenEditorShows(false);
    // Returns only after answerEditor() has clicked, so editorText and printed can be checked at
    // once.
    form.j_listareClick();
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_TRUE(editorText.contains(QStringLiteral("ALBU ION"))) << editorText.toStdString();
    EXPECT_EQ(editorText.count(QStringLiteral("IONESCU ANA")), 3) << "the director at each place";
    // The name of the filled file remains known even though the printing was given up.
    EXPECT_EQ(QFileInfo(printer->lastOutput()).fileName(), QStringLiteral("raport.rtf"));

    // accepted: the page prints the document under the company header
    whenEditorShows(true);
    form.j_listareClick();
    // One entry after two listings: the cancelled one added nothing.
    ASSERT_EQ(printed.size(), 1);
    // The first four come from the company's row, the rest from the employee and the decision. The
    // stored 2010-03-01 and 2010-03-10 must appear as 01.03.2010 - 10.03.2010, and nr_zile as "10
    // zile".
    for (const char *text : {"ALFA", "Str.Lunga, Nr. 3", "J22/1/2000", "1234567", "ALBU ION", "DECIZIA NR. 7", "10 zile",
                             "01.03.2010 - 10.03.2010"})
        EXPECT_TRUE(printed[0].contains(QString::fromLatin1(text))) << text << "\n" << printed[0].toStdString();
}

// Saves an amendment through the window and reads its printed text. The fields that are not set
// here matter too: the other changes are left empty and must print as a dash.
TEST_F(DocumentForms, AnAmendmentIsSavedAndPrintsInThreeCopies)
{
    TfActe_aditionale form(*dm, *printer);
    form.show();
    QApplication::processEvents();
    form.j_adaugaClick();
    ASSERT_TRUE(form.modEditare());
    dm->tActe_aditionale[QStringLiteral("data")].setValue(QDate(2010, 3, 1));
    dm->tActe_aditionale[QStringLiteral("dela")].setValue(QDate(2010, 4, 1));
    // The new salary is above the old one, 2500 against 2000, and the text must accordingly say
    // "majoreaza".
    dm->tActe_aditionale[QStringLiteral("salariuvechi")].setValue(2000);
    dm->tActe_aditionale[QStringLiteral("salariunou")].setValue(2500);
    form.j1Click();
    ASSERT_EQ(dm->qActe_aditionale.recordCount(), 1);
    whenEditorShows(true);
    form.j_listareClick();
    // The printer is called once; the three copies are checked through the words "trei exemplare"
    // in the text.
    ASSERT_EQ(printed.size(), 1);
    // pdftotext breaks lines where the page does. Folding all white space into single blanks lets
    // a phrase be found even when it runs over two lines.
    const QString page = printed[0].simplified();
    for (const char *text : {"ALBU ION", "majoreaza", "2000", "2500", "trei exemplare", "Conform prevederilor Legii 53/2003",
                             "Alte modificari: - ."})
        EXPECT_TRUE(page.contains(QString::fromLatin1(text))) << text << "\n" << page.toStdString();
}

// Goes through three attempts on the same form: refused by a check, refused for its input, and
// filled but given up in the editor. Only the last may leave a file.
TEST_F(DocumentForms, CertificatesThatCannotBeMadeSayWhyAndWriteNothing)
{
    TfZileCM zile;
    // The certificates window asks for days and dates through zile, so the test fills that
    // window's fields beforehand and accepts it from a timer.
    TfAdeverinte form(*dm, *printer, zile);
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Listare adeverinte"));
    form.SeteazaModSalariat(true);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Adeverinta pentru : ALBU ION"));
    const QString output = QDir(workFolder()).filePath(QString::fromLatin1(certificateOutput));
    // The output has a fixed name in the work folder, so a file left by an earlier run would spoil
    // the checks that none was written.
    QFile::remove(output);

    // no pay row in the open month: the first check's message, the form closes, no file
    form.venit->setChecked(true);
    // SetUp writes no pay row for ALBU, which is what this check stumbles on. The click returns
    // false, and as the form has closed itself, it must be shown again for the next attempt.
    EXPECT_FALSE(form.b1Click());
    EXPECT_EQ(boxes.texts().join(QLatin1Char('|')), QStringLiteral("Nu are ore pe zi lucrate introduse!!!"));
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(QFile::exists(output));

    // a day count that is not a whole number
    boxes.clear();
    form.show();
    QApplication::processEvents();
    form.co->setChecked(true);
    zile.co->setText(QStringLiteral("5,5"));
    // Queued before b1Click(), which opens zile and waits for it; without the timer the test would
    // hang there.
    QTimer::singleShot(0, &zile, [&zile] { zile.accept(); });
    EXPECT_FALSE(form.b1Click());
    EXPECT_TRUE(boxes.texts().join(QLatin1Char('|')).contains(QStringLiteral("nu este un numar intreg")));
    EXPECT_FALSE(QFile::exists(output));

    // a whole number and a date: the leave request opens with its remaining days (21 - 0 - 5)
    boxes.clear();
    zile.co->setText(QStringLiteral("5"));
    zile.data->setText(QStringLiteral("03/05/2010"));
    // Two windows open one after the other inside the next click, so both answers are queued
    // first. The editor's answer keeps looking until its window shows, which is after zile is
    // accepted.
    QTimer::singleShot(0, &zile, [&zile] { zile.accept(); });
    whenEditorShows(false);
    EXPECT_FALSE(form.b1Click()) << "cancelled in the editor: nothing printed";
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
    // The text must carry the worked-out remainder: 21 - 0 - 5 = 16.
    EXPECT_TRUE(editorText.contains(QStringLiteral("raman de efectuat 16 zile"))) << editorText.toStdString();
    // The file is written before the editor opens, so it exists although b1Click() returned false:
    // the result tells of printing, not of writing.
    EXPECT_TRUE(QFile::exists(output));
}

TEST_F(DocumentForms, TheWindowsFitTheClerksScreen)
{
    TfZileCM zile;
    TfAdeverinte certificates(*dm, *printer, zile);
    TfPersonalDecizii decisions(*dm, *printer);
    TfActe_aditionale amendments(*dm, *printer);
    // The list's type is written out because the pointers are to different classes and would not
    // deduce to one. Each window is hidden before the next shows, and an empty list of problems
    // means that it fits.
    for (QWidget *w : std::initializer_list<QWidget *>{&zile, &certificates, &decisions, &amendments, fisa.get()}) {
        w->show();
        QApplication::processEvents();
        EXPECT_EQ(zv::test::formFitProblems(w), QStringList{}) << w->objectName().toStdString();
        w->hide();
    }
    // the rich-text window fills the work area
    fisa->show();
    QApplication::processEvents();
    // The available geometry leaves out what the desktop reserves, such as a task bar, so it can
    // be smaller than the screen.
    EXPECT_EQ(fisa->geometry(), fisa->screen()->availableGeometry());
    fisa->hide();
}

// A decision's and an amendment's dates are typed as clerks write dates and saved as those days.
TEST_F(DocumentForms, TheDatesOfADecisionAndOfAnAmendmentAreTypedAsClerksWriteThem)
{
    // Types through key events, so the field's own handling of dates takes part, which setting the
    // text would bypass. The named widget may be the line edit itself or only contain one. An
    // ASSERT here leaves the lambda and not the test.
    const auto type = [](QWidget *field, const char *text) {
        ASSERT_TRUE(field);
        auto *e = qobject_cast<QLineEdit *>(field);
        if (!e)
            e = field->findChild<QLineEdit *>();
        ASSERT_TRUE(e);
        e->setFocus();
        // With the old text selected, the first key replaces it, so a field can be typed into
        // again after a refusal.
        e->selectAll();
        QTest::keyClicks(e, QString::fromLatin1(text));
    };
    {
        // The block ends this window before the next one opens over the same data modules.
        TfPersonalDecizii form(*dm, *printer);
        form.show();
        QApplication::processEvents();
        form.j_adaugaClick();
        ASSERT_TRUE(form.modEditare());
        dm->tDecizii[QStringLiteral("nr")].setValue(QStringLiteral("3"));
        dm->tDecizii[QStringLiteral("tip")].setValue(QStringLiteral("Somaj tehnic"));
        type(form.findChild<QWidget *>(QStringLiteral("DBEdit2")), "01.03.2010");
        // Day and month without leading zeros are accepted: 26.2.2010 is saved as 26.02.2010.
        type(form.findChild<QWidget *>(QStringLiteral("DBEdit4")), "26.2.2010");
        form.j1Click();
        EXPECT_FALSE(form.modEditare());
        EXPECT_EQ(cell("select concat(to_char(data, 'DD.MM.YYYY'), '/', to_char(data_dc, 'DD.MM.YYYY'))"
                       " from zovirav0001.personal_decizii"),
                  QStringLiteral("01.03.2010/26.02.2010"));
    }
    TfActe_aditionale form(*dm, *printer);
    form.show();
    QApplication::processEvents();
    form.j_adaugaClick();
    ASSERT_TRUE(form.modEditare());
    // Eight digits without separators are read as day, month and year: 01032010 is 1 March 2010.
    type(form.findChild<QWidget *>(QStringLiteral("numar")), "01032010");
    // a day that does not exist is told and saves nothing; the clerk corrects it
    type(form.findChild<QWidget *>(QStringLiteral("DBEdit1")), "31.04.2010");
    // April has 30 days. The refusal leaves the form in edit mode with the row in hand, so the
    // date alone has to be typed again and the number date already entered is kept for the second
    // save.
    form.j1Click();
    EXPECT_TRUE(form.modEditare());
    EXPECT_TRUE(boxes.texts().contains(zv::controls::DateEdit::invalidMessage(QStringLiteral("31.04.2010"))))
        << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(cell("select count(*) from zovirav0001.personal_acte_aditionale"), QStringLiteral("0"));
    type(form.findChild<QWidget *>(QStringLiteral("DBEdit1")), "01.04.2010");
    form.j1Click();
    EXPECT_FALSE(form.modEditare());
    EXPECT_EQ(cell("select concat(to_char(data, 'DD.MM.YYYY'), '/', to_char(dela, 'DD.MM.YYYY'))"
                   " from zovirav0001.personal_acte_aditionale"),
              QStringLiteral("01.03.2010/01.04.2010"));
}
