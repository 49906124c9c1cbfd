/*
 * Reads a size-limited UTF-8 text file and gives its lines uniform CR LF ends, whether they ended
 * in LF or CR LF.
 */
#include "textstat.h"

#include <boundedfile.h>

#include <QStringList>

namespace zv::core {

QString CitesteTextStat(const QString &path)
{
    const zv::rtl::FileRead f = zv::rtl::readBoundedFile(path, zv::rtl::kMaxTextFileBytes);
    if (!f.ok())
        return {};
    QString all = QString::fromUtf8(f.bytes);
    if (all.isEmpty())
        return {};
    all.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = all.split(QLatin1Char('\n'));
    // Splitting "a\n" leaves an empty last piece, which would print as an extra line.
    if (all.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    QString text;
    for (const QString &l : lines)
        text += l + QStringLiteral("\r\n");
    return text;
}

} // namespace zv::core
