#pragma once

#include "dataset.h"

#include <functional>
#include <memory>

namespace zv::data {

/// Compares two values: numbers as numbers, dates as dates, everything else as text
/// (case-insensitively with LocateOption::CaseInsensitive). Returns <0, 0 or >0.
int compareValues(const QVariant &a, const QVariant &b, LocateOptions options);

/// A parsed filter text (see DataSet::setFilter). Throws DataSetError on a text it cannot read.
class FilterExpression {
public:
    explicit FilterExpression(const QString &text);
    ~FilterExpression();
    using Getter = std::function<QVariant(const QString &field)>;
    bool evaluate(const Getter &get, LocateOptions options) const;

    struct Node;

private:
    std::shared_ptr<Node> m_root;
};

} // namespace zv::data
