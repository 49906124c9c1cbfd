#pragma once

// The leave-taken list: the rest-leave days due for the year and those left, and the statements
// that build and read its session table `concedii` (one row per listed employee, the days of
// each kind of leave in each month of the work year).

#include <QList>
#include <QString>

class Tdm;
class Textra_dm;

namespace zv::core {
class Company;
}

namespace zv::reports {

/// What the due days of one employee are computed from.
struct DateZileCo {
    int zileLucratoare = 0;   ///< W: the year's working days up to the work month
    int benzi = 0;            ///< B: the company's seniority bands
    int oreLucrate = 0;       ///< the employee's hours worked in the year up to the work month
    int orePeZi = 0;          ///< the employee's hours per working day
    int zileBanda = 21;       ///< Z: the rest-leave days of the employee's band (21 without one)
    int vechimeAni = 0;       ///< seniority, whole years
    int vechimeLuni = 0;      ///< seniority, months beyond the whole years
    int zileLuate = 0;        ///< T: the rest-leave days taken in the year
    bool determinaAutomat = false; ///< scale by the share of the year worked or on leave
};

struct ZileCo {
    int cuvenite = 0; ///< the days due
    int ramase = 0;   ///< due less taken (may be negative)
};

/// The due days: a first year of seniority gives the band's days for its months (half a day
/// rounding up), and with `determinaAutomat` and working days recorded the days are scaled by
/// (days worked + days taken) / working days, rounding half up.
ZileCo ZileCoCuvenite(const DateZileCo &d);

/// W: the working days of `anul` up to month `luna` (the shared table `zilelucratoare`).
int ZileLucratoareAn(const zv::core::Company &c, int anul, int luna);
/// B: the company's seniority bands.
int NumarBenziVechime(const zv::core::Company &c);

/// "create temporary table concedii (...)" with the columns the list reads.
QString CreeazaConcediiSql();
/// "drop table if exists concedii".
QString StergeConcediiSql();
/// Fills `concedii` with one row per employee of `:angajati` (an array, in its order, the order
/// kept in `id`): each month's leave days of the pay rows of `:anul`, the work month `:luna`'s
/// sick-leave certificates added on top.
QString UmpleConcediiSql(Tdm &dm);
/// The rows of `concedii` in their order, with each employee's hours worked in the year up to
/// `:luna` (`orelucrate_an`) and the rest-leave days of his seniority band (`zile_banda`, empty
/// without one).
QString CitesteConcediiSql(Tdm &dm);
/// The employees of the sections `$1` (an array, in its order), each section's by name.
QString AngajatiSectiiSql(Tdm &dm);
/// Every employee of the company (`$1` empty) or those of `$1`, by name.
QString AngajatiAlesiSql(Tdm &dm);

/// The employees the list shows for the chosen sections: with two or more sections every
/// employee of each, section after section (by name within one); with fewer, `alesi` of the one
/// section, or, with none ticked there, every employee of the company, by name.
QList<int> AngajatiListaConcedii(Tdm &dm, const QList<int> &sectii, const QList<int> &alesi);

/// Builds `concedii` for `angajati` (in that order) and opens `extra_dm.qConcedii` on its rows;
/// a table left by an interrupted run is dropped first, and the table is dropped again once its
/// rows are read, on every path. The query's text and parameters are the caller's to put back.
void DeschideListaConcedii(Tdm &dm, Textra_dm &x, const QList<int> &angajati);

} // namespace zv::reports
