// The main of every test program: an offscreen application on a 1280 x 800 screen with a fixed
// locale.

#include "secondclerk.h"

#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <memory>

namespace {

// gtest reports the tests of a suite whose set-up failed as skipped, and ctest takes any
// "[  SKIPPED ]" in the output for a skip whatever the exit code. This printer reports those
// tests as failed, so a broken fixture can never pass as skipped.
class SuiteSetUpFailurePrinter : public ::testing::EmptyTestEventListener {
public:
    explicit SuiteSetUpFailurePrinter(::testing::TestEventListener *inner) : m_inner(inner) {}

    void OnTestProgramStart(const ::testing::UnitTest &u) override { m_inner->OnTestProgramStart(u); }
    void OnTestIterationStart(const ::testing::UnitTest &u, int i) override { m_inner->OnTestIterationStart(u, i); }
    void OnEnvironmentsSetUpStart(const ::testing::UnitTest &u) override { m_inner->OnEnvironmentsSetUpStart(u); }
    void OnEnvironmentsSetUpEnd(const ::testing::UnitTest &u) override { m_inner->OnEnvironmentsSetUpEnd(u); }
    void OnTestSuiteStart(const ::testing::TestSuite &s) override { m_inner->OnTestSuiteStart(s); }
    void OnTestStart(const ::testing::TestInfo &t) override { m_inner->OnTestStart(t); }
    void OnTestPartResult(const ::testing::TestPartResult &r) override { m_inner->OnTestPartResult(r); }
    void OnTestEnd(const ::testing::TestInfo &t) override
    {
        const ::testing::TestSuite *suite = ::testing::UnitTest::GetInstance()->current_test_suite();
        if (t.result()->Skipped() && suite && suite->ad_hoc_test_result().Failed()) {
            ++m_setUpFailures;
            std::printf("[  FAILED  ] %s.%s (the set-up of its suite failed)\n", t.test_suite_name(), t.name());
            std::fflush(stdout);
            return;
        }
        m_inner->OnTestEnd(t);
    }
    void OnTestSuiteEnd(const ::testing::TestSuite &s) override { m_inner->OnTestSuiteEnd(s); }
    void OnEnvironmentsTearDownStart(const ::testing::UnitTest &u) override { m_inner->OnEnvironmentsTearDownStart(u); }
    void OnEnvironmentsTearDownEnd(const ::testing::UnitTest &u) override { m_inner->OnEnvironmentsTearDownEnd(u); }
    void OnTestIterationEnd(const ::testing::UnitTest &u, int i) override
    {
        if (m_setUpFailures == 0) {
            m_inner->OnTestIterationEnd(u, i);
            return;
        }
        std::printf("[  FAILED  ] %d test(s): the set-up of their suite failed\n", m_setUpFailures);
        std::fflush(stdout);
    }
    void OnTestProgramEnd(const ::testing::UnitTest &u) override { m_inner->OnTestProgramEnd(u); }

private:
    std::unique_ptr<::testing::TestEventListener> m_inner;
    int m_setUpFailures = 0;
};

} // namespace

int main(int argc, char **argv)
{
    // Offscreen, the screen is a clerk's 1280 x 800 (the plugin's own is 800 x 800), so windows
    // shown maximised have the size they have in the program.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + ZOVIRAV_OFFSCREEN_SCREEN);
    // The tests' own connections write the rows of any month as fixtures do (a company's closed
    // months are guarded against the program's stale windows by a trigger of the company schema).
    // The trigger honours the setting only in a session of the server's administrator, which the
    // tests' administrator connections are; a test of that guard clears it on its clerk's
    // connection, and the program's roles of a test (clerks, visitors) never have it.
    QByteArray options = qgetenv("PGOPTIONS");
    options += QByteArray(options.isEmpty() ? "" : " ") + "-c zovirav.luna_inchisa_permisa=da";
    qputenv("PGOPTIONS", options);
    // The user's places of the program (settings, working files) are a scratch folder of the
    // test's, never the home of whoever runs the tests.
    QTemporaryDir userPlaces;
    if (qEnvironmentVariableIsEmpty("ZOVIRAV_CONFIG_DIR"))
        qputenv("ZOVIRAV_CONFIG_DIR", QFile::encodeName(userPlaces.filePath(QStringLiteral("config"))));
    if (qEnvironmentVariableIsEmpty("ZOVIRAV_DATA_DIR"))
        qputenv("ZOVIRAV_DATA_DIR", QFile::encodeName(userPlaces.filePath(QStringLiteral("data"))));
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::TestEventListeners &listeners = ::testing::UnitTest::GetInstance()->listeners();
    if (::testing::TestEventListener *printer = listeners.default_result_printer()) {
        listeners.Release(printer);
        listeners.Append(new SuiteSetUpFailurePrinter(printer));
    }
    QApplication app(argc, argv);
    std::setlocale(LC_ALL, "C.UTF-8");
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());
    // Started again as another clerk by a test of a race: that clerk's role, not the tests.
    if (const std::optional<int> role = zv::test::runClerkRole())
        return *role;
    return RUN_ALL_TESTS();
}
