// The payroll exports over a company of two sections, one of them of departed employees: the
// catalogue, the header for each choice, the address and rounding tables, the files against
// golden bytes and read back by a python reader that shares nothing with the writer, the amounts
// against the pay sheet, and a failure half-way that keeps the former file.
#include "../../reports/reportsfixture.h"

#include <exportsalarizare.h>
#include <inifile.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

using namespace zv::imports;
using zv::rtl::Decimal;

namespace {

// Gives an empty array both for an empty file and for one that cannot be opened, so a test that
// compares two results first makes sure that one is not empty.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns void because ASSERT_TRUE needs it; a failed assertion leaves only this helper and the
// calling test goes on. The file is closed, and so complete, on return.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

/// The rows of a ";"-separated cp1250 file as python's csv module reads them (JSON).
QJsonArray pythonRows(const QString &path)
{
    QProcess p;
    // QUOTE_NONE makes quotation marks ordinary characters, so each ";" counts as a separator, and
    // newline='' leaves the line ends to the csv module. json.dumps writes ASCII only, so the
    // result does not depend on the console's encoding.
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import csv, json, sys\n"
                            "with open(sys.argv[1], encoding='cp1250', newline='') as f:\n"
                            "    print(json.dumps([r for r in csv.reader(f, delimiter=';', quoting=csv.QUOTE_NONE)]))\n"),
             path});
    // If python is missing, fails or takes longer than 20 seconds, the array comes out empty or
    // unparsed, and the row count asserted by the caller fails.
    p.waitForFinished(20000);
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

// The cells of one line as texts. A line number past the end gives an empty list.
QStringList row(const QJsonArray &rows, int i)
{
    QStringList out;
    for (const QJsonValue &v : rows.at(i).toArray())
        out << v.toString();
    return out;
}

// An entry is kept when its value is exactly "1" and its column name is not empty. c2 fails on
// "true", c3 on the empty name, and c257 is left out although it has a column, a caption and "1".
TEST(PayrollExport, TheCatalogueKeepsChosenEntriesWithAColumnOnly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("export.ini"));
    writeFile(path, "[Configurari]\r\nc1=marca\r\nc2=nume\r\nc3=\r\nc5=salbrut\r\nc257=cnp\r\n"
                    "[Denumiri]\r\nc1=Marca\r\nc2=Nume\r\nc3=Gol\r\nc5=\r\nc257=CNP\r\n"
                    "[Valori]\r\nc1=1\r\nc2=true\r\nc3=1\r\nc5=1\r\nc257=1\r\nplecati=1\r\nsporuri=0\r\nretineri=yes\r\ncont=1\r\n");
    const CatalogExport c = CitesteCatalog(IniFile(path));
    // Asserted, not just expected, because the next lines index both entries.
    ASSERT_EQ(c.alese.size(), 2);
    EXPECT_EQ(c.alese[0].nume, QStringLiteral("marca"));
    EXPECT_EQ(c.alese[0].titlu, QStringLiteral("Marca"));
    EXPECT_EQ(c.alese[1].nume, QStringLiteral("salbrut"));
    EXPECT_EQ(c.alese[1].titlu, QString()); // an empty caption gives an empty header cell
    EXPECT_TRUE(c.plecati);
    EXPECT_FALSE(c.sporuri);
    EXPECT_FALSE(c.retineri); // only "1" is on
    EXPECT_TRUE(c.cont);
}

