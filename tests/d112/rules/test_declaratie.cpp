// The generation run against a real database: a small company with two further company schemas
// named in its list, the payroll engine's own rows, the work points' tax, the checks of the list,
// the obligation rows of the month, and every file of January 2011 to June 2012 checked as saved
// by xmllint against the authority's schema.
#include <declaratie.h>
#include <obligatiidb.h>
#include <pgsurse.h>
#include <validare.h>
#include <viramentedb.h>

#include <company.h>

#include <schemasteps.h>
#include <seedtexts.h>
#include <testdatabase.h>

#include <pgconnection.h>
#include <pgresult.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace zv::d112;
using zv::rtl::Decimal;

namespace {

// Used in two schemas, so that the run meets one person employed by two companies.
const char *const cnpPop = "1800101123450";

// The company schemas are created once for the suite, while SetUp empties and refills their tables
// before each test, so a test may change rows without putting them back. Anything else added to a
// schema, such as a trigger or a function, is not undone. The data is the same in all 24 months of
// 2011 and 2012, which lets a test choose its month freely.
class Declaratie : public zv::test::DbTest {
protected:
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        db().exec(schemaseed::schemeZoviravText());
        // Runs the first line of the seed text and leaves out the rest.
        db().exec(schemaseed::sarbatoriText().section(QLatin1Char('\n'), 0, 0));
        for (int i = 1; i <= 3; ++i) {
            const QString s = QStringLiteral("zovirav000%1").arg(i);
            // The tax code is stored with blanks around it, so the expected file name
            // d112_123453_2011_03.xml also shows that they are trimmed.
            db().exec(QStringLiteral("insert into public.scheme_zovirav (id, nume, numefirma, cui, prefix, sufix, "
                                     "localitate, strada, nr, judet, registrucomertului) values ($1, $2, 'ALFA', "
                                     "' 123453 ', 1, 1, 'Cluj-Napoca', 'Florilor', '3', 'Cluj', 'J12/34/2010')"),
                      {i, s});
            zv::schema::createCompanySchema(db(), s);
        }
    }

    void SetUp() override
    {
        DbTest::SetUp();
        for (int i = 1; i <= 3; ++i) {
            const QString s = QStringLiteral("zovirav000%1").arg(i);
            // All tables of the schema go into one truncate, because PostgreSQL refuses to empty a
            // table that another one references unless both are named together. Restarting the
            // identities makes the generated ids the same in each test.
            const auto r = db().exec(QStringLiteral("select string_agg(quote_ident(schemaname) || '.' || "
                                                    "quote_ident(tablename), ', ') from pg_tables where schemaname = $1"),
                                     {s});
            db().exec(QStringLiteral("truncate %1 restart identity").arg(r.text(0, 0)));
            db().exec(QStringLiteral("set search_path to %1, public").arg(s));
            db().exec(QStringLiteral(
                "insert into casesanatate (id, denumire, abreviere, sediu) values (1, 'CJ', 'CJ', true), "
                "(2, 'BUCURESTI', '_B', false);"
                "insert into punctelucru (id, denumire, codfiscal) values (1, 'SEDIU', '123453'), (2, 'PUNCT', '654323');"
                "insert into sectii (id, denumire, tip, id_punctlucru) values (1, 'PRODUCTIE', 1, 1), "
                "(2, 'MAGAZIN', 1, 2), (3, 'ARHIVA', 0, 0);"));
            // 21 working days fit the 168 hours that angajat enters for a full month, 21 x 8.
            for (int an = 2011; an <= 2012; ++an)
                for (int luna = 1; luna <= 12; ++luna)
                    db().exec(QStringLiteral("insert into parametri (luna, anul, zilelucratoare, salminim, salmediu, "
                                             "procentgarantare, procentfambp, caen) values ($1, $2, 21, 670, 2022, "
                                             "0.25, 0.15, '6201')"),
                              {luna, an});
        }
        // The inserts from here on name no schema, so the search path decides whose rows they are.
        // It has to be switched before each company's block.
        db().exec(QStringLiteral("set search_path to zovirav0001, public"));
        const int pop = angajat(1, "POP", cnpPop, 1, 1500);
        // The value 1 in declaratie marks the signatory. Without such a row the run stops.
        db().exec(QStringLiteral("insert into responsabili (idpers, functia, declaratie) values ($1, 'DIRECTOR', 1)"),
                  {pop});
        db().exec(QStringLiteral("insert into coasigurati (idpers, nume, prenume, cnp, tip, seraporteazalacass) "
                                 "values ($1, 'POP', 'ANA', '2820101123459', 1, true), "
                                 "($1, 'POP', 'MIHAI', '5100101123453', 2, true)"),
                  {pop});
        // two contracts of one person, both with sick leave
        const int ion1 = angajat(1, "ION", "1810202123455", 2, 1200);
        const int ion2 = angajat(1, "ION", "1810202123455", 1, 600);
        concediu(1, ion1, "01", 3, 150);
        // The code is entered without its leading zero, so that the saved file can show it
        // declared as 02.
        concediu(1, ion2, "2", 2, 60);
        // a certificate carried from another month is not declared again
        db().exec(QStringLiteral("insert into concediimedicale (idpers, luna, anul, cod, serie, numar, dinaltaluna, "
                                 "sumacmu) select $1, l, a, '01', 'CC', '999', true, 0 from generate_series(1, 12) l, "
                                 "generate_series(2011, 2012) a"),
                  {ion1});
        // a record in a section of type 0 does not take section A away
        const int vasile = angajat(1, "VASILE", "1790303123450", 1, 2000);
        (void)vasile;
        db().exec(QStringLiteral("insert into personal (nume, prenume, cnp, idsectie) values ('VASILE', 'X', "
                                 "'1790303123450', 3)"));
        // The blank entry between the two names has to be passed over and not taken for a schema.
        db().exec(QStringLiteral("insert into directoare (denumire1) values ('zovirav0002'), ('  '), ('zovirav0003')"));
        // a civil convention and an accounting expertise, paid every month
        db().exec(QStringLiteral(
            "insert into dda (id, nume, prenume, cnp, tip, platestesanatate, platestepensie, idcasaasigurari) values "
            "(1, 'CONVA', 'X', '1700101123454', 1, true, true, 1), (2, 'CONVB', 'Y', '2700101123456', 3, true, false, 2);"
            "insert into sdda (idpers, luna, anul, venit) select d, l, a, 1000 from generate_series(1, 2) d, "
            "generate_series(1, 12) l, generate_series(2011, 2012) a"));
        db().exec(QStringLiteral("set search_path to zovirav0002, public"));
        // The same personal code as in the first schema: the run has to join the two records into
        // one person.
        angajat(2, "POP", cnpPop, 1, 900);
        angajat(2, "DAN", "1750404123454", 2, 1800);
        db().exec(QStringLiteral("set search_path to zovirav0003, public"));
        angajat(3, "RADU", "1760505123459", 1, 2500);
        // Takes the search path away from the companies, so that a run cannot lean on what the
        // last inserts left behind.
        db().exec(QStringLiteral("set search_path to public"));
        // This list serves January 2011 to June 2012. A test that runs a month from July 2012 has
        // to lay out the later list first, or the run refuses the table.
        initializeazaObligatii(db(), QStringLiteral("zovirav0001"), {6, 2012});
    }

