/*
 * Counts open elements with a streaming reader, which needs no recursion per level, and stops at
 * the first one nested too deep. With a limit of 256 the 257th open element is refused. Malformed
 * XML ends the loop and gives no message.
 */
#include "xmldepth.h"

#include <QXmlStreamReader>

namespace zv::rtl {

QString xmlNestingError(const QByteArray &xml, const QString &name, int maxDepth)
{
    QXmlStreamReader reader(xml);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > maxDepth)
                return QStringLiteral("%1: documentul are elemente incuibate pe mai mult de %2 niveluri (linia %3) si nu "
                                      "este citit.")
                    .arg(name)
                    .arg(maxDepth)
                    .arg(reader.lineNumber());
            break;
        case QXmlStreamReader::EndElement: --depth; break;
        default: break;
        }
    }
    return {};
}

} // namespace zv::rtl
