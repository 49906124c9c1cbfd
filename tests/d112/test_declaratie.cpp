// The generation run against a real database: a small company with two further company schemas
// named in its list, the payroll engine's own rows, the work points' tax, the checks of the list,
// and every file of January 2011 to June 2012 checked by xmllint against the authority's schema.
//
// The employer's amounts and sections are not written yet, and the schema requires some of them
// (angajatorA, angajatorB, angajatorC6, totalPlata_A): the files are checked with their
// `angajator` element replaced by a fixed valid one kept in golden/angajator_stub.xml.
#include <declaratie.h>
#include <pgsurse.h>
#include <validare.h>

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

using namespace zv::d112;
using zv::rtl::Decimal;

namespace {

// Used for a record in zovirav0001 and for another in zovirav0002, so that the run has to join two
// companies' records into one insured person.
const char *const cnpPop = "1800101123456";

// The three company schemas are created once for the suite, while their rows are emptied and
// seeded again before each test, so a test may change or delete rows without putting them back.
class Declaratie : public zv::test::DbTest {
protected:
    // The base set-up comes first because everything after it works through db().
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        db().exec(schemaseed::schemeZoviravText());
        // Runs the first line of the text and leaves out the rest.
        db().exec(schemaseed::sarbatoriText().section(QLatin1Char('\n'), 0, 0));
        // The three companies differ in id and schema name and share one tax code, stored with
        // blanks around it; the file name expected later, d112_123456_2011_03.xml, shows that they
        // are trimmed.
        for (int i = 1; i <= 3; ++i) {
            const QString s = QStringLiteral("zovirav000%1").arg(i);
            db().exec(QStringLiteral("insert into public.scheme_zovirav (id, nume, numefirma, cui, prefix, sufix, "
                                     "localitate, strada, nr, judet, registrucomertului) values ($1, $2, 'ALFA', "
                                     "' 123456 ', 1, 1, 'Cluj-Napoca', 'Florilor', '3', 'Cluj', 'J12/34/2010')"),
                      {i, s});
            zv::schema::createCompanySchema(db(), s);
        }
    }

