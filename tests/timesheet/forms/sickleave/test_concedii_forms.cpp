// The sick-leave certificate window offscreen over the data module of a test company.

#include "timesheetfixture.h"

#include <tfcertificatinitial.h>
#include <tfconcediimedicale.h>
#include <tfconcediirectificate.h>
#include <tfselcoduriboli.h>
#include <vextorgrid.h>
#include <dateedit.h>

#include <messageboxes.h>
#include <udm.h>
#include <uextra_dm.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using zv::widgets::LookDialog;

namespace {

// The tests fill in a sick-leave certificate as a clerk would and check the enabled inputs, the
// computed days and amounts, and the fields of the record behind the window. SetUp leaves a new
// certificate for May 2011 pending in tConcediiMedicale, and the window edits that same record
// without posting it, so tests set fields either through the widgets or directly in the dataset.
// `run` executes the checks inside the modal loop and returns the window's result. Pickers reached
// from its buttons are global pointers that a test has to create before the click and delete
// afterwards.
class CertificateWindow : public zv::test::DataModulesTest {
protected:
    void SetUp() override
    {
        DataModulesTest::SetUp();
        db().tryExec(schemaseed::coduriBoliText());
        // The codes are in the public schema, outside the test company, so rows from elsewhere are
        // removed and 201 is left as the only one.
        db().exec(QStringLiteral("delete from public.coduriboli"));
        db().exec(QStringLiteral("insert into public.coduriboli (id, cod, denumire, tip) values (1, '201', ' Infarct;', true)"));
        db().tryExec(QStringLiteral("create table public.sarbatori (id serial not null, data date, sarbatoare boolean)"));
        idpers = addEmployee(addSection(QStringLiteral("PRODUCTIE")), QStringLiteral("POPESCU"));
        openModules(5, 2011);
        zv::data::Table &c = dm->tConcediiMedicale;
        if (!c.isActive())
            c.open();
        // The append puts the dataset in the Insert state, which must last until the window is
        // shown: the defaults and the series below are written into this pending record.
        c.append();
        zv::timesheet::newCertificateDefaults(c, idpers, 5, 2011);
        c[QStringLiteral("serie")].setValue(QStringLiteral("AB"));
    }
    template <class F> int run(TfConcediiMedicale &w, F check)
    {
        // `done` is called only if the check left the window open; otherwise it would overwrite
        // the result the window gave when it closed itself.
        QTimer::singleShot(0, &w, [&w, check] {
            check();
            if (w.isVisible())
                w.done(LookDialog::mrCancel);
        });
        return w.exec();
    }

    qlonglong idpers = 0;
};

} // namespace

