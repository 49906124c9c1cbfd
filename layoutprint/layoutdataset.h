#pragma once

#include <QList>
#include <QString>

namespace zv::layoutprint {

/// A read-only query as the layout printer sees it: a name, a current record, fields by name.
class LayoutDataset {
public:
    virtual ~LayoutDataset() = default;
    /// The component name that a layout's `db` attribute names (compared exactly).
    virtual QString name() const = 0;
    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    /// Where the dataset stands, to come back to after a walk over all its records.
    virtual int position() const = 0;
    virtual void setPosition(int position) = 0;
    /// The text of a field (found without regard to case) in the current record; throws
    /// std::exception when the dataset has no such field.
    virtual QString fieldText(const QString &field) const = 0;
    /// Whether the field holds numbers (its text is then inserted into formulas as a number).
    virtual bool fieldIsNumeric(const QString &field) const = 0;
};

/// The owner of the datasets a layout may name: its read-only queries, in component order.
class LayoutDataModule {
public:
    virtual ~LayoutDataModule() = default;
    virtual QList<LayoutDataset *> readOnlyQueries() const = 0;
};

} // namespace zv::layoutprint