    void SetUp() override
    {
        DbTest::SetUp();
        for (int i = 1; i <= 3; ++i) {
            const QString s = QStringLiteral("zovirav000%1").arg(i);
            // Builds one comma-separated list of all the schema's tables, quoted, so that a table
            // added to the schema later is emptied too.
            const auto r = db().exec(QStringLiteral("select string_agg(quote_ident(schemaname) || '.' || "
                                                    "quote_ident(tablename), ', ') from pg_tables where schemaname = $1"),
                                     {s});
            // One statement for the whole list, since PostgreSQL refuses to truncate a table that
            // another one references unless both are named together. Restarting the identities
            // makes the generated ids begin again in each test.
            db().exec(QStringLiteral("truncate %1 restart identity").arg(r.text(0, 0)));
            // The inserts below use bare table names, and this path decides which company receives
            // them.
            db().exec(QStringLiteral("set search_path to %1, public").arg(s));
            // Section 1 belongs to the first work point and section 2 to the second; section 3 has
            // type 0 and no work point, for the record that must not count as employment.
            db().exec(QStringLiteral(
                "insert into casesanatate (id, denumire, abreviere, sediu) values (1, 'CJ', 'CJ', true), "
                "(2, 'BUCURESTI', '_B', false);"
                "insert into punctelucru (id, denumire, codfiscal) values (1, 'SEDIU', '123456'), (2, 'PUNCT', '654321');"
                "insert into sectii (id, denumire, tip, id_punctlucru) values (1, 'PRODUCTIE', 1, 1), "
                "(2, 'MAGAZIN', 1, 2), (3, 'ARHIVA', 0, 0);"));
            // Parameters for all 24 months, because the tests run months from January 2011 to
            // December 2012.
            for (int an = 2011; an <= 2012; ++an)
                for (int luna = 1; luna <= 12; ++luna)
                    db().exec(QStringLiteral("insert into parametri (luna, anul, zilelucratoare, salminim, salmediu, "
                                             "procentgarantare, procentfambp, caen) values ($1, $2, 21, 670, 2022, "
                                             "0.25, 0.15, '6201')"),
                              {luna, an});
        }
        // The loop above ended on zovirav0003, so the path has to return to the main company
        // before its people are added.
        db().exec(QStringLiteral("set search_path to zovirav0001, public"));
        const int pop = angajat(1, "POP", cnpPop, 1, 1500);
        // The person who signs the declaration. Without this row the run stops, as
        // RunsThatMustStopStopWithTheirMessage shows.
        db().exec(QStringLiteral("insert into responsabili (idpers, functia, declaratie) values ($1, 'DIRECTOR', 1)"),
                  {pop});
        // Of these two rows one reaches the declaration: the expected sections of POP hold a
        // single coAsigurati.
        db().exec(QStringLiteral("insert into coasigurati (idpers, nume, prenume, cnp, tip, seraporteazalacass) "
                                 "values ($1, 'POP', 'ANA', '2820101123451', 1, true), "
                                 "($1, 'POP', 'MIHAI', '5100101123452', 2, true)"),
                  {pop});
        // two contracts of one person, both with sick leave
        const int ion1 = angajat(1, "ION", "1810202123457", 2, 1200);
        // The same CNP as the record before it, in another section, so both contracts must end up
        // under one insured person.
        const int ion2 = angajat(1, "ION", "1810202123457", 1, 600);
        concediu(1, ion1, "01", 3, 150);
        concediu(1, ion2, "2", 2, 60);
        // a certificate carried from another month is not declared again
        db().exec(QStringLiteral("insert into concediimedicale (idpers, luna, anul, cod, serie, numar, dinaltaluna, "
                                 "sumacmu) select $1, l, a, '01', 'CC', '999', true, 0 from generate_series(1, 12) l, "
                                 "generate_series(2011, 2012) a"),
                  {ion1});
        // a record in a section of type 0 does not take section A away
        const int vasile = angajat(1, "VASILE", "1790303123458", 1, 2000);
        (void)vasile;
        // This second record of VASILE gets no pay rows.
        db().exec(QStringLiteral("insert into personal (nume, prenume, cnp, idsectie) values ('VASILE', 'X', "
                                 "'1790303123458', 3)"));
        // The blank entry between the two names must be skipped: the run is expected to list
        // exactly three schemas, its own first.
        db().exec(QStringLiteral("insert into directoare (denumire1) values ('zovirav0002'), ('  '), ('zovirav0003')"));
        // a civil convention and an accounting expertise, paid every month
        db().exec(QStringLiteral(
            "insert into dda (id, nume, prenume, cnp, tip, platestesanatate, platestepensie, idcasaasigurari) values "
            "(1, 'CONVA', 'X', '1700101123450', 1, true, true, 1), (2, 'CONVB', 'Y', '2700101123451', 3, true, false, 2);"
            "insert into sdda (idpers, luna, anul, venit) select d, l, a, 1000 from generate_series(1, 2) d, "
            "generate_series(1, 12) l, generate_series(2011, 2012) a"));
        db().exec(QStringLiteral("set search_path to zovirav0002, public"));
        // The first argument is not used by angajat; the search path set just before is what puts
        // this record in zovirav0002.
        angajat(2, "POP", cnpPop, 1, 900);
        angajat(2, "DAN", "1750404123459", 2, 1800);
        db().exec(QStringLiteral("set search_path to zovirav0003, public"));
        angajat(3, "RADU", "1760505123450", 1, 2500);
        // Leaves no company on the path, so bare table names no longer lead to the schema seeded
        // last.
        db().exec(QStringLiteral("set search_path to public"));
    }

    /// An employee of the schema `s` (search path set) with a full month in every month of
    /// 2011-2012 at `tarifar`.
    static int angajat(int, const char *nume, const char *cnp, int sectie, int tarifar)
    {
        const int id = db().scalar(QStringLiteral("insert into personal (nume, prenume, cnp, idsectie, "
                                                  "idcasaasigurari, dataangajarii) values ($1, 'ION', $2, $3, 1, "
                                                  "'2009-03-05') returning id"),
                                   {QString::fromLatin1(nume), QString::fromLatin1(cnp), sectie})
                           .toInt();
        // The two series multiply to 12 x 2 = 24 pay rows, each of 168 hours, that is the 21
        // working days of parametri at 8 hours.
        db().exec(QStringLiteral("insert into salarizare (idpers, luna, anul, tarifar, orelucrate) "
                                 "select $1, l, a, $2, 168 from generate_series(1, 12) l, generate_series(2011, 2012) a"),
                  {id, tarifar});
        return id;
    }

