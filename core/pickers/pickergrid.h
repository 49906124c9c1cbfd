#pragma once

#include <QStringList>

class QWidget;
class VextorGrid;

namespace zv::data {
class DataSource;
}

/// The grid of a picker filling `dialog`: read-only, one whole row selected, no row numbers, the
/// last column stretched, over `source` with `fields` (headed by `captions` when given). Named
/// "dbg"; the dialog's event filter gets its keys.
VextorGrid *addPickerGrid(QWidget *dialog, zv::data::DataSource *source, const QStringList &fields,
                          const QStringList &captions = {});
