/*
 * Prints the bonus and incentive documents, either one preview per section or one summary for the
 * month. The sheets and slips go through peSectii, which gets two callbacks, one to open a
 * section's rows and one to set its labels; the summaries go through centralizator. Both helpers
 * rely on guard objects whose destructors restore the shared query and cursor, so an exception
 * from the preview also leaves them as they were. The query is closed before those guards run.
 */
#include "tiparireliste.h"

#include <pastrare.h>
#include <deschideri.h>
#include "qrsumeseparate.h"

#include <udm.h>
#include <uextra_dm.h>

#include <dataset.h>
#include <report.h>

namespace zv::reports {

namespace {

/// Puts a label's caption back as it found it.
class TitluPastrat {
public:
    // The caption is read here, so the guard has to be created before the caption is changed. A
    // null label is accepted and makes the guard do nothing.
    explicit TitluPastrat(zv::report::Label *l) : m_l(l), m_text(l ? l->caption() : QString()) {}
    ~TitluPastrat()
    {
        if (m_l)
            m_l->setCaption(m_text);
    }
    TitluPastrat(const TitluPastrat &) = delete;
    TitluPastrat &operator=(const TitluPastrat &) = delete;

private:
    zv::report::Label *m_l;
    QString m_text;
};

QString perioada(Tdm &dm, const QString &intre)
{
    // The month number indexes numeLuni directly, with no offset. With " - " between them, a year
    // of 2024 gives the month's name followed by " - 2024".
    return dm.numeLuni.at(dm.luna) + intre + QString::number(dm.anul);
}

/// The section loop of the sheets and slips: for each section found in `dm.tSectii`, `deschide`
/// opens the rows, `eticheteaza` sets what the document shows of the section, and the document is
/// shown; the query and the position of `dm.tSectii` are put back afterwards.
void peSectii(Tdm &dm, zv::data::Query &q, zv::report::Report &r, const QList<int> &sectii, const ArataRaportFn &arata,
              const std::function<void(int id)> &deschide, const std::function<void(const QString &denumire)> &eticheteaza)
{
    QueryPastrata pastrat(q);
    PozitiePastrata pozitie(dm.tSectii);
    for (int id : sectii) {
        if (!dm.tSectii.locate(QStringLiteral("id"), id))
            continue;
        // The name is copied before the rows are opened, so the label doesn't depend on where the
        // section cursor stands later.
        const QString denumire = dm.tSectii[QStringLiteral("denumire")].asString();
        // Each section starts from a closed query, even if the caller left it open.
        q.close();
        deschide(id);
        eticheteaza(denumire);
        arata(r);
        q.close();
    }
}

/// Opens the data module's text of `q` on a section.
std::function<void(int)> peParametru(Tdm &dm, zv::data::Query &q)
{
    // The lambda holds references, so the data module and the query must outlive it; the callers
    // here use it only during their own call to peSectii.
    return [&dm, &q](int id) { DeschideSectie(dm, q, {}, id); };
}

/// The labels of a pay sheet: the section, the period and the printing date.
void eticheteStat(Tdm &dm, zv::report::Report &r, const QString &denumire)
{
    r.label(QStringLiteral("QRLabel2"))->setCaption(QStringLiteral("Sectia  ") + denumire);
    r.label(QStringLiteral("QRLabel9"))->setCaption(QStringLiteral("pentru luna  ") + perioada(dm, QStringLiteral(" ")));
    r.label(QStringLiteral("Datal"))->setEnabled(dm.dataPeListe);
}

void centralizator(Tdm &dm, zv::data::Query &q, zv::report::Report &r, const std::function<void()> &deschide,
                   const ArataRaportFn &arata)
{
    QueryPastrata pastrat(q);
    r.label(QStringLiteral("QRLabel9"))->setCaption(perioada(dm, QStringLiteral(" - ")));
    r.label(QStringLiteral("Datal"))->setEnabled(dm.dataPeListe);
    deschide();
    arata(r);
    q.close();
}

} // namespace

void TiparesteStatePrime(Tdm &dm, Textra_dm &x, TqrStatPrime &stat, FelStatPrime fel, const QList<int> &sectii,
                         const ArataRaportFn &arata, bool transferNet)
{
    zv::data::Query &q = x.qStatPrime;
    // Taken before the title is replaced below, so the next ordinary bonus sheet printed with this
    // report object shows its own title again.
    TitluPastrat titlu(stat.label(QStringLiteral("titlu")));
    // Built once and shared by all the sections; only the id changes from one opening to the next.
    const CitireSectie citire = CitireStatPrime(dm, fel == FelStatPrime::PrimeVacanta, transferNet);
    if (fel == FelStatPrime::PrimeVacanta)
        stat.label(QStringLiteral("titlu"))->setCaption(QStringLiteral("Stat prime  de vacanta"));
    peSectii(
        dm, q, stat, sectii, arata, [&](int id) { DeschideSectie(dm, q, citire, id); },
        [&](const QString &denumire) { eticheteStat(dm, stat, denumire); });
}

void TiparesteStateStimulente(Tdm &dm, Textra_dm &x, TqrStatStimulente &stat, const QList<int> &sectii,
                              const ArataRaportFn &arata)
{
    zv::data::Query &q = x.qStatStimulente;
    peSectii(
        dm, q, stat, sectii, arata,
        peParametru(dm, q),
        [&](const QString &denumire) { eticheteStat(dm, stat, denumire); });
}

void TiparesteFluturasiStimulente(Tdm &dm, Textra_dm &x, TqrFluturasStimulente &fluturas, const QList<int> &sectii,
                                  const ArataRaportFn &arata)
{
    zv::data::Query &q = x.qStatStimulente;
    // The condition is strict, so an amount of exactly 0 gets no slip. The guard stands outside
    // the section loop and covers each section's opening.
    FiltruPastrat filtru(q, QStringLiteral("stimulente_impozit > 0"));
    peSectii(
        dm, q, fluturas, sectii, arata,
        peParametru(dm, q),
        [&](const QString &) { fluturas.label(QStringLiteral("QRLabel7"))->setCaption(perioada(dm, QStringLiteral(" "))); });
}

void TiparesteCentralizatorPrime(Tdm &dm, Textra_dm &x, TqrCentralizatorPrime &c, const ArataRaportFn &arata)
{
    centralizator(dm, x.qCentralizatorPrime, c, [&] { DeschideCentralizatorPrime(dm, x); }, arata);
}

void TiparesteCentralizatorStimulente(Tdm &dm, Textra_dm &x, TqrCentralizatorStimulente &c, const ArataRaportFn &arata)
{
    centralizator(dm, x.qCentralizatorStimulente, c, [&] { DeschideCentralizatorStimulente(dm, x); }, arata);
}

void TiparesteFluturasiPrime(Tdm &dm, Textra_dm &x, TqrFluturasPrime &fluturas, const QList<int> &sectii,
                             const QList<int> &angajati, const ArataRaportFn &arata)
{
    zv::data::Query &q = x.qStatPrime;
    const auto eticheta = [&](const QString &) {
        fluturas.label(QStringLiteral("QRLabel7"))->setCaption(perioada(dm, QStringLiteral(" ")));
    };
    // From two sections up the employee selection is ignored. An empty section list takes the path
    // below, where the loop has nothing to show.
    if (sectii.size() >= 2) {
        peSectii(dm, q, fluturas, sectii, arata, peParametru(dm, q), eticheta);
        return;
    }
    const CitireSectie citire = CitireFluturasiPrime(dm, angajati);
    peSectii(dm, q, fluturas, sectii, arata, [&](int id) { DeschideSectie(dm, q, citire, id); }, eticheta);
}

} // namespace zv::reports
