#include "bzip2.h"

#include <QIODevice>

#include <bzlib.h>

#include <QThread>

#include <algorithm>
#include <deque>
#include <future>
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
struct DecompressGuard {
    bz_stream *s;
    ~DecompressGuard() { BZ2_bzDecompressEnd(s); }
};


/// The most input that bzip2 always packs into a single block of `blockSize` (its first step
/// turns a run of four equal bytes into five, so a block's text may grow by a quarter).
qsizetype oneBlockInput(int blockSize)
{
    return qsizetype(blockSize) * 100000 / 5 * 4 - 100;
}

/// One piece of the input packed alone: its single block's bits and the block's check sum.
struct Piece {
    QByteArray stream;        ///< the whole single-block stream the library wrote
    qint64 firstBit = 0;      ///< where the block starts (after the 4-byte header)
    qint64 endBit = 0;        ///< where the block ends (before the end marker)
    quint32 crc = 0;          ///< the block's check sum
};

constexpr quint64 kEndMarker = 0x177245385090ULL;

quint64 readBits(const QByteArray &data, qint64 bit, int count)
{
    quint64 v = 0;
    for (int i = 0; i < count; ++i, ++bit)
        v = (v << 1) | ((quint8(data[qsizetype(bit >> 3)]) >> (7 - (bit & 7))) & 1);
    return v;
}

/// Packs `text` (at most oneBlockInput bytes) as one bzip2 stream of one block and finds the
/// block's bits: the stream ends with the end marker and the block's check sum (the stream's own,
/// for one block), then zero bits up to a whole byte.
Piece packPiece(QByteArray text, int blockSize)
{
    Piece p;
    unsigned int capacity = unsigned(text.size() + text.size() / 100 + 1200);
    p.stream.resize(qsizetype(capacity));
    const int rc = libraryCode(BZ2_bzBuffToBuffCompress(p.stream.data(), &capacity, text.data(), unsigned(text.size()),
                                                        blockSize, 0, 0));
    if (rc != BZ_OK)
        fail("Eroare la compresie", rc);
    p.stream.truncate(qsizetype(capacity));
    if (p.stream.size() < 4 + 10 + 10)
        fail("Eroare la compresie", BZ_SEQUENCE_ERROR);
    p.crc = quint32(readBits(p.stream, 32 + 48, 32));
    const qint64 bits = qint64(p.stream.size()) * 8;
    for (int pad = 0; pad < 8; ++pad) {
        const qint64 end = bits - pad - 80;
        if (readBits(p.stream, end, 48) == kEndMarker && quint32(readBits(p.stream, end + 48, 32)) == p.crc
            && readBits(p.stream, bits - pad, pad) == 0) {
            p.firstBit = 32;
            p.endBit = end;
            return p;
        }
    }
    fail("Eroare la compresie", BZ_SEQUENCE_ERROR);
}

/// Joins single-block pieces, in order, into one bzip2 stream: one header, the blocks' bits one
/// after the other, the end marker and the stream's check sum (each block's sum folded in turn).
class StreamJoiner {
public:
    explicit StreamJoiner(int blockSize) { m_out = "BZh" + QByteArray::number(blockSize); }
    void add(const Piece &p)
    {
        m_crc = ((m_crc << 1) | (m_crc >> 31)) ^ p.crc;
        qint64 bit = p.firstBit;
        // whole bytes of the source, shifted into place
        const int shift = int(bit & 7);
        qint64 byte = bit >> 3;
        const qint64 wholeEnd = p.endBit - 8;
        const char *src = p.stream.constData();
        while (bit <= wholeEnd) {
            const quint8 v = shift == 0 ? quint8(src[byte])
                                        : quint8((quint8(src[byte]) << shift) | (quint8(src[byte + 1]) >> (8 - shift)));
            put(v, 8);
            bit += 8;
            ++byte;
        }
        if (bit < p.endBit)
            put(quint8(readBits(p.stream, bit, int(p.endBit - bit))), int(p.endBit - bit));
    }
    void finish()
    {
        put(quint8(kEndMarker >> 40), 8);
        put(quint8(kEndMarker >> 32), 8);
        put(quint8(kEndMarker >> 24), 8);
        put(quint8(kEndMarker >> 16), 8);
        put(quint8(kEndMarker >> 8), 8);
        put(quint8(kEndMarker), 8);
        for (int i = 3; i >= 0; --i)
            put(quint8(m_crc >> (8 * i)), 8);
        if (m_bits > 0)
            put(0, 8 - m_bits);
    }
    const QByteArray &bytes() const { return m_out; }
    void clearBytes() { m_out.clear(); }

private:
    /// Appends the low `count` bits of `v` (1 to 8), the highest first.
    void put(quint8 v, int count)
    {
        m_acc = (m_acc << count) | (v & ((1u << count) - 1));
        m_bits += count;
        if (m_bits >= 8) {
            m_bits -= 8;
            m_out.append(char(quint8(m_acc >> m_bits)));
            m_acc &= (1u << m_bits) - 1;
        }
    }
    QByteArray m_out;
    quint32 m_acc = 0;
    int m_bits = 0;
    quint32 m_crc = 0;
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
    yield();
    if (!input.seek(0))
        throw Bzip2Error("Intrarea nu poate fi citita de la inceput");
    const qint64 size = input.size();
    StreamJoiner joined(m_blockSize);
    std::deque<std::future<Piece>> working;
    const size_t inFlight = size_t(std::max(2, QThread::idealThreadCount())) * 2;
    const qsizetype chunkBytes = oneBlockInput(m_blockSize);
    QByteArray chunk;
    bool inputDone = false;
    const auto flush = [&] {
        writeAll(output, joined.bytes().constData(), joined.bytes().size());
        joined.clearBytes();
    };
    const auto takeOne = [&] {
        joined.add(working.front().get());
        working.pop_front();
        if (joined.bytes().size() >= bufferBytes)
            flush();
        yield();
    };
    while (!inputDone || !working.empty()) {
        while (!inputDone && working.size() < inFlight) {
            if (progress)
                progress(input.pos(), size);
            // The work buffers are at most one block: each piece is read whole before it is packed.
            chunk.resize(chunkBytes);
            qsizetype got = 0;
            while (got < chunkBytes) {
                const qint64 n = input.read(chunk.data() + got, std::min<qint64>(chunkBytes - got, bufferBytes));
                if (n < 0)
                    throw Bzip2Error(QStringLiteral("Eroare la citire: %1").arg(input.errorString()).toStdString());
                if (n == 0)
                    break;
                got += n;
            }
            chunk.truncate(got);
            if (got < chunkBytes)
                inputDone = true;
            if (got > 0)
                working.push_back(std::async(std::launch::async, packPiece, chunk, m_blockSize));
        }
        if (!working.empty())
            takeOne();
    }
    joined.finish();
    flush();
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
