// The health-fund declaration window over a company of two houses: it builds at every showing,
// its three states, a house's sums saved into its annex row, the payment orders and their keys,
// and the corrective build.

#include "companyfixture.h"
#include "../../core/data/companyschema.h"

#include <forms/sanatateactiuni.h>
#include <forms/tfsanatate.h>
#include <sanatate/sanatatedb.h>

#include "../dbfcitire.h"
#include "../pdftext.h"

#include <report.h>

#include <udm.h>
#include <uextra_dm.h>
#include <vextorgrid.h>

#include <formfit.h>
#include <messageboxes.h>
#include <seedtexts.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

using zv::declarations::TfSanatate;

namespace {

// Company of two health houses with one employee each, both paid 1000, so a house's sums come from
// a single salary. The window works over its own connection in 'dm', while the checks read through
// db(), another connection, and therefore see just what has been committed.
class HealthWindow : public zv::test::CompanyTest {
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
        db().exec(QStringLiteral("insert into public.scheme_zovirav (id, nume, numefirma, cui, registrucomertului)"
                                 " values (1, 'zovirav0001', 'ALFA', '18547290', 'J40/1234/2005')"));
        // On a salary of 1000 the employer's 5.2 % gives 52 and the insured person's 5.5 % gives
        // 55. The 35 in cciant is the earlier months' amount that the window shows in Edit1.
        db().exec(QStringLiteral("insert into %1 (luna, anul, zilelucratoare, salminim, procentcci, procentcassangajat,"
                                 " procentcassangajator, cciant) values (1, 2011, 21, 670, 0.85, 5.5, 5.2, 35)")
                      .arg(t("parametri")));
        const qlonglong b = db().scalar(QStringLiteral("insert into %1 (denumire, abreviere, sediu, casigvirat) values"
                                                       " ('CAS BUCURESTI', 'CASMB', true, 'true') returning id")
                                            .arg(t("casesanatate")))
                                .toLongLong();
        const qlonglong i = db().scalar(QStringLiteral("insert into %1 (denumire, abreviere, sediu, casigvirat) values"
                                                       " ('CAS ILFOV', 'IF', false, 'true') returning id")
                                            .arg(t("casesanatate")))
                                .toLongLong();
        const qlonglong section = addSection(QStringLiteral("PRODUCTIE"));
        int n = 0;
        // The personal codes end in 0 for POP and 1 for RADU, as n grows with each person.
        for (const auto &[name, casa] : {std::pair{"POP", b}, std::pair{"RADU", i}}) {
            const qlonglong id = addEmployee(section, QString::fromLatin1(name));
            db().exec(QStringLiteral("update %1 set cnp = $2, idcasaasigurari = $3 where id = $1").arg(t("personal")),
                      {id, QStringLiteral("180010122114%1").arg(n++), casa});
            db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, tarifar, orelucrate) values ($1, 1, 2011, 1000, 168)")
                          .arg(t("salarizare")),
                      {id});
        }
        dm = std::make_unique<Tdm>(dir.path());
        // The order counts: the connection is opened, then schema, month and year are set, then
        // the tables are opened for them, and the window is built last over both modules.
        ASSERT_TRUE(dm->db.open(database().settings()));
        dm->schema = QStringLiteral("zovirav0001.");
        dm->luna = 1;
        dm->anul = 2011;
        extra = std::make_unique<Textra_dm>(*dm);
        // (the public tables of other subsystems are not in this database)
        zv::test::substituteAndOpen(dm->substitution, {dm.get(), extra.get()}, QStringLiteral("zovirav0001"), 2011, 1);
        zv::ui::setMessageBoxes(&boxes);
        form = std::make_unique<TfSanatate>(*dm, *extra);
    }
    void TearDown() override
    {
        // Taken down in the reverse order of building: the window uses both modules, and 'extra'
        // was built on 'dm'.
        form.reset();
        zv::ui::setMessageBoxes(nullptr);
        extra.reset();
        dm.reset();
    }

    QString value(const QString &sql) { return db().scalar(sql).toString(); }
    // A house's stored sums as one text, in the order sdta, sdla, svta, svla, casigvirat,
    // sdl_asig, svt_asig. concat_ws leaves nulls out, so a missing value shortens the text instead
    // of showing an empty place.
    QString house(const char *abreviere)
    {
        return value(QStringLiteral("select concat_ws(',', sdta, sdla, svta, svla, casigvirat, sdl_asig, svt_asig) from %1"
                                    " where abreviere = '%2'")
                         .arg(t("casesanatate"), QString::fromLatin1(abreviere)));
    }
    // The house's row in the annex, found by its short name in cas_asig: sdla, svta, sdl_asig,
    // svt_asig.
    QString annex(const char *abreviere)
    {
        return value(QStringLiteral("select concat_ws(',', sdla, svta, sdl_asig, svt_asig) from %1 where cas_asig = '%2'")
                         .arg(t("a3c"), QString::fromLatin1(abreviere)));
    }
    // The payment orders by id, joined with '|'. Number, date, sum and type follow each other, and
    // empty ones are left out: '18 5' is an order with number and sum but no date or type.
    QString orders()
    {
        return value(QStringLiteral("select coalesce(string_agg(concat_ws(' ', nrop, to_char(dataop, 'dd.mm.yyyy'), valop, tippl),"
                                    " '|' order by id), '') from %1")
                         .arg(t("opsanatate")));
    }
    /// Which of the panels and controls are enabled, in a fixed order.
    QString states()
    {
        TfSanatate &f = *form;
        QString s;
        // Three patterns return in the tests: 111011101111 while browsing, with both edit panels
        // off; 100100000000 while a house's sums are edited, with just Pcas and Pcas1 on;
        // 000010010000 during a payment order, with Pop and Pop1. A widget inside a disabled panel
        // counts as disabled too.
        for (QWidget *w : std::initializer_list<QWidget *>{f.Pcas, f.dbg_case, f.b1, f.Pcas1, f.Pop, f.dbg_ordine, f.j3, f.Pop1, f.Pbut,
                                                           f.cb, f.Edit1, f.dbl1})
            s += w->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
    // Replaces the whole text at once, without sending keys.
    static void type(QLineEdit *e, const char *text) { e->setText(QString::fromLatin1(text)); }

    QTemporaryDir dir;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<Textra_dm> extra;
    std::unique_ptr<TfSanatate> form;
    zv::ui::ScriptedMessageBoxes boxes;
};

} // namespace

