// The mutual-aid fund's file: the fixed-width lines, the reading of any text file, the import
// into one deduction type's rows of the month (checked whole, written in one transaction) and the
// export against hand-made bytes.
#include "../../reports/reportsfixture.h"

#include <fisiercar.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace zv::imports;

namespace {

// The marca fills six places and the amount eight, both right-aligned with blanks and with no
// separator between them: 45 and 1250 give four blanks, 45, four blanks, 1250, fourteen characters
// in all. The minus sign takes one of the eight places.
TEST(MutualAidFile, TheFixedWidthLine)
{
    const struct {
        qlonglong marca, suma;
        const char *line;
    } cases[] = {
        {45, 1250, "    45    1250"},
        {7, -300, "     7    -300"},
        {0, 0, "     0       0"},
        {999999, 99999999, "99999999999999"},
        {1234567, 123456789, "1234567123456789"}, // wider numbers widen their field
        {12, -12345678, "    12-12345678"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LinieCar(c.marca, c.suma), QByteArray(c.line)) << c.line;
}

// Reading goes by columns, not by words: in the fifth line the first six characters hold "12 34",
// the next eight hold -5.5, and the rest is dropped. Both fields come back trimmed but otherwise
// as text, so 000045 keeps its zeros. An empty line stays in the list, because numar must match
// the line's place in the file for the error messages.
TEST(MutualAidFile, TheLinesOfAFileReadBack)
{
    const QByteArray bytes = "    45    1250\r\n  7\r\n\r\n000045     3\n 12 34   -5.5  extra\r\nabc";
    const QList<LinieCitita> lines = CitesteLiniiCar(bytes);
    const struct {
        int numar;
        const char *marca, *suma;
    } expected[] = {{1, "45", "1250"}, {2, "7", ""}, {3, "", ""}, {4, "000045", "3"}, {5, "12 34", "-5.5"}, {6, "abc", ""}};
    // Stops the test on a wrong count, since the loop below indexes both lists by the same i.
    ASSERT_EQ(lines.size(), qsizetype(std::size(expected)));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(lines[qsizetype(i)].numar, expected[i].numar);
        EXPECT_EQ(lines[qsizetype(i)].marca, QString::fromLatin1(expected[i].marca)) << i;
        EXPECT_EQ(lines[qsizetype(i)].suma, QString::fromLatin1(expected[i].suma)) << i;
    }
    EXPECT_TRUE(CitesteLiniiCar({}).isEmpty());
}

class MutualAidFund : public zv::test::ReportsTest {
protected:
    // Ana already has deductions, while Dan and Ion have none, so one import covers both replacing
    // a row and adding one. The employee numbers are set by hand because the files name people by
    // marca, not by id.
    void SetUp() override
    {
        ReportsTest::SetUp();
        parametri(1, 2011);
        parametri(2, 2011);
        car = db().scalar(QStringLiteral("insert into retineri (denumire) values ('CAR') returning id")).toLongLong();
        other = db().scalar(QStringLiteral("insert into retineri (denumire) values ('Chirie') returning id")).toLongLong();
        const int s = sectie(QStringLiteral("PRODUCTIE"));
        ana = angajat(s, QStringLiteral("ANA"), 3000, 2, 2011);
        db().exec(QStringLiteral("update personal set marca = '45' where id = $1"), {ana});
        dan = angajat(s, QStringLiteral("DAN"), 3000, 2, 2011);
        db().exec(QStringLiteral("update personal set marca = '7' where id = $1"), {dan});
        ion = angajat(s, QStringLiteral("ION"), 3000, 2, 2011);
        db().exec(QStringLiteral("update personal set marca = '1002' where id = $1"), {ion});
        // Ana: a percentage row of the type this month, the other type, and the type last month
        db().exec(QStringLiteral("insert into persoaneretineri (idpers, idretinere, luna, anul, procent, suma) values"
                                 " ($1, $2, 2, 2011, 5, 0), ($1, $3, 2, 2011, 0, 40), ($1, $2, 1, 2011, 0, 99)"),
                  {ana, car, other});
        // The company is opened on February 2011, the month the import writes to; the January row
        // exists to show that other months stay.
        company = std::make_unique<zv::core::Company>(db(), QStringLiteral("zovirav0001"), 2, 2011);
    }
    // Gives each deduction row as marca:type:month:percent:amount. The order is that of text, so
    // 45 comes before 7, and it is fixed to let two calls be compared directly.
    QStringList rows()
    {
        const zv::db::PgResult r = db().exec(QStringLiteral(
            "select p.marca || ':' || t.denumire || ':' || r.luna || ':' || r.procent::numeric(10,0) || ':' || r.suma"
            " from persoaneretineri r join personal p on p.id = r.idpers join retineri t on t.id = r.idretinere"
            " order by p.marca, t.denumire, r.luna"));
        QStringList out;
        for (int i = 0; i < r.rowCount(); ++i)
            out << r.text(i, 0);
        return out;
    }

