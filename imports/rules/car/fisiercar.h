#pragma once

// The file "wok.ret" exchanged with a mutual-aid fund: one line an employee, the personnel
// number in 6 columns and a whole amount in 8, right-aligned, CR LF after each line (a wider
// number widens its field). The payroll sends one deduction type's amounts withheld in the
// month, and takes the fund's amounts back as the month's deductions of that type.

#include <decimal.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace zv::core {
class Company;
}

namespace zv::imports {

/// One line without its line end: "%6d%8d".
QByteArray LinieCar(qlonglong marca, qlonglong suma);

/// A line of a file read back: the trimmed personnel number (columns 1-6) and amount (7-14).
struct LinieCitita {
    int numar = 0; // the line's number in the file, from 1
    QString marca;
    QString suma;
};
/// The lines of a file (CR LF or LF), in file order.
QList<LinieCitita> CitesteLiniiCar(const QByteArray &bytes);

/// The lines of the export: the deduction type's amounts withheld in the work month (the
/// deductions' statement in the order of names), each amount rounded to a whole number, a half
/// to the even neighbour. A personnel number that is no whole number throws
/// std::invalid_argument with a Romanian message.
QList<QByteArray> LiniiExportCar(const zv::core::Company &c, qlonglong idretinere);
/// Writes the lines as "wok.ret" into `folder`, replacing a former file only once the new one is
/// whole; std::runtime_error "Eroare la salvarea fisierului !!!" on a failure. The path written.
QString ScrieCar(const QString &folder, const QList<QByteArray> &lines);

/// What an import changed.
struct RezultatImportCar {
    int scrise = 0;         // the employees whose deduction was written
    QStringList negasite;   // personnel numbers of lines that match no employee (skipped)
};
/// Takes the fund's amounts as the work month's deductions of type `idretinere` (amount, no
/// percentage), replacing each matched employee's rows of that type and month; an employee
/// listed twice keeps the last line. The whole file is checked first: an amount that is no number
/// on a matched line throws std::invalid_argument naming the line, and nothing is written. The
/// writes are one transaction.
RezultatImportCar ImportCar(const zv::core::Company &c, qlonglong idretinere, const QList<LinieCitita> &lines);

} // namespace zv::imports