TEST_F(HealthWindow, ShowingBuildsAndTheThreeStates)
{
    TfSanatate &f = *form;
    f.show();
    EXPECT_EQ(boxes.texts(), QStringList{});
    // Collects layout problems of the shown window; an empty list means none were found.
    EXPECT_EQ(zv::test::formFitProblems(&f), QStringList());
    EXPECT_EQ(f.Edit1->text(), QStringLiteral("35"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from %1").arg(t("a3a"))), QStringLiteral("2"));
    EXPECT_EQ(value(QStringLiteral("select tot_anter from %1").arg(t("cm1"))), QStringLiteral("35"));
    extra->qNr.open();
    // The annex must give the same number of employees as the query qNr, which is opened just for
    // this comparison.
    EXPECT_EQ(value(QStringLiteral("select nr_angaj from %1").arg(t("cm1"))), extra->qNr[QStringLiteral("n")].asString());
    extra->qNr.close();
    // the lists are the window's connection's own tables
    EXPECT_EQ(dm->db.scalar(QStringLiteral("select count(*) from tabela_an1")).toInt(), 2);
    EXPECT_EQ(f.tabelaAn1.recordCount(), 2);
    EXPECT_EQ(f.tabelaAn1.tableName(), QStringLiteral("tabela_an1"));
    EXPECT_TRUE(f.tabelaAn2.isActive());
    EXPECT_EQ(f.dbl1->count(), 2);
    // browsing; the bottom panel's buttons wait for their actions
    EXPECT_EQ(states(), QStringLiteral("111011101111"));
    for (QPushButton *b : {f.j7, f.j11, f.j13, f.JvXPButton1, f.JvXPButton5})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    bool pressed = false;
    f.setActiune(f.j8, [&pressed] { pressed = true; });
    // Giving this button an action does not enable it, unlike j8 above.
    f.setActiune(f.JvXPButton5, [] {});
    EXPECT_TRUE(f.j8->isEnabled());
    EXPECT_FALSE(f.JvXPButton5->isEnabled());
    f.j8->click();
    EXPECT_TRUE(pressed);
    // the sums of a house: Enter in the houses' grid, Escape in a box cancels
    QTest::keyClick(f.dbg_case, Qt::Key_Return);
    // Editing a house's sums locks everything but its own panel, so neither the current house nor
    // the orders can change meanwhile.
    EXPECT_EQ(states(), QStringLiteral("100100000000"));
    EXPECT_EQ(dm->tCaseAsigurari.state(), zv::data::DataSetState::Edit);
    QTest::keyClick(f.DBEdit5, Qt::Key_Escape);
    EXPECT_EQ(states(), QStringLiteral("111011101111"));
    EXPECT_EQ(dm->tCaseAsigurari.state(), zv::data::DataSetState::Browse);
    // a payment order
    f.j3->click();
    EXPECT_EQ(states(), QStringLiteral("000010010000"));
    QTest::keyClick(f.DBEdit1, Qt::Key_Escape);
    EXPECT_EQ(states(), QStringLiteral("111011101111"));
    // Escape cancelled the insert, so no empty order was stored.
    EXPECT_EQ(orders(), QString());
    // Escape on the corrective box: no pending order, the focus on the orders' grid
    QTest::keyClick(f.cb, Qt::Key_Escape);
    EXPECT_EQ(states(), QStringLiteral("111011101111"));
    EXPECT_TRUE(f.isVisible());
    // Escape in the houses' grid closes the window
    QTest::keyClick(f.dbg_case, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
}

TEST_F(HealthWindow, AHousesSumsSavedIntoItsAnnexRowAndKeptAcrossShowings)
{
    TfSanatate &f = *form;
    f.show();
    const QString built = house("CASMB");
    EXPECT_EQ(built, QStringLiteral("0,52,0,52,true,55,55")) << built.toStdString(); // 5.2 % of 1000
    // The edits below go to the current house, so the test stops here if the window did not open
    // on this one.
    ASSERT_EQ(dm->tCaseAsigurari[QStringLiteral("abreviere")].asString(), QStringLiteral("CASMB"));
    f.b1->click();
    // Text that is not a whole number is refused as a whole: the message quotes it, nothing is
    // stored and the panel stays open for correction.
    type(f.DBEdit4, "12a");
    f.j2->click();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].contains(QStringLiteral("12a")));
    EXPECT_EQ(house("CASMB"), built);
    EXPECT_TRUE(f.Pcas1->isEnabled());
    // DBEdit4 to DBEdit7 hold sdta, sdla, svta and svla, in this order.
    type(f.DBEdit4, "100");
    type(f.DBEdit5, "60");
    type(f.DBEdit6, "10");
    type(f.DBEdit7, "50");
    f.DBCheckBox1->setChecked(false);
    f.j2->click();
    EXPECT_EQ(house("CASMB"), QStringLiteral("100,60,10,50,false,55,55"));
    // The annex adds the pairs: 100 + 60 = 160 and 10 + 50 = 60. With the box cleared its last
    // figure is 0, while the house's own row keeps 55 until the next build.
    EXPECT_EQ(annex("CASMB"), QStringLiteral("160,60,55,0"));
    EXPECT_EQ(states(), QStringLiteral("111011101111"));
    EXPECT_EQ(boxes.texts().size(), 1);
    // a new showing recomputes the current month and the insured persons' sums, keeps the rest
    f.hide();
    f.show();
    // The build writes 52 over the typed 60 and 50, but the typed 100 and 10 and the cleared box
    // stay. The annex follows with 100 + 52 = 152 and 10 + 52 = 62.
    EXPECT_EQ(house("CASMB"), QStringLiteral("100,52,10,52,false,55,0"));
    EXPECT_EQ(annex("CASMB"), QStringLiteral("152,62,55,0"));
    // a house without an annex row says so
    db().exec(QStringLiteral("delete from %1 where cas_asig = 'IF'").arg(t("a3c")));
    // The window edits the current row, so the cursor moves to the other house before the button
    // is pressed.
    ASSERT_TRUE(dm->tCaseAsigurari.locate(QStringLiteral("abreviere"), QStringLiteral("IF")));
    f.b1->click();
    f.j2->click();
    ASSERT_EQ(boxes.texts().size(), 2);
    EXPECT_TRUE(boxes.texts()[1].contains(QStringLiteral("IF"))) << boxes.texts()[1].toStdString();
}

TEST_F(HealthWindow, AHousesSumsAndItsAnnexRowWrittenTogether)
{
    form->show(); // the build: the houses' sums and annex rows
    // The company comes from the data module and can be absent, so it is checked before being
    // dereferenced below.
    const std::optional<zv::core::Company> c = dm->company();
    ASSERT_TRUE(c);
    zv::data::DataSet &h = dm->tCaseAsigurari;
    ASSERT_TRUE(h.locate(QStringLiteral("abreviere"), QStringLiteral("CASMB")));
    const QString built = house("CASMB"), builtAnnex = annex("CASMB");
    // the annex row refused half-way: the house keeps its sums too
    db().exec(QStringLiteral("create function %1.zv_refuza() returns trigger language plpgsql as $f$ begin"
                             " raise exception 'refuzat'; end $f$;"
                             "create trigger refuza before update on %2 for each row execute function %1.zv_refuza()")
                  .arg(QStringLiteral("zovirav0001"), t("a3c")));
    // The rule expects the table in edit mode on the house to be saved.
    h.edit();
    EXPECT_THROW(zv::declarations::rules::salveazaSumeleCasei(*c, h, {100, 60, 10, 50, false}), zv::db::DbError);
    db().exec(QStringLiteral("drop trigger refuza on %1; drop function zovirav0001.zv_refuza()").arg(t("a3c")));
    // No transaction may stay open after the error, and both rows must read as before it.
    EXPECT_FALSE(dm->db.inTransaction());
    EXPECT_EQ(house("CASMB"), built);
    EXPECT_EQ(annex("CASMB"), builtAnnex);

    // Reopens the houses' table after the failed save; the house is located again before the next
    // edit.
    zv::declarations::rules::redeschideCaseAsigurari(*dm, *extra);
    ASSERT_TRUE(h.locate(QStringLiteral("abreviere"), QStringLiteral("CASMB")));
    h.edit();
    // The result tells whether an annex row was found: true here, false below for the house whose
    // row was deleted.
    EXPECT_TRUE(zv::declarations::rules::salveazaSumeleCasei(*c, h, {100, 60, 10, 50, false}));
    EXPECT_EQ(house("CASMB"), QStringLiteral("100,60,10,50,false,55,55"));
    EXPECT_EQ(annex("CASMB"), QStringLiteral("160,60,55,0"));
    // a house without an annex row: its sums saved all the same
    db().exec(QStringLiteral("delete from %1 where cas_asig = 'IF'").arg(t("a3c")));
    ASSERT_TRUE(h.locate(QStringLiteral("abreviere"), QStringLiteral("IF")));
    h.edit();
    EXPECT_FALSE(zv::declarations::rules::salveazaSumeleCasei(*c, h, {7, 8, 9, 10, true}));
    // The first 13 characters are exactly '7,8,9,10,true'; the insured persons' sums after them
    // are not the matter here.
    EXPECT_EQ(house("IF").left(13), QStringLiteral("7,8,9,10,true"));
}

// A save refused by the server: the window leaves the sums, the grid shows what is stored.
TEST_F(HealthWindow, ARefusedSaveOfAHousesSumsShowsTheStoredOnes)
{
    TfSanatate &f = *form;
    f.show();
    zv::data::DataSet &h = dm->tCaseAsigurari;
    ASSERT_TRUE(h.locate(QStringLiteral("abreviere"), QStringLiteral("CASMB")));
    const QString built = house("CASMB");
    // Remembers the figure as the grid's table holds it, to compare with what it shows after the
    // refusal.
    const qlonglong sdta = h[QStringLiteral("sdta")].asLargeInt();
    db().exec(QStringLiteral("create function zovirav0001.zv_refuza() returns trigger language plpgsql as $f$ begin"
                             " raise exception 'refuzat'; end $f$;"
                             "create trigger refuza before update on %1 for each row execute function zovirav0001.zv_refuza()")
                  .arg(t("a3c")));
    f.b1->click();
    type(f.DBEdit4, "100");
    // Called directly and not through a click, because Qt does not support exceptions that leave a
    // slot called by a signal.
    EXPECT_THROW(f.j2Click(), zv::db::DbError);
    db().exec(QStringLiteral("drop trigger refuza on %1; drop function zovirav0001.zv_refuza()").arg(t("a3c")));
    EXPECT_EQ(house("CASMB"), built);
    // After the error the window is back to browsing on the same house, and the table shows the
    // stored sum, not the typed 100.
    EXPECT_EQ(h.state(), zv::data::DataSetState::Browse);
    EXPECT_EQ(h[QStringLiteral("abreviere")].asString(), QStringLiteral("CASMB"));
    EXPECT_EQ(h[QStringLiteral("sdta")].asLargeInt(), sdta);
    EXPECT_EQ(states(), QStringLiteral("111011101111"));
    // saved again, it is written
    f.b1->click();
    type(f.DBEdit4, "100");
    f.j2Click();
    // The first part of the text is sdta, the one figure typed here.
    EXPECT_EQ(house("CASMB").section(QLatin1Char(','), 0, 0), QStringLiteral("100"));
}

TEST_F(HealthWindow, PaymentOrdersWithTheirKeysAndTheTwoConfirmations)
{
    TfSanatate &f = *form;
    f.show();
    QTest::keyClick(f.dbg_ordine, Qt::Key_Insert);
    ASSERT_TRUE(f.Pop1->isEnabled());
    type(f.DBEdit1, "17");
    type(f.DBEdit2, "25.02.2011");
    // A blank inside the sum is refused with a message that quotes it, and no order is stored.
    type(f.DBEdit3, "1 200");
    f.JvDBComboBox1->setCurrentIndex(1);
    f.j6->click();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].contains(QStringLiteral("1 200")));
    EXPECT_EQ(orders(), QString());
    // With the sum corrected, the date is now the one thing wrong, as February has no 31st. The
    // panel stays open, so the order can be corrected a second time.
    type(f.DBEdit2, "31.02.2011");
    type(f.DBEdit3, "1200");
    f.j6->click();
    EXPECT_EQ(boxes.texts().size(), 2);
    EXPECT_EQ(orders(), QString());
    type(f.DBEdit2, "25.02.2011");
    f.j6->click();
    // Index 1 of the type list is stored as CA.
    EXPECT_EQ(orders(), QStringLiteral("17 25.02.2011 1200 CA"));
    EXPECT_FALSE(f.Pop1->isEnabled());
    // Enter opens the order for editing with its date written day first, as it was typed.
    QTest::keyClick(f.dbg_ordine, Qt::Key_Return);
    ASSERT_TRUE(f.Pop1->isEnabled());
    EXPECT_EQ(f.DBEdit2->text(), QStringLiteral("25.02.2011"));
    type(f.DBEdit3, "1300");
    f.JvDBComboBox1->setCurrentIndex(3);
    f.j6->click();
    // Index 3 stands for no type, so the text ends after the sum. There is still one order: the
    // row was changed, not added.
    EXPECT_EQ(orders(), QStringLiteral("17 25.02.2011 1300"));
    boxes.clear();
    // Cancel at the first question asks no second one; Cancel at the second deletes nothing either
    for (const QList<zv::ui::Answer> &answers : {QList<zv::ui::Answer>{zv::ui::Answer::Cancel},
                                                 QList<zv::ui::Answer>{zv::ui::Answer::Ok, zv::ui::Answer::Cancel}}) {
        for (zv::ui::Answer a : answers)
            boxes.answer(a);
        QTest::keyClick(f.dbg_ordine, Qt::Key_Delete);
        EXPECT_EQ(orders(), QStringLiteral("17 25.02.2011 1300"));
    }
    EXPECT_EQ(boxes.texts(), (QStringList{"Doriti stergerea inregistrarii curente?", "Doriti stergerea inregistrarii curente?", "SIGUR ?"}));
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("ATENTIE!"));
    // Both questions must be answered with Ok before the order goes.
    boxes.answer(zv::ui::Answer::Ok);
    boxes.answer(zv::ui::Answer::Ok);
    QTest::keyClick(f.dbg_ordine, Qt::Key_Delete);
    EXPECT_EQ(orders(), QString());
    // the orders stay across builds
    f.j3->click();
    type(f.DBEdit1, "18");
    // Date and type are left empty here, which is allowed; the order then reads '18 5'.
    type(f.DBEdit3, "5");
    f.j6->click();
    f.hide();
    f.show();
    EXPECT_EQ(orders(), QStringLiteral("18 5"));
}

