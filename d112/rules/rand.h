#pragma once

// One result row as the declaration reads it: columns by name, in the server's text form, read
// as text, whole numbers (a fraction rounds to the nearest, a half to the even neighbour),
// exact decimals, booleans and dates. A null reads as 0, false or the empty text; a column the
// row does not have raises an error naming it, as a dataset's missing field does.

#include <decimal.h>

#include <QDate>
#include <QHash>
#include <QString>

#include <initializer_list>
#include <utility>

namespace zv::db {
class PgResult;
}

namespace zv::d112 {

class Rand {
public:
    Rand() = default;
    Rand(std::initializer_list<std::pair<const char *, QString>> values);
    /// Row `row` of a result, every column.
    static Rand fromResult(const zv::db::PgResult &result, int row);

    /// Sets a column (an empty QString with `isNull` for a null).
    void set(const QString &column, const QString &value, bool isNull = false);
    void set(const char *column, const QString &value) { set(QString::fromLatin1(column), value); }
    bool has(const QString &column) const { return m_values.contains(column); }

    QString text(const char *column) const;
    /// Whole number: the value rounded half to even; 0 for a null.
    zv::rtl::Decimal whole(const char *column) const;
    /// The exact value; 0 for a null.
    zv::rtl::Decimal decimal(const char *column) const;
    bool boolean(const char *column) const;
    QDate date(const char *column) const;
    bool isNull(const char *column) const;

private:
    const std::pair<QString, bool> &cell(const char *column) const;
    QHash<QString, std::pair<QString, bool>> m_values; ///< text, null
};

} // namespace zv::d112
