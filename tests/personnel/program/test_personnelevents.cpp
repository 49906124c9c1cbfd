/*
 * Runs PersonnelEvents against live PostgreSQL tables and checks what its handlers leave in the
 * current row, in the database and on the forms. The fixture hangs named datasets under a plain
 * QObject, gives that module to the events together with a recording form context and a
 * meal-ticket hook, and attaches them. A test then opens the datasets it needs, names the form in
 * front and appends, posts, scrolls or deletes. The front form has to be named before the action,
 * because the handlers choose what to do by it. Rows changed through db() reach an open dataset
 * only after its refresh.
 */
#include "companyfixture.h"

#include <programpaths.h>
#include <employees.h>
#include <followups.h>
#include <personnelevents.h>

#include <dataset.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>

#include <chrono>
#include <future>
#include <thread>

using namespace zv::personnel;
using zv::core::Company;
using zv::data::DataSet;

namespace {

// The forms as the events see them: the form in front is whatever the test says.
class Forms : public FormContext {
public:
    QString activeForm() const override { return front; }
    void showPhoto(const QImage &photo) override { photos.append(photo); }
    void showMarcaInMenu(const QString &marca) override { marci.append(marca); }
    void showTax10(bool visible) override { tax10.append(visible); }

    // Read at the moment an event asks for it, so it steers just the actions that follow an
    // assignment. It starts empty.
    QString front;
    // Filled in call order. An employee without a photo leaves a null image here rather than no
    // entry.
    QList<QImage> photos;
    // Filled by the reloadMealTickets hook, not by an override of this class. The values are pay
    // row ids, not employee ids.
    QList<qlonglong> tickets;
    QStringList marci;
    QList<bool> tax10;
};

class PersonnelEventsTest : public zv::test::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // The object name is what d() searches by, and it does not always resemble the table:
        // tBazaCm reads bazacalcul and tNote reads note_cont.
        for (auto [name, table] : {std::pair{"tPersonal", "personal"}, {"tSectii", "sectii"}, {"tSalarizare", "salarizare"},
                                   {"tCoasigurati", "coasigurati"}, {"tBazaCm", "bazacalcul"}, {"tSporuri", "sporuri"},
                                   {"tRetineri", "retineri"}, {"tObligatii", "obligatii"}, {"tNote", "note_cont"},
                                   {"tParametrii", "parametri"}}) {
            auto *d = new zv::data::Table(&dm);
            d->setObjectName(QString::fromLatin1(name));
            d->setConnection(&db());
            d->setTableName(QStringLiteral("zovirav0001.") + QString::fromLatin1(table));
        }
        // Takes its employee through the :id parameter, so it is left closed here. The photo test
        // finds it filled although it opens nothing but tPersonal.
        auto *studii = new zv::data::Query(&dm);
        studii->setObjectName("studii");
        studii->setConnection(&db());
        studii->setSql("select  *  from  zovirav0001.studii  as s where (s.idpers = :id)");

        // the meal-ticket form, as its subsystem plugs it in
        hooks.reloadMealTickets = [this](qlonglong payRowId) { forms.tickets.append(payRowId); };
        // The company is passed as a callback, so the events can ask for it when they need it, and
        // an empty optional can tell them that none is open.
        events = std::make_unique<PersonnelEvents>(dm, [this] { return std::optional<Company>(*company); }, forms, hooks);
        events->attach();
    }

    void TearDown() override
    {
        // The events go before the datasets they were attached to.
        events.reset();
        qDeleteAll(dm.children());
    }

    DataSet &d(const char *name) { return *dm.findChild<DataSet *>(QString::fromLatin1(name)); }
    void openAll(std::initializer_list<const char *> names)
    {
        for (const char *n : names)
            d(n).open();
    }
    // Asks the database and not tSalarizare, so a pay row that was appended but not posted does
    // not count. Rows of months other than January 2011 are left out.
    qlonglong payRows(qlonglong idpers)
    {
        return count(QStringLiteral("select count(*) from %1 where idpers = $1 and luna = 1 and anul = 2011").arg(t("salarizare")),
                     {idpers});
    }

    QObject dm;
    Forms forms;
    zv::core::FormHooks hooks;
    // Last member on purpose of lifetime: members are destroyed in reverse order, so the events
    // end before the hooks, forms and datasets they work with.
    std::unique_ptr<PersonnelEvents> events;
};

