#pragma once

// The datasets of the timesheet and piece-work windows, opened and read again for them: the
// pay rows, the piece-work operations, the month's sick-leave certificates and the server's pay
// sheet of one employee.

#include <QDate>
#include <QVariant>

class Tdm;
class Textra_dm;

namespace zv::timesheet::rules {

/// The pay rows (`tSalarizare`), opened when closed.
void deschideSalarizare(Tdm &dm);
/// The pay rows read again when they are open.
void redeschideSalarizare(Tdm &dm);
/// The timesheet's rows (`qSalarizare`) read again, on the row `id` again.
void redeschidePontaj(Tdm &dm, const QVariant &id);

/// The piece-work rows (`tAcord`), opened when closed.
void deschideAcord(Tdm &dm);
/// The current employee's piece-work operations of the working month (`qAcordOperatie`): of day
/// `zi`, or of every day when `zi` is 0. Closed when there is no current employee.
void deschideOperatiiAcord(Tdm &dm, int zi);

/// The piece-work statement's choices: the employee and the days from `dela` to `panala`.
struct CerereStatAcord {
    QVariant idpers;
    QDate dela, panala;
};
/// The piece-work statement (`qrStatAcord`) over the days asked, read again.
void deschideStatAcord(Tdm &dm, const CerereStatAcord &cerere);

/// The employee `idpers`'s certificates of the working month: `tConcediiMedicale` filtered to
/// them and the month's list `qConcediiMedicale` read again.
void deschideConcediiLuna(Tdm &dm, const QVariant &idpers);
/// The certificates (`tConcediiMedicale`) read again, after one was saved or deleted.
void redeschideConcediiMedicale(Tdm &dm);

/// The server's pay sheet of employee `idpers` (`qCalculPersoana`), read again.
void deschideCalculPersoana(Textra_dm &extra, const QVariant &idpers);

} // namespace zv::timesheet::rules
