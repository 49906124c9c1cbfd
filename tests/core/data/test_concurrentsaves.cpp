// Two clerks on one company, each with the data module on a connection of its own: a save
// writes what its clerk changed, only while the row still holds what the clerk read, and says
// so otherwise, with the rows reloaded and the values typed shown again.

#include "companyfixture.h"
#include "companyschema.h"

#include <lookup.h>
#include <udm.h>

#include <dataset.h>
#include <rowconflict.h>

#include <QTemporaryDir>

namespace {

using zv::data::RowConflictError;

class ConcurrentSaves : public zv::test::CompanyTest {
protected:
    static void SetUpTestSuite()
    {
        CompanyTest::SetUpTestSuite();
        for (const QString &t : {schemaseed::schemeZoviravText(), schemaseed::zileLucratoareText(), schemaseed::coduriBoliText(),
                                 schemaseed::utilizatoriText()})
            db().tryExec(t);
    }

    void SetUp() override
    {
        CompanyTest::SetUp();
        section = addSection(QStringLiteral("PRODUCTIE"));
        pop = addEmployee(section, QStringLiteral("POP"), QStringLiteral("1"));
        pay = addPayRow(pop, 1, 2011, 1000);
        db().exec(QStringLiteral("update %1 set orelucrate = 168, avans = 0 where id = $1").arg(t("salarizare")), {pay});
        for (auto *clerk : {&a, &b}) {
            *clerk = std::make_unique<Tdm>(dir.path());
            ASSERT_TRUE((*clerk)->db.open(database().settings()));
            (*clerk)->schema = QStringLiteral("zovirav0001.");
            (*clerk)->anul = 2011;
            (*clerk)->luna = 1;
            (void)zv::test::substituteAndOpen((*clerk)->substitution, {clerk->get()}, QStringLiteral("zovirav0001"), 2011, 1);
        }
    }

    void TearDown() override
    {
        a.reset();
        b.reset();
    }

    /// The clerk's timesheet showing the pay row.
    zv::data::Query &timesheet(Tdm &clerk)
    {
        zv::data::Query &q = clerk.qSalarizare;
        q.close();
        q.setParam(QStringLiteral("idsectie"), section);
        q.open();
        EXPECT_TRUE(q.locate(QStringLiteral("id_1"), pay));
        return q;
    }
    zv::data::DataSet &personnel(Tdm &clerk)
    {
        zv::data::DataSet &p = clerk.tPersonal;
        if (!p.isActive())
            p.open();
        EXPECT_TRUE(p.locate(QStringLiteral("id"), pop));
        return p;
    }
    static void change(zv::data::DataSet &d, const char *field, const QVariant &v)
    {
        d.edit();
        d[QLatin1String(field)].setValue(v);
    }
    QString stored(const char *table, qlonglong id, const char *columns)
    {
        return db().scalar(QStringLiteral("select concat_ws('/', %1) from %2 where id = $1").arg(QLatin1String(columns), t(table)),
                           {id}).toString();
    }

