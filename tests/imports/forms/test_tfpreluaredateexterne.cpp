// The import of an outside dBase file: files written by python3-dbf (which shares no code with
// our reader) and an app.ini fixture; the mapping restored into the window, the pay-row and
// personnel import by personnel number, and the civil-convention persons replaced.
#include "../../reports/reportsfixture.h"

#include <forms/tfpreluaredateexterne.h>
#include <preluareexterna.h>

#include <dbffile.h>
#include <formfit.h>
#include <inifile.h>
#include <messageboxes.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLocale>
#include <QProcess>
#include <QPushButton>

using namespace zv::imports;
using zv::ui::Answer;

namespace {

/// Writes `name` with python3-dbf: `fields` its layout, `rows` python tuples; `languageDriver`
/// when given replaces the header's code-page byte.
void writeDbf(const QString &path, const QString &fields, const QString &rows, const QString &codepage = QStringLiteral("cp1250"),
              int languageDriver = -1)
{
    // Everything after the script text reaches it as sys.argv[1] to sys.argv[4]: path, layout,
    // code page, driver byte. rows is pasted into the script itself, so it must be valid Python
    // source. A driver of -1 leaves byte 29 of the header as the library wrote it.
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import dbf, sys\n"
                            "t = dbf.Table(sys.argv[1], sys.argv[2], dbf_type='db3', codepage=sys.argv[3])\n"
                            "t.open(dbf.READ_WRITE)\n"
                            "for r in [%1]:\n"
                            "    t.append(r)\n"
                            "t.close()\n"
                            "if int(sys.argv[4]) >= 0:\n"
                            "    f = open(sys.argv[1], 'r+b'); f.seek(29); f.write(bytes([int(sys.argv[4])])); f.close()\n")
                 .arg(rows),
             path, fields, codepage, QString::number(languageDriver)});
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

// Fixture with four persons that differ in how they can be matched: ALFA (X1) and ZETA (x1) share
// a number but for its case, BETA has no pay row, GAMA is the plain one. SetUp only names path;
// the file is written later.
class ExternalImport : public zv::test::ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        parametri(1, 2011);
        company = std::make_unique<zv::core::Company>(db(), QStringLiteral("zovirav0001"), 1, 2011);
        const int s = sectie(QStringLiteral("P"));
        alfa = person(s, "ALFA", "X1", true);
        zeta = person(s, "ZETA", "x1", true);
        beta = person(s, "BETA", "B2", false);
        gama = person(s, "GAMA", "G3", true);
        path = dir.filePath(QStringLiteral("Date Import.DBF"));
    }
    // A person starts with strada 'veche' and, where payRow is set, tarifar 1000 and 168 hours, so
    // a value the import writes stands out in state().
    int person(int section, const char *name, const char *marca, bool payRow)
    {
        const int id = db().scalar(QStringLiteral("insert into personal (idsectie, nume, prenume, marca, strada) values ($1, $2, 'I', $3, 'veche') returning id"),
                                   {section, QString::fromLatin1(name), QString::fromLatin1(marca)})
                           .toInt();
        if (payRow)
            db().exec(QStringLiteral("insert into salarizare (idpers, luna, anul, tarifar, orelucrate) values ($1, 1, 2011, 1000, 168)"), {id});
        return id;
    }
    // One text for the whole company, ordered by name, so a single comparison also catches a
    // change to a person who should have been left alone. The month is part of the join condition:
    // in a where clause it would drop the persons without a pay row, who show here as in
    // BETA:veche:-:null.
    QString state()
    {
        return db().scalar(QStringLiteral("select string_agg(p.nume || ':' || coalesce(p.strada, 'null') || ':' || coalesce(s.tarifar::text, '-') || ':'"
                                          " || coalesce(s.orelucrate::text, 'null'), ' ' order by p.nume) from personal p"
                                          " left join salarizare s on s.idpers = p.id and s.luna = 1"))
            .toString();
    }
    std::unique_ptr<zv::core::Company> company;
    int alfa = 0, zeta = 0, beta = 0, gama = 0;
    QTemporaryDir dir;
    QString path;
};

// SUMA is a text field, so a test can put a value into it that is no number, though it is mapped
// to a numeric column.
const QString kLayout = QStringLiteral("MARCA C(10); ORE N(6,1); SUMA C(12); STRADA C(30)");