// The appends here are all cancelled, so no proposed number is used up: with 41 as the one stored
// number, 42 is proposed again each time numbering applies.
TEST_F(PersonnelEventsTest, NewEmployeeRowGetsDefaultsAndTheNextNumber)
{
    const qlonglong s = addSection("A");
    openAll({"tSectii", "tPersonal"});
    DataSet &p = d("tPersonal");

    forms.front = "TfPersonal";
    p.append();  // the first employee: no number, no error
    EXPECT_EQ(p["marca"].asString(), "");
    EXPECT_EQ(p["orepezi"].asInteger(), 8);
    EXPECT_EQ(p["grupamunca"].asInteger(), 3);
    EXPECT_TRUE(p["platestecass"].asBoolean());
    EXPECT_FALSE(p["pensionar"].asBoolean());
    p.cancel();

    addEmployee(s, "VECHI", "41");
    p.refresh();
    p.append();
    EXPECT_EQ(p["marca"].asString(), "42");
    p.cancel();

    // a takeover numbers its employees itself, whatever form is in front
    for (const char *front : {"TfModulPreluari", "TfPersonal", ""}) {
        forms.front = front;
        // Works for the lifetime of the object. It ends with each pass of the loop, and the append
        // after the loop relies on that to be numbered again.
        zv::personnel::ImportRunningScope takeover;
        p.append();
        EXPECT_EQ(p["marca"].asString(), "") << front;
        p.cancel();
    }
    // the wizard in front without a takeover running numbers as before
    forms.front = "TfModulPreluari";
    p.append();
    EXPECT_EQ(p["marca"].asString(), "42");
    p.cancel();
}

// The month's tipsalarizare decides the default of plateste_garantare: 1 turns it off, 0 leaves it
// on. The unemployment flag platestesomaj stays on even at 1.
TEST_F(PersonnelEventsTest, ANewEmployeeOfASchoolPaysNoGuaranteeFund)
{
    addSection("A");
    db().exec(QStringLiteral("insert into %1 (luna, anul, tipsalarizare) values (1, 2011, 1)").arg(t("parametri")));
    openAll({"tSectii", "tPersonal", "tParametrii"});
    DataSet &p = d("tPersonal");
    forms.front = "TfPersonal";
    p.append();
    EXPECT_FALSE(p["plateste_garantare"].asBoolean());
    EXPECT_TRUE(p["platestesomaj"].asBoolean());
    p.cancel();
    // the same month of a private company
    db().exec(QStringLiteral("update %1 set tipsalarizare = 0").arg(t("parametri")));
    // The update went straight to the database, so the open dataset would still answer 1 without
    // this.
    d("tParametrii").refresh();
    p.append();
    EXPECT_TRUE(p["plateste_garantare"].asBoolean());
    p.cancel();
}

