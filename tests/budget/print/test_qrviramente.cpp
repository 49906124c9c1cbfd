// The list of transfers on paper: rendered to PDF and read back with pdftotext, every amount is the
// one worked out apart in SQL over the month's bases and pay sheet; a second run (the print after
// the preview) gives the same totals.
#include <outsidereaders.h>
#include "companyfixture.h"

#include <qrdiminuari.h>
#include <qrviramente.h>
#include <viramentedb.h>

#include <exporter.h>
#include <messageboxes.h>
#include <uvextorpreview.h>
#include <pgconnection.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace zv::budget;

namespace {

// Checks the printed transfers and reductions against amounts computed separately in SQL. The
// fixture stores four employees in two sections for March 2011, each with 25 withheld. A test runs
// the calculation, turns its result into labels, fills a report with them and exports it, then
// reads the PDF text or the CSV rows back. The expected values come from the schema's own
// functions through n(), so a wrong rate, rounding or label shows up as a difference on paper.
class ListaViramente : public zv::test::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // The period has to agree with the literal 3 and 2011 in the rows below and in the SQL of
        // the tests.
        company->setPeriod(3, 2011);
        db().exec(QStringLiteral("insert into %1 (luna, anul, zilelucratoare, salminim, salmediu) values (3, 2011, 21, 670, 2022)")
                      .arg(t("parametri")));
        // The second arguments, 1 and 3, are the section types by which the expected employee and
        // collaborator sums are later separated.
        const qlonglong s1 = addSection(QStringLiteral("PRODUCTIE"), 1), s2 = addSection(QStringLiteral("CENZORI"), 3);
        int i = 0;
        // Only the first element names std::pair; the list takes its type from that one and the
        // bare braces after it convert to it.
        for (auto [sectie, tarifar] : {std::pair{s1, 1500}, {s1, 2750}, {s1, 4100}, {s2, 900}}) {
            const qlonglong id = addEmployee(sectie, QStringLiteral("ANGAJAT %1").arg(++i));
            db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, tarifar, orelucrate) values ($1, 3, 2011, $2, 168)")
                          .arg(t("salarizare")),
                      {id, tarifar});
            // Four employees at 25 each make the 100 that the tests expect for CHIRIE.
            db().exec(QStringLiteral("insert into %1 (idpers, idretinere, luna, anul, suma) values ($1, 61, 3, 2011, 25)")
                          .arg(t("persoaneretineri")),
                      {id});
        }
        db().exec(QStringLiteral("insert into %1 (id, denumire, apare, dinavans) values (61, 'CHIRIE', true, false)").arg(t("retineri")));
    }

    QString pdfText(zv::report::Report &r, const QString &name)
    {
        // The report is prepared on every call, so passing the same object twice exercises a
        // repeated run.
        r.prepare();
        const QString pdf = dir.filePath(name + QStringLiteral(".pdf"));
        EXPECT_EQ(zv::report::exportPdf(r, pdf), zv::report::ExportResult::Success);
        const QString root = qEnvironmentVariable("ZOVIRAV_TEST_OUTPUT");
        // The PDF itself lives in a temporary directory that disappears with the test; with the
        // variable set, a copy remains for looking at.
        if (!root.isEmpty()) {
            QDir(root).mkpath(QStringLiteral("ListaViramente"));
            // QFile::copy does not overwrite, so without this removal the copy of an earlier run
            // would stay in place.
            QFile::remove(QDir(root).filePath(QStringLiteral("ListaViramente/") + name + QStringLiteral(".pdf")));
            QFile::copy(pdf, QDir(root).filePath(QStringLiteral("ListaViramente/") + name + QStringLiteral(".pdf")));
        }
        return zv::test::pdfText(pdf);
    }

    /// The number at the end of the line that starts with `caption` (after blanks).
    static QString lineAmount(const QString &text, const QString &caption)
    {
        // The caption is escaped because captions such as I.T.M. contain dots, and the blank
        // required after it stops a longer word from matching. The lazy middle part skips rates
        // and still captures the whole last number: a line ending in "20,8%   1924" gives 1924,
        // where a greedy one would leave only the 4.
        const QRegularExpression re(QStringLiteral("^\\s*") + QRegularExpression::escape(caption) + QStringLiteral("(?=\\s).*?(-?\\d+)\\s*$"),
                                    QRegularExpression::MultilineOption);
        const QRegularExpressionMatch m = re.match(text);
        // Without a match the result is an empty string, which fails a comparison with an expected
        // number.
        return m.hasMatch() ? m.captured(1) : QString();
    }

    // arg() replaces every occurrence of %1, so a query may name the schema more than once. A null
    // sum comes back as 0.
    qint64 n(const QString &sql) { return db().scalar(sql.arg(company->schema())).toLongLong(); }

    QTemporaryDir dir;
};

} // namespace

