#pragma once

// A company on the test cluster with the payroll engine's functions, the two data modules over
// it as the company opening leaves them, and the PDF of a report read back by pdftotext.
#include <outsidereaders.h>
#include "../core/data/companyschema.h"

#include <grila.h>
#include <liniidetalii.h>
#include <tiparirerapoarte.h>

#include <udm.h>
#include <uextra_dm.h>

#include <exporter.h>
#include <report.h>
#include <testdatabase.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>

namespace zv::test {

/// A word of a PDF page as pdftotext -bbox gives it, in millimetres from the top left.
struct Cuvant {
    QString text;
    QRectF loc;
};

using PaginaPdf = QList<Cuvant>;

class ReportsTest : public DbTest {
protected:
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        createCompany(db(), QStringLiteral("zovirav0001"));
        // the column the shell adds to the list of companies at start-up
        db().tryExec(QStringLiteral("alter table public.scheme_zovirav add column coditm varchar(20)"));
    }

    void SetUp() override
    {
        DbTest::SetUp();
        const zv::db::PgResult r =
            db().exec(QStringLiteral("select string_agg(quote_ident(schemaname) || '.' || quote_ident(tablename), ', ')"
                                     " from pg_tables where schemaname = 'zovirav0001'"));
        db().exec(QStringLiteral("truncate %1 restart identity").arg(r.text(0, 0)));
        db().exec(QStringLiteral("delete from public.scheme_zovirav"));
        db().exec(QStringLiteral("insert into public.scheme_zovirav (nume, numefirma, cui, prefix, sufix, localitate, judet,"
                                 " strada, nr, registrucomertului, coditm) values ('zovirav0001', 'ALFA', '1234567', 1, 1,"
                                 " 'Iasi', 'Iasi', 'Lunga', '3', 'J22/1/2000', '22')"));
        db().exec(QStringLiteral("set search_path to zovirav0001, public"));
        printed.clear();
    }

    void TearDown() override
    {
        extra.reset();
        dm.reset();
        db().exec(QStringLiteral("reset search_path"));
    }

    /// The month's parameters row (working days, minimum and average wage of 2011).
    void parametri(int luna, int anul, int tipsalarizare = 0, bool diminuari = false, bool restplata = true)
    {
        db().exec(QStringLiteral("insert into parametri (luna, anul, zilelucratoare, salminim, salmediu, tipsalarizare, "
                                 "diminuari, restplata_pozitiv) values ($1, $2, 21, 670, 2022, $3, $4, $5)"),
                  {luna, anul, tipsalarizare, diminuari, restplata});
    }

    int sectie(const QString &nume, int tip = 1, int punct = 0)
    {
        return db().scalar(QStringLiteral("insert into sectii (denumire, tip, id_punctlucru) values ($1, $2, $3) returning id"),
                           {nume, tip, punct ? QVariant(punct) : QVariant()}).toInt();
    }

    /// An employee with the month worked in full at `tarifar`; returns the id.
    int angajat(int sectie, const QString &nume, int tarifar, int luna = 1, int anul = 2011, int dependenti = 0,
                const QString &functia = QStringLiteral("MUNCITOR"))
    {
        const int id = db().scalar(QStringLiteral("insert into personal (idsectie, nume, prenume, marca, functia, cnp) "
                                                  "values ($1, $2, 'ION', $3, $4, '1800101226701') returning id"),
                                   {sectie, nume, QString::number(100 + sectie * 10 + int(nume.size())), functia})
                           .toInt();
        db().exec(QStringLiteral("insert into salarizare (idpers, luna, anul, tarifar, orelucrate) values ($1, $2, $3, $4, 168)"),
                  {id, luna, anul, tarifar});
        for (int i = 0; i < dependenti; ++i)
            db().exec(QStringLiteral("insert into coasigurati (idpers, nume, esteinintretinere) values ($1, 'C', true)"), {id});
        return id;
    }

