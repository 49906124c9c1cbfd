// The piece-work results of min.dbf: the bonus rules and the computation of one record as
// tables, then a file written with python3-dbf (several months, a register number in another
// case, an employee the company lacks, one without hours a day) taken into the pay rows.
#include "../../reports/reportsfixture.h"

#include <cifrelegetest.h>
#include <preluaremin.h>

#include <QProcess>
#include <QTemporaryDir>

using namespace zv::imports;
using zv::rtl::Decimal;

namespace {

// Decimals come from text and not from a double, so edge values such as 79.99 and 10.01 are not
// moved by a binary fraction.
Decimal d(const char *t)
{
    return Decimal::fromString(QString::fromLatin1(t));
}

TEST(PieceWork, TheYieldBonus)
{
    // the tiers from September 2010 (the law's figures of the company schema's steps)
    const zv::core::CifreLege cifre = zv::test::cifreLegeDinPasi();
    // The yields stand on both sides of the tier edges, and an edge belongs to its upper tier.
    // From September 2010, with prescolar 0 and a base of 1234: 79.99 gives 0, 80 gives 10 %
    // (123.4 -> 123), 90 gives 20 % (246.8 -> 247) and 100 gives 30 % (370.2 -> 370).
    const struct {
        qlonglong s;
        const char *y;
        int luna, anul;
        const char *prag;
        // The doubling follows the rounding: 10 % of 1234 is 123.4 -> 123, doubled 246. Rounding
        // last would give 247.
        bool dublu;
        // With 1 the upper tiers pay less: at 95 the bonus is 15 % (185.1 -> 185) instead of 20 %,
        // and at 100 it is 20 % instead of 30 %. At 89.99 it is still 10 %.
        int prescolar;
        // Whole units with halves rounded up: 10 % of 1235 is 123.5 -> 124.
        qlonglong bonus;
    } cases[] = {
        {1234, "95", 9, 2010, "0", false, 1, 185},   {1234, "95", 9, 2010, "0", false, 0, 247},
        {1234, "80", 9, 2010, "0", false, 0, 123},   {1234, "79.99", 9, 2010, "0", false, 0, 0},
        {1234, "90", 9, 2010, "0", false, 0, 247},   {1234, "89.99", 9, 2010, "0", false, 1, 123},
        {1234, "100", 9, 2010, "0", false, 0, 370},  {1234, "100", 1, 2011, "0", false, 1, 247},
        {1234, "120", 9, 2010, "150", true, 0, 370}, // from September 2010 the threshold and the double play no part
        // before September 2010: 10 % strictly above the threshold, doubled for bonus_dublu
        {1234, "95", 8, 2010, "10", false, 0, 123},  {1234, "10", 8, 2010, "10", false, 0, 0},
        {1234, "10.01", 8, 2010, "10", true, 0, 246}, {1235, "50", 12, 2009, "10", false, 0, 124},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BonusRandament(cifre, c.s, d(c.y), c.luna, c.anul, d(c.prag), c.dublu, c.prescolar), c.bonus)
            << c.s << " " << c.y << " " << c.luna << "/" << c.anul;
}

TEST(PieceWork, OneRecordsValues)
{
    const zv::core::CifreLege cifre = zv::test::cifreLegeDinPasi();
    // The values are set by position. The last two are whole numbers that end up in valMinAcord
    // (1000) and sumagarda1 (7000), so swapping them would still compile.
    InregistrareMin r{QStringLiteral("7"), d("9200"), d("480"), d("95"), 1000, 7000};
    DateAcord e;
    e.orelucrate = d("168");
    e.orelucrateRegie = d("8");
    e.orepezi = d("8");
    e.salbaza = 2100;
    e.orePrezenta = d("160");
    // 77 differs from both the file's 95 and the computed 100, so the result shows which of the
    // three yields was taken.
    e.randamentAnterior = d("77");
    // the file's yield
    RezultatAcord v = CalculeazaAcord(cifre, r, e, 21, d("0"), 9, 2010, false);
    EXPECT_EQ(v.minPauza, 400);     // (168 - 8) x 20 / 8
    EXPECT_EQ(v.randament, d("95"));
    // A = 480 x 2100 / (8 x 21 x 60) = 100; B = 400 x 2100 / 10080 = 83.3 -> 83; S = 1183; 95: 0.2
    EXPECT_EQ(v.bonus, 237);
    EXPECT_EQ(v.sumagarda1, 7000);
    EXPECT_EQ(v.valMinAcord, 1000);
    // the computed yield: 9200 x 100 / (160 x 57.5) = 100; the bonus still on the file's 95
    v = CalculeazaAcord(cifre, r, e, 21, d("0"), 9, 2010, true);
    EXPECT_EQ(v.randament, d("100"));
    // A bonus on the computed yield of 100 would be 30 % of 1183, 354.9 -> 355, so 237 proves that
    // the file's 95 was used.
    EXPECT_EQ(v.bonus, 237);
    // no attendance hours: the previous yield is kept
    e.orePrezenta.reset();
    EXPECT_EQ(CalculeazaAcord(cifre, r, e, 21, d("0"), 9, 2010, true).randament, d("77"));
}

/// Writes min.dbf with python3-dbf: `fields` its layout, `rows` python tuples.
void writeDbf(const QString &folder, const QString &fields, const QString &rows)
{
    // The rows go into the script as Python source, so the caller supplies the quotes and
    // parentheses. An ASSERT here returns only from this helper: the calling test runs on, with
    // the failure recorded.
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"),
                                        QStringLiteral("import dbf\n"
                                                       "t = dbf.Table('MIN.DBF', '%1', dbf_type='db3', codepage='cp1250')\n"
                                                       "t.open(dbf.READ_WRITE)\n"
                                                       "for r in [%2]:\n"
                                                       "    t.append(r)\n"
                                                       "t.close()\n")
                                            .arg(fields, rows)});
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

