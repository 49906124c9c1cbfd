// The contracts screen, the grid and steps editors with their picking mode, the staffing tables'
// menu and choice dialogs, offscreen against the company tables.

#include "../contractsfixture.h"

#include <contracte.h>
#include <tfdda.h>
#include <tfgrila.h>
#include <tfmodulstatefunctii.h>
#include <tfsectiiconventii.h>

#include <report.h>

#include <formfit.h>
#include <messageboxes.h>
#include <dateedit.h>
#include <unav.h>
#include <vextorbutton.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace zv::documents;

namespace {

// Opens the screens on January 2011, with parameters of salary type 0 and one step, unless a test
// changes them. Messages go to boxes, where the tests queue answers and read texts.
class ContractForms : public zv::test::ContractsTest {
protected:
    void SetUp() override
    {
        ContractsTest::SetUp();
        // The parameters and the step go in before deschide(), so the opened datasets hold them.
        // The step gets id 1, which is the id_treapta the tests expect or insert for posts.
        parametri();
        db().exec(QStringLiteral("insert into trepte_ierarhice (denumire) values ('DEBUTANT')"));
        deschide();
    }
    std::function<std::optional<zv::core::Company>()> firma()
    {
        // Asks dm at the time of the call and not now, so the function still works after
        // deschide() has replaced the modules.
        return [this] { return dm->company(); };
    }
    DdaServices servicii()
    {
        // Sets the company and the program folder; the section picker, the ordering, the closing
        // text and the display of reports are filled in by the tests that need them.
        DdaServices s;
        s.company = firma();
        s.programFolder = folder.path();
        return s;
    }
    void optiune(const char *valoare)
    {
        QFile f(folder.filePath(QStringLiteral("app.ini")));
        // Truncated on opening, so the file holds just the last option written. Write it before
        // making the form that is to follow it: optiune("1") gives the section Configurari with
        // culegSumeNete=1.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("[Configurari]\nculegSumeNete=") + valoare + "\n");
    }
    // The first value of the query as text, read through the fixture's connection, so it sees what
    // was really saved and not what a dataset still holds.
    QString valoare(const QString &sql, const QVariantList &p = {}) { return db().scalar(sql, p).toString(); }

    zv::ui::ScriptedMessageBoxes boxes;
    // Built over boxes, hence declared after it: it is made later and destroyed earlier.
    zv::ui::ScopedMessageBoxes scoped{&boxes};
};

} // namespace

