#pragma once

// Running formulas in tests: the result text, or "!" and the error message, or "#" and the
// compile error code.

#include <artformula.h>
#include <formulaexception.h>
#include <rtlerror.h>

#include <QString>

namespace zv::formula::test {

inline QString outcome(TArtFormula &f, const QString &text, int count = 0, const QStringList &names = {},
                       const TCalcArray &values = {})
{
    if (!f.Test(text, count, names))
        return QStringLiteral("#%1").arg(f.ErrorCode());
    try {
        return f.ComputeStr(text, count, names, values);
    } catch (const FormulaException &e) {
        return QStringLiteral("!") + e.message();
    } catch (const zv::rtl::RtlError &e) {
        return QStringLiteral("!") + e.message();
    }
}

inline QString outcome(const QString &text)
{
    TArtFormula f;
    return outcome(f, text);
}

struct Case {
    const char *formula;
    const char *expected;
};

} // namespace zv::formula::test
