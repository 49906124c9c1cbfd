#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

/// The printers' side of the hand-off files that `zovirav` writes into their working folder:
/// decl100.txt (obligform), fv.txt (depositslip) and op.txt (payorder); Windows-1250 text, one
/// value a line, CR LF after every line. And the barcode texts built from what was read.
namespace zv::formprinters {

/// The lines of a hand-off file, decoded from Windows-1250, without their line ends, each cut
/// to `maxChars` characters; nullopt when the file cannot be read.
std::optional<QStringList> citesteLinii(const QString &path, int maxChars);

/// Drops leading and trailing blanks and control characters.
QString trim(const QString &s);
/// Turns the letters a to z into capitals and leaves every other character as it is.
QString majuscule(const QString &s);

// ---- decl100.txt -----------------------------------------------------------------------

/// One obligation of the declaration, as the scratch table keeps it.
struct Obligatie {
    QString deno, datorata, deductibila, deplata, derecuperat, codbugetar, nrevidenta;
    /// Characters 3 to 5 of the evidence-number line as read: the obligation code.
    QString cod;
};

/// What obligform reads from decl100.txt.
struct Declaratie {
    int tip = 100; ///< 100, 102, or another number (109: payments from salary reductions)
    QString luna, anul, ro, cui, den, dom, tel;
    QList<Obligatie> obligatii;
    QString semnatarNume, semnatarFunctie, sumaControl, totalPlata;
};

/// Reads the lines of decl100.txt (at most 4998 are taken; missing lines read as empty).
Declaratie citesteDeclaratia(const QStringList &linii);

/// The due date "dd/mm/20yy" from characters 12 to 17 of an evidence number longer than 18
/// characters (after trimming); empty otherwise.
QString scadenta(const QString &nrevidenta);

/// The barcode text of the declaration, between double quotes.
QString textCodBareDeclaratie(const Declaratie &d);

/// Column count and error-correction level of the declaration's PDF417 symbol by the length of
/// its barcode text; nullopt from 1102 characters on (no barcode: the notice prints instead).
struct MarimeCod {
    int coloane;
    int nivel;
};
std::optional<MarimeCod> marimeCodDeclaratie(int lungime);

// ---- fv.txt and op.txt -----------------------------------------------------------------

/// The 12 values of a deposit slip, trimmed where the form reads them trimmed.
QStringList valoriFoaieVarsamant(const QStringList &linii);
/// The 17 values of a payment order, trimmed and upper-cased where the form reads them so.
QStringList valoriOrdinPlata(const QStringList &linii);

/// The 14-field barcode text of a deposit slip / payment order, between double quotes.
QString textCodBareFoaie(const QStringList &valori);
QString textCodBareOrdin(const QStringList &valori);

/// The footnote of the payment forms: "(" + length / 5 + ")".
QString notaSubsol(const QString &textCod);

} // namespace zv::formprinters
