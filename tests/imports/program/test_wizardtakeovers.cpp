// The import wizard's operations by their keys, as the wizard runs them: with a plain owner, the
// questions answered by script and the file and month choices replaced; Cancel changes nothing,
// OK writes and reopens the datasets, a bad file is named and changes nothing.
#include "../../reports/reportsfixture.h"

#include <adminprogram.h>
#include <adminwiring.h>
#include <tfoperatiispeciale.h>
#include <programparts.h>
#include <program/wizarddialogs.h>
#include <program/wizardtakeovers.h>

#include <messageboxes.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

using namespace zv::imports;
using zv::ui::Answer;

namespace {

class WizardOperations : public zv::test::ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        parametri(1, 2011, 1);
        // There is no where clause, so each month's parameters get the same minimum wage of 600
        // and 20 working days.
        db().exec(QStringLiteral("update parametri set salminim = 600, zilelucratoare = 20"));
        deschide(1, 2011);
        // An empty file name stands for a dialog given up, so a test that sets no file takes the
        // Cancel path.
        dialogs.openFile = [this](QWidget *, const QString &, const QString &) -> std::optional<QString> {
            if (file.isEmpty())
                return std::nullopt;
            return file;
        };
        // The count is noted before the choice is made, so offered is known even when the picker
        // is given up. When a month is taken, it is the first of the list.
        dialogs.earlierMonth = [this](QWidget *, const std::vector<zv::core::CompanyPeriod> &periods) -> std::optional<zv::core::CompanyPeriod> {
            offered = int(periods.size());
            if (!takeEarlier || periods.empty())
                return std::nullopt;
            return periods.front();
        };
        // Ending the program is only counted, so the test process lives on and can check that it
        // was asked for exactly once.
        dialogs.endProgram = [this] { ++ended; };
        // The actions get a pointer to dialogs, so the three replacements and the actions must
        // stay together in one fixture. The data repair test fills parts only after this call and
        // still expects key D to work: parts has to be looked up when the key is pressed, not
        // here.
        actions = wizardTakeovers({*dm, *extra, parts, &dialogs});
    }
    void press(char key)
    {
        // ASSERT_NE leaves only press(), not the test that called it, so a missing key is reported
        // and the test goes on with its next step.
        const auto it = actions.find(QLatin1Char(key));
        ASSERT_NE(it, actions.end()) << key;
        it->second(&owner);
    }
    /// What the operations may change, in one text.
    QString snapshot()
    {
        // Four tables are compared by their row count, the other three by an md5 over whole rows,
        // ordered by id so that the physical order of the rows does not matter. string_agg gives
        // null for an empty table and concat_ws drops nulls, so coalesce keeps a value in each
        // place.
        return db().scalar(QStringLiteral(
                               "select concat_ws('|', (select count(*) from sporuri), (select count(*) from bazesporuri),"
                               " (select count(*) from retineri), (select count(*) from sectii),"
                               " (select md5(coalesce(string_agg(p::text, ',' order by id), '')) from personal p),"
                               " (select md5(coalesce(string_agg(s::text, ',' order by id), '')) from salarizare s),"
                               " (select md5(coalesce(string_agg(b::text, ',' order by id), '')) from bazacalcul b))"))
            .toString();
    }
    // Declared before scope, which holds its address: members are destroyed in reverse order, so
    // scope ends while boxes still exists.
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scope{&boxes};
    WizardDialogs dialogs;
    zv::core::ProgramParts parts;
    WizardActions actions;
    QWidget owner;
    QString file;
    bool takeEarlier = false;
    // -1 means that the picker never ran; 0 means that it ran with no month to offer.
    int offered = -1;
    int ended = 0;
    QTemporaryDir dir;
};

