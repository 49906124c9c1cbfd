#include "rand.h"

#include <pgresult.h>

#include <iterator>
#include <stdexcept>

namespace zv::d112 {

using zv::rtl::Decimal;

Rand::Rand(std::initializer_list<std::pair<const char *, QString>> values)
{
    for (const auto &v : values)
        set(QString::fromLatin1(v.first), v.second);
}

std::shared_ptr<const Rand::Coloane> Rand::coloane(const zv::db::PgResult &result)
{
    auto c = std::make_shared<Coloane>();
    for (int i = 0; i < result.columnCount(); ++i)
        c->emplace(result.columnName(i).toStdString(), i); // the first column of a name, as a dataset names them
    return c;
}

Rand Rand::fromResult(const zv::db::PgResult &result, int row)
{
    Rand r;
    r.m_result = result;
    r.m_columns = coloane(result);
    r.m_row = row;
    return r;
}

std::vector<Rand> Rand::allFromResult(const zv::db::PgResult &result)
{
    std::vector<Rand> out;
    out.reserve(std::size_t(result.rowCount()));
    const std::shared_ptr<const Coloane> c = coloane(result);
    for (int i = 0; i < result.rowCount(); ++i) {
        Rand r;
        r.m_result = result;
        r.m_columns = c;
        r.m_row = i;
        out.push_back(std::move(r));
    }
    return out;
}

void Rand::set(const QString &column, const QString &value, bool isNull) { m_values.insert(column, {value, isNull}); }

bool Rand::has(const QString &column) const
{
    return m_values.contains(column) || (m_columns && m_columns->find(std::string_view(column.toStdString())) != m_columns->end());
}

std::pair<QString, bool> Rand::cell(const char *column) const
{
    if (!m_values.isEmpty()) {
        const auto it = m_values.constFind(QString::fromLatin1(column));
        if (it != m_values.constEnd())
            return *it;
    }
    if (m_columns) {
        const auto it = m_columns->find(std::string_view(column));
        if (it != m_columns->end())
            return {m_result.text(m_row, it->second), m_result.isNull(m_row, it->second)};
    }
    throw std::runtime_error(QStringLiteral("Coloana %1 lipseste din rezultat").arg(QString::fromLatin1(column)).toStdString());
}

QString Rand::text(const char *column) const
{
    const auto c = cell(column);
    return c.second ? QString() : c.first;
}

bool Rand::isNull(const char *column) const
{
    const auto c = cell(column);
    return c.second || c.first.isEmpty();
}

Decimal Rand::decimal(const char *column) const
{
    // A value of the result read from its bytes where they are a plain ASCII text without spaces
    // around it (a number as the server writes it): no text made for it. Anything else, and a text
    // that is no number, is read as text below.
    if (m_columns && (m_values.isEmpty() || !m_values.contains(QString::fromLatin1(column)))) {
        const auto it = m_columns->find(std::string_view(column));
        if (it != m_columns->end()) {
            if (m_result.isNull(m_row, it->second))
                return Decimal(0);
            const QByteArrayView b = m_result.bytes(m_row, it->second);
            char16_t buffer[64];
            bool simplu = !b.isEmpty() && b.size() <= qsizetype(std::size(buffer));
            for (qsizetype i = 0; simplu && i < b.size(); ++i) {
                const auto u = static_cast<unsigned char>(b[i]);
                simplu = u > 0x20 && u < 0x7f;
                buffer[i] = char16_t(u);
            }
            if (simplu) {
                try {
                    return Decimal::fromString(QStringView(buffer, b.size()));
                } catch (const std::exception &) {
                    // read as text below, for the message naming the value and its column
                }
            }
        }
    }
    const auto c = cell(column);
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
    const auto c = cell(column);
    if (c.second)
        return false;
    const QString v = c.first.trimmed().toLower();
    return v == QLatin1String("t") || v == QLatin1String("true") || v == QLatin1String("1");
}

QDate Rand::date(const char *column) const
{
    const auto c = cell(column);
    if (c.second)
        return {};
    return QDate::fromString(c.first.left(10), Qt::ISODate);
}

} // namespace zv::d112
