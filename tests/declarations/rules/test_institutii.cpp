// A public institution's month judged by the authority's kit: March 2012 of a school (salary
// type 1), a university (3) and, for comparison, a private company (0), each with a full-time
// teacher, a teacher paid only by the hour in a second job and a half-time janitor. The fund for
// the guarantee of wages is due from the private company alone (the declaration's code 423 and
// section C7, the transfers list, the server's bases), whatever the persons' marks; the hours paid
// by the hour are hours worked (A_6, A_7). The kit is found beside the repository
// (../shared/tools/anaf-kit/validate); without it the cases that need it fail on CI and are
// skipped elsewhere.
#include "outsidereaders.h"

#include <declaratie.h>
#include <obligatiidb.h>

#include <viramentedb.h>

#include <itm/decitm.h>
#include <itm/itmdata.h>
#include <somaj/somaj.h>
#include <somaj/somajdb.h>

#include <fondgarantare.h>

#include <company.h>

#include <schemasteps.h>
#include <seedtexts.h>
#include <testdatabase.h>

#include <pgconnection.h>
#include <pgresult.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zv::d112;
using zv::rtl::Decimal;

namespace {

// Quoted in the queries through %1, since a schema name cannot be bound as a $n parameter.
const char *const schema = "zovirav0001";

QString kit() { return QDir(QStringLiteral(REPO_ROOT "/../shared/tools/anaf-kit")).absoluteFilePath("validate"); }

QString verdictKit(const QString &fisier) { return zv::test::kitVerdict(kit(), QStringLiteral("D112"), fisier); }

QString xmllint(const QString &fisier) { return zv::test::xsdErrors(QStringLiteral(D112_XSD), fisier); }

// The company is built once for the whole suite, and every test works on the same rows. Each test
// that depends on the salary type therefore sets it first, and one that changes other parameters
// puts them back at its end.
class KitInstitutii : public zv::test::DbTest {
protected:
    static void SetUpTestSuite()
    {
        // The base class goes first, because everything after it needs db().
        DbTest::SetUpTestSuite();
        // The list of companies has to exist before the company is entered in it. Its id 1 is the
        // one cerere() asks for, and its county 'Cluj' is what the inspectorate test later turns
        // into a code.
        db().exec(schemaseed::schemeZoviravText());
        db().exec(QStringLiteral("insert into public.scheme_zovirav (id, nume, numefirma, cui, prefix, sufix, localitate, "
                                 "strada, nr, judet, registrucomertului) values (1, $1, 'SCOALA 1', '123453', 0, 0, "
                                 "'Cluj-Napoca', 'Florilor', '3', 'Cluj', '')"),
                  {QString::fromLatin1(schema)});
        zv::schema::createCompanySchema(db(), QString::fromLatin1(schema));
        // From here until the path is set back, table names without a schema mean the company's
        // own tables. The plain inserts below and those in angajat rely on it.
        db().exec(QStringLiteral("set search_path to %1, public").arg(QString::fromLatin1(schema)));
        // March 2012: 22 working days, the class 8531 at its rate of the year
        db().exec(QStringLiteral(
            "insert into casesanatate (id, denumire, abreviere, sediu) values (1, 'CJ', 'CJ', true);"
            "insert into punctelucru (id, denumire, codfiscal) values (1, 'SEDIU', '123453');"
            "insert into sectii (id, denumire, tip, id_punctlucru) values (1, 'CATEDRA', 1, 1);"
            "insert into parametri (luna, anul, zilelucratoare, salminim, salmediu, procentfambp, caen) "
            "values (3, 2012, 22, 700, 2117, 0.15, '8531');"));
        // 176 hours are the full month: 22 working days of 8 hours.
        const int profesor = angajat("POPESCU", "1800101123450", 2000, 176);
        db().exec(QStringLiteral("insert into responsabili (idpers, functia, declaratie) values ($1, 'DIRECTOR', 1)"),
                  {profesor});
        // paid only by the hour in a second job: 20 hours, 500 lei
        const int orar = angajat("IONESCU", "1810202123455", 0, 0);
        db().exec(QStringLiteral("update personal set arefunctiedebaza = false where id = $1"), {orar});
        db().exec(QStringLiteral("update salarizare set oreplora = 20, sumaplora = 500 where idpers = $1"), {orar});
        // Half-time: 4 hours a day over 22 days make 88.
        angajat("VASILE", "1500303123454", 700, 88, 4);
        // After this the tests have to write the schema before every company table, as
        // tipSalarizare does.
        db().exec(QStringLiteral("set search_path to public"));
    }

