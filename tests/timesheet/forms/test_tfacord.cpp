/*
 * Drives the piecework window, its hours dialog, its operation picker and its period report
 * against the tables of a test company, then compares stored rows, dialog results and report text.
 * SetUp() leaves two employees and two priced operations; make() opens the datasets and builds the
 * window, and show() runs the checks while that window is modal. Most results are read back by SQL
 * through db(), so they prove what was stored and not just what a dataset holds. Rows written by
 * SQL go in before make(), or are followed by a refresh() of the dataset that has to see them.
 */
#include <outsidereaders.h>
#include "employeewindowfixture.h"

#include <tfacord.h>
#include <tforeavans.h>
#include <tfselacord.h>

#include <deschiderepontaj.h>
#include <procentrealizari.h>

#include <dateedit.h>
#include <exporter.h>

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <vextorgrid.h>

using namespace zv::timesheet;

namespace {

class TfAcordTest : public zv::test::TimesheetTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first: employee(), db() and t() belong to it, and the rows
        // added below go into its tables.
        TimesheetTest::SetUp();
        pop = employee(QStringLiteral("POP"));
        ion = employee(QStringLiteral("ION"));
        taiere = addOperation(QStringLiteral("TAIERE"), "2.50");
        coasere = addOperation(QStringLiteral("COASERE"), "1.25");
    }

    void TearDown() override
    {
        // The window was built on the base fixture's dm, so it is destroyed while dm is still
        // there, before the base class tears down.
        form.reset();
        TimesheetTest::TearDown();
    }

    // The price travels as text, so the server parses "2.50" itself and no double comes in
    // between. The returned id is what addRow() and pickerAnswers() expect as the operation.
    qlonglong addOperation(const QString &name, const char *price)
    {
        return db().scalar(QStringLiteral("insert into %1 (denumire, valoare) values ($1, $2) returning id").arg(t("operatii")),
                           {name, QString::fromLatin1(price)})
            .toLongLong();
    }
    // Writes straight to the table, past the window and its check of the day. Two calls with the
    // same arguments give two rows, which the tests of identical rows and of the statement rely
    // on.
    void addRow(qlonglong idpers, qlonglong op, int luna, int anul, int ziua, const char *bucati)
    {
        db().exec(QStringLiteral("insert into %1 (idpers, idoperatie, luna, anul, ziua, bucati) values ($1, $2, $3, $4, $5, $6)")
                      .arg(t("acord")),
                  {idpers, op, luna, anul, ziua, QString::fromLatin1(bucati)});
    }
    // Counts the employee's rows of every month and year, so a test that compares it with a fixed
    // number must know all the rows it added for that employee.
    qlonglong rows(qlonglong idpers)
    {
        return count(QStringLiteral("select count(*) from %1 where idpers = $1").arg(t("acord")), {idpers});
    }

    // Builds the window on opened datasets and a filtered employee list. A test that needs another
    // month sets dm->luna and dm->anul beforehand. The fixture keeps ownership, so the reference
    // is good only until the next make() or TearDown().
    TfAcord &make()
    {
        open();
        // The casts give the braced list one element type, as the members may be of different
        // dataset classes. A dataset that open() has already activated is left as it is.
        for (zv::data::DataSet *ds : {static_cast<zv::data::DataSet *>(&dm->tAcord), static_cast<zv::data::DataSet *>(&dm->tOperatii),
                                      static_cast<zv::data::DataSet *>(&dm->tSalarizare)})
            if (!ds->isActive())
                ds->open();
        // With the filter on, first(), next() and eof() walk only the employees of `section`, and
        // those are the rows the percentage tests count by position.
        dm->tPersonal.setFilter(QStringLiteral("idsectie = '%1'").arg(section));
        dm->tPersonal.setFiltered(true);
        form = std::make_unique<TfAcord>(*dm);
        return *form;
    }

    // Shows the window, runs `check` with the grid on `idpers`, closes it.
    void show(qlonglong idpers, std::function<void()> check)
    {
        // The callback is registered before execBrowsing() because that call returns only once the
        // window is closed. It captures by value, as it runs later than this line.
        whenModal(form.get(), [this, idpers, check] {
            // A failed ASSERT leaves only this lambda: `check` is skipped and the test function
            // itself carries on after show().
            ASSERT_TRUE(dm->tPersonal.locate(QStringLiteral("id"), idpers));
            check();
        });
        form->execBrowsing();
    }

    // The picker, when shown, takes `op` and `bucati` and closes with OK.
    void pickerAnswers(qlonglong op, const char *bucati)
    {
        // The zero timer fires when an event loop next runs, which is the picker's own once a
        // button has opened it. So this is called just before the click, and once for each picker
        // expected.
        QTimer::singleShot(0, form->fSelOperatie, [this, op, bucati] {
            dm->tAcord["idoperatie"].setValue(op);
            dm->tAcord["bucati"].setValue(QString::fromLatin1(bucati));
            form->fSelOperatie->done(zv::widgets::LookDialog::mrOk);
        });
    }

    QString pdfText(zv::report::Report &r, const QString &name)
    {
        r.prepare();
        const QString pdf = dir.filePath(name + ".pdf");
        // EXPECT is used since the ASSERT macros need a function returning void. After a failed
        // export the text is still read and returned.
        EXPECT_EQ(zv::report::exportPdf(r, pdf), zv::report::ExportResult::Success);
        const QString root = qEnvironmentVariable("ZOVIRAV_TEST_OUTPUT");
        if (!root.isEmpty()) {
            QDir(root).mkpath(QStringLiteral("Timesheet"));
            const QString target = QDir(root).filePath(QStringLiteral("Timesheet/") + QFileInfo(pdf).fileName());
            // QFile::copy() does not overwrite, so a PDF left by an earlier run would otherwise
            // stay in place of the new one.
            QFile::remove(target);
            QFile::copy(pdf, target);
        }
        return zv::test::pdfText(pdf);
    }

    std::unique_ptr<TfAcord> form;
    qlonglong pop = 0, ion = 0, taiere = 0, coasere = 0;
};