TEST_F(ExternalImport, PayRowsAndPersonnelFieldsByPersonnelNumber)
{
    writeDbf(path, kLayout,
             QStringLiteral("('x1', 10, '100.5', 'Lunga'), ('G3', None, '7', 'Scurta'), ('Q9', 1, '1', 'A'), ('B2', 1, '1', 'B'),"
                            " ('X1', 12, '200', 'Mare')"));
    const zv::dbase::DbfFile file = zv::dbase::DbfFile::open(path, true);
    // Each pair names the file's field first and the column second; the first list goes to the pay
    // row, the second to the person.
    const PayImportOutcome o = importIntoPayRows(*company, file, QStringLiteral("MARCA"), QStringLiteral("marca"),
                                                 {{QStringLiteral("ORE"), QStringLiteral("orelucrate")}, {QStringLiteral("SUMA"), QStringLiteral("tarifar")}},
                                                 {{QStringLiteral("STRADA"), QStringLiteral("strada")}});
    // Five records are read; 1, 2 and 5 are written. Records 1 and 5 both land on ALFA and count
    // twice, so written counts records, not persons.
    EXPECT_EQ(o.records, 5);
    EXPECT_EQ(o.written, 3);
    EXPECT_EQ(o.unmatched, QStringList{QStringLiteral("inregistrarea 3 (Q9)")});
    // Records are counted from 1. BETA was found by number, yet without a pay row the record is
    // left out whole: strada stays 'veche' too.
    EXPECT_EQ(o.withoutPayRow, QStringList{QStringLiteral("inregistrarea 4 (B2)")});
    // ALFA first by name for both cases of its key, the last record's values; GAMA's hours cleared
    // by a null; BETA without a pay row and ZETA behind ALFA untouched
    EXPECT_EQ(state(), QStringLiteral("ALFA:Mare:200.00:12.00 BETA:veche:-:null GAMA:Scurta:7.00:null ZETA:veche:1000.00:168.00"));
}

TEST_F(ExternalImport, ABadValueAtTheThirdRecordWritesNothing)
{
    const QString before = state();
    // The first two records are good, so an unchanged state at the end shows that nothing of them
    // remains after the third fails.
    writeDbf(path, kLayout, QStringLiteral("('X1', 10, '5', 'A'), ('G3', 11, '6', 'B'), ('X1', 12, 'abc', 'C')"));
    const zv::dbase::DbfFile file = zv::dbase::DbfFile::open(path, true);
    try {
        importIntoPayRows(*company, file, QStringLiteral("MARCA"), QStringLiteral("marca"),
                          {{QStringLiteral("ORE"), QStringLiteral("orelucrate")}, {QStringLiteral("SUMA"), QStringLiteral("tarifar")}},
                          {{QStringLiteral("STRADA"), QStringLiteral("strada")}});
        ADD_FAILURE();
    } catch (const std::runtime_error &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Inregistrarea 3 a fisierului %1 nu se poate prelua: ").arg(path))) << e.what();
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("abc"))) << e.what();
    }
    // a column that is not offered, a field the file lacks: refused before anything
    EXPECT_THROW(importIntoPayRows(*company, file, QStringLiteral("MARCA"), QStringLiteral("marca"),
                                   {{QStringLiteral("ORE"), QStringLiteral("idpers")}}, {}),
                 std::runtime_error);
    EXPECT_THROW(importIntoPayRows(*company, file, QStringLiteral("MARCA"), QStringLiteral("marca"), {},
                                   {{QStringLiteral("LIPSA"), QStringLiteral("strada")}}),
                 std::runtime_error);
    EXPECT_EQ(state(), before);
}

TEST_F(ExternalImport, TheTextsInTheCodePageOfTheHeaderOrCp852)
{
    // -1 keeps the code-page byte that the library wrote for cp852; 0 wipes it, so the reader has
    // to use the fallback set below. Both passes must give the same text.
    for (int driver : {-1, 0}) {
        writeDbf(path, kLayout, QStringLiteral("('G3', 8, '1', '\\u015etefan \\u0162\\u0103r\\u0103')"), QStringLiteral("cp852"), driver);
        zv::dbase::DbfFile file = zv::dbase::DbfFile::open(path, true);
        file.setFallbackCodePage("IBM852");
        importIntoPayRows(*company, file, QStringLiteral("MARCA"), QStringLiteral("marca"), {}, {{QStringLiteral("STRADA"), QStringLiteral("strada")}});
        EXPECT_EQ(db().scalar(QStringLiteral("select strada from personal where id = $1"), {gama}).toString(), QStringLiteral("Ştefan Ţără")) << driver;
        // Put back, or the second pass could succeed on the first one's text even if it wrote
        // nothing.
        db().exec(QStringLiteral("update personal set strada = 'veche'"));
    }
}

