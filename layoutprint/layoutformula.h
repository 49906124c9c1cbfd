#pragma once

#include "layoutdataset.h"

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

/// The layout variables a formula names: "$" followed by letters and "_", in order of first
/// appearance, each once (compared exactly).
QStringList layoutVariableNames(const QString &formula);

} // namespace zv::layoutprint
