// The tax sheets' reports rendered to PDF and read back with pdftotext: the printed form 210 with
// its items, amounts and form code, the borderou's lines and totals, the tax by month with its
// title, section sums and total, and the checks' findings.
#include <outsidereaders.h>
#include <print/tqrborderoufisefiscale.h>
#include <print/tqrlistarefisafiscala.h>
#include <print/tqrverificari.h>

#include <exporter.h>

#include <gtest/gtest.h>

#include <QFont>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace zv::taxsheets;
using zv::rtl::Decimal;

namespace {

// Fixture for reports filled from hand-built structs, with no database behind them. Each test
// calls the report's umple, passes the report to text and searches the returned string, so what is
// checked is what a reader finds in the finished PDF, not the report's inner state.
class RapoarteFiseFiscale : public ::testing::Test {
protected:
    // A fatal assertion here keeps the test body from running, so no report is written to a
    // directory that could not be created.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    /// The report prepared, written as PDF and read back by pdftotext -layout, pages joined.
    QString text(zv::report::Report &r, const QString &name)
    {
        r.prepare();
        const QString path = dir.filePath(name + QStringLiteral(".pdf"));
        // EXPECT rather than ASSERT, because gtest's fatal assertions need a function returning
        // void. A failed export is recorded and the reading still goes ahead.
        EXPECT_EQ(zv::report::exportPdf(r, path), zv::report::ExportResult::Success);
        return zv::test::pdfText(path);
    }

    /// The line of `page` that holds `word`; empty when none does.
    static QString line(const QString &page, const QString &word)
    {
        // The first matching line wins and the match is case-sensitive, so `word` must not occur
        // higher up in the text. simplified() shrinks the padding of -layout to single spaces:
        // expected lines state the order of the cells, not their position.
        for (const QString &l : page.split(QLatin1Char('\n')))
            if (l.contains(word))
                return l.simplified();
        // An empty string fails the EXPECT_EQ of the callers, so a missing line needs no check of
        // its own.
        return {};
    }

    static FirmaFisa firma()
    {
        FirmaFisa f;
        f.cui = QStringLiteral("1234567");
        f.numefirma = QStringLiteral("ALFA PROD SRL");
        f.judet = QStringLiteral("Iasi");
        f.localitate = QStringLiteral("Iasi");
        f.strada = QStringLiteral("Lunga");
        f.nr = QStringLiteral("3");
        f.telefon = QStringLiteral("0232111222");
        f.anul = 2012;
        return f;
    }

    // Made anew for each test and deleted with its files, so PDF names need to differ only within
    // one test.
    QTemporaryDir dir;
};

TEST_F(RapoarteFiseFiscale, FormaTiparitaPoartaDateleFiseiSiCodulFormularului)
{
    FisaFiscala f;
    f.tip = 1;
    f.cod = QStringLiteral("1800101223344");
    f.denumire = QStringLiteral("POPESCU ION");
    f.adresa = QStringLiteral("Jud. Iasi Loc. Iasi Str. Scurta Nr. 5");
    f.dataAngaj = QDate(2010, 3, 1);
    f.intretinuti.push_back({QStringLiteral("2050505223311"), {}});
    // The dependent is added with no months set, then marked for all of them.
    f.intretinuti[0].luni.fill(true);
    f.luni[0] = std::array<qint64, 5>{2000, 450, 0, 1150, 184};
    f.luni[1] = std::array<qint64, 5>{2100, 430, 0, 1240, 198};
    // Set by hand, column by column, to agree with the two months: 2000 + 2100 = 4100, 450 + 430 =
    // 880, 1150 + 1240 = 2390, 184 + 198 = 382.
    f.total = {4100, 880, 0, 2390, 382};

    TqrListareFisaFiscala r;
    r.umple(f, firma(), 2012, false, SemnatarFise{QStringLiteral("IONESCU"), QStringLiteral("MARIA"), QStringLiteral("Economist")});
    const QString t = text(r, QStringLiteral("fisa"));

    for (const char *item : {"FISA FISCALA", "privind impozitul pe veniturile din salarii pentru anul:",
                             "I. Date de identificare angajator", "II. Date de identificare angajat",
                             "III. Date privind perioada angajarii", "Cod 14 13.01.13/1"})
        EXPECT_TRUE(t.contains(QString::fromLatin1(item))) << item;
    for (const char *value : {"2012", "1234567", "ALFA PROD SRL", "1800101223344", "POPESCU ION", "2050505223311",
                              "IONESCU MARIA", "Economist"})
        EXPECT_TRUE(t.contains(QString::fromLatin1(value))) << value;
    // Every amount of a month and of the total, as the sheet holds it.
    for (const char *amount : {"2000", "450", "1150", "184", "2100", "430", "1240", "198", "4100", "880", "2390", "382"})
        EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(QLatin1String(amount))))) << amount;
}