    // Gives the person the same sick leave in every one of the 24 months and takes its hours from
    // the pay rows. The first argument is not used. With zile 3 each certificate runs from the 1st
    // to the 3rd, and the hours fall from 168 to 168 - 8 x 3 = 144.
    static void concediu(int, int idpers, const char *cod, int zile, int suma)
    {
        db().exec(QStringLiteral("insert into concediimedicale (idpers, luna, anul, cod, serie, numar, data_acord, "
                                 "dela, panala, nrzile, zilecmu, sumacmu, baza_calc, zi_bz_calc, medie, loc_pres) "
                                 "select $1, l, a, $2, 'AB', '12345', make_date(a, l, 1), make_date(a, l, 1), "
                                 "make_date(a, l, $3), $3, $3, $4, 9000, 180, 50.1234, 1 "
                                 "from generate_series(1, 12) l, generate_series(2011, 2012) a"),
                  {idpers, QString::fromLatin1(cod), zile, suma});
        // No month is named because each of the person's pay rows has its certificate. A second
        // call for the same person would lower the hours again.
        db().exec(QStringLiteral("update salarizare set orelucrate = orelucrate - 8 * $2 where idpers = $1"),
                  {idpers, zile});
    }

    // A request for the main company; the other two schemas are not named here, since the run
    // finds them in the directoare table. The id matches the row of public.scheme_zovirav.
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

    /// xmllint's verdict on the file with the stub employer element; empty when valid.
    static QString xmllint(const QString &fisier)
    {
        QFile f(fisier);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(f.readAll());
        QFile stub(QStringLiteral(GOLDEN_DIR "/angajator_stub.xml"));
        EXPECT_TRUE(stub.open(QIODevice::ReadOnly));
        const QString angajator = QString::fromUtf8(stub.readAll()).trimmed();
        // Matches a self-closed element, and [^>]* keeps the match inside one tag.
        static const QRegularExpression re(QStringLiteral("<angajator[^>]*/>"));
        // Without a match the text would be checked unchanged, and the error reported would be
        // about the employer rather than about the missing replacement.
        EXPECT_TRUE(text.contains(re));
        text.replace(re, angajator);
        // The patched copy lies beside the file and is left there;
        // ValidationInProcessAgreesWithXmllint later renames it over the original.
        const QString cu = fisier + QStringLiteral(".stub.xml");
        QFile o(cu);
        EXPECT_TRUE(o.open(QIODevice::WriteOnly));
        o.write(text.toUtf8());
        o.close();
        QProcess p;
        p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--schema"),
                                             QStringLiteral(D112_XSD), cu});
        p.waitForFinished(60000);
        // xmllint exits with 0 when the file is valid; otherwise its error output is returned, so
        // that a failed comparison prints the reasons.
        if (p.exitCode() == 0)
            return {};
        return QString::fromUtf8(p.readAllStandardError());
    }

    // Keeps a copy of the generated file when ZOVIRAV_TEST_OUTPUT names a folder, because the
    // temporary directory disappears with its test. Without the variable it does nothing.
    static void pastreaza(const QString &fisier)
    {
        const QByteArray out = qgetenv("ZOVIRAV_TEST_OUTPUT");
        if (out.isEmpty())
            return;
        QDir d(QString::fromLocal8Bit(out));
        d.mkpath(QStringLiteral("Declaratie"));
        const QString dest = d.filePath(QStringLiteral("Declaratie/") + QFileInfo(fisier).fileName());
        // QFile::copy does not overwrite, so the copy of an earlier run has to go first.
        QFile::remove(dest);
        QFile::copy(fisier, dest);
    }

    // The reference total: one column of the pay sheet, computed by calcul_stat and summed over
    // the three schemas. The column and schema names are put into the text because SQL cannot bind
    // identifiers, so they must stay fixed names from this file. The cast to text brings the exact
    // digits to Decimal, and coalesce turns an empty sheet into 0.
    static Decimal suma(const char *coloana, int luna, int anul)
    {
        Decimal s;
        for (const char *schema : {"zovirav0001", "zovirav0002", "zovirav0003"})
            s += Decimal::fromString(db().scalar(QStringLiteral("select coalesce(sum(%1), 0)::text from %2.calcul_stat(0, "
                                                                "$1, $2, 0, 0, 0)").arg(QString::fromLatin1(coloana),
                                                                                       QString::fromLatin1(schema)),
                                                 {luna, anul}).toString());
        return s;
    }

    // The stored tax of the work points, keyed by schema and id, as in "zovirav0002.2", so that
    // two states can be compared as a whole.
    static QMap<QString, QString> impozite()
    {
        QMap<QString, QString> m;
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

// Follows March 2011 through the whole run: the totals against the pay sheet, then the sections of
// each person, then the saved file against the schema.
TEST_F(Declaratie, RunOverThreeSchemasAgreesWithThePaySheet)
{
    const RezultatRun r = genereazaDeclaratia(db(), cerere(3, 2011));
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
            QStringList copii;
            // Drops the eight letters of "asigurat", so asiguratB1 becomes B1; coAsigurati does
            // not begin with them and keeps its full name.
            for (const Element &c : e.children())
                copii << (c.name().startsWith(QLatin1String("asigurat")) ? c.name().mid(8) : c.name());
            persoane.insert(e.attr("numeAsig"), copii.join(QLatin1Char(',')));
            // POP, ION and VASILE of the main schema take the ids 1 to 3, so DAN gets 4 and RADU
            // 5. Inside the main schema the order is not fixed, hence no check of those three.
            if (e.attr("numeAsig") == QLatin1String("DAN"))
                EXPECT_EQ(e.attr("idAsig"), "4");
            if (e.attr("numeAsig") == QLatin1String("RADU"))
                EXPECT_EQ(e.attr("idAsig"), "5");
        }
    // ION has two B1, one for each contract, and two D, one for each certificate; a third D would
    // mean that the carried certificate had been declared. POP's two B1 come from two companies.
    EXPECT_EQ(persoane, (QMap<QString, QString>{{"POP", "coAsigurati,B1,B1,B2,B4"}, {"ION", "B1,B1,B2,B3,B4,D,D"},
                                               {"VASILE", "A"}, {"DAN", "A"}, {"RADU", "A"}, {"CONVA", "C"},
                                               {"CONVB", "C"}}));
    // Counts persons, not records: POP, ION, VASILE, DAN and RADU make 5, although the first three
    // have two records each. The two paid under conventions are not included.
    EXPECT_EQ(t.total_B_cnp, Decimal(5));

    QTemporaryDir dir;
    // The returned value is the bare file name, which is why the folder is added again wherever
    // the file is opened.
    const QString nume = salveazaDeclaratia(r, dir.path(), 3, 2011);
    EXPECT_EQ(nume, "d112_123456_2011_03.xml");
    pastreaza(dir.filePath(nume));
    EXPECT_EQ(xmllint(dir.filePath(nume)), QString());
    // the certificate code written "2" is declared as "02"
    QFile f(dir.filePath(nume));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("D_9=\"02\""));
}

