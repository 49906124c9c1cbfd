// The contribution record: its lines from an unsaved certificate, the months moved for a
// continuation without the stored base changing, and the page read back with pdftotext.

#include <outsidereaders.h>
#include "timesheetfixture.h"
#include <listarestagiu.h>
#include <tqrstagiucotizare.h>
#include <stagiu.h>

#include <exporter.h>
#include <reportitem.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zv::timesheet;

namespace {

QString pdfText(const QString &pdf)
{
    return zv::test::pdfText(pdf);
}

// Keeps the PDF for viewing after the test's temporary directory is gone, and does nothing unless
// the output variable is set. The old copy is removed first because QFile::copy does not
// overwrite.
void keepCopy(const QString &file, const QString &name)
{
    const QString root = qEnvironmentVariable("ZOVIRAV_TEST_OUTPUT");
    if (root.isEmpty())
        return;
    QDir().mkpath(root + QStringLiteral("/timesheet"));
    QFile::remove(root + QStringLiteral("/timesheet/") + name);
    QFile::copy(file, root + QStringLiteral("/timesheet/") + name);
}

// Sets up one employee with a stored calculation base for May 2011, a stored initial certificate
// from March and a continuation for May that exists only as an unposted row in the table object.
// The tests start from this state and check that printing leaves it alone.
class ContributionRecordDb : public zv::test::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        company->setPeriod(5, 2011);
        idpers = addEmployee(addSection(QStringLiteral("Productie")), QStringLiteral("POPESCU"));
        zv::test::storeSickLeaveBase(db(), *company, idpers, 5, 2011, [](int k) { return 2000 + k; }, 20, 21);
        // This is the certificate the continuation refers to. Its last day, 11 March 2011, is what
        // the record later quotes after "in continuare de la data de".
        db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, serie, numar, initial, dela, panala) values "
                                 "($1, 3, 2011, 'AA', '17', true, '2011-03-01', '2011-03-11')").arg(t("concediimedicale")), {idpers});
        certificate.setConnection(&db());
        certificate.setTableName(company->schema() + QStringLiteral(".concediimedicale"));
        certificate.open();
        // The row is appended but not posted, so the dataset stays in its Insert state and the
        // database still holds only the March certificate.
        certificate.append();
        certificate[QStringLiteral("idpers")].setValue(idpers);
        certificate[QStringLiteral("luna")].setValue(5);
        certificate[QStringLiteral("anul")].setValue(2011);
        certificate[QStringLiteral("serie")].setValue(QStringLiteral("BB"));
        certificate[QStringLiteral("numar")].setValue(QStringLiteral("18"));
        certificate[QStringLiteral("initial")].setValue(false);
        // The reference is padded with blanks while the stored series is plain AA. The initial
        // certificate must be found all the same.
        certificate[QStringLiteral("seriei")].setValue(QStringLiteral(" AA "));
        certificate[QStringLiteral("numari")].setValue(QStringLiteral("17"));
        certificate[QStringLiteral("cod")].setValue(QStringLiteral("02"));
        certificate[QStringLiteral("cu80")].setValue(true);
        // From 2 to 13 May, both ends included, is 13 - 2 + 1 = 12 calendar days. The ten working
        // days among them are split below into five and five.
        certificate[QStringLiteral("dela")].setValue(QDate(2011, 5, 2));
        certificate[QStringLiteral("panala")].setValue(QDate(2011, 5, 13));
        certificate[QStringLiteral("zilecmu")].setValue(5);
        certificate[QStringLiteral("zilecma")].setValue(5);
        certificate[QStringLiteral("sumacmu")].setValue(400);
    }
    // Casting the whole row to text puts every column into one string, so a single comparison
    // notices a change in any of them.
    QString storedRow()
    {
        return db().scalar(QStringLiteral("select b::text from %1 b where idpers = $1").arg(t("bazacalcul")), {idpers}).toString();
    }
    qlonglong idpers = 0;
    zv::data::Table certificate;
};

} // namespace

TEST_F(ContributionRecordDb, AContinuationsRecordStartsBeforeItsInitialCertificateAndStoresNothing)
{
    const QString before = storedRow();
    // The month comes from the stored certificate with the given series and number. The result is
    // optional because there may be no such certificate, hence the assertion before it is
    // dereferenced.
    const auto month = initialCertificateMonth(*company, certificate[QStringLiteral("seriei")].asString(),
                                               certificate[QStringLiteral("numari")].asString());
    ASSERT_TRUE(month);
    EXPECT_EQ(*month, std::pair(3, 2011));
    // The initial certificate's month decides where the record begins. The stored slots are then
    // shifted in memory to start there; the row in the database is only read.
    const auto [m, y] = recordMonthOfInitial(month->first, month->second);
    const SickLeaveSlots months = recordSlots(*readSickLeaveSlots(*company, idpers), m, y);
    // The base of May starts with April, so March is its second slot and February its third.
    // Starting at February drops two of the twelve slots and leaves ten filled ones, at index 0 to
    // 9; index 10 is therefore empty, with month 0.
    EXPECT_EQ(months[0].luna, 2) << "February: slots 3 to 12 become 1 to 10";
    EXPECT_EQ(months[10].luna, 0);

    const ContributionRecord r = contributionRecord(*company, certificate, months);
    EXPECT_EQ(r.tip, "Certificat BB  numar 18 in continuare de la data de 11.03.2011");
    EXPECT_EQ(r.zile, "12 zile calendaristice din care 5 zile lucratoare suportate de unitate 5 zile lucratoare suportate din "
                      "fondul de CM");
    EXPECT_EQ(r.cod, "80% Accident in timpul deplasarii la/de la locul de munca");
    EXPECT_EQ(r.procent, Decimal::fromString(u"0.8"));
    EXPECT_EQ(r.sumaUnitate, 400);
    // Compared with the text taken at the start of the test, so both the slot shift and the
    // building of the record are covered.
    EXPECT_EQ(storedRow(), before) << "the stored base never changes";
    EXPECT_EQ(certificate.state(), zv::data::DataSetState::Insert) << "the certificate is not posted to print it";
    // Only the initial certificate is counted. A second row would mean that the continuation had
    // been posted along the way.
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t("concediimedicale"))), 1);
    EXPECT_EQ(contributionCodeText(QStringLiteral("16"), false).text, QString());
}