// Adds a person through the form, checks the month row made along with it, and deletes both again.
TEST_F(ContractForms, AddingAPersonMakesItsMonthRowWithTheNewKeyAndDeletingTakesItsMonths)
{
    // This person takes id 1, so the new one gets a higher key and a month row hung on the wrong
    // person would show.
    db().exec(QStringLiteral("insert into dda (nume) values ('ALTUL')"));
    dm->tdda.refresh();
    Tfdda form(*dm, servicii());
    form.show();
    form.b1Click();
    // While a person is being added the month's panel is hidden and the person's is open; after
    // saving it is the other way round.
    EXPECT_FALSE(form.Panel3->isVisible());
    EXPECT_TRUE(form.Panel1->isEnabled());
    dm->tdda[QStringLiteral("nume")].setValue(QStringLiteral("POPESCU"));
    form.c1Click();
    const qlonglong id = valoare(QStringLiteral("select id from dda where nume = 'POPESCU'")).toLongLong();
    ASSERT_GT(id, 1);
    // The aggregate runs over the whole of sdda, so a second month row would lengthen the text.
    // With id 2 the expected value is 2/1/2011/1/0/0/1: key, January, 2011, one day, no income,
    // nothing on the card, type 1.
    EXPECT_EQ(valoare(QStringLiteral("select string_agg(idpers || '/' || luna || '/' || anul || '/' || zile || '/' || venit ||"
                                     " '/' || suma_card || '/' || tip, ',') from sdda join dda on dda.id = sdda.idpers")),
              QStringLiteral("%1/1/2011/1/0/0/1").arg(id));
    // The three flags are joined without separators: false for unemployment, true for pension,
    // true for health, after the tax rate of 16.
    EXPECT_EQ(valoare(QStringLiteral("select procentimpozit::int || '/' || platestesomaj || platestepensie || platestesanatate"
                                     " from dda where id = $1"), {id}), "16/falsetruetrue"); // January 2011: no unemployment, pension and health
    // Both datasets must stand on the new rows, since the user goes on to the month's data from
    // here.
    EXPECT_EQ(dm->tdda[QStringLiteral("id")].asLargeInt(), id);
    EXPECT_EQ(dm->tsdda[QStringLiteral("idpers")].asLargeInt(), id);
    EXPECT_TRUE(form.Panel3->isVisible());
    EXPECT_TRUE(form.Panel2->isEnabled());

    // Deleting asks two questions and takes the answers in the order queued, so a single Ok is not
    // enough.
    boxes.answer(zv::ui::Answer::Ok);
    boxes.answer(zv::ui::Answer::Cancel);  // "SIGUR ?" refused: nothing deleted
    form.b3Click();
    EXPECT_EQ(valoare(QStringLiteral("select count(*) from dda")), "2");
    boxes.answer(zv::ui::Answer::Ok);
    boxes.answer(zv::ui::Answer::Ok);
    form.b3Click();
    EXPECT_EQ(valoare(QStringLiteral("select count(*) from dda where id = $1"), {id}), "0");
    // The other person never had a month row, so none may remain.
    EXPECT_EQ(valoare(QStringLiteral("select count(*) from sdda")), "0");
}

// Calls the rule without the form, once with success and once with the second insert refused, to
// show that the person and its month row are saved or dropped as one.
TEST_F(ContractForms, ANewPersonAndItsMonthRowAreWrittenTogether)
{
    const std::optional<zv::core::Company> c = dm->company();
    ASSERT_TRUE(c);
    zv::data::DataSet &dda = dm->tdda, &sdda = dm->tsdda;
    dda.append();
    dda[QStringLiteral("nume")].setValue(QStringLiteral("IONESCU"));
    // The appended person is not yet posted here; the rule saves it, adds the month row and
    // returns the new key.
    const qlonglong id = rules::adaugaPersoanaConventie(*c, dda, sdda);
    EXPECT_EQ(valoare(QStringLiteral("select string_agg(nume || '/' || luna || '/' || anul || '/' || zile || '/' || venit || '/' ||"
                                     " suma_card, ',') from sdda join dda on dda.id = sdda.idpers where dda.id = $1"), {id}),
              QStringLiteral("IONESCU/1/2011/1/0/0"));
    EXPECT_EQ(dda[QStringLiteral("id")].asLargeInt(), id);

    // the month row refused: the person goes with it, and both datasets show what the tables hold
    db().exec(QStringLiteral("create function zv_refuza() returns trigger language plpgsql as $f$ begin"
                             " raise exception 'refuzat'; end $f$;"
                             "create trigger refuza before insert on sdda for each row execute function zv_refuza()"));
    // The trigger lets the insert into dda through and stops the one into sdda. POPA can therefore
    // be absent afterwards only if the first insert was undone too.
    dda.append();
    dda[QStringLiteral("nume")].setValue(QStringLiteral("POPA"));
    EXPECT_THROW(rules::adaugaPersoanaConventie(*c, dda, sdda), zv::db::DbError);
    // The trigger goes first, because PostgreSQL does not drop a function that a trigger still
    // uses.
    db().exec(QStringLiteral("drop trigger refuza on sdda; drop function zv_refuza()"));
    // The failure must also end the transaction on the modules' connection, or later work would
    // fall inside it.
    EXPECT_FALSE(dm->db.inTransaction());
    EXPECT_EQ(valoare(QStringLiteral("select count(*) from dda where nume = 'POPA'")), "0");
    EXPECT_EQ(valoare(QStringLiteral("select count(*) from sdda")), "1");
    // No half-entered month row stays in hand, and the dataset shows the single row left,
    // IONESCU's.
    EXPECT_EQ(sdda.state(), zv::data::DataSetState::Browse);
    EXPECT_EQ(sdda.recordCount(), 1);
    EXPECT_FALSE(dda.locate(QStringLiteral("nume"), QStringLiteral("POPA")));
}

