// The pension-fund declaration against a company schema: the build agrees with the pay sheet,
// the form keeps the month's figures, the files read back with dbfread (which shares no code with
// our dBase layer) and the annexes read back from PDF with pdftotext.

#include "companyfixture.h"
#include "../pdftext.h"

#include <dbf/fisieredbf.h>
#include <forms/tfpensii.h>
#include <pensii/anexepensii.h>

#include <exporter.h>
#include <messageboxes.h>
#include <seedtexts.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace zv::declarations;

namespace {

// Runs dbfread in a Python process and takes its JSON from standard output: 'fields' holds name,
// type, length and decimals per field, 'records' one object per row, keyed by field name. The
// cp1250 decoding is what the Romanian letters in the names need. When Python fails, the
// expectations note it and an empty object comes back.
QJsonObject dbf(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import dbfread, json, sys\n"
                            "t = dbfread.DBF(sys.argv[1], encoding='cp1250')\n"
                            "print(json.dumps({'fields': [[f.name, f.type, f.length, f.decimal_count] for f in t.fields],"
                            " 'records': [dict(r) for r in t]}))"),
             path});
    // The exit code and the output are complete only once the process has ended, so the wait of up
    // to 30 seconds comes first.
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

/// The layout's lines as dbfread names them ("NAME TYPE WIDTH DECIMALS").
QStringList layout(const char *name)
{
    QFile f(QStringLiteral(LAYOUT_DIR "/%1.txt").arg(QString::fromLatin1(name)));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList out;
    for (const QByteArray &line : f.readAll().split('\n')) {
        const QStringList w = QString::fromLatin1(line).simplified().split(QLatin1Char(' '));
        // Skips notes starting with '#' and pieces of fewer than three words, among them the empty
        // piece that split() leaves after a final newline.
        if (w.size() < 3 || w[0].startsWith(QLatin1Char('#')))
            continue;
        // A layout line without a fourth word counts as 0 decimals, the figure fields() writes for
        // a field that has none.
        out << QStringLiteral("%1 %2 %3 %4").arg(w[0], w[1], w[2], w.value(3, QStringLiteral("0")));
    }
    return out;
}

// Gives dbfread's fields in the same four-word form as layout(), in file order, so one list
// comparison covers names, types, widths, decimals and sequence.
QStringList fields(const QJsonObject &file)
{
    QStringList out;
    for (const QJsonValue &f : file["fields"].toArray()) {
        const QJsonArray a = f.toArray();
        out << QStringLiteral("%1 %2 %3 %4").arg(a[0].toString(), a[1].toString()).arg(a[2].toInt()).arg(a[3].toInt());
    }
    return out;
}

QString keptPdf(zv::report::Report &r, const QString &dir, const QString &name)
{
    return pdfText(r, dir, QStringLiteral("Pensii"), name);
}

// Company fixture for January 2011 with three paid employees, one of them in a second section
// added with 0. Their salaries of 1500, 1234 and 900 give the total of 3634 that the tests expect.
// Files and PDFs go to a temporary folder, and message boxes are scripted so nothing waits for a
// click.
class Pensii : public zv::test::CompanyTest {
protected:
    static void SetUpTestSuite()
    {
        CompanyTest::SetUpTestSuite();
        db().exec(schemaseed::schemeZoviravText());
        // The column is added once for the suite, right after the table; a second run would fail
        // because PostgreSQL refuses a duplicate column.
        db().exec(QStringLiteral("alter table public.scheme_zovirav add column codtara varchar(3)"));
    }

