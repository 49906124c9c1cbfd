#pragma once

#include <layoutdataset.h>

namespace zv::data { class DataSet; }

namespace zv::layoutprint {

/// A dataset of the dataset layer as the layout printer reads it (not owned).
class DataSetLayoutAdapter : public LayoutDataset {
public:
    explicit DataSetLayoutAdapter(zv::data::DataSet &dataSet) : m_dataSet(dataSet) {}
    QString name() const override;
    void first() override;
    void next() override;
    bool eof() const override;
    /// The record number, or -1 past the last record.
    int position() const override;
    void setPosition(int position) override;
    QString fieldText(const QString &field) const override;
    bool fieldIsNumeric(const QString &field) const override;

private:
    zv::data::DataSet &m_dataSet;
};

} // namespace zv::layoutprint
