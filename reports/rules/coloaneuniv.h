#pragma once

#include "coloanestat.h"

namespace zv::reports {

/// The first column of the Univ layouts: the hours and minutes under "Marca" (keys "a3r<n>") and
/// the two rows of day and hour codes ("a4r<n>", "a5r<n>"). `fluturas`: the payslip's captions
/// ("M.acord", ..., "M.norm"); `persoaneIntretinere`: the last code "Pers.int" (not on the
/// summary).
QList<Celula> CeluleUnivIdentitate(bool fluturas, bool persoaneIntretinere);

/// The Univ A3 payroll sheet's columns 2 to 10, six rows each (keys "u<column>r<row>"); the two
/// debit rows print only with `restplataPozitiv`.
QList<Celula> CeluleUnivStat(bool restplataPozitiv);

/// The Univ A3 payroll summary's columns 2 to 10 (keys "u<column>r<row>").
QList<Celula> CeluleUnivCentralizator(bool restplataPozitiv);

/// The Univ payslip's columns 2 to 4, top to bottom (keys "f<column>r<line>").
QList<Celula> CeluleUnivFluturas();

/// The A3 grand-total page's twelve columns of up to three totals (keys "k<column>r<line>").
QList<Celula> CeluleUnivTotalA3();

/// Height of the Univ sheet's employee band: the larger of ((B - 1) div 4 + 2) x 12 + 104 and
/// ((D - 1) div 3 + 2) x 12 + 104, the division toward zero.
int InaltimeBandaUniv(int nrSporuri, int nrRetineri);

/// The rows of two line labels the Univ payslip needs: the larger count halved, rounded up.
int RanduriLiniiUniv(int nrSporuri, int nrRetineri);
/// The Univ payslip's band: 15 x rows + 250.
int InaltimeFluturasUniv(int nrSporuri, int nrRetineri);

/// The caption of the hours-worked item of the four-up payslip: the layout's caption when the
/// hours a day equal the norm, else "Timp lucrat(ore)-" and the fraction of the norm ("jumatate
/// norma", "o treime norma", "sfert de norma") or "<hours> pe zi".
QString TitluTimpLucrat(int orenorma, int orepezi, const QString &descriere);

/// The caption of the personal-deduction item: "Deducere -<n>" with dependants, else "Deducere".
QString TitluDeducere(int dependenti);

/// The payslips the payroll menu prints for the month.
enum class FelFluturas {
    Standard,  ///< TqrFluturasLichidare
    Univ,      ///< TqrFluturasLichidateUniv (`tolvina`)
    Kerlado,   ///< TqrFlutKerlado: salary type 3, four to a row
    Vistrel,   ///< TqrFlutVistrel: salary type 3 with `vistrel`, one to a band
};
FelFluturas AlegeFluturas(int tipsalarizare, bool tolvina, bool vistrel);

} // namespace zv::reports