TEST_F(ExternalImport, TheCivilConventionPersonsReplaced)
{
    // The old contract belongs to 12/2010, not to the company's month, so the count of sdda below
    // shows that rows of another period are replaced as well.
    db().exec(QStringLiteral("insert into dda (nume, prenume) values ('VECHI', 'V')"));
    db().exec(QStringLiteral("insert into sdda (idpers, luna, anul, venit) values (1, 12, 2010, 5)"));
    const QLocale was;
    // Romanian uses a comma for decimals; under it 1234.5 from the file still has to be read as a
    // number with a fraction.
    QLocale::setDefault(QLocale(QLocale::Romanian, QLocale::Romania));
    const QString layout = QStringLiteral("NUME C(20); PRENUME C(20); VENIT N(10,1); ZILE N(3,0); DED C(5)");
    // The apostrophe checks that a name reaches the database intact, and the repeated POP ANA must
    // give two persons, not one.
    writeDbf(path, layout, QStringLiteral("(\"O'BRIEN\", 'ION', 1234.5, 5, '20'), ('POP', 'ANA', 100, 2, '0'), ('POP', 'ANA', 100, 2, '0')"));
    importContracts(*company, zv::dbase::DbfFile::open(path, true),
                    {{QStringLiteral("PRENUME"), QStringLiteral("prenume")}, {QStringLiteral("NUME"), QStringLiteral("nume")}},
                    {{QStringLiteral("VENIT"), QStringLiteral("venit")}});
    // 1234.5 is stored as 1235. ZILE has values in the file but is not mapped, so zile is 0 in
    // each row; month and year come from the company.
    EXPECT_EQ(db().scalar(QStringLiteral("select string_agg(d.nume || ' ' || d.prenume || ':' || s.venit || ':' || s.zile || ':' || s.luna || '/' || s.anul, ', '"
                                         " order by d.id) from dda d join sdda s on s.idpers = d.id"))
                  .toString(),
              QStringLiteral("O'BRIEN ION:1235:0:1/2011, POP ANA:100:0:1/2011, POP ANA:100:0:1/2011"));
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from sdda")).toLongLong(), 3);
    // a deduction that is not a number at the second record: the contracts stay as they were
    writeDbf(path, layout, QStringLiteral("('A', 'B', 1, 1, '20'), ('C', 'D', 1, 1, 'x')"));
    // The first record is good, so a replacement done row by row would already have removed the
    // old persons when 'x' fails.
    EXPECT_THROW(importContracts(*company, zv::dbase::DbfFile::open(path, true),
                                 {{QStringLiteral("NUME"), QStringLiteral("nume")}, {QStringLiteral("DED"), QStringLiteral("deducere")}}, {}),
                 std::runtime_error);
    EXPECT_THROW(importContracts(*company, zv::dbase::DbfFile::open(path, true), {}, {}), std::runtime_error);
    // The default locale belongs to the whole process, so it is restored for the tests that
    // follow.
    QLocale::setDefault(was);
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from dda where nume in ('O''BRIEN', 'POP')")).toLongLong(), 3);
}

TEST(ExternalImportPath, TheTableOfAPath)
{
    const struct {
        const char *path, *folder, *file;
    } cases[] = {
        {"/home/ana/Import/DATE.DBF", "/home/ana/Import", "DATE.DBF"},
        {"D:\\Import\\Date.dbf", "D:\\Import", "Date.dbf"},
        {"date.dbf", "", "date.dbf"},
    };
    for (const auto &c : cases) {
        const auto s = splitSourcePath(QString::fromLatin1(c.path));
        ASSERT_TRUE(s) << c.path;
        EXPECT_EQ(s->folder, QString::fromLatin1(c.folder));
        EXPECT_EQ(s->file, QString::fromLatin1(c.file));
    }
    EXPECT_FALSE(splitSourcePath(QStringLiteral("/home/ana/date.txt")));
}

/// The window over the company with an app.ini of its own.
class ExternalImportWindow : public ExternalImport {
protected:
    void SetUp() override
    {
        ExternalImport::SetUp();
        deschide(1, 2011);
        ini = dir.filePath(QStringLiteral("app.ini"));
        writeDbf(path, kLayout, QStringLiteral("('X1', 10, '5', 'Noua')"));
    }
    // Replaces the whole ini; text adds keys to the same section. f closes when the method
    // returns, so the window reads the finished file.
    void writeIni(const QString &text)
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QStringLiteral("[Configurari]\r\nCalePreluare=%1\r\n%2").arg(path, text).toUtf8());
    }
    // Slots are numbered from 0 here and from 1 in the ini, so Camp5 is index 4. For each slot the
    // target comes before the source, the order the expected lists follow.
    QStringList enabledLists(const TfPreluareDateExterne &w)
    {
        QStringList names;
        for (int k = 0; k < 17; ++k)
            for (QComboBox *b : {w.targets[size_t(k)], w.sources[size_t(k)]})
                if (b->isEnabled())
                    names << b->objectName();
        return names;
    }
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scope{&boxes};
    QString ini;
};