TEST_F(ListaViramente, AmountsOnPaperAreTheFiguresWorkedOutApart)
{
    const auto rez = CalculeazaViramente(*company, {{true, true}});
    ASSERT_TRUE(rez);
    // Takes the sections included by the calculation just made, so the card sums and the other
    // figures cover the same people.
    const SumeCard card = CitesteSumeCard(*company, rez->stare.selectie.incluse);
    const EticheteViramente e = FigurileListei(rez->stare, rez->parametri, CitesteConventii(*company), card,
                                               QStringLiteral("Martie"));
    TqrViramente qr;
    qr.umple(e, QStringLiteral("FIRMA TEST SRL"), {}, RetineriDeVirat(*company, std::nullopt));

    const QString baze = QStringLiteral(" from %1.calcul_baze_angajator(3, 2011, 0)");
    // floor(x + 0.5) rounds halves up, and it is applied to the company sum, not per employee: two
    // parts of 10.4 give 20.8 and so 21, while rounding each first would give 20.
    const qint64 cas = n(QStringLiteral("select floor(sum(baza_cas) * 20.8 / 100 + 0.5)") + baze);
    const qint64 cass = n(QStringLiteral("select floor(sum(baza_sanatate) * 5.2 / 100 + 0.5)") + baze);
    // Unlike the other contributions, this one counts only the rows with grupa_somaj = 1.
    const qint64 somaj = n(QStringLiteral("select floor(sum(baza_somaj) * 0.5 / 100 + 0.5)") + baze + " where grupa_somaj = 1");
    const qint64 garantare = n(QStringLiteral("select floor(sum(baza_garantare) * 0.25 / 100 + 0.5)") + baze);
    const qint64 fambp = n(QStringLiteral("select floor(sum(baza_fambp) * 0.5 / 100 + 0.5)") + baze);
    const qint64 cci = n(QStringLiteral("select floor(sum(baza_cci) * 0.85 / 100 + 0.5)") + baze);
    const qint64 itm = n(QStringLiteral("select floor(sum(baza_itm) * 0.75 / 100 + 0.5)") + baze);
    const qint64 unitate = cas + cass + somaj + garantare + fambp + cci + itm;
    // The pay sheet is joined to the sections because the section type decides whether a row
    // counts as employee or collaborator.
    const QString stat = QStringLiteral(" from %1.calcul_stat(0, 3, 2011, 0, 0, 1) v join %1.sectii x on x.id = v.idsectie");
    const qint64 salariati = n(QStringLiteral("select sum(somaj + cas + cass + impozit)") + stat + " where x.tip = 1");
    const qint64 colaboratori = n(QStringLiteral("select sum(somaj + cas + cass + impozit)") + stat + " where x.tip = 3");
    const qint64 retineri = n(QStringLiteral("select sum(sumastat) from %1.retineri_salarii where luna = 3 and anul = 2011"));
    // Pins the fixture, 4 x 25, before the paper is read; if it changed, the literal 100 expected
    // below would no longer hold.
    ASSERT_EQ(retineri, 100);

    // The report is filled once and prepared twice. Totals that were not reset between runs would
    // come out doubled in the second text.
    for (const QString &run : {QStringLiteral("previzualizare"), QStringLiteral("tiparire")}) {
        const QString text = pdfText(qr, run);
        EXPECT_TRUE(text.contains(QStringLiteral("Lista viramente"))) << qPrintable(text);
        EXPECT_TRUE(text.contains(QStringLiteral("Martie - 2011")));
        EXPECT_TRUE(text.contains(QStringLiteral("Salarii de incadrare")));
        EXPECT_EQ(lineAmount(text, QStringLiteral("TOTAL C.A.S.")), QString::number(cas)) << qPrintable(run);
        EXPECT_EQ(lineAmount(text, QStringLiteral("Sanatate")), QString::number(cass));
        EXPECT_EQ(lineAmount(text, QStringLiteral("Fond garantare")), QString::number(garantare));
        EXPECT_EQ(lineAmount(text, QStringLiteral("F.A.M.B.P. de virat")), QString::number(fambp));
        EXPECT_EQ(lineAmount(text, QStringLiteral("I.T.M.")), QString::number(itm));
        EXPECT_EQ(lineAmount(text, QStringLiteral("TOTAL RETINERI")).isEmpty(), false);
        EXPECT_EQ(lineAmount(text, QStringLiteral("CHIRIE")), QStringLiteral("100"));
        // The grand total joins four separate parts: the employer's seven contributions, what is
        // held from employees, the same from collaborators, and the deductions.
        EXPECT_EQ(lineAmount(text, QStringLiteral("TOTAL GENERAL")),
                  QString::number(unitate + salariati + colaboratori + retineri)) << qPrintable(text);
        EXPECT_FALSE(text.contains(QStringLiteral("depaseste plafonul")));
        EXPECT_FALSE(text.contains(QStringLiteral("Listat la")));
        EXPECT_FALSE(text.contains(QStringLiteral("Pl. ora")));
    }
}

