#pragma once

// Which of the main menu's buttons a user may open.

#include "session.h"

namespace zv::shell {

enum class MenuVerdict { Open, Refused, NoWorkingDays };

/// The rights check of button 1..9 (10 is the F11 employee menu). Button 2 also needs
/// `workingDays` > 0 for the current month (0 when the month has no parameters row).
MenuVerdict menuVerdict(int button, const Rights &rights, int workingDays = 1);

/// Working days of the current month in the company's parameters, 0 when there is no row.
int workingDays(Session &session);

inline constexpr const char *kRefusedText = "Nu aveti drepturi pentru a accesa aceasta prelucrare !";
inline constexpr const char *kNoWorkingDaysText =
    "Atentie numarul de ZILE LUCRATOARE nu este completat! Completati acesta valoare folosind "
    "<<PARAMETRII APLICATIE>> (7-2)!";

} // namespace zv::shell
