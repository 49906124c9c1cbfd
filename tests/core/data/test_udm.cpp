/*
 * Checks the program's main data module in two parts. The first creates it on a temporary folder
 * and looks at its options, its settings document, the client code, the calendar and the catalogue
 * of its components, without opening a company. The second opens its datasets on a company schema,
 * then edits, posts and removes rows through them. The module uses a connection of its own, while
 * the checks read through the fixture's, so they see what was committed. Construction reads the
 * files of the folder and destruction writes the settings document, which is why several tests
 * create the module in an inner block.
 */
#include "companyschema.h"

#include <appini.h>
#include <udm.h>
#include <uextra_dm.h>
#include <testdatabase.h>

#include <dataseterror.h>
#include <decimal.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace {

// Replaces the file's content. The assertion leaves just this helper when the file cannot be
// opened, not the test that called it.
void writeFile(const QString &path, const QByteArray &text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// A file that cannot be opened gives an empty array, so a check for some content fails on it as
// well.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// --- creation: options, settings document, client code, period ---------------------------------

TEST(Tdm, OptionsWithoutAppIniTakeTheirDefaults)
{
    QTemporaryDir dir;
    Tdm dm(dir.path());
    EXPECT_TRUE(dm.creationError().isEmpty());
    // These options are off by default; the three after the loop are on.
    for (bool off : {dm.detaliiStat, dm.detaliiFluturas, dm.dataPeListe, dm.stimulenteAvans, dm.primeAvans,
                     dm.fluturasImprimat, dm.asiguratUnicLaSomaj, dm.declaratieSomajSumeNule, dm.strech,
                     dm.adaosNegativ, dm.punePlecatiInZero})
        EXPECT_FALSE(off);
    EXPECT_TRUE(dm.atentionare);
    EXPECT_TRUE(dm.netBrutFaraConcedii);
    EXPECT_TRUE(dm.initializarePontaj);
    EXPECT_EQ(dm.sortareListe, 1);
    EXPECT_EQ(dm.sortareSelectie, 1);
    // Year and month before any company is chosen.
    EXPECT_EQ(dm.anul, 2009);
    EXPECT_EQ(dm.luna, 1);
    EXPECT_TRUE(dm.schema.isEmpty());
    EXPECT_EQ(dm.codProdus, "1");
    // The month arrays are read with the month's own number: index 3 is March and `zileLuna[2]` is
    // February.
    EXPECT_EQ(dm.numeLuni[3], "Martie");
    EXPECT_EQ(dm.numeLuniScurte[11], "NoV");
    EXPECT_EQ(dm.zileLuna[2], 28);
    EXPECT_EQ(dm.caleFundal, "fundal.bmp");
    EXPECT_FALSE(dm.dreptAdministrare || dm.dreptSalarizare || dm.dreptPersonal || dm.dreptGuest || dm.drepturiActive);
}

// Each case writes a small ini file and names the values the module must take from it.
TEST(Tdm, OptionValuesAreReadAsWritten)
{
    struct Case { const char *ini; bool detaliiStat; bool primeAvans; int sortareListe; int sortareSelectie; };
    const Case cases[] = {
        {"DetaliiStat=true", false, false, 1, 1},
        {"DetaliiStat=1\nPrimeAvans=2", true, true, 1, 1},
        {"detaliistat=1\nsortareliste=2\nsortareselectie=2", true, false, 2, 2},
        {"sortareliste=0\nPrimeAvans=0", false, false, 0, 1},
    };
    for (const Case &c : cases) {
        // A new folder for each case, so that no key or settings document of the case before is
        // read.
        QTemporaryDir dir;
        writeFile(dir.filePath("app.ini"), QByteArray("[Configurari]\n") + c.ini + "\n");
        Tdm dm(dir.path());
        EXPECT_TRUE(dm.creationError().isEmpty()) << c.ini;
        EXPECT_EQ(dm.detaliiStat, c.detaliiStat) << c.ini;
        EXPECT_EQ(dm.primeAvans, c.primeAvans) << c.ini;
        EXPECT_EQ(dm.sortareListe, c.sortareListe) << c.ini;
        EXPECT_EQ(dm.sortareSelectie, c.sortareSelectie) << c.ini;
    }
}

TEST(Tdm, AnOptionThatIsNoWholeNumberOfItsRangeTakesItsDefaultAndIsNamed)
{
    QTemporaryDir dir;
    // The three bad values are a word, a number too large and a negative one. Good values stand
    // before, between and after them, to show that reading goes on. The low byte of 300 would be
    // 44, which must not be taken for the option.
    writeFile(dir.filePath("app.ini"),
              "[Configurari]\nDetaliiStat=1\nStimulenteAvans=doi\nsortareliste=300\nsortareselectie=-1\n"
              "PrimeAvans=1\nAtentionare=0\n");
    writeFile(dir.filePath("zovirav.xml"), "<setari><aplicatie><fundal valoare=\"x.bmp\"/></aplicatie></setari>");
    Tdm dm(dir.path());
    EXPECT_TRUE(dm.creationError().isEmpty());
    EXPECT_TRUE(dm.detaliiStat);
    EXPECT_FALSE(dm.stimulenteAvans);  // its default
    EXPECT_EQ(dm.sortareListe, 1);     // out of range: the default, not the low byte
    EXPECT_EQ(dm.sortareSelectie, 1);
    EXPECT_TRUE(dm.primeAvans);        // the keys after the bad ones are read
    EXPECT_FALSE(dm.atentionare);
    EXPECT_EQ(dm.caleFundal, "x.bmp"); // and the later steps run
    // The problems are collected by a separate reading of the same ini file, not taken from the
    // module.
    const QStringList problems = zv::core::appIniProblems(dm.iniPath());
    // `StimulenteAvans` stands first among the bad values in the file but is named last.
    ASSERT_EQ(problems.size(), 3);  // in the order of the options
    EXPECT_TRUE(problems.at(0).contains(QLatin1String("sortareliste"))) << problems.at(0).toStdString();
    EXPECT_TRUE(problems.at(1).contains(QLatin1String("sortareselectie"))) << problems.at(1).toStdString();
    // The message has to give the user the file, the section, the key and the rejected value.
    for (const char *part : {"app.ini", "Configurari", "StimulenteAvans", "'doi'"})
        EXPECT_TRUE(problems.at(2).contains(QLatin1String(part))) << problems.at(2).toStdString();
}

// Covers the way of a setting from file to module and back. A default is added at creation,
// existing values stay, and what was set while the module lived is found by the next one.
TEST(Tdm, SettingsDocumentGainsTheDownloadSettingAndIsSavedAtExit)
{
    QTemporaryDir dir;
    // The root element has a name of its own, and the saved file must keep it.
    writeFile(dir.filePath("zovirav.xml"),
              "<?xml version=\"1.0\"?>\n<radacina><aplicatie><baner_jos viteza=\"30\"/></aplicatie>"
              "<informatiiutilizator><gazda valoare=\"srv\"/></informatiiutilizator></radacina>");
    {
        Tdm dm(dir.path());
        EXPECT_EQ(dm.setting("aplicatie/descarcActualizarile"), "0");
        EXPECT_EQ(dm.setting("informatiiutilizator/gazda"), "srv");
        EXPECT_EQ(dm.setting("aplicatie/baner_jos", "viteza"), "30");
        // The picture's name falls back to its default without an element being added, so the
        // saved file has no trace of it.
        EXPECT_EQ(dm.caleFundal, "fundal.bmp");
        EXPECT_TRUE(dm.settingsElement("aplicatie/fundal").isNull()); // not created
        dm.setSetting("informatiiutilizator/utilizator", "gestiune");
    }
    const QByteArray saved = readFile(dir.filePath("zovirav.xml"));
    EXPECT_TRUE(saved.contains("<descarcActualizarile valoare=\"0\"/>"));
    EXPECT_TRUE(saved.contains("<utilizator valoare=\"gestiune\"/>"));
    EXPECT_TRUE(saved.contains("<radacina>"));
    EXPECT_FALSE(saved.contains("fundal"));
    Tdm again(dir.path());
    EXPECT_EQ(again.setting("informatiiutilizator/utilizator"), "gestiune");
}

TEST(Tdm, MissingOrBrokenSettingsDocument)
{
    QTemporaryDir dir;
    {
        Tdm dm(dir.path()); // no file: a new document, written at exit
        EXPECT_FALSE(dm.radacinaSetari.isNull());
    }
    EXPECT_TRUE(readFile(dir.filePath("zovirav.xml")).contains("descarcActualizarile"));
    // Both elements are left open, so the text cannot be parsed as XML.
    writeFile(dir.filePath("zovirav.xml"), "<setari><aplicatie>");
    {
        Tdm dm(dir.path());
        // The module works with a document in memory that has the default, although the file is
        // unreadable.
        EXPECT_EQ(dm.setting("aplicatie/descarcActualizarile"), "0");
    }
    EXPECT_EQ(readFile(dir.filePath("zovirav.xml")), "<setari><aplicatie>"); // kept for the user
}

TEST(Tdm, ClientCodeComesFromTheUserSettings)
{
    QTemporaryDir config;
    // Sends the user's settings to a temporary folder. It applies to QSettings objects created
    // afterwards, so it comes before the first module.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
    QTemporaryDir dir;
    {
        Tdm dm(dir.path());
        EXPECT_TRUE(dm.codClient.isEmpty());
    }
    {
        // The inner block destroys the object, which writes the value out before the next module
        // reads it.
        QSettings s(QStringLiteral("Norvale"), QStringLiteral("Comune"));
        s.setValue(QStringLiteral("CodClient"), QStringLiteral("C-123"));
    }
    Tdm dm(dir.path());
    EXPECT_EQ(dm.codClient, "C-123");
}

TEST(Tdm, FebruaryFollowsTheYear)
{
    QTemporaryDir dir;
    Tdm dm(dir.path());
    // Leap and common years alternate, so February must go back from 29 to 28 as well as forward.
    for (const auto &[year, days] : std::vector<std::pair<int, int>>{{2012, 29}, {2011, 28}, {2016, 29}, {2013, 28}}) {
        dm.anul = year;
        // Setting the year alone leaves the table of days as it was; this call brings February in
        // line with `anul`.
        dm.setFebruaryForYear();
        EXPECT_EQ(dm.zileLuna[2], days) << year;
    }
}

// Pins the names, tags and links that forms and events depend on, before any placeholder is
// replaced.
TEST(Tdm, CatalogueNamesAndTags)
{
    QTemporaryDir dir;
    Tdm dm(dir.path());
    EXPECT_EQ(dm.tPersonal.name(), "tPersonal");
    // The design text still has its placeholder because no company has been opened.
    EXPECT_EQ(dm.tPersonal.tableName(), ":schema.personal");
    EXPECT_EQ(dm.sPersonal.dataSet(), &dm.tPersonal);
    EXPECT_EQ(dm.sPersonal.name(), "sPersonal");
    EXPECT_EQ(dm.tPersonal.updateObject(), &dm.uPersonal);
    EXPECT_EQ(dm.tPersonal.sortedFields(), "nume");
    // The tag decides about opening: a table opens unless its tag is 2, a query opens only with
    // tag 0.
    EXPECT_EQ(dm.tExport.tag, 1);
    EXPECT_EQ(dm.tFF.tag, 2);
    EXPECT_EQ(dm.qManevra.tag, 1);
    EXPECT_TRUE(dm.tPersonal.updateAll && dm.tPersonal.resyncDetails);
    EXPECT_TRUE(dm.tSectii.updateAll && !dm.tSectii.resyncDetails);
    EXPECT_FALSE(dm.qry.paramCheck);
    EXPECT_EQ(dm.component("qSalarizare"), &dm.qSalarizare);
    int tables = 0, queries = 0;
    for (zv::data::DataSet *d : dm.dataSets())
        (d->kind() == zv::data::DataSet::Kind::Table ? tables : queries)++;
    // The exact numbers make adding or removing a component a deliberate change here too.
    EXPECT_EQ(tables, 68);
    EXPECT_EQ(dm.updateObjects().size(), 8);
    EXPECT_TRUE(dm.qSalarizare.sql().contains(":anul_curent"));

    // Forms and events find the components by name among the module's children, in component order.
    EXPECT_EQ(dm.findChild<zv::data::DataSet *>("tPersonal"), &dm.tPersonal);
    EXPECT_EQ(dm.findChild<zv::data::DataSource *>("sSectii"), &dm.sSectii);
    EXPECT_EQ(dm.findChild<zv::data::UpdateSql *>("uPersonal"), &dm.uPersonal);
    QList<QObject *> children;
    for (QObject *o : dm.children())
        if (qobject_cast<zv::data::DataSet *>(o) || qobject_cast<zv::data::UpdateSql *>(o))
            children << o;
    // The comparison includes the order. Data sources are also children, but they are filtered out
    // above because `components()` does not list them.
    EXPECT_EQ(children, dm.components());
    Textra_dm extra(dm);
    EXPECT_EQ(extra.findChild<zv::data::DataSet *>("qCalcul"), &extra.qCalcul);
    EXPECT_EQ(extra.findChild<zv::data::DataSource *>("sViramente"), &extra.sViramente);
}

// --- against a company schema -------------------------------------------------------------------

class TdmCompany : public zv::test::DbTest {
protected:
    // The schema is created once for all tests of the class, since that is far slower than a
    // single test.
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        zv::test::createCompany(db(), QStringLiteral("zovirav0001"));
    }
    void SetUp() override
    {
        DbTest::SetUp();
        dm = std::make_unique<Tdm>(dir.path());
        ASSERT_TRUE(dm->db.open(database().settings()));
        // Lets statements on the module's connection name the company's tables without the schema.
        dm->db.exec(QStringLiteral("set search_path to zovirav0001, public"));
        dm->schema = QStringLiteral("zovirav0001.");
        dm->anul = 2012;
        dm->luna = 3;
    }
    void TearDown() override { dm.reset(); }
    // Substitutes and opens the module's components for March 2012 and returns those that failed.
    // A test calls it after its inserts, so that the datasets already hold the new rows.
    QStringList open()
    {
        return zv::test::substituteAndOpen(dm->substitution, {dm.get()}, QStringLiteral("zovirav0001"), 2012, 3);
    }
    void exec(const char *sql) { db().exec(QString::fromUtf8(sql)); }

    QTemporaryDir dir;
    std::unique_ptr<Tdm> dm;
};

