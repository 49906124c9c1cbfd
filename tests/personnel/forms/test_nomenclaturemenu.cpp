/*
 * Presses the buttons of the nomenclature menu by key and checks which pickers and forms open, in
 * what order, and with what filter on the employees' table. The menu reaches the rest of the
 * program through the functions in `services` and through `showModal`. The fixture fills these
 * with lambdas that write to `opened` and take their replies from plain members, so forms that go
 * through them do not wait for a user. A test sets what the menu needs in `services` before
 * calling menu(), and may change the replies between presses.
 */
#include "companyfixture.h"

#include <forms/tfbazecalcul.h>
#include <forms/tfoperatiibancadate.h>
#include <forms/tfselsporuri.h>

#include <dataset.h>
#include <messageboxes.h>
#include <vextorbutton.h>

#include <QAction>
#include <QTest>

using namespace zv::personnel;
using zv::core::Company;
using zv::data::DataSet;

namespace {

class NomenclatureMenuForm : public zv::test::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // The id is kept because the section picker hands it back and the expected filters are
        // built from it.
        section = addSection("SECTIA 1");
        addSection("PLECATI", 0);
        for (auto [name, table, source] :
             {std::tuple{"tPersonal", "personal", "sPersonal"}, {"tSectii", "sectii", "sSectii"},
              {"tSporuri", "sporuri", "sSporuri"}, {"tRetineri", "retineri", "sRetineri"},
              {"tOperatii", "operatii", "sOperatii"}, {"tBazeSporuri", "bazesporuri", "sBazeSporuri"},
              {"tBazeLaSporuri", "bazelasporuri", "sBazeLaSporuri"}, {"tPuncteLucru", "punctelucru", "sPuncteLucru"}}) {
            auto *d = new zv::data::Table(&dm);
            d->setObjectName(QString::fromLatin1(name));
            d->setConnection(&db());
            d->setTableName(QStringLiteral("zovirav0001.") + QString::fromLatin1(table));
            d->open();
            (new zv::data::DataSource(d, &dm))->setObjectName(QString::fromLatin1(source));
        }
        // the bonus types free to join a calculation base, as the data module's query lists them
        auto *q = new zv::data::Query(&dm);
        q->setObjectName("qSporuri");
        q->setConnection(&db());
        // The query is left closed here, as its two parameters have no value yet. With "is
        // distinct from", a null :idspor leaves the other rows in; a plain <> would give null for
        // each row and empty the list.
        q->setSql("select * from zovirav0001.sporuri s where not exists (select 1 from zovirav0001.bazelasporuri b "
                  "where b.idbaza = :idbaza and b.idspor = s.id) and s.id is distinct from :idspor order by s.denumire");
        (new zv::data::DataSource(q, &dm))->setObjectName("sqSporuri");
        services.company = [this] { return std::optional<Company>(*company); };
        services.dreptSalarizare = [this] { return salarizare; };
        // The visit is logged before the reply, so a cancelled picker leaves its trace too. An
        // empty optional stands for the cancel.
        services.selectSection = [this]() -> std::optional<qlonglong> {
            opened << QStringLiteral("section picker");
            return pickSection ? std::optional<qlonglong>(section) : std::nullopt;
        };
        // The filter is written down at the moment the record opens, because the menu removes it
        // again before press() returns.
        services.employeeRecord = [this] { opened << QStringLiteral("fPersonal ") + d("tPersonal").filter(); };
        services.employeeActions = [this] { opened << QStringLiteral("fMeniuPersonal"); };
    }
    void TearDown() override { qDeleteAll(dm.children()); }

    DataSet &d(const char *name) { return *dm.findChild<DataSet *>(QString::fromLatin1(name)); }
    // Builds a menu over the fixture's tables and services. The lambda set on it keeps `this`, so
    // the menu has to go before the fixture does.
    std::unique_ptr<TfOperatiiBancaDate> menu()
    {
        auto m = std::make_unique<TfOperatiiBancaDate>(dm, services);
        // the forms of other parts of the program, as the program's wiring sets them
        for (auto [target, name] : {std::pair{MenuTarget::PayEntitlements, "fPersonalDrepturiBanesti"},
                                    {MenuTarget::SalaryGrid, "fGrila"}, {MenuTarget::SickLeaveBase, "fBazaCm"},
                                    {MenuTarget::AnnualLeaveBase, "fBazaCo"}}) {
            // The menu is the parent of these dialogs and deletes them with itself.
            auto *form = new QDialog(m.get());
            form->setObjectName(QString::fromLatin1(name));
            m->forms[target] = form;
        }
        // Logs the form's object name, followed by the employees' filter if one is on, for example
        // "fBazaCm idsectie = '1'" for a section with id 1. It returns `answer` without showing
        // anything: 1 accepts and 2 cancels.
        m->showModal = [this](QDialog &form) {
            opened << form.objectName() + (d("tPersonal").filtered() ? QStringLiteral(" ") + d("tPersonal").filter() : QString());
            return answer;
        };
        return m;
    }

    QObject dm;
    qlonglong section = 0;
    bool salarizare = false;
    bool pickSection = true;
    int answer = 1;
    QStringList opened;
    NomenclatureMenuServices services;
    zv::ui::ScriptedMessageBoxes boxes;
    // Declared after `boxes` and therefore destroyed before it, so the pointer it holds stays
    // valid for as long as it is installed.
    zv::ui::ScopedMessageBoxes scoped{&boxes};
};

