#pragma once

// The 13th salary of the company's month of payment: computed on the server by validare_dud13
// from the year's pay rows, on the base kind that the option `Configurari/Dud13` of app.ini
// orders.

#include <company.h>
#include <decimal.h>

#include <QList>
#include <QString>

class Textra_dm;

namespace zv::payroll {

/// The base kind of the option `Configurari/Dud13` of the app.ini at `iniPath`, read each time:
/// 0 the base salary, 1 the grade salary, 2 the gross income, 3 the base salary for the time
/// worked; an absent key reads "0", any other text 3 (as the options form writes it).
int CheieDud13(const QString &iniPath);

/// Computes, in one transaction, the 13th salary of year `an` at `procent` % on base kind `ind`,
/// paid in the company's month; returns the number of employees given one. While another
/// session runs it for the same company it throws zv::db::DbError with mesajSalariul13Ocupat().
QString mesajSalariul13Ocupat();

int CalculeazaSalariul13(const zv::core::Company &c, int an, const zv::rtl::Decimal &procent, int ind);

/// The gross bases of the month's 13th salary that the employer's contributions are charged on,
/// in whole lei: employment contracts, civil servants and work groups 1 to 3.
struct BazeDud13 {
    qint64 contracte = 0, functionari = 0, grupa1 = 0, grupa2 = 0, grupa3 = 0;
};
/// The sums of the month's `calcul_centralizator_dud13` (an empty sum gives 0).
BazeDud13 BazeCentralizatorDud13(const zv::core::Company &c);

/// One 13th-salary row of the module's grid.
struct RandDud13 {
    qlonglong idpers = 0;
    QString marca, nume, prenume, functia, sectie;
    int luna = 0, anul = 0;
    zv::rtl::Decimal baza, procent, sumaBruta;
};
/// The 13th-salary rows of year `an` of one section (0 for all), on any base kind.
QList<RandDud13> DateDud13(const zv::core::Company &c, int an, int sectie);

/// `extra_dm.qStat_Dud13` on the 13th salary's rows of section `idsectie` (closed first).
void DeschideStatDud13(Textra_dm &x, int idsectie);
/// `extra_dm.qCentralizator_dud13` opened on its own statement.
void DeschideCentralizatorDud13(Textra_dm &x);

} // namespace zv::payroll
