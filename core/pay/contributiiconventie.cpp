/*
 * Derives the contributions a contract owes from its kind and month, and compares a contract's
 * ticks with them. The comparison calls the derivation with its own arguments, so both follow one
 * rule.
 */
#include "contributiiconventie.h"

namespace zv::core {

ContributiiConventie contributiiDatorateConventie(const CifreLege &cifre, int tip, int luna, int anul)
{
    ContributiiConventie c;
    const bool casCass = cifre.regula(QStringLiteral("dda_cas_cass"), anul, luna);
    if (tip == 1 || tip == 2) {
        c.pensie = casCass;
        c.sanatate = casCass;
    }
    return c;
}

QStringList abateriContributiiConventie(const CifreLege &cifre, int tip, int luna, int anul,
                                       const ContributiiConventie &bifate)
{
    const ContributiiConventie d = contributiiDatorateConventie(cifre, tip, luna, anul);
    QStringList out;
    const auto compara = [&out](bool bifat, bool datorat, const char *caseta) {
        if (bifat && !datorat)
            out << QStringLiteral("\"%1\" este bifat, dar contributia nu se datoreaza").arg(QString::fromLatin1(caseta));
        else if (!bifat && datorat)
            out << QStringLiteral("\"%1\" nu este bifat, dar contributia se datoreaza").arg(QString::fromLatin1(caseta));
    };
    compara(bifate.somaj, d.somaj, "Plateste somaj");
    // For the other kinds the owed pension and health values stay false, so comparing them would
    // report a ticked box. The guard leaves those two ticks unchecked for them.
    if (tip == 1 || tip == 2) {
        compara(bifate.pensie, d.pensie, "Plateste cas");
        compara(bifate.sanatate, d.sanatate, "Plateste sanatate");
    }
    return out;
}

} // namespace zv::core
