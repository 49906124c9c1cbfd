/*
 * Reads whole-number options through one table that holds each key's default and range, so the
 * single lookup and the check of the whole set apply the same limits.
 */
#include "appini.h"

#include <QString>

#include <climits>
#include <cstring>

namespace zv::core {

namespace {

struct IntegerOption {
    const char *key;
    int defaultValue, min, max;
};

// the orderings: 0 name, 1 order number, 2 personnel number; the switches: any whole number,
// 0 off
constexpr IntegerOption kOptions[] = {
    {"sortareliste", 1, 0, 2},
    {"sortareselectie", 1, 0, 2},
    {"StimulenteAvans", 0, INT_MIN, INT_MAX},
    {"PrimeAvans", 0, INT_MIN, INT_MAX},
};

const QString kSection = QStringLiteral("Configurari");

} // namespace

// A key that is not in kOptions gives 0 without reading the file or reporting a problem.
int appIniInteger(const IniFile &ini, const char *key, QStringList *problems)
{
    for (const IntegerOption &o : kOptions) {
        if (std::strcmp(o.key, key) != 0)
            continue;
        QString problem;
        const int v = ini.readInteger(kSection, QLatin1String(o.key), o.defaultValue, o.min, o.max, &problem);
        if (!problem.isEmpty() && problems)
            *problems << problem;
        return v;
    }
    return 0;
}

QStringList appIniProblems(const QString &path)
{
    const IniFile ini(path);
    QStringList problems;
    // The values are dropped here; the calls are made for the lines they add to problems.
    for (const IntegerOption &o : kOptions)
        appIniInteger(ini, o.key, &problems);
    return problems;
}

} // namespace zv::core
