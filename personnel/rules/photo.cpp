#include "photo.h"

#include <QByteArray>
#include <QFile>

namespace zv::personnel {

QImage decodePhoto(const QString &poza)
{
    const QByteArray text = poza.trimmed().toLatin1();
    if (text.isEmpty())
        return {};
    QImage image;
    image.loadFromData(QByteArray::fromBase64(text));
    return image;
}

QString encodePhotoFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.readAll().toBase64());
}

} // namespace zv::personnel
