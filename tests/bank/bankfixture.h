#pragma once

// A company with its pay sheet functions on the test cluster (the reports' fixture), banks and
// card account rows, and the working month January 2011 as a zv::core::Company.
#include "../reports/reportsfixture.h"

#include <company.h>

namespace zv::test {

class BankTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        company = std::make_unique<zv::core::Company>(db(), QStringLiteral("zovirav0001"), 1, 2011);
    }

    qlonglong banca(const QString &nume, int tip = 1, const QString &cont = QStringLiteral("RO49BANK0001"),
                    const QString &comision = QStringLiteral("0"), const QString &codois = QStringLiteral("OIS"))
    {
        return db().scalar(QStringLiteral("insert into banci (denumire, tip_raportare, cont_banca, comision, codois)"
                                          " values ($1, $2, $3, $4, $5) returning id"),
                           {nume, tip, cont, comision, codois}).toLongLong();
    }

    /// An account row of the month; returns its id.
    qlonglong cont(qlonglong idpers, const QVariant &idbanca, const QString &simbol = QStringLiteral("RO12CARD"),
                   int luna = 1, int anul = 2011, const QString &nrCont = QString())
    {
        return db().scalar(QStringLiteral("insert into conturilabanci (idpers, luna, anul, idbanca, simbol, nr_cont)"
                                          " values ($1, $2, $3, $4, $5, $6) returning id"),
                           {idpers, luna, anul, idbanca, simbol, nrCont.isEmpty() ? QVariant() : QVariant(nrCont)})
            .toLongLong();
    }

    QString valoare(const QString &table, const QString &column, qlonglong id)
    {
        return db().scalar(QStringLiteral("select %1::text from %2 where id = $1").arg(column, table), {id}).toString();
    }

    qlonglong count(const QString &sql, const QVariantList &params = {})
    {
        return db().scalar(sql, params).toLongLong();
    }

    std::unique_ptr<zv::core::Company> company;
};

} // namespace zv::test
