// Saving and validation: the file name, the error lines with the insured person's name, and the
// verdict of the check made here or of an outside kit (a script standing in for the authority's),
// with stale, empty and missing verdicts and a month that no installed schema covers.
#include <generator.h>
#include <cifrelegetest.h>
#include <validare.h>
#include <xmldoc.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zv::d112;

namespace {

// Creates or overwrites a file with the given bytes. An ASSERT here returns from this helper
// alone, so after a failed open the calling test is marked failed but still runs on.
void scrie(const QString &cale, const QByteArray &text)
{
    QFile f(cale);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    // A text starting with "#!" is a kit script, which the check starts as a program, so it needs
    // the execute bit; other files keep their default permissions.
    if (text.startsWith("#!"))
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A configuration that sets a kit and no schema of its own. The two placeholders stand for the
// folder and the file name, in the order in which the scripts below read them as $1 and $2.
ConfigValidare kit(const QString &script)
{
    ConfigValidare c;
    c.kit = script;
    c.kitArgumente = {QStringLiteral("{dosar}"), QStringLiteral("{fisier}")};
    c.folderProgram = QDir::tempPath();
    return c;
}

} // namespace

// The tax code is trimmed and the month padded to two digits: " 123456 " with 2013 and 1 gives
// d112_123456_2013_01.xml. The extension is xml unless another is passed.
TEST(Validare, FileName)
{
    EXPECT_EQ(numeFisierDeclaratie(QStringLiteral(" 123456 "), 2013, 1), "d112_123456_2013_01.xml");
    EXPECT_EQ(numeFisierDeclaratie(QStringLiteral("123456"), 2012, 7, "pdf"), "d112_123456_2012_07.pdf");
    // The code becomes part of a file name, so after trimming it must be digits and nothing else;
    // letters, inner blanks, path parts and an empty code stop the run.
    for (const char *rau : {"RO123456", "12 34", "../123", "123;rm", ""})
        EXPECT_THROW(numeFisierDeclaratie(QString::fromLatin1(rau), 2011, 3), RunOprit) << rau;
}

TEST(Validare, ErrorLinesNameTheInsuredPerson)
{
    // Two insured persons share the id 12. The expected lines below name POP ION, so for a
    // repeated id the first one in document order is kept.
    const Document d = Document::parse(
        "<declaratieUnica><angajator/><asigurat idAsig=\"12\" numeAsig=\"POP\" prenAsig=\"ION\"/>"
        "<asigurat idAsig=\"12\" numeAsig=\"ALT\" prenAsig=\"NUME\"/></declaratieUnica>");
    const auto nume = numeDupaIdAsig(d.root());
    // The "E:" gives way to "Eroare la" and the name, and the expected text has two blanks before
    // the message. The id is found with or without a blank after the equals sign. An unknown id, a
    // missing one or an empty one leaves the line as it was.
    const std::pair<const char *, const char *> cazuri[] = {
        {"E: atribut gresit [idAsig = 12] la B1_5", "Eroare la POP ION  atribut gresit [idAsig = 12] la B1_5"},
        {"E: x [idAsig =12]", "Eroare la POP ION  x [idAsig =12]"},
        {"E: atribut gresit [idAsig = 13]", "E: atribut gresit [idAsig = 13]"},
        {"E: fara persoana", "E: fara persoana"},
        {"E: [idAsig = ]", "E: [idAsig = ]"},
    };
    for (const auto &[linie, asteptat] : cazuri)
        EXPECT_EQ(rescrieLinieEroare(QString::fromUtf8(linie), nume), QString::fromUtf8(asteptat)) << linie;
}

TEST(Validare, VerdictOfTheKit)
{
    QTemporaryDir dir;
    const QString script = dir.filePath("kit.sh");
    // When primaLinie is null the exact message is left open: the verdict must still hold at least
    // one line, and its first must not be "ok".
    struct Caz {
        const char *nume;
        QByteArray corp; // what the kit does, $1 the folder
        bool vechi;      // an earlier "ok" lies in the folder
        bool ok;
        const char *primaLinie;
    } cazuri[] = {
        {"OK", "printf 'ok\\n' > \"$1/eroare.txt\"", false, true, "ok"},
        {"OK_MAJUSCULE", "printf 'OK\\n' > \"$1/eroare.txt\"", false, false, "OK"},
        {"ERORI", "printf 'E: a [idAsig = 1]\\nE: b\\n' > \"$1/eroare.txt\"", false, false, "E: a [idAsig = 1]"},
        {"VECHI", "exit 0", true, false, nullptr},
        {"GOL", ": > \"$1/eroare.txt\"", false, false, nullptr},
        {"COD_IESIRE", "exit 3", false, false, nullptr},
        // the authority's DUKIntegrator writes its verdict beside the file, and exits 1 on errors
        {"ALATURI_OK", "printf 'ok\n' > \"$1/$2.err.txt\"", false, true, "ok"},
        {"ALATURI_ERORI", "printf 'E: asigurat (1) [idAsig = 1]\n eroare\n' > \"$1/$2.err.txt\"; exit 1", false,
         false, "E: asigurat (1) [idAsig = 1]"},
    };
    for (const Caz &c : cazuri) {
        scrie(script, "#!/bin/sh\n" + c.corp + "\n");
        // Clears the verdict of the previous case, or a script that writes nothing would be judged
        // by it. The .err.txt file is not cleared, which is why the two cases that write it stand
        // last, the second overwriting the first.
        QFile::remove(dir.filePath("eroare.txt"));
        if (c.vechi)
            scrie(dir.filePath("eroare.txt"), "ok\n");
        // The XML file named here is never created: the verdict of these cases comes from the
        // kit's exit code and from what it writes.
        const Verdict v = valideaza(dir.path(), QStringLiteral("d112_1_2011_03.xml"), 3, 2011, kit(script));
        EXPECT_EQ(v.ok, c.ok) << c.nume;
        // An ASSERT, because first() below must not be called on an empty list.
        ASSERT_FALSE(v.linii.isEmpty()) << c.nume;
        if (c.primaLinie)
            EXPECT_EQ(v.linii.first(), QString::fromLatin1(c.primaLinie)) << c.nume;
        else
            EXPECT_NE(v.linii.first(), "ok") << c.nume;
    }
    // a kit that is not an absolute path to a program is not run
    const Verdict lipsa = valideaza(dir.path(), QStringLiteral("x.xml"), 3, 2011, kit(QStringLiteral("kit.sh")));
    EXPECT_FALSE(lipsa.ok);
    // the arguments reach the kit as they are, one each, without a shell
    scrie(script, "#!/bin/sh\nprintf '%s|%s\\n' \"$1\" \"$2\" > \"$1/eroare.txt\"\n");
    // The script writes its two arguments to eroare.txt, so they come back as the first verdict
    // line. A shell would have split the name at the blank, expanded $(x) and cut it at the
    // semicolon.
    const Verdict args = valideaza(dir.path(), QStringLiteral("d112 $(x);.xml"), 3, 2011, kit(script));
    EXPECT_EQ(args.linii.value(0), dir.path() + QStringLiteral("|d112 $(x);.xml"));
}

TEST(Validare, KitMessagesJoinTheLineOfTheirPerson)
{
    const QStringList kit = {"E: asigurat (2) [idAsig = 2] sectiune asiguratA (1)",
                             " eroare regula: S22.2: daca asigSO = 2 atunci A_9 = 0",
                             "E: asigurat (3) [idAsig = 3]",
                             " Contributie individuala sanatate - mod de calcul eronat",
                             " eroare regula: S72.1: B4_6 (87) = B4_6 calculat cf. regulii (86)",
                             "A: validari globale",
                             " Creanta 07. Contributia de sanatate datorata de asigurati difera de suma calculata"};
    // Seven lines become four: the first takes the one after it, the third takes the two after it,
    // each joined with ": " and without its leading blank, and the two global lines stay apart.
    const QStringList unite = liniiPeSectiuni(kit);
    ASSERT_EQ(unite.size(), 4) << unite.join('\n').toStdString();
    EXPECT_EQ(unite[0], "E: asigurat (2) [idAsig = 2] sectiune asiguratA (1): eroare regula: S22.2: daca asigSO = 2 "
                        "atunci A_9 = 0");
    EXPECT_TRUE(unite[1].endsWith(": Contributie individuala sanatate - mod de calcul eronat: eroare regula: S72.1: "
                                  "B4_6 (87) = B4_6 calculat cf. regulii (86)"))
        << unite[1].toStdString();
    EXPECT_EQ(unite[2], "A: validari globale"); // a line of no person stays as it is
    // The joined line still carries its [idAsig = 2] in the middle, so the name can be put in
    // after the joining.
    const QString afisata = rescrieLinieEroare(unite[0], {{QStringLiteral("2"), QStringLiteral("POP ION")}});
    EXPECT_TRUE(afisata.startsWith(QLatin1String("Eroare la POP ION")) && afisata.endsWith(QLatin1String("A_9 = 0")))
        << afisata.toStdString();
}

TEST(Validare, MonthWithoutSchemaIsNeverOk)
{
    QTemporaryDir dir;
    scrie(dir.filePath("d.xml"), "<declaratieUnica/>");
    // An "ok" left in the folder, which must not turn into the verdict of a month that nothing can
    // check.
    scrie(dir.filePath("eroare.txt"), "ok\n");
    // the layouts of the months as the company's figures hold them
    ConfigValidare c = ConfigValidare::citeste(dir.filePath("app.ini"), dir.path(), zv::test::cifreLegeDinPasi());
    // app.ini does not exist yet, so no schema is configured and the paths below come from the
    // built-in rule, which covers January 2011 to June 2012.
    EXPECT_TRUE(c.scheme.empty());
    EXPECT_EQ(c.schemaPentru(1, 2011), dir.filePath("Data/d112/DecUnica_v1_0_1.xsd"));
    EXPECT_EQ(c.schemaPentru(6, 2012), dir.filePath("Data/d112/DecUnica_v1_0_1.xsd"));
    EXPECT_EQ(c.schemaPentru(7, 2012), QString());
    EXPECT_EQ(c.schemaPentru(12, 2010), QString());
    EXPECT_EQ(c.schemaPentru(1, 2014), QString());
    EXPECT_EQ(c.format(12, 2013), 2);
    EXPECT_EQ(valideaza(dir.path(), QStringLiteral("d.xml"), 1, 2014, c).linii.value(0), faraSchema());
    // July 2012 has a known layout but no schema, so the answer is that a kit is needed; December
    // 2010 and January 2014 lie outside the known layouts and get the other message.
    const Verdict v = valideaza(dir.path(), QStringLiteral("d.xml"), 7, 2012, c);
    EXPECT_FALSE(v.ok);
    EXPECT_EQ(v.linii.value(0), doarKit());
    const Verdict inainte = valideaza(dir.path(), QStringLiteral("d.xml"), 12, 2010, c);
    EXPECT_FALSE(inainte.ok);
    EXPECT_EQ(inainte.linii.value(0), faraSchema());
    // a schema the installation adds covers its months
    scrie(dir.filePath("app.ini"), "[D112]\nSchema1=201207,201312,/alt/v2.xsd\n");
    // The entry reads first month, last month, path, with months as year and month: 201207 to
    // 201312 takes in July 2012. Once an entry exists the built-in schema no longer applies, so
    // June 2012 has none.
    c = ConfigValidare::citeste(dir.filePath("app.ini"), dir.path(), zv::test::cifreLegeDinPasi());
    EXPECT_EQ(c.schemaPentru(7, 2012), "/alt/v2.xsd");
    EXPECT_EQ(c.schemaPentru(6, 2012), QString());
}

TEST(Validare, InProcessCheckNamesTheInsuredOfAnError)
{
    QTemporaryDir dir;
    scrie(dir.filePath("d.xml"),
          "<declaratieUnica xmlns=\"mfp:anaf:dgti:declaratie_unica:declaratie:v1\" luna_r=\"3\" an_r=\"2011\" "
          "nume_declar=\"A\" prenume_declar=\"B\" functie_declar=\"C\"><angajator cif=\"123456\" caen=\"6201\" "
          "den=\"X\" casaAng=\"CJ\" totalPlata_A=\"0\"><angajatorA A_codOblig=\"602\" A_codBugetar=\"20470101XX\" "
          "A_datorat=\"0\" A_plata=\"0\"/><angajatorB B_cnp=\"0\" B_sanatate=\"0\" B_pensie=\"0\" B_brutSalarii=\"0\"/>"
          "<angajatorC6 C6_baza=\"0\" C6_ct=\"0\"/></angajator><asigurat idAsig=\"7\" cnpAsig=\"1800101123456\" "
          "asigCI=\"1\" asigSO=\"1\"><asiguratC C_1=\"19\" C_2=\"-1\"/></asigurat></declaratieUnica>");
    // Exactly one error is expected, so whatever is changed in the document above must otherwise
    // keep to the schema.
    const QStringList e = eroriSchema(dir.filePath("d.xml"), QStringLiteral(D112_XSD));
    ASSERT_EQ(e.size(), 1) << e.join('\n').toStdString();
    EXPECT_TRUE(e[0].startsWith("E: ")) << e[0].toStdString();
    // The ending has the form that rescrieLinieEroare looks for, so errors found in process can be
    // given the person's name like those of a kit.
    EXPECT_TRUE(e[0].endsWith("[idAsig = 7]")) << e[0].toStdString();
}
