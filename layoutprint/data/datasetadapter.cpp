/*
 * Lets the layout printer read a dataset by passing its calls on to the dataset itself. It holds
 * no cursor of its own, so moving the adapter moves the dataset for everyone using it.
 */
#include "datasetadapter.h"

#include <dataset.h>

namespace zv::layoutprint {

using zv::data::FieldType;

QString DataSetLayoutAdapter::name() const { return m_dataSet.name(); }
void DataSetLayoutAdapter::first() { m_dataSet.first(); }
void DataSetLayoutAdapter::next() { m_dataSet.next(); }
bool DataSetLayoutAdapter::eof() const { return m_dataSet.eof(); }

int DataSetLayoutAdapter::position() const { return m_dataSet.eof() ? -1 : m_dataSet.recNo(); }

void DataSetLayoutAdapter::setPosition(int position)
{
    // Record numbers are positive; any other value, such as the -1 given by position(), means past
    // the end, reached by stepping beyond the last record.
    if (position > 0) {
        m_dataSet.setRecNo(position);
    } else {
        m_dataSet.last();
        m_dataSet.next();
    }
}

QString DataSetLayoutAdapter::fieldText(const QString &field) const { return m_dataSet.fieldByName(field).asString(); }

bool DataSetLayoutAdapter::fieldIsNumeric(const QString &field) const
{
    switch (m_dataSet.fieldByName(field).dataType()) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Float:
    case FieldType::Numeric:
        return true;
    default:
        return false;
    }
}

} // namespace zv::layoutprint
