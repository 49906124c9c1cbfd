#pragma once

// The openings of the personnel file's datasets: the forms name the dataset and their choices,
// these functions set the parameters (or the statement) and open it.

#include <QVariant>

namespace zv::core {
class Company;
}
namespace zv::data {
class DataSet;
class Query;
}

namespace zv::personnel::rules {

/// How a dataset is opened.
enum class Deschidere {
    DacaEInchis,         ///< opened when closed; an open one is left as it is
    DinNou,              ///< closed and opened again: the rows the database holds now
    DinNouDacaEDeschis,  ///< closed and opened again when open; a closed one stays closed
};
/// Opens the dataset (a table of the data module, a nomenclature, a pay table) as `cum` says.
void deschide(zv::data::DataSet &d, Deschidere cum);

/// The employee's rows of a month (bonuses, bank accounts, deductions): `:idpers`, `:luna`, `:anul`.
struct CererePersoanaLuna {
    QVariant idpers;
    QVariant luna;
    QVariant anul;
    /// closed first, so that an open query is read again with these parameters
    bool dinNou = true;
};
void deschideRandurilePersoanei(zv::data::Query &q, const CererePersoanaLuna &c);

/// The employee's notes (`:idpers`), read again.
void deschideNotelePersoanei(zv::data::Query &q, const QVariant &idpers);
/// The employee's studies (`:id`), read again.
void deschideStudiile(zv::data::Query &studii, const QVariant &idpers);
/// The server's calculation of the employee's month (`:idpers`), read again.
void deschideCalcululPersoanei(zv::data::Query &calcul, const QVariant &idpers);

/// The bonuses a calculation base does not hold yet (`:idbaza`, `:idspor`), read again.
struct CerereSporuriLibere {
    QVariant idbaza;
    QVariant idspor;
};
void deschideSporurileLibere(zv::data::Query &q, const CerereSporuriLibere &c);

/// The pay rows of a section (`:idsectie` when the dataset is a query), read again.
void deschideSalarizareaSectiei(zv::data::DataSet &q, const QVariant &idsectie);
/// The departments of a section (`:idsectie`) and the teams of a department
/// (`:idcompartiment`), read again.
void deschideCompartimenteleSectiei(zv::data::Query &q, const QVariant &idsectie);
void deschideFormatiileCompartimentului(zv::data::Query &q, const QVariant &idcompartiment);
/// The names of the grid's composed functions of the company, read again.
void deschideFunctiileCompuse(zv::data::Query &list, const zv::core::Company &company);

/// The read-only employee file's lists for employee `idpers` in the company's month (a null
/// query is skipped): the month's bonuses and bank accounts, the dependants, the sick-leave
/// certificates and the annual leave.
struct ListeleFisei {
    zv::data::Query *sporuri = nullptr;
    zv::data::Query *conturi = nullptr;
    zv::data::Query *coasigurati = nullptr;
    zv::data::Query *certificate = nullptr;
    zv::data::Query *concediiOdihna = nullptr;
};
void deschideListeleFisei(const ListeleFisei &liste, const zv::core::Company &company, qlonglong idpers);

} // namespace zv::personnel::rules
