#pragma once

// The label helper of the bank and meal-ticket reports.

#include <report.h>

namespace zv::bank {

/// A label of `band` with its caption, size in points, weight and alignment.
inline zv::report::Label *text(zv::report::Band *band, const char *name, const QRectF &geometry, const QString &caption,
                               double pt = 10, bool bold = false, Qt::Alignment align = Qt::AlignLeft)
{
    zv::report::Label *l = band->addLabel(QString::fromLatin1(name), geometry, caption);
    l->setFontSize(pt);
    l->setBold(bold);
    l->setAlignment(align);
    return l;
}

} // namespace zv::bank
