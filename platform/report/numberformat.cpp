#include "numberformat.h"

#include <floatconv.h>
#include <formatfloat.h>

namespace zv::report {

namespace {

zv::rtl::FormatSettings settingsWith(QChar decimal, QChar thousands)
{
    zv::rtl::FormatSettings s = zv::rtl::FormatSettings::invariant();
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