// Covers 18 files, the twelve months of 2011 and the first six of 2012, after which the layout
// changes. The month goes into the failure message because one loop checks them all.
TEST_F(Declaratie, EveryMonthOfTheLayoutValidates)
{
    QTemporaryDir dir;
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
    for (const auto &[luna, an] : {std::pair{7, 2012}, std::pair{12, 2012}}) {
        const RezultatRun r = genereazaDeclaratia(db(), cerere(luna, an));
        const QString nume = salveazaDeclaratia(r, dir.path(), luna, an);
        pastreaza(dir.filePath(nume));
        QFile f(dir.filePath(nume)), g(QStringLiteral(GOLDEN_DIR "/") + nume);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray scris = f.readAll();
        // With ZOVIRAV_UPDATE_GOLDEN set, the golden file is replaced by the output just written
        // and then read back, so the comparison below passes by construction. It proves something
        // in a run without the variable.
        if (qEnvironmentVariableIsSet("ZOVIRAV_UPDATE_GOLDEN") && g.open(QIODevice::WriteOnly)) {
            g.write(scris);
            g.close();
        }
        ASSERT_TRUE(g.open(QIODevice::ReadOnly)) << nume.toStdString();
        EXPECT_EQ(scris, g.readAll()) << nume.toStdString();
    }
}

