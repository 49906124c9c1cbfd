/*
 * Checks how the text of a seed CSV file turns into SQL, with no database involved. The parser
 * splits the text into rows, names take the form in which they are stored, and the rows come out
 * either as a single INSERT with explicit ids or as a script with one statement a line. Several
 * results are compared as whole strings, so a change in spacing, quoting or column order fails
 * here. Input that breaks a rule must raise SeedDataError, whose message starts with the file and
 * the line.
 */
#include <nomenclatureseed.h>

#include <gtest/gtest.h>

using namespace schemaseed;

namespace {
// The reference returned points into what nomenclatureFormats() gives, so that container has to
// outlive the call.
const NomenclatureFormat &format(Nomenclature n)
{
    for (const NomenclatureFormat &f : nomenclatureFormats())
        if (f.table == n)
            return f;
    // A different type from SeedDataError, so the bad-file cases cannot mistake a table without a
    // format for a refused file.
    throw std::logic_error("no format");
}
} // namespace

TEST(NomenclatureSeed, CsvFieldsQuotesAndLineEnds)
{
    // Covers CRLF and LF together, a doubled quote, a line break inside quotes and a last row
    // without a line end. The blank line gives no row, so the header and two records make 3.
    const auto rows = parseCsv(QStringLiteral("a,b,c\r\n1,\"x, \"\"y\"\"\",\n\n2,z,\"multi\nline\""), QStringLiteral("f"));
    ASSERT_EQ(rows.size(), 3);
    // The comma that ends the row opens a third field, which is present but empty.
    EXPECT_EQ(rows[1], (QStringList{"1", "x, \"y\"", ""}));
    EXPECT_EQ(rows[2], (QStringList{"2", "z", "multi\nline"}));
    EXPECT_THROW(parseCsv(QStringLiteral("a\n\"open"), QStringLiteral("f")), SeedDataError);
}

TEST(NomenclatureSeed, StoredFormsOfNames)
{
    const QString t = storedTreasuryName(QStringLiteral("Trezorerie operativa Blaj"));
    // The name has 25 characters and its blank makes 26, so 24 more fill the stored form up to 50.
    EXPECT_EQ(t.size(), 50);
    EXPECT_TRUE(t.startsWith(QStringLiteral(" Trezorerie operativa Blaj ")));
    // A name of 50 characters keeps all of them after its blank.
    const QString longName(50, QLatin1Char('N'));
    // The result is 51 characters long: 50 is a minimum width, not a cut.
    EXPECT_EQ(storedTreasuryName(longName), QLatin1Char(' ') + longName);
    EXPECT_EQ(storedDiseaseName(QStringLiteral("arsurile")), QStringLiteral(" arsurile;"));
    // A name already in its stored form comes back unchanged, without a second blank or semicolon.
    EXPECT_EQ(storedDiseaseName(QStringLiteral(" infectia HIV;")), QStringLiteral(" infectia HIV;"));
}

TEST(NomenclatureSeed, InsertTextWithExplicitIdsAndQuotedNames)
{
    const QString text = seedInsertText(format(Nomenclature::Caen),
                                        QStringLiteral("id,caen,descriere,tarif\n1,0111,Cultivarea cerealelor,0.905\n"
                                                       "2,0112,Legume d'gradina,0.653\n3,0113,,\n"),
                                        QStringLiteral("caen.csv"));
    // The CAEN code is quoted as text, which keeps its leading zero. Row 3 shows the two kinds of
    // empty field: '' for a text column, NULL for the numeric one.
    EXPECT_EQ(text, QStringLiteral("INSERT INTO public.caen (id, caen, descriere, tarif) VALUES\n"
                                   "(1, '0111', 'Cultivarea cerealelor', 0.905),\n"
                                   "(2, '0112', 'Legume d''gradina', 0.653),\n"
                                   "(3, '0113', '', NULL);"));
    const QString boli = seedInsertText(format(Nomenclature::CoduriBoli),
                                        QStringLiteral("id,cod,denumire,tip\n1,1,arsurile,true\n176,1,infectia HIV,false\n"),
                                        QStringLiteral("coduriboli.csv"));
    // Both rows carry cod 1 under different ids, so a repeated code is accepted where a repeated
    // id is not.
    EXPECT_TRUE(boli.contains(QStringLiteral("(1, 1, ' arsurile;', true)")));
    EXPECT_TRUE(boli.contains(QStringLiteral("(176, 1, ' infectia HIV;', false)")));
    EXPECT_TRUE(seedInsertText(format(Nomenclature::Cor), QStringLiteral("id,cod,denumire\n"), QStringLiteral("cor.csv"))
                    .isEmpty());
}

TEST(NomenclatureSeed, BadFilesAreRefusedWithTheirLine)
{
    // Lines are counted from 1 with the header as the first, so a fault in the first record is
    // expected at ":2".
    struct Case { Nomenclature table; const char *csv; const char *where; };
    const Case cases[] = {
        {Nomenclature::Cor, "id,denumire\n", "cor.csv:1"},                         // wrong header
        {Nomenclature::Cor, "id,cod,denumire\n1,111001\n", "cor.csv:2"},           // missing field
        {Nomenclature::Cor, "id,cod,denumire\n1,abc,X\n", "cor.csv:2"},            // code not a number
        {Nomenclature::Cor, "id,cod,denumire\n1,1,X\n1,2,Y\n", "cor.csv:3"},       // duplicate id
        {Nomenclature::Caen, "id,caen,descriere,tarif\n1,111,X,0.5\n", "caen.csv:2"}, // three-digit code
        {Nomenclature::Caen, "id,caen,descriere,tarif\n1,0111,X,1e3\n", "caen.csv:2"},
        {Nomenclature::CoduriBoli, "id,cod,denumire,tip\n1,1,X,poate\n", "coduriboli.csv:2"},
    };
    for (const Case &c : cases) {
        // The file name passed in is the part of where before the colon: "cor.csv:2" gives
        // "cor.csv".
        const QString file = QString::fromLatin1(c.where).section(QLatin1Char(':'), 0, 0);
        try {
            seedInsertText(format(c.table), QString::fromLatin1(c.csv), file);
            ADD_FAILURE() << c.csv;
        } catch (const SeedDataError &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QString::fromLatin1(c.where))) << e.what();
        }
    }
}

TEST(NomenclatureSeed, TheOccupationReloadScriptHasOneStatementALine)
{
    const QString script = corReloadScript(QStringLiteral("id,cod,denumire\n1,111101,Senator\n2,263102,\"Biolog, l'expert\"\n"
                                                          "3,213101,\"Doua\nranduri\"\n"),
                                           QStringLiteral("cor.csv"));
    // No semicolon ends a statement; the line end separates them. That is why the line break
    // inside the third name has to become a blank.
    EXPECT_EQ(script, QStringLiteral("DELETE FROM cor\n"
                                     "INSERT INTO cor (id, cod, denumire, parentid) VALUES (1, 111101, 'Senator', NULL)\n"
                                     "INSERT INTO cor (id, cod, denumire, parentid) VALUES (2, 263102, 'Biolog, l''expert', NULL)\n"
                                     "INSERT INTO cor (id, cod, denumire, parentid) VALUES (3, 213101, 'Doua randuri', NULL)\n"));
    // no rows: an empty script, which leaves the nomenclature alone
    EXPECT_TRUE(corReloadScript(QStringLiteral("id,cod,denumire\n"), QStringLiteral("cor.csv")).isEmpty());
    EXPECT_THROW(corReloadScript(QStringLiteral("id,cod,denumire\n1,abc,X\n"), QStringLiteral("cor.csv")), SeedDataError);
}
