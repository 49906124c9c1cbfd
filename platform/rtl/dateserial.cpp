/*
 * Converts between day-number values, calendar dates and texts. Encoding turns a checked date into
 * days from 1970 and subtracts SerialZero; decoding goes back through split, which separates the
 * day from its milliseconds, and civilFromDays. strToDate gathers up to three numbers, orders them
 * by the settings and leaves the final check to tryEncodeDate. formatDateTime walks a picture from
 * left to right and calls itself for the codes that stand for a whole format of the settings.
 */
#include "dateserial.h"

#include "rtlerror.h"

#include <QDate>
#include <QDateTime>

#include <cmath>

namespace zv::rtl {

namespace {

constexpr long long MsPerDay = 86400000LL;

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
long long daysFromCivil(long long y, unsigned m, unsigned d)
{
    // Years are counted from March, so January and February belong to the year before and the leap
    // day falls at the year's end.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first to land in the 400-year
    // era below.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year: 1 March gives 0 and 1 January gives (153 * 10 + 2) / 5 = 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days; 719468 is the distance from 1 March of year 0 to 1
    // January 1970.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// The inverse of daysFromCivil, with the same eras and March-based years.
void civilFromDays(long long z, long long &y, unsigned &m, unsigned &d)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The leap days passed so far are taken out before dividing by 365, so the last day of a leap
    // year stays in its own year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    // January and February go back to the calendar year that daysFromCivil took them from.
    y += m <= 2;
}

// This is -25569: subtracting it turns days from 1970 into a date value, adding it does the
// reverse.
const long long SerialZero = daysFromCivil(1899, 12, 30);

// The day and the milliseconds of the day of a date value.
void split(double serial, long long &day, long long &ms)
{
    // NaN, infinity and sizes beyond 3 million days are refused before rounding, which keeps the
    // products below well inside 64 bits. The last day of 9999 is 2958465.
    if (!std::isfinite(serial) || std::fabs(serial) > 3e6)
        throw ConvertError(QStringLiteral("Invalid argument to date encode"));
    if (serial >= 0) {
        // The whole value is rounded before it is divided, so a time that rounds up to midnight
        // carries into the next day: 1.9999999999 becomes day 2 with 0 ms, not day 1 at 24:00.
        const long long t = std::llround(serial * double(MsPerDay));
        day = t / MsPerDay;
        ms = t % MsPerDay;
    } else {
        // Below zero the fraction still counts forward from midnight, by its size: -1.25 is day -1
        // (29 December 1899) at 06:00.
        day = static_cast<long long>(std::trunc(serial));
        ms = std::llround(std::fabs(serial - std::trunc(serial)) * double(MsPerDay));
        // No carry is made on this side, so a fraction that rounds to a full day is held at
        // 23:59:59.999.
        if (ms >= MsPerDay)
            ms = MsPerDay - 1;
    }
}

} // namespace

bool isLeapYear(long long y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int year, int month)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A month outside 1 to 12 has no days; the check also guards the table index.
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

bool tryEncodeDate(int year, int month, int day, double &serial)
{
    // The month is tested before daysInMonth is called. On false, serial keeps the value it had.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
        return false;
    // 1 January 1900 gives 2 and 31 December 2024 gives 45657.
    serial = static_cast<double>(daysFromCivil(year, unsigned(month), unsigned(day)) - SerialZero);
    return true;
}

double encodeDate(int year, int month, int day)
{
    double s = 0;
    if (!tryEncodeDate(year, month, day, s))
        throw ConvertError(QStringLiteral("Invalid argument to date encode"));
    return s;
}

DateParts decodeDate(double serial)
{
    long long day = 0, ms = 0;
    // decodeTime splits the value in the same way, so the date and the time agree even where
    // rounding carries past midnight.
    split(serial, day, ms);
    long long y = 0;
    unsigned m = 0, d = 0;
    civilFromDays(day + SerialZero, y, m, d);
    return {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

TimeParts decodeTime(double serial)
{
    long long day = 0, ms = 0;
    split(serial, day, ms);
    TimeParts t;
    t.hour = static_cast<int>(ms / 3600000);
    t.minute = static_cast<int>(ms / 60000 % 60);
    t.second = static_cast<int>(ms / 1000 % 60);
    t.msec = static_cast<int>(ms % 1000);
    return t;
}

int dayOfWeekIso(double serial)
{
    long long day = 0, ms = 0;
    split(serial, day, ms);
    // Day 0 was a Saturday.
    long long r = (day + 5) % 7;
    // The remainder is negative for days before -5: day -6 gives -1, which becomes 6 and so 7, a
    // Sunday.
    if (r < 0)
        r += 7;
    return static_cast<int>(r) + 1;
}

// Sunday moves from 7 to 1 and the other days go up by one: Monday 1 to 2, Saturday 6 to 7.
int dayOfWeekSundayFirst(double serial) { return dayOfWeekIso(serial) % 7 + 1; }

double now()
{
    // Date and time come from one reading of the clock, so midnight cannot pass between them.
    const QDateTime dt = QDateTime::currentDateTime();
    const QDate d = dt.date();
    const double day = static_cast<double>(daysFromCivil(d.year(), unsigned(d.month()), unsigned(d.day())) - SerialZero);
    return day + dt.time().msecsSinceStartOfDay() / double(MsPerDay);
}

double strToDate(const QString &text, const FormatSettings &settings)
{
    auto fail = [&]() { return ConvertError(QStringLiteral("'%1' is not a valid date").arg(text)); };
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skipBlanks = [&]() {
        while (i < n && text.at(i) == u' ')
            ++i;
    };
    int numbers[3] = {0, 0, 0};
    int digitCount[3] = {0, 0, 0};
    int count = 0;
    while (count < 3) {
        skipBlanks();
        int value = 0, digits = 0;
        while (i < n && text.at(i) >= u'0' && text.at(i) <= u'9') {
            // Value stops growing after nine digits, so it cannot overflow; the digits are still
            // counted, and the length check then refuses the number.
            if (digits < 9)
                value = value * 10 + text.at(i).digitValue();
            ++digits;
            ++i;
        }
        if (digits == 0 || digits > 4)
            throw fail();
        numbers[count] = value;
        digitCount[count] = digits;
        ++count;
        skipBlanks();
        // A separator promises another number, so "1/2/" fails on the next round. After the third
        // number it is left unread and refused below.
        if (i < n && text.at(i) == settings.dateSeparator && count < 3) {
            ++i;
            continue;
        }
        break;
    }
    skipBlanks();
    // Leftover text is refused, and so is a lone number: at least two are needed.
    if (i != n || count < 2)
        throw fail();
    // The order of day, month and year follows the short date format.
    QString order;
    // Each letter counts at its first appearance, so "dd/MM/yyyy" gives DMY and "yyyy-mm-dd" gives
    // YMD.
    for (QChar c : settings.shortDateFormat) {
        const QChar u = c.toUpper();
        if ((u == u'D' || u == u'M' || u == u'Y') && !order.contains(u))
            order += u;
    }
    // A format that lacks one of the three letters cannot give an order, so day, month, year is
    // used.
    if (order.size() != 3)
        order = QStringLiteral("DMY");
    int day = 0, month = 0, year = 0, yearDigits = 4;
    if (count == 3) {
        for (int k = 0; k < 3; ++k) {
            if (order.at(k) == u'D')
                day = numbers[k];
            else if (order.at(k) == u'M')
                month = numbers[k];
            else {
                year = numbers[k];
                yearDigits = digitCount[k];
            }
        }
    } else {
        // Without a year the other two keep their relative order: YMD leaves MD, so the first
        // number is the month.
        const QString dm = QString(order).remove(u'Y');
        day = dm.at(0) == u'D' ? numbers[0] : numbers[1];
        month = dm.at(0) == u'D' ? numbers[1] : numbers[0];
        year = settings.currentYear > 0 ? settings.currentYear : QDate::currentDate().year();
    }
    // The digits as typed decide, not the value: "24" gets a century, "0024" stays year 24. A
    // missing year keeps yearDigits at 4 and is skipped here.
    if (yearDigits <= 2) {
        const int currentYear = settings.currentYear > 0 ? settings.currentYear : QDate::currentDate().year();
        // The first year of the window. With 2024 and a window of 50 it is 1974: 80 becomes 1980,
        // while 30 becomes 1930, lies before 1974 and moves to 2030. With a window of 0 the
        // current century is kept.
        const int century = currentYear - settings.twoDigitYearCenturyWindow;
        year += century / 100 * 100;
        if (settings.twoDigitYearCenturyWindow > 0 && year < century)
            year += 100;
    }
    double serial = 0;
    // Dates that do not exist, such as 31/2, get the same message as unreadable text.
    if (!tryEncodeDate(year, month, day, serial))
        throw fail();
    return serial;
}

namespace {

QString two(int v) { return QString::number(v).rightJustified(2, u'0'); }

bool startsWithCI(const QString &s, qsizetype at, const char *what)
{
    const QString w = QString::fromLatin1(what);
    // Near the end of the text mid returns fewer characters, which then simply do not match.
    return s.mid(at, w.size()).compare(w, Qt::CaseInsensitive) == 0;
}

// Whether an am/pm marker stands after `from`, outside quotes.
bool twelveHourAhead(const QString &pic, qsizetype from)
{
    QChar quote;
    for (qsizetype i = from; i < pic.size(); ++i) {
        const QChar c = pic.at(i);
        // Quoted text is passed over until the same quote character closes it, so letters in it
        // cannot switch the clock to twelve hours.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            continue;
        }
        if (startsWithCI(pic, i, "am/pm") || startsWithCI(pic, i, "a/p") || startsWithCI(pic, i, "ampm"))
            return true;
    }
    return false;
}

// Appends value to out by the picture. The codes c, ddddd, dddddd and t call this again with a
// format from the settings; depth stops a format that contains such a code from recursing forever,
// since at depth 2 they write nothing. lastWasHour remembers an hour code, so that a following m
// means minutes.
void appendFormatted(QString &out, const QString &pic, double value, const FormatSettings &s, int depth)
{
    const DateParts d = decodeDate(value);
    const TimeParts t = decodeTime(value);
    bool lastWasHour = false;
    bool twelve = false;
    const qsizetype n = pic.size();
    // Length of the run of one letter from i, upper and lower case counted alike.
    auto runOf = [&](qsizetype i) {
        qsizetype j = i;
        while (j < n && pic.at(j).toUpper() == pic.at(i).toUpper())
            ++j;
        return j - i;
    };
    // A name list that is too short gives an empty text instead of a bad index.
    auto names = [](const QStringList &list, int index) { return index >= 0 && index < list.size() ? list.at(index) : QString(); };
    for (qsizetype i = 0; i < n;) {
        const QChar c = pic.at(i);
        const QChar u = c.toUpper();
        if (c == u'\'' || c == u'"') {
            qsizetype j = i + 1;
            // Quoted text is copied as it stands; an unclosed quote runs to the end. The hour flag
            // is left alone, so in "h'h'm" the m is still minutes.
            while (j < n && pic.at(j) != c)
                out += pic.at(j++);
            i = j + 1;
            continue;
        }
        if (u == u'A') {
            const int hour = t.hour;
            if (startsWithCI(pic, i, "am/pm")) {
                // The word is taken from the picture itself, so its case is kept: "AM/PM" writes
                // "AM", "am/pm" writes "am". Only ampm uses the settings' texts.
                const QString word = hour < 12 ? pic.mid(i, 2) : pic.mid(i + 3, 2);
                out += word;
                i += 5;
            } else if (startsWithCI(pic, i, "a/p")) {
                out += hour < 12 ? pic.at(i) : pic.at(i + 2);
                i += 3;
            } else if (startsWithCI(pic, i, "ampm")) {
                out += hour < 12 ? s.timeAMString : s.timePMString;
                i += 4;
            } else {
                out += c;
                ++i;
            }
            lastWasHour = false;
            continue;
        }
        const qsizetype run = runOf(i);
        switch (u.unicode()) {
        case 'C':
            if (depth < 2) {
                appendFormatted(out, s.shortDateFormat, value, s, depth + 1);
                // The time is left out when the value has no fraction, so a date at exact midnight
                // is written without 00:00:00.
                if (value - std::trunc(value) != 0) {
                    out += u' ';
                    appendFormatted(out, s.longTimeFormat, value, s, depth + 1);
                }
            }
            i += 1;
            lastWasHour = false;
            continue;
        case 'D':
            if (run == 1)
                out += QString::number(d.day);
            else if (run == 2)
                out += two(d.day);
            else if (run == 3)
                out += names(s.shortDayNames, dayOfWeekSundayFirst(value) - 1);
            else if (run == 4)
                out += names(s.longDayNames, dayOfWeekSundayFirst(value) - 1);
            else if (depth < 2)
                appendFormatted(out, run == 5 ? s.shortDateFormat : s.longDateFormat, value, s, depth + 1);
            // At most six letters are used; a seventh starts a new code.
            i += std::min<qsizetype>(run, 6);
            lastWasHour = false;
            continue;
        case 'M': {
            const qsizetype used = std::min<qsizetype>(run, 4);
            // After an hour, one m gives plain minutes and longer runs two digits: "hh:mm" at
            // 09:05 writes 09:05.
            if (lastWasHour)
                out += used == 1 ? QString::number(t.minute) : two(t.minute);
            else if (used == 1)
                out += QString::number(d.month);
            else if (used == 2)
                out += two(d.month);
            else if (used == 3)
                out += names(s.shortMonthNames, d.month - 1);
            else
                out += names(s.longMonthNames, d.month - 1);
            i += used;
            lastWasHour = false;
            continue;
        }
        case 'Y':
            if (run <= 2)
                out += two(d.year % 100);
            else
                out += QString::number(d.year).rightJustified(4, u'0');
            i += run;
            lastWasHour = false;
            continue;
        case 'H': {
            // Every hour code looks ahead for itself, so the marker must come after it. Then 15
            // becomes 3 and both 0 and 12 are written as 12.
            twelve = twelveHourAhead(pic, i);
            int hour = t.hour;
            if (twelve) {
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            out += run == 1 ? QString::number(hour) : two(hour);
            i += std::min<qsizetype>(run, 2);
            lastWasHour = true;
            continue;
        }
        case 'N':
            out += run == 1 ? QString::number(t.minute) : two(t.minute);
            i += std::min<qsizetype>(run, 2);
            lastWasHour = false;
            continue;
        case 'S':
            out += run == 1 ? QString::number(t.second) : two(t.second);
            i += std::min<qsizetype>(run, 2);
            lastWasHour = false;
            continue;
        case 'Z':
            // Shorter runs do not pad: 5 ms is "5" for z and zz, "005" for zzz.
            out += run < 3 ? QString::number(t.msec) : QString::number(t.msec).rightJustified(3, u'0');
            i += std::min<qsizetype>(run, 3);
            lastWasHour = false;
            continue;
        case 'T':
            if (depth < 2)
                appendFormatted(out, run == 1 ? s.shortTimeFormat : s.longTimeFormat, value, s, depth + 1);
            i += std::min<qsizetype>(run, 2);
            lastWasHour = false;
            continue;
        case '/':
            // The hour flag survives this separator and the time separator below, which is what
            // makes mm in "hh:mm" minutes.
            out += s.dateSeparator;
            ++i;
            continue;
        case ':':
            out += s.timeSeparator;
            ++i;
            continue;
        default:
            out += c;
            ++i;
            // Among other plain characters only a blank keeps the hour flag: in "h m" the m is
            // minutes, in "h-m" it is the month.
            if (c != u' ')
                lastWasHour = false;
            continue;
        }
    }
}

} // namespace

QString formatDateTime(const QString &picture, double value, const FormatSettings &settings)
{
    QString out;
    appendFormatted(out, picture.isEmpty() ? QStringLiteral("c") : picture, value, settings, 0);
    return out;
}

} // namespace zv::rtl
