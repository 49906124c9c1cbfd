#pragma once

// Cost centres and the allocation of an employee's working time to them by periods: the month
// grid (pure), and the reads and writes over the company's tables.

#include <decimal.h>

#include <QColor>
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace zv::core {
class Company;
}

namespace zv::budget {

struct CentruCost {
    qint64 id = 0;
    QString denumire;
    QString culoare;
};

/// A period of an employee on a cost centre.
struct PerioadaCentru {
    qint64 id = 0;
    qint64 idpers = 0;
    std::optional<qint64> idcentru;
    QDate start, sfarsit;
    std::optional<zv::rtl::Decimal> oreStart, oreSfarsit;
};

/// The month grid: one row per period lying wholly in the month, "X" on its days; one colour per
/// day column (red for a weekend day, blue for a holiday, else the colour of the last period read
/// that covers the day, else white).
struct RandGrila {
    qint64 id = 0;
    QString denumire;
    std::array<bool, 31> zile{};
};
struct GrilaRepartizare {
    int zileLuna = 31;
    QList<RandGrila> randuri;
    std::array<QColor, 31> culori;
};
GrilaRepartizare ConstruiesteGrila(int an, int luna, const QList<PerioadaCentru> &perioade,
                                   const QList<CentruCost> &centre, const QList<int> &sarbatori);

/// The check of a period before it is saved.
bool PerioadaValida(const PerioadaCentru &p);
QString MesajPerioadaInvalida();   ///< "Data start trebuie sa fie mai inaintea celei de sfarsit!"

QList<CentruCost> CitesteCentre(const zv::core::Company &company);
/// Adds (id 0) or changes a cost centre; returns its id. A centre deleted meanwhile is refused
/// (std::runtime_error, in Romanian), nothing written.
qint64 SalveazaCentru(const zv::core::Company &company, const CentruCost &centru);
void StergeCentru(const zv::core::Company &company, qint64 id);

/// The employee's periods (all of them, in the order stored).
QList<PerioadaCentru> CitestePerioade(const zv::core::Company &company, qint64 idpers);
/// Adds (id 0) or changes a period; returns its id. Refuses a start after the end, and a period
/// deleted meanwhile (std::runtime_error, in Romanian).
qint64 SalveazaPerioada(const zv::core::Company &company, const PerioadaCentru &perioada);
void StergePerioada(const zv::core::Company &company, qint64 id);
/// The month's legal holidays (days of the month).
QList<int> SarbatorileLunii(const zv::core::Company &company);
/// Gives every other employee of the section exactly the model's periods, of every month, in one
/// transaction: a failure leaves every period as it was. Returns the employees changed.
int CopiazaPerioadeleInSectie(const zv::core::Company &company, qint64 idpers, qint64 idsectie);

} // namespace zv::budget
