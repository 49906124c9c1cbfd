#pragma once

#include <QString>

namespace zv::core {

/// Whether `cod` is one of the four-digit CAEN rev. 2 classes that the D112 schema of 2011
/// accepts for the employer's activity (blanks around it ignored).
bool CodCaenDeclarabil(const QString &cod);

/// Where the company's CAEN code is filled, for the messages that ask for it.
inline constexpr const char *UndeSeCompleteazaCaen =
    "Operatii speciale -> Parametrii aplicatiei -> \"Cod C.A.E.N.\"";

} // namespace zv::core
