#include "pipereader.h"

#include <cerrno>
#include <cstring>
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
        std::memset(buffer, 0, sizeof buffer);
        ssize_t n;
        do {
            n = ::read(handle, buffer, kBuffer - 1);
        } while (n < 0 && errno == EINTR);
        if (n <= 0)
            return;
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