// The chosen captions come after sectia, then three cells for each bonus, two for each deduction,
// the two account cells, and last the four fixed ones. Each cell ends in ";", the last one too.
TEST(PayrollExport, TheHeaderForEachChoice)
{
    // Deliberately more than one bonus, so that the order of the groups is visible: all cells of
    // one type come before those of the next.
    const QStringList bonuses{"Noapte", "Vechime"}, deductions{"CAR"};
    CatalogExport none;
    EXPECT_EQ(AntetExport(none, bonuses, deductions), QStringLiteral("sectia;nr_intretinuti;adresa;localitate;judet;"));
    const struct {
        bool sporuri, retineri, cont;
        const char *header;
    } cases[] = {
        {true, false, false, "sectia;Marca;;Noapte_pr;Noapte_suma;Noapte_ore;Vechime_pr;Vechime_suma;Vechime_ore;"
                             "nr_intretinuti;adresa;localitate;judet;"},
        {false, true, false, "sectia;Marca;;CAR_pr;CAR_suma;nr_intretinuti;adresa;localitate;judet;"},
        {false, false, true, "sectia;Marca;;contul;banca;nr_intretinuti;adresa;localitate;judet;"},
        {true, true, true, "sectia;Marca;;Noapte_pr;Noapte_suma;Noapte_ore;Vechime_pr;Vechime_suma;Vechime_ore;CAR_pr;CAR_suma;"
                           "contul;banca;nr_intretinuti;adresa;localitate;judet;"},
    };
    for (const auto &c : cases) {
        CatalogExport k;
        // The empty caption of salbrut shows as ";;" in the expected headers: the cell is kept so
        // that the columns below stay in line.
        k.alese = {{"marca", "Marca"}, {"salbrut", ""}};
        k.sporuri = c.sporuri;
        k.retineri = c.retineri;
        k.cont = c.cont;
        k.plecati = true; // changes no header cell
        EXPECT_EQ(AntetExport(k, bonuses, deductions), QString::fromLatin1(c.header));
    }
}

