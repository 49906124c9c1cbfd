// schemaseed: creates the payroll database, its roles, languages and public tables.
// Usage: schemaseed [host port]
// The administrator password comes from ZOVIRAV_PG_ADMIN_PASSWORD (else a prompt on a
// terminal, else libpq's own password file); the initial password of the working role from
// ZOVIRAV_GESTIUNE_PASSWORD (else a prompt on a terminal, else none is set).

#include "schemaseed.h"

#include <QCoreApplication>

#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

QString secretSetting(const char *variable, const char *prompt)
{
    const QByteArray value = qgetenv(variable);
    if (!value.isNull())
        return QString::fromLocal8Bit(value);
    if (!isatty(STDIN_FILENO))
        return {};
    std::fprintf(stderr, "%s", prompt);
    std::fflush(stderr);
    termios saved{};
    const bool haveTerm = tcgetattr(STDIN_FILENO, &saved) == 0;
    if (haveTerm) {
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (haveTerm)
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    std::fprintf(stderr, "\n");
    return QString::fromLocal8Bit(line.c_str());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    schemaseed::SeedOptions options;
    QStringList arguments = app.arguments();
    arguments.removeFirst();
    schemaseed::applyHostAndPort(arguments, options);
    options.adminPassword = secretSetting("ZOVIRAV_PG_ADMIN_PASSWORD", "Parola utilizatorului postgres: ");
    options.gestiunePassword = secretSetting("ZOVIRAV_GESTIUNE_PASSWORD", "Parola initiala a utilizatorului gestiune: ");
    return schemaseed::runSchemaSeed(options);
}
