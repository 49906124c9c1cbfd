#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace zv::formprinters {

/// Draws `data` as a PDF417 symbol with the given column count and error-correction level, the
/// library choosing the rows; black modules on white with a quiet zone. A null image, and the
/// library's reason in `error`, when the data cannot be encoded so.
QImage deseneazaPdf417(const QByteArray &data, int coloane, int nivel, QString *error = nullptr);

/// The bytes a barcode text is encoded from: its Windows-1250 form, as the hand-off file had it.
QByteArray octetiCod(const QString &text);

} // namespace zv::formprinters
