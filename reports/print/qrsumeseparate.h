#pragma once

// The documents of the amounts paid apart from the monthly salary: the pay sheets of incentives
// and bonuses by section, their summaries by section with the employer's contributions, and the
// incentive slips.

#include <contributiiangajator.h>

#include <datasetrows.h>
#include <decimal.h>
#include <report.h>

#include <array>

class Tdm;
class Textra_dm;

namespace zv::data {
class DataSet;
}

namespace zv::reports {

/// Incentives or bonuses: what tells the two kinds of document apart.
enum class FelSume { Stimulente, Prime };

/// The amount columns of a kind, in printed order: gross, unemployment, pension, health, tax,
/// net, card ("stimulente", "stimulente_somaj", ... or "prima", "prima_somaj", ...).
std::array<QString, 7> CampuriSume(FelSume fel);

/// The totals a sheet or summary prints: the seven columns of CampuriSume and the rest paid in
/// cash (the nets less the card amounts).
struct TotaluriSume {
    std::array<zv::rtl::Decimal, 7> sume{};
    zv::rtl::Decimal rest() const { return sume[5] - sume[6]; }
    void aduna(const zv::data::DataSet &rand, const std::array<QString, 7> &campuri);
};

/// What the sheets and summaries share: an A4 landscape page over the rows of one kind, each row
/// printing its seven amounts and its rest ("v0".."v6", "rest") and adding them up, the summary
/// band printing the totals ("t0".."t6", "trest").
class TqrSume : public zv::report::Report {
public:
    FelSume fel() const { return m_fel; }
    /// The totals of the last preparation.
    const TotaluriSume &totaluri() const { return m_totaluri; }

protected:
    TqrSume(const QString &name, Tdm &dm, zv::data::DataSet &rows, FelSume fel);

    /// Prints the current row's amounts and adds them to the totals.
    void scrieRand();
    void scrieTotaluri();

    Tdm &m_dm;
    zv::data::DataSet &m_ds;
    FelSume m_fel;
    std::array<QString, 7> m_campuri;
    zv::report::DataSetRows m_rows;
    TotaluriSume m_totaluri;
};

/// "STAT PLATA STIMULENTE" / "STAT PLATA PRIME": one section's employees with the amount, the
/// contributions, tax, net, card part and cash rest, the totals and the signature footer. The
/// caller opens the rows and sets the section ("QRLabel2"), the period ("QRLabel9") and whether
/// "Datal" prints.
class TqrStatSume : public TqrSume {
public:
    TqrStatSume(Tdm &dm, zv::data::DataSet &rows, FelSume fel);
};

/// The incentive pay sheet over `extra_dm.qStatStimulente`.
class TqrStatStimulente : public TqrStatSume {
public:
    TqrStatStimulente(Tdm &dm, Textra_dm &extra);
};

/// The bonus pay sheet over `extra_dm.qStatPrime`; its title is the label "titlu".
class TqrStatPrime : public TqrStatSume {
public:
    TqrStatPrime(Tdm &dm, Textra_dm &extra);
};

/// "CENTRALIZATOR STIMULENTE" / "CENTRALIZATOR PRIME": the month's totals by section, the
/// grand total, the signature footer and, under "Viramente", the seven funds the employer owes
/// on the month's gross total of the server's summary function, each with its rate of the
/// current row of `dm.tParametrii`. The caller opens the rows and sets the period ("QRLabel9")
/// and whether "Datal" prints.
class TqrCentralizatorSume : public TqrSume {
public:
    TqrCentralizatorSume(Tdm &dm, zv::data::DataSet &rows, FelSume fel);

    /// The month's gross total the contributions of the last preparation were computed on.
    qint64 totalBrut() const { return m_totalBrut; }

private:
    void contributii();

    qint64 m_totalBrut = 0;
};

/// The incentive summary over `extra_dm.qCentralizatorStimulente`.
class TqrCentralizatorStimulente : public TqrCentralizatorSume {
public:
    TqrCentralizatorStimulente(Tdm &dm, Textra_dm &extra);
};

/// The bonus summary over `extra_dm.qCentralizatorPrime`.
class TqrCentralizatorPrime : public TqrCentralizatorSume {
public:
    TqrCentralizatorPrime(Tdm &dm, Textra_dm &extra);
};

/// The month's gross total of a kind as the server's summary function gives it (the sum of
/// `stimulente` of `calcul_centralizator_stimulente`, or of `prima` of
/// `calcul_centralizator_prime` with 0, 0, 0), read as a whole number; 0 without rows.
qint64 TotalBrutCentralizator(Tdm &dm, FelSume fel);

/// The incentive slips over `extra_dm.qStatStimulente`: one framed slip per row with a cut line
/// under it. The caller sets the period ("QRLabel7") and limits the rows.
class TqrFluturasStimulente : public zv::report::Report {
public:
    TqrFluturasStimulente(Tdm &dm, Textra_dm &extra);

private:
    Tdm &m_dm;
    Textra_dm &m_x;
    zv::report::DataSetRows m_rows;
};

/// The bonus payslip: one after the other down the page, each employee's bonus with its
/// contributions and tax, the net and the part paid to card, over `extra_dm.qStatPrime`.
class TqrFluturasPrime : public zv::report::Report {
public:
    TqrFluturasPrime(Tdm &dm, Textra_dm &extra);

private:
    Tdm &m_dm;
    Textra_dm &m_x;
    zv::report::DataSetRows m_rows;
};

} // namespace zv::reports