TEST_F(TdmCompany, EveryDataSetOpensByItsTag)
{
    // The empty list means that no component failed, whatever its tag let it do.
    EXPECT_EQ(open(), QStringList{});
    EXPECT_TRUE(dm->tPersonal.isActive());
    EXPECT_TRUE(dm->tMonitor.isActive());
    EXPECT_FALSE(dm->tFF.isActive());       // tag 2
    EXPECT_TRUE(dm->tExport.isActive());    // a table with tag 1 opens
    EXPECT_FALSE(dm->qManevra.isActive());  // a query with tag 1 stays closed
    EXPECT_TRUE(dm->qSalarizare.isActive());
    EXPECT_FALSE(dm->qPersonal.isActive()); // empty text: skipped
    EXPECT_FALSE(dm->qry.isActive());       // read-only, tag 0
    // every query with parameters runs against the company tables (parameters unset: NULL)
    for (zv::data::DataSet *d : dm->dataSets()) {
        auto *q = qobject_cast<zv::data::Query *>(d);
        // Queries without text cannot run, and those with `paramCheck` off do not have their
        // parameters recognised, so both are left out.
        if (!q || q->sql().isEmpty() || !q->paramCheck)
            continue;
        q->close();
        EXPECT_NO_THROW(q->open()) << q->name().toStdString();
    }
}

