#pragma once

#include <semnaturi.h>

class Tdm;

namespace zv::report {
class Report;
}

namespace zv::reports {

/// Where a statement's closing text comes from.
enum class SursaText {
    Fisier,     ///< `text_stat.txt` in the program's folder
    Parametri,  ///< `text` of the month's parameters row
};

/// The labels and knobs of one statement's block.
struct BlocSemnaturi {
    QString certifica = QStringLiteral("certifica");
    QString linia1, linia2, linia3;
    int latime = 130;
    TextAbsent regula = TextAbsent::Gol;
    SursaText sursa = SursaText::Fisier;
    /// The declaration code of the signatories.
    QString declaratie = QStringLiteral("0");
    /// The certifying sentence the signatories print under.
    QString certificaDesign = CertificaDesign;
};

/// The signatories of a declaration code, in the order of `dm.tresponsabili`, each with the
/// person of `personal` it names (nullopt when there is none). The dataset is filtered on the
/// code while it is read and its filter is put back afterwards, whatever happens.
QList<std::optional<PersoanaSemnatar>> CitesteSemnatari(Tdm &dm, const QString &declaratie);

/// The closing text of a statement from its source.
QString TextInchidere(Tdm &dm, SursaText sursa);

/// Fills the four labels of the block of `r` (a label the report lacks is skipped).
void CompleteazaSemnaturi(Tdm &dm, zv::report::Report &r, const BlocSemnaturi &bloc);

} // namespace zv::reports
