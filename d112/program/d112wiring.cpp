/*
 * Queues a start-up step that makes the error list before the window built on it, and an end step
 * clearing both pointers.
 */
#include "d112wiring.h"

#include <programparts.h>
#include <udeclunica.h>

namespace zv::d112 {

void registerD112(zv::core::ProgramParts &parts, Tdm &dm)
{
    parts.startupForms.push_back([&dm](QWidget *owner) {
        fErori = new TfErori(owner);
        fDeclUnica = new TfDeclUnica(dm, *fErori, owner);
    });
    parts.atEnd.push_back([] {
        fDeclUnica = nullptr;
        fErori = nullptr;
    });
}

} // namespace zv::d112