    void SetUp() override
    {
        CompanyTest::SetUp();
        // The public table is created once for the suite, so the row of the previous test has to
        // go before id 1 is inserted again.
        db().exec(QStringLiteral("delete from public.scheme_zovirav"));
        // The values are awkward on purpose of the checks: the fiscal code has blanks around it,
        // the name is too long for the file's field, the phone has a leading zero and a dash, and
        // the trade register number has three parts to be split.
        db().exec(QStringLiteral("insert into public.scheme_zovirav (id, nume, numefirma, cui, prefix, sufix, judet, localitate,"
                                 " telefon, b1, c1, registrucomertului, ziualichidarii, lichidareainluna, email)"
                                 " values (1, 'zovirav0001', 'ALFA PRODUCTIE SI COMERT INTERNATIONAL', ' 18547290 ', 1, 1,"
                                 " 'Cluj', 'Cluj-Napoca', '0264-123456', 'BCR', 'RO49AAAA1B31007593840000', 'J12/345/2001', 10,"
                                 " false, 'alfa@example.ro')"));
        // The rates come back in the checks: 0.85 turns a typed 1000 into 9, and 0.15 is read from
        // the employer's file as PCAMBP.
        db().exec(QStringLiteral("insert into %1 (luna, anul, zilelucratoare, salminim, procentcasangajator, procentcasgrupa1,"
                                 " procentcasgrupa2, procentfambp, procentcci, procentcassangajat, caen)"
                                 " values (1, 2011, 21, 670, 20.8, 30.8, 25.8, 0.15, 0.85, 5.5, '6201')")
                      .arg(t("parametri")));
        const qlonglong one = addSection("PRODUCTIE");
        const qlonglong idle = addSection("PLECATI", 0);
        // The first name plus 'MARIA-ALEXANDRA' exceeds 29 characters and so tests the cut; the
        // second has letters outside ASCII and tests the code page. The third person sits in the
        // other section and must still be declared.
        const struct {
            qlonglong section;
            const char *name, *cnp;
            int salary;
        } people[] = {{one, "POPESCU-IONESCU VASILESCU", "1800101221144", 1500},
                      {one, "ŞTEFĂNESCU", "2800101221145", 1234},
                      {idle, "DAN", "1700101123450", 900}};
        for (const auto &p : people) {
            const qlonglong id = addEmployee(p.section, QString::fromUtf8(p.name));
            db().exec(QStringLiteral("update %1 set cnp = $2, prenume = 'MARIA-ALEXANDRA' where id = $1").arg(t("personal")),
                      {id, QString::fromLatin1(p.cnp)});
            // 168 hours are the month's 21 working days of 8 hours, so each person earns the full
            // salary and TV can be compared with it directly.
            db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, tarifar, orelucrate) values ($1, 1, 2011, $2, 168)")
                          .arg(t("salarizare")),
                      {id, p.salary});
        }
    }

    // Answers what the form would ask of the application: the folder choice yields the temporary
    // folder, and a shown report just leaves its name in 'shown'. The lambdas hold 'this', so a
    // form using them must not outlive the fixture.
    PensiiServices services()
    {
        PensiiServices s;
        s.company = [this] { return std::optional<zv::core::Company>(*company); };
        s.dosarSabloane = [] { return QStringLiteral(TEMPLATE_DIR); };
        s.alegeDosar = [this]() -> std::optional<QString> { return dir.path(); };
        s.arataRaport = [this](zv::report::Report &r) { shown << r.name(); };
        return s;
    }

    QTemporaryDir dir;
    QStringList shown;
    zv::ui::ScriptedMessageBoxes boxes;
    // Declared after 'boxes', whose address it holds, so it is destroyed first.
    zv::ui::ScopedMessageBoxes scoped{&boxes};
};