TEST_F(WizardOperations, EveryKeyOfTheseOperationsAndCancelChangesNothing)
{
    QString keys;
    // The keys are joined in the container's own order, digits before letters, so the one
    // comparison fixes the whole set: an operation added or dropped fails here.
    for (const auto &a : actions)
        keys += a.first;
    EXPECT_EQ(keys, QStringLiteral("34579BCDEHJ"));
    const int s = sectie(QStringLiteral("P"));
    angajat(s, QStringLiteral("ANA"), 1000);
    // Gives the check of the sick-leave base (key C) a row it could alter; bazacalcul is one of
    // the tables snapshot() compares by content.
    db().exec(QStringLiteral("insert into bazacalcul (idpers, zc1, zl1, bazacm1) values (1, 22, 20, 8000)"));
    const QString before = snapshot();
    // The eight keys whose first step is a question. D opens a window, E shows the month picker
    // first, and H asks nothing in the fixture's January 2011, so these three are not in the
    // table.
    const struct {
        char key;
        const char *question;
    } cases[] = {
        {'3', "Doriti PRELUAREA datelor ?"},
        {'4', "Doriti PRELUAREA datelor din FF?"},
        {'5', "Doriti configurarea automata a schemei de calcul sporuri invatamant?"},
        {'7', "Doriti configurarea automata a schemei de calcul sporuri CAR?"},
        {'9', "Doriti configurarea automata a schemei de calcul sporuri - buget?"},
        {'B', "Doriti configurarea automata a schemei de calcul sporuri - spitale?"},
        {'C', "Doriti verificarea(corectarea) bazei de calcul concedii medicale?"},
        {'J', "Doriti preluarea salariului din 2009?"},
    };
    for (const auto &c : cases) {
        boxes.clear();
        boxes.answer(Answer::Cancel);
        press(c.key);
        // The whole list is compared, not just its first text, so a second box shown after the
        // Cancel would fail too.
        EXPECT_EQ(boxes.texts(), QStringList{QString::fromLatin1(c.question)}) << c.key;
        // value(0) gives an empty entry when no box was shown, so the check fails instead of
        // reading past the end.
        EXPECT_EQ(boxes.shown().value(0).title, QStringLiteral("ATENTIE!")) << c.key;
    }
    // the CSV file's second question, and its file dialog, given up
    boxes.clear();
    boxes.answer(Answer::Ok);
    boxes.answer(Answer::Cancel);
    press('3');
    EXPECT_EQ(boxes.texts().value(1), QStringLiteral("Se vor sterge datele din schema curenta !!!"));
    boxes.clear();
    // No answer is scripted here and the questions let the operation go on. It reaches the file
    // dialog, where the empty file name gives it up.
    press('3');
    boxes.clear();
    press('4');
    // an unreadable tax-sheet file is named and changes nothing
    file = dir.filePath(QStringLiteral("FF.DBF"));
    QFile bad(file);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("nu este dbase");
    // Closed before the key is pressed, so that the bytes are on disk when the operation reads the
    // file.
    bad.close();
    boxes.clear();
    press('4');
    // Two questions come first, so the message is the third text. Only its beginning is compared,
    // up to the file's name; the rest is shown if the check fails.
    EXPECT_TRUE(boxes.texts().value(2).startsWith(QStringLiteral("Fisierul %1 nu se poate deschide").arg(file))) << boxes.texts().join(QLatin1Char('|')).toStdString();
    file.clear();
    // the earlier month's picker given up; the 2010 bonuses outside 2010: nothing asked
    boxes.clear();
    press('E');
    // 0 rather than -1 shows that the picker was opened, with no earlier month to choose.
    EXPECT_EQ(offered, 0);
    press('H');
    EXPECT_TRUE(boxes.texts().isEmpty());
    // One comparison at the end covers all the presses above, cancelled, given up or failed.
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(ended, 0);
}

