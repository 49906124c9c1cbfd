#pragma once

#include "layoutdataset.h"

#include <QHash>
#include <QStringList>

#include <functional>
#include <vector>

namespace zv::layoutprint {

/// A dataset held in memory: named columns (some numeric) and rows of texts.
class MemoryDataset : public LayoutDataset {
public:
    MemoryDataset(QString name, QStringList columns, QList<QStringList> rows = {}, QStringList numericColumns = {});

    QString name() const override { return m_name; }
    void first() override { m_row = 0; }
    void next() override;
    bool eof() const override { return m_row >= m_rows.size(); }
    int position() const override { return int(m_row); }
    void setPosition(int position) override { m_row = position; }
    QString fieldText(const QString &field) const override;
    bool fieldIsNumeric(const QString &field) const override;

    void setRows(QList<QStringList> rows) { m_rows = std::move(rows); m_row = 0; }
    /// Called before a field is read (tests use it to fail on a chosen record).
    std::function<void(int row, const QString &field)> beforeRead;

private:
    int column(const QString &field) const;

    QString m_name;
    QStringList m_columns;
    std::vector<bool> m_numeric; ///< by column
    QList<QStringList> m_rows;
    qsizetype m_row = 0;
    /// The column of each field name looked up, as it was spelled.
    mutable QHash<QString, int> m_found;
};

/// A data module of memory datasets (not owned).
class MemoryDataModule : public LayoutDataModule {
public:
    QList<LayoutDataset *> readOnlyQueries() const override { return datasets; }
    QList<LayoutDataset *> datasets;
};

} // namespace zv::layoutprint