// The contract's hire date typed as clerks write it is saved, a date that does not exist is told
// and nothing saved; an account written as an IBAN with a wrong check is refused in Romanian.
TEST_F(ContractForms, TheHireDateIsTypedAsClerksWriteItAndTheAccountIsACorrectIban)
{
    Tfdda form(*dm, servicii());
    form.show();
    form.b1Click();
    // Typed in small letters, while the saved name is expected in capitals, so the field does the
    // change.
    QTest::keyClicks(form.DBEdit1, "popescu");
    form.DBEdit6->lineEdit()->setFocus();
    // February 2012 has 29 days, so the 31st does not exist. The form stays open for correction
    // and the name already typed is kept for the later saves.
    QTest::keyClicks(form.DBEdit6->lineEdit(), "31.02.2012");
    form.c1Click();  // "De acord"
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(boxes.texts()[0], zv::controls::DateEdit::invalidMessage("31.02.2012"));
    EXPECT_EQ(valoare(QStringLiteral("select count(*) from dda")), "0");

    boxes.clear();
    form.DBEdit6->lineEdit()->clear();
    QTest::keyClicks(form.DBEdit6->lineEdit(), "15.11.2012");
    // Return completes the field, and a valid date must raise no message at that point, before any
    // saving.
    QTest::keyClick(form.DBEdit6->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
    // Only the last digit differs from the account typed later. An IBAN is right when its
    // rearranged number leaves 1 on division by 97; here that digit stands at the 10^6 place,
    // which leaves 27, so the remainder becomes 28.
    QTest::keyClicks(form.DBEdit7, "RO49AAAA1B31007593840001");
    form.c1Click();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].startsWith("Contul RO49AAAA1B31007593840001 nu este un IBAN corect"))
        << boxes.texts()[0].toStdString();
    EXPECT_EQ(valoare(QStringLiteral("select count(*) from dda")), "0");

    boxes.clear();
    form.DBEdit7->clear();
    QTest::keyClicks(form.DBEdit7, "RO49AAAA1B31007593840000");
    form.c1Click();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
    // One text checks the three typed fields together. There is a single row, as the two refused
    // attempts saved nothing.
    EXPECT_EQ(valoare(QStringLiteral("select concat(nume, '/', to_char(dataangajarii, 'DD.MM.YYYY'), '/', cont) from dda")),
              "POPESCU/15.11.2012/RO49AAAA1B31007593840000");
    EXPECT_EQ(form.DBEdit6->lineEdit()->text(), "15.11.2012");
}

