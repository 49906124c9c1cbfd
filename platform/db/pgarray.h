#pragma once

// Whole numbers bound as one parameter: the server's array literal, cast in the statement to
// the array type it compares with (`id = any($1::bigint[])`), so that a list of any length is
// one bound value and never text in the statement.

#include <QString>
#include <QStringList>

#include <type_traits>

namespace zv::db {

/// "{1,2,3}" of the numbers, in their order ("{}" for none).
template <typename Numbers>
QString integerArray(const Numbers &values)
{
    static_assert(std::is_integral_v<std::decay_t<decltype(*std::begin(values))>>, "whole numbers only");
    QStringList texts;
    for (const auto v : values)
        texts.append(QString::number(v));
    return QLatin1Char('{') + texts.join(QLatin1Char(',')) + QLatin1Char('}');
}

} // namespace zv::db
