#pragma once

#include <QString>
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
/// false for the languages, licences and the other flags; in a month whose salary type
/// `tipsalarizare` is a public institution's, no wage-guarantee fund.
QVariantMap newEmployeeDefaults(int tipsalarizare = 0);

/// The next free personnel number: the greatest `marca` plus one, as decimal text. Blank numbers
/// are not counted. Empty when there is no employee yet or some number is not all digits; the
/// user then types the number.
QString nextMarca(const zv::core::Company &company);

/// The lock on the company's personnel numbers for the connection's session: the data module's
/// save of a new employee takes it before the number is chosen and gives it back once the row is
/// saved or left, so two clerks adding at once never get the same number. Holding it twice counts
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

/// After a save of employee `id`: his NULL numbers become 0 and his NULL flags false (names
/// containing "id" excepted).
void fillEmployeeEmptyColumns(const zv::core::Company &company, qlonglong id);

/// The leave calculation base row of `idpers`, created (with only `idpers`) when missing.
qlonglong ensureBaseRow(const zv::core::Company &company, qlonglong idpers);

/// "Cnp existent la NUME PRENUME" when another employee than `currentId` has this CNP, else empty.
/// A warning only: the CNP may still be saved.
QString duplicateCnpWarning(const zv::core::Company &company, const QString &cnp, std::optional<qlonglong> currentId);

} // namespace zv::personnel
