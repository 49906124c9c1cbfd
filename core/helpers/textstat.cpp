#include "textstat.h"

#include <QFile>
#include <QStringList>

namespace zv::core {

QString CitesteTextStat(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString all = QString::fromUtf8(f.readAll());
    if (all.isEmpty())
        return {};
    all.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = all.split(QLatin1Char('\n'));
    if (all.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    QString text;
    for (const QString &l : lines)
        text += l + QStringLiteral("\r\n");
    return text;
}

} // namespace zv::core
