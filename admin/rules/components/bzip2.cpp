#include "bzip2.h"

#include "bzip2block.h"

#include <QCryptographicHash>
#include <QIODevice>
#include <QThread>

#include <bzlib.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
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


constexpr quint64 kEndMarker = 0x177245385090ULL;

/// The `count` bits (at most 8) of `data` from bit `bit` on, most significant first.
quint8 readBits(const unsigned char *data, quint64 bit, int count)
{
    quint8 v = 0;
    for (int i = 0; i < count; ++i, ++bit)
        v = quint8((v << 1) | ((data[bit >> 3] >> (7 - (bit & 7))) & 1));
    return v;
}

/// Joins encoded blocks, in order, into one bzip2 stream: one header, the blocks' bits one
/// after the other, the end marker and the stream's check sum (each block's sum folded in turn).
class StreamJoiner {
public:
    explicit StreamJoiner(int blockSize) { m_out = "BZh" + QByteArray::number(blockSize); }
    void add(const bz::EncodedBlock &block)
    {
        m_crc = ((m_crc << 1) | (m_crc >> 31)) ^ block.crc;
        // Whole bytes, shifted into place when the stream so far ends inside a byte.
        const unsigned char *src = block.bits.data();
        const quint64 whole = block.bitCount / 8;
        if (m_bits == 0) {
            m_out.append(reinterpret_cast<const char *>(src), qsizetype(whole));
        } else {
            for (quint64 i = 0; i < whole; ++i)
                put(src[i], 8);
        }
        if (const int rest = int(block.bitCount % 8))
            put(readBits(src, whole * 8, rest), rest);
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

constexpr quint64 kBlockMarker = 0x314159265359ULL;

/// The first stream of a file as its blocks: each block's first bit (at its marker), the end
/// marker's first bit, the level digit and the check sum after the end marker.
struct StreamBlocks {
    int level = 0;
    std::vector<quint64> starts;
    quint64 end = 0;
    quint32 crc = 0;
};

/// The 32 bits of `data` from bit `bit` on.
quint32 read32(const unsigned char *data, quint64 bit)
{
    quint32 v = 0;
    for (int i = 0; i < 4; ++i)
        v = (v << 8) | readBits(data, bit + quint64(8 * i), 8);
    return v;
}

/// Finds the markers of the first stream's blocks and its end. False when the data is not one
/// whole stream whose blocks' sums fold into its own: the library then reads it as it is (and
/// says what is wrong with it). A marker's bits may also occur inside a block's coded bits; a
/// block cut there does not decode, and the library reads the stream instead.
bool findBlocks(const unsigned char *data, qint64 size, StreamBlocks &out)
{
    if (size < 14 || data[0] != 'B' || data[1] != 'Z' || data[2] != 'h' || data[3] < '1' || data[3] > '9')
        return false;
    out.level = data[3] - '0';
    constexpr quint64 mask = (quint64(1) << 48) - 1;
    const quint64 bits = quint64(size) * 8;
    quint64 window = 0;
    for (quint64 bit = 32; bit < bits; ++bit) {
        window = ((window << 1) | ((data[bit >> 3] >> (7 - (bit & 7))) & 1)) & mask;
        if (bit < 32 + 47)
            continue;
        const quint64 at = bit - 47;
        if (window == kBlockMarker) {
            out.starts.push_back(at);
        } else if (window == kEndMarker) {
            if (at + 48 + 32 > bits || out.starts.empty() || out.starts.front() != 32)
                return false;
            out.end = at;
            out.crc = read32(data, at + 48);
            quint32 folded = 0;
            for (quint64 start : out.starts) {
                if (start + 48 + 32 > at)
                    return false;
                folded = ((folded << 1) | (folded >> 31)) ^ read32(data, start + 48);
            }
            return folded == out.crc;
        }
    }
    return false;
}

/// The bits [from, from + count) of `data` as a block of their own, from bit 0.
bz::EncodedBlock blockBits(const unsigned char *data, quint64 from, quint64 count)
{
    bz::EncodedBlock b;
    b.bitCount = count;
    b.bits.resize(std::size_t((count + 7) / 8));
    const unsigned char *src = data + (from >> 3);
    const int shift = int(from & 7);
    const std::size_t n = b.bits.size();
    const std::size_t available = std::size_t(((from + count + 7) >> 3) - (from >> 3));
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned hi = src[i];
        const unsigned lo = i + 1 < available ? src[i + 1] : 0;
        b.bits[i] = shift == 0 ? quint8(hi) : quint8((hi << shift) | (lo >> (8 - shift)));
    }
    b.crc = read32(data, from + 48);
    return b;
}

/// Decodes one block, made a stream of its own, by the library; empty when it does not decode.
std::optional<QByteArray> decodeBlock(const unsigned char *data, quint64 from, quint64 count, int level)
{
    StreamJoiner joiner(level);
    joiner.add(blockBits(data, from, count));
    joiner.finish();
    const QByteArray &in = joiner.bytes();
    bz_stream s{};
    if (BZ2_bzDecompressInit(&s, 0, 0) != BZ_OK)
        return std::nullopt;
    DecompressGuard guard{&s};
    QByteArray out;
    out.resize(qsizetype(level) * 100000 + 4096);
    s.next_in = const_cast<char *>(in.constData());
    s.avail_in = unsigned(in.size());
    qsizetype used = 0;
    for (;;) {
        if (used == out.size())
            out.resize(out.size() * 2);
        s.next_out = out.data() + used;
        s.avail_out = unsigned(out.size() - used);
        const unsigned before = s.avail_out;
        const int rc = BZ2_bzDecompress(&s);
        used += qsizetype(before - s.avail_out);
        if (rc == BZ_STREAM_END)
            break;
        if (rc != BZ_OK || (s.avail_in == 0 && before == s.avail_out))
            return std::nullopt;
    }
    if (s.avail_in != 0)
        return std::nullopt;
    out.resize(used);
    return out;
}

/// Passes on what is written after its first `skip` bytes.
class SkipFirst : public QIODevice {
public:
    SkipFirst(QIODevice &target, qint64 skip) : m_target(target), m_skip(skip) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        const qint64 dropped = std::min(m_skip, size);
        m_skip -= dropped;
        if (size > dropped && m_target.write(data + dropped, size - dropped) != size - dropped) {
            setErrorString(m_target.errorString());
            return -1;
        }
        return size;
    }

private:
    QIODevice &m_target;
    qint64 m_skip;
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

void Tbzip2::waitForStart()
{
    if (status)
        status(QStringLiteral("10 sec pana incep ......"));
    if (countdown)
        countdown(*this);
    if (status)
        status(QStringLiteral("Asteptati se comprima ......"));
}

void Tbzip2::Comprima(QIODevice &input, QIODevice &output)
{
    waitForStart();
    const qsizetype bufferBytes = qsizetype(m_bufferSize) * 1024;
    yield();
    if (!input.seek(0))
        throw Bzip2Error("Intrarea nu poate fi citita de la inceput");
    const qint64 size = input.size();
    Bzip2Writer writer(output, m_blockSize);
    std::vector<char> buffer(static_cast<size_t>(bufferBytes));
    qint64 sinceYield = 0;
    for (;;) {
        const qint64 n = input.read(buffer.data(), bufferBytes);
        if (n < 0)
            throw Bzip2Error(QStringLiteral("Eroare la citire: %1").arg(input.errorString()).toStdString());
        if (n == 0)
            break;
        writer.write(buffer.data(), n);
        // Window messages and the bar about once a block, whatever the buffers' size.
        if ((sinceYield += n) >= 100000) {
            sinceYield = 0;
            if (progress)
                progress(input.pos(), size);
            yield();
        }
    }
    writer.finish();
    if (progress)
        progress(size, size);
}

qint64 Tbzip2::decompressBlocks(QIODevice &input, QIODevice &output)
{
    // The whole file in memory: a backup of 10,000 employees and 24 months is about 20 MB.
    constexpr qint64 MostInMemory = qint64(1) << 30;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const qint64 size = input.size();
    if (cores < 2 || size <= 0 || size > MostInMemory || !input.seek(0))
        return 0;
    const QByteArray file = input.read(size);
    if (file.size() != size)
        return 0;
    const auto *data = reinterpret_cast<const unsigned char *>(file.constData());
    StreamBlocks blocks;
    if (!findBlocks(data, size, blocks))
        return 0;
    const std::size_t n = blocks.starts.size();
    const auto decode = [&](std::size_t i) {
        const quint64 from = blocks.starts[i], to = i + 1 < n ? blocks.starts[i + 1] : blocks.end;
        return decodeBlock(data, from, to - from, blocks.level);
    };
    // Twice as many blocks in hand as there are cores; written in order as they come.
    std::deque<std::future<std::optional<QByteArray>>> pending;
    std::size_t next = 0;
    qint64 written = 0;
    const auto fill = [&] {
        while (next < n && pending.size() < 2 * std::size_t(cores))
            pending.push_back(std::async(std::launch::async, decode, next++));
    };
    struct Drain {
        std::deque<std::future<std::optional<QByteArray>>> &p;
        ~Drain()
        {
            for (auto &f : p)
                if (f.valid())
                    f.wait();
        }
    } drain{pending};
    fill();
    for (std::size_t i = 0; i < n; ++i) {
        const std::optional<QByteArray> bytes = pending.front().get();
        pending.pop_front();
        if (!bytes)
            return written == 0 ? 0 : -written - 1;
        fill();
        writeAll(output, bytes->constData(), bytes->size());
        written += bytes->size();
        if (progress)
            progress(qint64(blocks.starts[i] / 8), size);
        yield();
    }
    if (progress)
        progress(size, size);
    return written == 0 ? 0 : written;
}

void Tbzip2::Decomprima(QIODevice &input, QIODevice &output)
{
    if (status)
        status(QStringLiteral("Asteptati se decomprima ......"));
    // The blocks decoded on every core; where that cannot be done (not one whole stream, a block
    // that does not decode), the library reads the stream, passing over what was written already.
    const qint64 blocksWritten = decompressBlocks(input, output);
    if (blocksWritten > 0)
        return;
    if (blocksWritten < 0) {
        SkipFirst rest(output, -blocksWritten - 1);
        decompressStream(input, rest);
        return;
    }
    decompressStream(input, output);
}

void Tbzip2::decompressStream(QIODevice &input, QIODevice &output)
{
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

namespace {

/// Decodes a stream by the library as its bytes arrive, on a thread of its own, hashing what it
/// gives.
class StreamCheck {
public:
    StreamCheck() : m_thread([this] { run(); }) {}
    ~StreamCheck() { close(); }

    void feed(QByteArray bytes)
    {
        {
            std::lock_guard lock(m_mutex);
            m_queue.push_back(std::move(bytes));
        }
        m_wake.notify_one();
    }
    /// No more bytes: waits for the decoder.
    void close()
    {
        {
            std::lock_guard lock(m_mutex);
            m_closed = true;
        }
        m_wake.notify_one();
        if (m_thread.joinable())
            m_thread.join();
    }
    /// After close(): the stream ended where its bytes did, without an error.
    bool whole() const { return m_whole; }
    qint64 produced() const { return m_produced; }
    QByteArray hash() const { return m_hash; }

private:
    void run()
    {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        bz_stream s{};
        bool failed = libraryCode(BZ2_bzDecompressInit(&s, 0, 0)) != BZ_OK;
        bool ended = false;
        std::vector<char> out(1 << 18);
        for (;;) {
            QByteArray bytes;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return m_closed || !m_queue.empty(); });
                if (m_queue.empty())
                    break;
                bytes = std::move(m_queue.front());
                m_queue.pop_front();
            }
            if (failed || bytes.isEmpty())
                continue;
            if (ended) { // bytes after the end of the stream
                failed = true;
                continue;
            }
            s.next_in = bytes.data();
            s.avail_in = unsigned(bytes.size());
            do {
                s.next_out = out.data();
                s.avail_out = unsigned(out.size());
                const int rc = libraryCode(BZ2_bzDecompress(&s));
                if (rc != BZ_OK && rc != BZ_STREAM_END) {
                    failed = true;
                    break;
                }
                const qint64 n = qint64(out.size()) - qint64(s.avail_out);
                hash.addData(QByteArrayView(out.data(), n));
                m_produced += n;
                if (rc == BZ_STREAM_END) {
                    ended = true;
                    failed = failed || s.avail_in > 0;
                    break;
                }
            } while (s.avail_in > 0 || s.avail_out == 0);
        }
        BZ2_bzDecompressEnd(&s);
        m_whole = !failed && ended;
        m_hash = hash.result();
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<QByteArray> m_queue;
    bool m_closed = false;
    bool m_whole = false;
    qint64 m_produced = 0;
    QByteArray m_hash;
    std::thread m_thread;
};

} // namespace

