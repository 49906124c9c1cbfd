#include "pipereader.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace zv::helpers {

void ReadFromStdout::run()
{
    if (handle < 0) {
        requestInterruption();
        return;
    }
    static constexpr int kBuffer = 32768;
    char buffer[kBuffer];
    while (!isInterruptionRequested()) {
        // Closing the handle on another thread does not end a pending read here: the thread
        // waits for output in short steps and looks at the stop request between them.
        pollfd ready{handle, POLLIN, 0};
        const int r = ::poll(&ready, 1, 100);
        if (r == 0 || (r < 0 && errno == EINTR))
            continue;
        if (r < 0)
            return;
        std::memset(buffer, 0, sizeof buffer);
        ssize_t n;
        do {
            n = ::read(handle, buffer, kBuffer - 1);
        } while (n < 0 && errno == EINTR);
        if (n <= 0)
            return;
        if (onBytes) {
            onBytes(this, QByteArray(buffer, qsizetype(n)));
            continue;
        }
        QString text = QString::fromLocal8Bit(buffer, qsizetype(std::strlen(buffer)));
        if (text.isEmpty())
            continue;
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        if (onOutput)
            onOutput(this, text);
    }
}

} // namespace zv::helpers
