// Annex 1.2: the saved file's insured persons routed into the four work tables, the coded values
// printed as words, and the section A, B and C sheets rendered to PDF and read back with pdftotext.
#include <outsidereaders.h>
#include <anexa12.h>
#include <uanexa12.h>

#include <exporter.h>
#include <reportitem.h>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zv::d112;

namespace {

// Wraps the persons' XML in a declaration for March 2011 with one employer. The bytes go in
// unescaped, so a caller must pass well-formed elements; an empty argument gives a file with the
// employer alone.
Document declaratie(const QByteArray &asigurati)
{
    return Document::parse("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<declaratieUnica "
                           "xmlns=\"mfp:anaf:dgti:declaratie_unica:declaratie:v1\" luna_r=\"3\" an_r=\"2011\">"
                           "<angajator cif=\"1\"/>" +
                           asigurati + "</declaratieUnica>");
}

// Builds one insured person, with continut as its child elements in the order given. The personal
// code and first name are the same for every person built here, so the tests tell persons apart by
// idAsig or numeAsig.
QByteArray persoana(const char *id, const char *nume, const QByteArray &continut)
{
    return QByteArray("<asigurat cnpAsig=\"1800101221144\" idAsig=\"") + id + "\" numeAsig=\"" + nume +
           "\" prenAsig=\"ION\" dataAng=\"01.02.2010\" casaSn=\"CJ\" asigCI=\"1\" asigSO=\"1\">" + continut + "</asigurat>";
}

// Lays the report out, exports it and returns the text read back from the PDF. prepare() runs in
// here, so a caller fills the sheet or sets its captions beforehand. The folder is shared by all
// calls until the program ends, so each call needs its own name to keep its file.
QString pdf(zv::report::Report &r, const QString &name)
{
    static QTemporaryDir dir;
    r.prepare();
    const QString file = dir.filePath(name + QStringLiteral(".pdf"));
    EXPECT_EQ(zv::report::exportPdf(r, file), zv::report::ExportResult::Success);
    const QString root = qEnvironmentVariable("ZOVIRAV_TEST_OUTPUT");
    if (!root.isEmpty()) {
        QDir(root).mkpath(QStringLiteral("Anexa12"));
        // QFile::copy does not overwrite, so the copy of an earlier test run has to go first or
        // the folder would keep showing old sheets.
        QFile::remove(QDir(root).filePath(QStringLiteral("Anexa12/") + name + QStringLiteral(".pdf")));
        QFile::copy(file, QDir(root).filePath(QStringLiteral("Anexa12/") + name + QStringLiteral(".pdf")));
    }
    return zv::test::pdfText(file);
}

} // namespace

TEST(Anexa12, TheTablesKeepThePartsColumns)
{
    EXPECT_EQ(coloaneAsigurata().size(), 12 + 15 + 9);
    EXPECT_EQ(coloaneAsiguratb().size(), 21 + 51);
    EXPECT_EQ(coloaneAsiguratb().first(), "idasig");
    // The 21 columns about the person take positions 0 to 20, so position 21 is the first of the
    // 51 section columns.
    EXPECT_EQ(coloaneAsiguratb()[21], "b1_1");
    EXPECT_EQ(coloaneAsiguratb().last(), "b2_7");
    EXPECT_EQ(coloaneAsiguratc().size(), 12 + 9 + 14);
    EXPECT_EQ(coloaneAsiguratd().size(), 22);
}

