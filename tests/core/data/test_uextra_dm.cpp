#include "companyschema.h"

#include <udm.h>
#include <uextra_dm.h>
#include <testdatabase.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

/// Test-only stand-ins for the server calculation functions, with the argument lists the
/// queries call them with and the columns their callers read. `calcul_stat` returns, for
/// section -1, the employee's pay row of the month, and every employee's row otherwise.
bool haveFunction(zv::db::PgConnection &db, const QString &schema, const QString &name, int arguments)
{
    // Functions are told apart by name and number of input arguments, not by argument types. That
    // is enough to keep the five- and six-argument calcul_stat separate; the columns of a "returns
    // table" clause do not count in pronargs.
    return db.scalar(QStringLiteral("select count(*) from pg_proc p join pg_namespace n on n.oid = p.pronamespace "
                                    "where n.nspname = $1 and p.proname = $2 and p.pronargs = $3"),
                     {schema, name, arguments}).toInt() > 0;
}

/// The functions the company schema does not have yet get a stand-in; the real ones are kept.
void createStubFunctions(zv::db::PgConnection &db, const QString &schema)
{
    // calcul_stat: the pay-sheet columns, typed like the stored pay row where one exists
    const QStringList columns = QStringLiteral(STATCOLS).split(QLatin1Char(' '));
    // format_type gives the full type with its length or precision, such as character varying(50),
    // so the text can be pasted into the function's column list as it is.
    const zv::db::PgResult types = db.exec(
        QStringLiteral("select table_name, column_name, format_type(a.atttypid, a.atttypmod) from information_schema.columns c "
                       "join pg_attribute a on a.attrelid = (quote_ident(c.table_schema) || '.' || quote_ident(c.table_name))::regclass "
                       "and a.attname = c.column_name where c.table_schema = $1 and c.table_name in ('salarizare', 'personal')"),
        {schema});
    // A column may exist in both tables. The first type seen is stored, but one from salarizare
    // replaces it, so the pay row's type wins whatever order the rows arrive in.
    QHash<QString, QString> typeOf;
    for (int r = 0; r < types.rowCount(); ++r)
        if (!typeOf.contains(types.text(r, 1)) || types.text(r, 0) == QLatin1String("salarizare"))
            typeOf.insert(types.text(r, 1), types.text(r, 2));
    // Maps a pay-sheet column to the stored column that supplies its type and value where the
    // names differ: salbazalucrat, for example, is declared with the type of salbaza and reads
    // salbaza.
    const QHash<QString, QString> renamed{{"salbazalucrat", "salbaza"}, {"sumaoresuplim", "sumaoresuplimentare"},
                                          {"sporuri1", "spor1"}, {"sporuri2", "spor2"},
                                          {"pensieocupationala", "pensiiocupationale"}};
    // Both lists get one entry per pay-sheet column, in the same order. The declared columns and
    // the select list are matched by position, and the second loop pairs values[i] with
    // columns[i], so an entry must not be skipped in either.
    QStringList decl, values;
    for (const QString &c : columns) {
        const QString source = renamed.value(c, c);
        QString type = c == QLatin1String("denumire") ? QStringLiteral("varchar(50)") : typeOf.value(source, QStringLiteral("numeric"));
        // drnete is declared integer whatever the tables say, and the branches below give it a
        // typed null instead of a stored value.
        if (c == QLatin1String("drnete"))
            type = QStringLiteral("integer");
        decl << c + QLatin1Char(' ') + type;
        if (c == QLatin1String("denumire"))
            values << QStringLiteral("x.denumire");
        else if (typeOf.contains(source) && c != QLatin1String("drnete"))
            values << (typeOf.contains(source) && QStringList{"id", "idpers"}.contains(source) ? QStringLiteral("p.id")
                                                                                                : QStringLiteral("coalesce(s.%1, null)").arg(source));
        else
            values << QStringLiteral("null::%1").arg(type);
    }
    // personal columns that salarizare lacks come from the employee
    for (int i = 0; i < columns.size(); ++i) {
        const QString source = renamed.value(columns[i], columns[i]);
        // Only entries taken from the pay row are checked again. If the source column is known
        // from personal alone, s.name would not exist and creating the function would fail, so the
        // entry becomes p.name.
        if (values[i].startsWith(QLatin1String("coalesce(s.")) && types.rowCount()) {
            bool inSalarizare = false;
            for (int r = 0; r < types.rowCount(); ++r)
                inSalarizare = inSalarizare || (types.text(r, 0) == QLatin1String("salarizare") && types.text(r, 1) == source);
            if (!inSalarizare)
                values[i] = QStringLiteral("p.") + source;
        }
    }
    // The arguments are section, month, year and employee in $1 to $4; the body does not read the
    // later ones. The inner join leaves out employees without a pay row for that month, while the
    // left join keeps those without a section. Section 0 means everyone, and a positive one limits
    // the rows to that section.
    const QString body = QStringLiteral(
        "select %1 from %2.personal p join %2.salarizare s on s.idpers = p.id and s.luna = $2 and s.anul = $3 "
        "left join %2.sectii x on x.id = p.idsectie "
        "where ($1 = -1 and p.id = $4) or ($1 = 0) or ($1 > 0 and p.idsectie = $1)").arg(values.join(", "), schema);
    if (!haveFunction(db, schema, QStringLiteral("calcul_stat"), 6))
    db.exec(QStringLiteral("create function %1.calcul_stat(integer, integer, integer, integer, integer, integer) "
                           "returns table(%2) language sql as $f$ %3 $f$").arg(schema, decl.join(", "), body));
    // This overload passes its five arguments on with 1 as the sixth. The six-argument function
    // has to exist first, because PostgreSQL by default checks the body of an SQL function when it
    // is created.
    if (!haveFunction(db, schema, QStringLiteral("calcul_stat"), 5))
    db.exec(QStringLiteral("create function %1.calcul_stat(integer, integer, integer, integer, integer) "
                           "returns table(%2) language sql as $f$ select * from %1.calcul_stat($1, $2, $3, $4, $5, 1) $f$")
                .arg(schema, decl.join(", ")));

    // the other functions: their argument lists and a row of the columns their callers read
    struct Stub { const char *name; const char *args; const char *columns; };
    // The argument and column texts are also taken apart by the loop below: a comma separates
    // arguments, and a comma with a space separates columns. A type with a comma of its own, such
    // as numeric(10, 2), would therefore break the count or the select list.
    const Stub stubs[] = {
        {"calcul_mediecocm", "integer, integer, integer", "mediecm numeric, bazacm numeric, zilecm integer"},
        {"calcul_sporuri", "integer, integer, integer, numeric, numeric, numeric, integer, numeric",
         "denumire text, procent numeric, modcalcul integer, nrore numeric, sumastat numeric"},
        {"calcul_retineri", "integer, integer, integer, numeric, numeric, numeric, numeric, numeric, integer, boolean, boolean",
         "denumire text, procent numeric, sumastat numeric, sumamedical numeric"},
        {"calcul_centralizator", "integer, integer, boolean, integer", "nume text, salbrut numeric, restplata numeric"},
        {"calcul_desfasurator_sporuri", "integer, integer, boolean", "idsectie integer, denumiresectie text, denumirespor text, sumastat numeric"},
        {"calcul_borderou_retinere", "integer, integer, integer, boolean, boolean",
         "idsectie integer, marca text, nume text, prenume text, suma numeric, sumastat numeric"},
        {"calcul_stat_stimulente", "integer, integer, integer", "stimulente numeric, marca text, nume text"},
        {"calcul_centralizator_stimulente", "integer, integer", "nume text, stimulente numeric"},
        {"calcul_centralizator_prime", "integer, integer, integer, integer, integer", "denumire text, prima numeric"},
        {"calcul_stat_suma", "integer, integer, integer, integer, integer, integer, integer, integer", "prima numeric, nume text"},
        {"calcul_stat_dud13", "integer, integer, integer", "suma_bruta numeric, nume text"},
        {"validare_dud13", "integer, numeric, integer, integer, integer", "nume text"},
        {"calcul_centralizator_dud13", "integer, integer", "nume text, suma_bruta numeric"},
        {"calcul_stat_medicale", "integer, integer", "idsectie integer, nume text, suma_cma numeric"},
        {"calcul_total_sporuri", "integer, integer, integer, integer", "denumirespor text, sumastat numeric"},
        {"calcul_total_retineri", "integer, integer, integer, integer", "denumirespor text, sumastat numeric, id_retinere integer"},
        {"calcul_recapitulatie", "integer, integer, integer, integer", "salbrut numeric, restplata numeric"},
    };
    for (const Stub &s : stubs) {
        // The number of arguments is the number of comma-separated parts: "integer, integer,
        // integer" gives 3. A function already present with that count is left alone.
        if (haveFunction(db, schema, QLatin1String(s.name), int(QString::fromLatin1(s.args).split(QLatin1Char(',')).size())))
            continue;
        // Everything after the first space of a column is its type, so "mediecm numeric" becomes
        // null::numeric. The function then returns exactly one row of nulls with the declared
        // types, which lets its callers open without any calculation.
        QStringList nulls;
        for (const QString &c : QString::fromLatin1(s.columns).split(QLatin1String(", ")))
            nulls << QStringLiteral("null::") + c.section(QLatin1Char(' '), 1);
        db.exec(QStringLiteral("create function %1.%2(%3) returns table(%4) language sql as $f$ select %5 $f$")
                    .arg(schema, QLatin1String(s.name), QLatin1String(s.args), QLatin1String(s.columns), nulls.join(", ")));
    }
}

