#pragma once

// Ledro's archives and tax sheets: the pay rows of the working year from January up to a chosen
// month filled with the base salary and gross total of each month's archive (arhivaMM.dat) and
// the net income, deduction, taxable income and tax of the tax sheets (ff1.dat), matched to
// the company's employees by personnel number through personal.dat.

#include <recordfile.h>

#include <QMap>

#include <functional>
#include <optional>

namespace zv::core {
class Company;
}

namespace zv::imports::ledro {

/// The folder's files, read and checked before anything is written.
struct ArhiveLedro {
    records::RecordFile personal, ff1;
    /// The archive of each month that the folder holds (a missing one is passed over).
    QMap<int, records::RecordFile> arhive;
};

/// Reads personal.dat and ff1.dat (needed: RecordError "Nu pot deschide ... !") and the
/// archives of months 1 to `luni`.
ArhiveLedro citesteArhive(const QString &folder, int luni);

/// The pay row columns of one person and month, as the files give them: `salbaza` and
/// `salbazalucrat` with the archive record, `tb` with both records, the four tax figures with
/// the tax sheet. Empty when neither holds the person.
QMap<QString, qlonglong> coloaneArhiva(const ArhiveLedro &files, QByteArrayView cheie, int luna, bool areFisa);

/// The company's employees (in `id` order) matched by `marca` (a text that is not a whole
/// number counts as -1) to the first personal.dat record of that number; for each, months
/// `luni` down to 1 of the company's working year located or added and filled. One transaction;
/// `pas` after each employee. Returns the employees matched.
int preiaArhive(zv::core::Company &company, const ArhiveLedro &files, int luni, const std::function<void(const QString &nume)> &pas = {});

} // namespace zv::imports::ledro
