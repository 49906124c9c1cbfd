#include "rand.h"

#include <pgresult.h>

#include <stdexcept>

namespace zv::d112 {

using zv::rtl::Decimal;

Rand::Rand(std::initializer_list<std::pair<const char *, QString>> values)
{
    for (const auto &v : values)
        set(QString::fromLatin1(v.first), v.second);
}

Rand Rand::fromResult(const zv::db::PgResult &result, int row)
{
    Rand r;
    for (int c = 0; c < result.columnCount(); ++c) {
        const QString name = result.columnName(c);
        if (!r.has(name)) // the first column of a name, as a dataset names them
            r.set(name, result.text(row, c), result.isNull(row, c));
    }
    return r;
}

void Rand::set(const QString &column, const QString &value, bool isNull) { m_values.insert(column, {value, isNull}); }

const std::pair<QString, bool> &Rand::cell(const char *column) const
{
    const auto it = m_values.constFind(QString::fromLatin1(column));
    if (it == m_values.constEnd())
        throw std::runtime_error(QStringLiteral("Coloana %1 lipseste din rezultat").arg(QString::fromLatin1(column))
                                     .toStdString());
    return *it;
}

QString Rand::text(const char *column) const
{
    const auto &c = cell(column);
    return c.second ? QString() : c.first;
}

bool Rand::isNull(const char *column) const
{
    const auto &c = cell(column);
    return c.second || c.first.isEmpty();
}

Decimal Rand::decimal(const char *column) const
{
    const auto &c = cell(column);
    if (c.second || c.first.trimmed().isEmpty())
        return Decimal(0);
    try {
        return Decimal::fromString(c.first);
    } catch (const std::exception &) {
        throw std::runtime_error(QStringLiteral("Valoarea \"%1\" a coloanei %2 nu este un numar")
                                     .arg(c.first, QString::fromLatin1(column)).toStdString());
    }
}

Decimal Rand::whole(const char *column) const
{
    return decimal(column).round(0, zv::rtl::RoundingMode::HalfEven);
}

bool Rand::boolean(const char *column) const
{
    const auto &c = cell(column);
    if (c.second)
        return false;
    const QString v = c.first.trimmed().toLower();
    return v == QLatin1String("t") || v == QLatin1String("true") || v == QLatin1String("1");
}

QDate Rand::date(const char *column) const
{
    const auto &c = cell(column);
    if (c.second)
        return {};
    return QDate::fromString(c.first.left(10), Qt::ISODate);
}

} // namespace zv::d112
