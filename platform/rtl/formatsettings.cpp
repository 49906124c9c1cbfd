#include "formatsettings.h"

#include <QLocale>

#include <optional>

namespace zv::rtl {

namespace {

void fillNames(FormatSettings &s, const QLocale &locale)
{
    s.shortMonthNames.clear();
    s.longMonthNames.clear();
    s.shortDayNames.clear();
    s.longDayNames.clear();
    for (int m = 1; m <= 12; ++m) {
        s.shortMonthNames << locale.monthName(m, QLocale::ShortFormat);
        s.longMonthNames << locale.monthName(m, QLocale::LongFormat);
    }
    // Qt counts Monday as 1 and Sunday as 7; the pictures count Sunday first.
    for (int d = 0; d < 7; ++d) {
        const int qtDay = d == 0 ? 7 : d;
        s.shortDayNames << locale.dayName(qtDay, QLocale::ShortFormat);
        s.longDayNames << locale.dayName(qtDay, QLocale::LongFormat);
    }
}

std::optional<FormatSettings> &current()
{
    static std::optional<FormatSettings> settings;
    return settings;
}

} // namespace

FormatSettings FormatSettings::invariant()
{
    // Built once: the names come from QLocale, which is slow to ask; copies share the lists.
    static const FormatSettings fixed = [] {
        FormatSettings s;
        fillNames(s, QLocale::c());
        return s;
    }();
    return fixed;
}

FormatSettings FormatSettings::fromSystem()
{
    FormatSettings s;
    const QLocale locale = QLocale::system();
    fillNames(s, locale);
    const QString group = locale.groupSeparator();
    // A thousands separator equal to the decimal separator would make numbers unreadable.
    s.thousandSeparator = group.size() == 1 && group.at(0) != u'.' ? group.at(0) : QChar(u',');
    if (!locale.amText().isEmpty())
        s.timeAMString = locale.amText();
    if (!locale.pmText().isEmpty())
        s.timePMString = locale.pmText();
    const QString symbol = locale.currencySymbol(QLocale::CurrencySymbol);
    if (!symbol.isEmpty())
        s.currencyString = symbol;
    return s;
}

const FormatSettings &formatSettings()
{
    auto &s = current();
    if (!s)
        s = FormatSettings::fromSystem();
    return *s;
}

void setFormatSettings(const FormatSettings &settings) { current() = settings; }

} // namespace zv::rtl
