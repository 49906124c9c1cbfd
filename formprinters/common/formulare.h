#pragma once

#include "predare.h"

#include <report.h>

#include <QImage>

/// The printed forms of the three printers on the band-report engine.
namespace zv::formprinters {

/// The fonts the forms name, by their metric-compatible Liberation families.
inline const QString FontTimes = QStringLiteral("Liberation Serif");
inline const QString FontArial = QStringLiteral("Liberation Sans");
inline const QString FontCourier = QStringLiteral("Liberation Mono");

/// The declaration of obligations (forms 100 and 102, and 100 of payments from salary
/// reductions): A4 portrait in millimetres, one detail band per obligation of `rows`.
class Tqr100 : public zv::report::Report {
public:
    Tqr100();

    /// The obligations (the rows of the scratch table); the report's row source.
    zv::report::MemoryRowSource rows;

    /// Fills the boxes from the declaration: the texts of its form type, the identity, the
    /// trailer, the footer (`nrop`: the data operator's registration number). A null `cod`
    /// hides the picture and shows the notice that the text cannot be put in a barcode.
    void umple(const Declaratie &d, const QImage &cod, const QString &nrop);
};

/// A payment form of two identical copies on one A4 page: the first in the title band, the
/// second in the summary band, a dividing line in the detail band between them. Positions are
/// pixels at 96 dpi inside the band.
class FormularPlata : public zv::report::Report {
public:
    /// Puts the values (line by line of the hand-off file) into both copies, the footnote, the
    /// barcode picture; a single copy hides the summary band.
    void umple(const QStringList &valori, const QString &nota, const QImage &cod, bool oSinguraCopie);

protected:
    struct Camp {
        const char *eticheta; ///< caption, nullptr for none
        int ex, ey;           ///< caption position
        int bl, bt, bw, bh;   ///< value box (bw 0: none)
        int linie;            ///< line of the hand-off file, 0 for none
        double pt;            ///< value font size
        bool captionBold = true;
        double captionPt = 8;
        bool centrat = false; ///< the caption centred over the box
    };
    struct Regula {
        int x1, y1, x2, y2;
    };
    FormularPlata(const QString &name, const QString &titlu, const QString &versiune, const QList<Camp> &campuri,
                  const QList<Regula> &reguli, const std::function<void(zv::report::Band &, int copie)> &extra);

private:
    void copie(zv::report::Band &band, int numar);
    QString m_titlu, m_versiune;
    QList<Camp> m_campuri;
    QList<Regula> m_reguli;
    int m_linii = 0;
};

/// The treasury deposit slip ("Foaie de varsamânt"), 12 values of fv.txt.
class Tqfv : public FormularPlata {
public:
    Tqfv();
};

/// The payment order ("ORDIN DE PLATA"), 17 values of op.txt.
class Tqorop : public FormularPlata {
public:
    Tqorop();
};

/// The name of a value label: copy 1 or 2, line of the hand-off file.
QString numeValoare(int copie, int linie);

} // namespace zv::formprinters
