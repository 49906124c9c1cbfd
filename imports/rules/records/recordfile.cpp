/*
 * Loads a file of fixed-length records into memory and decodes fields from it by offset.
 * RecordFile owns the bytes, record() gives a view into them, and Fields reads such a view through
 * raw(), which supplies zero bytes past the record's end. Nothing is copied until a field is read,
 * so the RecordFile and the CodePage must outlive the Fields built on them.
 */
#include "recordfile.h"

#include <boundedfile.h>

#include <dbffile.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cmath>
#include <cstring>
#include <limits>

namespace zv::imports::records {

QString cannotOpenMessage(const QString &path)
{
    return QStringLiteral("Nu pot deschide ") + QDir::toNativeSeparators(path) + QStringLiteral(" !");
}

QString RecordFile::pathOf(const QString &folder, const QString &name)
{
    return zv::dbase::findTableFile(folder, name);
}

std::optional<RecordFile> RecordFile::open(const QString &folder, const QString &name)
{
    RecordFile f;
    f.m_path = pathOf(folder, name);
    if (!QFileInfo::exists(f.m_path))
        return std::nullopt;
    // Only a missing path gives nullopt; a file that exists but fails here throws RecordError with
    // the reader's own text.
    zv::rtl::FileRead file = zv::rtl::readBoundedFile(f.m_path, zv::rtl::kMaxRecordFileBytes);
    if (!file.ok())
        throw RecordError(file.error);
    f.m_bytes = std::move(file.bytes);
    return f;
}

RecordFile RecordFile::require(const QString &folder, const QString &name)
{
    std::optional<RecordFile> f = open(folder, name);
    // The path is worked out again because an empty optional carries none.
    if (!f)
        throw RecordError(cannotOpenMessage(pathOf(folder, name)));
    return std::move(*f);
}

int RecordFile::count(int recordLength) const
{
    return recordLength > 0 ? int(m_bytes.size() / recordLength) : 0;
}

QByteArrayView RecordFile::record(int index, int recordLength) const
{
    // The bound is count(), so a trailing partial record is refused too: 105 bytes in records of
    // 50 allow indexes 0 and 1.
    if (index < 0 || index >= count(recordLength))
        throw std::out_of_range("record index");
    return QByteArrayView(m_bytes).sliced(qsizetype(index) * recordLength, recordLength);
}

QString CodePage::decode(QByteArrayView bytes) const
{
    QStringDecoder decoder(name.constData());
    // A code page name unknown to Qt raises no error: each byte then becomes the Latin-1 character
    // of the same code.
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return QString(decoder(bytes));
}

QByteArray Fields::raw(int offset, int length) const
{
    // The zero fill is what a reader sees beyond the record: offset 8, length 4 in a 10-byte
    // record gives two record bytes and two zeros. A negative offset leaves the whole field zero.
    QByteArray out(length < 0 ? 0 : length, '\0');
    for (int i = 0; i < out.size(); ++i) {
        const qsizetype at = qsizetype(offset) + i;
        if (offset >= 0 && at < m_record.size())
            out[i] = m_record[at];
    }
    return out;
}

QByteArray Fields::textBytes(int offset, int length) const
{
    const QByteArray bytes = raw(offset, length);
    const qsizetype nul = bytes.indexOf('\0');
    return nul < 0 ? bytes : bytes.left(nul);
}

QString Fields::text(int offset, int length, bool trimmed) const
{
    QByteArray bytes = textBytes(offset, length);
    if (trimmed) {
        qsizetype b = 0, e = bytes.size();
        // Without the cast, a signed char would make bytes from 128 up negative, and accented
        // letters at the ends would be trimmed.
        while (b < e && quint8(bytes[b]) <= 32)
            ++b;
        while (e > b && quint8(bytes[e - 1]) <= 32)
            --e;
        bytes = bytes.mid(b, e - b);
    }
    return m_codePage->decode(bytes);
}

namespace {

template <typename T> T little(const QByteArray &bytes)
{
    using U = std::make_unsigned_t<T>;
    U v = 0;
    // Runs from the highest byte down, whatever the host's byte order: 34 12 (hex) gives 0x1234,
    // and FF FF ends as -1 after the cast to qint16.
    for (int i = int(sizeof(T)) - 1; i >= 0; --i)
        v = U((v << 8) | quint8(bytes[i]));
    return T(v);
}

} // namespace

qint16 Fields::int16(int offset) const { return little<qint16>(raw(offset, 2)); }
qint32 Fields::int32(int offset) const { return little<qint32>(raw(offset, 4)); }
qint8 Fields::int8(int offset) const { return qint8(raw(offset, 1)[0]); }
quint8 Fields::uint8(int offset) const { return quint8(raw(offset, 1)[0]); }

float Fields::float32(int offset) const
{
    const quint32 bits = quint32(little<qint32>(raw(offset, 4)));
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

double Fields::float64(int offset) const
{
    const quint64 bits = quint64(little<qint64>(raw(offset, 8)));
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

std::optional<int> wholeNumber(QByteArrayView text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size())
        return std::nullopt;
    qint64 v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        v = v * 10 + (text[i] - '0');
        // Checked after each digit, so v cannot overflow 64 bits however long the text is.
        if (v > std::numeric_limits<int>::max())
            return std::nullopt;
    }
    return int(negative ? -v : v);
}

DateText dateText(QByteArrayView text)
{
    const auto part = [&text](qsizetype from, qsizetype length) {
        return from < text.size() ? text.sliced(from, qMin(length, text.size() - from)) : QByteArrayView();
    };
    const std::optional<int> day = wholeNumber(part(0, 2));
    const std::optional<int> month = wholeNumber(part(3, 2));
    const std::optional<int> year = wholeNumber(part(6, 4));
    DateText d;
    d.numbers = day && month && year;
    // In "05.03.2001" the separators are skipped unread. Year 0 leaves numbers true but the date
    // invalid, as does a 31 February.
    if (d.numbers && *year > 0)
        d.date = QDate(*year, *month, *day);
    return d;
}

std::optional<qlonglong> truncated(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double t = std::trunc(value);
    // The limit lies just under 2^63, which keeps the cast below defined.
    if (t >= 9.2e18 || t <= -9.2e18)
        return std::nullopt;
    return qlonglong(t);
}

QString generalText(double value)
{
    return QString::number(value, 'g', 15);
}

} // namespace zv::imports::records
