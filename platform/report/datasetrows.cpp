/*
 * Lets a report walk a dataset as its rows, passing cursor moves and reads on to it. With no
 * dataset, or a closed one, it behaves as a source without rows: eof() is true, and the reads that
 * check it return empty results.
 */
#include "datasetrows.h"

#include <dataset.h>

namespace zv::report {

using zv::data::FieldType;

bool DataSetRows::isOpen() const { return m_dataSet && m_dataSet->isActive(); }

void DataSetRows::open()
{
    if (m_dataSet)
        m_dataSet->open();
}

void DataSetRows::first()
{
    if (isOpen())
        m_dataSet->first();
}

void DataSetRows::next()
{
    if (isOpen())
        m_dataSet->next();
}

// The checks run in this order so that a null or closed dataset is not asked for its position.
bool DataSetRows::eof() const { return !isOpen() || m_dataSet->isEmpty() || m_dataSet->eof(); }

int DataSetRows::recordNumber() const { return eof() ? 0 : m_dataSet->recNo(); }

int DataSetRows::fieldCount() const { return isOpen() ? m_dataSet->fieldCount() : 0; }

// Needs an open dataset and an index below fieldCount(); unlike value() and text() it does not
// check.
FieldInfo DataSetRows::field(int index) const
{
    const zv::data::Field &f = m_dataSet->field(index);
    QMetaType::Type type = QMetaType::QString;
    switch (f.dataType()) {
    case FieldType::Float:
    case FieldType::Numeric: type = QMetaType::Double; break;
    case FieldType::SmallInt:
    case FieldType::Integer: type = QMetaType::Int; break;
    case FieldType::LargeInt: type = QMetaType::LongLong; break;
    case FieldType::Boolean: type = QMetaType::Bool; break;
    case FieldType::Date: type = QMetaType::QDate; break;
    case FieldType::DateTime: type = QMetaType::QDateTime; break;
    case FieldType::Time: type = QMetaType::QTime; break;
    case FieldType::Bytes: type = QMetaType::QByteArray; break;
    case FieldType::String: break;
    }
    return FieldInfo(f.fieldName(), {}, type);
}

QVariant DataSetRows::value(int index) const { return eof() ? QVariant() : m_dataSet->field(index).value(); }

QString DataSetRows::text(int index) const { return eof() ? QString() : m_dataSet->field(index).asString(); }

} // namespace zv::report
