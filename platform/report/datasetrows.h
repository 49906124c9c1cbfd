#pragma once

#include "rowsource.h"

namespace zv::data {
class DataSet;
}

namespace zv::report {

/// A dataset of the data layer as the rows of a report: the report moves the dataset's cursor
/// (first, next, with the dataset's scroll events) and reads its fields. Not owned; a report
/// form keeps one for each dataset it iterates over.
class DataSetRows : public RowSource {
public:
    explicit DataSetRows(zv::data::DataSet *dataSet = nullptr) : m_dataSet(dataSet) {}
    void setDataSet(zv::data::DataSet *dataSet) { m_dataSet = dataSet; }
    zv::data::DataSet *dataSet() const { return m_dataSet; }

    bool isOpen() const override;
    void open() override;
    void first() override;
    void next() override;
    bool eof() const override;
    int recordNumber() const override;
    int fieldCount() const override;
    /// Floating-point and exact decimal columns count as floating-point values.
    FieldInfo field(int index) const override;
    QVariant value(int index) const override;
    /// The field's text (an exact decimal as the server wrote it).
    QString text(int index) const override;

private:
    zv::data::DataSet *m_dataSet;
};

} // namespace zv::report