// Needs no database: the record is filled by hand, so this test covers only how the page presents
// the values it is given.
TEST(ContributionRecordPage, PrintsTheMonthsTheAverageAndTheAmounts)
{
    ContributionRecord r;
    r.tip = QStringLiteral("Certificat BB  numar 18 initial");
    r.zile = QStringLiteral("12 zile calendaristice din care 5 zile lucratoare suportate de unitate 5 zile lucratoare "
                            "suportate din fondul de CM");
    r.cod = QStringLiteral("75% Boala obisnuita");
    r.procent = Decimal::fromString(u"0.75");
    r.unitate = 5;
    r.sumaUnitate = 463;
    // Two of the slots are filled and the others keep their defaults. The totals agree with them,
    // 2100 + 2200 = 4300 and 20 + 21 = 41, but the average is a free value, not 4300 / 41; it is
    // chosen for its many decimals.
    r.months[0] = {4, 2011, 2100, 20, 21};
    r.months[1] = {3, 2011, 2200, 21, 23};
    r.average = {Decimal::fromString(u"123.456789"), Decimal(4300), Decimal(41)};
    RecordEmployee e{QStringLiteral("ALFA SRL"), 2011, QStringLiteral("POPESCU"), QStringLiteral("ION"), QStringLiteral("7"),
                     QStringLiteral("01.02.2005"), QStringLiteral("Productie")};
    // The array is indexed by month number, so it has 13 entries and entry 0 is unused. Only March
    // and April need names here.
    std::array<QString, 13> names;
    names[3] = QStringLiteral("Martie");
    names[4] = QStringLiteral("Aprilie");
    TqrStagiuCotizare report;
    // The labels must be filled before prepare lays out the pages, as the export works on the
    // prepared report.
    report.fill(e, r, names);
    report.prepare();
    ASSERT_EQ(report.pageCount(), 1);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("stagiu.pdf"));
    ASSERT_EQ(zv::report::exportPdf(report, pdf), zv::report::ExportResult::Success);
    keepCopy(pdf, QStringLiteral("stagiu.pdf"));
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Stagiu de cotizare:POPESCU ION"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ALFA SRL")));
    EXPECT_TRUE(text.contains(QStringLiteral("Loc de munca: Productie")));
    EXPECT_TRUE(text.contains(QStringLiteral("Certificat BB")) && text.contains(QStringLiteral("numar 18 initial"))) << text.toStdString();
    // 123.456789 rounds to 123.4568 at four decimals. Point and comma are both accepted, so the
    // check does not depend on the decimal separator in use.
    EXPECT_TRUE(text.contains(QStringLiteral("123.4568")) || text.contains(QStringLiteral("123,4568"))) << "the average to four decimals";
    EXPECT_FALSE(text.contains(QStringLiteral("123.45679")) || text.contains(QStringLiteral("123,45679")));
    EXPECT_TRUE(text.contains(QStringLiteral("Aprilie"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Martie")));
    EXPECT_TRUE(text.contains(QStringLiteral("= 463")));
    // the empty slots print nothing: no month name, no zero base
    EXPECT_EQ(text.count(QStringLiteral("2011")), 3) << "the year on top and in the two months";
}

TEST_F(ContributionRecordDb, WithoutAStoredInitialCertificateTheMonthIsChosenOrNothingPrints)
{
    // No certificate 17 is looked up any more but a 99 that was never stored, so the starting
    // month cannot be derived and has to be asked for.
    certificate[QStringLiteral("numari")].setValue(QStringLiteral("99"));
    StagiuServices services;
    services.monthNames = {QString(), "Ianuarie", "Februarie", "Martie", "Aprilie", "Mai", "Iunie", "Iulie", "August",
                           "Septembrie", "Octombrie", "Noiembrie", "Decembrie"};
    QStringList offered;
    int shown = 0;
    QString firstMonth;
    // Stands in for a user who closes the choice without picking a month. The call must then
    // return false and show no report.
    services.chooseMonth = [&](const QStringList &items) -> std::optional<int> {
        offered = items;
        return std::nullopt;
    };
    services.show = [&](TqrStagiuCotizare &r) {
        ++shown;
        // The caption of the first month's label is enough to tell from which month the record
        // starts.
        firstMonth = r.label(QStringLiteral("luna1_0"))->caption();
    };
    EXPECT_FALSE(listeazaStagiuCotizare(*company, certificate, services));
    // The choices are the months before the certificate's own month, May, with the nearest first.
    EXPECT_EQ(offered, (QStringList{"Aprilie 2011", "Martie 2011", "Februarie 2011"}));
    EXPECT_EQ(shown, 0);

    // The answer is a zero-based index into the offered list, so 2 means "Februarie 2011", and the
    // record must start with that month.
    services.chooseMonth = [](const QStringList &) -> std::optional<int> { return 2; };
    EXPECT_TRUE(listeazaStagiuCotizare(*company, certificate, services));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(firstMonth, "Februarie");
    EXPECT_EQ(certificate.state(), zv::data::DataSetState::Insert);
}
