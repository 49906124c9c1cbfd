#pragma once

// Whole numbers bound as one parameter: the server's array literal, cast in the statement to
// the array type it compares with (`id = any($1::bigint[])`), so that a list of any length is
// one bound value and never text in the statement.

#include <QString>
#include <QStringList>

#include <charconv>
#include <iterator>
#include <string>
#include <type_traits>

namespace zv::db {

/// "{1,2,3}" of the numbers, in their order ("{}" for none).
template <typename Numbers>
QString integerArray(const Numbers &values)
{
    static_assert(std::is_integral_v<std::decay_t<decltype(*std::begin(values))>>, "whole numbers only");
    // written as ASCII once and made a text at the end: tens of thousands of numbers are one
    // parameter of the month's statements
    std::string text(1, '{');
    for (const auto v : values) {
        if (text.size() > 1)
            text.push_back(',');
        char digits[24];
        const auto end = std::to_chars(std::begin(digits), std::end(digits), v).ptr;
        text.append(digits, end);
    }
    text.push_back('}');
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

} // namespace zv::db