TEST_F(ListaViramente, ReductionsOnPaper)
{
    // the worked case: a reduction of 2000 lei, pension in group 3, unemployment and health
    db().exec(QStringLiteral("update %1 set procentfambp = 0.4").arg(t("parametri")));
    // Both this update and the next pick the smallest id, so the reduction and the changed work
    // group fall on the same employee.
    db().exec(QStringLiteral("update %1 set penalizari_suma = 2000 where idpers = (select min(id) from %2)").arg(t("salarizare"), t("personal")));
    db().exec(QStringLiteral("update %1 set grupamunca = 0 where id = (select min(id) from %1)").arg(t("personal")));
    auto rez = CalculeazaDiminuarile(*company, {true, true}, false);
    ASSERT_TRUE(rez);
    const QMap<QString, QString> e = EticheteDiminuari(rez->diminuari, rez->parametri, QStringLiteral("Martie - 2011"));
    // Worked from the 2000 reduction: 20.8 % is 416, 5.2 % is 104, 0.85 % is 17, 0.5 % is 10, and
    // the 0.4 % set above gives 8.
    const QMap<QString, QString> asteptat = {{"l1", "2000"}, {"l2", "10"}, {"l3", "416"}, {"l4", "0"}, {"l5", "0"},
                                             {"l6", "104"}, {"l7", "17"}, {"l8", "8"}, {"l9", "0.4%"}};
    for (auto it = asteptat.begin(); it != asteptat.end(); ++it)
        EXPECT_EQ(e.value(it.key()), it.value()) << qPrintable(it.key());
    // The calculation also writes the section choice to the table, here both sections.
    EXPECT_EQ(n(QStringLiteral("select count(*) from %1.sectii where selectat")), 2);
    TqrReducerileQuoril qr;
    qr.umple(QStringLiteral("FIRMA TEST SRL"), e);
    const QString text = pdfText(qr, QStringLiteral("diminuari"));
    // Blanks are matched loosely because pdftotext spaces columns by their position on the page.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("CAS 20,8%\\s+416\\s+6451\\.10\\.03\\.01 = 4481")))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Total\\s+2000\\s+641\\.10\\.01 = 4481"))));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("FAMBP\\s+0\\.4%\\s+8\\s+6454"))));
    EXPECT_TRUE(text.contains(QStringLiteral("Martie - 2011")));
    // no checked section: every amount 0
    rez = CalculeazaDiminuarile(*company, {false, false}, false);
    ASSERT_TRUE(rez);
    const QMap<QString, QString> z = EticheteDiminuari(rez->diminuari, rez->parametri, QString());
    // l4 and l5 are left out since they were 0 already, and l9 because it holds a rate and not an
    // amount.
    for (const char *l : {"l1", "l2", "l3", "l6", "l7", "l8"})
        EXPECT_EQ(z.value(QString::fromLatin1(l)), "0") << l;
    // The second run has cleared the marks set by the first, so the stored choice follows the
    // latest call.
    EXPECT_EQ(n(QStringLiteral("select count(*) from %1.sectii where selectat")), 0);
}