/// The encoding threads of one writer, one a core: a block's work arrays stay with its thread,
/// so that each block does not fault in fresh pages.
class EncoderPool {
public:
    explicit EncoderPool(int threads)
    {
        for (int i = 0; i < threads; ++i)
            m_threads.emplace_back([this] { work(); });
    }
    ~EncoderPool()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        for (std::thread &t : m_threads)
            t.join();
    }
    std::future<bz::EncodedBlock> encode(QByteArray piece, int blockSize)
    {
        std::packaged_task<bz::EncodedBlock()> task([piece = std::move(piece), blockSize] {
            return bz::encodeBlock(reinterpret_cast<const unsigned char *>(piece.constData()), size_t(piece.size()), blockSize);
        });
        std::future<bz::EncodedBlock> result = task.get_future();
        {
            std::lock_guard lock(m_mutex);
            m_tasks.push_back(std::move(task));
        }
        m_wake.notify_one();
        return result;
    }

private:
    void work()
    {
        for (;;) {
            std::packaged_task<bz::EncodedBlock()> task;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return m_stop || !m_tasks.empty(); });
                if (m_tasks.empty())
                    return;
                task = std::move(m_tasks.front());
                m_tasks.pop_front();
            }
            task(); // an exception goes to the task's future
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::packaged_task<bz::EncodedBlock()>> m_tasks;
    bool m_stop = false;
    std::vector<std::thread> m_threads;
};