TEST_F(ContractForms, TheNetFieldShowsWithTheOptionAndFindsTheGrossOrSaysWhy)
{
    // With no deduction, no contributions and a tax rate of 0, gross and net are equal, so a net
    // of 1000 must find a gross of 1000.
    db().exec(QStringLiteral("insert into dda (nume, deducere, platestesomaj, platestepensie, platestesanatate, procentimpozit)"
                             " values ('ION', 0, false, false, false, 0)"));
    // The income of 77 is a marker: it must still be there after each failed search.
    db().exec(QStringLiteral("insert into sdda (idpers, luna, anul, zile, venit) values (1, 1, 2011, 1, 77)"));
    dm->tdda.refresh();
    dm->tsdda.refresh();
    optiune("0");
    Tfdda off(*dm, servicii());
    off.show();
    EXPECT_FALSE(off.Edit1->isVisible());
    // Asks whether the field is enabled apart from the state of Panel3, which may itself be
    // disabled while nothing is being edited.
    EXPECT_TRUE(off.DBEdit5->isEnabledTo(off.Panel3));
    off.close();

    optiune("1");
    Tfdda form(*dm, servicii());
    form.show();
    EXPECT_TRUE(form.Edit1->isVisible());
    // With the option on the gross is found from the net, so it can no longer be typed directly.
    EXPECT_FALSE(form.DBEdit5->isEnabledTo(form.Panel3));
    // Puts the month row in edit; the income found below is written to the table only by
    // s1Click().
    form.b4Click();
    form.Edit1->setText(QStringLiteral("12a"));
    form.Edit1Enter();
    EXPECT_EQ(boxes.texts(), QStringList{"Introduceti o valoare numerica!!!"});
    EXPECT_EQ(dm->tsdda[QStringLiteral("venit")].asInteger(), 77);
    form.Edit1->setText(QStringLiteral("1000000"));  // not reached from 2000000 by steps of 100
    form.Edit1Enter();
    // The messages are not cleared in this test, so the count runs on: one for the text that is no
    // number, two with this one. It stays at two when 1000 is found.
    EXPECT_EQ(boxes.texts().size(), 2);
    EXPECT_TRUE(boxes.texts().last().contains(QStringLiteral("neschimbata"))) << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dm->tsdda[QStringLiteral("venit")].asInteger(), 77);
    form.Edit1->setText(QStringLiteral("1000"));
    form.Edit1Enter();
    EXPECT_EQ(boxes.texts().size(), 2);
    form.s1Click();
    EXPECT_EQ(valoare(QStringLiteral("select venit::int from sdda")), "1000");
}

// Checks the choice of a section in three parts: given up, made, and made in the real picker.
TEST_F(ContractForms, WithSectionsInUseThePickerComesFirstAndGivingUpOpensNothing)
{
    db().exec(QStringLiteral("update parametri set folosescsectiiconventii = true"));
    db().exec(QStringLiteral("insert into sectii_conventii (denumire) values ('CULTURA'), ('SPORT')"));
    db().exec(QStringLiteral("insert into dda (nume, idsectie) values ('A', 1), ('B', 2)"));
    dm->tdda.refresh();
    dm->tSectiiConventii.refresh();
    // Empty stands for a picker given up. The lambda reads it at each call, so the test changes
    // the answer by assigning to it.
    std::optional<qlonglong> pick;
    int asked = 0;
    DdaServices s = servicii();
    s.alegeSectia = [&] {
        ++asked;
        return pick;
    };
    Tfdda form(*dm, s);
    // No timer is set to close the form: if it opened in spite of the empty choice, exec() would
    // not return.
    EXPECT_EQ(form.exec(), 0);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(dm->tdda.filtered());

    pick = 2;
    int rows = -1;
    // Runs inside exec(), because the filter exists only while the form is open. If it never ran,
    // rows would stay at -1 and the check below would fail.
    QTimer::singleShot(50, &form, [&] {
        rows = dm->tdda.recordCount();
        form.reject();
    });
    form.exec();
    // Of the two people only B is in section 2.
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(form.idSectieConventii(), 2);
    EXPECT_FALSE(dm->tdda.filtered());
    EXPECT_EQ(dm->tdda.recordCount(), 2);

    // the sections picker hands back the section it stands on
    TfSelSectiiConventii picker(*dm);
    // The last section is SPORT with id 2, as the identities were restarted; Return takes the row
    // the grid stands on.
    QTimer::singleShot(50, &picker, [&] {
        dm->tSectiiConventii.last();
        QTest::keyClick(picker.dbg, Qt::Key_Return);
    });
    EXPECT_EQ(picker.exec(), TfSelSectiiConventii::mrOk);
    EXPECT_EQ(picker.aleasa(), 2);
}

