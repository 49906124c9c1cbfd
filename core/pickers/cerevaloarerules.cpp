/*
 * Decides the title, the starting text and the verdict of a number prompt from the mode and month
 * data passed in, keeping nothing between calls.
 */
#include "cerevaloarerules.h"

namespace zv::pickers {

QString cereValoareTitle(const CereValoareMode &mode, const QString &current)
{
    // Month mode wins by returning early; of the two day modes, days worked wins because it is
    // assigned last.
    if (mode.ceLuna != 0)
        return QStringLiteral("Luna pana la care se face preluare");
    QString title = current;
    if (mode.ceZile != 0)
        title = QStringLiteral("Numar zile concediu odihna");
    if (mode.ceZileLucratoare)
        title = QStringLiteral("Numar zile lucrate");
    return title;
}

QString cereValoareInitialText(const CereValoareMode &mode, int workingDays, int workMonth)
{
    QString text = mode.ceZileLucratoare ? QString::number(workingDays) : QStringLiteral("0");
    // Month 5 gives "4"; in month 1 the earlier text stays.
    if (mode.ceLuna != 0 && workMonth > 1)
        text = QString::number(workMonth - 1);
    return text;
}

namespace {

/// A whole number as the program's integer conversion reads it: leading blanks, a sign, digits.
bool toWholeNumber(const QString &text, int &out)
{
    QString t = text;
    qsizetype i = 0;
    while (i < t.size() && t[i] == u' ')
        ++i;
    t = t.mid(i);
    if (t.isEmpty())
        return false;
    bool ok = false;
    const int v = t.toInt(&ok, 10);
    // `toInt` tolerates blanks after the digits, so "12 " is refused by the second test. A number
    // too large for an int fails the first.
    if (!ok || t.contains(u' '))
        return false;
    out = v;
    return true;
}

} // namespace

CereValoareCheck checkCereValoare(const QString &text, const CereValoareMode &mode, int workingDays)
{
    CereValoareCheck c;
    int v = 0;
    if (toWholeNumber(text, v)) {
        c.valoare = v;
    } else {
        c.messages << QStringLiteral("Introduceti o valoare numerica!");
        c.notANumber = true;
    }
    // A failed conversion also lands here with -1, so "abc" in month mode 1 yields both messages.
    if (c.valoare < 0) {
        if (mode.ceLuna == 1)
            c.messages << QStringLiteral("Valoare incorecta!");
        return c;
    }
    const bool dayMode = mode.ceZile == 1 || mode.ceZileLucratoare;
    // The limit itself is allowed: with 21 working days, 21 passes and 22 is refused.
    if ((dayMode && c.valoare > workingDays) || (mode.ceLuna == 1 && (c.valoare < 1 || c.valoare > 12))) {
        c.messages << QStringLiteral("Valoare incorecta!");
        return c;
    }
    c.accepted = true;
    return c;
}

} // namespace zv::pickers