    /// An employee of the schema `s` (search path set) with a full month in every month of
    /// 2011-2012 at `tarifar`.
    static int angajat(int, const char *nume, const char *cnp, int sectie, int tarifar)
    {
        // The unnamed first argument tells the reader which company is meant and has no effect;
        // the rows land in the schema the search path names. The hiring date lies before the first
        // month, so no month is a partial one.
        const int id = db().scalar(QStringLiteral("insert into personal (nume, prenume, cnp, idsectie, "
                                                  "idcasaasigurari, dataangajarii) values ($1, 'ION', $2, $3, 1, "
                                                  "'2009-03-05') returning id"),
                                   {QString::fromLatin1(nume), QString::fromLatin1(cnp), sectie})
                           .toInt();
        db().exec(QStringLiteral("insert into salarizare (idpers, luna, anul, tarifar, orelucrate) "
                                 "select $1, l, a, $2, 168 from generate_series(1, 12) l, generate_series(2011, 2012) a"),
                  {id, tarifar});
        return id;
    }

    static void concediu(int, int idpers, const char *cod, int zile, int suma)
    {
        // Writes one certificate a month, from the 1st to day zile. The end date, the days of
        // leave and the paid days all come from $3, and make_date refuses a day the month does not
        // have, so February 2011 limits zile to 28.
        db().exec(QStringLiteral("insert into concediimedicale (idpers, luna, anul, cod, serie, numar, data_acord, "
                                 "dela, panala, nrzile, zilecmu, sumacmu, baza_calc, zi_bz_calc, medie, loc_pres) "
                                 "select $1, l, a, $2, 'AB', '12345', make_date(a, l, 1), make_date(a, l, 1), "
                                 "make_date(a, l, $3), $3, $3, $4, 9000, 180, 50.1234, 1 "
                                 "from generate_series(1, 12) l, generate_series(2011, 2012) a"),
                  {idpers, QString::fromLatin1(cod), zile, suma});
        // Leave takes 8 hours a day off the worked time: 3 days turn 168 into 144. The update
        // works on pay rows already present, so angajat has to come first, and a second leave on
        // the same contract would be subtracted as well.
        db().exec(QStringLiteral("update salarizare set orelucrate = orelucrate - 8 * $2 where idpers = $1"),
                  {idpers, zile});
    }

    // Names the first company alone; the run finds the other two through the rows of directoare.
    static CerereRun cerere(int luna, int anul)
    {
        CerereRun c;
        c.schema = QStringLiteral("zovirav0001");
        c.idFirma = 1;
        c.luna = luna;
        c.anul = anul;
        c.sablon = QStringLiteral(D112_SABLON);
        return c;
    }

    /// xmllint's verdict on the file as saved; empty when valid.
    static QString xmllint(const QString &fisier)
    {
        QProcess p;
        p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--schema"),
                                             QStringLiteral(D112_XSD), fisier});
        p.waitForFinished(60000);
        // Success gives a null text, so the tests compare with QString() and a failure prints
        // xmllint's own complaint.
        if (p.exitCode() == 0)
            return {};
        return QString::fromUtf8(p.readAllStandardError());
    }

    static void pastreaza(const QString &fisier)
    {
        const QByteArray out = qgetenv("ZOVIRAV_TEST_OUTPUT");
        // Without the variable nothing is kept, and the file disappears with its temporary
        // directory.
        if (out.isEmpty())
            return;
        QDir d(QString::fromLocal8Bit(out));
        d.mkpath(QStringLiteral("Declaratie"));
        const QString dest = d.filePath(QStringLiteral("Declaratie/") + QFileInfo(fisier).fileName());
        // QFile::copy does not overwrite, so the copy of an earlier run has to go first.
        QFile::remove(dest);
        QFile::copy(fisier, dest);
    }

    static Decimal suma(const char *coloana, int luna, int anul)
    {
        Decimal s;
        // Asks calcul_stat of the three companies directly, which gives a figure that does not
        // pass through the run's totals. A sheet without rows counts as 0, and the sum travels as
        // text so that no digit is lost on the way to Decimal.
        for (const char *schema : {"zovirav0001", "zovirav0002", "zovirav0003"})
            s += Decimal::fromString(db().scalar(QStringLiteral("select coalesce(sum(%1), 0)::text from %2.calcul_stat(0, "
                                                                "$1, $2, 0, 0, 0)").arg(QString::fromLatin1(coloana),
                                                                                       QString::fromLatin1(schema)),
                                                 {luna, anul}).toString());
        return s;
    }

    static QMap<QString, QString> impozite()
    {
        QMap<QString, QString> m;
        // The key joins schema and id, as in zovirav0002.2, because the same ids occur in the
        // three companies.
        for (const char *schema : {"zovirav0001", "zovirav0002", "zovirav0003"}) {
            const auto r = db().exec(QStringLiteral("select id, impozit from %1.punctelucru order by id")
                                         .arg(QString::fromLatin1(schema)));
            for (int i = 0; i < r.rowCount(); ++i)
                m.insert(QStringLiteral("%1.%2").arg(QString::fromLatin1(schema), r.text(i, 0)), r.text(i, 1));
        }
        return m;
    }
};

} // namespace