class TextraDm : public zv::test::DbTest {
protected:
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        zv::test::createCompany(db(), QStringLiteral("zovirav0001"));
        createStubFunctions(db(), QStringLiteral("zovirav0001"));
    }
    void SetUp() override
    {
        DbTest::SetUp();
        dm = std::make_unique<Tdm>(dir.path());
        // A fatal failure here ends SetUp and GoogleTest skips the test body. TearDown still runs,
        // and resetting the empty pointers does nothing.
        ASSERT_TRUE(dm->db.open(database().settings()));
        // Unqualified table and function names now resolve to the company schema first and to
        // public after it.
        dm->db.exec(QStringLiteral("set search_path to zovirav0001, public"));
        extra = std::make_unique<Textra_dm>(*dm);
    }
    void TearDown() override
    {
        // extra was built on *dm, so it is destroyed while dm still exists.
        extra.reset();
        dm.reset();
    }
    // Opens the data sets as for a company and returns an entry for each one that failed, starting
    // with its name. The default work month is March 2012, and the tests' rows use luna 3 and anul
    // 2012 to match it.
    QStringList open(int year = 2012, int month = 3)
    {
        return zv::test::substituteAndOpen(dm->substitution, {extra.get()}, QStringLiteral("zovirav0001"), year, month);
    }
    QTemporaryDir dir;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<Textra_dm> extra;
};

