// One clerk's workstation for the tests of clerks working at once: the program's data module on
// a connection of its own to the test database named on the command line, adding employees.
//
//     personnel_clerk <database> <section key> <employees>
//
// Prints "ready" once the company is open, waits for a line on its input (the test lets every
// clerk go at once), adds the employees named NOU to the section and ends with 0; on a failure
// it prints the reason on its error output and ends with 1. The cluster is the tests' one
// (ZOVIRAV_TEST_PGHOST, _PGPORT, _PGPASSWORD).

#include "clerk.h"

#include <testdatabase.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <clocale>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <database> <section key> <employees>\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A workstation's own settings and working files.
    QTemporaryDir userPlaces;
    qputenv("ZOVIRAV_CONFIG_DIR", QFile::encodeName(userPlaces.filePath(QStringLiteral("config"))));
    qputenv("ZOVIRAV_DATA_DIR", QFile::encodeName(userPlaces.filePath(QStringLiteral("data"))));
    QApplication app(argc, argv);
    std::setlocale(LC_ALL, "C.UTF-8");
    std::setlocale(LC_NUMERIC, "C");

    const QString database = QString::fromLocal8Bit(argv[1]);
    const qlonglong section = QByteArray(argv[2]).toLongLong();
    const int employees = QByteArray(argv[3]).toInt();
    try {
        zv::test::Clerk clerk(zv::test::adminSettings(database));
        std::cout << "ready" << std::endl;
        std::string go;
        if (!std::getline(std::cin, go))
            return 1;
        for (int i = 0; i < employees; ++i)
            clerk.add(section, QStringLiteral("NOU"));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