struct Bzip2Writer::Impl {
    Impl(QIODevice &out, int size, bool check)
        : output(out), blockSize(size), chunkBytes(qsizetype(bz::blockInputLimit(size))), joined(size),
          inFlight(size_t(std::max(2, QThread::idealThreadCount())) * 2), pool(std::max(2, QThread::idealThreadCount()))
    {
        chunk.reserve(chunkBytes);
        if (check) {
            inputHash = std::make_unique<QCryptographicHash>(QCryptographicHash::Sha256);
            streamCheck = std::make_unique<StreamCheck>();
        }
    }

    void dispatch()
    {
        if (chunk.isEmpty())
            return;
        working.push_back(pool.encode(std::move(chunk), blockSize));
        chunk = QByteArray();
        chunk.reserve(chunkBytes);
    }
    void takeOne()
    {
        joined.add(working.front().get());
        working.pop_front();
        if (joined.bytes().size() >= (1 << 16))
            flush();
    }
    void flush()
    {
        const QByteArray &bytes = joined.bytes();
        if (bytes.isEmpty())
            return;
        if (streamCheck)
            streamCheck->feed(bytes);
        writeAll(output, bytes.constData(), bytes.size());
        out += bytes.size();
        joined.clearBytes();
    }

    QIODevice &output;
    const int blockSize;
    const qsizetype chunkBytes;
    StreamJoiner joined;
    const size_t inFlight;
    EncoderPool pool;
    std::deque<std::future<bz::EncodedBlock>> working;
    QByteArray chunk;
    std::atomic<qint64> in{0}, out{0};
    bool finished = false;
    bool checkedWhole = false;
    std::unique_ptr<QCryptographicHash> inputHash;
    std::unique_ptr<StreamCheck> streamCheck;
};

