#include "selkarnredirect.h"

#include <pipereader.h>

#include <messageboxes.h>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char **environ;

namespace zv::core {

namespace {

void closeOnce(int &fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

} // namespace

TSelkarnRedirect::TSelkarnRedirect(QObject *owner) : QObject(owner) {}

TSelkarnRedirect::~TSelkarnRedirect()
{
    if (m_running)
        StopProcess();
    closeHandles();
}

bool TSelkarnRedirect::StartProcess(const QString &program, const QStringList &arguments,
                                    const QStringList &environment)
{
    return start(program, arguments, environment, true);
}

std::optional<int> TSelkarnRedirect::run(const QString &program, const QStringList &arguments,
                                         const QString &workingDirectory)
{
    TSelkarnRedirect runner;
    runner.workingDirectory = workingDirectory;
    runner.OnReadFromPipe = [](QObject *, const QByteArray &text) {
        for (qsizetype done = 0; done < text.size();) {
            const ssize_t n = ::write(STDOUT_FILENO, text.constData() + done, size_t(text.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += n;
        }
    };
    if (!runner.start(program, arguments, {}, false))
        return std::nullopt;
    closeOnce(runner.m_stdinWrite);
    int status = 0;
    pid_t r;
    do {
        r = ::waitpid(runner.m_pid, &status, 0);
    } while (r < 0 && errno == EINTR);
    runner.m_ended = true;
    if (r == runner.m_pid && WIFEXITED(status))
        runner.m_exitCode = WEXITSTATUS(status);
    // What the child wrote last is still in the pipe; a program it left running may hold the
    // pipe open, so the wait for it is short.
    runner.waitForOutput(2000);
    runner.StopProcess();
    return runner.m_exitCode;
}

bool TSelkarnRedirect::start(const QString &program, const QStringList &arguments, const QStringList &environment,
                             bool report)
{
    if (m_running)
        StopProcess();
    closeHandles();
    m_ended = false;
    m_exitCode = -1;
    m_pid = -1;
    // The runner's own ends are never inherited; the child's ends reach it through dup2 only.
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) {
        if (report)
            zv::ui::showError(QStringLiteral("Stdout pipe creation failed\n"));
        return false;
    }
    m_outRead = out[0];
    m_outWrite = out[1];
    int in[2];
    if (::pipe2(in, O_CLOEXEC) != 0) {
        closeHandles();
        if (report)
            zv::ui::showError(QStringLiteral("Stdin pipe creation failed\n"));
        return false;
    }
    m_stdinRead = in[0];
    m_stdinWrite = in[1];
    if (!CreateChildProcess(program, arguments, environment, report)) {
        closeHandles();
        if (report)
            zv::ui::showError(QStringLiteral("Create process failed"));
        return false;
    }
    // The child holds its own copies now: once it (and whatever it started) ends, the reader
    // meets the end of the pipe.
    closeOnce(m_outWrite);
    closeOnce(m_stdinRead);

    m_reader = std::make_unique<zv::helpers::ReadFromStdout>();
    m_reader->handle = m_outRead;
    const ReadEvent event = OnReadFromPipe;
    m_reader->onBytes = [event](zv::helpers::ReadFromStdout *sender, const QByteArray &bytes) {
        if (event)
            event(sender, bytes);
    };
    m_reader->start();
    m_running = true;
    return true;
}

bool TSelkarnRedirect::CreateChildProcess(const QString &program, const QStringList &arguments,
                                          const QStringList &environment, bool report)
{
    std::vector<QByteArray> argBytes;
    argBytes.push_back(program.toLocal8Bit());
    for (const QString &a : arguments)
        argBytes.push_back(a.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &a : argBytes)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    // The given variables replace the program's own of the same name.
    std::vector<QByteArray> envBytes;
    for (char **e = environ; e && *e; ++e) {
        const QByteArray entry(*e);
        const QByteArray name = entry.left(entry.indexOf('=') + 1);
        bool replaced = false;
        for (const QString &given : environment)
            replaced = replaced || (!name.isEmpty() && given.toLocal8Bit().startsWith(name));
        if (!replaced)
            envBytes.push_back(entry);
    }
    for (const QString &e : environment)
        envBytes.push_back(e.toLocal8Bit());
    std::vector<char *> envp;
    for (QByteArray &e : envBytes)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, m_stdinRead, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, m_outWrite, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, m_outWrite, STDERR_FILENO);
    const QByteArray folder = workingDirectory.toLocal8Bit();
    if (!folder.isEmpty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.constData());
    // A session of its own: no terminal, so a program that would ask one (a password) cannot.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t pid = -1;
    const int rc = ::posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        if (report)
            zv::ui::showError(QStringLiteral("CreateProcess failed"));
        return false;
    }
    m_pid = pid;
    return true;
}

unsigned TSelkarnRedirect::WriteToPipe(const QByteArray &text)
{
    if (text.isEmpty() || m_stdinWrite < 0)
        return 0;
    QByteArray data = text;
    if (!data.endsWith('\n'))
        data.append('\n');
    // A child that has closed its input must not end this program: SIGPIPE is held back for
    // this write and dropped if it came.
    sigset_t pipeSignal, previous;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    ssize_t n;
    do {
        n = ::write(m_stdinWrite, data.constData(), size_t(data.size()));
    } while (n < 0 && errno == EINTR);
    if (n < 0 && errno == EPIPE) {
        const timespec none{0, 0};
        sigtimedwait(&pipeSignal, nullptr, &none);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return n < 0 ? 0u : unsigned(n);
}

bool TSelkarnRedirect::IsAlive()
{
    if (m_pid <= 0 || m_ended)
        return false;
    int status = 0;
    pid_t r;
    do {
        r = ::waitpid(m_pid, &status, WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r == 0)
        return true;
    m_ended = true;
    if (r == m_pid && WIFEXITED(status))
        m_exitCode = WEXITSTATUS(status);
    return false;
}

bool TSelkarnRedirect::waitForOutput(int timeoutMs)
{
    if (!m_reader)
        return true;
    return m_reader->wait(timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(timeoutMs));
}

void TSelkarnRedirect::StopProcess()
{
    if (!m_running)
        return;
    if (m_reader) {
        // The reader looks at the request between its waits for output; its handle is closed
        // once it has ended.
        m_reader->stop();
        m_reader->wait();
        m_reader.reset();
    }
    closeHandles();
    m_running = false;
}

void TSelkarnRedirect::closeHandles()
{
    if (m_reader && m_reader->isRunning())
        return; // the reader's handle goes only after the reader has ended (StopProcess)
    closeOnce(m_stdinWrite);
    closeOnce(m_stdinRead);
    closeOnce(m_outWrite);
    closeOnce(m_outRead);
}

} // namespace zv::core
