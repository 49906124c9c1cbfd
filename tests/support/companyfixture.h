/*
 * Creates one company schema per suite, then before each test empties its tables and builds a new
 * Company over them. The row helpers return the new id, so calls chain: the id from addSection
 * goes to addEmployee, and that one's id to addPayRow.
 */
#pragma once

#include <company.h>
#include <schemasteps.h>
#include <testdatabase.h>

#include <pgconnection.h>

#include <memory>

namespace zv::test {

/// A suite on one company schema, `zovirav0001`, working month January 2011; every company
/// table is emptied before each test.
class CompanyTest : public DbTest {
protected:
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        zv::schema::createCompanySchema(db(), QStringLiteral("zovirav0001"));
    }

    void SetUp() override
    {
        DbTest::SetUp();
        const zv::db::PgResult r =
            db().exec(QStringLiteral("select string_agg(quote_ident(schemaname) || '.' || quote_ident(tablename), ', ')"
                                     " from pg_tables where schemaname = 'zovirav0001'"));
        // One statement names all the tables, so foreign keys between them don't block the
        // truncate; rows put in by schema creation go too, and restarted identities keep generated
        // ids from depending on earlier tests.
        db().exec(QStringLiteral("truncate %1 restart identity").arg(r.text(0, 0)));
        company = std::make_unique<zv::core::Company>(db(), QStringLiteral("zovirav0001"), 1, 2011);
    }

    // Dereferences `company`, so it can be used only once SetUp has made it.
    QString t(const char *table) const { return company->table(QString::fromLatin1(table)); }

    // A null result reads as 0.
    qlonglong count(const QString &sql, const QVariantList &params = {})
    {
        return db().scalar(sql, params).toLongLong();
    }

    qlonglong addSection(const QString &name, int tip = 1)
    {
        return db().scalar(QStringLiteral("insert into %1 (denumire, tip) values ($1, $2) returning id").arg(t("sectii")),
                           {name, tip})
            .toLongLong();
    }

    // An empty `marca` is stored as NULL, not as an empty string.
    qlonglong addEmployee(qlonglong section, const QString &nume, const QString &marca = {})
    {
        return db().scalar(QStringLiteral("insert into %1 (idsectie, nume, prenume, marca) values ($1, $2, 'ION', $3)"
                                          " returning id").arg(t("personal")),
                           {section, nume, marca.isEmpty() ? QVariant() : QVariant(marca)})
            .toLongLong();
    }

    // The month is independent of the company's working month; a null QVariant for `tarifar`
    // stores NULL instead of the default 0.
    qlonglong addPayRow(qlonglong idpers, int luna, int anul, const QVariant &tarifar = 0)
    {
        return db().scalar(QStringLiteral("insert into %1 (idpers, luna, anul, tarifar) values ($1, $2, $3, $4)"
                                          " returning id").arg(t("salarizare")),
                           {idpers, luna, anul, tarifar})
            .toLongLong();
    }

    std::unique_ptr<zv::core::Company> company;
};

} // namespace zv::test