TEST_F(Declaratie, RunOverThreeSchemasAgreesWithThePaySheet)
{
    const RezultatRun r = genereazaDeclaratia(db(), cerere(3, 2011));
    // The requested schema comes first, then the listed ones in the order of their entries; the
    // blank entry leaves no trace.
    EXPECT_EQ(r.scheme, (QStringList{"zovirav0001", "zovirav0002", "zovirav0003"}));
    const Totaluri &t = r.totaluri;
    for (const auto &[coloana, total] : {std::pair{"impozit", t.total_impozit}, std::pair{"cas", t.total_cas},
                                         std::pair{"cass", t.total_cass}, std::pair{"somaj", t.total_somaj}})
        EXPECT_EQ(total, suma(coloana, 3, 2011)) << coloana;

    // POP: section B (a second record in schema 2), spouse only; ION: two contracts, one sick-leave
    // section; VASILE: section A; DAN and RADU from the further schemas, numbered on.
    const Element root = r.document.root();
    QMap<QString, QString> persoane; // the own schema's persons come in the server's order
    for (const Element &e : root.children())
        if (e.name() == QLatin1String("asigurat")) {
            // Reduces a person to the names of the sections, so asiguratB1 becomes B1. The name
            // coAsigurati does not begin with asigurat and stays whole.
            QStringList copii;
            for (const Element &c : e.children())
                copii << (c.name().startsWith(QLatin1String("asigurat")) ? c.name().mid(8) : c.name());
            persoane.insert(e.attr("numeAsig"), copii.join(QLatin1Char(',')));
            // The first schema has three employees, numbered 1 to 3. POP of the second schema is
            // joined to the one already there and takes no number, so DAN is the fourth and RADU
            // the fifth.
            if (e.attr("numeAsig") == QLatin1String("DAN"))
                EXPECT_EQ(e.attr("idAsig"), "4");
            if (e.attr("numeAsig") == QLatin1String("RADU"))
                EXPECT_EQ(e.attr("idAsig"), "5");
        }
    // The two B1 of POP come from two companies, those of ION from two contracts. ION's two D are
    // the certificates of the month; the one carried from another month is missing, as it should
    // be. A map makes the comparison independent of the order of the persons.
    EXPECT_EQ(persoane, (QMap<QString, QString>{{"POP", "coAsigurati,B1,B1,B2,B4"}, {"ION", "B1,B1,B2,B3,B4,D,D"},
                                               {"VASILE", "A"}, {"DAN", "A"}, {"RADU", "A"}, {"CONVA", "C"},
                                               {"CONVB", "C"}}));
    // The five employees are counted, the two persons with section C are not.
    EXPECT_EQ(t.total_B_cnp, Decimal(5));

    QTemporaryDir dir;
    const QString nume = salveazaDeclaratia(r, dir.path(), 3, 2011);
    EXPECT_EQ(nume, "d112_123453_2011_03.xml");
    pastreaza(dir.filePath(nume));
    EXPECT_EQ(xmllint(dir.filePath(nume)), QString());
    // the certificate code written "2" is declared as "02"
    QFile f(dir.filePath(nume));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("D_9=\"02\""));
}

TEST_F(Declaratie, ARunInsideATransactionReadsWhatTheTransactionChanged)
{
    // outside a transaction the schemas' records are read on a connection of their own while the
    // server counts the pay sheet; inside one, through the transaction itself
    const QByteArray afara = genereazaDeclaratia(db(), cerere(3, 2011)).document.toBytes();
    // Gives -1 when the person is missing, so that an expected 0 cannot be met by a declaration
    // that lost the person altogether.
    const auto coasiguratiVasile = [](const RezultatRun &r) {
        for (const Element &e : r.document.root().children())
            if (e.attr("numeAsig") == QLatin1String("VASILE")) {
                const std::vector<Element> copii = e.children();
                return int(std::count_if(copii.begin(), copii.end(), [](const Element &c) { return c.isNamed("coAsigurati"); }));
            }
        return -1;
    };
    {
        zv::db::Transaction tr(db());
        // As long as the transaction has changed nothing, both ways of reading must give the same
        // bytes.
        EXPECT_EQ(genereazaDeclaratia(db(), cerere(3, 2011)).document.toBytes(), afara);
        // The condition on the section picks the paid record; a second one of the same name sits
        // in section 3 and would otherwise receive a row too.
        db().exec(QStringLiteral("insert into zovirav0001.coasigurati (idpers, nume, prenume, cnp, tip, "
                                 "seraporteazalacass) select id, 'VASILE', 'ELENA', '2820101123459', 1, true from "
                                 "zovirav0001.personal where nume = 'VASILE' and idsectie = 1"));
        // Another connection cannot see a row that is not committed, so finding it shows that the
        // run read through the transaction.
        EXPECT_EQ(coasiguratiVasile(genereazaDeclaratia(db(), cerere(3, 2011))), 1);
    } // not committed
    // The insert was rolled back when tr left its scope. The co-insured person is gone again and
    // the bytes equal those of the first run.
    const RezultatRun dupa = genereazaDeclaratia(db(), cerere(3, 2011));
    EXPECT_EQ(coasiguratiVasile(dupa), 0);
    EXPECT_EQ(dupa.document.toBytes(), afara);
}

TEST_F(Declaratie, EveryMonthOfTheLayoutValidates)
{
    QTemporaryDir dir;
    // Eighteen months, twelve in 2011 and six in 2012, all served by the obligation list laid out
    // in SetUp.
    for (int an = 2011; an <= 2012; ++an)
        for (int luna = 1; luna <= (an == 2012 ? 6 : 12); ++luna) {
            const RezultatRun r = genereazaDeclaratia(db(), cerere(luna, an));
            const QString nume = salveazaDeclaratia(r, dir.path(), luna, an);
            pastreaza(dir.filePath(nume));
            EXPECT_EQ(xmllint(dir.filePath(nume)), QString()) << luna << "/" << an;
        }
}

TEST_F(Declaratie, MonthsFromJuly2012AreTheGoldenFiles)
{
    // No schema of that layout is available: the files are compared with the golden ones only.
    QTemporaryDir dir;
    // Replaces the list of SetUp, which these two months would refuse.
    initializeazaObligatii(db(), QStringLiteral("zovirav0001"), {7, 2012});
    for (const auto &[luna, an] : {std::pair{7, 2012}, std::pair{12, 2012}}) {
        const RezultatRun r = genereazaDeclaratia(db(), cerere(luna, an));
        const QString nume = salveazaDeclaratia(r, dir.path(), luna, an);
        pastreaza(dir.filePath(nume));
        QFile f(dir.filePath(nume)), g(QStringLiteral(GOLDEN_DIR "/") + nume);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray scris = f.readAll();
        // With the variable set, the fresh output becomes the golden file and is closed before it
        // is opened again for reading. The comparison then holds by itself and says something only
        // in a run without the variable.
        if (qEnvironmentVariableIsSet("ZOVIRAV_UPDATE_GOLDEN") && g.open(QIODevice::WriteOnly)) {
            g.write(scris);
            g.close();
        }
        ASSERT_TRUE(g.open(QIODevice::ReadOnly)) << nume.toStdString();
        EXPECT_EQ(scris, g.readAll()) << nume.toStdString();
    }
}

TEST_F(Declaratie, WorkPointTaxOfEverySchemaIsTheRunsOwn)
{
    genereazaDeclaratia(db(), cerere(3, 2011));
    // The tax is stored on the work points themselves, so a run that added to the stored value
    // would double it the second time. Equal maps show that it is replaced.
    const auto unu = impozite();
    genereazaDeclaratia(db(), cerere(3, 2011));
    EXPECT_EQ(impozite(), unu);
    // the tax of each work point is the sum of its rows' tax
    const QString pl1 = db().scalar(QStringLiteral("select sum(s.impozit)::text from zovirav0002.calcul_stat(0, 3, "
                                                   "2011, 0, 0, 0) s join zovirav0002.sectii x on x.id = s.idsectie "
                                                   "where x.id_punctlucru = 2")).toString();
    // A pay row reaches its work point through its section: in the second schema DAN works in
    // section 2, which belongs to point 2.
    EXPECT_EQ(unu.value("zovirav0002.2"), pl1);
    EXPECT_NE(unu.value("zovirav0001.1"), "0");
}

