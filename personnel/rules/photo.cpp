/*
 * Turns the photo text into an image and a picture file into that text, refusing files that cannot
 * be read within the size limit.
 */
#include "photo.h"

#include <boundedfile.h>

#include <QByteArray>
#include <QFile>

namespace zv::personnel {

QImage decodePhoto(const QString &poza)
{
    const QByteArray text = poza.trimmed().toLatin1();
    if (text.isEmpty())
        return {};
    QImage image;
    // Data that cannot be read as a picture leaves the image null.
    image.loadFromData(QByteArray::fromBase64(text));
    return image;
}

QString encodePhotoFile(const QString &path)
{
    const zv::rtl::FileRead file = zv::rtl::readBoundedFile(path, zv::rtl::kMaxImageBytes);
    if (!file.ok())
        return {};
    return QString::fromLatin1(file.bytes.toBase64());
}

} // namespace zv::personnel