// The parts are, in order, street, number, block, entrance, floor, flat, sector and postal code.
// An empty part is left out with its label, except "Str. ", which is there even without a street.
TEST(PayrollExport, TheAddressBuilder)
{
    // A sector of "0" or blanks only counts as none. Other parts are printed untrimmed, so " 3"
    // gives two blanks after "sector".
    const struct {
        PartiAdresa p;
        const char *address;
    } cases[] = {
        {{"", "", "", "", "", "", "", ""}, "Str. "},
        {{"Lunga", "3", "B2", "A", "4", "12", "", "700100"}, "Str. Lunga nr. 3 bloc B2 scara A et. 4 ap. 12 cod postal 700100"},
        {{"Lunga", "3", "", "", "", "", "0", ""}, "Str. Lunga nr. 3"},
        {{"Lunga", "", "", "", "", "", "  ", ""}, "Str. Lunga"},
        {{"Lunga", "", "", "", "", "", " 3", ""}, "Str. Lunga sector  3"},
        {{" Mica ", " 5", "", "", "", "", "6", ""}, "Str.  Mica  nr.  5 sector 6"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Adresa(c.p), QString::fromLatin1(c.address)) << c.address;
    // The sector has to be a number: a Roman numeral raises an exception instead of being printed.
    EXPECT_THROW(Adresa({"Lunga", "", "", "", "", "", "III", ""}), std::invalid_argument);
}

// Each row holds a type name and then its values; the last argument is the number of cells per
// type. The result follows the order of the requested types, not that of the rows.
TEST(PayrollExport, TheGroupCellsMatchTypeNamesIgnoringCase)
{
    // The first two rows differ only in case. The first match wins, so 25;100.5;8 is expected for
    // both spellings and the values of the second row never appear.
    const QList<QStringList> rows = {{"spor noapte", "25", "100.5", "8"}, {"SPOR NOAPTE", "10", "1", "1"}, {"Vechime", "5", "50", ""}};
    EXPECT_EQ(CeluleGrup(rows, {"Spor Noapte", "SPOR noapte", "Lipsa", "vechime"}, 3),
              QStringLiteral("25;100.5;8;25;100.5;8;;;;5;50;;"));
    // With two cells per type the third value of a row is ignored, and the absent type still adds
    // two empty cells.
    EXPECT_EQ(CeluleGrup(rows, {"Vechime", "Lipsa"}, 2), QStringLiteral("5;50;;;"));
    EXPECT_EQ(CeluleGrup({}, {}, 2), QString());
}

// Halves go to the even neighbour: 2.5 gives 2 but 3.5 gives 4, and -1.5 gives -2. The social aid
// amounts round halves differently, so the two functions cannot replace each other.
TEST(PayrollExport, TheCumulatedRoundingTable)
{
    const struct {
        const char *value;
        qlonglong rounded;
    } cases[] = {{"2.5", 2}, {"3.5", 4}, {"-0.5", 0}, {"-1.5", -2}, {"0.49", 0}, {"1234.51", 1235}, {"7", 7}, {"0", 0}};
    for (const auto &c : cases)
        EXPECT_EQ(RotunjireIntreg(Decimal::fromString(QString::fromLatin1(c.value))), c.rounded) << c.value;
}

/// A company of two sections (PRODUCTIE and PLECATI, of type 0), three persons, bonus and
/// deduction types, two accounts for one person, dependants, a locality and its county.
class ExportFixture : public zv::test::ReportsTest {
protected:
    // The order matters: the later inserts need the ids of the sections, persons, banks and
    // locality made before them.
    void SetUp() override
    {
        ReportsTest::SetUp();
        parametri(1, 2011);
        parametri(2, 2011);
        parametri(3, 2011);
        const qlonglong judet = db().scalar(QStringLiteral("insert into judete (nume) values ('IASI') returning id")).toLongLong();
        loc = db().scalar(QStringLiteral("insert into localitati (nume, idjudet) values ('Iasi', $1) returning id"), {judet}).toLongLong();
        productie = sectie(QStringLiteral("PRODUCTIE"));
        plecati = sectie(QStringLiteral("PLECATI"), 0);
        // Inserted out of alphabetical order, so that the order of the columns in the golden file
        // does not match the order of insertion by chance.
        db().exec(QStringLiteral("insert into sporuri (denumire) values ('Vechime'), ('Noapte')"));
        db().exec(QStringLiteral("insert into retineri (denumire) values ('CAR'), ('Chirie')"));
        const qlonglong bank = db().scalar(QStringLiteral("insert into banci (denumire) values ('ING') returning id")).toLongLong();
        const qlonglong bank2 = db().scalar(QStringLiteral("insert into banci (denumire) values ('BCR') returning id")).toLongLong();
        // The last argument gives Ana two dependants, which the export shows under nr_intretinuti.
        ana = angajat(productie, QStringLiteral("ANA"), 2000, 1, 2011, 2);
        // Only February and March are added here; the January row already comes with angajat() and
        // is updated further down.
        for (int m = 2; m <= 3; ++m)
            db().exec(QStringLiteral("insert into salarizare (idpers, luna, anul, tarifar, orelucrate) values ($1, $2, 2011, 2000, 168)"),
                      {ana, m});
        // The blank in the sector is meant: it has to reach the address unchanged, as "sector  3".
        db().exec(QStringLiteral("update personal set strada = 'Lunga', nr = '3', sector = ' 3', idlocalitate = $2,"
                                 " cnp = '2800101226701' where id = $1"), {ana, loc});
        // Bogdan joined in March
        bogdan = angajat(productie, QStringLiteral("BOGDAN"), 1500, 3, 2011);
        // Bogdan is the person with gaps: sector '0' must vanish from the address, the empty cnp
        // and marca become single blanks in the cumulated file, and he has no locality.
        db().exec(QStringLiteral("update personal set strada = 'Scurta', sector = '0', cnp = '', marca = '' where id = $1"), {bogdan});
        // Cristi left in February: his section is of type 0
        cristi = angajat(plecati, QStringLiteral("CRISTI"), 1800, 1, 2011);
        // Half a month in February and nothing in March. The test that needs him in the March
        // payroll adds that row itself.
        db().exec(QStringLiteral("insert into salarizare (idpers, luna, anul, tarifar, orelucrate) values ($1, 2, 2011, 1800, 84)"),
                  {cristi});
        // Two accounts in March and one in February: the export of March has to pick one of its
        // own month, the first.
        db().exec(QStringLiteral("insert into conturilabanci (idpers, luna, anul, idbanca, simbol) values"
                                 " ($1, 3, 2011, $2, 'RO01ING'), ($1, 3, 2011, $3, 'RO02BCR'), ($1, 2, 2011, $3, 'RO03BCR')"),
                  {ana, bank, bank2});
        // stored values with decimals for the cumulated export's rounding
        db().exec(QStringLiteral("update salarizare set orelucrate = 2.5 where idpers = $1 and luna = 1"), {ana});
        // Together with the 2.5 of January these are the halves that tell rounding to even from
        // rounding up: 3.5 becomes 4 and -0.5 becomes 0.
        db().exec(QStringLiteral("update salarizare set orelucrate = 3.5, min_acord = -0.5 where idpers = $1 and luna = 2"), {ana});
        // a deduction of the month for Ana
        db().exec(QStringLiteral("insert into persoaneretineri (idpers, idretinere, luna, anul, procent, suma)"
                                 " select $1, id, 3, 2011, 0, 50 from retineri where denumire = 'CAR'"), {ana});
        company = std::make_unique<zv::core::Company>(db(), QStringLiteral("zovirav0001"), 3, 2011);
    }

    // Turns every option on. The last entry names a column that does not exist, to show that the
    // export reports it and still writes its empty cell.
    CatalogExport allOptions() const
    {
        CatalogExport k;
        k.alese = {{"marca", "Marca"}, {"nume", "Nume"}, {"salbrut", "Brut"}, {"salnet", "Net"}, {"orelucrate", "Ore"},
                   {"nusuntcoloana", "Lipsa"}};
        k.plecati = k.sporuri = k.retineri = k.cont = true;
        return k;
    }

    int productie = 0, plecati = 0, ana = 0, bogdan = 0, cristi = 0;
    qlonglong loc = 0;
    std::unique_ptr<zv::core::Company> company;
    // Each test gets its own fixture object and so an empty folder, removed with its contents at
    // the end.
    QTemporaryDir dir;
};

// Three independent checks of one file: its bytes, its cells as python reads them, and its amounts
// against the pay sheet's own calculation.
TEST_F(ExportFixture, ThePayrollFileAgainstItsGoldenBytesAndThePaySheet)
{
    // Gives Cristi a March pay row, without which the section of the departed would have no line
    // in this month.
    db().exec(QStringLiteral("insert into salarizare (idpers, luna, anul, tarifar, orelucrate) values ($1, 3, 2011, 1800, 168)"),
              {cristi});
    const RezultatExport r = ExportSalarizare(*company, allOptions(), 0, dir.path());
    EXPECT_EQ(r.linii, 3);
    EXPECT_EQ(r.coloaneLipsa, QStringList{"nusuntcoloana"});
    const QByteArray bytes = readAll(dir.filePath(QStringLiteral("salarizare.txt")));
    // With the variable set, the golden file is replaced just before the comparison, which then
    // has to pass. Set it only to accept a new format, and look at the difference afterwards.
    if (qEnvironmentVariableIsSet("ZOVIRAV_WRITE_GOLDEN"))
        writeFile(QStringLiteral(GOLDEN_DIR "/salarizare.txt"), bytes);
    EXPECT_EQ(bytes, readAll(QStringLiteral(GOLDEN_DIR "/salarizare.txt")));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    // The header and three persons, with a line end after the last line as well.
    EXPECT_EQ(bytes.count("\r\n"), 4);

    const QJsonArray rows = pythonRows(dir.filePath(QStringLiteral("salarizare.txt")));
    ASSERT_EQ(rows.size(), 4);
    const QStringList header = row(rows, 0);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(row(rows, i).size(), header.size()) << i; // the missing column keeps its empty cell
    // Looks a cell up by its caption. A caption that is not in the header gives an empty text, not
    // an error, so checks for an empty cell depend on spelling it exactly.
    const auto at = [&](int line, const QString &caption) { return row(rows, line).value(int(header.indexOf(caption))); };
    // the sections by name: PLECATI (departed, from the pay rows) before PRODUCTIE
    EXPECT_EQ(at(1, "sectia"), QStringLiteral("PLECATI"));
    EXPECT_EQ(at(1, "Nume"), QStringLiteral("CRISTI"));
    EXPECT_EQ(at(1, "Ore"), QStringLiteral("168"));
    // the amounts are the pay sheet's of the month
    const zv::db::PgResult sheet = db().exec(QStringLiteral("select p.nume, c.salbrut, c.salnet from calcul_stat($1, 3, 2011, 0, 0, 1) c"
                                                            " join personal p on p.id = c.idpers order by p.nume"), {productie});
    ASSERT_EQ(sheet.rowCount(), 2);
    for (int i = 0; i < 2; ++i) {
        // The order of the two persons inside PRODUCTIE is not assumed; the line is found by name.
        const int line = at(2, "Nume") == sheet.text(i, 0) ? 2 : 3;
        // Compared as numbers, because the file and the database may write the same amount
        // differently.
        EXPECT_EQ(Decimal::fromString(at(line, "Brut")), Decimal::fromString(sheet.text(i, 1))) << sheet.text(i, 0).toStdString();
        EXPECT_EQ(Decimal::fromString(at(line, "Net")), Decimal::fromString(sheet.text(i, 2))) << sheet.text(i, 0).toStdString();
    }
    const int anaLine = at(2, "Nume") == QLatin1String("ANA") ? 2 : 3;
    EXPECT_EQ(at(anaLine, "contul"), QStringLiteral("RO01ING")); // the first account of the month only
    EXPECT_EQ(at(anaLine, "banca"), QStringLiteral("ING"));
    EXPECT_EQ(at(anaLine, "nr_intretinuti"), QStringLiteral("2"));
    EXPECT_EQ(at(anaLine, "adresa"), QStringLiteral("Str. Lunga nr. 3 sector  3"));
    EXPECT_EQ(at(anaLine, "localitate"), QStringLiteral("Iasi"));
    EXPECT_EQ(at(anaLine, "judet"), QStringLiteral("IASI"));
    EXPECT_EQ(at(anaLine, "Lipsa"), QString());
    EXPECT_EQ(at(anaLine, "CAR_suma"), QStringLiteral("50"));
    EXPECT_EQ(at(anaLine, "CAR_pr"), QStringLiteral("0"));
    EXPECT_EQ(at(anaLine, "Chirie_suma"), QString()); // a type the person does not have
    EXPECT_EQ(at(5 - anaLine, "CAR_suma"), QString());
    // Sector '0' leaves no trace in the address.
    EXPECT_EQ(at(5 - anaLine, "adresa"), QStringLiteral("Str. Scurta"));
    EXPECT_EQ(at(5 - anaLine, "localitate"), QString());

    // without the departed: their section is left out
    CatalogExport k = allOptions();
    k.plecati = false;
    // Cristi still has his March pay row, so it is the switch alone that leaves him out.
    EXPECT_EQ(ExportSalarizare(*company, k, 0, dir.path()).linii, 2);
}

// A new file may take the place of the former one only when it is complete. The fault is raised
// from the hook that the export calls after each line.
TEST_F(ExportFixture, AFailureHalfWayKeepsTheFormerFileWhole)
{
    const QString target = dir.filePath(QStringLiteral("salarizare.txt"));
    ExportSalarizare(*company, allOptions(), 0, dir.path());
    const QByteArray before = readAll(target);
    // An empty result here would make the comparisons below pass without proving anything.
    ASSERT_FALSE(before.isEmpty());
    // Changes the data, so that a file replaced by mistake would differ from the one read before.
    db().exec(QStringLiteral("update personal set nume = 'ALTUL' where id = $1"), {bogdan});
    PasiExport pasi;
    // Fails on the second line, when part of the output has already been produced.
    pasi.dupaLinie = [](int line) {
        if (line == 2)
            throw std::runtime_error("fault");
    };
    EXPECT_THROW(ExportSalarizare(*company, allOptions(), 0, dir.path(), pasi), std::runtime_error);
    EXPECT_EQ(readAll(target), before);
    // The cumulated export has no former file in this folder, so after the fault there must be
    // none at all.
    EXPECT_THROW(ExportCumulat(*company, dir.path(), pasi), std::runtime_error);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("salarizare_cumulat.txt"))));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"salarizare.txt"}); // no temporary file left
    // a bad sector stops the export, the former file kept
    db().exec(QStringLiteral("update personal set sector = 'III' where id = $1"), {bogdan});
    EXPECT_THROW(ExportSalarizare(*company, allOptions(), 0, dir.path()), std::invalid_argument);
    EXPECT_EQ(readAll(target), before);
    // A folder that does not exist is an error; the export does not create it.
    EXPECT_THROW(ExportSalarizare(*company, allOptions(), 0, dir.filePath(QStringLiteral("nu-exista"))), std::runtime_error);
}

