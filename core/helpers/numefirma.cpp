#include "numefirma.h"

namespace zv::core {

const QStringList &PrefixeFirma()
{
    static const QStringList l = {
        QStringLiteral("S.C."), QStringLiteral("P.F."), QStringLiteral("P.F.A."), QStringLiteral("A.F."),
        QStringLiteral("O.N.G./Asociatie"), QStringLiteral("O.N.G./Fundatie"), QStringLiteral("Asociatie locatari"),
        QStringLiteral("Asociatie proprietari"), QStringLiteral("Cabinet individual"), QStringLiteral("S.C.A."),
        QStringLiteral("Asociatie agricola"), QStringLiteral("Asociatie cooperatista"), QStringLiteral("Banca")};
    return l;
}

const QStringList &SufixeFirma()
{
    static const QStringList l = {QStringLiteral("S.R.L."), QStringLiteral("S.A."), QStringLiteral("S.N.C."),
                                  QStringLiteral("S.C.S."), QStringLiteral("S.C.A.")};
    return l;
}

QString TextPrefix(int cod) { return cod >= 1 && cod <= PrefixeFirma().size() ? PrefixeFirma().at(cod - 1) : QString(); }

QString TextSufix(int cod) { return cod >= 1 && cod <= SufixeFirma().size() ? SufixeFirma().at(cod - 1) : QString(); }

QString NumeFirmaComplet(int prefix, const QString &numefirma, int sufix)
{
    return TextPrefix(prefix) + QLatin1Char(' ') + numefirma + QLatin1Char(' ') + TextSufix(sufix);
}

} // namespace zv::core