    QTemporaryDir dir;
    std::unique_ptr<Tdm> a, b;
    qlonglong section = 0, pop = 0, pay = 0;
};

// The pay row and the personnel record, each changed by A and then by B from what B read
// before A's save: other columns are both kept; the same column refuses B's save, keeps A's
// value, shows B the row as it now is with B's value typed again, and B's second save is
// B's knowing choice.
TEST_F(ConcurrentSaves, ASecondSaveNeverUndoesTheFirst)
{
    struct Case {
        const char *name;
        const char *table;
        bool payRow;
        const char *first, *other;
        QVariant firstValue, laterValue, secondValue, otherValue;
        const char *columns;
        const char *both, *refused, *forced;
    };
    const Case cases[] = {
        {"pay row", "salarizare", true, "orelucrate", "avans", 100, 101, 120, 999, "orelucrate::int, avans::int",
         "100/999", "101/999", "120/998"},
        {"personnel record", "personal", false, "nume", "telefon", QStringLiteral("POPA"), QStringLiteral("POPAN"),
         QStringLiteral("POPESCU"), QStringLiteral("0722"), "nume, telefon", "POPA/0722", "POPAN/0722", "POPESCU/0721"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const qlonglong id = c.payRow ? pay : pop;
        auto open = [&](Tdm &clerk) -> zv::data::DataSet & {
            return c.payRow ? static_cast<zv::data::DataSet &>(timesheet(clerk)) : personnel(clerk);
        };
        zv::data::DataSet &clerkA = open(*a);
        zv::data::DataSet &clerkB = open(*b);
        change(clerkA, c.first, c.firstValue);
        clerkA.post();
        change(clerkB, c.other, c.otherValue);
        clerkB.post();
        EXPECT_EQ(stored(c.table, id, c.columns), QLatin1String(c.both));
        // B's row now shows A's value too
        EXPECT_EQ(clerkB[QLatin1String(c.first)].value().toString(), c.firstValue.toString());

        // A changes the column again; B, still showing A's first value, types over it
        change(clerkA, c.first, c.laterValue);
        clerkA.post();
        change(clerkB, c.first, c.secondValue);
        const QVariant otherTyped = c.payRow ? QVariant(998) : QVariant(QStringLiteral("0721"));
        clerkB[QLatin1String(c.other)].setValue(otherTyped);
        try {
            clerkB.post();
            ADD_FAILURE() << "the stale save went through";
        } catch (const RowConflictError &e) {
            EXPECT_EQ(e.message(),
                      "Inregistrarea a fost modificata sau stearsa de alt utilizator. Datele au fost reincarcate.");
        }
        EXPECT_EQ(stored(c.table, id, c.columns), QLatin1String(c.refused));
        // reloaded, with what B typed on top, nothing of it lost
        ASSERT_EQ(clerkB.state(), zv::data::DataSetState::Edit);
        EXPECT_EQ(clerkB[QLatin1String(c.first)].value().toString(), c.secondValue.toString());
        EXPECT_EQ(clerkB[QLatin1String(c.other)].value().toString(), otherTyped.toString());
        EXPECT_EQ(clerkB[QLatin1String(c.first)].oldValue().toString(), c.laterValue.toString());
        clerkB.post();
        EXPECT_EQ(stored(c.table, id, c.columns), QLatin1String(c.forced));
    }
}

// A row that another clerk deleted or changed: the save says so and stores nothing, the rows
// reloaded; deleting a row already gone is no fault.
TEST_F(ConcurrentSaves, ARowDeletedOrChangedMeanwhileIsNotSaved)
{
    zv::data::Query &q = timesheet(*b);
    db().exec(QStringLiteral("delete from %1 where id = $1").arg(t("salarizare")), {pay});
    change(q, "avans", 5);
    EXPECT_THROW(q.post(), RowConflictError);
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t("salarizare"))), 0);
    EXPECT_NE(q.state(), zv::data::DataSetState::Edit);

    const qlonglong other = addPayRow(pop, 2, 2011, 1000);
    zv::data::DataSet &rows = b->tSalarizare;
    rows.close();
    rows.open();
    ASSERT_TRUE(rows.locate(QStringLiteral("id"), other));
    // the same row changed by another clerk, then saved here: told, the row reloaded
    db().exec(QStringLiteral("update %1 set avans = 7 where id = $1").arg(t("salarizare")), {other});
    change(rows, "avans", 8);
    EXPECT_THROW(rows.post(), RowConflictError);
    EXPECT_EQ(stored("salarizare", other, "avans::int"), "7");
    EXPECT_EQ(rows["avans"].oldValue().toInt(), 7);
    rows.cancel();
    // a row already deleted elsewhere is deleted here without a word, and is gone
    db().exec(QStringLiteral("delete from %1 where id = $1").arg(t("salarizare")), {other});
    rows.remove();
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where id = $1").arg(t("salarizare")), {other}), 0);

    // the personnel record of an employee deleted meanwhile
    zv::data::DataSet &people = personnel(*b);
    db().exec(QStringLiteral("delete from %1 where id = $1").arg(t("personal")), {pop});
    change(people, "telefon", QStringLiteral("0700"));
    EXPECT_THROW(people.post(), RowConflictError);
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t("personal"))), 0);
}