TEST_F(TfAcordTest, TheAdvanceHoursDialogInBothModes)
{
    // One dialog object serves both modes and four showings, so finding "0" in the second pass
    // also proves that the 120 typed in the first does not survive. The mode is set before exec(),
    // and the caption is checked once the dialog is up.
    TfOreAvans d;
    for (bool percentage : {true, false}) {
        d.procentRealizari = percentage;
        int result = -1;
        QTimer::singleShot(0, &d, [&] {
            EXPECT_EQ(d.Label1->text(), percentage ? QStringLiteral("Procent realizari") : QStringLiteral("Ore avans"));
            EXPECT_EQ(d.Edit1->text(), QStringLiteral("0"));
            EXPECT_EQ(d.focusWidget(), d.Edit1);
            d.Edit1->setText(QStringLiteral("12,5"));
            QTest::keyClick(d.Edit1, Qt::Key_Return);
            EXPECT_TRUE(d.isVisible());  // refused
            d.Edit1->setText(QStringLiteral("120"));
            QTest::keyClick(d.Edit1, Qt::Key_Return);
        });
        result = d.exec();
        EXPECT_EQ(result, zv::widgets::LookDialog::mrOk);
        EXPECT_EQ(d.valoare(), 120);
        QTimer::singleShot(0, &d, [&] { QTest::keyClick(d.Edit1, Qt::Key_Escape); });
        EXPECT_EQ(d.exec(), zv::widgets::LookDialog::mrCancel);
    }
    // One message per mode, both from "12,5"; the accepted 120 and the Escape add none.
    EXPECT_EQ(boxes.texts(), (QStringList{QStringLiteral("Valoare erontata !"), QStringLiteral("Valoare erontata !")}));
}

