#pragma once

#include <QString>

namespace zv::core {

/// An item of a list control bound to a column: the text shown and the value stored.
struct ListItem {
    QString caption;
    int value = 0;
    friend bool operator==(const ListItem &, const ListItem &) = default;
};

} // namespace zv::core
