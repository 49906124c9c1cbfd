#pragma once

// What the declarations' builds share over the company tables: the values read as the
// declarations read them, and the writes of a work table's rows and of its month's row.

#include <buildlock.h>
#include <decimal.h>

#include <functional>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <cstdint>
#include <optional>

namespace zv::db {
class PgConnection;
}
namespace zv::core {
class Company;
}

namespace zv::declarations {

/// A number of the pay sheet or the parameters as a whole number: a half to the even neighbour;
/// empty text gives 0.
std::int64_t intreg(const QString &text);
/// A boolean column's text ("t").
bool adevarat(const QString &text);
/// A rate of the parameters, or `implicit` when the column is empty.
zv::rtl::Decimal procentSau(const QString &text, const zv::rtl::Decimal &implicit);

/// The build lock of the company's work tables `tables` (zv::core::BuildLock) held while it
/// lives; another clerk's build of one of them refuses this one with BuildRefused (who holds
/// it, try again), before anything is read or written.
class BlocareTabele {
public:
    BlocareTabele(const zv::core::Company &company, const QString &lucrare, const QStringList &tables);

private:
    std::optional<zv::core::BuildLock> m_lock;
};

/// Replaces every row of `table` (quoted) by `rows`, each a value per column of `columns`.
void inlocuiesteRandurile(zv::db::PgConnection &db, const QString &table, const QStringList &columns,
                          const QList<QVariantList> &rows);
/// Writes the columns of `values` into the row `id` of `table` (quoted); the names are the
/// builders' own column names.
void scrieRandul(zv::db::PgConnection &db, const QString &table, const QVariantMap &values, qint64 id);

/// The steps of a declaration's build told to the wait window: steps done of `total`, the step
/// begun next; false stops the build.
using ProgresConstructie = std::function<bool(int facut, int total, const QString &ce)>;
/// Tells `progres` (when set) that `facut` of the build's three steps (reading the month,
/// computing the declaration, writing its tables) are done. Before the writing, a stop asked by
/// the clerk throws BuildRefused: nothing of the build is written.
void pasConstructie(const ProgresConstructie &progres, int facut);

} // namespace zv::declarations
