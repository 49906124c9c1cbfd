/*
 * Opens three datasets of dm on demand; closing dm.tStat first is what makes its rows be read
 * anew.
 */
#include "deschiderestatsocial.h"

#include <udm.h>

namespace zv::imports::rules {

void deschideParametriiStatului(Tdm &dm)
{
    if (!dm.tParametrii.isActive())
        dm.tParametrii.open();
}

void deschideAjutoarele(Tdm &dm)
{
    if (!dm.tAjutor.isActive())
        dm.tAjutor.open();
}

void deschideStatulSocial(Tdm &dm, bool dinNou)
{
    if (dinNou)
        dm.tStat.close();
    dm.tStat.open();
}

} // namespace zv::imports::rules