// The preview's export of the list writes its figures, one line each, when the month withholds
// nothing to transfer (the list then has no detail rows): read back with Python's csv module.
TEST_F(ListaViramente, TheListIsExportedWithItsFiguresWhenNothingIsWithheld)
{
    const auto rez = CalculeazaViramente(*company, {{true, true}});
    ASSERT_TRUE(rez);
    const SumeCard card = CitesteSumeCard(*company, rez->stare.selectie.incluse);
    const EticheteViramente e = FigurileListei(rez->stare, rez->parametri, CitesteConventii(*company), card,
                                               QStringLiteral("Martie"));
    TqrViramente qr;
    // The database still holds the 25 lei rows; the empty last argument is what gives the report
    // no detail rows.
    qr.umple(e, QStringLiteral("FIRMA TEST SRL"), {}, {});

    zv::ui::ScriptedMessageBoxes boxes;
    // Must be in place before the export, which ends in a message box.
    zv::ui::ScopedMessageBoxes scoped(&boxes);
    TfVextorPreview w;
    const QString file = dir.filePath(QStringLiteral("viramente.csv"));
    // Stands in for the file dialog: it fills the name and type through its references and returns
    // true to go on.
    w.chooseExportFile = [&](QString &name, zv::preview::ExportType &type) {
        name = file;
        type = zv::preview::ExportType::Csv;
        return true;
    };
    // The window receives a pointer to qr, which is declared earlier and therefore outlives it.
    w.incarcaRaport(&qr);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.exportuClick();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Exportul s-a incheiat cu succes!")});
    w.close();

    QProcess py;
    // Reading with another csv implementation checks the quoting and the semicolon separator
    // independently. The script prints the first and fourth columns as name=amount, and newline=''
    // leaves line endings to the csv module.
    py.start(QStringLiteral("python3"),
             {QStringLiteral("-c"),
              QStringLiteral("import csv,sys\n"
                             "for r in csv.reader(open(sys.argv[1], encoding='utf-8', newline=''), delimiter=';'):\n"
                             "    print(r[0] + '=' + r[3])\n"),
              file});
    // Waits up to 30 seconds; a python3 that cannot be started fails here too.
    ASSERT_TRUE(py.waitForFinished(30000));
    const QStringList lines = QString::fromUtf8(py.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // An empty output usually means that the script failed, so its error stream goes into the
    // message.
    ASSERT_FALSE(lines.isEmpty()) << qPrintable(QString::fromUtf8(py.readAllStandardError()));
    EXPECT_EQ(lines.first(), QStringLiteral("Denumire=Suma"));
    const QString baze = QStringLiteral(" from %1.calcul_baze_angajator(3, 2011, 0)");
    const qint64 cas = n(QStringLiteral("select floor(sum(baza_cas) * 20.8 / 100 + 0.5)") + baze);
    const qint64 itm = n(QStringLiteral("select floor(sum(baza_itm) * 0.75 / 100 + 0.5)") + baze);
    EXPECT_TRUE(lines.contains(QStringLiteral("TOTAL C.A.S.=%1").arg(cas))) << qPrintable(lines.join('|'));
    EXPECT_TRUE(lines.contains(QStringLiteral("I.T.M.=%1").arg(itm))) << qPrintable(lines.join('|'));
    EXPECT_TRUE(lines.contains(QStringLiteral("TOTAL RETINERI=0"))) << qPrintable(lines.join('|'));
    // Compared with the total the report itself holds after the export, so the file and the report
    // cannot drift apart.
    EXPECT_TRUE(lines.contains(QStringLiteral("TOTAL GENERAL=%1").arg(qr.totalViramente))) << qPrintable(lines.join('|'));
}
