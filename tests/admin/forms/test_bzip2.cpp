#include <bzip2.h>
#include <bzip2block.h>
#include <bzip2window.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QLabel>
#include <QProcess>
#include <QRandomGenerator>
#include <QSlider>
#include <QTemporaryFile>

using zv::admin::Bzip2Error;
using zv::admin::Tbzip2;

namespace {

QByteArray compress(const QByteArray &data, int block, int buffer)
{
    Tbzip2 z;
    z.setBlockSize(block);
    z.setBufferSize(buffer);
    QBuffer in, out;
    in.setData(data);
    in.open(QIODevice::ReadOnly);
    out.open(QIODevice::WriteOnly);
    z.Comprima(in, out);
    return out.data();
}

QByteArray decompress(const QByteArray &data, int buffer = 32)
{
    Tbzip2 z;
    z.setBufferSize(buffer);
    QBuffer in, out;
    in.setData(data);
    in.open(QIODevice::ReadOnly);
    out.open(QIODevice::WriteOnly);
    z.Decomprima(in, out);
    return out.data();
}

/// Text that compresses like a dump: repeated statements with varying numbers, and noise.
QByteArray sample(qsizetype size, quint32 seed)
{
    QRandomGenerator g(seed);
    QByteArray s;
    s.reserve(size + 100);
    while (s.size() < size) {
        s += "INSERT INTO zovirav0001.salarizare (id, tarifar) VALUES (" + QByteArray::number(g.bounded(1000000)) + ", ";
        s += QByteArray::number(g.bounded(10000)) + ");\n";
        if (g.bounded(10) == 0)
            for (int i = 0; i < 20; ++i)
                s += char(g.bounded(256));
    }
    s.truncate(size);
    return s;
}

/// The bunzip2 program's reading of a compressed text.
QByteArray bunzip2(const QByteArray &compressed)
{
    QProcess p;
    p.start(QStringLiteral("bunzip2"), {QStringLiteral("-c")});
    p.write(compressed);
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    return p.readAllStandardOutput();
}

/// How many bzip2 streams Python's decoder finds in `compressed`, and whether they give `data`.
int pythonStreams(const QByteArray &compressed, const QByteArray &data)
{
    QTemporaryFile z, d;
    EXPECT_TRUE(z.open() && d.open());
    z.write(compressed);
    z.flush();
    d.write(data);
    d.flush();
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral("-c"), QStringLiteral(
        "import bz2,sys\n"
        "b=open(sys.argv[1],'rb').read(); want=open(sys.argv[2],'rb').read(); out=b''; n=0\n"
        "while b:\n"
        "  d=bz2.BZ2Decompressor(); out+=d.decompress(b); n+=1\n"
        "  assert d.eof\n"
        "  b=d.unused_data\n"
        "print(n if out==want else -1)\n"), z.fileName(), d.fileName()});
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput().trimmed().toInt();
}

} // namespace

TEST(Bzip2, ManyBlocksMakeOneStream)
{
    // Packed in pieces on several cores, the blocks still form one stream that a decoder reading
    // a single stream takes whole: dump-like text, text that the first step grows by a quarter
    // (runs of exactly four equal bytes), and one long run that it shrinks.
    QByteArray fours;
    for (int i = 0; fours.size() < 2500000; ++i)
        fours += QByteArray(4, char('a' + i % 26));
    const QByteArray inputs[] = {sample(3000000, 11), fours, QByteArray(1500000, 'x')};
    for (const QByteArray &data : inputs)
        for (int block : {1, 9}) {
            SCOPED_TRACE(testing::Message() << data.size() << " bytes, block " << block);
            const QByteArray z = compress(data, block, 150);
            EXPECT_EQ(pythonStreams(z, data), 1);
            EXPECT_EQ(decompress(z), data);
        }
    EXPECT_EQ(pythonStreams(compress({}, 1, 32), {}), 1);
}

TEST(Bzip2, RoundTripsOverBlockAndBufferSizes)
{
    struct Case {
        qsizetype size;
        int block, buffer;
    };
    const Case cases[] = {
        {0, 1, 32},          // empty input
        {100001, 1, 1},      // one block plus one byte, buffers of 1 KB
        {100001, 1, 150},
        {900001, 9, 3},      // the largest block plus one, small buffers
        {350000, 2, 4096},   // buffers larger than the input
        {250000, 3, 7}, {250000, 4, 64}, {250000, 5, 1}, {250000, 6, 150}, {250000, 7, 2}, {250000, 8, 33},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " bytes, block " << c.block << ", buffer " << c.buffer);
        const QByteArray data = sample(c.size, quint32(c.size + c.block));
        const QByteArray z = compress(data, c.block, c.buffer);
        EXPECT_TRUE(z.startsWith("BZh" + QByteArray::number(c.block)));
        EXPECT_EQ(decompress(z, c.buffer), data);
        EXPECT_EQ(decompress(z, 1), data);
        EXPECT_EQ(bunzip2(z), data); // a reader of its own
    }
}

