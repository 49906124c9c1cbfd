/*
 * Runs the timesheet and pay window in its two ways of opening, browsing a section's list or
 * editing one employee, and checks its labels, field rules and stored values. make() builds the
 * window, then browse() or onEmployee() shows it and runs the checks while it is modal. Field
 * rules run on Enter or on leaving a field, so the tests type first and then send the key or move
 * the focus. Typed values are looked for in the table only after the window has accepted them,
 * with F12, Enter in the empty certificate list or the jx1 button.
 */
#include "employeewindowfixture.h"

#include <tfpontajsalarizare.h>

#include <vextorgrid.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTextBrowser>

using zv::timesheet::TfPontajSalarizare;

namespace {

class TfPontajSalarizareTest : public zv::test::TimesheetTest {
protected:
    void SetUp() override
    {
        TimesheetTest::SetUp();
        pop = employee(QStringLiteral("POP"));
        ion = employee(QStringLiteral("ION"));
    }

    void TearDown() override
    {
        // The window holds on to objects of the base fixture, so it is destroyed before the base
        // class tears down.
        form.reset();
        TimesheetTest::TearDown();
    }

    TfPontajSalarizare &make()
    {
        open();
        form = std::make_unique<TfPontajSalarizare>(*dm, *extra);
        return *form;
    }

    // Shows the window browsing, runs `check`, closes it.
    void browse(std::function<void()> check)
    {
        whenModal(form.get(), check);
        form->execBrowsing();
    }

    // Shows the window on employee `idpers` as the actions menu does.
    void onEmployee(qlonglong idpers, std::function<void()> check)
    {
        ASSERT_TRUE(dm->qSalarizare.locate(QStringLiteral("idpers"), idpers));
        // The record is put in edit mode before the window opens on it. A test that closes the
        // window without accepting must therefore call qSalarizare.cancel() before it shows the
        // window again.
        dm->qSalarizare.edit();
        whenModal(form.get(), check);
        form->execOnEmployee();
    }

    // Reads the stored row of January 2011 as text, so one helper serves booleans ("true"), dates
    // ("2011-01-10") and numbers, which the callers convert. A NULL comes back as an empty string.
    QString payColumn(qlonglong idpers, const char *column)
    {
        return db().scalar(QStringLiteral("select %1::text from %2 where idpers = $1 and luna = 1 and anul = 2011")
                               .arg(QLatin1String(column), t("salarizare")),
                           {idpers})
            .toString();
    }

    // Replaces the whole content but presses no Enter, so the caller decides when the rule of the
    // field runs.
    void type(QLineEdit *e, const QString &text)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
    }

    std::unique_ptr<TfPontajSalarizare> form;
    qlonglong pop = 0, ion = 0;
};

TEST_F(TfPontajSalarizareTest, ThePageAndLabelsFollowTheSalaryType)
{
    struct Case {
        int type;
        const char *page;
        const char *label19;
        const char *procent;
        bool realizari;
    };
    // The order counts: type 4 selects no page of its own, so it is expected on TabSheet4 only
    // because type 3 comes just before it.
    const Case cases[] = {
        {0, "TabSheet1", "Diferente diurna", "Procent realizari", true},
        {6, "TabSheet1", "Diferente diurna", "Procent realizari", true},
        {1, "TabSheet2", "Diferente diurna", "Procent realizari", true},
        {2, "TabSheet3", "Diferente diurna", "Precent prime", true},
        {3, "TabSheet4", "Diferente diurna", "Procent realizari", true},
        {4, "TabSheet4", "Diferente diurna", "Procent realizari", false},  // keeps the page last shown
        {7, "TabSheet4", "Contrib. buget", "Procent realizari", true},
    };
    make();
    for (const Case &c : cases) {
        db().exec(QStringLiteral("update %1 set tipsalarizare = $1").arg(t("parametri")), {c.type});
        dm->tParametrii.refresh();
        // Gives each case the same starting caption, so the one set for type 2 cannot carry over
        // to type 3.
        form->procent_l->setText(QStringLiteral("Procent realizari"));
        browse([&] {
            EXPECT_EQ(form->pc1->currentWidget()->objectName(), QLatin1String(c.page)) << c.type;
            EXPECT_EQ(form->Label19->text(), QLatin1String(c.label19)) << c.type;
            EXPECT_EQ(form->procent_l->text(), QLatin1String(c.procent)) << c.type;
            // While browsing, the panel itself is disabled and isEnabled() would be false for
            // every field. Asking relative to the panel shows the field's own setting.
            EXPECT_EQ(form->edit("DBEdit10")->isEnabledTo(form->panel), c.realizari) << c.type;
            EXPECT_EQ(form->Edit1->isEnabledTo(form->panel), c.realizari) << c.type;
            EXPECT_EQ(form->Edit3->isEnabledTo(form->panel), c.realizari) << c.type;
            // type 7 shows sumacumul in the place of the travel differences
            EXPECT_EQ(form->edit("DBEdit17c")->isVisibleTo(form.get()), c.type == 7) << c.type;
        });
    }
}