    qlonglong car = 0, other = 0;
    int ana = 0, dan = 0, ion = 0;
    std::unique_ptr<zv::core::Company> company;
};

TEST_F(MutualAidFund, TheImportReplacesTheTypesRowsOfTheMonthOnly)
{
    const RezultatImportCar r =
        ImportCar(*company, car, CitesteLiniiCar("    45    1250\r\n     7     300\r\n000045     111\r\n   999      10\r\n\r\n     7     350\r\n"));
    // Three lines match an employee but two rows are written: the second line of marca 7 replaces
    // the first, so 350 stands and 300 is lost. The blank line is neither written nor reported as
    // not found.
    EXPECT_EQ(r.scrise, 2);
    EXPECT_EQ(r.negasite, (QStringList{"000045", "999"})); // compared as text
    // Ana's former percentage of 5 is gone along with its row; the new row carries 1250 and a
    // percentage of 0.
    EXPECT_EQ(rows(), (QStringList{"45:CAR:1:0:99.00", "45:CAR:2:0:1250.00", "45:Chirie:2:0:40.00", "7:CAR:2:0:350.00"}));
}

TEST_F(MutualAidFund, ABadAmountRefusesTheWholeFile)
{
    const QStringList before = rows();
    for (const QByteArray &file : {QByteArray("    45    1250\r\n     7    12x4\r\n"), QByteArray("    45    1250\r\n     7\r\n")}) {
        try {
            ImportCar(*company, car, CitesteLiniiCar(file));
            ADD_FAILURE() << "no error";
        } catch (const std::invalid_argument &e) {
            EXPECT_TRUE(QString::fromStdString(e.what()).startsWith(QStringLiteral("Linia 2: suma"))) << e.what();
        }
        EXPECT_EQ(rows(), before);
    }
    // a bad amount of a line that matches no employee is skipped with its line
    EXPECT_EQ(ImportCar(*company, car, CitesteLiniiCar("   888    abcd\r\n     7      20\r\n")).scrise, 1);
}

TEST_F(MutualAidFund, TheExportAgainstHandMadeBytes)
{
    ImportCar(*company, car, CitesteLiniiCar("    45    1250.5\r\n     7    -300\r\n  1002      2.5\r\n"));
    deschide(2, 2011);
    QTemporaryDir dir;
    const QString path = ScrieCar(dir.path(), LiniiExportCar(*company, car));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file was opened without text mode, so the carriage returns are compared too: each line,
    // the last included, ends in CR LF.
    const QByteArray bytes = f.readAll();
    // the statement's order of names: ANA, DAN, ION; 1250.5 and 2.5 to the even neighbour
    EXPECT_EQ(bytes, QByteArray("    45    1250\r\n     7    -300\r\n  1002       2\r\n"));
    // a type nobody has this month: an empty file, replacing the former one
    EXPECT_EQ(QFileInfo(ScrieCar(dir.path(), LiniiExportCar(*company, other + 100))).size(), 0);
    // Both exports went to the same file name, so the folder holds one file after two calls.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"wok.ret"});
    // A target folder that does not exist is an error; the export does not create it.
    EXPECT_THROW(ScrieCar(dir.filePath(QStringLiteral("lipsa")), {}), std::runtime_error);
}

} // namespace