TEST(Anexa12, EachPersonGoesToTheTableOfItsSection)
{
    // Four persons cover the choices: 1 has both A and C, 2 has A and a spouse, 3 has B with four
    // co-insured and two certificates, and 4 has no section at all. The last element is not an
    // insured person and must add no row.
    const Document doc = declaratie(
        persoana("1", "CEZAR", "<asiguratA A_1=\"1\"/><asiguratC C_1=\"17\" C_2=\"5\"/><asiguratD D_1=\"X\"/>") +
        persoana("2", "AUREL", "<coAsigurati tip=\"S\" cnp=\"2\" nume=\"SOT\" prenume=\"S\"/><asiguratA A_1=\"3\" A_20=\"900\"/>"
                               "<asiguratD D_1=\"X\"/>") +
        persoana("3", "BOGDAN",
                 "<coAsigurati tip=\"P\" cnp=\"11\" nume=\"P1\"/><coAsigurati tip=\"P\" cnp=\"12\" nume=\"P2\"/>"
                 "<coAsigurati tip=\"s\" cnp=\"13\" nume=\"P3\"/><coAsigurati tip=\"S\" cnp=\"14\"/>"
                 "<asiguratB1 B1_4=\"8\" B1_1=\"1\"><asiguratB11 B11_1=\"M\"/></asiguratB1><asiguratB1 B1_4=\"4\"/>"
                 "<asiguratB3 B3_1=\"2\"/><asiguratD D_1=\"CM\" D_2=\"1\"/><asiguratD D_1=\"CM\" D_2=\"2\"/>") +
        persoana("4", "GOL", "<coAsigurati tip=\"S\" cnp=\"21\"/><coAsigurati tip=\"P\" cnp=\"22\"/><coAsigurati tip=\"P\" cnp=\"23\"/>") +
        "<altceva/>");
    const TabeleAnexa12 t = citesteAnexa12(doc.root());
    // C before A, and no certificates but those of section B persons
    ASSERT_EQ(t.c.size(), 1u);
    // Person 1 lands in the C table alone; the A_1 value is dropped, not carried into the C row.
    EXPECT_EQ(t.c[0].value("numeasig"), "CEZAR");
    EXPECT_EQ(t.c[0].value("c_1"), "17");
    EXPECT_FALSE(t.c[0].contains("a_1"));
    ASSERT_EQ(t.a.size(), 1u);
    EXPECT_EQ(t.a[0].value("a_20"), "900");
    EXPECT_EQ(t.a[0].value("sot_nume"), "SOT");
    ASSERT_EQ(t.b.size(), 2u);
    const RandAsigurat &b = t.b[0];
    EXPECT_EQ(b.value("idasig"), "3");
    // Both B1 elements write into the same row, B1_4 going from 8 to 4, while an attribute missing
    // from the second leaves the earlier value alone.
    EXPECT_EQ(b.value("b1_4"), "4");    // the second B1 wins
    EXPECT_EQ(b.value("b1_1"), "1");    // kept from the first
    EXPECT_EQ(b.value("b11_1"), "M");   // B11 under the first B1 only
    EXPECT_EQ(b.value("b3_1"), "2");
    EXPECT_EQ(b.value("b2_7"), "0");    // a section column without its attribute
    EXPECT_EQ(b.value("parinte1_cnp"), "11");
    EXPECT_EQ(b.value("parinte2_cnp"), "13"); // lower-case "s" is a parent; the fourth is not read
    EXPECT_FALSE(b.contains("sot_cnp"));
    // A column about the person whose attribute is missing stays out of the row, unlike b2_7
    // above, which is filled with 0.
    EXPECT_FALSE(b.contains("numeant"));
    // spouse, parent, parent
    EXPECT_EQ(t.b[1].value("sot_cnp"), "21");
    // Person 4 has no A, B or C section and still gets a row in the B table, the second one there.
    EXPECT_EQ(t.b[1].value("parinte1_cnp"), "22");
    EXPECT_EQ(t.b[1].value("parinte2_cnp"), "23");
    // The file holds four certificates, one each for persons 1 and 2 and two for person 3; just
    // the last two are kept, in file order.
    ASSERT_EQ(t.d.size(), 2u);
    for (const RandAsigurat &d : t.d)
        EXPECT_EQ(d.value("idasig"), "3");
    EXPECT_EQ(t.d[1].value("d_2"), "2");
    // a file without insured persons gives empty tables
    const TabeleAnexa12 gol = citesteAnexa12(declaratie("").root());
    EXPECT_TRUE(gol.a.empty() && gol.b.empty() && gol.c.empty() && gol.d.empty());
}

