#include "numberformat.h"

#include <floatconv.h>
#include <formatfloat.h>

namespace zv::report {

namespace {

/// The invariant settings with the report's separators, built once per thread and kept while the
/// separators stay the same (a report uses one pair throughout).
const zv::rtl::FormatSettings &settingsWith(QChar decimal, QChar thousands)
{
    thread_local zv::rtl::FormatSettings s = zv::rtl::FormatSettings::invariant();
    s.decimalSeparator = decimal;
    s.thousandSeparator = thousands;
    return s;
}

} // namespace

QString formatGeneral(double value, QChar decimal)
{
    return zv::rtl::floatToStr(value, settingsWith(decimal, u','));
}

QString formatFloat(QStringView mask, double value, NumberSeparators separators)
{
    return zv::rtl::formatFloat(mask.toString(), value, settingsWith(separators.decimal, separators.thousands));
}

} // namespace zv::report
