#pragma once

#include <QString>
#include <QList>
#include <QPair>
#include <QStringList>

namespace zv::data {

/// A statement with its `:name` parameters turned into `$n` markers.
struct ParsedStatement {
    /// The text sent to the server: every `:name` replaced by `$k`, k the position of the
    /// name in `names` (1-based); a name used twice gets the same marker.
    QString text;
    /// Distinct parameter names in the order of their first use, as written.
    QStringList names;
};

/// Finds the `:name` parameters of a statement. A parameter is a colon followed by a letter or
/// '_' and then letters, digits or '_'. Not parameters: `::` casts, colons inside quoted strings
/// ('...', "...", dollar quotes) and comments, and a colon right after a word character
/// (array slices `a[1:2]` and the like).
ParsedStatement parseParameters(const QString &sql);

/// The statements of a script, split at `;` outside quotes and comments; blank statements
/// are dropped and each statement is trimmed.
QStringList splitStatements(const QString &script);

/// An `update <table> set <assignments> where <condition>` statement taken apart at its top
/// level (outside quotes, comments and parentheses); `valid` is false for any other statement.
struct UpdateParts {
    bool valid = false;
    QString table;
    /// Each assignment as its column and its expression, both trimmed.
    QList<QPair<QString, QString>> assignments;
    QString condition;
};
UpdateParts splitUpdate(const QString &statement);

/// True when `name` is a plain SQL identifier (letter or '_' first, then letters, digits, '_'),
/// at most 63 characters.
bool isPlainIdentifier(const QString &name);

/// A table name of the form `table` or `schema.table`, both plain identifiers, quoted for SQL
/// as the server folds unquoted names (lower case). Throws DataSetError when it is not such a name.
QString quotedTableName(const QString &name);

} // namespace zv::data
