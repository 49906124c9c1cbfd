#pragma once

// A label of the declarations' paper forms: its caption, font size, weight, alignment and wrap.

#include <band.h>
#include <reportitem.h>

namespace zv::declarations {

inline zv::report::Label *text(zv::report::Band *b, const QString &name, const QRectF &g, const QString &caption, double pt = 7,
                               bool bold = false, Qt::Alignment align = Qt::AlignLeft, bool wrap = false)
{
    zv::report::Label *l = b->addLabel(name, g, caption);
    l->setFontSize(pt);
    l->setBold(bold);
    l->setAlignment(align);
    l->setWordWrap(wrap);
    return l;
}

} // namespace zv::declarations