// Runs the eleven keys twice, without and with the salary right. With the right set, the keys
// marked as checked must open nothing and show one refusal; the others behave the same in both
// rounds.
TEST_F(NomenclatureMenuForm, TheSalaryRightRefusesTheCheckedButtons)
{
    const QString filter = QStringLiteral("idsectie = '%1'").arg(section);
    const struct {
        char key;
        // The expected log in order: a picker, where the key has one, comes before the form it
        // leads to.
        QStringList opens;
        // True for the keys that are refused when dreptSalarizare returns true.
        bool checked;
    } cases[] = {
        {'1', {"fActualizareSectii"}, true},
        {'2', {"section picker", "fPersonal " + filter}, true},
        {'3', {"fActualizareSporuri"}, true},
        {'4', {"fActualizareRetineriForm"}, true},
        {'5', {"section picker", "fPersonalDrepturiBanesti " + filter}, true},
        {'6', {"fActualizareOperatii"}, false},
        {'7', {"fSelSporuri", "fBazeCalcul"}, true},
        {'8', {"section picker", "fBazaCm " + filter}, false},
        {'9', {"section picker", "fBazaCo " + filter}, false},
        {'A', {"fOrganizare"}, false},
        {'C', {"fActualizarePuncteLucru"}, false},
    };
    for (bool right : {false, true}) {
        salarizare = right;
        // A new menu is built for each value, after the right has been set.
        auto m = menu();
        m->show();
        for (const auto &c : cases) {
            // Both logs are emptied before the press, so an entry belongs to the key under test
            // and not to the one before.
            opened.clear();
            boxes.clear();
            m->press(QChar::fromLatin1(c.key));
            if (right && c.checked) {
                EXPECT_TRUE(opened.isEmpty()) << c.key;
                EXPECT_EQ(boxes.texts(), QStringList{"Nu aveti drepturi pentru a accesa aceasta prelucrare !"}) << c.key;
            } else {
                EXPECT_EQ(opened, c.opens) << c.key << " " << right;
                EXPECT_TRUE(boxes.shown().isEmpty()) << c.key;
            }
            // Checked after refused presses as well as after those that opened a form: neither the
            // switch nor the text of the filter may stay behind for the next key.
            EXPECT_FALSE(d("tPersonal").filtered()) << c.key;
            EXPECT_TRUE(d("tPersonal").filter().isEmpty()) << c.key;
        }
    }
}