TEST_F(TextraDm, CompanyOpeningOpensTheRightDataSets)
{
    const QStringList failed = open();
    // the tables named by their users fail quietly while unnamed; nothing else fails
    for (const QString &f : failed)
        EXPECT_TRUE(f.startsWith("tConcedii") || f.startsWith("tFF") || f.startsWith("tDec210")) << f.toStdString();
    EXPECT_TRUE(extra->tCap1.isActive());
    EXPECT_TRUE(extra->top.isActive());
    EXPECT_TRUE(extra->tCentreCost.isActive());
    // These stay closed after the opening, so a test that needs one opens it itself. The casts
    // give the list a single element type, without which the loop would not compile for members of
    // different classes.
    for (zv::data::DataSet *d : {static_cast<zv::data::DataSet *>(&extra->tPrezenta), static_cast<zv::data::DataSet *>(&extra->tCausale),
                                 static_cast<zv::data::DataSet *>(&extra->Tabela), static_cast<zv::data::DataSet *>(&extra->tAsigurata),
                                 static_cast<zv::data::DataSet *>(&extra->tAsiguratb), static_cast<zv::data::DataSet *>(&extra->tAsiguratc),
                                 static_cast<zv::data::DataSet *>(&extra->tAsiguratd), static_cast<zv::data::DataSet *>(&extra->qCalcul)})
        EXPECT_FALSE(d->isActive()) << d->name().toStdString();
    EXPECT_TRUE(extra->qSelSalarizare.isActive());
    EXPECT_FALSE(extra->qConcedii.isActive());
    EXPECT_EQ(extra->sqFormati.dataSet(), &extra->qFormatii);
    EXPECT_EQ(extra->sqConcediiMedicae.dataSet(), &extra->qConcediiMedicale);
}

