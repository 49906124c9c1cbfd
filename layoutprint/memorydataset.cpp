#include "memorydataset.h"

#include <stdexcept>

namespace zv::layoutprint {

MemoryDataset::MemoryDataset(QString name, QStringList columns, QList<QStringList> rows, QStringList numericColumns)
    : m_name(std::move(name)), m_columns(std::move(columns)), m_numeric(std::move(numericColumns)), m_rows(std::move(rows))
{
}

void MemoryDataset::next()
{
    if (m_row < m_rows.size())
        ++m_row;
}

int MemoryDataset::column(const QString &field) const
{
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return int(i);
    throw std::runtime_error("Field '" + field.toStdString() + "' not found");
}

QString MemoryDataset::fieldText(const QString &field) const
{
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
    const int c = column(field);
    for (const QString &n : m_numeric)
        if (n.compare(m_columns.at(c), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace zv::layoutprint