TEST_F(TfAcordTest, ThePercentageGivesTheRealisationsOfTheCheckedEmployees)
{
    db().exec(QStringLiteral("update %1 set zilelucratoare = 20").arg(t("parametri")));
    db().exec(QStringLiteral("update %1 set orelucrate = 160, tarifar = 2000").arg(t("salarizare")));
    // Gives ION amounts that no calculation here produces, so any write to the unchecked row would
    // show.
    db().exec(QStringLiteral("update %1 set sumaacord = 77, procrealizari = 5 where idpers = $1").arg(t("salarizare")), {ion});
    make();
    // the list is in the dataset's order: find POP's entry
    QList<bool> alesi;
    // Each entry of `alesi` answers for the employee at the same position, so the list must be
    // built under the same filter and order that aplicaProcent() walks. Only POP's entry is true.
    for (dm->tPersonal.first(); !dm->tPersonal.eof(); dm->tPersonal.next())
        alesi.append(dm->tPersonal["id"].asLargeInt() == pop);
    ASSERT_TRUE(form->aplicaProcent(120, alesi));
    // Reads the table and not the dataset. There is no condition on the month, so it counts on one
    // pay row per employee.
    const auto pay = [&](qlonglong idpers, const char *column) {
        return db().scalar(QStringLiteral("select %1::integer from %2 where idpers = $1").arg(QLatin1String(column), t("salarizare")),
                           {idpers})
            .toInt();
    };
    // 160 h x 2000 x 120 % / 8 / 20 working days = 2400.
    EXPECT_EQ(pay(pop, "sumaacord"), 2400);
    EXPECT_EQ(pay(pop, "procrealizari"), 120);
    EXPECT_EQ(pay(ion, "sumaacord"), 77);  // unchecked: unchanged
    EXPECT_EQ(pay(ion, "procrealizari"), 5);
    EXPECT_TRUE(dm->tPersonal.eof() || dm->tPersonal.recNo() == dm->tPersonal.recordCount());

    // without the month's parameters row: 21 working days (100 h x 1500 x 110 % / 8 / 21 = 982)
    db().exec(QStringLiteral("delete from %1").arg(t("parametri")));
    db().exec(QStringLiteral("update %1 set orelucrate = 100, tarifar = 1500 where idpers = $1").arg(t("salarizare")), {pop});
    // The rows were changed by SQL behind the datasets, so without both refreshes the calculation
    // would still see 20 days, 160 hours and 2000 lei.
    dm->tParametrii.refresh();
    dm->tSalarizare.refresh();
    ASSERT_TRUE(form->aplicaProcent(110, alesi));
    EXPECT_EQ(pay(pop, "sumaacord"), 982);

    // a month of 0 working days changes nothing
    db().exec(QStringLiteral("insert into %1 (luna, anul, zilelucratoare) values (1, 2011, 0)").arg(t("parametri")));
    dm->tParametrii.refresh();
    // The working days are a divisor in the formula, so 0 must be turned down before the division;
    // the 982 of the previous step has to remain.
    EXPECT_FALSE(form->aplicaProcent(120, alesi));
    EXPECT_EQ(pay(pop, "sumaacord"), 982);
}

TEST_F(TfAcordTest, ThePercentageWritesAllTheCheckedRowsOrNone)
{
    db().exec(QStringLiteral("update %1 set orelucrate = 160, tarifar = 2100, sumaacord = 77, procrealizari = 5").arg(t("salarizare")));
    db().exec(QStringLiteral("update %1 set orepezi = 8").arg(t("personal")));
    make();
    rules::deschideSalarizare(*dm);
    // The refusal is aimed at the last employee in dataset order, so the earlier rows have already
    // been through their update when the error comes. Only a rollback can then bring them back to
    // 77/5.
    dm->tPersonal.last();
    const qlonglong ultimul = dm->tPersonal["id"].asLargeInt();
    // Joins both columns into one text, such as "77/5", so a single comparison shows that amount
    // and percentage changed together or not at all.
    const auto pay = [&](qlonglong idpers) {
        return db().scalar(QStringLiteral("select sumaacord::integer || '/' || procrealizari::integer from %1 where idpers = $1").arg(t("salarizare")),
                           {idpers})
            .toString();
    };
    // the last checked row refused: the rows before it are not written either
    db().exec(QStringLiteral("create function zovirav0001.zv_refuza() returns trigger language plpgsql as $f$ begin"
                             " if new.idpers = %1 then raise exception 'refuzat'; end if; return new; end $f$;"
                             "create trigger refuza before update on %2 for each row execute function zovirav0001.zv_refuza()")
                  .arg(ultimul)
                  .arg(t("salarizare")));
    EXPECT_THROW(rules::aplicaProcentRealizari(*dm, {120, {true}}), zv::db::DbError);
    // The trigger goes before the function it depends on, and both go before the second attempt,
    // which has to succeed on the same rows.
    db().exec(QStringLiteral("drop trigger refuza on %1; drop function zovirav0001.zv_refuza()").arg(t("salarizare")));
    EXPECT_FALSE(dm->db.inTransaction());
    EXPECT_EQ(pay(pop), QStringLiteral("77/5"));
    EXPECT_EQ(pay(ion), QStringLiteral("77/5"));
    EXPECT_EQ(dm->tSalarizare.state(), zv::data::DataSetState::Browse);
    ASSERT_TRUE(dm->tSalarizare.locate(QStringLiteral("idpers"), pop));
    EXPECT_EQ(dm->tSalarizare["procrealizari"].asInteger(), 5); // the rows read again

    // both checked (the one answer stands for all): 160 h x 2100 x 120 % / 8 / 21 = 2400 each
    ASSERT_TRUE(rules::aplicaProcentRealizari(*dm, {120, {true}}));
    EXPECT_EQ(pay(pop), QStringLiteral("2400/120"));
    EXPECT_EQ(pay(ion), QStringLiteral("2400/120"));
    // The walk over the employees must put the cursor back where it was, here on the last one.
    EXPECT_EQ(dm->tPersonal["id"].asLargeInt(), ultimul);
    EXPECT_FALSE(rules::aplicaProcentRealizari(*dm, {130, {}})); // nobody asked about
    EXPECT_EQ(pay(pop), QStringLiteral("2400/120"));
}

