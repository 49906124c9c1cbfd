/*
 * Registers at index 7 of the program's menus a function that builds a new month opening dialog,
 * with its services, at each call.
 */
#include "monthendwiring.h"

#include <programparts.h>
#include <tfdescluna.h>

namespace zv::monthend {

void registerMonthEnd(zv::core::ProgramParts &parts, Tdm &dm)
{
    // parts and dm are captured by reference and must outlive this entry; the backup and follow-up
    // hooks are looked up only when called.
    parts.menus[7] = [&parts, &dm](QWidget *owner) -> QDialog * {
        ServiciiDescluna services;
        services.salvare = [&parts] {
            if (parts.automaticBackup)
                parts.automaticBackup();
        };
        services.dupaDeschidere = [&parts] {
            if (parts.followMonth)
                parts.followMonth();
        };
        services.updateXml = parts.updateXml;
        return new TfDescluna(dm, std::move(services), owner);
    };
}

} // namespace zv::monthend
