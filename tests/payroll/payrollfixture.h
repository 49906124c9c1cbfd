#pragma once

// The company of the reports' tests with employees that each hold a number of their own.
#include "../reports/reportsfixture.h"

namespace zv::test {

class PayrollTest : public ReportsTest {
protected:
    /// An employee as the reports' fixture makes him, with a number of his own (that fixture's
    /// number depends only on the section and the name's length).
    int angajat(int sectie, const QString &nume, int tarifar, int luna = 1, int anul = 2011)
    {
        db().exec(QStringLiteral("update personal set marca = 'M' || id where marca is not null"));
        const int id = ReportsTest::angajat(sectie, nume, tarifar, luna, anul);
        db().exec(QStringLiteral("update personal set marca = 'M' || id where id = $1"), {id});
        return id;
    }
};

} // namespace zv::test
