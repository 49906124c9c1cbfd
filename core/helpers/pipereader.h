#pragma once

// The thread that collects a child process's output from the read end of its pipe.

#include <QByteArray>
#include <QString>
#include <QThread>

#include <functional>

namespace zv::helpers {

class ReadFromStdout : public QThread {
public:
    using OutputEvent = std::function<void(ReadFromStdout *sender, const QString &text)>;
    using BytesEvent = std::function<void(ReadFromStdout *sender, const QByteArray &bytes)>;

    /// The read end of the pipe (-1: none); the runner sets it before starting the thread.
    int handle = -1;
    /// Called on the reader thread with the text of each read.
    OutputEvent onOutput;
    /// When set, called instead of `onOutput` with the bytes of each read exactly as read (no
    /// text conversion, NUL bytes and a final line feed kept), for output that must arrive whole.
    BytesEvent onBytes;

    /// Asks the thread to end; the owner then closes the pipe, which ends a pending read.
    void stop() { requestInterruption(); }

protected:
    void run() override;
};

} // namespace zv::helpers
