/*
 * Runs a second process of the same test program and keeps it in step with the test. The
 * SecondClerk constructor starts the program again with a role and a database in its environment;
 * there runClerkRole looks up the body that a ClerkRole registered and returns its exit code. The
 * child stops in pauseHere after printing a marker, which waitFor seeks in the collected output,
 * and go sends the newline that releases it.
 */
#include "secondclerk.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QProcessEnvironment>

#include <cstdio>
#include <iostream>
#include <string>

namespace zv::test {

namespace {

constexpr const char *kRole = "ZOVIRAV_TEST_CLERK_ROLE";
constexpr const char *kDatabase = "ZOVIRAV_TEST_CLERK_DATABASE";

QMap<QString, std::function<int()>> &roles()
{
    // Made on first use, so a ClerkRole constructed during static initialisation finds the map
    // ready.
    static QMap<QString, std::function<int()>> r;
    return r;
}

} // namespace

ClerkRole::ClerkRole(const char *name, std::function<int()> body) { roles().insert(QString::fromLatin1(name), std::move(body)); }

std::optional<int> runClerkRole()
{
    const QString role = qEnvironmentVariable(kRole);
    if (role.isEmpty())
        return std::nullopt;
    const auto it = roles().constFind(role);
    if (it == roles().constEnd()) {
        std::fprintf(stderr, "no clerk role %s in this program\n", qPrintable(role));
        return 2;
    }
    try {
        return (*it)();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "the clerk role %s failed: %s\n", qPrintable(role), e.what());
        return 3;
    }
}

QString clerkDatabase() { return qEnvironmentVariable(kDatabase); }

zv::db::ConnectionSettings clerkSettings() { return adminSettings(clerkDatabase()); }

void pauseHere(const char *marker)
{
    std::printf("%s\n", marker);
    // Output to a pipe is buffered; without the flush the marker stays here while both processes
    // wait.
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
}

SecondClerk::SecondClerk(const char *role, const QString &database, const QString &name, const QStringList &environment)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kRole), QString::fromLatin1(role));
    env.insert(QString::fromLatin1(kDatabase), database);
    env.insert(QStringLiteral("PGAPPNAME"), QStringLiteral("zovirav ") + name);
    // Splits at the first equals sign only: "A=b=c" sets A to "b=c".
    for (const QString &kv : environment)
        env.insert(kv.section(QLatin1Char('='), 0, 0), kv.section(QLatin1Char('='), 1));
    m_process.setProcessEnvironment(env);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(QCoreApplication::applicationFilePath(), {});
    m_process.waitForStarted();
}

SecondClerk::~SecondClerk()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
    if (!m_output.isEmpty())
        std::printf("--- the second clerk printed:\n%s---\n", m_output.constData());
}

bool SecondClerk::waitFor(const QByteArray &marker, int ms)
{
    QElapsedTimer t;
    t.start();
    // Output is kept, so a marker already seen matches at once; the newline stops "ready" matching
    // "ready2".
    while (!m_output.contains(marker + '\n')) {
        if (m_process.state() == QProcess::NotRunning && !m_process.bytesAvailable())
            return false;
        if (t.elapsed() > ms)
            return false;
        m_process.waitForReadyRead(200);
        m_output += m_process.readAll();
    }
    return true;
}

void SecondClerk::go()
{
    m_process.write("\n");
    m_process.waitForBytesWritten(10000);
}

bool SecondClerk::finish(int ms)
{
    // End of input also releases a child still waiting in pauseHere.
    m_process.closeWriteChannel();
    const bool ended = m_process.waitForFinished(ms);
    m_output += m_process.readAll();
    return ended && m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
}

} // namespace zv::test