TEST_F(CertificateWindow, ASplitThatDoesNotAddUpKeepsTheWindowOpenOnTheEmployersDays)
{
    TfConcediiMedicale w(*dm);
    zv::data::Table &c = dm->tConcediiMedicale;
    const int result = run(w, [&] {
        EXPECT_TRUE(w.esteAfisata);
        EXPECT_TRUE(w.Label15->isVisible()) << "no contribution record: Stagiul de cotizare incomplet!!!";
        // it says what to type and where, and opens it
        EXPECT_TRUE(w.Label15->text().startsWith(QStringLiteral("Stagiul de cotizare incomplet!!!")));
        EXPECT_TRUE(w.Label15->text().contains(QStringLiteral("6 luni"))) << w.Label15->text().toStdString();
        EXPECT_TRUE(w.Label15->text().contains(QStringLiteral("\"Baza calcul concedii medicale\"")));
        int deschise = 0;
        // The label acts as a link: a click on it calls this function, so the test counts the
        // calls instead of opening the bases window.
        w.bazaCalcul = [&deschise] { ++deschise; };
        QTest::mouseClick(w.Label15, Qt::LeftButton);
        EXPECT_EQ(deschise, 1);
        EXPECT_FALSE(w.Label13->isVisible());
        EXPECT_FALSE(w.emc->isVisible());
        // The employer's and the fund's days must add up to nrzile. 3 + 3 = 6 against 5 keeps the
        // window open with the cursor in DBEdit3; 3 + 2 = 5 lets it close with mrOk.
        c[QStringLiteral("nrzile")].setValue(5);
        c[QStringLiteral("zilecmu")].setValue(3);
        c[QStringLiteral("zilecma")].setValue(3);
        w.Button1->click();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.focusWidget(), w.DBEdit3);
        EXPECT_TRUE(script.texts().isEmpty()) << "no message";
        c[QStringLiteral("zilecma")].setValue(2);
        w.Button1->click();
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(result, LookDialog::mrOk);
    EXPECT_FALSE(w.esteAfisata);
    EXPECT_EQ(c.state(), zv::data::DataSetState::Insert) << "the opener posts or cancels";
}

// The message of a new installation opens the bases; the months typed there give the average at
// once, which "Calcul concediu !" and the certificate then go by (not the 0 read before).
TEST_F(CertificateWindow, TheBasesTypedThroughTheMessageGiveTheAverageAndTheAmounts)
{
    TfConcediiMedicale w(*dm);
    zv::data::Table &c = dm->tConcediiMedicale;
    const int result = run(w, [&] {
        ASSERT_TRUE(w.Label15->isVisible());
        // six months of 1,500 lei over 127 working days, as the clerk types them in the bases
        w.bazaCalcul = [this] {
            // The delete makes sure the employee ends with exactly one base row, whether or not
            // one was there before.
            db().exec(QStringLiteral("delete from %1 where idpers = $1").arg(t("bazacalcul")), {idpers});
            // The six months run from November 2010 to April 2011, just before the certificate's
            // May. Their bases add up to 6 x 1500 = 9000 and their days to 22 + 21 + 20 + 20 + 23
            // + 21 = 127, so the daily average is 9000 / 127 = 70.87.
            db().exec(QStringLiteral("insert into %1 (idpers, luna1, anul1, bazacm1, zc1, zl1, luna2, anul2, bazacm2, zc2, zl2,"
                                     " luna3, anul3, bazacm3, zc3, zl3, luna4, anul4, bazacm4, zc4, zl4, luna5, anul5, bazacm5,"
                                     " zc5, zl5, luna6, anul6, bazacm6, zc6, zl6) values ($1, 11, 2010, 1500, 22, 22,"
                                     " 12, 2010, 1500, 21, 21, 1, 2011, 1500, 20, 20, 2, 2011, 1500, 20, 20, 3, 2011, 1500,"
                                     " 23, 23, 4, 2011, 1500, 21, 21)").arg(t("bazacalcul")),
                      {idpers});
        };
        // The window reads the bases again once the callback returns: the message goes away and
        // the average appears without reopening the certificate.
        QTest::mouseClick(w.Label15, Qt::LeftButton);
        EXPECT_FALSE(w.Label15->isVisible());
        EXPECT_EQ(w.Label13->text(), QStringLiteral("Media zilnica curenta este: 70.87"));
        c[QStringLiteral("nrzile")].setValue(3);
        c[QStringLiteral("zilecmu")].setValue(3);
        w.j1->click();
        // 3 x 70.87 x 75 % = 159.46
        EXPECT_EQ(w.DBEdit9->text(), "159");
        w.Button1->click();
    });
    EXPECT_EQ(result, LookDialog::mrOk);
    // Accepting leaves the average in the record together with the two numbers it was made from,
    // the 9000 lei and the 127 days.
    EXPECT_EQ(c[QStringLiteral("medie")].asDecimal(), zv::timesheet::Decimal::fromString(u"70.87"));
    EXPECT_EQ(c[QStringLiteral("baza_calc")].asString(), "9000");
    EXPECT_EQ(c[QStringLiteral("zi_bz_calc")].asString(), "127");
}

TEST_F(CertificateWindow, TheCodeEnablesItsInputAndThePickerFillsIt)
{
    // The jx1 button opens the picker through this global pointer, so it must be set before the
    // click.
    fSelCoduriBoli = new TfSelCoduriBoli(*dm);
    TfConcediiMedicale w(*dm);
    zv::data::Table &c = dm->tConcediiMedicale;
    run(w, [&] {
        w.cb1->setFocus();
        // only a code of the list can be typed: a date typed by mistake stops at its first two digits
        const struct {
            const char *tastat, *ramas;
        } coduri[] = {{"12032012", "12"}, {"17", "1"}, {"00", "0"}, {"x5", ""}, {"16", "16"}};
        // Each key is accepted only while the text can still begin a code. "17" stops at "1", "00"
        // at "0", and "x5" leaves nothing, as no code begins with x or with 5; "16" passes whole.
        for (const auto &k : coduri) {
            w.cb1->lineEdit()->clear();
            // The text is typed key by key because setText in code is not held back by an input
            // validator.
            QTest::keyClicks(w.cb1->lineEdit(), QString::fromLatin1(k.tastat));
            EXPECT_EQ(w.cb1->lineEdit()->text(), QString::fromLatin1(k.ramas)) << k.tastat;
        }
        w.cb1->setCurrentText(QStringLiteral("02"));
        // The exit handler is called directly: setCurrentText changes the text but moves no focus,
        // so no exit would happen by itself.
        w.JvgShadow3ControlExit();
        EXPECT_TRUE(w.dbcb1->isEnabled());
        w.cb1->setCurrentText(QStringLiteral("01"));
        w.JvgShadow3ControlExit();
        EXPECT_TRUE(w.dbcb1->isEnabled()) << "once enabled, it stays";
        EXPECT_FALSE(w.jx1->isEnabled());
        w.cb1->setCurrentText(QStringLiteral("06"));
        w.JvgShadow3ControlExit();
        // Code 06 enables both the emergency code field and the button of its picker; under 01 the
        // button was still disabled.
        EXPECT_TRUE(w.jx1->isEnabled());
        EXPECT_TRUE(w.DBEdit14->isEnabled());
        // The picker is modal too, so its Enter is queued before the click that opens it. The list
        // holds the single code 201, which is therefore the one chosen.
        QTimer::singleShot(0, fSelCoduriBoli, [] { QTest::keyClick(fSelCoduriBoli->dbg, Qt::Key_Return); });
        w.jx1->click();
        EXPECT_EQ(c[QStringLiteral("codurgent")].asString(), "201");
        EXPECT_EQ(w.DBEdit14->text(), "201");
        // code 01 accepted empties the emergency code
        c[QStringLiteral("cod")].setValue(QStringLiteral("01"));
        // The emergency code 201 is still in the record at this point; it is the acceptance with
        // code 01 that empties it, not the change of the code itself.
        w.Button1->click();
        EXPECT_TRUE(c[QStringLiteral("codurgent")].asString().isEmpty());
    });
    // The picker is deleted only after `run` has returned, when no button can open it any more,
    // and the pointer is set to null so that nothing later finds a deleted window.
    delete fSelCoduriBoli;
    fSelCoduriBoli = nullptr;
}

TEST_F(CertificateWindow, CalculPricesTheDaysAndEscCancels)
{
    TfConcediiMedicale w(*dm);
    zv::data::Table &c = dm->tConcediiMedicale;
    const int result = run(w, [&] {
        // The average is set by hand, so the amount does not depend on stored bases: 10 x 100.005
        // x 0.75 = 750.04, shown in whole lei as 750.
        w.medii.medieZilnica = zv::timesheet::Decimal::fromString(u"100.005");
        c[QStringLiteral("nrzile")].setValue(10);
        c[QStringLiteral("zilecmu")].setValue(10);
        w.j1->click();
        EXPECT_EQ(w.DBEdit9->text(), "750");
        QTest::keyClick(w.DBEdit2, Qt::Key_Escape);
    });
    EXPECT_EQ(result, LookDialog::mrCancel);
}

TEST_F(CertificateWindow, AContinuationTakesItsInitialCertificatesAverage)
{
    // Two initial certificates of earlier months with different averages, 87.125 and 90, so the
    // value taken over shows which one was chosen. The third decimal of the first is what
    // separates the rounded average from the exact one.
    db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, serie, numar, initial, medie, baza_calc, zi_bz_calc) values "
                             "($1, 3, 2011, 'AA', '1', true, 87.125, 2600, 30), ($1, 4, 2011, 'BB', '2', true, 90, 2700, 31)")
                  .arg(t("concediimedicale")), {idpers});
    // The jb button opens this window through the global pointer, so it exists before the
    // certificate window is run.
    fCertificatInitial = new TfCertificatInitial(*dm);
    TfConcediiMedicale w(*dm);
    zv::data::Table &c = dm->tConcediiMedicale;
    run(w, [&] {
        w.icb->setChecked(false);
        c[QStringLiteral("initial")].setValue(false);
        // The button for picking the initial certificate is enabled once the certificate is no
        // longer an initial one itself.
        EXPECT_TRUE(w.jb->isEnabled());
        QTimer::singleShot(0, fCertificatInitial, [&] {
            EXPECT_EQ(fCertificatInitial->qManevra.recordCount(), 2) << "the employee's initial certificates";
            fCertificatInitial->qManevra.locate(QStringLiteral("serie"), QStringLiteral("BB"));
            // BB is chosen first and then AA, without closing in between: a later choice has to
            // replace everything the earlier one set.
            fCertificatInitial->b2Click();
            fCertificatInitial->qManevra.locate(QStringLiteral("serie"), QStringLiteral("AA"));
            fCertificatInitial->b2Click();
            fCertificatInitial->done(LookDialog::mrOk);
        });
        w.jb->click();
        EXPECT_EQ(c[QStringLiteral("seriei")].asString(), "AA") << "the second choice";
        // The record keeps the average at two decimals, 87.13, while medieInitiala holds the exact
        // 87.125 for the computation.
        EXPECT_EQ(c[QStringLiteral("medie")].asDecimal(), zv::timesheet::Decimal::fromString(u"87.13"));
        EXPECT_EQ(c[QStringLiteral("baza_calc")].asInteger(), 2600);
        EXPECT_EQ(w.medieInitiala, zv::timesheet::Decimal::fromString(u"87.125"));
        // the amounts use the unrounded average: 13 x 87.125 x 0.75 = 849.47 (87.13 would give 850)
        c[QStringLiteral("nrzile")].setValue(13);
        // All 13 days go to zilecma, so the whole amount lands in sumacma and the split still adds
        // up to nrzile.
        c[QStringLiteral("zilecma")].setValue(13);
        w.j1->click();
        EXPECT_EQ(c[QStringLiteral("sumacma")].asInteger(), 849);
    });
    delete fCertificatInitial;
    fCertificatInitial = nullptr;
}