TEST(Anexa12, CodedValuesAsWords)
{
    // The column picks the word list, so the same code reads differently in a_1 and b1_1. Spaces
    // around a code are ignored, and an empty value takes a default that depends on the column: 2
    // for asigso, 1 for b1_2. A code outside its list, such as 21 in c_1, and a column without a
    // list, such as a_20, come back unchanged.
    const struct {
        const char *coloana, *valoare, *text;
    } cazuri[] = {
        {"asigci", "1", "1-asigurat"},        {"asigso", "", "2-neasigurat"},          {"asigci", "2", "2-neasigurat"},
        {"a_1", " 3 ", "3-Alte categorii de pers."}, {"b1_1", "19", "19-Consilieri locali"}, {"a_1", "7", "7"},
        {"a_2", "0", "0 - nu este pensionar"}, {"b1_2", "", "1 - este pensionar"},   {"a_3", "P4", "P4-partial 4 ore"},
        {"b1_3", "N", "N-norma intreaga"},    {"c_1", "18", "18-Pers. care realizeaza ven.prof. din contracte/conventii"},
        {"c_1", "21", "21"},                  {"a_20", "900", "900"},
    };
    for (const auto &c : cazuri)
        EXPECT_EQ(textAnexa12(QString::fromLatin1(c.coloana), QString::fromLatin1(c.valoare)), QString::fromLatin1(c.text))
            << c.coloana << " " << c.valoare;
}

TEST(Anexa12, TheSheetsOnPaper)
{
    const Document doc = declaratie(persoana("1", "CEZAR", "<asiguratC C_1=\"17\" C_19=\"1234\"/>") +
                                    persoana("2", "CORNEL", "<asiguratC C_1=\"22\"/>") +
                                    persoana("3", "AUREL", "<asiguratA A_1=\"1\" A_2=\"0\" A_3=\"P4\" A_20=\"900\" A_5=\"555\"/>"));
    const TabeleAnexa12 t = citesteAnexa12(doc.root());
    // The flag picks the sheet: true prints section A rows, false section C rows, so it has to
    // match the table handed to umple.
    TqPaginaAsigurati a(true), c(false);
    a.umple(t.a);
    QString text = pdf(a, "pagina4");
    EXPECT_TRUE(text.contains("Anexa nr. 1.2 - Asigurat"));
    EXPECT_TRUE(text.contains("AUREL"));
    EXPECT_TRUE(text.contains("P4-partial 4 ore"));
    EXPECT_TRUE(text.contains("0 - nu este pensionar"));
    // The label and its value must stand next to each other, which ties 555 to the A_5 row; \s+
    // allows for whatever spacing the text reader puts between them.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("15\\. Baza de calcul pentru plata fondului de garantare\\s+555"))));
    c.umple(t.c);
    text = pdf(c, "pagina7");
    // One page a person: CEZAR with code 17, then CORNEL with code 22.
    EXPECT_EQ(c.pageCount(), 2);
    // pdftotext ends a page with a form feed, so the pieces are the pages in order.
    const QStringList pages = text.split(QLatin1Char('\f'));
    EXPECT_TRUE(pages[0].contains("17-Pers. care realizeaza ven.prof. din drepturi de autor"));
    EXPECT_TRUE(pages[0].contains("1234"));
    // a code outside the table prints as it is, not the previous person's words
    EXPECT_TRUE(pages[1].contains(QRegularExpression(QStringLiteral("1\\. Tip asigurat alte entitati asimilate\\s+22\\b"))));
    EXPECT_FALSE(pages[1].contains("17-Pers."));
    // an empty table: the title and an empty sheet
    c.umple({});
    EXPECT_TRUE(pdf(c, "pagina7-goala").contains("DECLARATE PRIVIND OBLIGATIILE"));

    // This sheet gets its captions by hand, with no table behind it. The raw codes 1 and P2 turn
    // into words while printing.
    TqPagina5 b;
    b.label("numeasig")->setCaption("BOGDAN");
    b.label("asigci")->setCaption("1");
    b.label("b1_3")->setCaption("P2");
    b.label("b1_10")->setCaption("1500");
    text = pdf(b, "pagina5");
    EXPECT_TRUE(text.contains("BOGDAN"));
    EXPECT_TRUE(text.contains("1-asigurat"));
    EXPECT_TRUE(text.contains("P2-partial 2 ore"));
    EXPECT_TRUE(text.contains("B.1.1. Scutiri de plata"));
    EXPECT_EQ(b.label("b1_3")->caption(), "P2"); // the raw text is back for the next person
}
