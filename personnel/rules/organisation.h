#pragma once

// The organisation tree of a company: its sections (those of kind 0, the passive employees, stay
// out), their departments (`compartimente`) and the departments' teams (`formatii`), and the
// productivity index K of a department or team: the labour it carried out (hours and lei) over
// the hours worked and the pay earned by its members in the working month.

#include <company.h>

#include <decimal.h>

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace zv::personnel {

using zv::rtl::Decimal;

/// A level of the tree below the sections.
enum class Unitate { Compartiment, Formatie };

struct NodOrganizare {
    qint64 id = 0;
    QString denumire;
    QList<NodOrganizare> copii;
};

/// The sections whose kind is not 0, by name, each with its departments and each department with
/// its teams (in key order).
QList<NodOrganizare> structuraOrganizatorica(const zv::core::Company &company);

/// A department named exactly `denumire` exists in section `idParinte`, or a team so named in
/// department `idParinte`.
bool denumireExista(const zv::core::Company &company, Unitate unitate, qint64 idParinte, const QString &denumire);

/// Deletes a department with its teams, or a team, in one transaction. Employees keep their
/// `idcompartiment` and `idformatie`.
void stergeUnitate(const zv::core::Company &company, Unitate unitate, qint64 id);

/// What K is computed from for one member: his hours worked, hours per day and base salary.
struct MembruK {
    Decimal orelucrate, orepezi, tarifar;
};

/// The members of a department or team in the working month: the employees placed in it who have
/// a pay row of the month.
QList<MembruK> membriUnitate(const zv::core::Company &company, Unitate unitate, qint64 id);

struct IndiceK {
    qint64 ore = 0;  ///< H, the members' hours
    qint64 lei = 0;  ///< L, their pay for those hours
    /// K by hours and by value; none when its divisor is 0 (the stored K stays as it is).
    std::optional<Decimal> kore, klei;
};

/// K of a unit that carried out `oreManopera` hours and `valoareManopera` lei with `membri` in a
/// month of `zileLucratoare` working days. Every input is taken as a whole number; a member's
/// norm is working days x hours per day (168 when that is 0) and his pay the whole lei of
/// tarifar x hours / norm; K = the labour over H (or L), to three decimals.
IndiceK calculK(const Decimal &oreManopera, const Decimal &valoareManopera, const QList<MembruK> &membri,
                const Decimal &zileLucratoare);

/// The K an employee's pay row takes: the team's when he is in an existing team (even a K of 0),
/// else the department's, else 0; a unit's K is `kore` when its `k` is not 0, else `klei`.
struct KSalariat {
    qint64 idSalarizare = 0;
    Decimal k;
};
/// The pay rows of the working month of the employees of sections of a kind above 0, each with
/// its K.
QList<KSalariat> indiciKLunii(const zv::core::Company &company);

/// Writes each K that is not 0 into its pay row's `procrealizari`, in one transaction;
/// `pas` is told of every row passed (its index from 1 and the count). Returns the rows written.
int transferaK(const zv::core::Company &company, const std::function<void(int, int)> &pas = {});

} // namespace zv::personnel