TEST_F(CertificateWindow, TheCorrectionMarksOfTheListedCertificatesAreStoredByKey)
{
    const QString table = t("concediimedicale");
    // The three rows cover the cases: one unmarked with a null type, one already marked with type
    // S, and one with dinaltaluna set, which must stay out of the list.
    const qlonglong a = db().scalar(QStringLiteral("insert into %1 (idpers, luna, anul, serie, numar, rectificare, tipm) values "
                                                   "($1, 5, 2011, 'AA', '1', false, null) returning id").arg(table), {idpers}).toLongLong();
    const qlonglong b = db().scalar(QStringLiteral("insert into %1 (idpers, luna, anul, serie, numar, rectificare, tipm) values "
                                                   "($1, 5, 2011, 'BB', '2', true, 'S') returning id").arg(table), {idpers}).toLongLong();
    const qlonglong other = db().scalar(QStringLiteral("insert into %1 (idpers, luna, anul, serie, numar, rectificare, dinaltaluna) "
                                                       "values ($1, 5, 2011, 'CC', '3', false, true) returning id").arg(table), {idpers}).toLongLong();
    zv::data::Query &q = extra_dm->qConcediiMedicale;
    // The query is closed before its parameter is set, so that the next open runs it for this
    // employee.
    q.close();
    q.paramByName(QStringLiteral("idpers")).setValue(idpers);
    q.open();
    TfConcediiRectificate w(q, [] { return dm->company(); });
    QTimer::singleShot(0, &w, [&] {
        // The count is asserted before any cell is touched, because the lines below address the
        // two rows as rowA and 1 - rowA.
        ASSERT_EQ(w.DBGrid1->rowCount(), 2) << "the certificates of the month, not those carried from another";
        // The order of the rows is not taken for granted; the series in column 0 tells which row
        // is which certificate.
        int rowA = w.DBGrid1->item(0, 0)->text() == u"AA" ? 0 : 1;
        EXPECT_EQ(w.DBGrid1->item(1 - rowA, 2)->checkState(), Qt::Checked);
        EXPECT_FALSE(w.DBGrid1->item(rowA, 0)->flags() & Qt::ItemIsEditable) << "the series is read-only";
        w.DBGrid1->item(rowA, 2)->setCheckState(Qt::Checked);
        // Column 2 carries the correction mark as a check box and column 3 the type as a combo box
        // set into the cell, so the type is reached through cellWidget and not through an item.
        qobject_cast<QComboBox *>(w.DBGrid1->cellWidget(rowA, 3))->setCurrentText(QStringLiteral("M"));
        w.DBGrid1->item(1 - rowA, 2)->setCheckState(Qt::Unchecked);
        w.j1->click();
    });
    EXPECT_EQ(w.exec(), LookDialog::mrOk);
    q.close();
    const auto marks = [&](qlonglong id) {
        // The marks are read from the table by id, past the closed query. A null type is shown as
        // '-', and booleans come back as t or f.
        return db().exec(QStringLiteral("select rectificare, coalesce(tipm, '-') from %1 where id = $1").arg(table), {id});
    };
    EXPECT_EQ(marks(a).text(0, 0), "t");
    EXPECT_EQ(marks(a).text(0, 1), "M");
    EXPECT_EQ(marks(b).text(0, 0), "f");
    // Clearing the mark of BB leaves its type alone: only what was changed in a row differs
    // afterwards.
    EXPECT_EQ(marks(b).text(0, 1), "S");
    EXPECT_EQ(marks(other).text(0, 0), "f") << "an unlisted certificate keeps its marks";
}