// Prints the pay sheet and the payslips in five set-ups and checks two things in the text: which
// person comes first and what closes the document.
TEST_F(ContractForms, ThePaySheetAndPayslipsFollowTheListOrderingAndCloseWithTheTextFile)
{
    // the server's own order made different from the names' (by personal code, descending)
    db().exec(QStringLiteral("alter function calcul_stat_dda(integer, integer) rename to calcul_stat_dda_nume"));
    // The real function is renamed and a wrapper with its old name calls it and sorts the result.
    // The return type is read from the catalogue, so it need not be written out here.
    db().exec(QStringLiteral("do $$ begin execute format('create function zovirav0001.calcul_stat_dda(p_luna integer, p_anul integer)"
                             " returns %s language sql as $f$ select * from zovirav0001.calcul_stat_dda_nume(p_luna, p_anul)"
                             " order by 6 desc $f$', pg_get_function_result('zovirav0001.calcul_stat_dda_nume(integer, integer)'::regprocedure));"
                             " end $$"));
    // The month's own text is filled so that the test can notice if it is printed; the closing
    // must come from textStat or from the signatories.
    db().exec(QStringLiteral("update parametri set text = 'TEXTUL LUNII' || chr(13) || chr(10)"));
    // Names and personal codes sort in opposite ways: POPA comes first by name, ZAHARIA, whose
    // code begins with 2, comes first by code in descending order.
    for (const auto &[nume, cnp] : {std::pair{"POPA", "1800101226701"}, std::pair{"ZAHARIA", "2800101226702"}}) {
        const qlonglong id = db().scalar(QStringLiteral("insert into dda (nume, prenume, cnp, tip, platestepensie, procentimpozit)"
                                                        " values ($1, 'ION', $2, 1, true, 16) returning id"),
                                         {QString::fromLatin1(nume), QString::fromLatin1(cnp)})
                                 .toLongLong();
        db().exec(QStringLiteral("insert into sdda (idpers, luna, anul, zile, venit) values ($1, 1, 2011, 1, 1000)"), {id});
    }
    const qlonglong sef = db().scalar(QStringLiteral("insert into personal (nume, prenume, functia) values ('SEFU', 'MARE', 'DIRECTOR')"
                                                     " returning id")).toLongLong();
    // SEFU MARE is the signatory expected when the text file is too short to be used.
    db().exec(QStringLiteral("insert into responsabili (idpers, declaratie) values ($1, 0)"), {sef});
    dm->tdda.refresh();
    // In each row: whether the server's order is kept, the text file's content, the order expected
    // and the closing words expected. "\r\n" has 2 characters and counts as no text, while
    // "VV9\r\n" has 5 and is printed.
    const struct {
        bool ordineServer;
        const char *textStat;
        QStringList order;
        const char *closing;
    } cases[] = {
        {false, "", {"POPA ION", "ZAHARIA ION"}, "SEFU MARE"},
        {true, "", {"ZAHARIA ION", "POPA ION"}, "SEFU MARE"},
        {false, "\r\n", {"POPA ION", "ZAHARIA ION"}, "SEFU MARE"}, // fewer than 3 characters: the signatories
        {false, "VV9\r\n", {"POPA ION", "ZAHARIA ION"}, "VV9"},
        {true, "Vazut,\r\nCONTABIL SEF\r\nX Y\r\n", {"ZAHARIA ION", "POPA ION"}, "CONTABIL SEF"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.textStat) + (c.ordineServer ? " server" : " names"));
        DdaServices s = servicii();
        s.textStat = [&c] { return QString::fromLatin1(c.textStat); };
        s.ordineServer = [&c] { return c.ordineServer; };
        QStringList pages;
        // Takes the report in place of a preview and keeps the text of its pages for the checks.
        s.arata = [&](zv::report::Report &r) { pages = pdf(r, r.name()); };
        Tfdda form(*dm, s);
        // Both buttons go through the same checks. Clearing pages first makes a button that shows
        // nothing fail, instead of passing on the pages of the one before.
        for (void (Tfdda::*print)() : {&Tfdda::JvXPButton1Click, &Tfdda::JvXPButton3Click}) {
            pages.clear();
            (form.*print)();
            ASSERT_FALSE(pages.isEmpty());
            const QString t = pages.join(QLatin1Char('\n'));
            const qsizetype first = t.indexOf(c.order[0]), second = t.indexOf(c.order[1]);
            // Since first is at least 0, second > first also proves that the second name was
            // found.
            EXPECT_TRUE(first >= 0 && second > first) << t.toStdString();
            EXPECT_TRUE(t.contains(QString::fromLatin1(c.closing))) << t.toStdString();
            EXPECT_FALSE(t.contains(QStringLiteral("TEXTUL LUNII"))) << t.toStdString();
        }
    }
}

