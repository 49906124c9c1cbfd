#pragma once

#include <tiparirerapoarte.h>

namespace zv::reports {

/// The program's preview (`fVextorPreview`) as the way the printing functions show a report.
ArataRaportFn ArataInPrevizualizare();

} // namespace zv::reports