TEST_F(Declaratie, ListOfFurtherSchemasIsChecked)
{
    // Four entries that have to stop the run: a schema that is no company's, one that was not
    // created, the requested schema itself, which would be counted twice, and a text that is no
    // plain name.
    for (const char *rau : {"public", "zovirav0009", "zovirav0001", "zovirav0002\"; drop table x; --"}) {
        db().exec(QStringLiteral("insert into zovirav0001.directoare (denumire1) values ($1)"), {QString::fromLatin1(rau)});
        EXPECT_THROW(genereazaDeclaratia(db(), cerere(3, 2011)), RunOprit) << rau;
        db().exec(QStringLiteral("delete from zovirav0001.directoare where denumire1 = $1"), {QString::fromLatin1(rau)});
        // nothing of the failed run is left to stop the next one
        EXPECT_NO_THROW(genereazaDeclaratia(db(), cerere(3, 2011))) << rau;
    }
}

TEST_F(Declaratie, RunsThatMustStopStopWithTheirMessage)
{
    db().exec(QStringLiteral("update zovirav0001.concediimedicale set cod = '16' where cod = '01' and luna = 3"));
    try {
        genereazaDeclaratia(db(), cerere(3, 2011));
        ADD_FAILURE() << "code 16 accepted";
    } catch (const RunOprit &e) {
        // The message names the employee by surname and first name, which are both ION in this
        // data.
        EXPECT_TRUE(e.mesaj().contains("ION ION")) << e.mesaj().toStdString();
    }
    // The code has to be put back first. Otherwise the next run would stop because of the
    // certificate and show nothing about the missing signatory.
    db().exec(QStringLiteral("update zovirav0001.concediimedicale set cod = '01' where cod = '16'"));
    db().exec(QStringLiteral("delete from zovirav0001.responsabili"));
    EXPECT_THROW(genereazaDeclaratia(db(), cerere(3, 2011)), RunOprit);
}

TEST_F(Declaratie, ValidationInProcessAgreesWithXmllint)
{
    QTemporaryDir dir;
    const RezultatRun r = genereazaDeclaratia(db(), cerere(3, 2011));
    const QString nume = salveazaDeclaratia(r, dir.path(), 3, 2011);
    // There is no app.ini in the temporary directory, so the settings are the defaults, based on
    // the folder two levels above the one that holds the schema.
    ConfigValidare c = ConfigValidare::citeste(dir.filePath("app.ini"),
                                               QFileInfo(QStringLiteral(D112_XSD)).path() + QStringLiteral("/../.."),
                                               zv::core::CifreLege::citeste(db(), QStringLiteral("zovirav0001")));
    ASSERT_EQ(xmllint(dir.filePath(nume)), QString());
    EXPECT_TRUE(valideaza(dir.path(), nume, 3, 2011, c).ok);
    // a file the schema rejects is said so
    QFile f(dir.filePath(nume));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray text = f.readAll();
    f.close();
    // The element is written as a single empty tag, so renaming its opening leaves the file well
    // formed. The schema check has to reject it, not the parser.
    text.replace("<angajatorB ", "<angajatorX ");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
    f.close();
    const Verdict v = valideaza(dir.path(), nume, 3, 2011, c);
    EXPECT_FALSE(v.ok);
    EXPECT_TRUE(v.linii.join('\n').contains("angajatorX")) << v.linii.join('\n').toStdString();
}

namespace {

QMap<QString, RandD100> obligatiiDupaRand(zv::db::PgConnection &db)
{
    QMap<QString, RandD100> m;
    for (const RandD100 &r : citesteObligatii(db, QStringLiteral("zovirav0001")))
        m.insert(r.rand, r);
    return m;
}

/// The whole table as text, row by row, every column but the key.
QString tabelD100(zv::db::PgConnection &db)
{
    // A table has no order of its own, so the rows are sorted by number to make two texts
    // comparable. concat_ws passes over a null column, where joining with || would turn the whole
    // row into null.
    return db.scalar(QStringLiteral("select string_agg(concat_ws('|', rand, cod, denumire, val_nul, perioada, suma_datorata, "
                               "suma_deductibila, suma_plata, suma_recuperat), E'\\n' order by rand) from zovirav0001.d100"))
        .toString();
}

} // namespace

TEST_F(Declaratie, ObligationRowsTakeTheMonthsAmountsOfThePaySheet)
{
    // This tax is typed in for the month and is not on the pay sheet; row 01 must show it on top
    // of the sheet's tax.
    db().exec(QStringLiteral("insert into zovirav0001.a12 (ln, an, impozitzilieri) values (3, 2011, 300)"));
    const RezultatRun r = genereazaDeclaratia(db(), cerere(3, 2011));
    // the only warning: the conventions' health contribution, which the 2011 layout does not declare
    ASSERT_EQ(r.avertismente.size(), 1) << r.avertismente.join('\n').toStdString();
    // Each of the two conventions pays 1000 a month, and 5.5 % of 2000 is 110.
    EXPECT_TRUE(r.avertismente[0].contains("110 lei")) << r.avertismente[0].toStdString();
    auto m = obligatiiDupaRand(db());
    // Rows 01, 02, 07 and 16 are compared with the pay sheets of all three companies, read anew by
    // suma; rows 18 and 06 are compared with the run's own sums.
    EXPECT_EQ(m["01"].datorat, suma("impozit", 3, 2011) + Decimal(300));
    EXPECT_EQ(m["02"].datorat, suma("cas", 3, 2011));
    EXPECT_EQ(m["07"].datorat, suma("cass", 3, 2011));
    EXPECT_EQ(m["16"].datorat, suma("somaj", 3, 2011));
    EXPECT_EQ(m["18"].datorat, r.sume.fond_garantare);
    EXPECT_EQ(m["06"].datorat, r.sume.fambp);
    // Two zeros would agree as well, so the amount compared above must not be zero.
    EXPECT_FALSE(r.sume.fambp.isZero());
    // section A declares the rows as stored
    Decimal plata;
    bool gasit = false;
    // Adds up the amounts to pay and compares the sum with the declared total. The row of code 602
    // must repeat what is stored in row 01, and gasit makes sure that this row was met at all.
    for (const Element &e : r.document.root().firstChild("angajator").children())
        if (e.name() == QLatin1String("angajatorA")) {
            plata += Decimal::fromString(e.attr("A_plata"));
            if (e.attr("A_codOblig") == QLatin1String("602")) {
                EXPECT_EQ(e.attr("A_datorat"), m["01"].datorat.toString());
                gasit = true;
            }
        }
    EXPECT_TRUE(gasit);
    EXPECT_EQ(r.document.root().firstChild("angajator").attr("totalPlata_A"), plata.toString());
    // a second run leaves the same table
    const QString unu = tabelD100(db());
    // The second run has to replace the amounts, not add to them.
    genereazaDeclaratia(db(), cerere(3, 2011));
    EXPECT_EQ(tabelD100(db()), unu);
}