TEST_F(ExternalImportWindow, TheMappingRestored)
{
    // Camp5 and Camp12 on, anything else not "1"; a position past the fields
    writeIni(QStringLiteral("Camp5=1\r\nCamp12=1\r\nCamp3=true\r\nPreluareI5=2\r\nPreluareS12=9\r\nPreluareI12=1\r\n"));
    TfPreluareDateExterne w(*dm, ini);
    w.show();
    EXPECT_TRUE(w.panel->isVisible());
    EXPECT_EQ(enabledLists(w), (QStringList{"ComboBoxS5", "ComboBoxI5", "ComboBoxC2", "ComboBoxD2"}));
    // PreluareI5=2 counts from 0: of MARCA, ORE, SUMA, STRADA it picks the third.
    EXPECT_EQ(w.sources[4]->currentText(), QStringLiteral("SUMA"));
    // Slot 12 has its keys the other way round from slot 5: PreluareS12 is the file's field and
    // PreluareI12 the column. 9 lies past the four fields, so nothing is selected; 1 picks the
    // second column, prenume.
    EXPECT_EQ(w.sources[11]->currentIndex(), -1);
    EXPECT_EQ(w.targets[11]->currentText(), QStringLiteral("prenume"));
    EXPECT_EQ(w.targets[0]->currentText(), QStringLiteral("tarifar")); // the fifth pay-row column
    EXPECT_EQ(w.ComboBox1->currentText(), QStringLiteral("MARCA"));
    EXPECT_EQ(zv::test::formFitProblems(&w), QStringList{});
    w.hide();
    // an empty section: every slot off, the lists on their first items
    writeIni(QString());
    // Showing the window again reads the ini anew, so one window serves all three settings.
    w.show();
    EXPECT_TRUE(enabledLists(w).isEmpty());
    EXPECT_EQ(w.targets[9]->currentText(), QStringLiteral("functia"));
    w.hide();
    // a position that is not a whole number: said, and the panel stays hidden
    writeIni(QStringLiteral("PreluareS3=doi\r\n"));
    boxes.clear();
    w.show();
    EXPECT_FALSE(w.panel->isVisible());
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Valoarea \"doi\" a cheii PreluareS3 din %1 nu este un numar intreg.").arg(ini)});
}

TEST_F(ExternalImportWindow, CancelChangesNothingAndARunRemembersTheMapping)
{
    writeIni(QStringLiteral("Camp5=1\r\nPreluareI5=3\r\n"));
    TfPreluareDateExterne w(*dm, ini);
    w.show();
    // Index 8 is slot 9: field 3, STRADA, goes to strada. Slot 5, on in the ini, is switched off,
    // so the run must save both changes.
    w.switches[8]->setChecked(true);
    w.sources[8]->setCurrentIndex(3);
    w.targets[8]->setCurrentText(QStringLiteral("strada"));
    w.switches[4]->setChecked(false);
    const QString before = state();
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray iniBefore = f.readAll();
    f.close();
    boxes.answer(Answer::Cancel);
    w.JvXPButton2->click();
    EXPECT_EQ(state(), before);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), iniBefore);
    f.close();
    boxes.clear();
    w.JvXPButton2->click();
    // Text 0 is the question before the run, text 1 its result; value() gives an empty text when
    // there is none, so the comparison fails without reading past the end.
    EXPECT_EQ(boxes.texts().value(1), QStringLiteral("Au fost preluate 1 din 1 inregistrari."));
    EXPECT_EQ(db().scalar(QStringLiteral("select strada from personal where id = $1"), {alfa}).toString(), QStringLiteral("Noua"));
    const IniFile saved(ini);
    EXPECT_EQ(saved.readString(QStringLiteral("Configurari"), QStringLiteral("Camp9"), {}), QStringLiteral("1"));
    // Written as 0, not dropped: a missing key would give the empty default.
    EXPECT_EQ(saved.readString(QStringLiteral("Configurari"), QStringLiteral("Camp5"), {}), QStringLiteral("0"));
    EXPECT_EQ(saved.readString(QStringLiteral("Configurari"), QStringLiteral("PreluareI9"), {}), QStringLiteral("3"));
    EXPECT_EQ(saved.readString(QStringLiteral("Configurari"), QStringLiteral("PreluareS9"), {}), QStringLiteral("5"));
    EXPECT_FALSE(saved.hasKey(QStringLiteral("Configurari"), QStringLiteral("Camp11")));
    // the link key's choice stays for the run of the program
    w.ComboBox4->setCurrentIndex(1);
    w.hide();
    w.show();
    EXPECT_EQ(w.ComboBox4->currentText(), QStringLiteral("cnp"));
}

} // namespace