    // Adds a person with one salary row for March 2012 and returns the new id, which ties the two
    // rows together. The normal day stays 8 hours whatever orepezi is, so orepezi 4 makes a
    // half-time post. Works only while the search path points at the company.
    static int angajat(const char *nume, const char *cnp, int tarifar, int ore, int orepezi = 8)
    {
        const int id = db().scalar(QStringLiteral("insert into personal (nume, prenume, cnp, idsectie, idcasaasigurari, "
                                                  "dataangajarii, orepezi, orenormale) values ($1, 'ION', $2, 1, 1, "
                                                  "'2009-09-01', $3, 8) returning id"),
                                   {QString::fromLatin1(nume), QString::fromLatin1(cnp), orepezi})
                           .toInt();
        db().exec(QStringLiteral("insert into salarizare (idpers, luna, anul, tarifar, orelucrate) values "
                                 "($1, 3, 2012, $2, $3)"),
                  {id, tarifar, ore});
        return id;
    }

    // Sets the type on every row of parametri but the guarantee mark on IONESCU alone; the other
    // two persons keep the mark they were created with.
    static void tipSalarizare(int tip, bool orarPlatesteGarantare)
    {
        db().exec(QStringLiteral("update %1.parametri set tipsalarizare = $1").arg(QString::fromLatin1(schema)), {tip});
        db().exec(QStringLiteral("update %1.personal set plateste_garantare = $1 where nume = 'IONESCU'")
                      .arg(QString::fromLatin1(schema)),
                  {orarPlatesteGarantare});
    }

    static CerereRun cerere()
    {
        CerereRun c;
        c.schema = QString::fromLatin1(schema);
        c.idFirma = 1;
        c.luna = 3;
        c.anul = 2012;
        c.sablon = QStringLiteral(D112_SABLON);
        return c;
    }
};

// Gives an empty Element when nobody has that name, which the ASSERT_TRUE on the hourly teacher's
// section then catches.
Element persoana(const Element &radacina, const char *nume)
{
    for (const Element &p : radacina.children())
        if (p.name() == QLatin1String("asigurat") && p.attr("numeAsig") == QLatin1String(nume))
            return p;
    return {};
}

// An obligation that is not in the declaration counts as "0", so the test accepts both a missing
// line and a line of zero where no fund is due.
QString datorat(const Element &radacina, const char *cod)
{
    for (const Element &e : radacina.firstChild("angajator").children())
        if (e.name() == QLatin1String("angajatorA") && e.attr("A_codOblig") == QLatin1String(cod))
            return e.attr("A_datorat");
    return QStringLiteral("0");
}

} // namespace