// Runs the same month twice: the second run must replace the stored tax, since adding to it would
// double the values.
TEST_F(Declaratie, WorkPointTaxOfEverySchemaIsTheRunsOwn)
{
    genereazaDeclaratia(db(), cerere(3, 2011));
    const auto unu = impozite();
    genereazaDeclaratia(db(), cerere(3, 2011));
    EXPECT_EQ(impozite(), unu);
    // the tax of each work point is the sum of its rows' tax
    const QString pl1 = db().scalar(QStringLiteral("select sum(s.impozit)::text from zovirav0002.calcul_stat(0, 3, "
                                                   "2011, 0, 0, 0) s join zovirav0002.sectii x on x.id = s.idsectie "
                                                   "where x.id_punctlucru = 2")).toString();
    // Checks a further schema and not the main one, so the run must also have written the tax to
    // the companies of its list. Section 2 is the one tied to work point 2.
    EXPECT_EQ(unu.value("zovirav0002.2"), pl1);
    // Guards against a comparison of two states in which nothing was ever written.
    EXPECT_NE(unu.value("zovirav0001.1"), "0");
}

TEST_F(Declaratie, ListOfFurtherSchemasIsChecked)
{
    // In turn: a schema that is not a company's, one that does not exist, the run's own schema,
    // and a name carrying a quote and SQL text. Each must stop the run.
    for (const char *rau : {"public", "zovirav0009", "zovirav0001", "zovirav0002\"; drop table x; --"}) {
        db().exec(QStringLiteral("insert into zovirav0001.directoare (denumire1) values ($1)"), {QString::fromLatin1(rau)});
        EXPECT_THROW(genereazaDeclaratia(db(), cerere(3, 2011)), RunOprit) << rau;
        // Takes out the bad entry alone, so the run after it has the two valid schemas again and
        // must succeed.
        db().exec(QStringLiteral("delete from zovirav0001.directoare where denumire1 = $1"), {QString::fromLatin1(rau)});
        // nothing of the failed run is left to stop the next one
        EXPECT_NO_THROW(genereazaDeclaratia(db(), cerere(3, 2011))) << rau;
    }
}

TEST_F(Declaratie, RunsThatMustStopStopWithTheirMessage)
{
    // Changes the March certificates of the first ION contract to a code that the run refuses.
    db().exec(QStringLiteral("update zovirav0001.concediimedicale set cod = '16' where cod = '01' and luna = 3"));
    try {
        genereazaDeclaratia(db(), cerere(3, 2011));
        // Reached if the run did not stop. The try block is used instead of EXPECT_THROW because
        // the message itself is examined: it must name the person, here with surname and first
        // name both ION.
        ADD_FAILURE() << "code 16 accepted";
    } catch (const RunOprit &e) {
        EXPECT_TRUE(e.mesaj().contains("ION ION")) << e.mesaj().toStdString();
    }
    // The code is put back first, so that the second stop can come from the deleted signatory and
    // not from the certificate.
    db().exec(QStringLiteral("update zovirav0001.concediimedicale set cod = '01' where cod = '16'"));
    db().exec(QStringLiteral("delete from zovirav0001.responsabili"));
    EXPECT_THROW(genereazaDeclaratia(db(), cerere(3, 2011)), RunOprit);
}

TEST_F(Declaratie, ValidationInProcessAgreesWithXmllint)
{
    QTemporaryDir dir;
    const RezultatRun r = genereazaDeclaratia(db(), cerere(3, 2011));
    const QString nume = salveazaDeclaratia(r, dir.path(), 3, 2011);
    // app.ini does not exist in the folder, so the built-in schema path applies. It is relative to
    // the program folder, which is found here by going up two levels from the schema file's own
    // folder.
    ConfigValidare c = ConfigValidare::citeste(dir.filePath("app.ini"), QFileInfo(QStringLiteral(D112_XSD)).path() +
                                                                             QStringLiteral("/../.."));
    // as saved, the employer sections are missing: not valid, and said so
    const Verdict v = valideaza(dir.path(), nume, 3, 2011, c);
    EXPECT_FALSE(v.ok);
    EXPECT_TRUE(v.linii.join('\n').contains("angajator")) << v.linii.join('\n').toStdString();
    // with the stub employer element the same check says ok
    ASSERT_EQ(xmllint(dir.filePath(nume)), QString());
    // QFile::rename does not replace an existing file, so the original is removed before the
    // patched copy left by xmllint takes its name.
    QFile::remove(dir.filePath(nume));
    QFile::rename(dir.filePath(nume) + ".stub.xml", dir.filePath(nume));
    // The same call with the same configuration as above: the employer element is the one thing
    // that changed between the two verdicts.
    EXPECT_TRUE(valideaza(dir.path(), nume, 3, 2011, c).ok);
}
