/*
 * Hooks the card and meal-ticket screens into the program's start-up, window lookup, bank choice
 * and shutdown. Each hook reads the screens only when it runs, so registering may come before the
 * forms exist.
 */
#include "bankwiring.h"

#include "bankprogram.h"

#include <forms/payrolleditors.h>
#include <programparts.h>
#include <tfcarduri.h>
#include <tfticheteecran.h>

namespace zv::bank {

void registerBank(zv::core::ProgramParts &parts, BankProgram &bank)
{
    parts.startupForms.push_back([&bank](QWidget *owner) { bank.createForms(owner); });
    // The card payments' and the meal tickets' menus, which the modules menu opens.
    parts.windows[QStringLiteral("fCarduri")] = [](QWidget *) -> QWidget * { return fCarduri; };
    parts.windows[QStringLiteral("fTicheteEcran")] = [](QWidget *) -> QWidget * { return fTicheteEcran; };
    // Holds `bank` by reference, so it must outlive `parts`; without a banks form the text comes
    // back unchanged.
    parts.selecteazaBanca = [&bank](const QString &text) { return bank.banci() ? bank.banci()->Selecteaza(text) : text; };
    parts.atEnd.push_back([] {
        fCarduri = nullptr;
        fTicheteEcran = nullptr;
    });
}

} // namespace zv::bank
