#pragma once

// The colour text of a cost centre: one of twenty colour names ("clRed"), else "$" and eight
// upper-case hexadecimal digits of the value whose low byte is red, then green, then blue
// ("$000080FF" is orange). Reading takes the names, a decimal number or "$" and hexadecimal digits.

#include <QColor>
#include <QString>

#include <optional>

namespace zv::budget {

QString TextCuloare(const QColor &culoare);
/// None for a text that is not a colour (the swatch then keeps its colour).
std::optional<QColor> CitesteCuloare(const QString &text);

} // namespace zv::budget
