#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zv::reports {

/// The month's settings that decide the captions and columns of the sheets and summaries.
struct OptiuniLuna {
    int tipsalarizare = 0;
    /// The captions of the public-pay laws (the law's figure `captii_l118_l285` of the month).
    bool captiiLegiBugetari = true;
    bool diminuari = false;
    bool restplataPozitiv = true;
};

/// One caption with the value printed under it and its total.
///
/// The value is the sum of `campuri`; a term written "x!y" counts x only when the flag y is false
/// (`suma_st!cs_st`: the technical-unemployment pay when it bears no contributions) and a term
/// written "-x" is taken away (`-suma_ingrijire_copil`). A cell with
/// `ore` prints that column, a "/" and the value (a pair such as hours / amount); its total then
/// adds up the value only, unless `totalOre`.
struct Celula {
    QString cheie;        ///< the cell's place in the layout ("b3r4", "c2r6", ...)
    QString titlu;        ///< caption in the title band
    QString titluAntet;   ///< caption in the page header (the same unless said)
    QStringList campuri;
    QString ore;
    bool oreVizibile = false;
    bool barVizibila = true;
    QString bara = QStringLiteral("/");
    bool totalOre = false;
    bool vizibil = true;  ///< caption, value and total print
    double marime = 0;    ///< caption size in points (0: the layout's)
    bool bold = false;
    bool operator==(const Celula &) const = default;
};

/// The cell of a list by its key (nullptr when there is none).
const Celula *CelulaDupaCheie(const QList<Celula> &celule, const QString &cheie);

/// The payroll sheet's blocks 2 to 11 (five rows each, keys "b<block>r<row>") and the sixth
/// item of the second code row ("c2r6"), for a month: the layout's cells with the rules of the
/// penalty captions, `diminuari`, the salary type's table and the debit columns applied.
QList<Celula> CeluleStat(const OptiuniLuna &o);

/// The payslip's items by salary type (keys "f2r9"/"f2r10" for column 2's two type items,
/// "f3r1" compensations, "f3r3" gifts, "f3r8" penalties, "c2r6" the sixth code).
QList<Celula> CeluleFluturas(const OptiuniLuna &o);

/// The payroll summary's groups 2 to 11 (keys "g<group>r<line>").
QList<Celula> CeluleCentralizator(const OptiuniLuna &o);

/// The grand-total page's ten columns (keys "k<column>r<line>").
QList<Celula> CeluleTotalGeneral(const OptiuniLuna &o);

} // namespace zv::reports
