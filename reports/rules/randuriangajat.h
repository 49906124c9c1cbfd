#pragma once

// What the sheets and payslips read of each employee: the bonus and deduction rows of the
// month, one employee at a time or a whole section in one statement each.

#include <liniidetalii.h>

#include <QVariant>

#include <optional>
#include <vector>

class Tdm;
class Textra_dm;

namespace zv::data {
class DataSet;
class Query;
}

namespace zv::reports {

/// The bonus types of `dm.tSporuri` and the deduction types of a dataset, in their order; the
/// datasets are read from the first row and left on it.
QList<TipDetaliu> TipuriDetaliu(zv::data::DataSet &ds);

/// The employee's bonus rows of `extra_dm.qSporuri` for the current row of `calcul`:
/// hours = trunc(`orelucrate` + `zlp` x `orepezi`), the reference salary `tarifarut` through
/// StrToIntZero, `baza2009` as the staff kind, the accord sum. On the difference sheet: the rows
/// of `calcul_sporuri_diferenta` against the other company schema instead (its name checked and
/// passed as a value); the query's text is put back afterwards. Closes the query again.
/// The difference sheet's comparison: the open company's schema (its prefix with the dot), the
/// period and the other company schema; an empty `schemaComparata` is the normal sheet.
struct Diferenta {
    QString schema;
    int luna = 0;
    int anul = 0;
    QString schemaComparata;
};
QList<RandDetaliu> SporuriAngajat(Textra_dm &x, const zv::data::DataSet &calcul, const Diferenta &diferenta = {});

/// What the net argument of the deductions is.
enum class NetRetineri {
    DupaAvansuri, ///< net less the advances and the amounts paid apart (the payroll sheet)
    Net,          ///< the plain net pay (the payslip)
};

/// The employee's deduction rows of `extra_dm.qRetineri` for the current row of `calcul`.
QList<RandDetaliu> RetineriAngajat(Textra_dm &x, const zv::data::DataSet &calcul, NetRetineri net);

/// The arguments of `calcul_sporuri` for one employee.
struct ArgumenteSporuri {
    QVariant idpers;
    qint64 orelucrate = 0;
    zv::rtl::Decimal orepezi;
    qint64 tarifar = 0;
    QVariant tipcadru;
    zv::rtl::Decimal sumaacord;
};
/// The employee's bonus rows of `extra_dm.qSporuri` on these arguments; closes the query again.
QList<RandDetaliu> SporuriCu(Textra_dm &x, const ArgumenteSporuri &a);

/// The arguments of `calcul_retineri` for one employee.
struct ArgumenteRetineri {
    QVariant idpers;
    zv::rtl::Decimal net;
    qint64 tarifar = 0;
    zv::rtl::Decimal salbaza, salbrut, salnet;
};
/// The employee's deduction rows of `extra_dm.qRetineri` on these arguments; closes the query.
QList<RandDetaliu> RetineriCu(Textra_dm &x, const ArgumenteRetineri &a);

/// The bonus and deduction rows of every row of a section's sheet, each kind read in one
/// statement: `calcul_sporuri` and `calcul_retineri` for each row on the arguments SporuriAngajat
/// and RetineriAngajat give it, instead of two statements a row. Kept by the row's number in the
/// dataset (recNo), for the normal sheet and payslip (not the difference sheet).
class DetaliiSectie {
public:
    /// Reads them for every row of `calcul` (left on its first row); without `retineri`, only the
    /// bonuses. A closed `calcul` reads nothing.
    void citeste(Tdm &dm, Textra_dm &x, zv::data::DataSet &calcul, std::optional<NetRetineri> retineri);
    void goleste();
    bool citite() const { return m_citite; }
    /// The rows of the dataset's row `recNo` (1-based).
    const QList<RandDetaliu> &sporuri(int recNo) const;
    const QList<RandDetaliu> &retineri(int recNo) const;

private:
    bool m_citite = false;
    std::vector<QList<RandDetaliu>> m_sporuri, m_retineri;
};

} // namespace zv::reports
