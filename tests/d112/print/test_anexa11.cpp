// Annex 1.1: the saved file's employer values for the labels of the three pages, the secondary
// offices, the pages cleared before each listing, and each page rendered to PDF and read back
// with pdftotext.
#include <outsidereaders.h>
#include <anexa11.h>
#include <qanexa11.h>

#include <exporter.h>
#include <reportitem.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zv::d112;
using zv::rtl::Decimal;

namespace {

// The fragment goes in as it stands, so it must be well-formed. An empty one still parses and
// gives a root with no employer, for which eticheteAnexa11 is expected to throw RunOprit.
Document declaratie(const QByteArray &angajator)
{
    return Document::parse("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<declaratieUnica "
                           "xmlns=\"mfp:anaf:dgti:declaratie_unica:declaratie:v1\" luna_r=\"3\" an_r=\"2011\">" +
                           angajator + "</declaratieUnica>");
}

// Feeds all three pages; the four angajatorC5 entries differ in C5_subv, so accepted and ignored
// codes meet in one listing. Two tests load this text, so a changed value means changed
// expectations in both.
const QByteArray plin =
    "<angajator cif=\"123456\" rgCom=\"J12/34/2010\" caen=\"6201\" casaAng=\"CJ\" tRisc=\"0.15\" dat=\"1\" "
    "adrSoc=\"Cluj-Napoca, Str. Florilor\" mailFisc=\"a@b.ro\" totalPlata_A=\"700\">"
    "<angajatorB B_cnp=\"3\" B_sanatate=\"2\" B_pensie=\"1\" B_brutSalarii=\"5000\"/>"
    "<angajatorC1 C1_11=\"4000\" C1_T1=\"4000\" C1_T3=\"632\" C1_7=\"9\"/>"
    "<angajatorC2 C2_11=\"1\" C2_51=\"2\" C2_130=\"300\"/>"
    "<angajatorC3 C3_11=\"1\" C3_aj_suma=\"900\"/><angajatorC4 C4_scutitaSo=\"4\"/>"
    "<angajatorC5 C5_subv=\"1\" C5_recuperat=\"500\" C5_restituit=\"0\"/>"
    "<angajatorC5 C5_subv=\"0\" C5_recuperat=\"1\" C5_restituit=\"1\"/>"
    "<angajatorC5 C5_subv=\"11\" C5_recuperat=\"1\" C5_restituit=\"1\"/>"
    "<angajatorC5 C5_subv=\"7\" C5_recuperat=\"120\" C5_restituit=\"30\"/>"
    "<angajatorC6 C6_baza=\"3000\" C6_ct=\"15\"/><angajatorC7 C7_baza=\"3000\" C7_ct=\"8\"/>"
    "<angajatorE1 E1_venit=\"1000\" E1_baza=\"0\" E1_ct=\"0\"/><angajatorF1 F1_suma=\"433\"/></angajator>";

QString pdfText(zv::report::Report &r, const QString &pdf)
{
    r.prepare();
    // An extra copy is kept only when the variable is set. The old file of that name is removed
    // first, so a copy from an earlier run can't pass for the new one; the assertion and the text
    // use the caller's own path.
    if (const QString root = qEnvironmentVariable("ZOVIRAV_TEST_OUTPUT"); !root.isEmpty()) {
        QDir(root).mkpath(QStringLiteral("Anexa11"));
        QFile::remove(QDir(root).filePath(QStringLiteral("Anexa11/") + QFileInfo(pdf).fileName()));
        zv::report::exportPdf(r, QDir(root).filePath(QStringLiteral("Anexa11/") + QFileInfo(pdf).fileName()));
    }
    EXPECT_EQ(zv::report::exportPdf(r, pdf), zv::report::ExportResult::Success);
    return zv::test::pdfText(pdf);
}

} // namespace

TEST(Anexa11, LabelsOfTheEmployerElements)
{
    const Document d = declaratie(plin);
    const Anexa11 a = eticheteAnexa11(d.root());
    EXPECT_EQ(a.pagina1.value(1), "J12/34/2010");
    EXPECT_EQ(a.pagina1.value(5), "0.15");
    EXPECT_EQ(a.pagina1.value(6), "a@b.ro");
    EXPECT_EQ(a.pagina1.value(8), "D");
    EXPECT_FALSE(a.pagina1.contains(4)); // no telephone
    EXPECT_EQ(a.pagina1.value(12), "5000");
    EXPECT_EQ(a.pagina1.value(13), "4000");
    EXPECT_EQ(a.pagina1.value(25), "632");
    EXPECT_EQ(a.pagina1.value(28), "9");
    EXPECT_FALSE(a.pagina1.contains(27));
    EXPECT_EQ(a.pagina1.value(34), "2"); // C2_51
    EXPECT_EQ(a.pagina1.value(59), "300");
    // subsidies by their code, codes 0 and 11 ignored
    QMap<int, QString> c5;
    // Only the labels present are collected, so an unexpected one between 22 and 41 fails the
    // comparison too. Code 1 lands on 21 + 1 = 22 and 31 + 1 = 32, code 7 on 28 and 38. By the
    // same sums code 11 would hit 32 and 42 and code 0 would hit 21, so the checks of those labels
    // also show that ignored codes overwrite nothing.
    for (int i = 22; i <= 41; ++i)
        if (a.pagina2.contains(i))
            c5.insert(i, a.pagina2.value(i));
    EXPECT_EQ(c5, (QMap<int, QString>{{22, "500"}, {32, "0"}, {28, "120"}, {38, "30"}}));
    EXPECT_EQ(a.pagina2.value(21), "4");
    EXPECT_EQ(a.pagina2.value(42), "3000");
    EXPECT_EQ(a.pagina2.value(45), "8");
    EXPECT_EQ(a.pagina2.value(50), "1000");
    EXPECT_FALSE(a.pagina2.contains(46)); // no angajatorD
    EXPECT_TRUE(a.f1);
    EXPECT_EQ(a.f1Suma, "433");

    for (const auto &[dat, text] : {std::pair{"0", "N"}, std::pair{"x", "N"}}) {
        const Document e = declaratie(QByteArray("<angajator cif=\"1\" dat=\"") + dat + "\"/>");
        EXPECT_EQ(eticheteAnexa11(e.root()).pagina1.value(8), QString::fromLatin1(text));
    }
    // A missing attribute gives no label at all: without dat, label 8 is absent rather than N.
    const Anexa11 gol = eticheteAnexa11(declaratie("<angajator cif=\"1\"/>").root());
    EXPECT_TRUE(gol.pagina1.isEmpty());
    EXPECT_FALSE(gol.f1);
    EXPECT_THROW(eticheteAnexa11(declaratie("").root()), RunOprit);
}