TEST(Bzip2, DamagedOrCutStreamsRaise)
{
    const QByteArray data = sample(300000, 7);
    const QByteArray z = compress(data, 1, 32);
    EXPECT_THROW(decompress(z.left(z.size() / 2)), Bzip2Error);     // cut in the middle
    EXPECT_THROW(decompress(z.left(z.size() - 3)), Bzip2Error);     // cut before the end marker
    QByteArray damaged = z;
    damaged[damaged.size() / 3] = char(damaged[damaged.size() / 3] ^ 0x5a);
    EXPECT_THROW(decompress(damaged), Bzip2Error);
    EXPECT_THROW(decompress("not a bzip2 stream at all"), Bzip2Error);
    EXPECT_THROW(decompress(QByteArray()), Bzip2Error);
    // Bytes after a complete stream are not read and raise nothing.
    EXPECT_EQ(decompress(z + "trailing garbage\n" + z), data);
    EXPECT_EQ(decompress(compress({}, 1, 32)), QByteArray());
}

TEST(Bzip2, BlocksDecodedApartGiveTheStreamsBytesInOrder)
{
    // The blocks of a stream are decoded on several cores and written in order: a stream of the
    // bzip2 program (blocks of 900 KB) as one of the program's own (blocks of 100 KB); a block
    // damaged late in the stream raises after the blocks before it were written; a text full of
    // the markers' bytes comes back whole.
    const QByteArray data = sample(4000000, 23);
    QProcess p;
    p.start(QStringLiteral("bzip2"), {QStringLiteral("-9"), QStringLiteral("-c")});
    p.write(data);
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(60000));
    const QByteArray theirs = p.readAllStandardOutput();
    EXPECT_EQ(decompress(theirs), data);
    const QByteArray ours = compress(data, 1, 32);
    EXPECT_EQ(decompress(ours), data);

    QByteArray damaged = ours;
    damaged[damaged.size() * 4 / 5] = char(damaged[damaged.size() * 4 / 5] ^ 0x21);
    Tbzip2 z;
    QBuffer in, out;
    in.setData(damaged);
    in.open(QIODevice::ReadOnly);
    out.open(QIODevice::WriteOnly);
    EXPECT_THROW(z.Decomprima(in, out), Bzip2Error);
    // The blocks before the damaged one, each once (the library may write some of the damaged
    // block's bytes before its check sum fails, as it did when it read the whole stream).
    const qsizetype before = data.size() * 3 / 5;
    ASSERT_GT(out.data().size(), before);
    EXPECT_TRUE(out.data().left(before) == data.left(before)) << "what was written before the damage, once";

    QByteArray markers;
    for (int i = 0; markers.size() < 700000; ++i)
        markers += QByteArray::fromHex("314159265359") + QByteArray::fromHex("177245385090") + QByteArray::number(i);
    for (int block : {1, 9}) {
        const QByteArray packed = compress(markers, block, 64);
        EXPECT_EQ(decompress(packed), markers) << block;
    }
}

TEST(Bzip2Block, RotationsComeSorted)
{
    // Every rotation no greater than the next one, each rotation once: periodic texts (whose equal
    // rotations may come in any order), runs, both ends of the byte range, dump-like text.
    QByteArray period3;
    while (period3.size() < 3000)
        period3 += "abc";
    QRandomGenerator g(17);
    QByteArray twoLetters;
    for (int i = 0; i < 2000; ++i)
        twoLetters += char('a' + g.bounded(2));
    const QByteArray texts[] = {"a", "aa", "ab", "ba", "banana", "mississippi", QByteArray("abab").repeated(10), "aaaaab",
                                "baaaaa", period3, period3 + "a", twoLetters, QByteArray("\x00\xff\x00\xff\x01", 5).repeated(40),
                                sample(5000, 3)};
    for (const QByteArray &text : texts) {
        SCOPED_TRACE(text.left(40).toStdString());
        const auto *t = reinterpret_cast<const unsigned char *>(text.constData());
        const qsizetype n = text.size();
        const std::vector<std::int32_t> order = zv::admin::bz::sortRotations(t, size_t(n));
        ASSERT_EQ(qsizetype(order.size()), n);
        std::vector<bool> seen(static_cast<size_t>(n));
        for (std::int32_t p : order) {
            ASSERT_TRUE(p >= 0 && p < n && !seen[size_t(p)]);
            seen[size_t(p)] = true;
        }
        const auto rotation = [&](std::int32_t p) { return text.mid(p) + text.left(p); };
        for (qsizetype i = 0; i + 1 < n; ++i)
            ASSERT_LE(rotation(order[size_t(i)]), rotation(order[size_t(i + 1)])) << "at " << i;
    }
    EXPECT_TRUE(zv::admin::bz::sortRotations(nullptr, 0).empty());
}