TEST_F(TextraDm, EveryQueryMatchesTheCallContract)
{
    open();
    for (zv::data::DataSet *d : extra->dataSets()) {
        auto *q = qobject_cast<zv::data::Query *>(d);
        // The cast yields null for data sets that are not queries, and a query without SQL has
        // nothing to run; both are passed over.
        if (!q || q->sql().isEmpty())
            continue;
        // The opening may have left the query active. Closing it first makes open() send the
        // statement again, so an SQL error shows up here under the query's name.
        q->close();
        EXPECT_NO_THROW(q->open()) << q->name().toStdString() << ": " << q->sql().left(200).toStdString();
        // The schema placeholder has to be replaced by the time open() has finished; left in the
        // text, it would not name a real schema.
        EXPECT_FALSE(q->sql().contains(":schema.")) << q->name().toStdString();
    }
}

TEST_F(TextraDm, PersonQueriesReadThePaySheet)
{
    // Employee 1 has pay rows for January to March and employee 2 only for March. The different
    // counts let the checks below tell a filter by person from a filter by month.
    db().exec(QStringLiteral(
        "insert into zovirav0001.sectii (id, denumire, tip) values (1, 'Atelier', 1);"
        "insert into zovirav0001.personal (id, nume, prenume, idsectie, cnp) values (1, 'Pop', 'Ana', 1, '1'), (2, 'Ion', 'Dan', 1, '2');"
        "insert into zovirav0001.salarizare (idpers, luna, anul, salbaza, salbrut) values"
        " (1, 1, 2012, 1000, 1100), (1, 2, 2012, 1200, 1300), (1, 3, 2012, 1500, 1600), (2, 3, 2012, 900, 950);"));
    open();
    extra->qCalculPersoana.setParam("idpers", 1);
    extra->qCalculPersoana.open();
    ASSERT_EQ(extra->qCalculPersoana.recordCount(), 1); // that employee's row only
    EXPECT_EQ(extra->qCalculPersoana["idpers"].asInteger(), 1);
    EXPECT_EQ(extra->qCalculPersoana["nume"].asString(), "Pop");

    // the pay history: stored months in the range, then the work month's computed row
    extra->qSalarizare.setParam("idpers", 1);
    extra->qSalarizare.setParam("d1", QDate(2012, 2, 1));
    // The range from 1 February to 31 December drops January, keeps the stored February row and
    // lets in the computed March row, which makes two.
    extra->qSalarizare.setParam("d2", QDate(2012, 12, 31));
    extra->qSalarizare.open();
    ASSERT_EQ(extra->qSalarizare.recordCount(), 2);
    EXPECT_EQ(extra->qSalarizare["luna"].asInteger(), 2);
    // 1200 is the salbaza stored for February, shown under the pay sheet's column name.
    EXPECT_EQ(extra->qSalarizare["salbazalucrat"].asDecimal().toString(), "1200");
    EXPECT_EQ(extra->qSalarizare["drnete"].asInteger(), 0);
    extra->qSalarizare.next();
    EXPECT_EQ(extra->qSalarizare["luna"].asInteger(), 3);
    EXPECT_EQ(extra->qSalarizare["anul"].asInteger(), 2012);
    EXPECT_EQ(extra->qSalarizare["nume"].asString(), "Pop"); // computed by calcul_stat
    extra->qSalarizare.close();
    // The query is closed before the parameter changes and opened again to use it. With d2 on 11
    // March the computed row drops out and only February remains.
    extra->qSalarizare.setParam("d2", QDate(2012, 3, 11)); // the 12th of the work month is after d2
    extra->qSalarizare.open();
    EXPECT_EQ(extra->qSalarizare.recordCount(), 1);

    // Section 0 selects everyone, and both employees have a March pay row, hence two records.
    extra->qCalcul.setParam("idsectie", 0);
    extra->qCalcul.open();
    EXPECT_EQ(extra->qCalcul.recordCount(), 2);
}