// The number is worked out twice. append proposes one without reserving it, and post works it out
// again once it holds the lock, so two clerks who were both shown 42 end with 42 and 43.
TEST_F(PersonnelEventsTest, NewEmployeeIsNumberedAndSavedUnderTheNumbersLock)
{
    const qlonglong s = addSection("A");
    addEmployee(s, "VECHI", "41");
    openAll({"tSectii", "tPersonal"});
    DataSet &p = d("tPersonal");
    forms.front = "TfPersonal";
    p.append();
    ASSERT_EQ(p["marca"].asString(), "42");
    p["nume"].setValue("NOU");

    // Another clerk adds an employee while holding the numbers' lock (as his own save does):
    // he takes 42, the number proposed here, and saves it after a while.
    std::promise<void> locked;
    // Needs a connection of its own: PostgreSQL grants an advisory lock again to the session that
    // already holds it, so within one session nobody would wait.
    std::thread other([&locked, s] {
        zv::db::PgConnection c;
        if (!c.open(database().settings())) {
            // Signalled on failure too, otherwise the main thread would wait for ever. The check
            // for 43 then fails instead.
            locked.set_value();
            return;
        }
        zv::db::Transaction tx(c);
        // The key is the hash of this text, so it must match the text locked by the save letter
        // for letter, or the two saves would not exclude each other.
        c.exec(QStringLiteral("select pg_advisory_xact_lock(hashtext('zovirav0001.personal.marca'))"));
        c.exec(QStringLiteral("insert into zovirav0001.personal (idsectie, nume, prenume, marca) values ($1, 'ALTUL', 'ION', '42')"),
               {s});
        // At this point 42 is inserted but not committed, so the main thread cannot see it yet. A
        // number read before the lock is granted would be 42 once more.
        locked.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        tx.commit();
    });
    locked.get_future().wait();
    p.post(); // waits for the other save, then takes the next number
    other.join();

    EXPECT_EQ(p["marca"].asString(), "43");
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where marca in ('42', '43')").arg(t("personal"))), 2);
    // the lock is given back once the row is saved
    EXPECT_EQ(count(QStringLiteral("select count(*) from pg_locks where locktype = 'advisory' and granted"
                                    " and database = (select oid from pg_database where datname = current_database())")), 0);

    // a row left after a failed save gives the lock back too
    p.append();
    p["nume"].setValue("DUBLU");
    // A number typed in is kept, unlike the proposed 42 above, which was replaced on saving. So 41
    // reaches the database and clashes with VECHI.
    p["marca"].setValue("41");
    EXPECT_THROW(p.post(), zv::db::DbError); // the number is taken: the unique index refuses it
    p.cancel();
    // pg_locks covers the whole server, hence the condition on the current database. A lock still
    // held after the failed post would make the count 1.
    EXPECT_EQ(count(QStringLiteral("select count(*) from pg_locks where locktype = 'advisory' and granted"
                                    " and database = (select oid from pg_database where datname = current_database())")), 0);
}

TEST_F(PersonnelEventsTest, SavingTakesTheSectionOnlyFromTheRecordAndFillsEmptyColumns)
{
    const qlonglong a = addSection("A");
    const qlonglong b = addSection("B");
    openAll({"tSectii", "tPersonal"});
    ASSERT_TRUE(d("tSectii").locate("id", b));
    DataSet &p = d("tPersonal");

    forms.front = "TfPersonal";
    p.append();
    p["nume"].setValue("POP");
    // Differs from the current section b on purpose. With TfPersonal in front the save overwrites
    // it, otherwise the row would be stored under a.
    p["idsectie"].setValue(a);
    // Both columns are emptied after append gave them defaults, so the 0 and the false read back
    // below can come only from the save.
    p["grupamunca"].clear();
    p["pensionar"].clear();
    p.post();
    const qlonglong id = p["id"].asLargeInt();
    auto r = db().exec(QStringLiteral("select idsectie, grupamunca, pensionar, id_functie from %1 where id = $1").arg(t("personal")),
                       {id});
    EXPECT_EQ(r.text(0, 0).toLongLong(), b);
    EXPECT_EQ(r.text(0, 1), "0");
    EXPECT_EQ(r.text(0, 2), "f");
    // Not every empty column is filled in: this one has to stay null.
    EXPECT_TRUE(r.isNull(0, 3));

    forms.front = "TfSchimbaSectia";
    // The reverse case: the current section is now a, the employee's is b, and a save from this
    // form must leave b alone.
    ASSERT_TRUE(d("tSectii").locate("id", a));
    p.edit();
    p["nume"].setValue("POPESCU");
    p.post();
    EXPECT_EQ(count(QStringLiteral("select idsectie from %1 where id = $1").arg(t("personal")), {id}), b);
}