TEST_F(Pensii, TheBuildAgreesWithThePaySheet)
{
    construiesteDeclaratiaPensii(*company, TipDeclaratiePensii::Normala, false, false);
    // The reference figures come straight from the pay sheet function. Each row's contribution is
    // rounded before summing, since rounding the total instead could differ by a few units.
    const zv::db::PgResult engine = db().exec(QStringLiteral(
        "select count(distinct cnp), coalesce(sum(round(cas)), 0)::bigint from zovirav0001.calcul_stat(0, 1, 2011, 0, 0, 0)"
        " where platestecas"));
    // Without this check, two empty results would agree and the comparison would prove nothing.
    ASSERT_GT(engine.text(0, 0).toInt(), 0);
    // The sums are cast to bigint so that they print without decimals; the comparisons below are
    // made on text.
    const zv::db::PgResult a11 = db().exec(QStringLiteral("select count(*), sum(casat)::bigint, sum(tv)::bigint from %1").arg(t("a11")));
    EXPECT_EQ(a11.text(0, 0), engine.text(0, 0));
    EXPECT_EQ(a11.text(0, 1), engine.text(0, 1));
    const zv::db::PgResult a12 = db().exec(QStringLiteral("select fs, cass, den, rj, rn, ra, dczz, dcll, a_jud, codcaen, tipd,"
                                                          " telefon from %1 where ln = 1 and an = 2011").arg(t("a12")));
    ASSERT_EQ(a12.rowCount(), 1);
    // The employer's row must carry the totals of the persons' rows: fs is the sum of tv, cass the
    // sum of casat.
    EXPECT_EQ(a12.text(0, 0), a11.text(0, 2));
    EXPECT_EQ(a12.text(0, 1), a11.text(0, 1));
    EXPECT_EQ(a12.text(0, 2), "S.C. ALFA PRODUCTIE SI COMERT INTERNATIONAL S.R.L.");
    // 'J12/345/2001' is stored as J12, 345 and 2001, which joined give J123452001.
    EXPECT_EQ(a12.text(0, 3) + a12.text(0, 4) + a12.text(0, 5), "J123452001");
    EXPECT_EQ(a12.text(0, 6), "10");
    // The pay day is 10 and lichidareainluna is false, so January's pay falls in month 2.
    EXPECT_EQ(a12.text(0, 7), "2");
    EXPECT_EQ(a12.text(0, 9), "6201");
    EXPECT_EQ(a12.text(0, 10), " ");
    // From '0264-123456' the dash and the leading zero are gone, because the file holds the phone
    // as a number.
    EXPECT_EQ(a12.text(0, 11), "264123456");
    // a second build replaces the rows and keeps the one row of the month
    construiesteDeclaratiaPensii(*company, TipDeclaratiePensii::Normala, false, false);
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t("a11"))), engine.text(0, 0).toInt());
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t("a12"))), 1);
    // a month without working days is refused and leaves the tables as they were
    db().exec(QStringLiteral("update %1 set zilelucratoare = 0").arg(t("parametri")));
    EXPECT_THROW(construiesteDeclaratiaPensii(*company, TipDeclaratiePensii::Normala, false, false), BuildRefused);
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t("a11"))), engine.text(0, 0).toInt());
}

TEST_F(Pensii, TheBuildCountsItsStepsAndAStopBeforeTheWritingWritesNothing)
{
    QList<int> told;
    construiesteDeclaratiaPensii(*company, TipDeclaratiePensii::Normala, false, false, [&](int facut, int total, const QString &) {
        // Packs both figures into one number: 3 is 0 of 3, 13 is 1 of 3, and 33 is 3 of 3.
        // Returning true lets the build go on.
        told.append(facut * 10 + total);
        return true;
    });
    EXPECT_EQ(told, (QList<int>{3, 13, 23, 33}));
    // Clears the rows of the first build, so that any row found at the end could only come from
    // the stopped one.
    db().exec(QStringLiteral("delete from %1").arg(t("a11")));
    // The callback agrees at 0 and 1 and refuses at 2 of 3. The build then throws BuildRefused,
    // and the empty table shows that the rows are written in the last step.
    EXPECT_THROW(construiesteDeclaratiaPensii(*company, TipDeclaratiePensii::Normala, false, false,
                                              [](int facut, int, const QString &) { return facut < 2; }),
                 BuildRefused);
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t("a11"))), 0);
}

