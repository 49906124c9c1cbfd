#pragma once

#include "dataseterror.h"

namespace zv::data {

/// A save that found the row no longer as it was read: another session changed the columns
/// being written, or deleted the row, meanwhile. Nothing was written; the dataset has
/// reloaded its rows and, when the row is still there, shows the values typed again, in edit.
/// (A DataSetError, so that whoever catches those catches this one too.)
class RowConflictError : public DataSetError {
public:
    RowConflictError()
        : DataSetError(QStringLiteral(
              "Inregistrarea a fost modificata sau stearsa de alt utilizator. Datele au fost reincarcate."))
    {
    }
};

} // namespace zv::data