// The picking mode takes a name, opens the editor and returns a name. Each editor is tried once
// accepted and once given up, and the table is counted to see whether a row was kept.
TEST_F(ContractForms, TheGridAndStepsEditorsReturnTheSavedNameOrTheGivenOne)
{
    TfGrila grila(*dm, firma(), [](const QString &) {});
    // Selecteaza() waits for the window, so the check and the click run from a timer inside it.
    // The name is not in the table, and the field must already show it in a new row.
    QTimer::singleShot(100, &grila, [&] {
        EXPECT_EQ(grila.DBEdit1->text(), "PROFESOR");
        grila.nav->DeAcord();
    });
    EXPECT_EQ(grila.Selecteaza(QStringLiteral("PROFESOR")), "PROFESOR");
    // The brackets make a blank visible: the studies are saved as one space, and the step is 1,
    // DEBUTANT.
    EXPECT_EQ(valoare(QStringLiteral("select '[' || studii || ']' || id_treapta from functii where denumire = 'PROFESOR'")), "[ ]1");
    QTimer::singleShot(100, &grila, [&] { grila.nav->Renunta(); });
    // Given up, the editor hands back the name it was given but leaves no row for it; the one
    // counted below is PROFESOR.
    EXPECT_EQ(grila.Selecteaza(QStringLiteral("ALTUL")), "ALTUL");
    EXPECT_EQ(valoare(QStringLiteral("select count(*) from functii")), "1");

    TfTrepteIerarhice trepte(*dm, firma(), [](const QString &) {});
    QTimer::singleShot(100, &trepte, [&] { trepte.nav->DeAcord(); });
    EXPECT_EQ(trepte.Selecteaza(QStringLiteral("GRAD II")), "GRAD II");
    EXPECT_EQ(valoare(QStringLiteral("select count(*) from trepte_ierarhice where denumire = 'GRAD II'")), "1");
    QTimer::singleShot(100, &trepte, [&] { trepte.nav->Renunta(); });
    EXPECT_EQ(trepte.Selecteaza(QStringLiteral("GRAD III")), "GRAD III");
    // DEBUTANT from SetUp and GRAD II; GRAD III was given up.
    EXPECT_EQ(valoare(QStringLiteral("select count(*) from trepte_ierarhice")), "2");

    // the step field's caption by salary type
    const struct {
        int tip;
        const char *eticheta;
    } cases[] = {{0, "Transa vechime"}, {1, "Transa vechime"}, {2, "Grad"}, {6, "Transa vechime"}};
    // Of the types tried only 2 changes the caption. The parameters are read again and the window
    // shown anew for each, as the caption is checked after showing.
    for (const auto &k : cases) {
        db().exec(QStringLiteral("update parametri set tipsalarizare = $1"), {k.tip});
        dm->tParametrii.refresh();
        dm->tParametrii.first();
        grila.show();
        EXPECT_EQ(grila.eticheta->text(), k.eticheta) << k.tip;
        grila.close();
    }
}

