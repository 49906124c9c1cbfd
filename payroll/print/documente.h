#pragma once

// What the payroll runs' documents share: the section they print, the signature footer under
// three labels and the page footer.

#include <semnaturi.h>

#include <QString>

#include <array>

class Tdm;

namespace zv::report {
class Report;
}

namespace zv::payroll {

/// The name of section `id` (`dm.tSectii` is left on it), empty when there is none.
QString NumeSectie(Tdm &dm, int id);

/// Fills the signature footer of `r` under the certifying label `certifica`: its three lines are
/// the labels `linii`, `latime` characters wide, the signatories printed when the closing text
/// counts as absent under `regula`.
void Semnaturi(Tdm &dm, zv::report::Report &r, const std::array<QString, 3> &linii, int latime,
               zv::reports::TextAbsent regula);

/// Adds the page footer: `text` followed by the page number, centred, italic, 8 points.
void SubsolPagina(zv::report::Report &r, double latime, const QString &text);

} // namespace zv::payroll