TEST_F(WizardOperations, ASchemeThroughItsKeyAndItsRefusal)
{
    ASSERT_TRUE(dm->tSporuri.isActive());
    press('5');
    // Counted through the data module's own datasets and not by a query, so the test also fails if
    // the scheme was written but the datasets were not reopened.
    EXPECT_EQ(dm->tSporuri.recordCount(), 14);
    EXPECT_EQ(dm->tRetineri.recordCount(), 1);
    boxes.clear();
    // The 14 bonuses from key 5 are still there, so the hospital scheme is refused after its
    // question and the count below stays 14.
    press('B');
    EXPECT_EQ(boxes.texts().value(1), QStringLiteral("Daca doriti  configurarea trebuie  sa stergeti sporurile deja existente!!"));
    EXPECT_EQ(dm->tSporuri.recordCount(), 14);
}

TEST_F(WizardOperations, TheCsvFileThroughItsKey)
{
    // The takeover replaces the personnel, so an old employee must be there to show that a failed
    // file leaves him in place.
    const int s = sectie(QStringLiteral("VECHE"));
    angajat(s, QStringLiteral("VECHI"), 1000);
    const QString before = snapshot();
    // Besides writing the bytes it sets file, so the next press opens what was just written. The
    // QFile is closed when the lambda returns, before that press.
    const auto write = [this](const QByteArray &bytes) {
        file = dir.filePath(QStringLiteral("Personal Client.CSV"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // The first line is complete, with 13 fields, and the second has 3. The snapshot below must be
    // unchanged, so the good line may not be written before the whole file is checked.
    write("\"POP ION\";1;2;3;4;1800101226709;6;7231-x;MECANIC;9;10;SERVICE;2100\r\n\"DAN MIHAI\";1;2\r\n");
    boxes.clear();
    press('3');
    EXPECT_EQ(boxes.texts().value(2), QStringLiteral("%1: Linia 2 a fisierului: are 3 campuri in loc de cel putin 13.").arg(file));
    EXPECT_EQ(snapshot(), before);
    // Only the name is set and nothing is written, so the operation meets a file that does not
    // exist.
    file = dir.filePath(QStringLiteral("lipsa.csv"));
    boxes.clear();
    press('3');
    EXPECT_EQ(boxes.texts().value(2), QStringLiteral("Fisierul %1 nu se poate deschide!").arg(file));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(ended, 0);

    // The same good line, now ended by a bare line feed where the earlier file had CR LF: both
    // endings have to be read.
    write("\"POP ION\";1;2;3;4;1800101226709;6;7231-x;MECANIC;9;10;SERVICE;2100\n");
    boxes.clear();
    press('3');
    EXPECT_EQ(boxes.texts().value(2), QStringLiteral("Aplicatia trebuie repornita."));
    EXPECT_EQ(ended, 1);
    // The joined text holds one name only, so VECHI is gone and POP ION was split between the two
    // name columns.
    EXPECT_EQ(db().scalar(QStringLiteral("select string_agg(nume || ' ' || prenume, ',') from personal")).toString(), QStringLiteral("POP ION"));
}

TEST_F(WizardOperations, ThePayrollUserReplacesNoPersonnel)
{
    // The payroll user (his row's mark) neither adds nor removes employees, which the server
    // refuses him: the takeovers that replace the personnel are refused before a question.
    const int s = sectie(QStringLiteral("VECHE"));
    angajat(s, QStringLiteral("VECHI"), 1000);
    const QString before = snapshot();
    file = dir.filePath(QStringLiteral("Personal Client.CSV"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The same line that the test before takes over without error, so a refusal can come only from
    // the user's mark.
    f.write("\"POP ION\";1;2;3;4;1800101226709;6;7231-x;MECANIC;9;10;SERVICE;2100\n");
    f.close();
    dm->dreptSalarizare = true;
    for (char key : {'3', '4'}) {
        boxes.clear();
        press(key);
        // The refusal is the only text, so it came before the first question and before any file
        // was opened.
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Nu aveti drepturi pentru a accesa aceasta prelucrare !")}) << key;
        EXPECT_EQ(snapshot(), before) << key;
    }
    EXPECT_EQ(ended, 0);
}

TEST_F(WizardOperations, TheEarlierMonthThroughItsKey)
{
    // The registry is emptied first so that the number of months offered depends only on the two
    // rows below: the open month, January 2011, and December 2010 of the same company.
    db().exec(QStringLiteral("delete from public.scheme_zovirav"));
    db().exec(QStringLiteral("insert into public.scheme_zovirav (id, nume, numefirma, cui, luna, anul) values"
                             " (1, 'zovirav0001', 'ALFA', '1234567', 1, 2011), (2, 'zovirav0002', 'ALFA', '1234567', 12, 2010)"));
    // The earlier month is a schema with only a calcul_stat that ignores its six arguments and
    // returns the rows of stub, so the test fixes the payroll figures itself. A schema left by an
    // earlier run is dropped first.
    db().exec(QStringLiteral("drop schema if exists zovirav0002 cascade; create schema zovirav0002;"
                             "create table zovirav0002.stub (nr int, idpers int, sporuri1 int, sporuri2 int, sumaoresuplim int, salbazalucrat numeric,"
                             " pensieocupationala int, orelucrate int, ore_invoire_retribuite int, orepezi numeric, zileco int, zilecmu int,"
                             " zilecmbfunass int, zilecmfambp int, zilecmriscu int, zlp int, zile_crestere_copil int, salbrut int, bazaco int);"
                             "create function zovirav0002.calcul_stat(int, int, int, int, int, int) returns setof zovirav0002.stub"
                             " language sql as 'select * from zovirav0002.stub';"));
    const int s = sectie(QStringLiteral("P"));
    const int ana = angajat(s, QStringLiteral("ANA"), 1000);
    const int bob = angajat(s, QStringLiteral("BOBI"), 1000);
    // The rows differ in two places: base pay of 1500 and 1700, and orepezi of 8 for ANA and 0 for
    // BOBI.
    db().exec(QStringLiteral("insert into zovirav0002.stub values (1, $1, 0, 0, 0, 1500, 0, 160, 0, 8, 0, 0, 0, 0, 0, 0, 0, 3000, 2800),"
                             " (2, $2, 0, 0, 0, 1700, 0, 160, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3000, 2800)"),
              {ana, bob});
    takeEarlier = true;
    boxes.clear();
    boxes.answer(Answer::Cancel);
    press('E');
    // Two months are registered but one is offered, as the open month is not a choice for itself.
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Doriti preluarea datelor din Decembrie 2010 ?")});
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from salarizare where luna = 12")).toLongLong(), 0);
    boxes.clear();
    press('E');
    // bob without hours a day: his month taken over all the same, only his sick-leave base not
    EXPECT_EQ(boxes.texts().value(1), QStringLiteral("1 persoane din 2 nu au completat numarul de ore pe zi: li s-au preluat"
                                                     " datele lunii, dar nu si baza de calcul a concediilor medicale."));
    // The rows are written to the open company under the earlier month's number and year. Their
    // salbaza is the salbazalucrat of the stub, and both persons are there.
    EXPECT_EQ(db().scalar(QStringLiteral("select string_agg(idpers || ':' || salbaza, ',' order by idpers) from salarizare"
                                         " where luna = 12 and anul = 2010")).toString(),
              QStringLiteral("%1:1500,%2:1700").arg(ana).arg(bob));
}

TEST_F(WizardOperations, TheDataRepairWindowOfTheAdministration)
{
    zv::admin::AdminProgram admin(*dm, *extra);
    zv::admin::registerAdmin(parts, admin);
    QString opened;
    // press() does not return while the modal window is open, so the closing is queued beforehand
    // and runs in the window's own event loop. Without the reject() the test would hang; if no
    // window opens, opened stays empty.
    QTimer::singleShot(0, [&opened] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            opened = w->objectName();
            if (auto *d = qobject_cast<QDialog *>(w))
                d->reject();
        }
    });
    press('D');
    EXPECT_EQ(opened, QStringLiteral("fIntegritate"));
    // The window is found among the children of owner, so the operation passed on the widget it
    // was called with, and the window still exists after it is closed.
    EXPECT_EQ(admin.integritate(), owner.findChild<QDialog *>(QStringLiteral("fIntegritate")));
}

} // namespace
