#pragma once

// The occupation nomenclature (COR): the job function named after an occupation and the reload
// of the whole nomenclature from the script shipped beside the program.

#include <QString>
#include <QStringList>

#include <functional>

namespace zv::db {
class PgConnection;
}

namespace zv::personnel {

/// The job function named after an occupation: the first 29 characters of its name.
QString functieDinCor(const QString &denumire);

/// What a line of the reload script is: a statement that empties the occupation table
/// (`DELETE FROM cor`), one that adds literal rows to it (`INSERT INTO cor [(columns)] VALUES
/// (...), ...` with numbers, quoted texts, NULL, TRUE, FALSE or DEFAULT only), a blank line, or
/// anything else. Keywords in any letter case, the table also as `public.cor`, an optional
/// closing semicolon.
enum class LinieCor { Stergere, Adaugare, Goala, Straina };
LinieCor felLinieCor(const QString &line);

/// The reload's outcome: done, or refused at a line (1-based) that is foreign to the
/// nomenclature or that the server refused, with the server's message for the latter.
struct RezultatCor {
    bool reusit = false;
    int linie = 0;
    QString eroare;
};

/// Replaces the occupation nomenclature by the statements of `lines` (the script's lines; blank
/// ones are skipped), all in one transaction on `db`: every line is first checked, so that a
/// foreign line runs nothing; then the statements run in order and the first failure undoes
/// them all. `pas` runs after each line (the progress bar), with the number of lines done.
RezultatCor reincarcaCor(zv::db::PgConnection &db, const QStringList &lines, const std::function<void(int)> &pas = {});

/// The lines of a script file in UTF-8, without their line ends; the last line end makes no
/// empty line. An empty list when the file cannot be read.
QStringList liniiFisierCor(const QString &path);

} // namespace zv::personnel
