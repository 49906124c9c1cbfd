#pragma once

#include <csignal>
#include <sys/resource.h>

// Two companies on the test cluster, zovirav0001 (id 1) and zovirav0002 (id 2), with the list of
// companies, and the readers of a backup file that share nothing with its writer (bunzip2).

#include <backup.h>

#include <companyfixture.h>
#include <messageboxes.h>
#include <seedtexts.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace zv::test {

class BackupTest : public CompanyTest {
protected:
    static void SetUpTestSuite()
    {
        CompanyTest::SetUpTestSuite();
        zv::schema::createCompanySchema(db(), QStringLiteral("zovirav0002"));
        db().exec(schemaseed::schemeZoviravText());
        db().exec(QStringLiteral("alter table public.scheme_zovirav add column coditm varchar(20)"));
        db().exec(QStringLiteral("alter table public.scheme_zovirav add column codtara varchar(3)"));
    }

    void SetUp() override
    {
        CompanyTest::SetUp();
        const zv::db::PgResult r = db().exec(QStringLiteral("select string_agg(quote_ident(tablename), ', ')"
                                                            " from pg_tables where schemaname = 'zovirav0002'"));
        db().exec(QStringLiteral("set search_path to zovirav0002; truncate %1 restart identity; reset search_path").arg(r.text(0, 0)));
        db().exec(QStringLiteral("delete from public.scheme_zovirav"));
        db().exec(QStringLiteral("insert into public.scheme_zovirav (id, nume, numefirma, luna, anul, cui, judet, sector, codtara)"
                                 " values (1, 'zovirav0001', 'ALFA SRL', 5, 2010, 'RO123', 'CLUJ', 3, 'RO'),"
                                 " (2, 'zovirav0002', 'BETA SA', 2, 2011, '456', 'IASI', 0, 'RO')"));
        ASSERT_TRUE(folder.isValid());
        lastBackupFolderReset();
        zv::ui::setMessageBoxes(&boxes);
    }

    void TearDown() override { zv::ui::setMessageBoxes(nullptr); }

    static void lastBackupFolderReset() { zv::admin::lastBackupFolder().clear(); }

    zv::admin::BackupSource source(qint64 id = 1) const
    {
        zv::admin::BackupSource s;
        s.db = &db();
        s.schema = QStringLiteral("zovirav%1").arg(id, 4, 10, QLatin1Char('0'));
        s.idFirma = id;
        s.luna = id == 1 ? 5 : 2;
        s.anul = id == 1 ? 2010 : 2011;
        s.folder = folder.path();
        return s;
    }

    /// A few rows in company 1: sections, employees (one name with a line break), a bonus type
    /// whose name holds "sarbatori", pay rows.
    void fillCompany(const QString &schema = QStringLiteral("zovirav0001"), int employees = 40)
    {
        db().exec(QStringLiteral("insert into %1.sectii (denumire, tip) values ('PRODUCTIE', 1), ('ADMINISTRATIE', 1)").arg(schema));
        db().exec(QStringLiteral("insert into %1.sporuri (denumire) values ('Spor sarbatori legale'), ('Spor utilizatori'), ('Spor de noapte')").arg(schema));
        for (int i = 1; i <= employees; ++i) {
            const QString name = i == 7 ? QStringLiteral("O'NEIL\nDOUA LINII; -- nu e comentariu") : QStringLiteral("NUME%1").arg(i);
            const qlonglong id = db().scalar(QStringLiteral("insert into %1.personal (idsectie, nume, prenume, marca, cnp) values"
                                                            " ($1, $2, 'ION', $3, $4) returning id").arg(schema),
                                             {1 + i % 2, name, QString::number(i), QStringLiteral("19001011%1").arg(i, 5, 10, QLatin1Char('0'))})
                                     .toLongLong();
            for (int m = 1; m <= 3; ++m)
                db().exec(QStringLiteral("insert into %1.salarizare (idpers, luna, anul, tarifar) values ($1, $2, 2010, $3)").arg(schema),
                          {id, m, 1000 + i});
        }
    }

    /// Every table of `schema` as one text per table (its rows in a fixed order), by name.
    QMap<QString, QString> contents(const QString &schema)
    {
        QMap<QString, QString> m;
        const zv::db::PgResult tables = db().exec(QStringLiteral("select tablename::text from pg_tables where schemaname = $1"), {schema});
        for (int i = 0; i < tables.rowCount(); ++i) {
            const QString t = tables.text(i, 0);
            m[t] = db().scalar(QStringLiteral("select coalesce(string_agg(x::text, E'\\n' order by x::text), '') from %1.%2 x")
                                   .arg(schema, db().quoteIdentifier(t)))
                       .toString();
        }
        return m;
    }

    /// The decompressed text of a file by the bunzip2 program.
    static QByteArray bunzip2(const QString &path)
    {
        QProcess p;
        p.start(QStringLiteral("bunzip2"), {QStringLiteral("-c"), path});
        EXPECT_TRUE(p.waitForFinished(120000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
        return p.readAllStandardOutput();
    }

    /// Keeps a copy of a file a user would hand on, when ZOVIRAV_TEST_OUTPUT asks.
    static void keep(const QString &path, const QString &suite)
    {
        const QString out = qEnvironmentVariable("ZOVIRAV_TEST_OUTPUT");
        if (out.isEmpty())
            return;
        QDir().mkpath(out + QLatin1Char('/') + suite);
        const QString copy = out + QLatin1Char('/') + suite + QLatin1Char('/') + QFileInfo(path).fileName();
        QFile::remove(copy);
        QFile::copy(path, copy);
    }

    /// A stand-in dump program: prints `lines` lines (the last pg_dump's closing line when
    /// `complete`), then exits with `status`.
    QString standIn(int lines, bool complete = true, int status = 0)
    {
        const QString path = QDir(scripts.path()).filePath(QStringLiteral("dump%1_%2_%3.sh").arg(lines).arg(complete).arg(status));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\ni=1\nwhile [ $i -lt %1 ]; do echo \"-- line $i\"; i=$((i+1)); done\n%2\nexit %3\n")
                    .arg(lines)
                    .arg(complete ? QStringLiteral("echo '-- PostgreSQL database dump complete'") : QStringLiteral("echo 'pg_dump: error: died'"))
                    .arg(status)
                    .toUtf8());
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return path;
    }

    QTemporaryDir folder;
    QTemporaryDir scripts;
    zv::ui::ScriptedMessageBoxes boxes;
};

/// While it lives, no file of this process grows past `bytes` (a write beyond fails as on a full
/// disc); the child processes it starts inherit the limit, pipes are not limited.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit l = m_old;
        l.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &l);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};


} // namespace zv::test