// The order's date typed as clerks write dates is the date; one that does not exist is refused.
TEST_F(HealthWindow, APaymentOrdersDateTypedAsClerksWriteItIsKept)
{
    TfSanatate &f = *form;
    f.show();
    const struct {
        // A null in 'kept' means that the date must be refused: 2011 is no leap year. With six
        // digits the year has two, so 010311 is 1 March 2011.
        const char *typed, *kept;
    } cases[] = {{"1.3.2011", "01.03.2011"}, {"01032011", "01.03.2011"}, {"010311", "01.03.2011"}, {"1/3/2011", "01.03.2011"},
                 {"25.02.2011", "25.02.2011"}, {"29.02.2011", nullptr}}; // the refusal last
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // Drops the texts of the round before, among them its two delete questions, so the checks
        // see just this round's boxes.
        boxes.clear();
        QTest::keyClick(f.dbg_ordine, Qt::Key_Insert);
        ASSERT_TRUE(f.Pop1->isEnabled());
        type(f.DBEdit1, "17");
        type(f.DBEdit2, c.typed);
        type(f.DBEdit3, "1200");
        f.j6->click();
        if (c.kept) {
            EXPECT_EQ(boxes.texts(), QStringList{});
            EXPECT_EQ(orders(), QStringLiteral("17 %1 1200").arg(QLatin1String(c.kept)));
            // Each accepted order is deleted again, with both questions answered, so that every
            // round starts from an empty list.
            boxes.answer(zv::ui::Answer::Ok);
            boxes.answer(zv::ui::Answer::Ok);
            QTest::keyClick(f.dbg_ordine, Qt::Key_Delete);
        } else {
            ASSERT_EQ(boxes.texts().size(), 1);
            EXPECT_TRUE(boxes.texts()[0].startsWith(QStringLiteral("Data OP"))) << boxes.texts()[0].toStdString();
        }
        EXPECT_EQ(orders(), QString());
    }
}