TEST_F(Pensii, TheFormKeepsTheMonthsFigures)
{
    TfPensii form(services());
    form.show();
    // Showing the form is enough to create the month's row; nothing has been typed or saved yet.
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t("a12"))), 1);
    const QStringList zero = {"sumad", "nrcazit", "nrcaztt", "nrcazrt", "nrcazcc", "nrppit", "nrpptt", "nrpprt",
                              "nrppcc", "sumait", "sumatt", "sumart", "sumacc", "fambpv", "tsumait", "tsumatt",
                              "tsumart", "tsumacc", "tbass", "tbass_n", "tbass_d", "tbass_s", "casan_cm", "contr_cm"};
    // One sum checks that all these columns are 0. A null in any of them would make the whole SQL
    // sum null, so the next query tests for nulls separately.
    EXPECT_EQ(count(QStringLiteral("select %1 from %2").arg(zero.join(QStringLiteral(" + ")), t("a12"))), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where %2").arg(t("a12"), zero.join(QStringLiteral(" is not null and ")) +
                                                                                    QStringLiteral(" is not null"))),
              1);
    form.celule.value("nrcazit")->setText("2");
    form.celule.value("sumait")->setText("1000");
    // Escape closes the form and keeps what was typed; the second form below reads the same
    // figures from the one row of the month.
    QTest::keyClick(form.celule.value("sumait"), Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    TfPensii again(services());
    again.show();
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t("a12"))), 1);
    EXPECT_EQ(again.celule.value("nrcazit")->text(), "2");
    EXPECT_EQ(again.celule.value("sumait")->text(), "1000");
    // the typed amount enters the build: 1000 x 0.85 %
    construiesteDeclaratiaPensii(*company, TipDeclaratiePensii::Normala, false, false);
    // 1000 x 0.85 / 100 is 8.5, which is stored as 9.
    EXPECT_EQ(count(QStringLiteral("select contr_cm from %1").arg(t("a12"))), 9);
}