TEST_F(Declaratie, ObligationRowsOfEachPeriodAndTablesOfAnotherList)
{
    RezultatRun r = genereazaDeclaratia(db(), cerere(6, 2012));
    auto m = obligatiiDupaRand(db());
    // In the list of June 2012 the conventions' contribution is in row 25 and their tax in rows 28
    // and 29.
    EXPECT_EQ(m["25"].datorat, r.totaluri.total_cas_dda);
    EXPECT_FALSE(m["25"].datorat.isZero());
    EXPECT_EQ(m["29"].datorat, r.totaluri.impozit_dda_tip1);
    EXPECT_EQ(m["28"].datorat, r.totaluri.impozit_dda_alte);

    // June's list does not take July's amounts
    try {
        genereazaDeclaratia(db(), cerere(7, 2012));
        ADD_FAILURE() << "June's list accepted in July";
    } catch (const RunOprit &e) {
        EXPECT_TRUE(e.mesaj().contains("Initializare")) << e.mesaj().toStdString();
    }
    initializeazaObligatii(db(), QStringLiteral("zovirav0001"), {7, 2012});
    r = genereazaDeclaratia(db(), cerere(7, 2012));
    m = obligatiiDupaRand(db());
    // This check has to come before a lookup of row 25: m is not const, so square brackets would
    // insert the row.
    EXPECT_FALSE(m.contains("25"));
    EXPECT_EQ(m["33"].datorat, r.totaluri.cas_dda_tip[1]);
    EXPECT_FALSE(m["33"].datorat.isZero());
    // The later list goes by kind of contract. Index 1 is the convention and index 3 the
    // accounting expertise, the kinds entered in SetUp. Row 29, which held impozit_dda_tip1 in
    // June, now holds the tax of kind 1.
    EXPECT_EQ(m["29"].datorat, r.totaluri.impozit_dda_tip[1]);
    EXPECT_EQ(m["39"].datorat, r.totaluri.impozit_dda_tip[3]);
    EXPECT_EQ(m["35"].datorat, r.totaluri.cass_dda_tip[3]);

    // form 100's rows in the table: refused, nothing written
    db().exec(QStringLiteral("delete from zovirav0001.d100; insert into zovirav0001.d100 (rand, cod, denumire, val_nul, "
                             "perioada) values ('01', '20010102XX-102', 'Imp.pe profit', false, '0'), ('07', "
                             "'20030102XX-602', 'Imp.pe ven.din salarii', false, '0')"));
    // The table has to be refused before amounts are stored; the sum of 0 that follows shows that
    // the two rows were left alone.
    EXPECT_THROW(genereazaDeclaratia(db(), cerere(3, 2011)), RunOprit);
    EXPECT_EQ(db().scalar(QStringLiteral("select sum(suma_datorata)::text from zovirav0001.d100")).toString(), "0");
}

TEST_F(Declaratie, MissingObligationRowIsNamedAndTheOthersWritten)
{
    // One missing row is only a warning, which names it, while a table of the wrong list stops the
    // run.
    db().exec(QStringLiteral("delete from zovirav0001.d100 where rand = '24'"));
    const RezultatRun r = genereazaDeclaratia(db(), cerere(3, 2011));
    ASSERT_EQ(r.avertismente.size(), 2); // and the conventions' health contribution
    EXPECT_TRUE(r.avertismente[0].contains("24")) << r.avertismente[0].toStdString();
    // No a12 row is entered here, so row 01 equals the tax of the pay sheets alone.
    EXPECT_EQ(obligatiiDupaRand(db())["01"].datorat, suma("impozit", 3, 2011));
    QTemporaryDir dir;
    const QString nume = salveazaDeclaratia(r, dir.path(), 3, 2011);
    EXPECT_EQ(xmllint(dir.filePath(nume)), QString());
}

TEST_F(Declaratie, InitialisationLaysOutThePeriodsListInOneTransaction)
{
    struct Caz {
        int luna, anul, randuri;
        const char *ultimul;
    };
    // The earlier list numbers its 29 rows without a gap. The later one ends with 41 but has 39
    // rows, because 25 and 26 are left out.
    for (const Caz &c : {Caz{6, 2012, 29, "29"}, Caz{7, 2012, 39, "41"}, Caz{12, 2011, 29, "29"}, Caz{2, 2013, 39, "41"}}) {
        // Soils amounts and marks beforehand, so the zeros and the nine marked rows found below
        // must come from the initialisation.
        db().exec(QStringLiteral("update zovirav0001.d100 set suma_datorata = 5, val_nul = true"));
        initializeazaObligatii(db(), QStringLiteral("zovirav0001"), {c.luna, c.anul});
        // The row numbers are text of two digits, so max and the sorting agree with the numeric
        // order.
        const auto r = db().exec(QStringLiteral("select count(*), max(rand), count(*) filter (where rand in ('25', "
                                                "'26')), string_agg(rand, ',' order by rand) filter (where val_nul), "
                                                "sum(suma_datorata + suma_deductibila + suma_plata + suma_recuperat), "
                                                "count(*) filter (where perioada = '0') from zovirav0001.d100"));
        EXPECT_EQ(r.text(0, 0).toInt(), c.randuri) << c.luna << "/" << c.anul;
        EXPECT_EQ(r.text(0, 1), QString::fromLatin1(c.ultimul));
        EXPECT_EQ(r.text(0, 2), c.randuri == 29 ? "2" : "0");
        EXPECT_EQ(r.text(0, 3), "01,02,05,06,07,13,16,17,18");
        EXPECT_EQ(r.text(0, 4), "0");
        EXPECT_EQ(r.text(0, 5).toInt(), c.randuri);
    }
    const QString unu = tabelD100(db());
    initializeazaObligatii(db(), QStringLiteral("zovirav0001"), {2, 2013});
    EXPECT_EQ(tabelD100(db()), unu);

    // a failure half-way leaves the table as it was
    db().exec(QStringLiteral("create function zovirav0001.refuza_15() returns trigger language plpgsql as $$ begin if "
                             "new.rand = '15' then raise exception 'refuzat'; end if; return new; end $$; create "
                             "trigger refuza_15 before insert on zovirav0001.d100 for each row execute function "
                             "zovirav0001.refuza_15()"));
    // The insert of row 15 fails after the old list has been touched. Removing the old rows and
    // inserting the new ones must therefore be one transaction, or the company would be left with
    // part of a list.
    EXPECT_ANY_THROW(initializeazaObligatii(db(), QStringLiteral("zovirav0001"), {6, 2012}));
    // SetUp empties tables but does not drop triggers: left in place, this one would make the
    // initialisation fail in the tests that follow. It goes before the function because it depends
    // on it.
    db().exec(QStringLiteral("drop trigger refuza_15 on zovirav0001.d100; drop function zovirav0001.refuza_15()"));
    EXPECT_EQ(tabelD100(db()), unu);
}