TEST_F(PersonnelEventsTest, AdvanceEditorMakesTheMissingPayRowOnce)
{
    const qlonglong s = addSection("A");
    const qlonglong first = addEmployee(s, "A");
    const qlonglong second = addEmployee(s, "B");
    // Just the first employee gets a pay row, so the scrolls below meet both cases: a row to be
    // made and a row to be found.
    addPayRow(first, 1, 2011, 1000);
    forms.front = "TfActualizareAvans";
    openAll({"tSalarizare", "tPersonal"});
    DataSet &p = d("tPersonal");
    ASSERT_TRUE(p.locate("id", second));
    EXPECT_EQ(payRows(second), 1);
    // Making the row is not enough. The pay dataset must also end on it, because that is the row
    // the editor would change.
    EXPECT_EQ(d("tSalarizare")["idpers"].asLargeInt(), second);
    EXPECT_EQ(d("tSalarizare")["luna"].asInteger(), 1);
    p.first();
    EXPECT_EQ(d("tSalarizare")["idpers"].asLargeInt(), first);
    // A second visit has to find the row made by the first one. A row made on every scroll would
    // give 2 here.
    p.locate("id", second);
    EXPECT_EQ(payRows(second), 1);
    EXPECT_EQ(payRows(first), 1);
}

TEST_F(PersonnelEventsTest, ScrollsFollowOnlyTheFormInFront)
{
    const qlonglong s = addSection("A");
    const qlonglong e = addEmployee(s, "A", "7");
    const qlonglong other = addEmployee(s, "B", "8");
    db().exec(QStringLiteral("insert into %1 (idpers, nume) values ($1, 'COPIL'), ($2, 'ALT')").arg(t("coasigurati")), {e, other});
    openAll({"tSalarizare", "tCoasigurati", "tPersonal"});
    DataSet &p = d("tPersonal");

    // With this form in front the scroll touches neither the co-insured filter nor the pay rows.
    forms.front = "TfPersonalDrepturiBanesti";
    p.locate("id", e);
    EXPECT_FALSE(d("tCoasigurati").filtered());
    EXPECT_EQ(payRows(e), 0);

    forms.front = "TfPersonal";
    // The cursor already stands on e, so it is moved away first to make the next locate a real
    // scroll.
    p.locate("id", other);
    p.locate("id", e);
    EXPECT_TRUE(d("tCoasigurati").filtered());
    // The table holds two rows, one for each employee, so 1 proves that the filter follows the
    // current one.
    EXPECT_EQ(d("tCoasigurati").recordCount(), 1);
    EXPECT_EQ(d("tCoasigurati")["nume"].asString(), "COPIL");
    EXPECT_EQ(payRows(e), 0);  // browsing makes no pay row

    forms.front = "TfMeniuPersonal";
    p.locate("id", other);
    EXPECT_EQ(forms.marci, QStringList{"8"});

    // Meal tickets: the pay row shown is always this employee's, made when missing.
    forms.front = "TfTichete";
    p.locate("id", e);
    // Asserted because the next line indexes the list. The employee had no pay row at the last
    // check, so the id received belongs to a row made by this scroll and already stored.
    ASSERT_EQ(forms.tickets.size(), 1);
    EXPECT_EQ(forms.tickets[0], count(QStringLiteral("select id from %1 where idpers = $1").arg(t("salarizare")), {e}));
}