TEST_F(Pensii, TheFormSavesBothFiles)
{
    TfPensii form(services());
    form.show();
    ASSERT_TRUE(form.SalvareClick()) << boxes.texts().join("|").toStdString();
    EXPECT_EQ(boxes.texts(), QStringList{"Salvare incheiata cu succes!"});
    const QJsonObject a11 = dbf(QDir(dir.path()).filePath("a11.dbf"));
    EXPECT_EQ(fields(a11), layout("a11"));
    const QJsonArray persons = a11["records"].toArray();
    ASSERT_EQ(persons.size(), 3);
    for (const QJsonValue &r : persons) {
        // The blanks around the fiscal code are dropped. An employer with such a code has 0 in
        // CNPA; the last part of this test has it the other way round.
        EXPECT_EQ(r.toObject()["CF"].toInt(), 18547290);
        EXPECT_EQ(r.toObject()["CNPA"].toInt(), 0);
        EXPECT_EQ(r.toObject()["AN"].toInt(), 2011);
        EXPECT_LE(r.toObject()["NUME"].toString().size(), 29);
    }
    // The records come in name order, so DAN is at 0 and this person at 1. The full name has 41
    // characters; the first 29 end after 'MAR'.
    EXPECT_EQ(persons[1].toObject()["NUME"].toString(), "POPESCU-IONESCU VASILESCU MAR");
    EXPECT_EQ(persons[2].toObject()["NUME"].toString(), QString::fromUtf8("ŞTEFĂNESCU MARIA-ALEXANDRA"));
    // A 13-digit code does not fit an int. JSON hands it over as a double, which is exact for
    // whole numbers of this size.
    EXPECT_EQ(qint64(persons[1].toObject()["CNP"].toDouble()), 1800101221144LL);
    EXPECT_EQ(persons[1].toObject()["TV"].toInt(), 1500);
    EXPECT_EQ(persons[1].toObject()["CM"].toInt(), 1);
    const QJsonObject a12 = dbf(QDir(dir.path()).filePath("a12.dbf"));
    EXPECT_EQ(fields(a12), layout("a12"));
    const QJsonArray employer = a12["records"].toArray();
    ASSERT_EQ(employer.size(), 1);
    const QJsonObject e = employer[0].toObject();
    // The table holds the full name with 'S.C.' and 'S.R.L.'; the file keeps its first 29
    // characters.
    EXPECT_EQ(e["DEN"].toString(), "S.C. ALFA PRODUCTIE SI COMERT");
    EXPECT_EQ(e["TELEFON"].toInt(), 264123456);
    EXPECT_EQ(e["FS"].toInt(), 1500 + 1234 + 900);
    EXPECT_DOUBLE_EQ(e["PCAMBP"].toDouble(), 0.15);
    EXPECT_EQ(e["DATORAT"].toInt(), 1);
    EXPECT_EQ(e["E_MAIL"].toString(), "alfa@example.ro");
    // An empty number field is None in dbfread and null in JSON. A field missing altogether would
    // be undefined, not null, and fail here.
    EXPECT_TRUE(e["NRF"].isNull());

    // a corrective declaration with nobody marked: a file without records
    boxes.clear();
    form.cb->setChecked(true);
    ASSERT_TRUE(form.SalvareClick());
    EXPECT_EQ(dbf(QDir(dir.path()).filePath("a11.dbf"))["records"].toArray().size(), 0);
    EXPECT_EQ(dbf(QDir(dir.path()).filePath("a12.dbf"))["records"].toArray()[0].toObject()["TIPD"].toString(), "R");

    // an employer identified by a personal code: CF 0 and the code in CNPA
    db().exec(QStringLiteral("update public.scheme_zovirav set cui = '1800101221144'"));
    form.cb->setChecked(false);
    ASSERT_TRUE(form.SalvareClick());
    for (const QJsonValue &r : dbf(QDir(dir.path()).filePath("a11.dbf"))["records"].toArray()) {
        EXPECT_EQ(r.toObject()["CF"].toInt(), 0);
        EXPECT_EQ(qint64(r.toObject()["CNPA"].toDouble()), 1800101221144LL);
    }
}

TEST_F(Pensii, TheAnnexesOnPaper)
{
    TfPensii form(services());
    form.show();
    ASSERT_TRUE(form.ListareAnexa1());
    ASSERT_TRUE(form.ListareAnexa2());
    EXPECT_EQ(shown, (QStringList{"qrAnexa11", "qrAnexa12"}));
    QString text = keptPdf(form.qrAnexa11(), dir.path(), "anexa11");
    EXPECT_TRUE(text.contains("ANEXA 1.1"));
    EXPECT_TRUE(text.contains("S.C. ALFA PRODUCTIE SI COMERT INTERNATIONAL S.R.L."));
    EXPECT_TRUE(text.contains("18547290"));
    EXPECT_TRUE(text.contains("POPESCU-IONESCU VASILESCU MARIA-ALEXANDRA"));
    EXPECT_TRUE(text.contains("1800101221144"));
    EXPECT_TRUE(text.contains("J12/345/2001"));
    // A tick on the printed form is a label, and its enabled state tells whether the box is
    // marked.
    EXPECT_TRUE(form.qrAnexa11().label("bifainit")->isEnabled());
    EXPECT_FALSE(form.qrAnexa11().label("bifa")->isEnabled());

    text = keptPdf(form.qrAnexa12(), dir.path(), "anexa12");
    EXPECT_EQ(form.qrAnexa12().pageCount(), 2);
    const QStringList pages = text.split(QLatin1Char('\f'));
    // pdftotext also puts a form feed after the last page, so splitting can give one piece more
    // than there are pages; hence "at least".
    ASSERT_GE(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains("ANEXA 1.2 / FATA"));
    EXPECT_TRUE(pages[0].contains("Total fond salarii brute realizate:"));
    EXPECT_TRUE(pages[0].contains(QString::number(1500 + 1234 + 900)));
    EXPECT_TRUE(pages[1].contains("ANEXA 1.2/VERSO"));
    EXPECT_TRUE(pages[1].contains("alfa@example.ro"));
    EXPECT_TRUE(pages[1].contains("Cluj-Napoca"));
    EXPECT_TRUE(pages[1].contains("Nr. total file ANEXA 1.1"));
    EXPECT_TRUE(form.qrAnexa12().label("bifda")->isEnabled());
    EXPECT_FALSE(form.qrAnexa12().label("bifnu")->isEnabled());

    // the contracts' declaration owes no work-accident contribution: "NU"
    form.tipuri[2]->setChecked(true);
    form.cb->setChecked(true);
    ASSERT_TRUE(form.ListareAnexa2());
    EXPECT_FALSE(form.qrAnexa12().label("bifda")->isEnabled());
    EXPECT_TRUE(form.qrAnexa12().label("bifnu")->isEnabled());
    EXPECT_TRUE(form.qrAnexa12().label("bifrec")->isEnabled());
}

