/*
 * Checks the monthly ITM declaration from its data to its line in the text file. declaratie()
 * supplies one valid declaration, and kGolden is the exact 47-field record inregistrareItm must
 * make of it. The checker tests damage that record through withField and compare the message
 * returned by verificaInregistrareItm, while the file tests pass built records to
 * salveazaInregistrareItm and read the bytes back. A change to the field order or to the sample
 * data therefore has to be carried into kGolden and into the field numbers used throughout.
 */
#include <itm/decitm.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace zv::declarations;
using zv::rtl::Decimal;

namespace {

// Returns a fresh valid declaration, so that a test can spoil one member without affecting
// another. The blanks around cui, sector and comac are deliberate: the golden record shows them
// trimmed, as 18547290, 3 and 100.
ItmDeclaratie declaratie()
{
    ItmDeclaratie d;
    d.luna = 3;
    d.anul = 2011;
    ItmFirma &f = d.firma;
    f.cui = QStringLiteral(" 18547290 ");
    f.prefix = 1;
    f.numefirma = QStringLiteral("ALFA");
    f.sufix = 1;
    f.codJudet = QStringLiteral("40");
    f.localitate = QStringLiteral("BUCURESTI");
    f.sector = QStringLiteral(" 3");
    f.strada = QStringLiteral("LIBERTATII");
    f.nr = QStringLiteral("12");
    f.bloc = QStringLiteral("B1");
    f.scara = QStringLiteral("A");
    f.apartament = QStringLiteral("4");
    f.codpostal = QStringLiteral("030167");
    f.telefon = QStringLiteral("0212223344");
    f.email = QStringLiteral("a@b.ro");
    f.banca = QStringLiteral("BCR");
    f.cont = QStringLiteral("RO49AAAA1B31007593840000");
    d.nrsalariati = QStringLiteral("10");
    d.fondlunsal = QStringLiteral("15000");
    d.comdat = QStringLiteral("113");
    d.comac = QStringLiteral(" 100 ");
    d.nrep = QStringLiteral("POP");
    d.prep = QStringLiteral("ION");
    d.frep = QStringLiteral("ADMINISTRATOR");
    return d;
}

// Text fields are quoted and numeric ones are bare, and the month is padded to two digits. The
// pieces hold 16, 20 and 11 fields; the first two must keep their trailing comma, or two fields
// would run together and the count would fall below 47.
const char *kGolden =
    R"("03","2011",18547290,1,"ALFA",1,"40","BUCURESTI",3,"LIBERTATII","12","B1","A","4","030167","0212223344",)"
    R"("a@b.ro","BCR","RO49AAAA1B31007593840000",0,0,10,15000,113,100,0,0,"POP","ION","ADMINISTRATOR",0,0," ",""," ",0,)"
    R"(" "," "," "," "," "," "," "," ",0,0,0)";

/// The record with field `n` (1 to 47) replaced by `text` as written.
QString withField(QString record, int n, const QString &text)
{
    // The split ignores quotes, so the incoming record must have no comma inside a value. The
    // replacement may contain one, as the street case below does, because it is put in after the
    // split.
    QStringList f = record.split(QLatin1Char(','));
    f[n - 1] = text;
    return f.join(QLatin1Char(','));
}

TEST(ItmRecord, IsWrittenInTheInspectoratesFormat)
{
    EXPECT_EQ(inregistrareItm(declaratie()), QString::fromLatin1(kGolden));
    ItmDeclaratie d = declaratie();
    d.rectificativa = true;
    d.procent = Decimal::fromString(u"0.25");
    const QStringList f = inregistrareItm(d).split(QLatin1Char(','));
    ASSERT_EQ(f.size(), 47);
    // Indexes are one less than the field numbers: 19 is field 20, the correction mark, and 20 is
    // field 21, which is 1 for the rate 0.25 and 0 for 0.75.
    EXPECT_EQ(f[19], "1");
    EXPECT_EQ(f[20], "1");
    d.procent = Decimal::fromString(u"0.7500");  // the same rate with another scale
    EXPECT_EQ(inregistrareItm(d).split(QLatin1Char(','))[20], "0");
}

TEST(ItmRecord, AnEditBoxOrSectorThatIsNoNumberStopsIt)
{
    // Each change starts from a new declaration, so one bad value cannot hide behind another. An
    // empty employee count is refused here, unlike the empty sector in the next test.
    for (auto set : std::initializer_list<void (*)(ItmDeclaratie &)>{
             [](ItmDeclaratie &d) { d.nrsalariati.clear(); }, [](ItmDeclaratie &d) { d.comac = "12a"; },
             [](ItmDeclaratie &d) { d.firma.sector = "x"; }}) {
        ItmDeclaratie d = declaratie();
        set(d);
        EXPECT_THROW(inregistrareItm(d), std::invalid_argument);
    }
}

TEST(ItmRecord, AnEmptySectorIsSectorZero)
{
    for (const char *sector : {"", "  "}) {
        ItmDeclaratie d = declaratie();
        d.firma.sector = QString::fromLatin1(sector);
        const QStringList f = inregistrareItm(d).split(QLatin1Char(','));
        ASSERT_EQ(f.size(), 47);
        EXPECT_EQ(f[8], "0") << sector;
        // The zero must also get past the checker, so that writer and checker agree on a blank
        // sector.
        EXPECT_TRUE(verificaInregistrareItm(inregistrareItm(d)).ok()) << sector;
    }
}

// The rate is a percentage and the result is rounded to whole lei: 15000 at 0.75 gives 112.5 and
// so 113, while 14999 gives 112.4925 and so 112. A fund of 50 gives 0.375, which would round to 0
// but is raised to 1. The minimum does not apply when the fund or the rate is zero.
TEST(ItmCommission, RoundsUpToOneLeuOnAFund)
{
    const Decimal rate = Decimal::fromString(u"0.75");
    const struct {
        std::int64_t fund;
        Decimal rate;
        std::int64_t commission;
    } cases[] = {
        {100, rate, 1}, {0, rate, 0}, {50, rate, 1}, {15000, rate, 113}, {14999, rate, 112},
        {50, Decimal(0), 0}, {200, Decimal::fromString(u"0.25"), 1}, {1000000, rate, 7500},
    };
    for (const auto &c : cases)
        EXPECT_EQ(comisionItm(c.fund, c.rate), c.commission) << c.fund;
}

TEST(ItmCheck, AcceptsTheRecordAndKeepsItsFields)
{
    const VerificareItm v = verificaInregistrareItm(QString::fromLatin1(kGolden));
    ASSERT_TRUE(v.ok()) << v.mesaj.toStdString();
    ASSERT_EQ(v.campuri.size(), 47);
    EXPECT_EQ(v.campuri[0], "03");
    // The checker returns values without their quotes, so quoted and bare fields look alike here;
    // an empty quoted field comes back as an empty string.
    EXPECT_EQ(v.campuri[2], "18547290");
    EXPECT_EQ(v.campuri[4], "ALFA");
    EXPECT_EQ(v.campuri[33], "");
    EXPECT_EQ(v.campuri[46], "0");
}

TEST(ItmCheck, RefusesTheFirstFieldInError)
{
    const QString golden = QString::fromLatin1(kGolden);
    const QString structure = "Structura fisier incorecta";
    // An empty message means that the record is accepted. Several cases come in pairs on either
    // side of a limit: 50 characters pass and 51 fail for the name, with the quotes not counted,
    // and 13 digits pass and 14 fail for the fiscal code. Messages are compared letter for letter,
    // so their spelling has to match the checker's.
    const struct {
        int field;
        QString text;
        QString message;
    } cases[] = {
        {5, '"' + QString(50, 'A') + '"', {}},
        {5, '"' + QString(51, 'A') + '"', "Campul 'denumire' este pea mare"},
        {10, "\"STR. MARE, NR 3\"", structure},
        {7, "\"41\"", {}},
        {7, "\"47\"", {}},
        {7, "\"42\"", "Campul 'codJudet' este incorect"},
        {7, "\"48\"", "Campul 'codJudet' este incorect"},
        {7, "\"4\"", "Campul 'codJudet' este incorect"},
        {1, "\"3\"", "Campul 'luna' este incorect"},
        {1, "\"0a\"", "Campul 'luna' este incorect"},
        {2, "\"11\"", "Campul 'anul' este incorect"},
        {3, "1234567890123", {}},
        {3, "12345678901234", "Campul 'cui' este incorect"},
        {22, "", "Campul 'nrsalariati' este incorect"},
        {22, "123456", "Campul 'nrsalariati' este incorect"},
        {23, "15O0O", structure},  // a letter beside a comma breaks the structure first
        {24, "1-3", {}},
        {20, "2", "Campul 'rectificativa' este incorect"},
        {15, "\"12345678901\"", "Campul 'codpsotal' este prea mare"},
        {30, '"' + QString(21, 'F') + '"', "Campul 'frep' este prea mare"},
        {47, "12345", "Campul 'lan' este prea mare"},
    };
    for (const auto &c : cases) {
        const VerificareItm v = verificaInregistrareItm(withField(golden, c.field, c.text));
        EXPECT_EQ(v.mesaj, c.message) << c.field << " " << c.text.toStdString();
        // A refused record yields no fields at all, not those read before the error.
        EXPECT_EQ(v.campuri.size(), c.message.isEmpty() ? 47 : 0) << c.field;
    }
    // a letter inside a numeric field, away from the commas
    EXPECT_EQ(verificaInregistrareItm(withField(golden, 23, "1O0")).mesaj, "Campul 'fondlunsal' este incorect");
    // One field too many makes 48, and keeping sections 0 to 44 leaves 45; both get the message
    // about the count. The 600 blanks after them leave the count at 47 and get the other structure
    // message.
    EXPECT_EQ(verificaInregistrareItm(golden + ",0").mesaj, "Structura fisierului este incorecta");
    EXPECT_EQ(verificaInregistrareItm(golden.section(',', 0, 44)).mesaj, "Structura fisierului este incorecta");
    EXPECT_EQ(verificaInregistrareItm(golden + QString(600, ' ')).mesaj, structure);
}

TEST(ItmCheck, TheLiquidatorIsCheckedOnlyInBankruptcy)
{
    // Field 31 is the bankruptcy mark, 32 the liquidator's code and 34 the county. With the mark
    // at 0, a code of 123 and an empty county pass. With it at 1, changing just the last digit of
    // a good code, 18547290 to 18547291, is enough for refusal, and the 13-digit code is held to
    // the same rule.
    const QString golden = QString::fromLatin1(kGolden);
    const struct {
        QString faliment, cui, judet, message;
    } cases[] = {
        {"0", "123", "\"\"", {}},
        {"1", "18547290", "\"40\"", {}},
        {"1", "1800101221144", "\"40\"", {}},
        {"1", "18547291", "\"40\"", "Campul 'cui lic.' este incorect"},
        {"1", "1800101221145", "\"40\"", "Campul 'cui lic.' este incorect"},
        {"1", "1234567890", "\"40\"", "Campul 'cui lic.' este incorect"},
        {"1", "18547290", "\"45\"", "Campul 'codjudetlic' este incorect"},
    };
    for (const auto &c : cases) {
        QString r = withField(withField(withField(golden, 31, c.faliment), 32, c.cui), 34, c.judet);
        EXPECT_EQ(verificaInregistrareItm(r).mesaj, c.message) << c.cui.toStdString();
    }
}

class ItmFile : public ::testing::Test {
protected:
    // A file that cannot be opened fails the test but does not stop it; the caller then goes on
    // with empty bytes.
    QByteArray read(const QString &name)
    {
        QFile f(QDir(dir.path()).filePath(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        return f.readAll();
    }
    // Each test gets its own empty directory, removed with the fixture, so no lines carry over
    // between tests.
    QTemporaryDir dir;
};

TEST_F(ItmFile, ReplacesTheSameEmployersLineAndAddsOthers)
{
    EXPECT_EQ(fisierItm(2011, 3), "IM201103.txt");
    ItmDeclaratie a = declaratie();
    salveazaInregistrareItm(dir.path(), 2011, 3, inregistrareItm(a));
    ItmDeclaratie b = declaratie();
    b.firma.cui = QStringLiteral("12345674");
    b.firma.numefirma = QStringLiteral("BETA");
    salveazaInregistrareItm(dir.path(), 2011, 3, inregistrareItm(b));
    // The fiscal code and month stay the same while the amount changes, so this save must replace
    // the first line where it stands, ahead of BETA, rather than add a third. The changed pair
    // reads ",113,113," instead of ",113,100,".
    a.comac = QStringLiteral("113");
    salveazaInregistrareItm(dir.path(), 2011, 3, inregistrareItm(a));
    const QByteArray text = read("IM201103.txt");
    const QList<QByteArray> lines = text.split('\n');
    ASSERT_EQ(lines.size(), 3) << text.toStdString();  // two lines, each ended by CR LF
    EXPECT_TRUE(lines[0].endsWith('\r'));
    EXPECT_TRUE(lines[0].contains(",113,113,"));
    EXPECT_TRUE(lines[1].contains("\"BETA\""));
    EXPECT_TRUE(lines[2].isEmpty());

    // an earlier month goes to its own file and matches on its own month
    ItmDeclaratie earlier = declaratie();
    earlier.luna = 2;
    salveazaInregistrareItm(dir.path(), 2011, 2, inregistrareItm(earlier));
    earlier.comac = QStringLiteral("7");
    salveazaInregistrareItm(dir.path(), 2011, 2, inregistrareItm(earlier));
    EXPECT_EQ(read("IM201102.txt").count('\n'), 1);
    EXPECT_TRUE(read("IM201102.txt").startsWith("\"02\",\"2011\",18547290,"));
    // Saving February twice must leave the March file byte for byte as it was.
    EXPECT_EQ(read("IM201103.txt"), text);
}

TEST_F(ItmFile, WritesRomanianLettersInWindows1250)
{
    ItmDeclaratie d = declaratie();
    d.firma.localitate = QString::fromUtf8("Târgu Mureș Ţ ă");
    salveazaInregistrareItm(dir.path(), 2011, 3, inregistrareItm(d));
    const QByteArray text = read("IM201103.txt");
    // The code page has no s with a comma below, so ș is written as the cedilla letter, byte BA.
    // In the literal, the characters after the hex escapes are not hex digits, which is what ends
    // each escape.
    EXPECT_TRUE(text.contains(QByteArray("\"T\xE2rgu Mure\xBA \xDE \xE3\""))) << text.toStdString();
}

TEST_F(ItmFile, AFileThatCannotBeWrittenIsKeptAsItWas)
{
    salveazaInregistrareItm(dir.path(), 2011, 3, inregistrareItm(declaratie()));
    const QByteArray before = read("IM201103.txt");
    ItmDeclaratie d = declaratie();
    // A different employer would be added as a new line, so a partly done save would show up in
    // the byte comparison below.
    d.firma.cui = QStringLiteral("12345674");
    d.firma.numefirma = QString::fromUtf8("日本");  // no such letters in the code page
    EXPECT_THROW(salveazaInregistrareItm(dir.path(), 2011, 3, inregistrareItm(d)), std::runtime_error);
    EXPECT_EQ(read("IM201103.txt"), before);
    // The target directory has to exist beforehand: saving reports the missing one with an
    // exception.
    EXPECT_THROW(salveazaInregistrareItm(dir.filePath("missing"), 2011, 3, inregistrareItm(declaratie())), std::runtime_error);
}

TEST(ItmLegalForms, ByTheRecordsValues)
{
    // The blanks belong to the returned text: a prefix ends with one and a suffix starts with one,
    // so both can be joined directly to the name, as in "ALFA" followed by " S.R.L.". Value 0
    // gives a single blank, while prefix 14 and suffix 6 give nothing.
    EXPECT_EQ(prefixItm(0), " ");
    EXPECT_EQ(prefixItm(7), "Asociatie Locatari ");
    EXPECT_EQ(prefixItm(14), "");
    EXPECT_EQ(sufixItm(1), " S.R.L.");
    EXPECT_EQ(sufixItm(6), "");
}

} // namespace