TEST_F(TfAcordTest, OnlyTheDaysOfTheMonthAreAccepted)
{
    dm->luna = 2;
    dm->anul = 2012;  // a leap year
    make();
    show(pop, [&] {
        QTest::keyClick(form->dbg, Qt::Key_Return);
        EXPECT_TRUE(form->editing());
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Operatii acord pentru : POP ION"));
        // One day past the end of this February, one below the first, and one that no month has. A
        // refused day shows by the entry panel staying disabled.
        for (const char *day : {"30", "0", "32"}) {
            form->Edit1->setText(QString::fromLatin1(day));
            QTest::keyClick(form->Edit1, Qt::Key_Return);
            EXPECT_FALSE(form->pann->isEnabled()) << day;
        }
        form->Edit1->setText(QStringLiteral("29"));
        QTest::keyClick(form->Edit1, Qt::Key_Return);
        EXPECT_TRUE(form->pann->isEnabled());
        pickerAnswers(taiere, "12");
        form->b1->click();
        EXPECT_EQ(rows(pop), 1);
        EXPECT_EQ(dm->qAcordOperatie.recordCount(), 1);
        // a text that is not a number appends nothing
        form->Edit1->setText(QStringLiteral("x"));
        form->b1->click();
        EXPECT_EQ(rows(pop), 1);
    });
    // The typed day is stored with the month and year of dm, set to 2/2012 at the start.
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where ziua = 29 and luna = 2 and anul = 2012").arg(t("acord"))), 1);
    EXPECT_FALSE(boxes.texts().isEmpty());  // the conversion message of "x"
}

TEST_F(TfAcordTest, IdenticalRowsAreChangedAndDeletedOneAtATime)
{
    // With equal content in both rows, a change or deletion that found its row by values would hit
    // the two together. The counts after each click check that just one is touched.
    addRow(pop, taiere, 1, 2011, 5, "10");
    addRow(pop, taiere, 1, 2011, 5, "10");
    make();
    show(pop, [&] {
        QTest::keyClick(form->dbg, Qt::Key_Return);
        form->Edit1->setText(QStringLiteral("5"));
        QTest::keyClick(form->Edit1, Qt::Key_Return);
        ASSERT_EQ(dm->qAcordOperatie.recordCount(), 2);
        pickerAnswers(coasere, "3");
        form->b2->click();
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where idoperatie = $1").arg(t("acord")), {coasere}), 1);
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where idoperatie = $1").arg(t("acord")), {taiere}), 1);
        // The answer is queued before the click, because the confirmation is asked while click()
        // is still running.
        boxes.answer(zv::ui::Answer::Ok);
        dm->qAcordOperatie.first();
        form->b3->click();
        EXPECT_EQ(rows(pop), 1);
        EXPECT_TRUE(form->b2->isEnabled());
        boxes.answer(zv::ui::Answer::Ok);
        form->b3->click();
        EXPECT_EQ(rows(pop), 0);
        // With no row left there is nothing to change or delete, so both buttons go off; after the
        // first deletion b2 was still on.
        EXPECT_FALSE(form->b2->isEnabled());
        EXPECT_FALSE(form->b3->isEnabled());
    });
}

