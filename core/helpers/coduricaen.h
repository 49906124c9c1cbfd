#pragma once

#include <decimal.h>

#include <QString>

#include <optional>

namespace zv::core {

/// Whether `cod` is one of the four-digit CAEN rev. 2 classes that the D112 schema of 2011
/// accepts for the employer's activity (blanks around it ignored).
bool CodCaenDeclarabil(const QString &cod);

/// Where the company's CAEN code is filled, for the messages that ask for it.
inline constexpr const char *UndeSeCompleteazaCaen =
    "Operatii speciale -> Parametrii aplicatiei -> \"Cod C.A.E.N.\"";

/// Where the month's work-accident rate is filled.
inline constexpr const char *UndeSeCompleteazaFambp =
    "Operatii speciale -> Parametrii aplicatiei -> \"Procent F.A.M.B.P\"";

/// The law's rule `tarife_caen_lista` (zv::core::CifreLege): the months whose work-accident rates
/// by CAEN class are those of the shipped list (public.caen.tarif); the rates of a class change
/// with the law.
inline constexpr const char *RegulaTarifeCaenLista = "tarife_caen_lista";

/// What the clerk is told of the month's work-accident rate `procentfambp` (percent) against
/// the rate of its CAEN class: empty when they agree; when they differ, both with where the rate
/// is corrected; when the class's rate is not known (`tarifClasa` empty), the rate to check.
QString AvertismentTarifRisc(const QString &caen, const std::optional<zv::rtl::Decimal> &tarifClasa,
                             const zv::rtl::Decimal &procentfambp);

} // namespace zv::core