// One line per person with five identity cells and then 21 cells for each month from January to
// the company's month.
TEST_F(ExportFixture, TheCumulatedFileAgainstItsGoldenBytes)
{
    const RezultatExport r = ExportCumulat(*company, dir.path());
    EXPECT_EQ(r.linii, 3);
    const QString path = dir.filePath(QStringLiteral("salarizare_cumulat.txt"));
    const QByteArray bytes = readAll(path);
    if (qEnvironmentVariableIsSet("ZOVIRAV_WRITE_GOLDEN"))
        writeFile(QStringLiteral(GOLDEN_DIR "/salarizare_cumulat.txt"), bytes);
    EXPECT_EQ(bytes, readAll(QStringLiteral(GOLDEN_DIR "/salarizare_cumulat.txt")));

    const QJsonArray rows = pythonRows(path);
    ASSERT_EQ(rows.size(), 4);
    const QStringList header = row(rows, 0);
    // 5 + 63 + 1 = 69 fields for the three months up to March.
    EXPECT_EQ(header.size(), 5 + 21 * 3 + 1); // the ";" after the last cell gives an empty last field
    EXPECT_TRUE(header.contains(QStringLiteral("suma ore suplimantare_2")));
    const auto at = [&](const QString &who, const QString &caption) {
        for (int i = 1; i < rows.size(); ++i)
            if (row(rows, i).value(1).startsWith(who))
                return row(rows, i).value(int(header.indexOf(caption)));
        return QStringLiteral("<none>");
    };
    EXPECT_EQ(at("ANA", "ore lucrate_1"), QStringLiteral("2"));  // 2.5
    EXPECT_EQ(at("ANA", "ore lucrate_2"), QStringLiteral("4"));  // 3.5
    EXPECT_EQ(at("ANA", "minute acord_2"), QStringLiteral("0")); // -0.5
    EXPECT_EQ(at("ANA", "ore lucrate_3"), QStringLiteral("168"));
    EXPECT_EQ(at("BOGDAN", "ore lucrate_1"), QStringLiteral("0")); // joined in March
    EXPECT_EQ(at("BOGDAN", "ore lucrate_3"), QStringLiteral("168"));
    EXPECT_EQ(at("BOGDAN", "cnp"), QStringLiteral(" "));
    EXPECT_EQ(at("BOGDAN", "marca"), QStringLiteral(" "));
    EXPECT_EQ(at("CRISTI", "ore lucrate_2"), QStringLiteral("84")); // departed: the stored months still
    // He has no pay row in March, which gives 0 and not an empty cell.
    EXPECT_EQ(at("CRISTI", "ore lucrate_3"), QStringLiteral("0"));

    // month 1: the five identity cells and one month
    const zv::core::Company january(db(), QStringLiteral("zovirav0001"), 1, 2011);
    ExportCumulat(january, dir.path());
    const QJsonArray first = pythonRows(path);
    for (int i = 0; i < first.size(); ++i)
        EXPECT_EQ(row(first, i).size(), 26 + 1) << i;
}

} // namespace