TEST_F(Declaratie, MonthWithoutWorkingDaysIsRefusedBeforeTheRun)
{
    db().exec(QStringLiteral("update zovirav0001.parametri set zilelucratoare = 0 where luna = 3 and anul = 2011"));
    const QString inainte = tabelD100(db());
    try {
        genereazaDeclaratia(db(), cerere(3, 2011));
        ADD_FAILURE() << "0 working days accepted";
    } catch (const RunOprit &e) {
        EXPECT_TRUE(e.mesaj().contains("0 zile lucratoare")) << e.mesaj().toStdString();
    }
    // The stop has to come before the obligation rows are touched.
    EXPECT_EQ(tabelD100(db()), inainte);
}

TEST_F(Declaratie, EmployerRowsAgreeWithTheTransferList)
{
    // one company, every section: the declaration's rows and the transfers' amounts of the month
    db().exec(QStringLiteral("delete from zovirav0001.directoare"));
    genereazaDeclaratia(db(), cerere(3, 2011));
    auto m = obligatiiDupaRand(db());
    zv::core::Company firma(db(), QStringLiteral("zovirav0001"), 3, 2011);
    const auto sectii = zv::budget::SectiiListate(zv::budget::CitesteSectiiViramente(firma));
    // One true for each section selects them all, since the declaration covers the whole company.
    const auto v = zv::budget::CalculeazaViramente(firma, {QList<bool>(sectii.size(), true)});
    // The next line dereferences v, so an empty result has to end the test here.
    ASSERT_TRUE(v);
    const zv::budget::StareViramente &s = v->stare;
    // The transfers keep some amounts as whole numbers and others as decimals; this brings the
    // first kind to Decimal, so that both sides compare exactly.
    const auto lei = [](qint64 x) { return Decimal(static_cast<long long>(x)); };
    EXPECT_EQ(m["01"].datorat, s.impozitSalariati + s.impozitColaboratori);
    EXPECT_EQ(m["02"].datorat, s.casSalariati + s.casColaboratori);
    // Row 05 states the contribution in full, while the transfer amount comes without ajutorDeces,
    // which is added back here.
    EXPECT_EQ(m["05"].datorat, lei(s.cas.unitate) + s.ajutorDeces);
    EXPECT_EQ(m["06"].datorat, lei(s.fambpUnitate));
    EXPECT_EQ(m["07"].datorat, s.cassSalariati + s.cassColaboratori);
    EXPECT_EQ(m["13"].datorat, lei(s.cassUnitate));
    // The declaration has one row where the transfers have two amounts, here and again in row 17,
    // so the two are added before comparing.
    EXPECT_EQ(m["15"].datorat, lei(s.cciUnitate + s.cciPrestatiiFambp));
    EXPECT_EQ(m["16"].datorat, s.somajSalariati + s.somajColaboratori);
    EXPECT_EQ(m["17"].datorat, lei(s.somaj1.unitate + s.somaj2.unitate));
    EXPECT_EQ(m["18"].datorat, lei(s.fondGarantare));
}

TEST_F(Declaratie, DumpProgramWritesTheMonthAsSaved)
{
    // The signatory is removed so that the program runs once without one and once with one given
    // on the command line.
    db().exec(QStringLiteral("delete from zovirav0001.responsabili"));
    const zv::db::ConnectionSettings s = database().settings();
    // The program is a separate process and finds the test database through the PG variables; the
    // rest of the environment is passed on unchanged.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGHOST"), s.host);
    env.insert(QStringLiteral("PGPORT"), QString::number(s.port));
    env.insert(QStringLiteral("PGUSER"), s.user);
    env.insert(QStringLiteral("PGPASSWORD"), s.password);
    env.insert(QStringLiteral("PGDATABASE"), s.database);
    QTemporaryDir dir;
    const QString fisier = dir.filePath(QStringLiteral("d112.xml"));
    const auto ruleaza = [&](const QStringList &extra) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(D112DUMP), QStringList{"--schema", "zovirav0001", "--luna", "3", "--anul", "2011", "--out",
                                                      fisier} + extra);
        EXPECT_TRUE(p.waitForFinished(120000));
        // The exit code and the error text come back together, so that an unexpected failure can
        // print the program's reason.
        return std::pair{p.exitCode(), QString::fromLocal8Bit(p.readAllStandardError())};
    };
    // no signatory: the run's message, no file
    auto [rc, mesaj] = ruleaza({});
    EXPECT_EQ(rc, 1);
    EXPECT_TRUE(mesaj.contains("semnatar")) << mesaj.toStdString();
    // A refused run must not leave a file behind, not even an empty one.
    EXPECT_FALSE(QFile::exists(fisier));
    // Three parts separated by semicolons stand in for the missing signatory row; the first of
    // them turns up in nume_declar.
    std::tie(rc, mesaj) = ruleaza({"--declarant", "POPESCU;ANA;DIRECTOR"});
    EXPECT_EQ(rc, 0) << mesaj.toStdString();
    EXPECT_EQ(xmllint(fisier), QString());
    QFile f(fisier);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("nume_declar=\"POPESCU\""));
}

TEST_F(Declaratie, SignatoryFunctionIsTheEmployeesWhenTheSignatoryRowHasNone)
{
    // The signatory row points to an employee, so the function to fall back on is the one in this
    // person's own record.
    const int pop = db().scalar(QStringLiteral("select idpers from zovirav0001.responsabili where declaratie = 1")).toInt();
    // The function recorded with the signatory comes first, then the employee's own. Blanks count
    // as no function, as the third case shows, and with neither of the two the run stops.
    const struct {
        const char *recorded; // responsabili.functia; nullptr for null
        const char *own;      // personal.functia
        const char *declared; // functie_declar; nullptr when the run stops
    } cazuri[] = {
        {"DIRECTOR", "ECONOMIST", "DIRECTOR"},
        {nullptr, "ECONOMIST", "ECONOMIST"},
        {"  ", "ECONOMIST", "ECONOMIST"},
        {nullptr, nullptr, nullptr},
    };
    for (const auto &c : cazuri) {
        // A null pointer becomes an empty QVariant, so the column is set to null and not to an
        // empty text.
        db().exec(QStringLiteral("update zovirav0001.responsabili set functia = $1 where declaratie = 1"),
                  {c.recorded ? QVariant(QString::fromLatin1(c.recorded)) : QVariant()});
        db().exec(QStringLiteral("update zovirav0001.personal set functia = $1 where id = $2"),
                  {c.own ? QVariant(QString::fromLatin1(c.own)) : QVariant(), pop});
        if (!c.declared) {
            try {
                genereazaDeclaratia(db(), cerere(3, 2011));
                ADD_FAILURE() << "no function accepted";
            } catch (const RunOprit &e) {
                EXPECT_TRUE(e.mesaj().contains("semnatar")) << e.mesaj().toStdString();
            }
            continue;
        }
        const RezultatRun r = genereazaDeclaratia(db(), cerere(3, 2011));
        EXPECT_EQ(r.document.root().attr("functie_declar"), QString::fromLatin1(c.declared)) << c.own;
    }
    db().exec(QStringLiteral("update zovirav0001.responsabili set functia = 'DIRECTOR' where declaratie = 1"));
    db().exec(QStringLiteral("update zovirav0001.personal set functia = null where id = $1"), {pop});
}