TEST_F(HealthWindow, TheCorrectiveBuildAndARefusedBuild)
{
    TfSanatate &f = *form;
    f.show();
    EXPECT_EQ(value(QStringLiteral("select tipd from %1").arg(t("cm1"))), QStringLiteral("0"));
    // The box is set first and the new showing then builds the corrective declaration.
    f.cb->setChecked(true);
    f.hide();
    f.show();
    EXPECT_EQ(value(QStringLiteral("select tipd from %1").arg(t("cm1"))), QStringLiteral("1"));
    // a person without a house: the message, and the last build stays
    const QString before = value(QStringLiteral("select string_agg(x::text, '|' order by id) from %1 x").arg(t("a3a")));
    db().exec(QStringLiteral("update %1 set idcasaasigurari = null where nume = 'RADU'").arg(t("personal")));
    f.hide();
    f.show();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].contains(QStringLiteral("RADU"))) << boxes.texts()[0].toStdString();
    EXPECT_EQ(value(QStringLiteral("select string_agg(x::text, '|' order by id) from %1 x").arg(t("a3a"))), before);
    // The window must remain usable after a refused build, so that the house can be filled in and
    // the build tried again.
    EXPECT_TRUE(f.isEnabled());
}

TEST_F(HealthWindow, TheCorrectiveSwitchTheEarlierMonthsAmountAndClosing)
{
    TfSanatate &f = *form;
    f.show();
    const QString sums = house("CASMB");
    // ticking the corrective box builds the corrective declaration at once, the houses' sums as they are
    f.cb->click();
    EXPECT_EQ(value(QStringLiteral("select tipd from %1").arg(t("cm1"))), QStringLiteral("1"));
    EXPECT_EQ(house("CASMB"), sums);
    f.cb->click();
    EXPECT_EQ(value(QStringLiteral("select tipd from %1").arg(t("cm1"))), QStringLiteral("0"));
    // leaving the amount with a text that is no whole number
    f.Edit1->setText(QStringLiteral("12a"));
    // Called directly for the moment when the user leaves the box; the message appears and the
    // text becomes 0.
    f.Edit1Exit();
    EXPECT_EQ(boxes.texts().value(0), QStringLiteral("Introduceti doar valori intregi !!!"));
    EXPECT_EQ(f.Edit1->text(), QStringLiteral("0"));
    // closing keeps the typed amount and drops both lists
    const auto exists = [this](const char *name) {
        // to_regclass gives null for a missing table instead of an error. The question goes
        // through the window's connection, as pg_temp means the temporary schema of the asking
        // session.
        return dm->db.scalar(QStringLiteral("select to_regclass($1) is not null"), {QString::fromLatin1(name)}).toBool();
    };
    EXPECT_TRUE(exists("pg_temp.tabela_an1"));
    f.Edit1->setText(QStringLiteral("77"));
    f.closeClick();
    EXPECT_FALSE(f.isVisible());
    // The amount typed before closing replaces the 35 from the fixture.
    EXPECT_EQ(value(QStringLiteral("select cciant from %1").arg(t("parametri"))), QStringLiteral("77"));
    EXPECT_FALSE(exists("pg_temp.tabela_an1"));
    EXPECT_FALSE(exists("pg_temp.tabela_an2"));
    // shown again: the amount comes back; one list already gone does not stop the closing
    f.show();
    EXPECT_EQ(f.Edit1->text(), QStringLiteral("77"));
    // Removes one list behind the window's back; the closing must still store the amount and drop
    // the other list.
    dm->db.exec(QStringLiteral("drop table tabela_an2"));
    f.Edit1->setText(QStringLiteral("5"));
    QTest::keyClick(f.dbg_case, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(value(QStringLiteral("select cciant from %1").arg(t("parametri"))), QStringLiteral("5"));
    EXPECT_FALSE(exists("pg_temp.tabela_an1"));
    // a text that is no whole number stores nothing and says so
    f.show();
    f.Edit1->setText(QStringLiteral("x9"));
    // Earlier messages are still in the list, so the count taken before closing shows that exactly
    // one was added.
    const int said = int(boxes.texts().size());
    f.closeClick();
    EXPECT_FALSE(f.isVisible());
    ASSERT_EQ(boxes.texts().size(), said + 1);
    EXPECT_TRUE(boxes.texts().last().contains(QStringLiteral("x9")));
    // The refused text leaves the stored 5 alone, yet the window closes and the lists are dropped.
    EXPECT_EQ(value(QStringLiteral("select cciant from %1").arg(t("parametri"))), QStringLiteral("5"));
    EXPECT_FALSE(exists("pg_temp.tabela_an2"));
}

TEST_F(HealthWindow, TheBottomPanelPrintsSavesAndFillsTheContract)
{
    // With prefix and sufix set to 1 the annexes print the company as 'S.C. ALFA S.R.L.'.
    db().exec(QStringLiteral("update public.scheme_zovirav set prefix = 1, sufix = 1, ziualichidarii = 5"));
    // Makes POP the signer of the declarations; the annexes then carry the name and the function
    // DIRECTOR.
    db().exec(QStringLiteral("insert into %1 (idpers, functia, declaratie) select id, 'DIRECTOR', 1 from %2 where nume = 'POP'")
                  .arg(t("responsabili"), t("personal")));
    db().exec(QStringLiteral("update %1 set nr_contract = '123', data_contract = '2009-02-01', oras = 'BUCURESTI'").arg(t("casesanatate")));
    QTemporaryDir out, docs;
    QStringList shown, texts;
    zv::declarations::SanatateServices s;
    s.alegeDosar = [&out]() -> std::optional<QString> { return out.path(); };
    // The report's text is taken while it is being shown, so 'shown' and 'texts' grow together,
    // one entry per report.
    s.arataRaport = [&](zv::report::Report &r) {
        shown << r.name();
        texts << pdfText(r, out.path(), QStringLiteral("HealthWindow"), r.name());
    };
    s.dosarSabloane = [] { return QStringLiteral(TEMPLATE_DIR); };
    s.dosarSabloaneDocumente = [] { return QStringLiteral(TEMPLATE_DIR); };
    s.dosarDocumente = [&docs] { return docs.path(); };
    // Building this object gives the panel's buttons their actions, which enables them. It holds
    // the services, whose lambdas refer to the locals above, so those are declared first.
    zv::declarations::ActiuniSanatate actions(*form, *dm, s);
    TfSanatate &f = *form;
    f.show();
    for (QPushButton *b : {f.j7, f.j8, f.j9, f.j10, f.j11, f.j12, f.j13, f.JvXPButton1, f.JvXPButton2, f.JvXPButton3, f.JvXPButton4})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_FALSE(f.JvXPButton5->isEnabled());
    // Written after the build: the printed pay date 5.3.2007 shows that printing takes the stored
    // row and does not build it anew while the amount is unchanged.
    db().exec(QStringLiteral("update %1 set data_lichi = '2007-03-05'").arg(t("cm1")));
    // The second row has a place of prescription without a box of its own and no date, so the
    // annex must cope with both.
    db().exec(QStringLiteral("insert into %1 (nume_asig, cnp, loc_pres, data_inc) values ('POP ION', '1800101221140', 2, '2011-01-10'),"
                             " ('RADU ION', '1800101221141', 7, null)")
                  .arg(t("cm2")));
    // the five annexes one after the other
    f.j7->click();
    EXPECT_EQ(shown, (QStringList{"qa3a", "qa3b", "qa3c", "qcma1", "qcma2"})) << boxes.texts().join(QLatin1Char('|')).toStdString();
    // The texts are read by index below, so a missing annex has to stop the test here.
    ASSERT_EQ(texts.size(), 5);
    EXPECT_TRUE(texts[0].contains(QStringLiteral("S.C. ALFA S.R.L."))) << texts[0].toStdString();
    // The first annex is printed for the current house, CASMB, which insures POP.
    EXPECT_TRUE(texts[0].contains(QStringLiteral("POP"))) << texts[0].toStdString();
    EXPECT_FALSE(texts[0].contains(QStringLiteral("RADU"))); // the other house's
    EXPECT_TRUE(texts[0].contains(QStringLiteral("J40/1234/2005")));
    EXPECT_TRUE(texts[1].contains(QRegularExpression(QStringLiteral("REPREZENTANT LEGAL,\\s+POP\\s+ION")))) << texts[1].toStdString(); // the signer
    EXPECT_TRUE(texts[2].contains(QStringLiteral("CASMB")) && texts[2].contains(QStringLiteral("IF")));
    // annex 1: the pay date split, the initial mark
    EXPECT_TRUE(texts[3].contains(QRegularExpression(QStringLiteral("zi\\s+5\\s+luna\\s+3\\s+anul\\s+2007")))) << texts[3].toStdString();
    EXPECT_TRUE(texts[3].contains(QRegularExpression(QStringLiteral("DECLARATIE initiala\\s+X\\s+rectificativa\\s*\\n"))))
        << texts[3].toStdString();
    EXPECT_TRUE(texts[3].contains(QStringLiteral("DIRECTOR")));
    // annex 2: a place of prescription 2 marks "Spital", 7 marks nothing
    EXPECT_EQ(texts[4].count(QRegularExpression(QStringLiteral("Spital\\s+X"))), 1) << texts[4].toStdString();
    // Marks inside a line and at its end are counted separately and added; the page must have two
    // in all.
    EXPECT_EQ(texts[4].count(QStringLiteral(" X ")) + texts[4].count(QStringLiteral(" X\n")), 2) << texts[4].toStdString();
    EXPECT_TRUE(texts[4].contains(QStringLiteral("10.01.2011")));

    // sick-leave annex 1 builds again when the amount changed, also back to 0
    f.Edit1->setText(QStringLiteral("0"));
    f.j11->click();
    EXPECT_EQ(value(QStringLiteral("select tot_anter from %1").arg(t("cm1"))), QStringLiteral("0"));
    EXPECT_TRUE(texts.last().contains(QRegularExpression(QStringLiteral("lunile anterioare\\s+0"))));

    // the six declaration files of the current house
    f.j13->click();
    EXPECT_EQ(boxes.texts().last(), QStringLiteral("Salvare incheiata cu succes!"));
    // The name is made of the file's code, month and year as 0111, and the fiscal code.
    const DbfCitit a = citesteDbf(QDir(out.path()).filePath(QStringLiteral("1a_0111_18547290.dbf")));
    // The file holds the current house's insured persons, so POP is in it and RADU is not.
    ASSERT_EQ(a.inregistrari.size(), 1);
    EXPECT_TRUE(a.inregistrari[0].contains(QStringLiteral("NUME=POP|")));
    for (const char *code : {"1b", "1c", "a1", "a2", "pl"})
        EXPECT_TRUE(QFile::exists(QDir(out.path()).filePath(QString::fromLatin1(code) + QStringLiteral("_0111_18547290.dbf")))) << code;
    // the contract's files
    f.JvXPButton4->click();
    EXPECT_EQ(citesteDbf(QDir(out.path()).filePath(QStringLiteral("ca1_18547290.dbf"))).inregistrari.size(), 1);
    EXPECT_TRUE(citesteDbf(QDir(out.path()).filePath(QStringLiteral("contr_18547290.dbf")))
                    .inregistrari.value(0)
                    .startsWith(QStringLiteral("DEN_ANG=ALFA|CUI=18547290|")));
    // the contract and its annexes, filled and shown
    shown.clear();
    for (QPushButton *b : {f.JvXPButton1, f.JvXPButton2, f.JvXPButton3})
        b->click();
    EXPECT_EQ(shown.size(), 3) << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(texts.value(texts.size() - 3).contains(QStringLiteral("CAS BUCURESTI"))) << texts.value(texts.size() - 3).toStdString();
    // The contract's date is stored as 2009-02-01 and printed day first.
    EXPECT_TRUE(texts.value(texts.size() - 2).contains(QStringLiteral("contractul nr. 123 din 01.02.2009")));
    // The filled documents are saved in the documents folder, apart from the declaration files in
    // 'out'.
    for (const char *doc : {"contract.rtf", "anexa1_r.rtf", "anexa2_r.rtf"})
        EXPECT_TRUE(QFile::exists(QDir(docs.path()).filePath(QString::fromLatin1(doc)))) << doc;
}
