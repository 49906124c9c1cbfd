#pragma once

#include <QImage>
#include <QString>

namespace zv::personnel {

/// The employee's photo from `poza` (a JPEG file in Base64), decoded in memory: no file is
/// written. A null image for an empty `poza` or one that does not decode.
QImage decodePhoto(const QString &poza);

/// The text stored in `poza` for the picture file `path` (its bytes in Base64); empty when the
/// file cannot be read.
QString encodePhotoFile(const QString &path);

} // namespace zv::personnel