    /// The modules as the company opening leaves them for `luna`/`anul`.
    void deschide(int luna = 1, int anul = 2011)
    {
        extra.reset();
        dm.reset();
        dm = std::make_unique<Tdm>(folder.path());
        ASSERT_TRUE(dm->db.open(database().settings()));
        dm->schema = QStringLiteral("zovirav0001.");
        dm->anul = anul;
        dm->luna = luna;
        dm->idFirma = QStringLiteral("1");
        extra = std::make_unique<Textra_dm>(*dm);
        const QStringList failed =
            substituteAndOpen(dm->substitution, {dm.get(), extra.get()}, QStringLiteral("zovirav0001"), anul, luna);
        Q_UNUSED(failed);
        ASSERT_TRUE(dm->tParametrii.locate(QStringLiteral("luna;anul"), {luna, anul}));
        ASSERT_TRUE(dm->tMonitor.locate(QStringLiteral("nume"), QStringLiteral("zovirav0001")));
    }

    /// Prepares the report, writes it as PDF (a copy kept under ZOVIRAV_TEST_OUTPUT/Reports) and
    /// reads its words back with pdftotext.
    QList<PaginaPdf> pdf(zv::report::Report &r, const QString &name)
    {
        r.prepare();
        const QString path = out.filePath(name + QStringLiteral(".pdf"));
        EXPECT_EQ(zv::report::exportPdf(r, path), zv::report::ExportResult::Success);
        keep(path);
        return citestePdf(path);
    }

    /// The preview stand-in of the printing functions: each report shown becomes a PDF read back.
    zv::reports::ArataRaportFn arata(const QString &name)
    {
        return [this, name](zv::report::Report &r) {
            const QString path = out.filePath(QStringLiteral("%1-%2.pdf").arg(name).arg(printed.size() + 1));
            r.prepare();
            EXPECT_EQ(zv::report::exportPdf(r, path), zv::report::ExportResult::Success);
            keep(path);
            printed << citestePdf(path);
        };
    }

