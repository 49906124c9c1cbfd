/*
 * Turns barcode text into bytes and the bytes into a picture through the zint library. The
 * symbol's settings must be in place before the encode call, and the finished bitmap is copied out
 * before the symbol is freed.
 */
#include "pdf417.h"

#include <QStringEncoder>

#include <zint.h>

#include <memory>

namespace zv::formprinters {

QByteArray octetiCod(const QString &text)
{
    QStringEncoder encoder("windows-1250");
    return encoder.encode(text);
}

QImage deseneazaPdf417(const QByteArray &data, int coloane, int nivel, QString *error)
{
    std::unique_ptr<zint_symbol, void (*)(zint_symbol *)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    if (!symbol) {
        if (error)
            *error = QStringLiteral("Nu pot crea codul de bare");
        return {};
    }
    symbol->symbology = BARCODE_PDF417;
    symbol->input_mode = DATA_MODE;
    symbol->option_1 = nivel;
    symbol->option_2 = coloane;
    symbol->whitespace_width = 2;
    symbol->whitespace_height = 2;
    symbol->scale = 1.0f;
    const int rc = ZBarcode_Encode_and_Buffer(symbol.get(), reinterpret_cast<const unsigned char *>(data.constData()),
                                              int(data.size()), 0);
    // Return codes below ZINT_ERROR are warnings and still leave a usable bitmap.
    if (rc >= ZINT_ERROR || !symbol->bitmap) {
        if (error)
            *error = QString::fromUtf8(symbol->errtxt);
        return {};
    }
    // The view borrows zint's pixels. The explicit stride is needed because rows are packed: 5
    // pixels take 15 bytes, not an aligned 16.
    const QImage view(symbol->bitmap, symbol->bitmap_width, symbol->bitmap_height, 3 * symbol->bitmap_width,
                      QImage::Format_RGB888);
    // Converting makes a copy that outlives the symbol.
    return view.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither).convertToFormat(QImage::Format_RGB32);
}

} // namespace zv::formprinters
