#pragma once

// The compression component: one stream into another as one bzip2 stream, and back, over the
// bzip2 library. Before compressing it gives the user a ten-second countdown in which the buffer
// size and the compression level can change (the window is the caller's: `countdown`).

#include <QColor>
#include <QObject>
#include <QString>

#include <functional>
#include <stdexcept>

class QIODevice;

namespace zv::admin {

/// Raised when the bzip2 library reports an error or a compressed input is damaged or cut short.
class Bzip2Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Tbzip2 : public QObject {
    Q_OBJECT
public:
    explicit Tbzip2(QObject *owner = nullptr);

    /// bzip2 block size in units of 100,000 bytes, 1 to 9; other values are ignored.
    int BlockSize() const { return m_blockSize; }
    void setBlockSize(int value);
    /// Size in KB of each of the two work buffers, 1 to 4096; other values are ignored.
    int BufferSize() const { return m_bufferSize; }
    void setBufferSize(int value);
    QColor Culoare = QColor(0, 0, 0);

    /// Run by Comprima before it compresses: the countdown window, which may change BlockSize
    /// and BufferSize and returns when the compression is to start. Empty: no countdown.
    std::function<void(Tbzip2 &)> countdown;
    /// Told of the input's position and size while the work goes on, and of the status text.
    std::function<void(qint64 position, qint64 size)> progress;
    std::function<void(const QString &status)> status;
    /// Lets pending window messages run between the library's calls.
    std::function<void()> processEvents;

    /// Compresses the whole of `input`, from its beginning, into `output` at its position, as one
    /// bzip2 stream. The input is packed in pieces of less than one block on every processor
    /// core, and the pieces' blocks are joined, in order, into the one stream. Throws Bzip2Error
    /// when the library fails.
    void Comprima(QIODevice &input, QIODevice &output);
    /// Decompresses `input`, from its beginning, into `output` at its position; what follows the
    /// end of the compressed stream is not read. Throws Bzip2Error when the input is damaged or
    /// ends before the stream does (the output then holds what was produced until then).
    void Decomprima(QIODevice &input, QIODevice &output);

private:
    void yield();

    int m_blockSize = 1;
    int m_bufferSize = 32;
};

} // namespace zv::admin