TEST_F(CertificateWindow, DatesAreTypedFromTheMonthsFirstDayAndGiveTheDaysAtOnce)
{
    TfConcediiMedicale w(*dm);
    zv::data::Table &c = dm->tConcediiMedicale;
    run(w, [&] {
        // a new certificate starts on the month's first day, shown dd.mm.yyyy
        for (zv::controls::DateEdit *d : {w.data1, w.JvDBDateTimePicker2, w.JvDBDateTimePicker1})
            EXPECT_EQ(d->lineEdit()->text(), "01.05.2011");
        // Three ways of typing a date, each with the form it must take: single digits with dots,
        // eight digits with no separators, and a two-digit year with slashes. Each row also names
        // the record field behind the widget.
        const struct {
            zv::controls::DateEdit *field;
            const char *typed, *shown, *column;
        } typed[] = {{w.data1, "2.5.2011", "02.05.2011", "dela"},
                     {w.JvDBDateTimePicker2, "06052011", "06.05.2011", "panala"},
                     {w.JvDBDateTimePicker1, "02/05/11", "02.05.2011", "data_acord"}};
        // Inside the loop `t` is the table row and hides the fixture's t(), which gives table
        // names.
        for (const auto &t : typed) {
            t.field->lineEdit()->setFocus();
            t.field->lineEdit()->selectAll();
            QTest::keyClicks(t.field->lineEdit(), t.typed);
            // Return ends the typing: the field then shows the full dd.mm.yyyy form, and the
            // record must hold the same date.
            QTest::keyClick(t.field->lineEdit(), Qt::Key_Return);
            EXPECT_EQ(t.field->lineEdit()->text(), t.shown) << t.typed;
            EXPECT_EQ(c[QLatin1String(t.column)].asDate().toString("dd.MM.yyyy"), t.shown) << t.column;
        }
        // Monday 2 to Friday 6 May 2011: five working days, shown before the field is left
        EXPECT_EQ(w.DBEdit4->text(), "5");
    });
}