TEST_F(TextraDm, AttendanceSheetShowsAbsenceCodesOrHours)
{
    // Both attendance rows carry idsect 5, but person 8 belongs to section 6, whose tip is 0. The
    // single record expected below thus depends on the person's own section, not on the one stored
    // in the attendance row.
    db().exec(QStringLiteral(
        "insert into zovirav0001.sectii (id, denumire, tip) values (5, 'S', 1), (6, 'Inactiva', 0);"
        "insert into zovirav0001.personal (id, nume, idsectie) values (7, 'Pop', 5), (8, 'Ion', 6);"
        "insert into zovirav0001.prezenta (idpers, idsect, nume, luna, anul, causal_1, minute_1, causal_2, minute_2, causal_3, minute_3)"
        " values (7, 5, 'Pop', 3, 2012, 'CO', 0, 'LUC', 8, 'XYZ', 4), (8, 5, 'Ion', 3, 2012, 'CO', 0, 'LUC', 8, 'XYZ', 4);"));
    open();
    extra->qPrezenta.setParam("id_sectie", 5);
    extra->qPrezenta.open();
    ASSERT_EQ(extra->qPrezenta.recordCount(), 1); // the person of an inactive section is left out
    // Day 1 has the code CO with 0 in minute_1 and shows the code. Days 2 and 3 have 8 and 4 there
    // and show those numbers instead of LUC and XYZ.
    EXPECT_EQ(extra->qPrezenta["c1"].asString(), "CO");
    EXPECT_EQ(extra->qPrezenta["c2"].asString(), "8");
    EXPECT_EQ(extra->qPrezenta["c3"].asString(), "4");
}

TEST_F(TextraDm, NewLeaveRowStartsWithZeroDayCounts)
{
    // Six kinds of day count for twelve months give 72 columns. Their database default is 5, so a
    // zero in a new row must have been set by the module.
    QStringList cols;
    for (int k = 1; k <= 12; ++k)
        for (const char *kind : {"zileco", "zilecmu", "zilecmbfunass", "zilecmfambp", "zileconeefectuat", "zilecfs"})
            cols << QStringLiteral("%1%2 integer default 5").arg(QLatin1String(kind)).arg(k);
    db().exec(QStringLiteral("create table zovirav0001.concedii_test (id serial primary key, idpers integer, %1)").arg(cols.join(", ")));
    open();
    // tConcedii has no table until its user names one, so the name is set after the company
    // opening and before open().
    extra->tConcedii.setTableName(QStringLiteral("zovirav0001.concedii_test"));
    extra->tConcedii.open();
    extra->tConcedii.append();
    int zeros = 0;
    for (int i = 0; i < extra->tConcedii.fieldCount(); ++i)
        if (extra->tConcedii.field(i).fieldName().startsWith("zile") && extra->tConcedii.field(i).asInteger() == 0)
            ++zeros;
    EXPECT_EQ(zeros, 72);
    extra->tConcedii.post();
    // Had the insert left these two columns out, their defaults would give 5 + 5 = 10 instead of
    // 0.
    EXPECT_EQ(db().scalar("select zileco12 + zilecfs1 from zovirav0001.concedii_test").toInt(), 0);
}

