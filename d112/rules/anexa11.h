#pragma once

// Annex 1.1, the employer's part of the declaration on paper: the values of the saved file's
// employer elements for the value labels of its three pages (l1 ... of pages 1 and 2, the
// principal office's amount of page 3) and the secondary offices listed on page 3.

#include "angajator.h"
#include "xmldoc.h"

#include <QMap>
#include <QString>

#include <vector>

namespace zv::d112 {

struct Anexa11 {
    QMap<int, QString> pagina1; ///< label number -> text (l1 ... l59)
    QMap<int, QString> pagina2; ///< l1 ... l52
    bool f1 = false;            ///< the file has angajatorF1
    QString f1Suma;             ///< its F1_suma, empty when absent
};

/// The labels' texts from a declaration's document: the attributes' texts unchanged, `dat` as "D"
/// ("1") or "N", the subsidies by their code 1 to 10 (the later element of a code winning, other
/// codes ignored) as whole numbers. RunOprit when the document has no `angajator`.
Anexa11 eticheteAnexa11(const Element &radacina);

/// A secondary office of page 3: a work point whose fiscal code is not the company's.
struct SediuSecundar {
    QString codfiscal;
    Decimal impozit;
};
/// The work points whose fiscal code (trimmed) differs from the company's, in their order; a work
/// point without a code is not listed.
std::vector<SediuSecundar> sediiSecundare(const std::vector<PunctLucruF> &puncte, const QString &cui);

/// "Generati mai intai fisierul XML!!!"
QString faraFisierXml();

} // namespace zv::d112
