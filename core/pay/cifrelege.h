#pragma once

#include <decimal.h>

#include <QHash>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace zv::db {
class PgConnection;
}

namespace zv::core {

class Company;

/// The company's table of the law's figures (`cifre_lege`) as the client reads it: the figure
/// `cod` of a month is the value of the code's latest row that starts at or before the month, or
/// its earliest row for the months before every row, as the server's `zv_cifra` answers. The
/// client's rules ask it where a figure or a rule of the law changes with the month.
class CifreLege {
public:
    struct Rand {
        QString cod;
        int luna = 0; ///< the first month it holds, as yyyymm
        zv::rtl::Decimal valoare;
    };

    CifreLege() = default;
    explicit CifreLege(const std::vector<Rand> &randuri);

    /// Every row of the schema's table (one query), as `zv_cifra` holds them: through
    /// `zv_cifre_lege_randuri()`, which an emptying of the company's tables leaves as it was.
    /// Throws the server's error when the schema has no such function.
    static CifreLege citeste(zv::db::PgConnection &db, const QString &schema);
    static CifreLege citeste(const Company &company);

    /// The figure of the month, none when the table has no row of the code.
    std::optional<zv::rtl::Decimal> cifra(const QString &cod, int anul, int luna) const;
    /// The figure of the month, 0 when the table has no row of the code.
    zv::rtl::Decimal valoare(const QString &cod, int anul, int luna) const;
    /// Whether the rule `cod` holds in the month (its figure is 1).
    bool regula(const QString &cod, int anul, int luna) const;
    /// No row at all.
    bool gol() const { return m_coduri.isEmpty(); }

private:
    QHash<QString, std::vector<std::pair<int, zv::rtl::Decimal>>> m_coduri; ///< by first month, ascending
};

} // namespace zv::core
