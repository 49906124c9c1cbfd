#pragma once

#include "formulare.h"

#include <QStringList>

#include <stdexcept>

/// What each printer does between reading its hand-off file and showing the form, over the
/// files of its working folder; the programs add the window and the preview.
namespace zv::formprinters {

/// A failure the printer tells in its error box before it ends without the preview.
class TiparireError : public std::runtime_error {
public:
    explicit TiparireError(const QString &message) : std::runtime_error(message.toUtf8().toStdString()) {}
};

/// True when the arguments after the program's name are exactly "1" (one copy of the form).
bool oSinguraCopie(const QStringList &arguments);

/// obligform: reads decl100.txt of `folder`, keeps the obligations in `folder`/wos.dat, fills
/// the form and draws its barcode. False when the file cannot be read (the program ends
/// without a word); throws ScratchError or TiparireError. `textCod` receives the barcode text.
bool pregatesteDeclaratia(Tqr100 &qr, const QString &folder, const QString &nrop, QString *textCod = nullptr);

/// depositslip: fv.txt of `folder` into the deposit slip. As above.
bool pregatesteFoaia(Tqfv &qfv, const QString &folder, bool oSinguraCopie, QString *textCod = nullptr);

/// payorder: op.txt of `folder` into the payment order. As above.
bool pregatesteOrdinul(Tqorop &qorop, const QString &folder, bool oSinguraCopie, QString *textCod = nullptr);

} // namespace zv::formprinters