TEST_F(TextraDm, AttendanceDayCodesAreLookedUpInTheCodes)
{
    // The row covers the lookup cases: day 1 and day 31 hold listed codes, day 2 holds XYZ, which
    // is not in the list, and day 3 has no code at all.
    db().exec(QStringLiteral(
        "insert into zovirav0001.causale (prescurtare, denumire) values ('CO', 'Concediu'), ('LUC', 'Lucrat');"
        "insert into zovirav0001.prezenta (idpers, nume, luna, anul, causal_1, causal_2, causal_31)"
        " values (7, 'Pop', 3, 2012, 'CO', 'XYZ', 'LUC');"));
    open();
    extra->tPrezenta.open();
    // the fields in their declared order, the table's other columns after them
    const QStringList names = extra->tPrezenta.fieldNames();
    // The declared fields are the first 5, then causal_2 to causal_31 (30), minute_1 to minute_31
    // (31) and causal_x2 to causal_x31 (30). That is 96, so these blocks start at 5, 35 and 66,
    // and the first field after them is at 96.
    ASSERT_GE(names.size(), 5 + 30 + 31 + 30);
    EXPECT_EQ(names.mid(0, 6), (QStringList{"causal_1", "causal_x1", "idpers", "luna", "anul", "causal_2"}));
    EXPECT_EQ(names[34], "causal_31");
    EXPECT_EQ(names[35], "minute_1");
    EXPECT_EQ(names[66], "causal_x2");
    EXPECT_EQ(names[95], "causal_x31");
    EXPECT_EQ(names[96], "noapte");
    EXPECT_EQ(names.indexOf("cfs"), 96 + 26);
    EXPECT_EQ(names.last(), "id");
    EXPECT_TRUE(extra->tPrezenta.isLookupField(1));

    // codes not open yet: nothing to show
    EXPECT_TRUE(extra->tPrezenta["causal_x1"].isNull());
    extra->tCausale.open();
    // Opening the code list is enough for the lookup to show its value; the attendance table is
    // not reopened.
    EXPECT_EQ(extra->tPrezenta["causal_x1"].asString(), "CO");
    EXPECT_TRUE(extra->tPrezenta["causal_x2"].isNull()) << "a code that is not in the list shows nothing";
    EXPECT_EQ(extra->tPrezenta["causal_x31"].asString(), "LUC");
    EXPECT_TRUE(extra->tPrezenta["causal_x3"].isNull());
    EXPECT_EQ(extra->tPrezenta.textAt(0, 1), "CO");

    // choosing a code through the lookup field sets the day's code; the row is written by id
    extra->tPrezenta.edit();
    extra->tPrezenta["causal_x2"].setValue(QStringLiteral("CO"));
    EXPECT_EQ(extra->tPrezenta["causal_2"].asString(), "CO");
    // A value that is not in the code list does not reach causal_3, which stays null.
    extra->tPrezenta["causal_x3"].setValue(QStringLiteral("NUEXISTA"));
    EXPECT_TRUE(extra->tPrezenta["causal_3"].isNull());
    extra->tPrezenta.post();
    EXPECT_EQ(db().scalar("select causal_2 from zovirav0001.prezenta where idpers = 7").toString(), "CO");
    EXPECT_EQ(extra->tPrezenta["causal_x2"].asString(), "CO");

    // the lookup follows a changed code at once
    extra->tPrezenta.edit();
    // The lookup value changes before any post, and cancel() brings back both the old code and the
    // value looked up from it.
    extra->tPrezenta["causal_1"].setValue(QStringLiteral("LUC"));
    EXPECT_EQ(extra->tPrezenta["causal_x1"].asString(), "LUC");
    extra->tPrezenta.cancel();
    EXPECT_EQ(extra->tPrezenta["causal_x1"].asString(), "CO");

    // filters and locate see the looked-up value
    EXPECT_TRUE(extra->tPrezenta.locate(QStringLiteral("causal_x31"), QStringLiteral("LUC")));
    // After the cancel causal_1 is CO again, so the first filter keeps the row. The second one
    // takes effect as soon as its text is set, as filtering is already on.
    extra->tPrezenta.setFilter(QStringLiteral("causal_x1 = 'CO'"));
    extra->tPrezenta.setFiltered(true);
    EXPECT_EQ(extra->tPrezenta.recordCount(), 1);
    extra->tPrezenta.setFilter(QStringLiteral("causal_x1 = 'LUC'"));
    EXPECT_EQ(extra->tPrezenta.recordCount(), 0);
}

TEST_F(TextraDm, DbaseTablesAreBoundAndLeftClosedByTheOpening)
{
    open();
    EXPECT_EQ(extra->sMindbf.dataSet(), &extra->tMindbf);
    EXPECT_EQ(extra->sViramente.dataSet(), &extra->tViramente);
    EXPECT_EQ(extra->tMindbf.tableName(), "min.dbf");
    EXPECT_EQ(extra->tViramente.tableName(), "viramente.dbf");
    EXPECT_TRUE(extra->tViramente.databaseName().endsWith("/Data"));
    EXPECT_FALSE(extra->tMindbf.isActive());
    EXPECT_FALSE(extra->tViramente.isActive());
    // tMindbf is not in the list of data sets that the other tests walk through, so loops over
    // dataSets() never touch the file. Lookup by object name, as shown next for tViramente, does
    // not depend on that list.
    EXPECT_FALSE(extra->dataSets().contains(&extra->tMindbf));
    EXPECT_EQ(extra->findChild<zv::data::DataSet *>("tViramente"), &extra->tViramente);

    // min.dbf in the folder its user sets
    extra->tMindbf.setDatabaseName(dir.path());
    // The temporary folder has no min.dbf yet, and a missing file is reported by an exception.
    // Once a file with field definitions but no records exists, the same call succeeds with a
    // count of 0.
    EXPECT_THROW(extra->tMindbf.open(), zv::data::DataSetError);
    zv::dbase::DbfFile::create(dir.filePath("min.dbf"), {{"LUNA", 'N', 2, 0}, {"ANUL", 'N', 4, 0}, {"MARCA", 'C', 10, 0}});
    extra->tMindbf.open();
    EXPECT_EQ(extra->tMindbf.recordCount(), 0);
}