TEST_F(KitInstitutii, TheGuaranteeFundFollowsTheSalaryTypeAndHourlyPayIsWorkedTime)
{
    const bool cuKit = QFileInfo(kit()).isExecutable();
    // On CI a missing kit is a failure, so the verdict cannot drop out unnoticed. Elsewhere only
    // the comparison with the verdict is left out; the schema check and all the figures below
    // still run.
    if (!cuKit && qgetenv("CI") == "true")
        FAIL() << "the authority's kit is missing: " << kit().toStdString();
    QTemporaryDir dir;
    // The mark and the type are set against each other on purpose: under type 3 the hourly teacher
    // is marked and still no fund is due, so the type must decide before any mark is looked at.
    const struct Caz {
        int tip;
        bool orarPlateste; // the hourly teacher's own mark
        bool fond;         // the fund is due
    } cazuri[] = {{1, false, false}, {3, true, false}, {0, true, true}};
    for (const Caz &c : cazuri) {
        SCOPED_TRACE(c.tip);
        // The type is set first, then the obligations are initialised again and the declaration
        // generated, so that no case works with what the previous one left.
        tipSalarizare(c.tip, c.orarPlateste);
        initializeazaObligatii(db(), QString::fromLatin1(schema), {3, 2012});
        const RezultatRun r = genereazaDeclaratia(db(), cerere());
        const QString fisier = dir.filePath(salveazaDeclaratia(r, dir.path(), 3, 2012));
        EXPECT_EQ(xmllint(fisier), QString());
        if (cuKit) {
            EXPECT_EQ(verdictKit(fisier), "ok");
        }

        const Element radacina = r.document.root();
        const Element c7 = radacina.firstChild("angajator").firstChild("angajatorC7");
        // The section must be there even when no fund is due; its base and amount are then 0 and
        // not absent.
        ASSERT_TRUE(c7);
        // the gross of the marked persons (no sick leave, no other income), at 0.25 %
        const qint64 brut = db().scalar(QStringLiteral("select coalesce(sum(salbrut), 0) from %1.calcul_stat(0, 3, "
                                                       "2012, 0, 0, 0) where plateste_garantare")
                                            .arg(QString::fromLatin1(schema)))
                                .toLongLong();
        // Without this a payroll that came out empty would give a base of 0 in all three cases,
        // and the comparisons would prove nothing.
        ASSERT_GT(brut, 2000);
        // Whole-number arithmetic for 0.25 %, where the added 5000 rounds a half upwards: a base
        // of 2700 gives 67500 + 5000 = 72500, and divided by 10000 that is 7, for an exact 6.75.
        const qint64 baza = c.fond ? brut : 0, fond = c.fond ? (baza * 25 + 5000) / 10000 : 0;
        EXPECT_EQ(c7.attr("C7_baza"), QString::number(baza));
        EXPECT_EQ(c7.attr("C7_ct"), QString::number(fond));
        EXPECT_EQ(datorat(radacina, "423"), QString::number(fond));

        // the hourly teacher: 20 hours worked of the month's 176
        const Element orar = persoana(radacina, "IONESCU").firstChild("asiguratA");
        ASSERT_TRUE(orar);
        EXPECT_EQ(orar.attr("A_6"), "20");
        // What is left of the full month: 176 less the 20 hours worked is 156. The full-time
        // teacher has all 176 worked and 0 left.
        EXPECT_EQ(orar.attr("A_7"), "156");
        EXPECT_EQ(orar.attr("A_9"), "500");
        const Element profesor = persoana(radacina, "POPESCU").firstChild("asiguratA");
        EXPECT_EQ(profesor.attr("A_6"), "176");
        EXPECT_EQ(profesor.attr("A_7"), "0");

        // the transfers list and the server's bases agree
        zv::core::Company firma(db(), QString::fromLatin1(schema), 3, 2012);
        const auto sectii = zv::budget::SectiiListate(zv::budget::CitesteSectiiViramente(firma));
        // One true for each section selects them all, so the list covers the same persons as the
        // declaration and the two totals can be compared.
        const auto v = zv::budget::CalculeazaViramente(firma, {QList<bool>(sectii.size(), true), std::nullopt});
        ASSERT_TRUE(v);
        EXPECT_EQ(v->stare.fondGarantare, fond);
        EXPECT_EQ(v->stare.bazaGarantare, Decimal(static_cast<long long>(baza)));
    }
}

TEST_F(KitInstitutii, TheUnemploymentFileCountsTheHoursPaidByTheHour)
{
    // Set again here because the database still holds the type of whichever test ran before.
    tipSalarizare(1, false);
    zv::core::Company firma(db(), QString::fromLatin1(schema), 3, 2012);
    const zv::declarations::IntrariSomaj in = zv::declarations::citesteIntrariSomaj(firma, 0);
    const zv::declarations::Capitolul1 c = zv::declarations::calculeazaCapitolul1(
        in.randuri, {}, {}, in.parametri, {}, 3, 2012, QStringLiteral("123453"));
    // The checks sit inside a condition, so without this flag the test would also pass if the
    // hourly teacher were missing from the rows.
    bool gasit = false;
    // Only the beginning is compared, as the row's name may go on with the first name.
    for (const zv::declarations::RandCap1 &r : c.randuri)
        if (r.nume.startsWith(QLatin1String("IONESCU"))) {
            gasit = true;
            // The same split as in the declaration: 176 hours in the month, 20 of them worked and
            // 156 not, with a base of 500, the sum paid by the hour.
            EXPECT_EQ(r.nol, 176);
            EXPECT_EQ(r.noel, 20);
            EXPECT_EQ(r.nos, 156);
            EXPECT_EQ(r.bc, 500);
        }
    EXPECT_TRUE(gasit);
}