// Every table that the windows edit through the dataset's own writer (no statements of their
// own): the month's parameters, bonus and deduction rows, dependants, sections, work points,
// users and the company list. Two clerks change two columns of one row: both changes stay;
// then both change the same column: the second is refused and the row keeps the first's value.
TEST_F(ConcurrentSaves, EveryTableKeepsWhatEachClerkChanged)
{
    const qlonglong month = db().scalar(QStringLiteral("insert into %1 (luna, anul, salminim, zilelucratoare) values (1, 2011, 600, 21)"
                                                       " returning id").arg(t("parametri"))).toLongLong();
    const qlonglong bonus = db().scalar(QStringLiteral("insert into %1 (idpers, idspor, luna, anul, procent, suma) values ($1, 1, 1, 2011, 5, 0)"
                                                       " returning id").arg(t("persoanesporuri")), {pop}).toLongLong();
    const qlonglong deduction = db().scalar(QStringLiteral("insert into %1 (idpers, idretinere, luna, anul, procent, suma) values ($1, 1, 1, 2011, 0, 10)"
                                                           " returning id").arg(t("persoaneretineri")), {pop}).toLongLong();
    const qlonglong dependant = db().scalar(QStringLiteral("insert into %1 (idpers, nume, cnp) values ($1, 'POP', '1') returning id")
                                                .arg(t("coasigurati")), {pop}).toLongLong();
    const qlonglong point = db().scalar(QStringLiteral("insert into %1 (denumire, cod) values ('SEDIU', 'S') returning id")
                                            .arg(t("punctelucru"))).toLongLong();
    db().exec(QStringLiteral("delete from public.utilizatori where nume = 'functionar'"));
    const qlonglong user = db().scalar(QStringLiteral("insert into public.utilizatori (nume, salarizare, personal) values ('functionar', false, false)"
                                                      " returning id")).toLongLong();
    db().exec(QStringLiteral("delete from public.scheme_zovirav"));
    const qlonglong firm = db().scalar(QStringLiteral("insert into public.scheme_zovirav (nume, numefirma, luna, anul, telefon, email)"
                                                      " values ('zovirav0001', 'ALFA', 1, 2011, '0', 'a@b') returning id")).toLongLong();

    struct Case {
        const char *dataSet, *table;
        qlonglong id;
        const char *first, *other;
        QVariant firstValue, laterValue, secondValue, otherValue;
        const char *both, *refused;
    };
    const Case cases[] = {
        {"tParametrii", "zovirav0001.parametri", month, "salminim", "zilelucratoare", QStringLiteral("670"), QStringLiteral("700"),
         QStringLiteral("999"), 20, "670.00/20", "700.00/20"},
        {"tPersoaneSporuri", "zovirav0001.persoanesporuri", bonus, "procent", "suma", 7, 8, 9, QStringLiteral("150.50"),
         "7.0000/150.50", "8.0000/150.50"},
        {"tPersoaneRetineri", "zovirav0001.persoaneretineri", deduction, "suma", "procent", 20, 30, 40, 2,
         "20.00/2.0000", "30.00/2.0000"},
        {"tCoasigurati", "zovirav0001.coasigurati", dependant, "nume", "cnp", QStringLiteral("POPA"), QStringLiteral("POPAN"),
         QStringLiteral("POPESCU"), QStringLiteral("2"), "POPA/2", "POPAN/2"},
        {"tSectii", "zovirav0001.sectii", section, "denumire", "cod", QStringLiteral("MONTAJ"), QStringLiteral("VOPSIT"),
         QStringLiteral("CROIT"), QStringLiteral("P1"), "MONTAJ/P1", "VOPSIT/P1"},
        {"tPuncteLucru", "zovirav0001.punctelucru", point, "denumire", "cod", QStringLiteral("DEPOZIT"), QStringLiteral("MAGAZIN"),
         QStringLiteral("ATELIER"), QStringLiteral("D"), "DEPOZIT/D", "MAGAZIN/D"},
        {"tUtilizatori", "public.utilizatori", user, "salarizare", "personal", true, false, false, true, "t/t",
         "f/t"},
        {"tMonitor", "public.scheme_zovirav", firm, "telefon", "email", QStringLiteral("0721"), QStringLiteral("0722"),
         QStringLiteral("0723"), QStringLiteral("x@y"), "0721/x@y", "0722/x@y"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dataSet);
        auto row = [&](Tdm &clerk) -> zv::data::DataSet & {
            zv::data::DataSet &d = zv::core::dataSet(clerk, QLatin1String(c.dataSet));
            if (d.isActive())
                d.refresh();
            else
                d.open();
            EXPECT_TRUE(d.locate(QStringLiteral("id"), c.id));
            return d;
        };
        auto now = [&] {
            return db().scalar(QStringLiteral("select concat_ws('/', %1, %2) from %3 where id = $1")
                                   .arg(QLatin1String(c.first), QLatin1String(c.other), QLatin1String(c.table)),
                               {c.id}).toString();
        };
        // both clerks edit the row at once, each in his window
        zv::data::DataSet &clerkA = row(*a);
        zv::data::DataSet &clerkB = row(*b);
        change(clerkA, c.first, c.firstValue);
        change(clerkB, c.other, c.otherValue);
        clerkA.post();
        clerkB.post();
        EXPECT_EQ(now(), QLatin1String(c.both));

        change(clerkA, c.first, c.laterValue);
        change(clerkB, c.first, c.secondValue);
        clerkA.post();
        try {
            clerkB.post();
            ADD_FAILURE() << "the stale save went through";
        } catch (const RowConflictError &e) {
            EXPECT_EQ(e.message(),
                      "Inregistrarea a fost modificata sau stearsa de alt utilizator. Datele au fost reincarcate.");
        }
        EXPECT_EQ(now(), QLatin1String(c.refused));
        ASSERT_EQ(clerkB.state(), zv::data::DataSetState::Edit);
        EXPECT_EQ(clerkB[QLatin1String(c.first)].value().toString(), c.secondValue.toString());
        EXPECT_EQ(clerkB[QLatin1String(c.first)].oldValue().toString(), c.laterValue.toString());
        clerkB.cancel();
    }
}