TEST(Bzip2Writer, PiecesOfAnySizeMakeTheSameCheckedStream)
{
    // The blocks are cut by the writer, not by the caller's pieces: pieces of one byte, just
    // under, at and over a block's input, and larger ones give the same stream, which the check
    // decodes whole.
    const QByteArray data = sample(700000, 23);
    const qsizetype block = qsizetype(zv::admin::bz::blockInputLimit(1));
    QByteArray whole;
    for (const qsizetype piece : {data.size(), qsizetype(1), qsizetype(7), block - 1, block, block + 1, qsizetype(200000)}) {
        SCOPED_TRACE(piece);
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        zv::admin::Bzip2Writer w(out, 1, true);
        const qsizetype limit = piece == 1 ? 20000 : data.size(); // one byte at a time for the first 20,000 only
        qsizetype at = 0;
        for (; at < limit; at += piece)
            w.write(data.constData() + at, std::min(piece, data.size() - at));
        if (at < data.size())
            w.write(data.constData() + at, data.size() - at);
        w.finish();
        EXPECT_TRUE(w.checked());
        EXPECT_EQ(w.bytesIn(), data.size());
        EXPECT_EQ(w.bytesOut(), out.data().size());
        if (whole.isEmpty())
            whole = out.data();
        EXPECT_EQ(out.data(), whole);
    }
    EXPECT_EQ(bunzip2(whole), data);
    EXPECT_EQ(pythonStreams(whole, data), 1);

    // Nothing written: an empty stream, checked.
    QBuffer empty;
    empty.open(QIODevice::WriteOnly);
    zv::admin::Bzip2Writer e(empty, 1, true);
    e.finish();
    EXPECT_TRUE(e.checked());
    EXPECT_EQ(decompress(empty.data()), QByteArray());

    // An output that refuses its bytes raises.
    QBuffer readOnly;
    readOnly.open(QIODevice::ReadOnly);
    zv::admin::Bzip2Writer r(readOnly, 1, true);
    EXPECT_THROW(
        {
            r.write(data.constData(), data.size());
            r.finish();
        },
        Bzip2Error);
}

TEST(Bzip2, PropertiesKeepTheirRange)
{
    Tbzip2 z;
    EXPECT_EQ(z.BlockSize(), 1);
    EXPECT_EQ(z.BufferSize(), 32);
    for (int v : {0, 10, -1})
        z.setBlockSize(v);
    for (int v : {0, 4097, -5})
        z.setBufferSize(v);
    EXPECT_EQ(z.BlockSize(), 1);
    EXPECT_EQ(z.BufferSize(), 32);
    z.setBlockSize(9);
    z.setBufferSize(4096);
    EXPECT_EQ(z.BlockSize(), 9);
    EXPECT_EQ(z.BufferSize(), 4096);
}

TEST(Bzip2, OverFiles)
{
    const QByteArray data = sample(500000, 3);
    QTemporaryFile in, packed, out;
    ASSERT_TRUE(in.open() && packed.open() && out.open());
    in.write(data);
    Tbzip2 z;
    z.setBufferSize(150);
    z.Comprima(in, packed);
    z.Decomprima(packed, out);
    out.seek(0);
    EXPECT_EQ(out.readAll(), data);
}

TEST(Bzip2Window, CountdownRestartsOnEverySliderMove)
{
    Tbzip2 z;
    zv::admin::Bzip2Window w(z);
    // Run the countdown with the clocks driven by hand: nine seconds pass, then a slider moves.
    bool started = false;
    z.countdown = [&](Tbzip2 &) {
        QMetaObject::invokeMethod(&w, [&] {
            for (int i = 0; i < 9; ++i)
                w.countdownTick();
            EXPECT_EQ(w.statusLabel->text(), QStringLiteral("2 sec pana incep ......"));
            w.levelSlider->setValue(5);
            EXPECT_EQ(w.statusLabel->text(), QStringLiteral("10 sec pana incep ......"));
            EXPECT_TRUE(w.startTimer.isActive());
            EXPECT_EQ(w.startTimer.interval(), 10000);
            EXPECT_EQ(w.counter, 10);
            w.bufferSlider->setValue(4096);
            EXPECT_EQ(w.bufferLabel->text(), QStringLiteral("Buffer de memorie: 4096k"));
            EXPECT_EQ(w.levelLabel->text(), QStringLiteral("Nivel compresie: 5"));
            w.close(); // the user cannot close it
            EXPECT_TRUE(w.isVisible());
            w.startNow();
            started = true;
        }, Qt::QueuedConnection);
        w.runCountdown();
    };
    const QByteArray data = sample(200000, 11);
    QBuffer in, out;
    in.setData(data);
    in.open(QIODevice::ReadOnly);
    out.open(QIODevice::WriteOnly);
    z.Comprima(in, out);
    EXPECT_TRUE(started);
    EXPECT_EQ(z.BlockSize(), 5);
    EXPECT_EQ(z.BufferSize(), 4096);
    EXPECT_TRUE(out.data().startsWith("BZh5"));
    EXPECT_EQ(w.statusLabel->text(), QStringLiteral("Asteptati se comprima ......"));
    EXPECT_EQ(decompress(out.data()), data);
}
