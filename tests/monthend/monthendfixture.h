#pragma once

// A company on the test cluster for the month opening: zovirav0001 (id 1) in the list of
// companies, closing December 2010 with its parameters row, the working-day calendar, and the
// helpers that give it employees, pay rows, bonuses and the rest.

#include <companyfixture.h>
#include <seedtexts.h>

#include <deschidereluna.h>

#include <QFile>
#include <QTemporaryDir>

namespace zv::test {

class MonthEndTest : public CompanyTest {
protected:
    static void SetUpTestSuite()
    {
        CompanyTest::SetUpTestSuite();
        db().tryExec(schemaseed::schemeZoviravText());
        // the companies' owner owns the list, as the main-database script hands it over: the
        // opening's owner functions read it
        db().exec(QStringLiteral("alter table public.scheme_zovirav owner to norvaleproprietar"));
        db().tryExec(schemaseed::zileLucratoareText());
    }

    void SetUp() override
    {
        CompanyTest::SetUp();
        db().exec(QStringLiteral("delete from public.scheme_zovirav"));
        db().exec(QStringLiteral("truncate public.zilelucratoare restart identity"));
        db().exec(QStringLiteral("insert into public.scheme_zovirav (id, nume, numefirma, luna, anul) values "
                                 "(1, 'zovirav0001', 'ALFA SRL', 12, 2010)"));
        db().exec(QStringLiteral("insert into public.zilelucratoare (luna, anul, zilelucratoare) values (1, 2011, 20)"));
        setParams(12, 2010, QStringLiteral("zilelucratoare = 21, salminim = 540, salminimc = 540"));
        ASSERT_TRUE(folder.isValid());
        updateXml = folder.filePath(QStringLiteral("update.xml"));
        writeUpdateXml(QString());
    }

    /// The company's parameters row of a month, made when missing, with `sets` applied.
    void setParams(int luna, int anul, const QString &sets)
    {
        db().exec(QStringLiteral("insert into %1 (luna, anul) values ($1, $2) on conflict (anul, luna) do nothing")
                      .arg(t("parametri")), {luna, anul});
        db().exec(QStringLiteral("update %1 set %2 where luna = $1 and anul = $2").arg(t("parametri"), sets), {luna, anul});
    }

    void writeUpdateXml(const QString &params)
    {
        QFile f(updateXml);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QStringLiteral("<?xml version=\"1.0\"?><update><sql><postgresql><params>%1</params></postgresql></sql>"
                               "</update>").arg(params.toHtmlEscaped()).toUtf8());
    }

    /// The company moved back to (or put in) a month.
    void setCompanyMonth(int luna, int anul)
    {
        db().exec(QStringLiteral("update public.scheme_zovirav set luna = $1, anul = $2 where id = 1"), {luna, anul});
    }

    zv::monthend::RezultatDeschidere open(int luna = 12, int anul = 2010, zv::monthend::OptiuniDeschidere o = {},
                                          const zv::monthend::ProgresDeschidere &p = {})
    {
        return zv::monthend::deschideLuna(db(), 1, QStringLiteral("zovirav0001"), {luna, anul}, o, updateXml, p);
    }

    qlonglong employee(qlonglong section, const QString &nume, const QString &sets = {})
    {
        const qlonglong id = addEmployee(section, nume);
        if (!sets.isEmpty())
            db().exec(QStringLiteral("update %1 set %2 where id = $1").arg(t("personal"), sets), {id});
        return id;
    }

    void setPay(qlonglong idpers, int luna, int anul, const QString &sets)
    {
        db().exec(QStringLiteral("insert into %1 (idpers, luna, anul) select $1, $2, $3 where not exists (select 1 "
                                 "from %1 where idpers = $1 and luna = $2 and anul = $3)").arg(t("salarizare")),
                  {idpers, luna, anul});
        db().exec(QStringLiteral("update %1 set %2 where idpers = $1 and luna = $2 and anul = $3").arg(t("salarizare"), sets),
                  {idpers, luna, anul});
    }

    QVariant value(const QString &sql, const QVariantList &params = {}) { return db().scalar(sql, params); }

    /// A text of every row of every company table and of the company's row: equal texts, equal data.
    QString snapshot()
    {
        const zv::db::PgResult tables = db().exec(QStringLiteral(
            "select tablename from pg_tables where schemaname = 'zovirav0001' order by tablename"));
        QString all;
        for (int i = 0; i < tables.rowCount(); ++i) {
            const QString table = company->table(tables.text(i, 0));
            all += tables.text(i, 0) + QLatin1Char('=') +
                   db().scalar(QStringLiteral("select coalesce(md5(string_agg(x::text, '|' order by x::text)), '') "
                                              "from %1 x").arg(table)).toString() + QLatin1Char('\n');
        }
        all += db().scalar(QStringLiteral("select x::text from public.scheme_zovirav x where id = 1")).toString();
        return all;
    }

    QTemporaryDir folder;
    QString updateXml;
};

} // namespace zv::test
