#pragma once

// Seniority of the employees and their seniority bonus for the company's working month: the
// years and months of service from the hire date, and the bonus row of the seniority bonus type
// with the percentage of the band the years fall in.

#include <company.h>
#include <intrebari.h>

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class Tdm;

namespace zv::admin {

/// Whole years and the months (0-11) beyond them.
struct Vechime {
    int ani = 0;
    int luni = 0;
    bool operator==(const Vechime &) const = default;
};

/// The seniority at month `luna` of `anul` of someone hired on `dataAngajarii` (its day is not
/// used): the years of the difference, one less when the hire month comes later in the year
/// (never below 0), and the months beyond.
Vechime vechimeLa(int luna, int anul, QDate dataAngajarii);

/// One seniority band of `transev`: `dela` <= years < `panala`.
struct TransaVechime {
    int dela = 0;
    int panala = 0;
    int procent = 0; ///< `procvech` rounded to a whole number
};
/// The bands of the company in the table's order.
QList<TransaVechime> transeVechime(const zv::core::Company &company);
/// The first band holding `ani`; nullopt when none does.
std::optional<TransaVechime> transaPentru(const QList<TransaVechime> &transe, int ani);

/// Called after each employee: how many are done and how many there are.
using Progres = std::function<void(int facuti, int total)>;

/// The seniority recalculation's outcome: employees updated and those left out for want of a
/// hire date ("NUME PRENUME").
struct VechimeCalculata {
    int actualizati = 0;
    QStringList faraDataAngajarii;
};
/// Stores every employee's seniority at the company's working month, in one transaction.
VechimeCalculata calculeazaVechimea(const zv::core::Company &company, const Progres &progres = {});

/// The seniority bonus type of the working month's parameters: nullopt without the month's row,
/// 0 when none is chosen.
std::optional<qlonglong> sporVechimeAles(const zv::core::Company &company);
/// Puts the band's percentage on every employee's seniority bonus row of the working month
/// (bonus type `idSpor`), adding the row with `suma` 0 where it is missing; employees whose band
/// gives 0 or who fall in no band are left alone. One transaction; returns the rows written.
int recalculeazaSporVechime(const zv::core::Company &company, qlonglong idSpor, const Progres &progres = {});

/// What button "Procent vechime" does, with its questions (`intrebari.confirma`, OK or Cancel)
/// and messages: the seniority, then the seniority bonus, each stage confirmed on its own.
/// Returns true when anything was written.
bool ProcentVechime(const zv::core::Company &company, const zv::core::Intrebari &intrebari, const Progres &progres = {});

namespace rules {

/// The seniority bands (`tVechime`) and the bonuses (`tSporuri`), each opened when closed.
void deschideTranseVechime(Tdm &dm);
/// The highest saved band's end (`qmax`) read again.
void redeschideVechimeMaxima(Tdm &dm);

} // namespace rules

} // namespace zv::admin
