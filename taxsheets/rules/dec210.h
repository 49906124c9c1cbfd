#pragma once

// The tax sheets over the company tables: what the sheet reads of the personnel file and the pay
// rows of the year, and the connection's work table `dec210` that holds the built sheets.

#include "fisafiscala.h"

#include <QStringList>

#include <map>

namespace zv::core {
class Company;
}
namespace zv::db {
class PgConnection;
}

namespace zv::taxsheets {

/// The 184 columns of a sheet after the work table's key, in their order, with their types:
/// `tip`, `cod`, `denumire`, `adresa`, `rectif`, `misdipl`, `tv1`..`tv7`, `data_angaj`,
/// `data_incet`, eight dependant groups (`cnp_k`, `l1_k`..`l12_k`) and the five amounts of the
/// thirteen periods (`vbrut_k`, `dedu_k`, `altded_k`, `venit_k`, `impozit_k`).
struct ColoanaFisa {
    QString nume, tip;
};
const std::vector<ColoanaFisa> &coloaneFisa();
/// The names alone, joined by ", ".
QString listaColoaneFisa();

/// The year's inputs of the sheets: the employees (in name order), their dependants and the
/// first pay row of each month of `anul`.
struct DateFise {
    std::vector<PersoanaFisa> persoane;
    std::map<qint64, std::vector<Coasigurat>> intretinuti;
    std::map<qint64, LuniSalarizare> luni;
};

/// Reads the inputs for every employee of the company, or for `idpers` alone.
DateFise citesteDateFise(const zv::core::Company &company, int anul, std::optional<qint64> idpers = std::nullopt);

/// Creates the connection's work table `dec210` empty, dropping one that an earlier run left.
void pregatesteDec210(zv::db::PgConnection &db);
/// Drops the work table when it exists.
void stergeDec210(zv::db::PgConnection &db);
/// Appends the sheets to the work table, in their order; a dependant beyond the eighth has no
/// place in it and is left out; a code that is not made of digits is stored empty.
void adaugaInDec210(zv::db::PgConnection &db, const std::vector<FisaFiscala> &fise);

/// The 184 values of a sheet as the server's texts, empty for NULL.
std::vector<std::optional<QString>> valoriFisa(const FisaFiscala &f);

/// True when `text` is one or more decimal digits.
bool numaiCifre(const QString &text);

} // namespace zv::taxsheets
