#include "session.h"

#include <QDir>

#ifndef ZOVIRAV_VERSION_MAJOR
#define ZOVIRAV_VERSION_MAJOR 0
#define ZOVIRAV_VERSION_MINOR 0
#endif

namespace zv::shell {

ProgramVersion buildVersion()
{
    return {ZOVIRAV_VERSION_MAJOR, ZOVIRAV_VERSION_MINOR, true};
}

QString Session::appIniPath() const
{
    return QDir(programFolder).filePath(QStringLiteral("app.ini"));
}

QString Session::updateXmlPath() const
{
    return QDir(programFolder).filePath(QStringLiteral("update.xml"));
}

QString monthName(int luna)
{
    static const char *const names[] = {"Ianuarie", "Februarie", "Martie", "Aprilie", "Mai", "Iunie",
                                        "Iulie", "August", "Septembrie", "Octombrie", "Noiembrie", "Decembrie"};
    return luna >= 1 && luna <= 12 ? QString::fromLatin1(names[luna - 1]) : QString();
}

} // namespace zv::shell
