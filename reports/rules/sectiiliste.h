#pragma once

// What the lists menu decides over the company tables: the sections a check list stands for,
// and the net amounts of a statement written into the month's pay rows.

#include <decimal.h>

#include <QList>
#include <QString>

#include <functional>
#include <utility>

namespace zv::data {
class DataSet;
}
namespace zv::core {
class Company;
}

namespace zv::reports {

/// The chosen sections in the table's order: the rows of `sectii` whose `tip` is not 0 stand,
/// one after the other, for the lines of the picker's check list (`linii` of them; past the last
/// line, the last one); a row is chosen when its line is checked. The table is walked from its
/// first row and left on the row it stood on.
QList<int> SectiiAlese(zv::data::DataSet &sectii, int linii, const std::function<bool(int linie)> &bifat);

/// One employee's net amount of a statement.
struct NetAngajat {
    int idpers = 0;
    zv::rtl::Decimal net;
};

/// The nets written into `coloana` of the employees' pay rows of the company's month, each read
/// as a whole number, in one transaction; an employee without a pay row is skipped. `coloana` is
/// one of "primaneta" and "stimulente_nete". Returns the number of rows written.
int TransferaNete(const zv::core::Company &company, const QString &coloana, const QList<NetAngajat> &nete);

} // namespace zv::reports
