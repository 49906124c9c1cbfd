/*
 * Holds the table of employer funds and works out what one of them prints. The table names the
 * rate column and the labels for each fund; CalculContributie turns a rate and a gross total into
 * the texts for such labels, and also returns the amount as a number.
 */
#include "contributiiangajator.h"

#include "liniidetalii.h"

#include <rotunjire.h>

namespace zv::reports {

using zv::rtl::Decimal;

const QList<FondAngajator> &FonduriAngajator()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. The strings fill FondAngajator by position: caption label, caption, rate
    // column, rate label, amount label.
    static const QList<FondAngajator> fonduri = {
        {QStringLiteral("fs"), QStringLiteral("Fond somaj"), QStringLiteral("procentsomajangajator"), QStringLiteral("procsom"),
         QStringLiteral("sumasom")},
        {QStringLiteral("fg"), QStringLiteral("Fond garantare"), QStringLiteral("procentgarantare"), QStringLiteral("procgar"),
         QStringLiteral("sumagar")},
        {QStringLiteral("cas"), QStringLiteral("C.A.S."), QStringLiteral("procentcasangajator"), QStringLiteral("proccas"),
         QStringLiteral("sumacas")},
        {QStringLiteral("san"), QStringLiteral("Sanatate"), QStringLiteral("procentcassangajator"), QStringLiteral("procsan"),
         QStringLiteral("sumasan")},
        {QStringLiteral("fambp"), QStringLiteral("F.A.M.B.P."), QStringLiteral("procentfambp"), QStringLiteral("procfambp"),
         QStringLiteral("sumafambp")},
        {QStringLiteral("cci"), QStringLiteral("C.C.I."), QStringLiteral("procentcci"), QStringLiteral("proccci"),
         QStringLiteral("sumacci")},
        {QStringLiteral("itm"), QStringLiteral("I.T.M"), QStringLiteral("procentcomisionitm"), QStringLiteral("procitm"),
         QStringLiteral("sumaitm")},
    };
    return fonduri;
}

ContributieAngajator CalculContributie(const std::optional<Decimal> &procent, qint64 total)
{
    ContributieAngajator c;
    const Decimal rata = procent.value_or(Decimal());
    c.procent = (procent ? FormatGeneral(*procent) : QString()) + QStringLiteral(" %");
    // The factor 0.01 is built as a decimal to keep the product exact. An empty rate ends here as
    // 0, so the fund prints " %" and " = 0".
    c.valoare = zv::core::whole(zv::core::R(rata * Decimal(static_cast<long long>(total)) * Decimal::fromMantissa(1, 2)));
    c.suma = QStringLiteral(" = ") + QString::number(c.valoare);
    return c;
}

} // namespace zv::reports
