#pragma once

// The openings of the social aid beneficiaries' window: the beneficiaries, the insurance funds,
// the dependants' table and the read of one beneficiary's dependants.

class Tdm;

namespace zv::imports::rules {

/// The beneficiaries (`dm.tAjutor`), the insurance funds (`dm.tCaseAsigurari`) and the
/// dependants (`dm.tCoasigurati_sociali`), each opened when closed.
void deschideBeneficiarii(Tdm &dm);

/// `dm.qManevra` on the dependants of the current beneficiary of `dm.tAjutor`, by name (closed
/// first); false, and left closed, without a company or a beneficiary.
bool deschideCoasiguratii(Tdm &dm);

/// The beneficiaries (`dm.tAjutor`) read again when the window closes.
void redeschideBeneficiarii(Tdm &dm);

} // namespace zv::imports::rules
