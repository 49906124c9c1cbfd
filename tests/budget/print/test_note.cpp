// The accounting note over a company's month: the statutory amounts by identificator, the
// deduction lines, the split notes whose shares add up to the company note, the note types with
// their shares, and the printed note read back with pdftotext.
#include <outsidereaders.h>
#include "companyfixture.h"

#include <notedb.h>
#include <qrnote.h>

#include <exporter.h>
#include <pgconnection.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdlib>

using namespace zv::budget;
using zv::rtl::Decimal;

namespace {

class Note : public zv::test::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        company->setPeriod(3, 2011);
        db().exec(QStringLiteral("insert into %1 (luna, anul, zilelucratoare, salminim, salmediu) values (3, 2011, 21, 670, 2022)")
                      .arg(t("parametri")));
        // the statutory obligations, two deduction obligations and three that select nothing
        for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 0, -1, 25})
            db().exec(QStringLiteral("insert into %1 (id, nume, id_retinere, identificator, contd, contc) values ($1, $2, -1, $3, '641', '421')")
                          .arg(t("obligatii")),
                      {100 + i, QStringLiteral("OBLIGATIA %1").arg(i), i});
        db().exec(QStringLiteral("insert into %1 (id, nume, id_retinere, identificator) values (201, 'CHIRIE', 61, 0), (202, 'RATE', 62, 0)")
                      .arg(t("obligatii")));
        db().exec(QStringLiteral("insert into %1 (id, denumire, apare) values (61, 'CHIRIE', true), (62, 'RATE', true)").arg(t("retineri")));
        db().exec(QStringLiteral("insert into %1 (id, cod, denumire) values (1, 'P', 'PRODUCTIE'), (2, 'A', 'ADMINISTRATIE')").arg(t("note")));
        sectie = addSection(QStringLiteral("SALARIATI"), 1);
        a = angajat("A", 2300);
        b = angajat("B", 3100);
        db().exec(QStringLiteral("insert into %1 (idpers, idretinere, luna, anul, suma) values ($1, 61, 3, 2011, 100), ($2, 61, 3, 2011, 50)")
                      .arg(t("persoaneretineri")),
                  {a, b});
        // the lines of the company note and of both note types, at 777 before a run
        for (int k : {-1, 1, 2})
            db().exec(QStringLiteral("insert into %1 (id_oblig, id_sectie, contd, contc, suma) select id, $1, contd, contc, 777 from %2")
                          .arg(t("note_cont"), t("obligatii")),
                      {k});
    }

    qlonglong angajat(const char *nume, int tarifar)
    {
        const qlonglong id = addEmployee(sectie, QString::fromLatin1(nume));
        db().exec(QStringLiteral("insert into %1 (idpers, luna, anul, tarifar, orelucrate) values ($1, 3, 2011, $2, 168)").arg(t("salarizare")),
                  {id, tarifar});
        return id;
    }
    void cota(qlonglong idpers, int nota, const char *procent)
    {
        db().exec(QStringLiteral("insert into %1 (idpers, idnota, procent) values ($1, $2, $3)").arg(t("persoane_note")),
                  {idpers, nota, QString::fromLatin1(procent)});
    }
    /// The line of an obligation in a note.
    qint64 linie(int idOblig, int cheie)
    {
        return db().scalar(QStringLiteral("select trunc(suma) from %1 where id_oblig = $1 and id_sectie = $2").arg(t("note_cont")),
                           {idOblig, cheie}).toLongLong();
    }

    /// The note as PDF read back with pdftotext; a copy is kept under ZOVIRAV_TEST_OUTPUT.
    QString pdfText(zv::report::Report &r, const QString &name)
    {
        r.prepare();
        const QString pdf = dir.filePath(name + QStringLiteral(".pdf"));
        EXPECT_EQ(zv::report::exportPdf(r, pdf), zv::report::ExportResult::Success);
        const QString root = qEnvironmentVariable("ZOVIRAV_TEST_OUTPUT");
        if (!root.isEmpty()) {
            QDir(root).mkpath(QStringLiteral("Note"));
            QFile::remove(QDir(root).filePath(QStringLiteral("Note/") + name + QStringLiteral(".pdf")));
            QFile::copy(pdf, QDir(root).filePath(QStringLiteral("Note/") + name + QStringLiteral(".pdf")));
        }
        return zv::test::pdfText(pdf);
    }

    QTemporaryDir dir;
    qlonglong sectie = 0, a = 0, b = 0;
};

} // namespace