TEST_F(RapoarteFiseFiscale, BorderoulAreUnRandPeFisaSiTotalurilePeFeluri)
{
    Borderou b;
    b.randuri.push_back({1, QStringLiteral("ALBU ANA"), true, QStringLiteral("2800101223344"), Decimal::fromString(QStringLiteral("1234")), false});
    b.randuri.push_back({2, QStringLiteral("BRATU DAN"), false, QStringLiteral("1790202223344"), Decimal::fromString(QStringLiteral("567")), true});
    // No tax at all, as opposed to zero: the expected line ends after the X, with no amount.
    b.randuri.push_back({3, QStringLiteral("CHIRU EMIL"), true, QStringLiteral("1810303223344"), std::nullopt, false});
    // The counts and sums by kind are handed over ready-made and must match the rows above: CHIRU
    // EMIL counts among the 2 although he has no tax.
    b.nrAre = 2;
    b.nrAfara = 1;
    b.impozitAre = 1234;
    b.impozitAfara = 567;

    TqrBorderouFiseFiscale r;
    r.umple(b, firma(), QStringLiteral("POP ELENA"), std::nullopt);
    const QString t = text(r, QStringLiteral("borderou"));

    EXPECT_TRUE(t.contains(QStringLiteral("BORDEROU")));
    EXPECT_TRUE(t.contains(QStringLiteral("POP ELENA")));
    EXPECT_EQ(line(t, QStringLiteral("ALBU ANA")), QStringLiteral("1 2800101223344 ALBU ANA X 1234"));
    // The two marks come from the two flags, which are the reverse of ALBU ANA's: hers give a
    // single X. With the spacing collapsed, the line shows how many marks there are, not which
    // columns hold them.
    EXPECT_EQ(line(t, QStringLiteral("BRATU DAN")), QStringLiteral("2 1790202223344 BRATU DAN X X 567"));
    EXPECT_EQ(line(t, QStringLiteral("CHIRU EMIL")), QStringLiteral("3 1810303223344 CHIRU EMIL X"));
    // Count 2, then the sum 1234 with a space between the thousands, unlike the rows and the grand
    // total.
    EXPECT_EQ(line(t, QStringLiteral("[1] la functia de baza")), QStringLiteral("[1] la functia de baza 2 1 234"));
    EXPECT_EQ(line(t, QStringLiteral("[2] in afara functiei de baza")), QStringLiteral("[2] in afara functiei de baza 1 567"));
    // Neither figure is a field set above; they follow from both kinds: 2 + 1 = 3 sheets and 1234
    // + 567 = 1801.
    EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("\\bTotal\\s+3\\s+1801\\b")))) << qPrintable(t);
}

TEST_F(RapoarteFiseFiscale, ImpozitulPeLuniAreTitlulSumelePeSectiiSiTotalul)
{
    const auto luna = [](qint64 sectie, const char *den, int l, const char *tb, const char *net, const char *baza, const char *imp) {
        return ImpozitLuna{sectie, QString::fromLatin1(den), l, 2012, Decimal::fromString(QString::fromLatin1(tb)),
                           Decimal::fromString(QString::fromLatin1(net)), Decimal::fromString(QString::fromLatin1(baza)),
                           Decimal::fromString(QString::fromLatin1(imp))};
    };
    // Rows of one section stand together. PRODUCTIE has two months, so its sums differ from any
    // row: 3000 + 3100 = 6100 and 304 + 315 = 619. Adding BIROURI gives the company's 11100 and
    // 1147.
    const std::vector<ImpozitLuna> l = {luna(1, "PRODUCTIE", 1, "3000", "2200", "1900", "304"),
                                        luna(1, "PRODUCTIE", 2, "3100", "2270", "1970", "315"),
                                        luna(2, "BIROURI", 1, "5000", "3600", "3300", "528")};
    TqrListaImpozit r;
    r.umple(l, QStringLiteral("ALFA PROD SRL"));
    const QString t = text(r, QStringLiteral("impozit"));

    EXPECT_TRUE(t.contains(QStringLiteral("IMPOZIT PE SALARII")));
    EXPECT_TRUE(t.contains(QStringLiteral("ALFA PROD SRL")));
    EXPECT_TRUE(t.contains(QStringLiteral("PRODUCTIE")));
    EXPECT_TRUE(t.contains(QStringLiteral("BIROURI")));
    // The first section's sums, then the company's total.
    EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("6100\\s+4470\\s+3870\\s+619")))) << qPrintable(t);
    // Works only while no earlier line contains TOTAL in capitals, a section's sum line included,
    // since line() stops at the first match.
    EXPECT_EQ(line(t, QStringLiteral("TOTAL")), QStringLiteral("TOTAL 11100 8070 7170 1147"));
}

TEST_F(RapoarteFiseFiscale, VerificarileListeazaFiecareConstatareSiCnpEronat)
{
    TqrVerificareFise v;
    // The findings are given ready-made; the test covers their listing, not the checks that
    // produce them.
    v.umple({{QStringLiteral("PRODUCTIE"), QStringLiteral("ALBU ANA"), 1}, {QStringLiteral("BIROURI"), QStringLiteral("BRATU DAN"), 3}},
            QStringLiteral("ALFA PROD SRL"));
    const QString t = text(v, QStringLiteral("verificari"));
    EXPECT_TRUE(t.contains(QStringLiteral("ALBU ANA")));
    EXPECT_TRUE(t.contains(QStringLiteral("BRATU DAN")));

    TqrCnp_eronat c;
    c.umple({{QStringLiteral("CHIRU EMIL"), QStringLiteral("1810303223345"), QStringLiteral("PRODUCTIE")}}, QStringLiteral("ALFA PROD SRL"));
    // A second report in the same test, hence its own file name.
    const QString e = text(c, QStringLiteral("cnp"));
    EXPECT_TRUE(e.contains(QStringLiteral("CHIRU EMIL")));
    EXPECT_TRUE(e.contains(QStringLiteral("1810303223345")));
}

} // namespace