TEST_F(KitInstitutii, TheRunWarnsOfARiskRateOtherThanTheClasss)
{
    tipSalarizare(1, false);
    // The class list is made afresh in public, so a table left by something else cannot change the
    // rates. It is dropped again at the end.
    db().exec(QStringLiteral("drop table if exists public.caen"));
    db().exec(schemaseed::caenText());
    db().exec(schemaseed::nomenclatureSeedText(QStringLiteral("caen")));
    // Writes the rate and class, initialises the obligations so that the run sees them, and
    // returns the warnings as one text, which is empty when there are none. It needs no capture,
    // since db() and cerere() are static.
    const auto fambp = [](const char *procent, const char *caen) {
        db().exec(QStringLiteral("update %1.parametri set procentfambp = $1, caen = $2").arg(QString::fromLatin1(schema)),
                  {QString::fromLatin1(procent), QString::fromLatin1(caen)});
        initializeazaObligatii(db(), QString::fromLatin1(schema), {3, 2012});
        return genereazaDeclaratia(db(), cerere()).avertismente.join(QLatin1Char('\n'));
    };
    // the class's rate: nothing said
    EXPECT_EQ(fambp("0.15", "8531"), QString());
    // the default 0.5 % for a school
    const QString a = fambp("0.5", "8531");
    // The rates go in with a decimal point and come out in the message with a comma. The text must
    // hold both the company's rate and the class's, along with the name of the parameter to
    // correct.
    EXPECT_TRUE(a.contains(QStringLiteral("(0,5%) difera de tariful de risc al clasei CAEN 8531 (0,15%)"))) << a.toStdString();
    EXPECT_TRUE(a.contains(QStringLiteral("Procent F.A.M.B.P"))) << a.toStdString();
    // a class whose rate the list does not know: nothing said by the run
    EXPECT_EQ(fambp("0.5", "8520"), QString());
    // The parameters are shared by the suite, so the seeded rate and class are put back for the
    // tests that follow.
    db().exec(QStringLiteral("update %1.parametri set procentfambp = 0.15, caen = '8531'").arg(QString::fromLatin1(schema)));
    db().exec(QStringLiteral("drop table public.caen"));
}

TEST_F(KitInstitutii, ANewCompanyKnowsTheCountiesAndTheInspectoratesDeclarationTakesItsCode)
{
    // One query checks the whole list: 42 rows with 42 distinct codes, each of exactly two digits.
    // The codes are text, which keeps the leading zero of Alba's 01. The four named counties pin
    // real values, Giurgiu's 52 showing that codes do not simply run from 1 to 42.
    const auto judete = db().exec(QStringLiteral("select count(*), count(distinct cod), bool_and(cod ~ '^[0-9]{2}$'), "
                                                 "string_agg(nume || '=' || cod, ',' order by nume) filter (where nume in "
                                                 "('Cluj', 'Bucuresti', 'Giurgiu', 'Alba')) from %1.judete")
                                      .arg(QString::fromLatin1(schema)));
    EXPECT_EQ(judete.text(0, 0), "42");
    EXPECT_EQ(judete.text(0, 1), "42");
    // PostgreSQL writes a true boolean as "t" in its text form.
    EXPECT_EQ(judete.text(0, 2), "t");
    EXPECT_EQ(judete.text(0, 3), "Alba=01,Bucuresti=40,Cluj=12,Giurgiu=52");

    // the company's county "Cluj": its code in the record, which passes the record's checks
    zv::core::Company firma(db(), QString::fromLatin1(schema), 3, 2012);
    zv::declarations::ItmDeclaratie d;
    d.luna = 3;
    d.anul = 2012;
    d.firma = zv::declarations::firmaItm(firma);
    // The company holds only the county's name, 'Cluj'; firmaItm has to find the code in the
    // company's own list.
    EXPECT_EQ(d.firma.codJudet, "12");
    d.firma.sector = QStringLiteral("0");
    d.nrsalariati = QStringLiteral("3");
    d.fondlunsal = QStringLiteral("3200");
    d.comdat = QStringLiteral("0");
    d.comac = QStringLiteral("0");
    // The check runs on the finished record and not on the structure, so it also covers how
    // inregistrareItm lays the fields out.
    const zv::declarations::VerificareItm v =
        zv::declarations::verificaInregistrareItm(zv::declarations::inregistrareItm(d));
    EXPECT_TRUE(v.ok()) << v.mesaj.toStdString();
}

// The rule exists twice, as an SQL function in the company's schema and as a function of the
// program, and a change to one needs the same change in the other.
TEST_F(KitInstitutii, TheServerAndTheProgramNameTheSameSalaryTypesWithoutTheFund)
{
    // Goes through types 0 to 8 and prints the type on a mismatch.
    for (int tip = 0; tip <= 8; ++tip) {
        const bool server = db().scalar(QStringLiteral("select %1.zv_fara_fond_garantare($1)")
                                            .arg(QString::fromLatin1(schema)),
                                        {tip})
                                .toBool();
        EXPECT_EQ(zv::core::FaraFondGarantare(tip), server) << tip;
    }
    // Agreement alone would also hold if both sides gave the same wrong answer, so four types have
    // their answers fixed here: 1 and 3 are without the fund, 0 and 7 are not.
    EXPECT_TRUE(zv::core::FaraFondGarantare(1));
    EXPECT_TRUE(zv::core::FaraFondGarantare(3));
    EXPECT_FALSE(zv::core::FaraFondGarantare(0));
    EXPECT_FALSE(zv::core::FaraFondGarantare(7));
}
