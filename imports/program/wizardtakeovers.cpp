#include "wizardtakeovers.h"

namespace zv::imports {

WizardActions wizardTakeovers(const WizardContext &)
{
    return {};
}

} // namespace zv::imports
