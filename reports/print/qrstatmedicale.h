#pragma once

// The month's sick-leave pay sheet: one line per employee with the sick-leave days and amounts by
// who pays them, the gross, contributions, tax, deductions and the rest, by section, with the
// section totals and the grand total.

#include "tiparirerapoarte.h"

#include <datasetrows.h>
#include <decimal.h>
#include <report.h>

#include <QList>
#include <QString>

#include <array>

class Tdm;
class Textra_dm;

namespace zv::reports {

/// "Stat concedii medicale" over `extra_dm.qCalculStatMedicale`. With `dm.detaliiStat` each
/// line, section total and the grand total list the deduction types (at most fifteen) with
/// their amounts; the totals are the sums of the printed lines.
class TqrStatMedicale : public zv::report::Report {
public:
    TqrStatMedicale(Tdm &dm, Textra_dm &extra);

    /// Only the leave paid from insurance: the employer-paid columns stay blank.
    bool doarAsigurari = false;

    static constexpr int NumarSume = 13;

private:
    struct Tip {
        int id = 0;
        QString denumire;
    };
    void umpleRetineri(const QString &prefix, const QList<zv::rtl::Decimal> &sume, const QList<bool> &are);

    Tdm &m_dm;
    Textra_dm &m_x;
    zv::report::DataSetRows m_rows;
    bool m_detalii = false;
    QList<Tip> m_tipuri;
    QString m_sectie;
    std::array<zv::rtl::Decimal, NumarSume> m_sumeSectie{}, m_sumeTotal{};
    zv::rtl::Decimal m_retineriSectie, m_restSectie, m_retineriTotal, m_restTotal;
    QList<zv::rtl::Decimal> m_tipSectie, m_tipTotal;
};

/// Button '3': the month's sheet, of every sick leave or (`doarAsigurari`) only the leave paid
/// from insurance; `extra_dm.qCalculStatMedicale` put back afterwards, also when the preview fails.
void TiparesteStatMedicale(Tdm &dm, Textra_dm &x, TqrStatMedicale &r, bool doarAsigurari, const ArataRaportFn &arata);

} // namespace zv::reports