TEST_F(Declaratie, ActivityCodeIsRequiredAndOneTheSchemaKnows)
{
    // No code, a four-digit code the schema does not list, one with a digit missing, and a good
    // one. The first has a message of its own, while the next two are quoted back to the user.
    const struct {
        const char *caen;
        const char *mesaj; // nullptr when accepted
    } cazuri[] = {
        {"", "nu are cod CAEN"},
        {"9999", "Codul CAEN 9999"},
        {"620", "Codul CAEN 620"},
        {"6201", nullptr},
    };
    for (const auto &c : cazuri) {
        db().exec(QStringLiteral("update zovirav0001.parametri set caen = $1 where luna = 3 and anul = 2011"),
                  {QString::fromLatin1(c.caen)});
        if (c.mesaj) {
            try {
                genereazaDeclaratia(db(), cerere(3, 2011));
                ADD_FAILURE() << c.caen << " accepted";
            } catch (const RunOprit &e) {
                // Besides the code, the message points to the place where it is set. Its length is
                // limited to less than 200 characters, so it has no room for a list of the
                // accepted codes.
                EXPECT_TRUE(e.mesaj().contains(QString::fromLatin1(c.mesaj))) << e.mesaj().toStdString();
                EXPECT_TRUE(e.mesaj().contains("Parametrii aplicatiei")) << e.mesaj().toStdString();
                EXPECT_LT(e.mesaj().size(), 200);
            }
            continue;
        }
        const RezultatRun r = genereazaDeclaratia(db(), cerere(3, 2011));
        EXPECT_EQ(r.document.root().firstChild("angajator").attr("caen"), "6201");
    }
    db().exec(QStringLiteral("update zovirav0001.parametri set caen = '6201' where luna = 3 and anul = 2011"));
}

TEST_F(Declaratie, ObligationRowsTakeTheAmountToPayThePrintedFormShows)
{
    // Clears the column, so that the amounts read back must come from this run.
    db().exec(QStringLiteral("update zovirav0001.d100 set suma_plata = 0"));
    genereazaDeclaratia(db(), cerere(3, 2011));
    const auto r = db().exec(QStringLiteral("select btrim(rand), suma_datorata::bigint, suma_deductibila::bigint, "
                                            "suma_plata::bigint from zovirav0001.d100 order by rand"));
    ASSERT_GT(r.rowCount(), 0);
    qlonglong deplata = 0;
    for (int i = 0; i < r.rowCount(); ++i) {
        const qlonglong datorat = r.text(i, 1).toLongLong(), deductibil = r.text(i, 2).toLongLong(),
                        plata = r.text(i, 3).toLongLong();
        if (r.text(i, 0) == u"01") // the tax on wages: nothing deductible, all of it to pay
            EXPECT_EQ(plata, suma("impozit", 3, 2011).round(0).mantissa());
        // With nothing deductible, the amount to pay equals the amount due. Otherwise only a bound
        // is checked: it may not exceed the larger of the two amounts.
        if (deductibil == 0)
            EXPECT_EQ(plata, datorat) << r.text(i, 0).toStdString();
        else
            EXPECT_LE(plata, std::max(datorat, deductibil)) << r.text(i, 0).toStdString();
        deplata += plata;
    }
    // Zeros in all rows could satisfy the bounds above, so the sum has to be positive.
    EXPECT_GT(deplata, 0);
}

TEST_F(Declaratie, TheRunCountsItsPayRowsAndStopsBeforeStoringAnything)
{
    // a full run: the count goes up by one pay row at a time to the rows of every schema
    QList<std::pair<int, int>> told;
    CerereRun c = cerere(3, 2011);
    // The callback receives the rows done and the rows in all, and its answer decides whether the
    // run goes on.
    c.progres = [&told](int facut, int total) {
        told.append({facut, total});
        return true;
    };
    genereazaDeclaratia(db(), c);
    ASSERT_GE(told.size(), 2);
    for (int i = 0; i < told.size(); ++i) {
        // The first call reports 1, the second 2 and so on, so no pay row is skipped or reported
        // twice.
        EXPECT_EQ(told[i].first, i + 1);
        EXPECT_LE(told[i].first, told[i].second);
    }
    EXPECT_EQ(told.last().first, told.last().second);
    // stopped at the second row: what the full run stored is left as it was
    db().exec(QStringLiteral("update zovirav0001.d100 set suma_datorata = 0"));
    // Marks the stored results with 0 and 12345, so that anything the stopped run stored in their
    // place would show.
    db().exec(QStringLiteral("update zovirav0001.punctelucru set impozit = 12345"));
    int calls = 0;
    // The first call answers true, as 1 < 2, and the second false, as 2 < 2 fails. The count
    // staying at 2 shows that the callback is not asked again after the refusal.
    c.progres = [&calls](int, int) { return ++calls < 2; };
    EXPECT_THROW(genereazaDeclaratia(db(), c), RunOprit);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(db().scalar(QStringLiteral("select sum(suma_datorata)::bigint from zovirav0001.d100")).toLongLong(), 0);
    // Equal values fold into one, so the single text 12345 means that all work points of the
    // company kept theirs.
    EXPECT_EQ(db().scalar(QStringLiteral("select string_agg(distinct impozit::bigint::text, ',') from zovirav0001.punctelucru")).toString(),
              QStringLiteral("12345"));
}

TEST_F(Declaratie, AContractWhoseTicksAreNotWhatItsKindOwesIsNamed)
{
    // the civil-law contract with unemployment ticked and health unticked, as contracts were made before
    db().exec(QStringLiteral("update zovirav0001.dda set platestesomaj = true, platestesanatate = false where id = 1"));
    for (const auto &[luna, anul] : {std::pair{3, 2011}, std::pair{6, 2012}}) {
        const RezultatRun r = genereazaDeclaratia(db(), cerere(luna, anul));
        QStringList named;
        for (const QString &a : r.avertismente)
            if (a.contains(QStringLiteral("nu sunt cele datorate")))
                named << a;
        ASSERT_EQ(named.size(), 1) << r.avertismente.join('\n').toStdString();
        // The contract's line closes the message and tells of both ticks, first the one that is
        // set without being owed, then the one that is owed without being set.
        EXPECT_TRUE(named[0].endsWith(QStringLiteral(
            "\nCONVA X (CNP 1700101123454, conventie): \"Plateste somaj\" este bifat, dar contributia nu se datoreaza; "
            "\"Plateste sanatate\" nu este bifat, dar contributia se datoreaza.")))
            << named[0].toStdString();
        // The month is padded to two digits, which gives 03/2011 and 06/2012.
        EXPECT_TRUE(named[0].contains(QStringLiteral("luna %1/%2").arg(luna, 2, 10, QLatin1Char('0')).arg(anul)));
        // the accounting expertise (kind 3) owes no unemployment either and is not named
        EXPECT_FALSE(named[0].contains(QStringLiteral("CONVB")));
    }
}

