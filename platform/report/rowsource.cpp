/*
 * Finds columns by name and turns values into display text, building on the column list and values
 * that each source supplies.
 */
#include "rowsource.h"

#include "numberformat.h"

#include <QDate>
#include <QDateTime>

namespace zv::report {

int RowSource::fieldIndex(const QString &name) const
{
    // When names repeat, ignoring case, the lowest index wins.
    for (int i = 0, n = fieldCount(); i < n; ++i)
        if (field(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString RowSource::text(int index) const { return textOf(value(index)); }

QVariant RowSource::value(const QString &name) const
{
    const int i = fieldIndex(name);
    return i < 0 ? QVariant() : value(i);
}

QString textOf(const QVariant &value)
{
    // Caught before the switch, where a typed null would convert to 0 or False.
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return formatGeneral(value.toDouble());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("d/M/yyyy"));
    case QMetaType::QDateTime:
        // 5 March 2024 at 9:05 gives 5/3/2024 9:05:00.
        return value.toDateTime().toString(QStringLiteral("d/M/yyyy H:mm:ss"));
    default:
        return value.toString();
    }
}

QVariant MemoryRowSource::value(int index) const
{
    // The eof() test also covers a closed source and keeps m_pos within m_rows.
    if (eof() || index < 0)
        return {};
    const auto &row = m_rows[size_t(m_pos)];
    // A row shorter than the column list reads as null in its missing columns.
    return size_t(index) < row.size() ? row[size_t(index)] : QVariant();
}

} // namespace zv::report
