#pragma once

// The runner of a console program as a child process: one pipe to its standard input, one pipe
// that carries both its standard output and its standard error back, read on a thread of its own.
// The program's one way of starting another program and waiting for it (TSelkarnRedirect::run).

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <sys/types.h>

namespace zv::helpers {
class ReadFromStdout;
}

namespace zv::core {

class TSelkarnRedirect : public QObject {
    Q_OBJECT
public:
    /// Called on the reader thread with each piece of the child's output, byte for byte.
    using ReadEvent = std::function<void(QObject *sender, const QByteArray &text)>;

    explicit TSelkarnRedirect(QObject *owner = nullptr);
    /// Stops the reader and closes the pipes (StopProcess); the child itself is left running.
    ~TSelkarnRedirect() override;

    ReadEvent OnReadFromPipe;
    /// The folder the child starts in (empty: this program's current folder).
    QString workingDirectory;

    /// Runs `program` (an absolute path, or a name found on the search path) with `arguments` in
    /// `workingDirectory` until it ends, its standard input closed and its output copied to this
    /// program's standard output. Nothing when it could not be started (no message is shown);
    /// else its exit code, -1 when it ended by a signal.
    static std::optional<int> run(const QString &program, const QStringList &arguments,
                                  const QString &workingDirectory = {});

    /// Starts `program` (found on the search path when it names no folder) with `arguments`,
    /// each handed on as it is (no shell). `environment`, when not empty, is added to the
    /// program's own environment ("NAME=value" each). False, after a message, when the child
    /// could not be started.
    bool StartProcess(const QString &program, const QStringList &arguments,
                      const QStringList &environment = {});
    /// Writes `text` to the child's standard input, with a line feed added when it does not end
    /// in one; the number of bytes written (0 for an empty text).
    unsigned WriteToPipe(const QByteArray &text);
    /// True while the child has not ended.
    bool IsAlive();
    /// Waits until the reader has handed on the last of the child's output (the child and every
    /// program it started have closed the pipe), at most `timeoutMs` (-1: no limit).
    bool waitForOutput(int timeoutMs = -1);
    /// The child's exit code once IsAlive() has turned false; -1 while it runs, when it ended
    /// by a signal, or when none was started.
    int exitCode() const { return m_exitCode; }
    pid_t processId() const { return m_pid; }
    /// Stops the reader thread and closes the runner's pipe ends.
    void StopProcess();

private:
    bool start(const QString &program, const QStringList &arguments, const QStringList &environment, bool report);
    bool CreateChildProcess(const QString &program, const QStringList &arguments, const QStringList &environment,
                            bool report);
    void closeHandles();

    int m_stdinRead = -1, m_stdinWrite = -1, m_outRead = -1, m_outWrite = -1;
    pid_t m_pid = -1;
    bool m_running = false;
    bool m_ended = false;
    int m_exitCode = -1;
    std::unique_ptr<zv::helpers::ReadFromStdout> m_reader;
};

} // namespace zv::core
