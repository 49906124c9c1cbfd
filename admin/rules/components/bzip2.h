#pragma once

// The compression component: one stream into another as one bzip2 stream (its blocks encoded by
// bzip2block.h on every core), and back by the bzip2 library. Before compressing it gives the
// user a ten-second countdown in which the buffer size and the compression level can change (the
// window is the caller's: `countdown`).

#include <QColor>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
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
    /// bzip2 stream (by Bzip2Writer), after the countdown. Throws Bzip2Error when writing fails.
    void Comprima(QIODevice &input, QIODevice &output);
    /// The countdown that Comprima runs before it compresses (its status texts included), for a
    /// caller that feeds a Bzip2Writer itself: returns when the compression is to start, with
    /// BlockSize and BufferSize as the user left them.
    void waitForStart();
    /// Decompresses `input`, from its beginning, into `output` at its position; what follows the
    /// end of the compressed stream is not read. The stream's blocks are decoded on every core
    /// and written in order. Throws Bzip2Error when the input is damaged or
    /// ends before the stream does (the output then holds what was produced until then).
    void Decomprima(QIODevice &input, QIODevice &output);

private:
    void yield();
    /// Decodes the blocks of a stream on every core into `output`, in order: the bytes written
    /// (0 when nothing was written and the stream must be read as a whole; -1 - the bytes written
    /// when a block did not decode after those).
    qint64 decompressBlocks(QIODevice &input, QIODevice &output);
    /// The library reads the stream from the input's beginning, on one thread.
    void decompressStream(QIODevice &input, QIODevice &output);

    int m_blockSize = 1;
    int m_bufferSize = 32;
};

/// One bzip2 stream written while its input still arrives. The input is cut into pieces of less
/// than one block; each piece is encoded as one block on a processor core of its own, and the
/// blocks are joined, in order, under one header with the stream's check sum folded from the
/// blocks'. One thread at a time feeds it (not necessarily the one that made it).
///
/// With `check` on, a thread of its own decodes the stream by the library as it is written and
/// compares what it gives with the input (its length and SHA-256), so that `checked()` tells, once
/// the stream is finished, whether the stream decompresses to exactly what was written into it.
class Bzip2Writer {
public:
    Bzip2Writer(QIODevice &output, int blockSize, bool check = false);
    ~Bzip2Writer();
    Bzip2Writer(const Bzip2Writer &) = delete;
    Bzip2Writer &operator=(const Bzip2Writer &) = delete;

    /// Takes more input; waits while as many pieces as twice the cores are being encoded.
    /// Throws Bzip2Error when the output cannot be written.
    void write(const char *data, qint64 size);
    /// Encodes what is left and ends the stream.
    void finish();
    /// The input taken and the compressed bytes written so far.
    qint64 bytesIn() const;
    qint64 bytesOut() const;
    /// After finish(), with `check` on: the stream decoded whole, to the input's bytes.
    bool checked() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace zv::admin
