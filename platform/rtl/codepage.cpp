/*
 * Encodes text as Windows-1250 in two steps, first a letter swap, then a strict conversion that
 * can report failure.
 */
#include "codepage.h"

#include <QStringEncoder>

namespace zv::rtl {

QString withCedillas(QString text)
{
    text.replace(QChar(0x0218), QChar(0x015E)).replace(QChar(0x0219), QChar(0x015F));
    text.replace(QChar(0x021A), QChar(0x0162)).replace(QChar(0x021B), QChar(0x0163));
    return text;
}

QByteArray toWindows1250(const QString &text, bool *ok)
{
    QStringEncoder encode("windows-1250");
    // Swapping comes first, else valid Romanian text would be reported as an error.
    const QByteArray bytes = encode(withCedillas(text));
    if (ok)
        *ok = !encode.hasError();
    return bytes;
}

} // namespace zv::rtl
