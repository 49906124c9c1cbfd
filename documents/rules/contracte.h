#pragma once

// The civil-law and copyright contracts: the gross that yields a wanted net on the contract pay
// sheet, the month row of a new contract person, and the convention sections' rule.

#include <company.h>

#include <decimal.h>

#include <QMap>
#include <QString>

#include <optional>

namespace zv::documents {

/// What the gross of a contract month depends on: the person's settings and the month's rates.
struct ConditiiContract {
    zv::rtl::Decimal deducere;            ///< lump-sum deduction, percent of the gross (0, 20, 25)
    bool platesteSomaj = false;
    bool platestePensie = false;
    bool platesteSanatate = false;
    int plafonSanatate = 0;               ///< 0 none, 1 the minimum wage, 2 a third of it
    int procentImpozit = 16;              ///< 0, 2, 3, 10, 16
    zv::rtl::Decimal salMediu;            ///< the month's average gross wage
    zv::rtl::Decimal salMinim;            ///< the month's minimum wage
    zv::rtl::Decimal procentSomaj, procentCas, procentCass;
    /// The 10 % tax is on the gross less the contributions (the law's rule
    /// `dda_impozit_10_fara_contributii` of the month, from 2012), else on the gross.
    bool impozit10FaraContributii = false;
};

/// The net of a gross under the rules of the contract pay sheet (calcul_stat_dda): the deduction
/// lowers the contribution base, which is at most 5 average wages; the health base is further
/// capped by the code plafonSanatate; a contribution due that rounds to 0 on a positive base is
/// 1; the tax is on the gross, at 10 % on the gross less the contributions in the months the law
/// says so.
zv::rtl::Decimal NetDinBrut(const zv::rtl::Decimal &brut, const ConditiiContract &c);

/// The whole gross whose net is `net`, searched as the contracts screen does (from twice the
/// net, steps of 1000 that shrink tenfold at each turn, at most 5000 passes); nullopt when the
/// search does not reach the net.
std::optional<zv::rtl::Decimal> BrutDinNet(const zv::rtl::Decimal &net, const ConditiiContract &c);

/// The net typed in "Suma neta": a whole number of lei (blanks around it allowed); nullopt
/// for anything else.
std::optional<zv::rtl::Decimal> CitesteNet(const QString &text);

/// "Introduceti o valoare numerica!!!"
QString MesajValoareNumerica();
/// The message when the search does not reach the net.
QString MesajNetNeatins(const zv::rtl::Decimal &net);

/// The month's rates of the company's current month, with the settings of contract person `id`.
std::optional<ConditiiContract> CitesteConditii(const zv::core::Company &c, qlonglong idPersoana);

/// Sections are in use when the month's `folosescsectiiconventii` is true and there is a section.
bool SectiiConventiiFolosite(const zv::core::Company &c);

/// The contribution ticks a new contract of kind `tip` starts with in the company's month, by
/// column (platestesomaj, platestepensie, platestesanatate), as the law's figures of the month say.
QMap<QString, bool> bifeConventieNoua(const zv::core::Company &company, int tip);

} // namespace zv::documents

#include <statefunctii.h>

namespace zv::documents {

/// The contract pay sheet of the company's month (`calcul_stat_dda`), of one convention section
/// or of all; by name unless `ordineFunctie` (the function's own order).
Randuri RanduriStatDda(const zv::core::Company &c, std::optional<qlonglong> sectie, bool ordineFunctie = false);

} // namespace zv::documents

namespace zv::documents {

/// "Certificam corectitudinea si exactitatea datelor,"
QString CertificaText();

/// The signature block under a statement of these reports: the certifying sentence and three
/// lines. Without the month's statement text (`parametri.text`) the signatories of declaration
/// "0" (`responsabili`, in their order) share `latime` characters evenly: each its function
/// ("Intocmit" for the last), its name and as many dots, cut or padded to its width; a text is
/// cut at its line feeds into the sentence and the lines, the last line taking what remains.
struct BlocSemnaturi {
    QString certifica, linia1, linia2, linia3;
};
BlocSemnaturi CitesteSemnaturi(const zv::core::Company &c, int latime = 90);
/// The same block with the closing text of text_stat.txt (`textStat`: its lines, each followed
/// by CR LF) instead of the month's, as the contracts' pay sheet and payslips print it: the text
/// is used when it holds 3 characters or more (a line end counts), else the signatories print.
BlocSemnaturi CitesteSemnaturiTextStat(const zv::core::Company &c, const QString &textStat, int latime = 90);

} // namespace zv::documents

namespace zv::documents {

/// The name of convention section `id` (empty when there is none).
QString DenumireSectieConventii(const zv::core::Company &c, qlonglong id);

} // namespace zv::documents

class QObject;
namespace zv::data {
class DataSet;
}

namespace zv::documents::rules {

/// The sections of the contracts (`tSectiiConventii` of the data module `dm`), opened when closed.
void deschideSectiileConventiilor(const QObject &dm);
/// The contracts' month rows, opened when closed.
void deschideSumeleConventiilor(zv::data::DataSet &sdda);
/// A new contract person saved: `dda` (in insert) posted and, with the key the insert returned,
/// its month row of the company's month in `sdda` (opened when closed: 1 day, no income, nothing
/// by card), in one transaction. Returns the person's key. A failure of either writes nothing:
/// the month row in hand is dropped and, when the person had been posted, both read again; the
/// error is thrown on.
qlonglong adaugaPersoanaConventie(const zv::core::Company &company, zv::data::DataSet &dda, zv::data::DataSet &sdda);

} // namespace zv::documents::rules
