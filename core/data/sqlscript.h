#pragma once

// Checks of the SQL scripts the program reads from its files (the new-company script of
// zovirav.xml, the upgrade steps of update.xml) before they run.

#include <QString>

namespace zv::core {

/// The first statement of `script` that controls the transaction (BEGIN, START TRANSACTION,
/// COMMIT, END, ROLLBACK, ABORT, SAVEPOINT, RELEASE, PREPARE TRANSACTION), as written; empty
/// when there is none. Quoted texts, dollar-quoted bodies (functions, DO blocks) and comments
/// are not looked into.
QString transactionControlStatement(const QString &script);

} // namespace zv::core
