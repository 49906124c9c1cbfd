/*
 * Turns a hand-off file into a filled form: the lines are read, made into values, joined into the
 * barcode text, drawn as a PDF417 picture and handed to the form's `umple`. The two payment forms
 * share one path, while the declaration also passes its obligations through the scratch database,
 * from which the report takes its rows. An unreadable file ends the work before the form is
 * touched.
 */
#include "tiparire.h"

#include "pdf417.h"
#include "scratchdb.h"

#include <QDir>

namespace zv::formprinters {

namespace {

// A null picture becomes an exception here, so a drawing failure cannot pass for a form meant to
// have no barcode.
QImage cod(const QString &text, int coloane, int nivel)
{
    QString error;
    const QImage img = deseneazaPdf417(octetiCod(text), coloane, nivel, &error);
    if (img.isNull())
        throw TiparireError(QStringLiteral("Nu pot desena codul de bare: ") + error);
    return img;
}

// `ordin` picks the readers and the symbol's width: 8 columns for the payment order, 7 for the
// deposit slip, both at level 2.
bool pregatestePlata(FormularPlata &formular, const QString &path, bool singura, bool ordin, QString *textCod)
{
    const auto linii = citesteLinii(path, 510);
    if (!linii)
        return false;
    const QStringList valori = ordin ? valoriOrdinPlata(*linii) : valoriFoaieVarsamant(*linii);
    const QString text = ordin ? textCodBareOrdin(valori) : textCodBareFoaie(valori);
    if (textCod)
        *textCod = text;
    formular.umple(valori, notaSubsol(text), cod(text, ordin ? 8 : 7, 2), singura);
    return true;
}

} // namespace

bool oSinguraCopie(const QStringList &arguments) { return arguments.size() == 1 && arguments.first() == QStringLiteral("1"); }

bool pregatesteDeclaratia(Tqr100 &qr, const QString &folder, const QString &nrop, QString *textCod)
{
    const auto linii = citesteLinii(QDir(folder).filePath(QStringLiteral("decl100.txt")), 1022);
    if (!linii)
        return false;
    const Declaratie d = citesteDeclaratia(*linii);
    ScratchDb db(QDir(folder).filePath(QStringLiteral("wos.dat")));
    db.scrie(d.obligatii);
    db.citeste(qr.rows);
    const QString text = textCodBareDeclaratie(d);
    if (textCod)
        *textCod = text;
    const auto marime = marimeCodDeclaratie(int(text.size()));
    // A text of 1102 characters or more has no size, and the form then gets a null image.
    qr.umple(d, marime ? cod(text, marime->coloane, marime->nivel) : QImage(), nrop);
    return true;
}

bool pregatesteFoaia(Tqfv &qfv, const QString &folder, bool singura, QString *textCod)
{
    return pregatestePlata(qfv, QDir(folder).filePath(QStringLiteral("fv.txt")), singura, false, textCod);
}

bool pregatesteOrdinul(Tqorop &qorop, const QString &folder, bool singura, QString *textCod)
{
    return pregatestePlata(qorop, QDir(folder).filePath(QStringLiteral("op.txt")), singura, true, textCod);
}

} // namespace zv::formprinters
