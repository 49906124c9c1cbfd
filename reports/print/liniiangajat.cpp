/*
 * Writes a list of text lines onto numbered report labels; with `from` 3, the second line goes to
 * number 4.
 */
#include "liniiangajat.h"

#include <report.h>

namespace zv::reports {

void ScrieLinii(zv::report::Report &r, const QString &prefix, int from, const QList<LinieDetaliu> &linii)
{
    for (int i = 0; i < linii.size(); ++i)
        if (zv::report::Label *l = r.label(prefix + QString::number(from + i))) {
            l->setCaption(linii.at(i).text);
            l->setItalic(linii.at(i).italic);
        }
}

} // namespace zv::reports
