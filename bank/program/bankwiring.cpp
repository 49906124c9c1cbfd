#include "bankwiring.h"

#include "bankprogram.h"

#include <forms/payrolleditors.h>
#include <program/programparts.h>

namespace zv::bank {

void registerBank(zv::personnel::ProgramParts &parts, BankProgram &bank)
{
    parts.startupForms.push_back([&bank](QWidget *owner) { bank.createForms(owner); });
    parts.selecteazaBanca = [&bank](const QString &text) { return bank.banci() ? bank.banci()->Selecteaza(text) : text; };
    parts.atEnd.push_back([] {
        fCarduri = nullptr;
        fTicheteEcran = nullptr;
    });
}

} // namespace zv::bank
