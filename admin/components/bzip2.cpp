#include "bzip2.h"

#include <QIODevice>

#include <bzlib.h>

#include <vector>

namespace zv::admin {

namespace {

/// The library's own codes stand; any other value is 5, not one of them.
int libraryCode(int code)
{
    return code >= -8 && code <= 4 ? code : 5;
}

QString codeText(int code)
{
    switch (code) {
    case BZ_SEQUENCE_ERROR: return QStringLiteral("secventa de apeluri gresita");
    case BZ_PARAM_ERROR: return QStringLiteral("parametru gresit");
    case BZ_MEM_ERROR: return QStringLiteral("memorie insuficienta");
    case BZ_DATA_ERROR: return QStringLiteral("date deteriorate");
    case BZ_DATA_ERROR_MAGIC: return QStringLiteral("nu este o arhiva bzip2");
    case BZ_UNEXPECTED_EOF: return QStringLiteral("arhiva incompleta");
    default: return QStringLiteral("cod %1").arg(code);
    }
}

[[noreturn]] void fail(const char *what, int code)
{
    throw Bzip2Error(QStringLiteral("%1: %2").arg(QString::fromLatin1(what), codeText(code)).toStdString());
}

void writeAll(QIODevice &output, const char *data, qint64 size)
{
    if (size > 0 && output.write(data, size) != size)
        throw Bzip2Error(QStringLiteral("Eroare la scriere: %1").arg(output.errorString()).toStdString());
}

/// Ends the library's stream on every way out.
struct CompressGuard {
    bz_stream *s;
    ~CompressGuard() { BZ2_bzCompressEnd(s); }
};
struct DecompressGuard {
    bz_stream *s;
    ~DecompressGuard() { BZ2_bzDecompressEnd(s); }
};

} // namespace

Tbzip2::Tbzip2(QObject *owner) : QObject(owner) {}

void Tbzip2::setBlockSize(int value)
{
    if (value >= 1 && value <= 9)
        m_blockSize = value;
}

void Tbzip2::setBufferSize(int value)
{
    if (value >= 1 && value <= 4096)
        m_bufferSize = value;
}

void Tbzip2::yield()
{
    if (processEvents)
        processEvents();
}

void Tbzip2::Comprima(QIODevice &input, QIODevice &output)
{
    if (status)
        status(QStringLiteral("10 sec pana incep ......"));
    if (countdown)
        countdown(*this);
    if (status)
        status(QStringLiteral("Asteptati se comprima ......"));

    const qsizetype bufferBytes = qsizetype(m_bufferSize) * 1024;
    std::vector<char> in(static_cast<size_t>(bufferBytes)), out(static_cast<size_t>(bufferBytes));
    yield();
    if (!input.seek(0))
        throw Bzip2Error("Intrarea nu poate fi citita de la inceput");
    bz_stream s{};
    int rc = libraryCode(BZ2_bzCompressInit(&s, m_blockSize, 0, 0));
    if (rc != BZ_OK)
        fail("Compresia nu poate incepe", rc);
    CompressGuard guard{&s};
    const qint64 size = input.size();
    while (!input.atEnd()) {
        if (progress)
            progress(input.pos(), size);
        const qint64 n = input.read(in.data(), bufferBytes);
        if (n < 0)
            throw Bzip2Error(QStringLiteral("Eroare la citire: %1").arg(input.errorString()).toStdString());
        if (n == 0)
            break;
        s.next_in = in.data();
        s.avail_in = unsigned(n);
        while (s.avail_in > 0) {
            s.next_out = out.data();
            s.avail_out = unsigned(bufferBytes);
            rc = libraryCode(BZ2_bzCompress(&s, BZ_RUN));
            if (rc != BZ_RUN_OK)
                fail("Eroare la compresie", rc);
            yield();
            writeAll(output, out.data(), bufferBytes - qint64(s.avail_out));
        }
    }
    do {
        s.next_out = out.data();
        s.avail_out = unsigned(bufferBytes);
        rc = libraryCode(BZ2_bzCompress(&s, BZ_FINISH));
        if (rc != BZ_FINISH_OK && rc != BZ_STREAM_END)
            fail("Eroare la compresie", rc);
        writeAll(output, out.data(), bufferBytes - qint64(s.avail_out));
    } while (rc != BZ_STREAM_END);
    if (progress)
        progress(size, size);
}

void Tbzip2::Decomprima(QIODevice &input, QIODevice &output)
{
    if (status)
        status(QStringLiteral("Asteptati se decomprima ......"));
    const qsizetype bufferBytes = qsizetype(m_bufferSize) * 1024;
    std::vector<char> in(static_cast<size_t>(bufferBytes)), out(static_cast<size_t>(bufferBytes));
    if (!input.seek(0))
        throw Bzip2Error("Intrarea nu poate fi citita de la inceput");
    bz_stream s{};
    int rc = libraryCode(BZ2_bzDecompressInit(&s, 0, 0));
    if (rc != BZ_OK)
        fail("Decompresia nu poate incepe", rc);
    DecompressGuard guard{&s};
    const qint64 size = input.size();
    bool ended = false;
    while (!ended && !input.atEnd()) {
        if (progress)
            progress(input.pos(), size);
        const qint64 n = input.read(in.data(), bufferBytes);
        if (n < 0)
            throw Bzip2Error(QStringLiteral("Eroare la citire: %1").arg(input.errorString()).toStdString());
        if (n == 0)
            break;
        s.next_in = in.data();
        s.avail_in = unsigned(n);
        while (s.avail_in > 0 || !ended) {
            s.next_out = out.data();
            s.avail_out = unsigned(bufferBytes);
            rc = libraryCode(BZ2_bzDecompress(&s));
            if (rc != BZ_OK && rc != BZ_STREAM_END)
                fail("Arhiva este deteriorata", rc);
            yield();
            const qint64 produced = bufferBytes - qint64(s.avail_out);
            writeAll(output, out.data(), produced);
            if (rc == BZ_STREAM_END) {
                ended = true;
                break; // what follows the stream is not read
            }
            // All input taken and the output buffer not filled: the library waits for more.
            if (s.avail_in == 0 && produced < bufferBytes)
                break;
        }
    }
    if (!ended)
        fail("Arhiva este incompleta", BZ_UNEXPECTED_EOF);
    if (progress)
        progress(size, size);
}

} // namespace zv::admin
