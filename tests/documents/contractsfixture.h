/*
 * Gives each test a company schema with emptied tables and the data modules opened over it. The
 * schema is made once per suite; SetUp empties it, writes the company's row again and points the
 * fixture's own connection at it. A test inserts its rows, the month's parameters among them, and
 * then calls deschide(), so that the modules read what is already there. A report handed to pdf()
 * comes back as the text of its pages.
 */
#pragma once

// A company on the test cluster with every schema step, the data modules over it as the company
// opening leaves them, and a report written as PDF and read back by pdftotext.
#include <outsidereaders.h>
#include "../core/data/companyschema.h"

#include <company.h>
#include <udm.h>

#include <exporter.h>
#include <report.h>
#include <testdatabase.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

namespace zv::test {

class ContractsTest : public DbTest {
protected:
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        createCompany(db(), QStringLiteral("zovirav0001"));
    }

    void SetUp() override
    {
        DbTest::SetUp();
        const zv::db::PgResult r =
            db().exec(QStringLiteral("select string_agg(quote_ident(schemaname) || '.' || quote_ident(tablename), ', ')"
                                     " from pg_tables where schemaname = 'zovirav0001'"));
        // Naming all the tables in one statement lets PostgreSQL truncate those tied by foreign
        // keys. The restarted identities make the first row inserted into a table get id 1, which
        // tests rely on.
        db().exec(QStringLiteral("truncate %1 restart identity").arg(r.text(0, 0)));
        db().exec(QStringLiteral("delete from public.scheme_zovirav"));
        db().exec(QStringLiteral("insert into public.scheme_zovirav (nume, numefirma, cui, judet) values ('zovirav0001',"
                                 " 'SCOALA ALFA', '1234567', 'Iasi')"));
        // From here the tests' SQL can name the company's tables without the schema.
        db().exec(QStringLiteral("set search_path to zovirav0001, public"));
        company = std::make_unique<zv::core::Company>(db(), QStringLiteral("zovirav0001"), 1, 2011);
    }

    void TearDown() override
    {
        dm.reset();
        db().exec(QStringLiteral("reset search_path"));
    }

    /// The month's parameters (minimum wage 670, average 2022, the employee's rates of 2011).
    void parametri(int luna = 1, int anul = 2011, int tipsalarizare = 0)
    {
        db().exec(QStringLiteral("insert into parametri (luna, anul, zilelucratoare, salminim, salmediu, tipsalarizare,"
                                 " procentsomajangajat, procentcasangajat, procentcassangajat)"
                                 " values ($1, $2, 21, 670, 2022, $3, 0.5, 10.5, 5.5)"),
                  {luna, anul, tipsalarizare});
    }

    /// The data modules as the company opening leaves them.
    void deschide(int luna = 1, int anul = 2011)
    {
        // The old modules go before new ones open, so a test may call this again after inserting
        // more rows.
        dm.reset();
        dm = std::make_unique<Tdm>(folder.path());
        ASSERT_TRUE(dm->db.open(database().settings()));
        dm->schema = QStringLiteral("zovirav0001.");
        dm->anul = anul;
        dm->luna = luna;
        dm->idFirma = QStringLiteral("1");
        substituteAndOpen(dm->substitution, {dm.get()}, QStringLiteral("zovirav0001"), anul, luna);
        // The cursor can stand on the month only if parametri() has already written its row.
        dm->tParametrii.locate(QStringLiteral("luna;anul"), {luna, anul});
        dm->tMonitor.locate(QStringLiteral("nume"), QStringLiteral("zovirav0001"));
    }

    /// The words of the report's PDF, page by page, as pdftotext reads them.
    QStringList pdf(zv::report::Report &r, const QString &name)
    {
        r.prepare();
        const QString path = folder.filePath(name + QStringLiteral(".pdf"));
        EXPECT_EQ(zv::report::exportPdf(r, path), zv::report::ExportResult::Success);
        const QString root = qEnvironmentVariable("ZOVIRAV_TEST_OUTPUT");
        if (!root.isEmpty()) {
            QDir(root).mkpath(QStringLiteral("Reports"));
            // QFile::copy does not overwrite, so a PDF kept from an earlier run must go first.
            QFile::remove(QDir(root).filePath(QStringLiteral("Reports/") + name + QStringLiteral(".pdf")));
            QFile::copy(path, QDir(root).filePath(QStringLiteral("Reports/") + name + QStringLiteral(".pdf")));
        }
        // pdftotext ends a page with a form feed: "A\fB\f" splits into "A", "B" and an empty
        // piece, which is dropped.
        QStringList pages = zv::test::pdfText(path).split(QLatin1Char('\f'));
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
            pages.removeLast();
        return pages;
    }

    QTemporaryDir folder;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<zv::core::Company> company;
};

} // namespace zv::test