namespace {

// Ties the catalogue file to the database: a column renamed in only one of them would be listed in
// coloaneLipsa.
TEST_F(ExportFixture, TheShippedCatalogueNamesColumnsOfTheRowSource)
{
    // every entry of the shipped catalogue chosen
    const QString path = dir.filePath(QStringLiteral("export.ini"));
    // Works on a copy, because the entries are switched on by writing into the file.
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZOVIRAV_EXPORT_INI), path));
    IniFile ini(path);
    int entries = 0;
    // Entries without a column name are skipped, as CitesteCatalog() drops them too; otherwise the
    // two counts could not agree.
    for (int i = 1; i <= kMaxCampuri; ++i)
        if (!ini.readString(QStringLiteral("Configurari"), QStringLiteral("c%1").arg(i), QString()).isEmpty()) {
            ini.writeString(QStringLiteral("Valori"), QStringLiteral("c%1").arg(i), QStringLiteral("1"));
            ++entries;
        }
    // The catalogue is read again from disk below, so the changes have to be saved first.
    ASSERT_TRUE(ini.save());
    CatalogExport k = CitesteCatalog(IniFile(path));
    EXPECT_EQ(k.alese.size(), entries);
    // Keeps the test from passing on an empty or unread catalogue, where no column could be
    // missing.
    EXPECT_GT(entries, 20);
    k.plecati = false;
    EXPECT_EQ(ExportSalarizare(*company, k, 0, dir.path()).coloaneLipsa, QStringList{});
}

} // namespace
