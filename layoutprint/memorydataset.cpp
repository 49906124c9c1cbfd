/*
 * Serves rows held in memory as a dataset, resolving field names to column indexes without regard
 * to case and remembering each spelling found.
 */
#include "memorydataset.h"

#include <stdexcept>

namespace zv::layoutprint {

// m_numeric is sized from the member m_columns, as the parameter is already moved from; m_columns
// must therefore be declared before it.
MemoryDataset::MemoryDataset(QString name, QStringList columns, QList<QStringList> rows, QStringList numericColumns)
    : m_name(std::move(name)), m_columns(std::move(columns)), m_numeric(std::size_t(m_columns.size()), false), m_rows(std::move(rows))
{
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        for (const QString &n : numericColumns)
            if (n.compare(m_columns.at(i), Qt::CaseInsensitive) == 0)
                m_numeric[std::size_t(i)] = true;
}

void MemoryDataset::next()
{
    // Stops one past the last record: with 3 rows, m_row stays at 3.
    if (m_row < m_rows.size())
        ++m_row;
}

int MemoryDataset::column(const QString &field) const
{
    if (const auto known = m_found.constFind(field); known != m_found.constEnd())
        return *known;
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).compare(field, Qt::CaseInsensitive) == 0) {
            // Keyed by the exact spelling asked for, so "Name" and "NAME" take two entries for one
            // column.
            m_found.insert(field, int(i));
            return int(i);
        }
    throw std::runtime_error("Field '" + field.toStdString() + "' not found");
}

QString MemoryDataset::fieldText(const QString &field) const
{
    // Resolved first, so an unknown field throws before beforeRead is called, even when no record
    // is current.
    const int c = column(field);
    if (beforeRead)
        beforeRead(int(m_row), field);
    if (m_row < 0 || m_row >= m_rows.size())
        return QString();
    const QStringList &row = m_rows.at(m_row);
    return c < row.size() ? row.at(c) : QString();
}

bool MemoryDataset::fieldIsNumeric(const QString &field) const
{
    return m_numeric[std::size_t(column(field))];
}

} // namespace zv::layoutprint
