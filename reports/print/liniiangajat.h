#pragma once

#include <randuriangajat.h>

namespace zv::report {
class Report;
}

namespace zv::reports {

/// Writes lines on the labels `prefix` + from .. to (missing names skipped): text and italics.
void ScrieLinii(zv::report::Report &r, const QString &prefix, int from, const QList<LinieDetaliu> &linii);

} // namespace zv::reports