// A cancelled section picker ends the action, so keys 2 and 8 together leave two picker entries
// and no form.
TEST_F(NomenclatureMenuForm, CancelledPickersOpenNothing)
{
    auto m = menu();
    m->show();
    pickSection = false;
    m->press('2');
    m->press('8');
    EXPECT_EQ(opened, (QStringList{"section picker", "section picker"}));
    EXPECT_FALSE(d("tPersonal").filtered());
    opened.clear();
    answer = 2;  // the bonus-type picker cancelled
    m->press('7');
    // Key 7 opens two forms in a row when the first is accepted; here the second, fBazeCalcul,
    // must be missing.
    EXPECT_EQ(opened, QStringList{"fSelSporuri"});
}

TEST_F(NomenclatureMenuForm, SalaryTypeThreeShowsTheGridAndNoOrganisation)
{
    // The salary type is stored and the banner hook set before menu(), so both are in place when
    // the menu is built and shown.
    db().exec(QStringLiteral("insert into %1 (luna, anul, tipsalarizare) values (1, 2011, 3)").arg(t("parametri")));
    QStringList banner;
    services.banner = [&](const QString &text) { banner << text; };
    auto m = menu();
    m->show();
    // value(0) gives an empty string if no banner came, which fails the comparison instead of
    // reading past the end of the list.
    EXPECT_EQ(banner.value(0), "Liste Aplicatie");
    EXPECT_EQ(m->button('6')->caption(), "Grila salarizare");
    EXPECT_EQ(m->button('A')->caption(), "-");
    EXPECT_FALSE(m->button('A')->isEnabled());
    m->press('6');
    m->press('A');
    // Two keys were pressed but one form is logged, so the disabled button does not react to its
    // key either.
    EXPECT_EQ(opened, QStringList{"fGrila"});
    m->findChild<QAction *>("Action1")->trigger();  // F11
    EXPECT_EQ(opened.last(), "fMeniuPersonal");
}

// Presses the same key twice, first cancelling the question and then accepting it. The salary must
// stay at 500.00 after the first press and read 863.00 after the second.
TEST_F(NomenclatureMenuForm, BulkRaiseAsksFirstAndRaisesTheCheckedEmployees)
{
    const qlonglong pop = addEmployee(section, "POP");
    const qlonglong row = addPayRow(pop, 1, 2011, 500);
    addPayRow(pop, 6, 2010, 1000);
    services.chooseSections = [this] { return std::optional<QList<qlonglong>>(QList<qlonglong>{section}); };
    // By the time the employees are offered, the table must already be narrowed to the chosen
    // section.
    services.chooseEmployees = [this, pop] {
        EXPECT_EQ(d("tPersonal").filter(), QStringLiteral("idsectie = '%1'").arg(section));
        return std::optional<QList<qlonglong>>(QList<qlonglong>{pop});
    };
    auto m = menu();
    m->show();
    boxes.answer(zv::ui::Answer::Cancel);
    m->press('B');
    // An ASSERT, because the checks below index the first box and would read outside the list if
    // none was shown.
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "ATENTIE!");
    EXPECT_TRUE(boxes.shown()[0].text.startsWith("Aceasta operatie are ca efect MAJORAREA salariului de baza."));
    // Reads the amount as text by the id of the pay row, so that the comparison is exact to the
    // second decimal and the June 2010 row plays no part.
    const QString salary = QStringLiteral("select tarifar::text from %1 where id = $1").arg(t("salarizare"));
    EXPECT_EQ(db().scalar(salary, {row}).toString(), "500.00");

    boxes.answer(zv::ui::Answer::Ok);
    m->press('B');
    EXPECT_EQ(db().scalar(salary, {row}).toString(), "863.00");
    EXPECT_FALSE(d("tPersonal").filtered());
}

} // namespace