TEST_F(TfPontajSalarizareTest, TheActionsMenuStartsOnItsEmployeeTheSectionOnTheList)
{
    make();
    onEmployee(ion, [&] {
        EXPECT_TRUE(form->editing());
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Pontaj lichidare pentru : ION ION"));
        EXPECT_TRUE(form->panel->isEnabled());
        EXPECT_FALSE(form->dbg->isEnabled());
        EXPECT_TRUE(form->edit("DBEdit1")->hasFocus());
    });
    // Drops the edit begun by onEmployee(), so that browsing starts from a record that is not
    // being edited.
    dm->qSalarizare.cancel();
    browse([&] {
        EXPECT_FALSE(form->editing());
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Pontaj personal din sectia : PRODUCTIE"));
        EXPECT_FALSE(form->panel->isEnabled());
        EXPECT_TRUE(form->dbg->isEnabled());
        // Enter in the list edits the employee under the cursor
        QTest::keyClick(form->dbg, Qt::Key_Return);
        EXPECT_TRUE(form->editing());
        EXPECT_EQ(dm->qSalarizare.state(), zv::data::DataSetState::Edit);
    });
}

TEST_F(TfPontajSalarizareTest, AcceptingTicksTheTaxWithTheContributions)
{
    make();
    onEmployee(pop, [&] {
        // Only the contributions box is clicked; imp_st must come out true as well, set by the
        // window and not by the user.
        form->DBCheckBox3->click();  // "platesc contributii sociale"
        type(form->edit("DBEdit1"), QStringLiteral("7.5"));
        QTest::keyClick(form->edit("DBEdit1"), Qt::Key_F12);
        EXPECT_FALSE(form->editing());
    });
    EXPECT_EQ(payColumn(pop, "cs_st"), "true");
    EXPECT_EQ(payColumn(pop, "imp_st"), "true");
    EXPECT_EQ(payColumn(pop, "orelucrate").toDouble(), 7.5);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

// The holiday's days are typed as clerks write dates and saved as those dates.
TEST_F(TfPontajSalarizareTest, TheHolidaysDatesAreTypedAsClerksWriteThem)
{
    make();
    // The name may belong to a line edit or to a widget that contains one, so both are tried; null
    // means that neither was found.
    const auto line = [this](const char *name) {
        auto *w = form->findChild<QWidget *>(QLatin1String(name));
        auto *e = qobject_cast<QLineEdit *>(w);
        return e ? e : w ? w->findChild<QLineEdit *>() : nullptr;
    };
    onEmployee(pop, [&] {
        ASSERT_TRUE(line("DBEdit4") && line("DBEdit27"));
        type(line("DBEdit4"), QStringLiteral("10.01.2011"));
        QTest::keyClick(line("DBEdit4"), Qt::Key_Return);
        type(line("DBEdit27"), QStringLiteral("14.1.2011"));
        QTest::keyClick(line("DBEdit27"), Qt::Key_Return);
        // The month typed with one digit is rewritten with two once Enter has been taken.
        EXPECT_EQ(line("DBEdit27")->text(), QStringLiteral("14.01.2011"));
        QTest::keyClick(form->edit("DBEdit1"), Qt::Key_F12);
        EXPECT_FALSE(form->editing());
    });
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(payColumn(pop, "startco"), "2011-01-10");
    EXPECT_EQ(payColumn(pop, "sfarsitco"), "2011-01-14");
}

TEST_F(TfPontajSalarizareTest, TheWarningFollowsTheCorrelationOfHoursAndDays)
{
    // 21 days of 8 hours: 152 hours and 2 child-care days make up the norm only at Enter
    db().exec(QStringLiteral("update %1 set orelucrate = 152, zile_crestere_copil = 2 where idpers = $1").arg(t("salarizare")), {pop});
    dm->atentionare = true;
    make();
    onEmployee(pop, [&] {
        EXPECT_TRUE(form->necorelat);
        EXPECT_FALSE(form->Panel1->isHidden());
        QTest::keyClick(form->edit("DBEdit1"), Qt::Key_Return);
        EXPECT_FALSE(form->necorelat);
        EXPECT_TRUE(form->Panel1->isHidden());
        // hours worked are read as decimals: 151.5 is short of the norm by half an hour
        type(form->edit("DBEdit1"), QStringLiteral("151.5"));
        QTest::keyClick(form->edit("DBEdit1"), Qt::Key_Return);
        EXPECT_TRUE(form->necorelat);
        type(form->edit("DBEdit1"), QStringLiteral("152"));
        QTest::keyClick(form->edit("DBEdit1"), Qt::Key_Return);
        EXPECT_FALSE(form->necorelat);
        type(form->edit("DBEdit1"), QStringLiteral("150"));
        QTest::keyClick(form->edit("DBEdit1"), Qt::Key_Return);
        EXPECT_TRUE(form->necorelat);
        EXPECT_FALSE(form->Panel1->isHidden());
    });
    // Discards the 150 typed above, so the next showing starts again from the stored 152.
    dm->qSalarizare.cancel();
    dm->atentionare = false;
    onEmployee(pop, [&] {
        // The switch controls only the panel: the mismatch is still worked out and kept in
        // necorelat.
        EXPECT_TRUE(form->necorelat);
        EXPECT_TRUE(form->Panel1->isHidden());
    });
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST_F(TfPontajSalarizareTest, ACertificateWithAOneCharacterSeriesIsNotStored)
{
    make();
    QString series;
    // Stands in for the certificate dialog: it fills the record as a user would and returns 1 for
    // acceptance. `series` is captured by reference, so each click below uses the value assigned
    // just before it.
    form->concediuMedical = [&] {
        dm->tConcediiMedicale["serie"].setValue(series);
        dm->tConcediiMedicale["numar"].setValue(QStringLiteral("123"));
        dm->tConcediiMedicale["dela"].setValue(QDate(2011, 1, 3));
        dm->tConcediiMedicale["panala"].setValue(QDate(2011, 1, 5));
        dm->tConcediiMedicale["zilecmu"].setValue(3);
        return 1;
    };
    const auto certificates = [&] {
        return count(QStringLiteral("select count(*) from %1 where idpers = $1").arg(t("concediimedicale")), {pop});
    };
    onEmployee(pop, [&] {
        // Three characters with the blanks but one without them, so the length has to be judged on
        // the trimmed text.
        series = QStringLiteral(" A ");
        form->b1->click();
        EXPECT_EQ(certificates(), 0);
        series = QStringLiteral("AB");
        form->b1->click();
        EXPECT_EQ(certificates(), 1);
        EXPECT_EQ(form->zileMedicale, 3);
        EXPECT_TRUE(form->htmlLite1->toPlainText().contains(QStringLiteral("3 zile suportate unitate")));
        const zv::data::DataSet &c = dm->tConcediiMedicale;
        // The callback sets neither cod nor loc_pres, so these values must have been filled in for
        // the new record.
        EXPECT_EQ(c["cod"].asString(), "01");
        EXPECT_EQ(c["loc_pres"].asInteger(), 1);
    });
}

TEST_F(TfPontajSalarizareTest, EnterInAnEmptyCertificateListAccepts)
{
    make();
    onEmployee(pop, [&] {
        type(form->edit("DBEdit1"), QStringLiteral("160"));
        form->grid->setFocus();
        // With no certificate to act on, Enter in the grid takes the part of F12: it ends the
        // editing and stores the hours.
        QTest::keyClick(form->grid, Qt::Key_Return);
        EXPECT_FALSE(form->editing());
    });
    EXPECT_EQ(payColumn(pop, "orelucrate").toDouble(), 160);
}

TEST_F(TfPontajSalarizareTest, FieldRulesWriteTheirAmounts)
{
    // 10 days of technical unemployment at 2000 lei in a month of 20 working days: 750 lei;
    // 120 % realisations of 160 hours at 2000 lei in 20 days of 8 hours: 2400 lei
    db().exec(QStringLiteral("update %1 set zilelucratoare = 20").arg(t("parametri")));
    db().exec(QStringLiteral("update %1 set tarifar = 2000, orelucrate = 160 where idpers = $1").arg(t("salarizare")), {pop});
    make();
    onEmployee(pop, [&] {
        type(form->edit("DBEdit58"), QStringLiteral("10"));
        QTest::keyClick(form->edit("DBEdit58"), Qt::Key_Return);
        // 10 of 20 days at 2000 lei would be 1000 lei in full; the 750 expected is three quarters
        // of that.
        EXPECT_EQ(dm->qSalarizare["suma_st"].asInteger(), 750);
        type(form->edit("procent_d"), QStringLiteral("120"));
        // No Enter is sent here: moving the focus away is what must trigger the calculation, 160 x
        // 2000 x 120 % / 8 / 20 = 2400.
        form->edit("DBEdit10")->setFocus();  // leaving the percentage
        EXPECT_EQ(dm->qSalarizare["sumaacord"].asInteger(), 2400);
        form->jx1->click();
    });
    EXPECT_EQ(payColumn(pop, "suma_st"), "750");
    EXPECT_EQ(payColumn(pop, "sumaacord"), "2400");
}

} // namespace