namespace {

// A suite of its own, because these checks need the server but none of the company schemas that
// Declaratie builds.
class RandRezultat : public zv::test::DbTest {};

} // namespace

// A pay row's values read from the server's result: numbers with their scale, whole numbers
// rounded half to even, booleans, dates and empty values, whether the text is the server's plain
// one or not, a column named through a buffer that names another one next, and a value set on
// the row before the result's.
TEST_F(RandRezultat, ValuesOfTheResultReadAsTheirText)
{
    // Some of the texts are forms the server would not print for a number, such as a plus sign, an
    // exponent or blanks around it. Two columns share the name x to show which of them a lookup
    // finds.
    const zv::db::PgResult r = db().exec(QStringLiteral(
        "select 1500::numeric as a, 2500.50::numeric(15,2) as b, -0.500::numeric(15,3) as c, 2.5::numeric as d, "
        "3.5::numeric as e, -2.5::numeric as f, null::numeric as g, 0::numeric(15,2) as h, "
        "123456789012345678::numeric as mare, 1234567890123456789::numeric as foartemare, "
        "0.000000000000000001::numeric as mic, ' 12 '::text as spatii, '+7'::text as plus, '1.5E3'::text as exponent, "
        "''::text as gol, '-'::text as minus, '5.'::text as punct, 'da'::text as da, "
        "true as bt, false as bf, null::boolean as bn, ' t '::text as tspatii, "
        "'2011-03-05'::date as dt, null::date as dn, '2011-03-05 10:00'::text as ts, '20110-01-01'::text as an5, "
        "'2011-02-30'::text as zifals, 1 as x, 2 as x, 2.51::numeric as peste, -3.5::numeric as impar, "
        "0.49::numeric as sub, 12.5000::numeric(15,4) as zerouri"));
    const Rand rand = Rand::fromResult(r, 0);
    struct Numar {
        const char *coloana, *exact, *intreg;
    };
    // Halves go to the even neighbour: 2500.50 gives 2500, 2.5 gives 2, 3.5 gives 4 and -3.5 gives
    // -4, while 2.51 is past the half and gives 3. Null and empty text read as 0, the exact value
    // keeps its scale, as in 12.5000, and of the two columns named x the first is taken.
    for (const Numar &n : {Numar{"a", "1500", "1500"}, Numar{"b", "2500.50", "2500"}, Numar{"c", "-0.500", "0"},
                           Numar{"d", "2.5", "2"}, Numar{"e", "3.5", "4"}, Numar{"f", "-2.5", "-2"},
                           Numar{"g", "0", "0"}, Numar{"h", "0.00", "0"},
                           Numar{"mare", "123456789012345678", "123456789012345678"},
                           Numar{"foartemare", "1234567890123456789", "1234567890123456789"},
                           Numar{"mic", "0.000000000000000001", "0"}, Numar{"spatii", "12", "12"},
                           Numar{"plus", "7", "7"}, Numar{"exponent", "1500", "1500"}, Numar{"gol", "0", "0"}, Numar{"punct", "5", "5"},
                           Numar{"x", "1", "1"}, Numar{"peste", "2.51", "3"}, Numar{"impar", "-3.5", "-4"},
                           Numar{"sub", "0.49", "0"}, Numar{"zerouri", "12.5000", "12"}}) {
        EXPECT_EQ(rand.decimal(n.coloana).toString(), QLatin1String(n.exact)) << n.coloana;
        EXPECT_EQ(rand.whole(n.coloana).toString(), QLatin1String(n.intreg)) << n.coloana;
    }
    // A text that is no number has to throw and must not read as 0 the way an empty one does.
    for (const char *c : {"minus", "da"})
        EXPECT_THROW((void)rand.decimal(c), std::runtime_error) << c;
    // Null reads as false and so does a text that is no boolean; blanks around the t are ignored.
    for (const auto &[c, v] : {std::pair{"bt", true}, std::pair{"bf", false}, std::pair{"bn", false},
                               std::pair{"tspatii", true}, std::pair{"da", false}})
        EXPECT_EQ(rand.boolean(c), v) << c;
    // A timestamp gives its date part. A year of five digits and 30 February give an invalid
    // QDate, just as null does, so the date alone does not tell a caller which of them it was.
    for (const auto &[c, v] : {std::pair{"dt", QDate(2011, 3, 5)}, std::pair{"dn", QDate()},
                               std::pair{"ts", QDate(2011, 3, 5)}, std::pair{"an5", QDate()},
                               std::pair{"zifals", QDate()}})
        EXPECT_EQ(rand.date(c), v) << c;
    // Empty text counts as null although the server sent a value; a number with blanks around it
    // does not.
    for (const auto &[c, v] : {std::pair{"g", true}, std::pair{"gol", true}, std::pair{"a", false},
                               std::pair{"spatii", false}})
        EXPECT_EQ(rand.isNull(c), v) << c;

    char nume[16];
    // The buffer's address stays the same while the name in it changes. A lookup remembered by
    // address alone would return the 2500.50 of column b when asked for a.
    for (const auto &[c, v] : {std::pair{"b", "2500.50"}, std::pair{"a", "1500"}, std::pair{"h", "0.00"}}) {
        std::strcpy(nume, c);
        EXPECT_EQ(rand.decimal(nume).toString(), QLatin1String(v)) << c;
    }
    std::strcpy(nume, "nuexista");
    EXPECT_THROW((void)rand.decimal(nume), std::runtime_error);

    // The changes go to a copy: its columns take the new values, one of them a null through the
    // third argument, and the last check shows that the original row still reads 1500.
    Rand pus = rand;
    pus.set("a", QStringLiteral("7.25"));
    pus.set("bf", QStringLiteral("t"));
    pus.set("dn", QStringLiteral("2012-01-31"));
    pus.set("h", QString(), true);
    EXPECT_EQ(pus.decimal("a").toString(), QStringLiteral("7.25"));
    EXPECT_TRUE(pus.boolean("bf"));
    EXPECT_EQ(pus.date("dn"), QDate(2012, 1, 31));
    EXPECT_TRUE(pus.isNull("h"));
    EXPECT_EQ(rand.decimal("a").toString(), QStringLiteral("1500"));
}