TEST_F(PersonnelEventsTest, PersonalDataFormShowsThePhotoDecodedInMemory)
{
    QImage picture(5, 4, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG");
    const qlonglong s = addSection("A");
    const qlonglong with = addEmployee(s, "A");
    const qlonglong without = addEmployee(s, "B");
    // The photo is kept as base64 text of the JPEG bytes.
    db().exec(QStringLiteral("update %1 set poza = $2 where id = $1").arg(t("personal")), {with, QString::fromLatin1(jpeg.toBase64())});
    db().exec(QStringLiteral("insert into %1 (idpers, nume) values ($1, 'LICEU')").arg(t("studii")), {with});
    forms.front = "TfCV";
    openAll({"tPersonal"});
    DataSet &p = d("tPersonal");
    // Visited first so that the last two recorded images are a null one and then the picture.
    p.locate("id", without);
    p.locate("id", with);
    // Opening tPersonal may record an image too, so the list is checked from its end and not by an
    // exact count.
    ASSERT_GE(forms.photos.size(), 2);
    EXPECT_TRUE(forms.photos[forms.photos.size() - 2].isNull());
    // The size is compared and not the pixels, since JPEG does not keep colours exactly.
    EXPECT_EQ(forms.photos.last().size(), QSize(5, 4));
    EXPECT_EQ(d("studii").recordCount(), 1);
    EXPECT_FALSE(QDir(QCoreApplication::applicationDirPath()).exists("tmp.jpg"));
    EXPECT_FALSE(QDir(zv::rtl::dataFolder()).exists("tmp.jpg"));
}

// With notedefalcate on and one obligation stored, posting a new section writes one note line for
// it. Later edits of the section must not write another.
TEST_F(PersonnelEventsTest, NewSectionNoteLinesAndTheCascadeThroughTheDataset)
{
    db().exec(QStringLiteral("insert into %1 (luna, anul, notedefalcate) values (1, 2011, true)").arg(t("parametri")));
    db().exec(QStringLiteral("insert into %1 (nume, contd, contc) values ('CAS', '431', '4315')").arg(t("obligatii")));
    openAll({"tSectii", "tNote"});
    DataSet &s = d("tSectii");
    s.append();
    s["denumire"].setValue("NOUA");
    s.post();
    const qlonglong noua = s["id"].asLargeInt();
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where id_sectie = $1").arg(t("note_cont")), {noua}), 1);

    // An insert that was cancelled must not leave the section marked as new, or the post of the
    // edit below would add a second note line.
    s.append();
    s.cancel();  // an insert given up
    s.locate("id", noua);
    s.edit();
    s["cod"].setValue("7");
    s.post();
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where id_sectie = $1").arg(t("note_cont")), {noua}), 1);

    forms.front = "TfActualizareSectii";
    s.edit();
    s["tip"].setValue(2);
    s.post();
    addSection("ALTA", 1);
    s.refresh();
    // The edit, post and refresh above may have called showTax10 already. Clearing leaves just the
    // two scrolls: ALTA gives false, the section with tip 2 gives true.
    forms.tax10.clear();
    s.locate("denumire", "ALTA");
    s.locate("id", noua);
    EXPECT_EQ(forms.tax10, (QList<bool>{false, true}));
    db().exec(QStringLiteral("delete from %1 where denumire = 'ALTA'").arg(t("sectii")));

    const qlonglong e = addEmployee(noua, "A");
    addPayRow(e, 1, 2011);
    // A pay row of another year, to prove that the cascade is not limited to the working month.
    addPayRow(e, 12, 2010);
    s.locate("id", noua);
    s.remove();
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t("personal"))), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t("salarizare"))), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t("sectii"))), 0);
}

TEST_F(PersonnelEventsTest, NomenclatureDefaultsAndTheAdvanceObligations)
{
    openAll({"tSporuri", "tRetineri", "tObligatii"});
    DataSet &sp = d("tSporuri");
    sp.append();
    EXPECT_TRUE(sp["permanent"].asBoolean());
    EXPECT_TRUE(sp["intralaco"].asBoolean());
    EXPECT_FALSE(sp["labaza2009"].asBoolean());
    sp.cancel();

    // A deduction marked dinavans, with an obligation that points to it. Posting a different,
    // ordinary deduction afterwards is what removes that obligation.
    const qlonglong advance = db().scalar(QStringLiteral("insert into %1 (denumire, dinavans) values ('AVANS', true) returning id")
                                              .arg(t("retineri"))).toLongLong();
    db().exec(QStringLiteral("insert into %1 (nume, id_retinere) values ('AVANS', $1)").arg(t("obligatii")), {advance});
    DataSet &r = d("tRetineri");
    r.refresh();
    r.append();
    EXPECT_TRUE(r["sepastreaza"].asBoolean());
    EXPECT_TRUE(r["apare"].asBoolean());
    EXPECT_FALSE(r["dinavans"].asBoolean());
    r["denumire"].setValue("CHIRIE");
    r.post();
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t("obligatii"))), 0);
    // The open dataset must have followed the deletion, not just the table.
    EXPECT_EQ(d("tObligatii").recordCount(), 0);
}

} // namespace