TEST(Anexa11, SecondaryOfficesAreTheOtherFiscalCodes)
{
    // The head office code matches despite its spaces and drops the first and fourth rows, and the
    // row without a code is left out. The other two come back in input order, one trimmed and the
    // one with quotes unchanged.
    const std::vector<PunctLucruF> p = {{QStringLiteral("123456"), Decimal(100), Decimal(5)},
                                        {QStringLiteral("654321 "), Decimal(40), Decimal(0)},
                                        {std::nullopt, Decimal(9), Decimal(0)},
                                        {QStringLiteral("123456"), Decimal(1), Decimal(0)},
                                        {QStringLiteral("777' or '1'='1"), Decimal(7), Decimal(0)}};
    const auto s = sediiSecundare(p, QStringLiteral(" 123456 "));
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].codfiscal, "654321");
    EXPECT_EQ(s[0].impozit, Decimal(40));
    EXPECT_EQ(s[1].codfiscal, "777' or '1'='1");
    EXPECT_TRUE(sediiSecundare({p[0]}, QStringLiteral("123456")).empty());
}

TEST(Anexa11, PagesClearedBeforeEachListingAndReadBackFromPdf)
{
    // The same page objects serve both listings, since clearing shows only on a page that already
    // held values.
    TqPagina1 p1;
    TqPagina2 p2;
    TqPagina3 p3;
    const Document d = declaratie(plin);
    const Anexa11 a = eticheteAnexa11(d.root());
    p1.umple(a);
    EXPECT_EQ(p1.label(QStringLiteral("l13"))->caption(), "4000");
    // A name the page lacks gives a null pointer, so the result may be dereferenced only for
    // labels known to exist.
    EXPECT_EQ(p1.label(QStringLiteral("l33")), nullptr);
    QTemporaryDir dir;
    const QString t1 = pdfText(p1, dir.filePath("p1.pdf"));
    EXPECT_TRUE(t1.contains("Anexa nr. 1.1 - Angajator")) << t1.toStdString();
    EXPECT_TRUE(t1.contains("J12/34/2010"));
    EXPECT_TRUE(t1.contains("C.2. Indemnizatii sanatate (conform OG 158/2005)"));
    p2.umple(a);
    const QString t2 = pdfText(p2, dir.filePath("p2.pdf"));
    EXPECT_TRUE(t2.contains("C.5. Subventii/ scutiri. reduceri")) << t2.toStdString();
    EXPECT_TRUE(t2.contains("120"));
    p3.umple(a, {{QStringLiteral("654321"), Decimal(40)}, {QStringLiteral("777777"), Decimal(7)}});
    const QString t3 = pdfText(p3, dir.filePath("p3.pdf"));
    EXPECT_TRUE(t3.contains("F.1. - Sediul principal")) << t3.toStdString();
    EXPECT_TRUE(t3.contains("433"));
    EXPECT_TRUE(t3.contains("654321"));
    EXPECT_TRUE(t3.contains("777777"));

    // listing again from a file without C1 and F1: the old values are gone
    const Document fara = declaratie("<angajator cif=\"1\" caen=\"6201\"/>");
    const Anexa11 b = eticheteAnexa11(fara.root());
    p1.umple(b);
    // A label left without a value holds one space, not an empty caption.
    EXPECT_EQ(p1.label(QStringLiteral("l13"))->caption(), " ");
    EXPECT_EQ(p1.label(QStringLiteral("l2"))->caption(), "6201");
    // The secondary office is passed in again yet must not be printed: without angajatorF1 in the
    // file f1 is false, and the offices stay out along with the earlier 433.
    p3.umple(b, {{QStringLiteral("654321"), Decimal(40)}});
    const QString t4 = pdfText(p3, dir.filePath("p4.pdf"));
    EXPECT_FALSE(t4.contains("433"));
    EXPECT_FALSE(t4.contains("654321")) << t4.toStdString();
}
