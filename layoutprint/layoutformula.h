#pragma once

#include "layoutdataset.h"

#include <calcitem.h>

#include <QStringList>

namespace zv::layoutprint {

/// Replaces the field references (`dataset.field`) and list references (~dataset.field~) of a
/// layout formula by the datasets' values, in one pass from left to right; the inserted text is
/// never read again for references. Outside quotes a value goes in as a literal: a number for a
/// numeric field whose text is a number (negative ones in parentheses; an empty one is 0), else a
/// quoted string. Inside
/// a quoted text of the formula it goes in as characters of that text, its quote doubled. A list
/// reference gives the values of all records joined by ",". A dataset that is not in `datasets`
/// gives the text "<name> nu exista". Datasets are left where they stood; a missing field
/// throws std::exception.
QString insertReferences(const QString &formula, const QList<LayoutDataset *> &datasets);

/// A formula whose field references stand as external values instead of literals.
struct FormulaWithValues {
    bool usable = false;       ///< false: compute the text of insertReferences instead
    QString text;              ///< the formula, each such reference replaced by one of `names`
    QStringList names;         ///< the names of the values, in order
    QList<zv::formula::TCalcItem> values;
};

/// The same replacement as insertReferences, except that a field reference outside quotes that
/// stands as an operand on its own (no name, number, quote, point or "$" joined to it, so that
/// its literal would be read as one token by itself) becomes an external value holding what
/// the literal would be read as: a formula compiles to the same code whatever its records
/// hold. Other references go in as literals. Not usable when the formula already holds a text
/// like the values' names, when a number would not be read back as written, or past 255 values;
/// a missing field throws as in insertReferences.
FormulaWithValues referencesAsValues(const QString &formula, const QList<LayoutDataset *> &datasets);

/// The layout variables a formula names: "$" followed by letters and "_", in order of first
/// appearance, each once (compared exactly).
QStringList layoutVariableNames(const QString &formula);

} // namespace zv::layoutprint
