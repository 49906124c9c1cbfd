/*
 * Works out an employee's pay history sheet from plain values: which items a salary type shows,
 * how a bonus or deduction line reads, the whole hours worked and a block's height. The functions
 * are independent, share no state and touch no dataset.
 */
#include "fisasalariat.h"

#include "liniidetalii.h"

namespace zv::reports {

using zv::rtl::Decimal;

ArticoleFisaSalariat ArticoleFisaSalariatTip(int tip)
{
    ArticoleFisaSalariat a;
    switch (tip) {
    case 0:
        // The values fill the struct by position, so they must follow its field order; `{}` stands
        // for no column.
        a = {true, QStringLiteral("[STP]"), QStringLiteral("orestopproductie"), QStringLiteral("Suma stop"),
             QStringLiteral("sumastopproducetie"), {}, QStringLiteral("Acord"), QStringLiteral("sumaacord"), {}, false};
        break;
    case 1:
        a = {true, QStringLiteral("[PLO]"), QStringLiteral("oreplora"), QStringLiteral("Suma pl.ora"), QStringLiteral("sumaplora"),
             {}, QStringLiteral("Suma cumul"), QStringLiteral("sumacumul"), QStringLiteral("orecumul"), true};
        break;
    case 2:
        a = {false, {}, {}, QStringLiteral("Garda 1"), QStringLiteral("sumagarda1"), QStringLiteral("oregarda1"),
             QStringLiteral("Garda2"), QStringLiteral("sumagarda2"), QStringLiteral("oregarda2"), true};
        break;
    default:
        a = {true, QStringLiteral("[STP]"), QStringLiteral("orestopproductie"), QStringLiteral("Stop prod."),
             QStringLiteral("sumastopproducetie"), QStringLiteral("oregarda2"), QStringLiteral("Acord"),
             QStringLiteral("sumaacord"), QStringLiteral("orecumul"), true};
        break;
    }
    return a;
}

QString LinieFisaSalariat(const QString &denumire, const Decimal &procent, const Decimal &sumastat)
{
    const qint64 p = CaIntreg(procent);
    const QString suma = QString::number(CaIntreg(sumastat));
    if (p == 0)
        return denumire + QStringLiteral("  ") + suma;
    return denumire + QStringLiteral(" (") + QString::number(p) + QStringLiteral("%)  ") + suma;
}

qint64 OreSporuriFisa(const Decimal &orelucrate, const Decimal &orepezi, const Decimal &zlp)
{
    const Decimal ore = orelucrate + orepezi * zlp;
    // The mantissa is the number without its point, so one division by ten per decimal drops the
    // fraction: 165.75 is 16575 with scale 2, then 1657, then 165.
    qint64 intregi = ore.mantissa(); // toward zero
    for (int i = 0; i < ore.scale(); ++i)
        intregi /= 10;
    return intregi;
}

int InaltimeFisaSalariat(bool cuDefalcare, int nrSporuri, int nrRetineri)
{
    if (!cuDefalcare)
        return 225;
    // With 3 bonuses and 4 deductions m is 3, giving 225 + 18 x 2 = 261. With none of either m is
    // -1, which divides to 0 and still leaves room for one line (243).
    const int m = nrSporuri > nrRetineri ? nrSporuri : nrRetineri - 1;
    return 225 + 18 * (m / 2 + 1);
}

} // namespace zv::reports