// The date granted of a new certificate follows its start when it is earlier (the month's first
// day it opened with): the authority refuses an initial certificate granted before its first day.
// A date granted typed later stays, and so does one after a start typed again.
TEST_F(CertificateWindow, ANewCertificateIsGrantedNoEarlierThanItsStart)
{
    TfConcediiMedicale w(*dm);
    zv::data::Table &c = dm->tConcediiMedicale;
    run(w, [&] {
        // The old text is selected first so that the typed date replaces it, and Return commits it
        // without leaving the field.
        const auto type = [](zv::controls::DateEdit *d, const char *text) {
            d->lineEdit()->setFocus();
            d->lineEdit()->selectAll();
            QTest::keyClicks(d->lineEdit(), text);
            QTest::keyClick(d->lineEdit(), Qt::Key_Return);
        };
        // This reads the record and not the widget, so a date changed by the window itself is seen
        // as it would be stored.
        const auto granted = [&] { return c[QStringLiteral("data_acord")].asDate().toString("dd.MM.yyyy"); };
        type(w.data1, "12.05.2011");
        // The record opened with 01.05, earlier than the new start, so it moves to the 12th; the
        // next line checks that the field on screen moved with it.
        EXPECT_EQ(granted(), "12.05.2011");
        EXPECT_EQ(w.JvDBDateTimePicker1->lineEdit()->text(), "12.05.2011");
        type(w.JvDBDateTimePicker1, "13.05.2011");
        // The start goes back to the 11th while the date granted is the 13th. It is already later
        // than the start, so it must not be pulled back.
        type(w.data1, "11.05.2011");
        EXPECT_EQ(granted(), "13.05.2011");
        // a continuation keeps the date it was given
        c[QStringLiteral("initial")].setValue(false);
        // The start of the 16th is now later than the 13th, which would move the date of an
        // initial certificate; with `initial` false it stays.
        type(w.data1, "16.05.2011");
        EXPECT_EQ(granted(), "13.05.2011");
    });
}
