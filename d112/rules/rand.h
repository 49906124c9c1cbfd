#pragma once

// One result row as the declaration reads it: columns by name, in the server's text form, read
// as text, whole numbers (a fraction rounds to the nearest, a half to the even neighbour),
// exact decimals, booleans and dates. A null reads as 0, false or the empty text; a column the
// row does not have raises an error naming it, as a dataset's missing field does.
//
// A row of a result keeps the result and its row number, the names of the result's columns shared
// by all its rows, and turns a value into text only when it is read (the run reads a few dozen of
// the pay sheet's 290 columns); a value set on the row comes before the result's. Numbers, booleans
// and dates in the server's plain text are read from the result's bytes, and a column named by the
// same text at the same address is found again without its name hashed.

#include <decimal.h>
#include <pgresult.h>

#include <QDate>
#include <QHash>
#include <QString>

#include <array>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zv::d112 {

class Rand {
public:
    Rand() = default;
    Rand(std::initializer_list<std::pair<const char *, QString>> values);
    /// Row `row` of a result, every column.
    static Rand fromResult(const zv::db::PgResult &result, int row);
    /// Every row of a result, in its order.
    static std::vector<Rand> allFromResult(const zv::db::PgResult &result);

    /// Sets a column (an empty QString with `isNull` for a null).
    void set(const QString &column, const QString &value, bool isNull = false);
    void set(const char *column, const QString &value) { set(QString::fromLatin1(column), value); }
    bool has(const QString &column) const;

    QString text(const char *column) const;
    /// Whole number: the value rounded half to even; 0 for a null.
    zv::rtl::Decimal whole(const char *column) const;
    /// The exact value; 0 for a null.
    zv::rtl::Decimal decimal(const char *column) const;
    bool boolean(const char *column) const;
    QDate date(const char *column) const;
    bool isNull(const char *column) const;

private:
    struct HashNume {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    /// The result's columns by name (the first of a name), shared by the rows of one result, with
    /// the last names asked for by address: a name found there is compared as text before its
    /// column is taken, so a name at an address another name had is looked up again.
    struct Coloane {
        std::unordered_map<std::string, int, HashNume, std::equal_to<>> dupaNume;
        struct Memorat {
            const char *adresa = nullptr;
            const char *nume = nullptr; ///< the map's own key
            int index = -1;
        };
        mutable std::array<Memorat, 512> memorate{};
        /// The column's index, or -1.
        int index(const char *column) const;
    };
    static std::shared_ptr<const Coloane> coloane(const zv::db::PgResult &result);

    /// The column of the result this row reads `column` from (none when the row sets it), or -1.
    int coloanaRezultat(const char *column) const;
    std::pair<QString, bool> cell(const char *column) const;
    QHash<QString, std::pair<QString, bool>> m_values; ///< set on the row: text, null
    zv::db::PgResult m_result;
    std::shared_ptr<const Coloane> m_columns;
    int m_row = -1;
};

} // namespace zv::d112