    static QList<PaginaPdf> citestePdf(const QString &path)
    {
        const QString html = zv::test::pdfText(path, {QStringLiteral("-bbox")});
        QList<PaginaPdf> pages;
        static const QRegularExpression rx(QStringLiteral(
            R"re(<page [^>]*>|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
        const double mm = 25.4 / 72;
        for (auto it = rx.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            if (m.captured(0).startsWith(QLatin1String("<page"))) {
                pages.append(PaginaPdf());
                continue;
            }
            const double x0 = m.captured(1).toDouble() * mm, y0 = m.captured(2).toDouble() * mm;
            const double x1 = m.captured(3).toDouble() * mm, y1 = m.captured(4).toDouble() * mm;
            QString t = m.captured(5);
            t.replace(QStringLiteral("&amp;"), QStringLiteral("&")).replace(QStringLiteral("&lt;"), QStringLiteral("<"))
                .replace(QStringLiteral("&gt;"), QStringLiteral(">")).replace(QStringLiteral("&quot;"), QStringLiteral("\""));
            pages.last().append({t, QRectF(QPointF(x0, y0), QPointF(x1, y1))});
        }
        return pages;
    }

    /// The words whose centre lies in `mm`, left to right, joined by blanks.
    static QString textIn(const PaginaPdf &page, const QRectF &mm)
    {
        QList<Cuvant> in;
        for (const Cuvant &c : page)
            if (mm.contains(c.loc.center()))
                in << c;
        std::sort(in.begin(), in.end(), [](const Cuvant &a, const Cuvant &b) {
            return std::abs(a.loc.top() - b.loc.top()) > 1 ? a.loc.top() < b.loc.top() : a.loc.left() < b.loc.left();
        });
        QStringList t;
        for (const Cuvant &c : in)
            t << c.text;
        return t.join(QLatin1Char(' '));
    }

    /// Every word of the pages, in reading order, joined by blanks.
    static QString tot(const QList<PaginaPdf> &pages)
    {
        QStringList t;
        for (const PaginaPdf &p : pages)
            t << textIn(p, QRectF(0, 0, 1000, 1000));
        return t.join(QLatin1Char(' '));
    }

    /// The first word `text` of a page (nullptr when there is none).
    static const Cuvant *cauta(const PaginaPdf &page, const QString &text, int nth = 0)
    {
        for (const Cuvant &c : page)
            if (c.text == text && nth-- == 0)
                return &c;
        return nullptr;
    }

    void keep(const QString &path)
    {
        const QString root = qEnvironmentVariable("ZOVIRAV_TEST_OUTPUT");
        if (root.isEmpty())
            return;
        QDir(root).mkpath(QStringLiteral("Reports"));
        const QString target = QDir(root).filePath(QStringLiteral("Reports/") + QFileInfo(path).fileName());
        QFile::remove(target);
        QFile::copy(path, target);
    }

    /// Sets the month's salary type and `diminuari` and reads the parameters row again.
    void tipul(int tip, bool diminuari = false)
    {
        db().exec(QStringLiteral("update parametri set tipsalarizare = $1, diminuari = $2"), {tip, diminuari});
        dm->tParametrii.close();
        dm->tParametrii.open();
        ASSERT_TRUE(dm->tParametrii.locate(QStringLiteral("luna;anul"), {dm->luna, dm->anul}));
    }

    /// An employee's pay-sheet row of January 2011, as text by column.
    QMap<QString, QString> randStat(int idpers)
    {
        const zv::db::PgResult r = db().exec(QStringLiteral("select * from calcul_stat(-1, 1, 2011, $1, 0, 1)"), {idpers});
        QMap<QString, QString> m;
        for (int c = 0; c < r.columnCount(); ++c)
            m.insert(r.columnName(c), r.text(0, c));
        return m;
    }

    /// The pay-sheet rows of a section in January 2011, as text by column.
    QList<QMap<QString, QString>> randuri(int sectie)
    {
        const zv::db::PgResult r = db().exec(QStringLiteral("select * from calcul_stat($1, 1, 2011, 0, 0, 1)"), {sectie});
        QList<QMap<QString, QString>> out;
        for (int i = 0; i < r.rowCount(); ++i) {
            QMap<QString, QString> m;
            for (int c = 0; c < r.columnCount(); ++c)
                m.insert(r.columnName(c), r.text(i, c));
            out << m;
        }
        return out;
    }

    /// The value a cell shows for a row, read from the row's columns ("x!y": x when y is false,
    /// "-x": less x).
    static zv::rtl::Decimal valoareRand(const QMap<QString, QString> &rand, const QStringList &campuri)
    {
        zv::rtl::Decimal v;
        for (const QString &t : campuri) {
            if (t.startsWith(QLatin1Char('-'))) {
                const QString x = rand.value(t.mid(1));
                v -= zv::rtl::Decimal::fromString(x.isEmpty() ? QStringLiteral("0") : x);
                continue;
            }
            const QStringList p = t.split(QLatin1Char('!'));
            if (p.size() == 2 && rand.value(p[1]) == QLatin1String("t"))
                continue;
            v += zv::rtl::Decimal::fromString(rand.value(p[0]).isEmpty() ? QStringLiteral("0") : rand.value(p[0]));
        }
        return v;
    }

    /// A number of the server as the reports print it (a text that is not a number unchanged).
    static QString valoareOr(const QString &text)
    {
        bool ok = false;
        text.toDouble(&ok);
        return ok ? zv::reports::FormatGeneral(zv::rtl::Decimal::fromString(text)) : text;
    }

    /// The text of a value of the server, as the reports print it.
    QString val(const QString &sql, const QVariantList &params = {})
    {
        return zv::reports::FormatGeneral(zv::rtl::Decimal::fromString(db().scalar(sql, params).toString()));
    }

    QTemporaryDir folder, out;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<Textra_dm> extra;
    QList<QList<PaginaPdf>> printed;
};

} // namespace zv::test