TEST(AnexaPensii, PagesCaptionsAndRunningNumbers)
{
    QTemporaryDir dir;
    TqrAnexa11 r;
    RandA12 employer;
    employer.coloane = {"ln", "an", "den", "cf", "cnpa", "rj", "rn", "ra"};
    // The values pair with the column names by position. With cf at 0, the employer's personal
    // code is what appears in the fiscal code box.
    employer.valori = {3, 2011, QStringLiteral("S.C. BETA S.A."), 0, 1800101221144LL, QStringLiteral("J40"), 12, 2001};
    r.umple({}, employer, true, true);
    QString text = keptPdf(r, dir.path(), "anexa11-goala");
    // An annex without persons still prints one full page with its column titles.
    EXPECT_EQ(r.pageCount(), 1);
    EXPECT_TRUE(text.contains("NUME SI PRENUME ASIGURAT"));
    EXPECT_TRUE(text.contains("Nr. fila:"));
    EXPECT_TRUE(text.contains("1800101221144"));
    EXPECT_TRUE(r.label("bifa")->isEnabled());

    QList<QVariantMap> persons;
    // The codes run from 1800101221101 to 1800101221130 and so never equal the employer's
    // 1800101221144, on whose absence the last check relies.
    for (int i = 1; i <= 30; ++i)
        persons << QVariantMap{{"nume", QStringLiteral("PERSOANA%1 ION").arg(i)}, {"cnp", 1800101221100LL + i}, {"tv", 1000 + i},
                               {"cm", 1}, {"norma", 8}};
    r.umple(persons, employer, false, false);
    r.prepare();
    text = keptPdf(r, dir.path(), "anexa11-pagini");
    // Must stop the test when it fails, as pages[1] is read below.
    ASSERT_GT(r.pageCount(), 1);
    const QStringList pages = text.split(QLatin1Char('\f'));
    EXPECT_TRUE(pages[0].contains("NUME SI PRENUME ASIGURAT"));
    EXPECT_FALSE(pages[1].contains("NUME SI PRENUME ASIGURAT"));
    // Taking pageCount() pieces leaves out the empty one after the last form feed.
    for (const QString &p : pages.mid(0, r.pageCount())) {
        EXPECT_TRUE(p.contains("Nr. fila:"));
        EXPECT_TRUE(p.contains("Semnatura,"));
    }
    // the running number counts across pages
    const QString last = pages[r.pageCount() - 1];
    EXPECT_TRUE(last.contains("PERSOANA30 ION"));
    // The multiline option lets ^ match at each line start, so 30 must be the row's own number and
    // not the end of another figure.
    EXPECT_TRUE(last.contains(QRegularExpression(QStringLiteral("^30\\s+Tip rect"), QRegularExpression::MultilineOption)));
    EXPECT_FALSE(text.contains("1800101221144")); // the fiscal code box shows CF now
}

} // namespace