TEST_F(ContractForms, TheChoiceDialogsStoreTheTicksHoweverTheyEnd)
{
    db().exec(QStringLiteral("insert into sporuri (denumire, selectat) values ('A', true), ('B', false), ('C', false)"));
    dm->tSporuri.refresh();
    TfCereSporuri d(*dm);
    // A is marked in the table, but the dialog opens with no ticks, so Return falls back on the
    // current item, which is A.
    QTimer::singleShot(50, &d, [&] { QTest::keyClick(d.jclb, Qt::Key_Return); });  // nothing ticked: the current one
    EXPECT_EQ(d.exec(), TfCereSporuri::mrOk);
    EXPECT_EQ(valoare(QStringLiteral("select string_agg(denumire, ',' order by denumire) from sporuri where selectat")), "A");
    // Items count from 0, so 1 and 2 are B and C. The result is "B,C" without A: the stored ticks
    // replace the earlier ones, even on Escape.
    QTimer::singleShot(50, &d, [&] {
        d.jclb->item(1)->setCheckState(Qt::Checked);
        d.jclb->item(2)->setCheckState(Qt::Checked);
        QTest::keyClick(d.jclb, Qt::Key_Escape);
    });
    EXPECT_EQ(d.exec(), TfCereSporuri::mrCancel);
    EXPECT_EQ(valoare(QStringLiteral("select string_agg(denumire, ',' order by denumire) from sporuri where selectat")), "B,C");

    TfSelFormaInvatamant f;
    // Return without a choice still ends with Ok; forma() is then empty and principala() gives 3.
    QTimer::singleShot(50, &f, [&] { QTest::keyClick(f.ListBox1, Qt::Key_Return); });
    EXPECT_EQ(f.exec(), TfSelFormaInvatamant::mrOk);
    EXPECT_EQ(f.forma(), std::nullopt);
    EXPECT_EQ(f.principala(), 3);
    f.CheckBox1->setChecked(true);
    f.show();
    EXPECT_FALSE(f.ListBox1->isEnabled());
}

// The month's salary type is 0 here, so the four school buttons must each show the message and no
// report.
TEST_F(ContractForms, TheSchoolButtonsRefuseOtherSalaryTypes)
{
    StateFunctiiServices s;
    s.company = firma();
    int shown = 0;
    s.arata = [&](zv::report::Report &) { ++shown; };
    TfModulStateFunctii menu(*dm, s);
    ASSERT_EQ(menu.buttons.size(), 6);
    menu.VextorButton1Click();
    menu.VextorButton2Click();
    menu.VextorButton3Click();
    menu.VextorButton4Click();
    EXPECT_EQ(boxes.texts(), QStringList(4, QStringLiteral("Doar pentru unitati de invatamant!")));
    EXPECT_EQ(shown, 0);
    // Changed in the table alone, with neither the menu nor the modules reopened, so the button
    // has to look at the type when clicked.
    db().exec(QStringLiteral("update parametri set tipsalarizare = 1"));
    menu.VextorButton1Click();
    EXPECT_EQ(shown, 1);
}

