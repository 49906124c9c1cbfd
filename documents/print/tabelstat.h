#pragma once

// The frame of the staffing-table and contract reports: columns whose cells stack one or more
// values, the headings in the title and the page header, optional groups with their footers and
// the summary. Every figure and every total is worked out in zv::rtl::Decimal when the rows are
// given, before the run: a run for the preview and another for a print show the same totals.

#include <statefunctii.h>

#include <report.h>
#include <rowsource.h>

#include <functional>

namespace zv::documents {

/// The text of an amount: no separators, no trailing decimal zeros ("552", "0.5").
QString Suma(const zv::rtl::Decimal &d);
/// The amount of column `coloana` of row `rand` (0 when null).
zv::rtl::Decimal Numar(const Randuri &r, int rand, const QString &coloana);
/// The sum of the named columns of a row.
zv::rtl::Decimal Adunare(const Randuri &r, int rand, const QStringList &coloane);

/// A label of `band` with its caption, size in points, weight and alignment.
zv::report::Label *Text(zv::report::Band *band, const QString &name, const QRectF &mm, const QString &caption,
                        double pt = 8, bool bold = false, Qt::Alignment align = Qt::AlignLeft);

/// One value of a cell: a text, or an amount that the footers and the summary add up.
struct Valoare {
    std::function<QString(const Randuri &, int)> text;               ///< a text cell
    std::function<zv::rtl::Decimal(const Randuri &, int)> numar;     ///< an amount
    /// The amount the sums add when it differs from the line's (the non-teaching table's
    /// "Mod incadrare" sums the posts while its lines show the hours).
    std::function<zv::rtl::Decimal(const Randuri &, int)> inSuma;
    bool faraSuma = false;
};
Valoare TextColoana(const QString &coloana);
Valoare NumarColoane(const QStringList &coloane);
Valoare NumarRand();  ///< the running number (no sum)

struct Coloana {
    QStringList titluri;   ///< heading lines
    double x = 0, w = 10;  ///< mm from the left margin
    QList<Valoare> valori; ///< stacked top to bottom
    bool stanga = false;   ///< amounts left-aligned
};

class TabelStat {
public:
    /// `grupe`: the grouping columns, outermost first.
    TabelStat(zv::report::Report &r, QList<Coloana> coloane, QStringList grupe = {});

    /// The headings at `y` of a band, `inaltime` mm high, framed.
    void titluri(zv::report::Band *b, double y, double inaltime, double pt = 7);
    /// The detail band: a line of `rand` mm per stacked value.
    zv::report::Band *detaliu(const QString &name, double rand = 3.5, double pt = 7);
    /// The footer of group `nivel`, with its caption in the first column's place.
    zv::report::Band *subsol(zv::report::Band *header, int nivel, const QString &name,
                             std::function<QString(zv::report::Report &)> eticheta, double rand = 3.5, bool bold = false);
    /// The sums of all rows in `b` at `y`.
    void totaluri(zv::report::Band *b, double y, double rand = 3.5, double pt = 7, bool bold = true);

    /// Takes the rows: the source of the report, the lines' texts and every total.
    void umple(const Randuri &randuri);

    zv::report::MemoryRowSource rows;
    const Randuri &randuri() const { return m_randuri; }
    /// The sum of value `v` of column `c` over all rows.
    zv::rtl::Decimal total(int c, int v) const;

private:
    QString cheie(int nivel, const std::function<QVariant(const QString &)> &valoare) const;

    zv::report::Report &m_r;
    QList<Coloana> m_coloane;
    QStringList m_grupe;
    Randuri m_randuri;
    QList<QStringList> m_texte;  ///< per row, per cell (column-major flattened)
    QHash<QString, QList<zv::rtl::Decimal>> m_sumeGrupe;
    QList<zv::rtl::Decimal> m_total;
    int m_celule = 0;
};

} // namespace zv::documents