// Employee 10 is deleted and employee 11 serves as the control: his rows must be untouched in
// every table.
TEST_F(TdmCompany, DeletingAnEmployeeDeletesHisRows)
{
    exec("insert into zovirav0001.personal (id, nume, idsectie) values (10, 'Pop', 1), (11, 'Ion', 1);"
         "insert into zovirav0001.criterii (id, denumire_criteriu) values (1, 'c');");
    for (const char *t : {"salarizare", "persoaneretineri", "persoanesporuri", "coasigurati", "bazacalcul", "studii",
                          "perseval", "conturilabanci", "responsabili"}) {
        // Four of the tables keep rows by month and need `luna` and `anul` as well as the
        // employee.
        const bool monthly = QByteArray(t) == "salarizare" || QByteArray(t) == "persoaneretineri"
            || QByteArray(t) == "persoanesporuri" || QByteArray(t) == "conturilabanci";
        // Two of those also need the type they refer to. For `persoaneretineri` the column list
        // becomes (idpers, luna, anul, idretinere) and the first row (10, 3, 2012, 1).
        const QString extra = QByteArray(t) == "persoaneretineri" ? QStringLiteral(", idretinere")
            : QByteArray(t) == "persoanesporuri" ? QStringLiteral(", idspor") : QString();
        const QString one = extra.isEmpty() ? QString() : QStringLiteral(", 1");
        db().exec(monthly ? QStringLiteral("insert into zovirav0001.%1 (idpers, luna, anul%2) values (10, 3, 2012%3), (11, 3, 2012%3)")
                                .arg(QLatin1String(t), extra, one)
                          : QStringLiteral("insert into zovirav0001.%1 (idpers) values (10), (11)").arg(QLatin1String(t)));
    }
    // a pay row of another month, and meal tickets of both employees' pay rows
    exec("insert into zovirav0001.salarizare (idpers, luna, anul) values (10, 2, 2012);"
         "insert into zovirav0001.tichete (idsalarizare, numar) select id, idpers from zovirav0001.salarizare");
    // The tickets carry the employee's id in `numar`, so they can still be counted by employee
    // once the pay rows they belonged to are gone.
    open();
    ASSERT_TRUE(dm->tPersonal.locate("id", 10));
    dm->tPersonal.remove();
    // his meal tickets went with his pay rows; the other employee's stay
    EXPECT_EQ(db().scalar("select count(*) from zovirav0001.tichete where numar = 10").toInt(), 0);
    EXPECT_EQ(db().scalar("select count(*) from zovirav0001.tichete where numar = 11").toInt(), 1);
    for (const char *t : {"personal", "salarizare", "persoaneretineri", "persoanesporuri", "coasigurati", "bazacalcul",
                          "studii", "perseval", "conturilabanci", "responsabili"}) {
        // The employee table is searched by its own key, the other tables by their reference to
        // it.
        const QString column = QLatin1String(t) == QLatin1String("personal") ? "id" : "idpers";
        EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from zovirav0001.%1 where %2 = 10").arg(QLatin1String(t), column)).toInt(), 0) << t;
        EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from zovirav0001.%1 where %2 = 11").arg(QLatin1String(t), column)).toInt(), 1) << t;
    }
}

