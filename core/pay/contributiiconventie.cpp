#include "contributiiconventie.h"

namespace zv::core {

ContributiiConventie contributiiDatorateConventie(int tip, int luna, int anul)
{
    Q_UNUSED(luna);
    ContributiiConventie c;
    const bool din2011 = anul >= 2011;
    if (tip == 1 || tip == 2) {
        c.pensie = din2011;
        c.sanatate = din2011;
    }
    return c;
}

QStringList abateriContributiiConventie(int tip, int luna, int anul, const ContributiiConventie &bifate)
{
    const ContributiiConventie d = contributiiDatorateConventie(tip, luna, anul);
    QStringList out;
    const auto compara = [&out](bool bifat, bool datorat, const char *caseta) {
        if (bifat && !datorat)
            out << QStringLiteral("\"%1\" este bifat, dar contributia nu se datoreaza").arg(QString::fromLatin1(caseta));
        else if (!bifat && datorat)
            out << QStringLiteral("\"%1\" nu este bifat, dar contributia se datoreaza").arg(QString::fromLatin1(caseta));
    };
    compara(bifate.somaj, d.somaj, "Plateste somaj");
    if (tip == 1 || tip == 2) {
        compara(bifate.pensie, d.pensie, "Plateste cas");
        compara(bifate.sanatate, d.sanatate, "Plateste sanatate");
    }
    return out;
}

} // namespace zv::core
