#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace zv::core {
class Company;
}

namespace zv::db {
class PgConnection;
}

namespace zv::personnel {


/// The values a new employee row starts with (the after-insert defaults of `tPersonal`):
/// 8 hours a day, normal work conditions, staff category 3, the usual contributions due, and
/// false for the languages, licences and the other flags.
QVariantMap newEmployeeDefaults();

/// The next free personnel number: the greatest `marca` plus one, as decimal text. Blank numbers
/// are not counted. Empty when there is no employee yet or some number is not all digits; the
/// user then types the number.
QString nextMarca(const zv::core::Company &company);

/// The lock on the company's personnel numbers for the connection's session, for a save whose
/// statements run in a transaction of their own (the data module's employee insert): taken before
/// the number is chosen, released once the row is saved or left. `insertEmployee` takes the same
/// lock for its transaction, so the two never hand out one number twice. Holding it twice counts
/// once.
class PersonnelNumbersLock {
public:
    void hold(const zv::core::Company &company);
    /// Releases it when held (a failure to do so, the connection being lost, is ignored).
    void release();
    bool held() const { return m_db != nullptr; }
    ~PersonnelNumbersLock() { release(); }

private:
    zv::db::PgConnection *m_db = nullptr;
    QString m_key;
};

/// The rows a new employee gets.
struct NewEmployee {
    qlonglong id = 0;
    QString marca;
    qlonglong payRowId = 0;
    qlonglong baseRowId = 0;
};

/// Adds an employee in one transaction: the `personal` row from `values` (column name to value;
/// `id` is never written), his pay row of the working month (every amount 0,
/// `profesorconsultant` false) and his empty leave calculation base row, all tied to the key the
/// insert returns. With `renumber`, the personnel number is taken afresh while the numbers are
/// locked, so two clerks adding at the same time never get the same one; pass it while the row
/// still holds the number proposed when it was created. Throws DbError (a duplicate `marca`
/// included) and std::invalid_argument for a column `personal` does not have.
NewEmployee insertEmployee(const zv::core::Company &company, const QVariantMap &values, bool renumber);

/// Changes the columns in `values` of employee `id`; `bonus_dublu` and `id` are never written here.
void updateEmployee(const zv::core::Company &company, qlonglong id, const QVariantMap &values);

/// After a save of employee `id`: his NULL numbers become 0 and his NULL flags false (names
/// containing "id" excepted).
void fillEmployeeEmptyColumns(const zv::core::Company &company, qlonglong id);

/// The tables holding an employee's own rows, by `idpers`, in the order they are emptied.
const QStringList &employeeOwnedTables();

/// Deletes employee `id` with every row he owns (meal tickets of his pay rows included), in one
/// transaction. Returns false when there was no such employee.
bool deleteEmployee(const zv::core::Company &company, qlonglong id);

/// The leave calculation base row of `idpers`, created (with only `idpers`) when missing.
qlonglong ensureBaseRow(const zv::core::Company &company, qlonglong idpers);

/// "Cnp existent la NUME PRENUME" when another employee than `currentId` has this CNP, else empty.
/// A warning only: the CNP may still be saved.
QString duplicateCnpWarning(const zv::core::Company &company, const QString &cnp, std::optional<qlonglong> currentId);

} // namespace zv::personnel