TEST_F(Note, CompanyNoteByIdentificator)
{
    const auto rez = CalculeazaNotaFirmei(*company, {{true}});
    ASSERT_TRUE(rez);
    const QMap<int, qint64> sume = SumeNota(rez->stare, rez->stare.handicap.fond);
    EXPECT_EQ(sume.size(), 19);
    EXPECT_EQ(sume.value(15), 0);
    EXPECT_EQ(sume.value(6), rez->stare.cas.unitate);
    EXPECT_EQ(sume.value(8), rez->stare.comisionItm);
    for (int i = 1; i <= 19; ++i)
        EXPECT_EQ(linie(100 + i, -1), sume.value(i)) << i;
    EXPECT_EQ(linie(106, -1), db().scalar(QStringLiteral("select floor(sum(baza_cas) * 20.8 / 100 + 0.5) from %1.calcul_baze_angajator(3, 2011, 0)")
                                              .arg(company->schema())).toLongLong());
    // identificators that select nothing, and a deduction type without a total, keep their amount
    for (int i : {100, 99, 125, 202})
        EXPECT_EQ(linie(i, -1), 777) << i;
    EXPECT_EQ(linie(201, -1), 150);
    // the split notes' lines are not touched, and no line is made
    EXPECT_EQ(linie(106, 1), 777);
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t("note_cont"))), 3 * 24);

    // the company note on paper: every line of note_cont with its obligation, no group heading
    const QList<LinieNota> linii = LiniiNota(*company, false);
    ASSERT_EQ(linii.size(), 3 * 24);
    TqrNoteContabile qr;
    qr.umple(QStringLiteral("ALFA SRL"), linii, false, true);
    const QString text = pdfText(qr, QStringLiteral("nota_firma"));
    EXPECT_TRUE(text.contains(QStringLiteral("ALFA SRL")));
    EXPECT_TRUE(text.contains(QStringLiteral("Listat la")));
    EXPECT_FALSE(text.contains(QStringLiteral("PRODUCTIE - P")));
    for (int i : {1, 3, 6, 7, 17})
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("641\\s+421\\s+%1\\.00\\s+OBLIGATIA %2\\b")
                                                         .arg(sume.value(i)).arg(i))))
            << i << qPrintable(text);
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("150\\.00\\s+CHIRIE"))));
}

TEST_F(Note, SplitNotesAddUpToTheCompanyNote)
{
    cota(a, 1, "60");
    cota(a, 2, "40");
    cota(a, 2, "10"); // a second row of the same type: the first one holds
    cota(b, 1, "100");
    ASSERT_TRUE(CalculeazaNotaFirmei(*company, {{true}}));
    const auto note = CalculeazaNoteleDefalcate(*company, false);
    ASSERT_TRUE(note);
    ASSERT_EQ(note->size(), 2);
    for (int i = 1; i <= 19; ++i) {
        const qint64 firma = linie(100 + i, -1), parti = linie(100 + i, 1) + linie(100 + i, 2);
        EXPECT_LE(std::llabs(firma - parti), 2) << "identificator " << i << ": " << firma << " vs " << parti;
    }
    EXPECT_GT(linie(106, 2), 0);
    EXPECT_EQ(linie(201, 1) + linie(201, 2), 150); // 60 + 50 and 40
    EXPECT_EQ(linie(201, 2), 40);

    // an employee whose shares add up to 70 enters with 70 % only
    db().exec(QStringLiteral("delete from %1").arg(t("persoane_note")));
    cota(a, 1, "70");
    ASSERT_TRUE(CalculeazaNoteleDefalcate(*company, false));
    const qint64 casA = db().scalar(QStringLiteral("select floor(baza_cas * 20.8 / 100 * 0.7 + 0.5) from %1.calcul_baze_angajator(3, 2011, 0)"
                                                   " where idpers = $1").arg(company->schema()), {a}).toLongLong();
    EXPECT_LE(std::llabs(linie(106, 1) - casA), 1);
    EXPECT_EQ(linie(106, 2), 0);

    // the printed split note: by type, with the type's name and code
    const QList<LinieNota> linii = LiniiNota(*company, true);
    ASSERT_EQ(linii.size(), 2 * 24);
    EXPECT_EQ(linii.first().grup, "PRODUCTIE - P");
    TqrNoteContabile qr;
    qr.umple(QStringLiteral("ALFA SRL"), linii, true, false);
    const QString text = pdfText(qr, QStringLiteral("nota_defalcata"));
    EXPECT_TRUE(text.contains(QStringLiteral("PRODUCTIE - P"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("ADMINISTRATIE - A")));
    EXPECT_TRUE(text.contains(QStringLiteral("Pagina 1")));
    EXPECT_FALSE(text.contains(QStringLiteral("Listat la")));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("641\\s+421\\s+%1\\.00\\s+OBLIGATIA 6").arg(linie(106, 1)))))
        << qPrintable(text);
}

TEST_F(Note, NoteTypesAndShares)
{
    cota(a, 1, "60");
    cota(a, 2, "30");
    EXPECT_EQ(LimitaCota(*company, a, std::nullopt), Decimal(10));
    const qlonglong saizeci = db().scalar(QStringLiteral("select id from %1 where procent = 60").arg(t("persoane_note"))).toLongLong();
    EXPECT_EQ(LimitaCota(*company, a, saizeci), Decimal(70));
    cota(b, 1, "80");
    cota(b, 2, "50");
    const qlonglong cincizeci = db().scalar(QStringLiteral("select id from %1 where procent = 50").arg(t("persoane_note"))).toLongLong();
    EXPECT_EQ(LimitaCota(*company, b, std::nullopt), Decimal(0));
    EXPECT_EQ(LimitaCota(*company, b, cincizeci), Decimal(20));
    // a note type goes with its shares; its lines stay
    StergeTipNota(*company, 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where idnota = 2").arg(t("persoane_note"))), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where idnota = 1").arg(t("persoane_note"))), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where id_sectie = 2").arg(t("note_cont"))), 24);
    EXPECT_EQ(CitesteTipuriNote(*company).size(), 1);
}