// Reads one employee's accounts through the query, then writes amounts through the table and
// compares them as text, so that no rounding stays hidden.
TEST_F(TdmCompany, CardAccountsOfTheMonthAndTheirAmountsStoredExactly)
{
    // Account 3 is of another month and 4 of another employee, so the query must return 1 and 2.
    // Account 1 has the higher bank id, which shows that the row comes before the bank in the
    // order.
    exec("insert into zovirav0001.banci (id, denumire) values (1, 'ING'), (2, 'BCR');"
         "insert into zovirav0001.conturilabanci (id, idpers, luna, anul, idbanca, simbol, nr_cont)"
         "  values (1, 7, 3, 2012, 2, 'RON', 'RO49AAAA1B31007593840000');"
         "insert into zovirav0001.conturilabanci (id, idpers, luna, anul, idbanca)"
         "  values (2, 7, 3, 2012, 1), (3, 7, 2, 2012, 1), (4, 8, 3, 2012, 1);");
    open();
    // the employee's accounts of the working month, by row and then bank
    zv::data::Query &q = dm->qPersoaneConturi;
    q.close();
    q.setParam("idpers", 7);
    q.setParam("luna", 3);
    q.setParam("anul", 2012);
    q.open();
    ASSERT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q["id"].asInteger(), 1);
    EXPECT_EQ(q["denumire"].asString(), "BCR");
    EXPECT_EQ(q["simbol"].asString(), "RON");
    EXPECT_EQ(q["nr_cont"].asString(), "RO49AAAA1B31007593840000");
    q.next();
    EXPECT_EQ(q["denumire"].asString(), "ING");
    q.close();
    // Month and year keep their values from the first opening; only the employee changes.
    q.setParam("idpers", 9);
    q.open();
    EXPECT_TRUE(q.isEmpty());

    // The three amounts in one string, with the decimals the server stores.
    auto amounts = [this](int id) {
        auto r = db().exec(QStringLiteral("select concat_ws('/', sumalichidare, sumaavans, sumaprima) from"
                                          " zovirav0001.conturilabanci where id = $1"), {id});
        return r.text(0, 0);
    };
    const QString otherBefore = amounts(2);
    zv::data::Table &t = dm->tConturiLaBanci;
    ASSERT_TRUE(t.locate("id", 1));
    t.edit();
    // Decimals and text are set without going through a binary floating-point number, which cannot
    // hold 1234.56 or 0.1 exactly.
    t["sumalichidare"].setValue(zv::rtl::Decimal::fromString(u"1234.56"));
    t["sumaavans"].setValue(QStringLiteral("0.1"));
    t["sumaprima"].setValue(zv::rtl::Decimal::fromString(u"99999999.99"));
    t.post();
    EXPECT_EQ(amounts(1), "1234.56/0.10/99999999.99");
    EXPECT_EQ(amounts(2), otherBefore);
    // After the post the field shows the column's two decimals too, not the "0.1" that was set.
    EXPECT_EQ(t["sumaavans"].asDecimal().toString(), "0.10");

    // an account deleted meanwhile is not written again
    db().exec("delete from zovirav0001.conturilabanci where id = 2");
    // The row is still in the dataset's memory, since nothing has read the table again after the
    // deletion.
    ASSERT_TRUE(t.locate("id", 2));
    t.edit();
    t["sumaprima"].setValue(5);
    EXPECT_THROW(t.post(), zv::data::DataSetError);
    // The failed post leaves the row in editing; the cancel gives up the change.
    t.cancel();
    EXPECT_EQ(db().scalar("select count(*) from zovirav0001.conturilabanci where id = 2").toInt(), 0);
}