Bzip2Writer::Bzip2Writer(QIODevice &output, int blockSize, bool check)
    : d(std::make_unique<Impl>(output, std::clamp(blockSize, 1, 9), check))
{
}

Bzip2Writer::~Bzip2Writer() = default; // the pool finishes the pieces it holds, the check ends

void Bzip2Writer::write(const char *data, qint64 size)
{
    if (d->finished)
        throw Bzip2Error("Arhiva este deja incheiata");
    if (d->inputHash)
        d->inputHash->addData(QByteArrayView(data, size));
    d->in += size;
    while (size > 0) {
        const qint64 take = std::min<qint64>(size, d->chunkBytes - d->chunk.size());
        d->chunk.append(data, qsizetype(take));
        data += take;
        size -= take;
        if (d->chunk.size() < d->chunkBytes)
            break;
        d->dispatch();
        // The pieces done are joined as soon as they are; at the limit the oldest is waited for.
        while (!d->working.empty()
               && (d->working.size() >= d->inFlight
                   || d->working.front().wait_for(std::chrono::seconds(0)) == std::future_status::ready))
            d->takeOne();
    }
}

void Bzip2Writer::finish()
{
    if (d->finished)
        return;
    d->dispatch();
    while (!d->working.empty())
        d->takeOne();
    d->joined.finish();
    d->flush();
    d->finished = true;
    if (d->streamCheck) {
        d->streamCheck->close();
        d->checkedWhole = d->streamCheck->whole() && d->streamCheck->produced() == d->in
                          && d->streamCheck->hash() == d->inputHash->result();
    }
}

qint64 Bzip2Writer::bytesIn() const { return d->in; }
qint64 Bzip2Writer::bytesOut() const { return d->out; }
bool Bzip2Writer::checked() const { return d->checkedWhole; }

} // namespace zv::admin
