#pragma once

// The openings of the social aid statement's window: the month's parameters (its percentage),
// the persons who receive the aid and the statement's rows of the month.

class Tdm;

namespace zv::imports::rules {

/// The month's parameters (`dm.tParametrii`), opened when closed.
void deschideParametriiStatului(Tdm &dm);
/// The persons who receive the aid (`dm.tAjutor`), opened when closed.
void deschideAjutoarele(Tdm &dm);
/// The statement's rows (`dm.tStat`): read again when `dinNou`, else opened when closed.
void deschideStatulSocial(Tdm &dm, bool dinNou);

} // namespace zv::imports::rules
