#pragma once

#include "obligatii.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

/// The hand-off files of the form printers: decl100.txt for obligform, op.txt for payorder and
/// fv.txt for depositslip. Each writer gives the file's lines (without line ends); `TextFisier`
/// makes the file's bytes (Windows-1250, CR LF after every line).
namespace zv::budget {

/// The company's record as the hand-off files read it.
struct DateFirma {
    QString numefirma, cui;
    int prefix = 0, sufix = 0;
    QString localitate, strada, nr, bloc, scara, apartament, judet, codpostal;
    int sector = 0;
    QString telefon, email;
    QString b1, c1, f1;
    bool lichidareainluna = true;
    int ziualichidarii = 0;
};

/// The word of the legal-form prefix value (1 "S.C." to 13 "Banca"); empty for 0 ("Altele") and
/// for values without a word.
QString CuvantPrefix(int prefix);
/// The word of the legal-form suffix value (1 "S.R.L." to 5 "S.C.A."); empty for 0 ("Altele").
QString CuvantSufix(int sufix);
/// Prefix word, a blank, the name trimmed, a blank, suffix word.
QString NumeComplet(const DateFirma &firma);

/// Which list `decl100.txt` carries.
enum class FelDeclaratie { D102 = 0, D100 = 1, Diminuari = 2 };

/// What decl100.txt is written from.
struct DeclaratiePredare {
    FelDeclaratie fel = FelDeclaratie::D100;
    int luna = 1, an = 2000;
    bool neplatitorTva = false;
    QList<RandDeclaratie> randuri;   ///< the table's rows in `rand` order (kinds 1 and 0)
    qint64 diminuari = 0;            ///< kind 2: the total from salary reductions
    QString semnatarNume, semnatarFunctie; ///< empty when no one signs declarations
    /// The rows' payment evidence numbers carry the declaration's suffix and their control (the
    /// law's rule `evidenta_plata_cu_control` of the month, from 2009); else they end in 0000
    /// without a control.
    bool evidentaCuControl = true;
};

/// The lines of decl100.txt: 18 header lines, 7 per reported obligation, 9 trailer lines.
QStringList LiniiDecl100(const DateFirma &firma, const DeclaratiePredare &d);

/// A row of `opeuri` as the payment documents read it.
struct OrdinPlata {
    QString numar;
    zv::rtl::Decimal suma;
    QString beneficiar, iban, bic, banca, explicatie;
    int zi = 0, luna = 0, an = 0;
};

/// The company's address as the payment documents write it.
QString AdresaFirma(const DateFirma &firma);

/// The 17 lines of op.txt.
QStringList LiniiOp(const DateFirma &firma, const OrdinPlata &op);
/// The 12 lines of fv.txt.
QStringList LiniiFv(const DateFirma &firma, const OrdinPlata &op);

} // namespace zv::budget