TEST_F(TfAcordTest, TheStatementTotalsEachDayAndThePeriod)
{
    db().exec(QStringLiteral("insert into scheme_zovirav (nume, numefirma) values ('zovirav0001', 'FIRMA TEST SRL')"));
    addRow(pop, taiere, 1, 2011, 31, "10");   // 25.00
    addRow(pop, coasere, 2, 2011, 1, "4");    // 5.00
    addRow(pop, coasere, 2, 2011, 1, "4");    // the same row twice counts twice
    addRow(pop, taiere, 3, 2011, 2, "1");     // out of the period
    addRow(ion, taiere, 1, 2011, 31, "100");  // another employee
    make();
    dm->tMonitor.refresh();
    ASSERT_TRUE(dm->tPersonal.locate(QStringLiteral("id"), pop));
    TfSelAcord dialog(*dm);
    QString text;
    // Takes the place of the report's display: the report is exported and its text kept for the
    // checks after exec().
    dialog.arata = [&](zv::report::Report &r) { text = pdfText(r, QStringLiteral("fisa_acord")); };
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_EQ(dialog.d1->date(), QDate(2011, 1, 1));
        EXPECT_EQ(dialog.d2->date(), QDate(2011, 1, 31));
        dialog.d2->setDate(QDate(2011, 2, 28));
        dialog.b1->click();
    });
    dialog.exec();
    EXPECT_TRUE(text.contains(QStringLiteral("Raport operatii executate")));
    EXPECT_TRUE(text.contains(QStringLiteral("in intervalul 01/01/2011 - 28/02/2011")));
    EXPECT_TRUE(text.contains(QStringLiteral("POP ION")));
    // The filter also catches the "TOTAL GENERAL" line, hence three: 10 x 2.50 = 25.00 for 31
    // January, 2 x 4 x 1.25 = 10.00 for 1 February, and 35.00 for the period.
    const QStringList totals = text.split(u'\n').filter(QStringLiteral("TOTAL"));
    ASSERT_EQ(totals.size(), 3) << text.toStdString();
    EXPECT_TRUE(totals[0].contains(QStringLiteral("25.00"))) << totals[0].toStdString();
    EXPECT_TRUE(totals[1].contains(QStringLiteral("10.00"))) << totals[1].toStdString();
    EXPECT_TRUE(totals[2].contains(QStringLiteral("TOTAL GENERAL")) && totals[2].contains(QStringLiteral("35.00")))
        << totals[2].toStdString();
    EXPECT_LT(text.indexOf(QStringLiteral("31.01.2011")), text.indexOf(QStringLiteral("01.02.2011")));
    EXPECT_FALSE(text.contains(QStringLiteral("02.03.2011")));

    // February of a leap year is proposed to its 29th
    dm->luna = 2;
    dm->anul = 2012;
    // The same dialog is shown again after dm moved to another month, so the proposed dates must
    // be worked out at each showing and not once in the constructor.
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_EQ(dialog.d2->date(), QDate(2012, 2, 29));
        dialog.b2->click();
    });
    EXPECT_EQ(dialog.exec(), zv::widgets::LookDialog::mrCancel);
}

} // namespace

// The interval of the piecework list is typed as clerks write dates.
TEST_F(TfAcordTest, TheListsIntervalIsTypedAsClerksWriteDates)
{
    make();
    dm->tMonitor.refresh();
    ASSERT_TRUE(dm->tPersonal.locate(QStringLiteral("id"), pop));
    TfSelAcord dialog(*dm);
    QString interval;
    dialog.arata = [&](zv::report::Report &r) {
        const QString text = pdfText(r, QStringLiteral("fisa_acord_interval"));
        // On a mismatch the whole report text is kept instead of "ok", so the failed comparison at
        // the end prints what the report really said.
        interval = text.contains(QStringLiteral("in intervalul 02/01/2011 - 15/01/2011")) ? QStringLiteral("ok") : text;
    };
    QTimer::singleShot(0, &dialog, [&] {
        // The second date has a month of one digit, which must be read as 15/01/2011.
        for (const auto &[name, text] : {std::pair{"d1", "02.01.2011"}, std::pair{"d2", "15.1.2011"}}) {
            auto *w = dialog.findChild<QWidget *>(QLatin1String(name));
            // The named widget is a date field; the keys have to go to the line editor inside it.
            auto *e = w ? w->findChild<QLineEdit *>() : nullptr;
            ASSERT_TRUE(e);
            e->setFocus();
            e->selectAll();
            QTest::keyClicks(e, QString::fromLatin1(text));
        }
        dialog.b1->click();
    });
    dialog.exec();
    EXPECT_EQ(interval, QStringLiteral("ok"));
}
