#pragma once

// A second clerk for the tests of races: the test program started again as a process of its
// own, on a connection of its own, running one of the program's roles instead of the tests.
//
//     const zv::test::ClerkRole builds("health-build", [] { ...; zv::test::pauseHere("inside"); ...; return 0; });
//     ...
//     zv::test::SecondClerk other("health-build", database().name());
//     ASSERT_TRUE(other.waitFor("inside"));   // the other clerk is inside its build
//     ...                                     // this clerk does the same meanwhile
//     other.go();
//     ASSERT_TRUE(other.finish());
//
// The role runs with the suite's test cluster (ZOVIRAV_TEST_*), the database `clerkDatabase()`
// and its sessions named "zovirav <name>" (PGAPPNAME); what it prints goes to the test's output.

#include <testdatabase.h>

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zv::test {

/// A role of a second clerk, made at namespace scope in a test file: `body` runs when the test
/// program is started as that clerk; its result is the program's exit code.
class ClerkRole {
public:
    ClerkRole(const char *name, std::function<int()> body);
};

/// In the test program's main: runs the role named by the environment, when one is; nullopt
/// when the program runs its tests.
std::optional<int> runClerkRole();

/// In a role: the database of the suite that started it, and the administrator's settings for it.
QString clerkDatabase();
zv::db::ConnectionSettings clerkSettings();

/// In a role: prints `marker` on a line of its own and waits for the test's go (a line on the
/// standard input).
void pauseHere(const char *marker);

/// The test's side: the role `role` started at once on `database`, named `name` ("ana@post2").
class SecondClerk {
public:
    SecondClerk(const char *role, const QString &database, const QString &name = QStringLiteral("ana@post2"),
                const QStringList &environment = {});
    ~SecondClerk();
    SecondClerk(const SecondClerk &) = delete;
    SecondClerk &operator=(const SecondClerk &) = delete;

    /// Waits (up to `ms`) until the role has printed `marker` (pauseHere).
    bool waitFor(const QByteArray &marker, int ms = 120000);
    /// Lets the role go on from its pause.
    void go();
    /// Waits for the role's end; true when it ended with 0.
    bool finish(int ms = 300000);
    /// Everything the role printed so far (standard output and error).
    QByteArray output() const { return m_output; }

private:
    QProcess m_process;
    QByteArray m_output;
};

} // namespace zv::test