// The tuples given to writeDbf must follow this field order, because t.append takes the values by
// position.
const QString kLayout = QStringLiteral("luna N(2,0); anul N(4,0); marca C(10); min_acord N(10,2); min_regie N(10,2);"
                                       " randament N(8,2); valminac N(10,0); min_norm N(10,0)");

// The fixture prepares two employees for September 2010: ANA, whose register number is in small
// letters while the file has capitals, and ZETA, whose hours a day are 0. GoogleTest builds a new
// fixture object for each test, so dir starts empty every time.
class PieceWorkFile : public zv::test::ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        parametri(9, 2010);
        const int s = sectie(QStringLiteral("PRODUCTIE"));
        ana = angajat(s, QStringLiteral("ANA"), 2000, 9, 2010);
        db().exec(QStringLiteral("update personal set marca = 'ab7' where id = $1"), {ana});
        zeta = angajat(s, QStringLiteral("ZETA"), 2000, 9, 2010);
        db().exec(QStringLiteral("update personal set marca = '9', orepezi = 0 where id = $1"), {zeta});
        // Sets the inputs of the pause on the pay rows: with 8 overhead hours ANA's pause is (168
        // - 8) x 20 / 8 = 400 minutes.
        db().exec(QStringLiteral("update salarizare set orelucrate_regie = 8, randament = 77"));
        company = std::make_unique<zv::core::Company>(db(), QStringLiteral("zovirav0001"), 9, 2010);
    }
    // Joins the stored results of the September row into one string, so a single comparison covers
    // them all. The minutes are rounded to whole numbers, while randament keeps its decimals
    // (95.00). One null column makes the whole text null, and so an empty string here.
    QString row(int id)
    {
        return db().scalar(QStringLiteral("select min_acord::numeric(10,0) || ':' || min_regie::numeric(10,0) || ':' || min_pauza::numeric(10,0)"
                                          " || ':' || randament || ':' || bonus || ':' || sumagarda1 || ':' || val_min_acord"
                                          " from salarizare where idpers = $1 and luna = 9"),
                           {id})
            .toString();
    }
    int ana = 0, zeta = 0;
    std::unique_ptr<zv::core::Company> company;
    QTemporaryDir dir;
};

TEST_F(PieceWorkFile, TheMonthsRecordsIntoThePayRows)
{
    // Of the five rows only three are of September 2010: August 2010 and September 2011 must both
    // drop out, so the month and the year are both compared.
    writeDbf(dir.path(), kLayout,
             QStringLiteral("(8, 2010, 'AB7', 1, 1, 99, 5, 5), (9, 2010, 'AB7', 9200, 480, 95, 1000, 7000),"
                            " (9, 2010, 'XX1', 10, 10, 90, 10, 10), (9, 2011, 'AB7', 2, 2, 2, 2, 2), (9, 2010, '9', 5, 5, 5, 5, 5)"));
    const QList<InregistrareMin> records = CitesteMinDbf(dir.path(), 9, 2010); // the file's name in capitals
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records[0].marca, QStringLiteral("AB7"));
    EXPECT_EQ(records[0].minAcord, d("9200"));
    const QString zetaBefore = row(zeta);
    const RezultatPreluareMin r = PreiaMin(*company, records, false);
    // Only ANA is written: XX1 matches no employee and ZETA has no hours a day to divide by, so
    // she is reported by name and her row stays as it was.
    EXPECT_EQ(r.scrise, 1);
    EXPECT_EQ(r.faraOrePeZi, QStringList{"ZETA ION"});
    const QString salbaza = db().scalar(QStringLiteral("select salbaza from calcul_stat(-1, 9, 2010, $1, 0, 1)"), {ana}).toString();
    // The figures below rest on this base salary, so the test stops here if the fixture yields
    // another one.
    ASSERT_EQ(salbaza, QStringLiteral("2000"));
    // A = 480 x 2000 / 10080 = 95.2 -> 95; B = 400 x 2000 / 10080 = 79.4 -> 79; S = 1174; 95 % -> 0.2
    EXPECT_EQ(row(ana), QStringLiteral("9200:480:400:95.00:235:7000:1000"));
    EXPECT_EQ(row(zeta), zetaBefore);
}

TEST_F(PieceWorkFile, AFileWithoutItsMonthFieldsOrNoFileTakesNothing)
{
    // This check has to come before writeDbf puts a MIN.DBF into the folder.
    EXPECT_THROW(CitesteMinDbf(dir.path(), 9, 2010), std::runtime_error); // no file
    writeDbf(dir.path(), QStringLiteral("marca C(10); min_acord N(10,2)"), QStringLiteral("('AB7', 9200)"));
    // The error text matters here, not just its type, hence a catch instead of EXPECT_THROW.
    try {
        CitesteMinDbf(dir.path(), 9, 2010);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("nu are campurile luna si anul"))) << e.what();
    }
    db().exec(QStringLiteral("update parametri set zilelucratoare = 0"));
    // The record list is empty, so the error can only come from the month's zero working days,
    // which the minute values are divided by.
    EXPECT_THROW(PreiaMin(*company, {}, false), std::runtime_error);
}

} // namespace