// Saving a deduction type also maintains its row in `obligatii`: created with the type, renamed
// with it and deleted with it.
TEST_F(TdmCompany, DeductionTypeKeepsItsObligation)
{
    open();
    dm->tRetineri.append();
    dm->tRetineri["denumire"].setValue(QStringLiteral("Sindicat"));
    dm->tRetineri["sepastreaza"].setValue(false);
    dm->tRetineri["mandat"].setValue(true);  // "cu mandat postal" has a column of its own
    dm->tRetineri.post();
    // The test sets no id, so the one read here was given when the row was stored.
    const int id = dm->tRetineri["id"].asInteger();
    auto flags = db().exec(QStringLiteral("select sepastreaza, mandat from zovirav0001.retineri where id = $1"), {id});
    // False and true side by side, so values that landed in each other's column would read "tf".
    EXPECT_EQ(flags.text(0, 0) + flags.text(0, 1), "ft");
    // Asks the server again at each call, so the same function serves after the insert, the
    // renaming and the deletion.
    auto obligations = [&] {
        return db().exec(QStringLiteral("select nume, contd, contc from zovirav0001.obligatii where id_retinere = $1"), {id});
    };
    auto r = obligations();
    ASSERT_EQ(r.rowCount(), 1);
    EXPECT_EQ(r.text(0, 0), "Sindicat");
    EXPECT_EQ(r.text(0, 1), "421");
    EXPECT_EQ(r.text(0, 2), "4281");
    dm->tRetineri.edit();
    dm->tRetineri["denumire"].setValue(QStringLiteral("Cotizatie"));
    dm->tRetineri.post();
    EXPECT_EQ(obligations().text(0, 0), "Cotizatie");
    // another type and its rows stay when this one goes
    dm->tRetineri.append();
    dm->tRetineri["denumire"].setValue(QStringLiteral("Chirie"));
    dm->tRetineri["dinavans"].setValue(false);
    dm->tRetineri.post();
    const int other = dm->tRetineri["id"].asInteger();
    // One employee has both types this month, so deleting one type must take exactly one of these
    // rows.
    db().exec(QStringLiteral("insert into zovirav0001.persoaneretineri (idpers, idretinere, luna, anul) values (1, $1, 3, 2012), (1, $2, 3, 2012)"),
              {id, other});
    ASSERT_TRUE(dm->tRetineri.locate("id", id));
    dm->tRetineri.remove();
    EXPECT_EQ(obligations().rowCount(), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from zovirav0001.persoaneretineri where idretinere = $1"), {id}).toInt(), 0);
    EXPECT_EQ(db().scalar("select count(*) from zovirav0001.persoaneretineri").toInt(), 1);
    // Counts the rows that belong to a deduction type; the one left is that of "Chirie".
    EXPECT_EQ(db().scalar("select count(*) from zovirav0001.obligatii where id_retinere > 0").toInt(), 1);
}

// Of the links (10,1), (10,2), (20,2) and (20,3), deleting bonus 2 leaves (10,1) and (20,3).
// Deleting base 10 then leaves (20,3).
TEST_F(TdmCompany, BonusTypesAndBasesGoWithTheirLinks)
{
    exec("insert into zovirav0001.sporuri (id, denumire) values (1, 'VECHIME'), (2, 'NOAPTE'), (3, 'TOXICITATE');"
         "insert into zovirav0001.bazesporuri (id, denumire) values (10, 'BAZA A'), (20, 'BAZA B');"
         "insert into zovirav0001.bazelasporuri (idbaza, idspor) values (10, 1), (10, 2), (20, 2), (20, 3);"
         "insert into zovirav0001.persoanesporuri (idpers, idspor, luna, anul) values (1, 2, 3, 2012), (1, 3, 3, 2012);");
    open();
    auto count = [this](const char *sql) { return db().scalar(QString::fromUtf8(sql)).toInt(); };
    ASSERT_TRUE(dm->tSporuri.locate("id", 2));
    dm->tSporuri.remove();
    EXPECT_EQ(count("select count(*) from zovirav0001.bazelasporuri where idspor = 2"), 0);
    EXPECT_EQ(count("select count(*) from zovirav0001.persoanesporuri where idspor = 2"), 0);
    EXPECT_EQ(count("select count(*) from zovirav0001.sporuri"), 2);
    ASSERT_TRUE(dm->tBazeSporuri.locate("id", 10));
    dm->tBazeSporuri.remove();
    EXPECT_EQ(count("select count(*) from zovirav0001.bazelasporuri where idbaza = 10"), 0);
    EXPECT_EQ(count("select count(*) from zovirav0001.bazelasporuri"), 1);
}

// Opens the timesheet's query and the piecework query with parameters, writes through the first,
// and deletes a pay row through the table.
TEST_F(TdmCompany, PayRowsAndTheirQueries)
{
    exec("insert into zovirav0001.personal (id, nume, prenume, idsectie) values (20, 'B', 'x', 1), (21, 'A', 'y', 2);"
         "insert into zovirav0001.salarizare (id, idpers, luna, anul) values (100, 20, 3, 2012), (101, 21, 3, 2012), (102, 20, 2, 2012);"
         "insert into zovirav0001.tichete (idsalarizare, numar) values (100, 1), (100, 2), (101, 3);"
         "insert into zovirav0001.operatii (id, denumire) values (1, 'Taiere');"
         "insert into zovirav0001.acord (idpers, idoperatie, luna, anul, ziua, bucati) values"
         " (20, 1, 3, 2012, 5, 10), (20, 1, 3, 2012, 6, 11), (20, 1, 3, 2012, 7, 12);");
    open();
    // the section's pay rows of the month only
    dm->qSalarizare.close();
    // Section 1 has employee 20 alone. His row 102 is of February, so only row 100 remains.
    dm->qSalarizare.paramByName("idsectie").setValue(1);
    dm->qSalarizare.open();
    ASSERT_EQ(dm->qSalarizare.recordCount(), 1);
    EXPECT_EQ(dm->qSalarizare["idsal"].asInteger(), 100);
    // In the joined row `id` is the employee, while `idsal` and `id_1` are both the pay row.
    EXPECT_EQ(dm->qSalarizare["id"].asInteger(), 20);
    EXPECT_EQ(dm->qSalarizare["id_1"].asInteger(), 100);
    // its update object writes the pay columns of that row
    dm->qSalarizare.edit();
    dm->qSalarizare["orelucrate"].setValue(QStringLiteral("160.5"));
    dm->qSalarizare.post();
    EXPECT_EQ(db().scalar("select orelucrate::text from zovirav0001.salarizare where id = 100").toString(), "160.50");
    // The rows are joined from two tables, and removing one here is refused; pay rows are deleted
    // through `tSalarizare`.
    EXPECT_THROW(dm->qSalarizare.remove(), zv::data::DataSetError); // the query does not delete

    dm->qAcordOperatie.close();
    dm->qAcordOperatie.paramByName("idpers").setValue(20);
    dm->qAcordOperatie.paramByName("luna").setValue(3);
    dm->qAcordOperatie.paramByName("anul").setValue(2012);
    // Both ends of the range belong to it: from 6 to 6 gives the one day with 11 pieces.
    dm->qAcordOperatie.paramByName("ziua1").setValue(6);
    dm->qAcordOperatie.paramByName("ziua2").setValue(6);
    dm->qAcordOperatie.open();
    ASSERT_EQ(dm->qAcordOperatie.recordCount(), 1);
    EXPECT_EQ(dm->qAcordOperatie["bucati"].asInteger(), 11);

    // deleting a pay row deletes its meal tickets
    ASSERT_TRUE(dm->tSalarizare.locate("id", 100));
    // Two of the three tickets belong to row 100, so one is left, that of row 101.
    dm->tSalarizare.remove();
    EXPECT_EQ(db().scalar("select count(*) from zovirav0001.tichete where idsalarizare = 100").toInt(), 0);
    EXPECT_EQ(db().scalar("select count(*) from zovirav0001.tichete").toInt(), 1);
}

// Makes the deletion fail on one table first and checks that nothing was lost, then lets it run
// through.
TEST_F(TdmCompany, DeleteAllDataEmptiesTheCompanyInOneTransaction)
{
    exec("insert into zovirav0001.personal (nume) values ('X'); insert into zovirav0001.sectii (denumire) values ('S');"
         "insert into zovirav0001.asigurata default values;");
    open();
    // Without the table under its name, one of the statements fails while the others could
    // succeed.
    db().exec(QStringLiteral("alter table zovirav0001.arhiva rename to arhiva_mutata"));
    EXPECT_THROW(dm->deleteAllData.execSql(), zv::db::DbError);
    // Employees still being there shows that the deletions of the failed run were rolled back.
    EXPECT_GT(db().scalar("select count(*) from zovirav0001.personal").toInt(), 0);
    // PostgreSQL refuses every statement in a failed transaction until it is rolled back, so an
    // answer here means that the transaction has ended.
    EXPECT_EQ(dm->db.scalar("select 1").toInt(), 1); // the connection is usable again
    db().exec(QStringLiteral("alter table zovirav0001.arhiva_mutata rename to arhiva"));
    dm->deleteAllData.execSql();
    // `parametri` gets no row in this test, but must be empty afterwards as well.
    for (const char *t : {"personal", "sectii", "asigurata", "parametri"})
        EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from zovirav0001.%1").arg(QLatin1String(t))).toInt(), 0) << t;
}

} // namespace