// A save that changes nothing writes nothing, in every mode: a row posted as it was read leaves
// alone what another clerk saved meanwhile.
TEST_F(ConcurrentSaves, ASaveOfNothingChangedWritesNothing)
{
    const qlonglong month = db().scalar(QStringLiteral("insert into %1 (luna, anul, salminim, tolvina) values (1, 2011, 600, false)"
                                                       " returning id").arg(t("parametri"))).toLongLong();
    zv::data::DataSet &p = a->tParametrii;
    p.refresh();
    ASSERT_TRUE(p.locate(QStringLiteral("id"), month));
    const QString before = db().scalar(QStringLiteral("select xmin::text from %1 where id = $1").arg(t("parametri")), {month}).toString();
    // typed over with the value it holds: no change
    change(p, "tolvina", false);
    p["salminim"].setValue(QStringLiteral("600.00"));
    p.post();
    EXPECT_EQ(db().scalar(QStringLiteral("select xmin::text from %1 where id = $1").arg(t("parametri")), {month}).toString(), before);
    // another clerk's value stays under a save of another column
    db().exec(QStringLiteral("update %1 set salminim = 670 where id = $1").arg(t("parametri")), {month});
    change(p, "tolvina", true);
    p.post();
    EXPECT_EQ(stored("parametri", month, "salminim, tolvina"), "670.00/t");
}

} // namespace