// Goes from the grid editor to the printed table. The three employees all have staff type 3, so if
// the teachers land under another heading than the janitor, it is the type set on their post that
// decided.
TEST_F(ContractForms, TheGridsStaffTypeOfAPostPutsItsTeachersUnderPersonalDidacticInTheStaffingTable)
{
    // a school: two teachers and a janitor entered with a new employee's staff type (3)
    db().exec(QStringLiteral("update parametri set tipsalarizare = 1"));
    const QVariant sectie = db().scalar(QStringLiteral("insert into sectii (denumire, tip) values ('SCOALA', 1) returning id"));
    const QVariant profesor = db().scalar(QStringLiteral("insert into functii (denumire, id_treapta) values ('PROFESOR', 1) returning id"));
    const QVariant ingrijitor = db().scalar(QStringLiteral("insert into functii (denumire, id_treapta) values ('INGRIJITOR', 1) returning id"));
    const struct {
        const char *nume;
        QVariant functie;
    } oameni[] = {{"ALBU", profesor}, {"BALAN", profesor}, {"COSTIN", ingrijitor}};
    for (const auto &o : oameni) {
        // $2 serves as both name and employee number, which keeps the numbers distinct.
        const QVariant id = db().scalar(QStringLiteral("insert into personal (idsectie, nume, prenume, marca, id_functie, tipcadru) "
                                                       "values ($1, $2, 'ION', $2, $3, 3) returning id"),
                                        {sectie, QString::fromLatin1(o.nume), o.functie});
        db().exec(QStringLiteral("insert into salarizare (idpers, luna, anul, tarifar, orelucrate) values ($1, 1, 2011, 1500, 168)"), {id});
    }
    // The rows above were inserted behind the open modules, so these are opened again to read
    // them.
    deschide();

    // the grid (modules '8' of a school): PROFESOR is teaching staff
    TfGrila grila(*dm, firma(), [](const QString &) {});
    grila.show();
    ASSERT_TRUE(dm->tFunctii.locate(QStringLiteral("denumire"), QStringLiteral("PROFESOR")));
    grila.nav->Apasa(2);
    const int didactic = grila.tip->findText(QStringLiteral("Personal didactic"));
    ASSERT_GE(didactic, 0);
    grila.tip->setCurrentIndex(didactic);
    // Setting the index from code does not send activated, which Qt keeps for the user's own
    // choice, so the test sends it for the form to take the new type.
    emit grila.tip->activated(didactic);
    grila.nav->DeAcord();
    grila.close();
    // Checked in the table before the report is made, so a failure tells whether the editor or the
    // report went wrong.
    EXPECT_EQ(valoare(QStringLiteral("select tip from functii where denumire = 'PROFESOR'")), "1");

    // "Stat functii personal didactic": both teachers under "Personal didactic", the janitor under
    // "Personal nedidactic"
    StateFunctiiServices s;
    s.company = firma();
    QStringList pages;
    s.arata = [&](zv::report::Report &r) { pages = pdf(r, QStringLiteral("stat_functii_scoala")); };
    TfModulStateFunctii menu(*dm, s);
    menu.VextorButton1Click();
    ASSERT_FALSE(pages.isEmpty());
    const QString text = pages.join(QLatin1Char('\n'));
    // "Personal nedidactic" does not contain "Personal didactic", so the first search cannot stop
    // at the wrong heading.
    const qsizetype didacticAt = text.indexOf(QStringLiteral("Personal didactic")),
                    nedidacticAt = text.indexOf(QStringLiteral("Personal nedidactic"));
    ASSERT_GE(didacticAt, 0) << text.toStdString();
    ASSERT_GT(nedidacticAt, didacticAt) << text.toStdString();
    for (const char *teacher : {"ALBU", "BALAN"}) {
        const qsizetype at = text.indexOf(QString::fromLatin1(teacher));
        // A name's group is judged by its place in the text: a teacher must stand after the first
        // heading and before the second.
        EXPECT_GT(at, didacticAt) << teacher;
        EXPECT_LT(at, nedidacticAt) << teacher << "\n" << text.toStdString();
    }
    // A name that was not found would give -1 and fail here too.
    EXPECT_GT(text.indexOf(QStringLiteral("COSTIN")), nedidacticAt) << text.toStdString();
}

TEST_F(ContractForms, EveryWindowFitsTheClerksScreen)
{
    Tfdda dda(*dm, servicii());
    TfGrila grila(*dm, firma(), [](const QString &) {});
    TfTrepteIerarhice trepte(*dm, firma(), [](const QString &) {});
    TfSectiiConventii sectii(*dm, firma(), [](const QString &) {});
    TfSelSectiiConventii alege(*dm);
    TfCereSporuri sporuri(*dm);
    TfSelFormaInvatamant forma;
    // The element type is written out because the windows are of different classes. Each is closed
    // before the next is shown, and the name in the message tells which one does not fit.
    for (QWidget *w : std::initializer_list<QWidget *>{&dda, &grila, &trepte, &sectii, &alege, &sporuri, &forma}) {
        w->show();
        EXPECT_EQ(zv::test::formFitProblems(w), QStringList{}) << w->objectName().toStdString();
        w->close();
    }
}
