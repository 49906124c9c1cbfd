#pragma once

#include "tiparirerapoarte.h"

#include <decimal.h>
#include <report.h>

#include <array>

class Tdm;

namespace zv::reports {

/// The weekday's name of a day of a month: "Duminica", "Luni", ... "Sambata".
QString NumeZiSaptamana(int an, int luna, int zi);

/// "Desfasurator calcul numar mediu angajati": the employees counted on each day of the month
/// (`numere`, index 0 for day 1) with the weekday's name, and the month's average. Days past the
/// month's end print only their fixed number.
class TqrCalculNumarMediu : public zv::report::Report {
public:
    explicit TqrCalculNumarMediu(Tdm &dm);
    std::array<zv::rtl::Decimal, 31> numere{};
    int an = 0, luna = 0;

private:
    Tdm &m_dm;
};

/// The transfers screen's day-by-day listing of the average headcount: the counts, the month's
/// caption ("ianuarie 2009"), the average's text, the preview.
void TiparesteCalculNumarMediu(TqrCalculNumarMediu &r, int an, int luna, const std::array<zv::rtl::Decimal, 31> &numere,
                               const QString &lunaText, const QString &medie, const ArataRaportFn &arata);

} // namespace zv::reports
