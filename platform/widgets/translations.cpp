/*
 * Sets the Romanian locale, loads the program's translation and builds the versioned title from
 * the application's name and version.
 */
#include "translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QTranslator>
#include <QVersionNumber>

namespace zv::widgets {

QString translationFile(const QString &programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("translations/zovirav_ro.qm"));
}

bool installRomanian(const QString &programFolder)
{
    QLocale::setDefault(QLocale(QLocale::Romanian, QLocale::Romania));
    static QTranslator *installed = nullptr;
    // Set after a successful install, so a call that failed can be repeated with another folder.
    if (installed)
        return true;
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(translationFile(programFolder)) || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    installed = translator;
    return true;
}

QString productTitle()
{
    const QString name = QCoreApplication::applicationName();
    const QVersionNumber version = QVersionNumber::fromString(QCoreApplication::applicationVersion());
    // No readable version leaves the bare name; 1.26.3 would give "v1.26", the third number being
    // dropped.
    if (version.isNull())
        return name;
    return QStringLiteral("%1 v%2.%3").arg(name).arg(version.majorVersion()).arg(version.minorVersion());
}

} // namespace zv::widgets