TEST_F(TextraDm, ShippedTransferFileIsEmptyWithItsLayout)
{
    // a copy of the working file that comes with the program, emptied and filled as a save does
    QFile::copy(QStringLiteral(ZOVIRAV_RUNTIME_DIR "/Data/viramente.dbf"), dir.filePath("viramente.dbf"));
    // From here on the table works on the copy in the temporary folder, so emptying and filling it
    // leaves the shipped file unchanged.
    extra->tViramente.setDatabaseName(dir.path());
    extra->tViramente.open();
    EXPECT_EQ(extra->tViramente.recordCount(), 0);
    // Names and order are both compared, so a renamed, moved, added or missing field makes the
    // check fail.
    const QStringList expected = QStringLiteral(
        "ID DUD_INCADR ODIHNA CMU CMA PRIME SPORURI ALTE_DR PLO CUMUL BAZASOMAJ1 BAZASOMAJ2 BAZAGAR BAZACAS1 BAZACAS2 "
        "BAZACAS3 PLUSBAZA1 PLUSBAZA2 PLUSBAZA3 BAZASANATA BAZAFAMBP SUMACMR SUMACMRU BAZACCI PRESTATII BAZAHANDIC "
        "BAZAITM SOM_ANG CAS_ANG SAN_ANG IMP_ANG CAS_COL SAN_COL IMP_COL CARD_LICH CARD_PRIMA CARD_AVANS CARD_S13 "
        "RETINERI").split(' ');
    EXPECT_EQ(extra->tViramente.fieldNames(), expected);
    extra->tViramente.emptyTable();
    extra->tViramente.append();
    // The two values are the ends of the signed 32-bit range, the largest in one field and the
    // smallest in the other, so a field too narrow for either would show after the reopening.
    extra->tViramente["DUD_INCADR"].setValue(2147483647LL);
    extra->tViramente["IMP_COL"].setValue(-2147483647LL - 1);
    extra->tViramente.post();
    // Closing and reopening makes the checks read what was written to the file, not the row still
    // held in memory.
    extra->tViramente.close();
    extra->tViramente.open();
    ASSERT_EQ(extra->tViramente.recordCount(), 1);
    EXPECT_EQ(extra->tViramente["DUD_INCADR"].asLargeInt(), 2147483647LL);
    EXPECT_EQ(extra->tViramente["IMP_COL"].asLargeInt(), -2147483648LL);
    EXPECT_EQ(extra->tViramente["RETINERI"].asInteger(), 0) << "an unfilled field reads as 0";
    // asInteger() gives 0 for an empty field too, so only isNull() tells an unfilled field from a
    // stored zero.
    EXPECT_TRUE(extra->tViramente["RETINERI"].isNull());
}

TEST_F(TextraDm, DeclarationWorkTablesKeepTheInsuredIdentityAsText)
{
    // Each column becomes one line of text with its type and length. In SQL, joining with a null
    // gives null, so a column without a character length could not match an expected line.
    const zv::db::PgResult r = db().exec(QStringLiteral(
        "select table_name || '.' || column_name || ' ' || data_type || ' ' || character_maximum_length "
        "from information_schema.columns where table_schema = 'zovirav0001' and column_name in ('idasig', 'numeasig', 'prenasig') "
        "order by table_name, column_name"));
    QStringList columns;
    for (int i = 0; i < r.rowCount(); ++i)
        columns << r.text(i, 0);
    // The loops build the lines in the order of the query's sort, by table and then by column.
    // Three tables with three columns give nine lines, and asiguratd adds only its idasig as the
    // tenth.
    QStringList expected;
    for (const char *t : {"asigurata", "asiguratb", "asiguratc"})
        for (const char *c : {"idasig character varying 6", "numeasig character varying 75", "prenasig character varying 75"})
            expected << QStringLiteral("%1.%2").arg(QLatin1String(t), QLatin1String(c));
    expected << "asiguratd.idasig character varying 6";
    EXPECT_EQ(columns, expected);
    open();
    extra->tAsiguratb.open();
    extra->tAsiguratb.append();
    // The six characters fill the column's full length of 6; a numeric column would give back 17.
    extra->tAsiguratb["idasig"].setValue(QStringLiteral("000017"));
    extra->tAsiguratb["numeasig"].setValue(QStringLiteral("Popescu"));
    extra->tAsiguratb.post();
    EXPECT_EQ(db().scalar("select idasig from zovirav0001.asiguratb").toString(), "000017"); // leading zeros kept
}

} // namespace
