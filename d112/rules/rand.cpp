/*
 * Gives typed access to one row of a query's result, with values set by hand laid over it. The
 * readers of numbers, booleans and dates first try the raw bytes of the result; when the column
 * was set on the row, or its text is not in the plain form, they fall back to the cell's text,
 * where a missing column raises the error. The rows made together from one result share a single
 * index of column names.
 */
#include "rand.h"

#include "textascii.h"

#include <pgresult.h>

#include <cstdint>
#include <cstring>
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
    // emplace does not replace an existing key, so with two columns named id at 0 and 7 the name
    // leads to 0.
    for (int i = 0; i < result.columnCount(); ++i)
        c->dupaNume.emplace(result.columnName(i).toStdString(), i); // the first column of a name, as a dataset names them
    return c;
}

// Slots are filled from const calls without a lock, so the rows sharing this index must be read by
// one thread at a time. A name that is not found is not remembered and is looked up again each
// time.
int Rand::Coloane::index(const char *column) const
{
    const auto a = reinterpret_cast<std::uintptr_t>(column);
    // The shift mixes higher bits of the address into the slot: 4608 shifted by 9 is 9, the two
    // combined give 4617, and the remainder by 512 is slot 9. Addresses that meet in one slot
    // simply overwrite each other.
    Memorat &m = memorate[(a ^ (a >> 9)) % memorate.size()];
    if (m.adresa == column && std::strcmp(m.nume, column) == 0)
        return m.index;
    const auto it = dupaNume.find(std::string_view(column));
    if (it == dupaNume.end())
        return -1;
    // The name kept is the map's own key, whose text stays in place because the map is not changed
    // once coloane has returned it.
    m = {column, it->first.c_str(), it->second};
    return it->second;
}

// A -1 covers both a column set on the row and one the result lacks; the callers then go to cell,
// which tells the two apart. Testing for an empty m_values first spares making a QString for rows
// that come straight from a result.
int Rand::coloanaRezultat(const char *column) const
{
    if (!m_columns || (!m_values.isEmpty() && m_values.contains(QString::fromLatin1(column))))
        return -1;
    return m_columns->index(column);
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

// Tells whether the column exists, not whether it has a value: a column set as null counts.
bool Rand::has(const QString &column) const
{
    return m_values.contains(column) || (m_columns && m_columns->dupaNume.find(std::string_view(column.toStdString())) != m_columns->dupaNume.end());
}

// The second part of the pair is the null mark.
std::pair<QString, bool> Rand::cell(const char *column) const
{
    if (!m_values.isEmpty()) {
        const auto it = m_values.constFind(QString::fromLatin1(column));
        if (it != m_values.constEnd())
            return *it;
    }
    if (m_columns) {
        if (const int i = m_columns->index(column); i >= 0)
            return {m_result.text(m_row, i), m_result.isNull(m_row, i)};
    }
    throw std::runtime_error(QStringLiteral("Coloana %1 lipseste din rezultat").arg(QString::fromLatin1(column)).toStdString());
}

QString Rand::text(const char *column) const
{
    const auto c = cell(column);
    return c.second ? QString() : c.first;
}

// An empty text counts as null here, whether it comes from the result or was set on the row.
bool Rand::isNull(const char *column) const
{
    if (const int i = coloanaRezultat(column); i >= 0)
        return *m_result.textOrEmpty(m_row, i) == 0;
    const auto c = cell(column);
    return c.second || c.first.isEmpty();
}

Decimal Rand::decimal(const char *column) const
{
    // A value of the result read from its bytes where they are a plain number as the server writes
    // it: no text made for it. Anything else, and a text that is no number, is read as text below.
    // (a null and an empty text are both 0)
    if (const int i = coloanaRezultat(column); i >= 0) {
        const char *b = m_result.textOrEmpty(m_row, i);
        if (*b == 0)
            return Decimal(0);
        if (const auto d = decimalAscii(b))
            return *d;
    }
    const auto c = cell(column);
    if (c.second || c.first.trimmed().isEmpty())
        return Decimal(0);
    // The conversion's error is replaced by one that names the value and the column, so that the
    // wrong record can be found.
    try {
        return Decimal::fromString(c.first);
    } catch (const std::exception &) {
        throw std::runtime_error(QStringLiteral("Valoarea \"%1\" a coloanei %2 nu este un numar")
                                     .arg(c.first, QString::fromLatin1(column)).toStdString());
    }
}

// Plain whole numbers are taken without rounding; the rest go through decimal, where 2.5 gives 2,
// 3.5 gives 4 and 2.4 gives 2.
Decimal Rand::whole(const char *column) const
{
    if (const int i = coloanaRezultat(column); i >= 0) {
        const char *b = m_result.textOrEmpty(m_row, i);
        if (*b == 0)
            return Decimal(0);
        if (const auto v = intregAscii(b))
            return Decimal::fromMantissa(*v, 0);
    }
    const Decimal d = decimal(column);
    return d.scale() == 0 ? d : d.round(0, zv::rtl::RoundingMode::HalfEven);
}

bool Rand::boolean(const char *column) const
{
    // the server's own texts of a boolean, from the result's bytes
    // (a null and an empty text are both false)
    if (const int i = coloanaRezultat(column); i >= 0) {
        const char *b = m_result.textOrEmpty(m_row, i);
        // The second byte must end the text, so a longer one such as true is left to the
        // comparison below.
        if (*b == 0 || ((b[0] == 't' || b[0] == 'f') && b[1] == 0))
            return b[0] == 't';
    }
    const auto c = cell(column);
    if (c.second)
        return false;
    const QString v = c.first.trimmed().toLower();
    // Any other text, such as yes, reads as false and raises no error.
    return v == QLatin1String("t") || v == QLatin1String("true") || v == QLatin1String("1");
}

QDate Rand::date(const char *column) const
{
    // (a null and an empty text are both no date)
    if (const int i = coloanaRezultat(column); i >= 0) {
        const char *b = m_result.textOrEmpty(m_row, i);
        if (*b == 0)
            return {};
        if (const auto d = dataAscii(b))
            return *d;
    }
    const auto c = cell(column);
    if (c.second)
        return {};
    // Ten characters cut off a time of day: 2024-03-05 10:20:00 is read as 2024-03-05. A text that
    // is no date gives an invalid QDate, not an error.
    return QDate::fromString(c.first.left(10), Qt::ISODate);
}

} // namespace zv::d112
