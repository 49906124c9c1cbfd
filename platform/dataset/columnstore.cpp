/*
 * Keeps the values of a dataset column in typed arrays and converts them from and to the server's
 * binary and text forms, QVariant and Decimal. Each row has a flag: 0 for a value, 1 for NULL, 2
 * for a text held in `stored`. A column holds one shared value until a different one arrives, then
 * putSlow makes an array per row. A fill, possibly from several threads, runs prepareFillFlags,
 * prepareFillValues, the stores and finishFill, in that order. The arrays may be carved from a
 * ColumnArena's region, which outlives the arena while any of them is in use.
 */
#include "columnstore.h"
#include "bigblock.h"
#include "dataseterror.h"

#include <decimal.h>
#include <rtlerror.h>

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>

#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <new>

namespace zv::data {

namespace {

/// A region (of huge pages where the system has them) from which the arrays reserved on one
/// thread are carved, one after the other, while a ColumnArena is alive there. Freed when the
/// last of them is.
struct Region {
    // Kept whole, because freeBigBlock needs to know how the memory was obtained.
    BigBlock block;
    char *base = nullptr;
    std::size_t size = 0;
    // Bytes handed out from the start, padding included. It only grows: the room of a freed array
    // is not used again.
    std::size_t used = 0;
    // Arrays carved from the region and not yet freed.
    std::size_t live = 0;
    // True while the arena exists. It keeps a region that has no arrays at the moment from being
    // released under an arena that may still carve from it.
    bool open = true;
};

// Guards the map of regions and the counters in each of them. An array may be freed on another
// thread than the one that reserved it, so the thread-local pointer alone is not enough.
std::mutex &regionMutex()
{
    static std::mutex m;
    return m;
}

// The regions by start address, so that bulkFree can tell from a bare pointer which region it lies
// in, if any.
std::map<std::uintptr_t, Region *> &regions()
{
    static std::map<std::uintptr_t, Region *> r;
    return r;
}

// The region that arrays reserved on this thread come from; null sends them to the ordinary heap.
thread_local Region *t_region = nullptr;

// To be called with regionMutex held, and only for a closed region without live arrays. The map
// entry goes first, since its key is read from the region itself.
void releaseRegion(Region *r)
{
    regions().erase(reinterpret_cast<std::uintptr_t>(r->base));
    freeBigBlock(r->block);
    delete r;
}

} // namespace

ColumnArena::ColumnArena(std::size_t bytes)
{
    // A second arena on a thread that already has a region does nothing: its arrays go on coming
    // from the first one.
    if (bytes == 0 || t_region)
        return;
    const BigBlock block = allocateBigBlock(bytes);
    if (!block.base)
        return; // the arrays come from the ordinary heap
    auto *r = new Region;
    r->block = block;
    r->base = block.base;
    r->size = block.size;
    {
        const std::lock_guard lock(regionMutex());
        regions().emplace(reinterpret_cast<std::uintptr_t>(block.base), r);
    }
    t_region = r;
    m_region = r;
}

// Closes the region but frees it only when no array is left; otherwise the last bulkFree does. The
// pointer cleared is that of the current thread, so an arena must be destroyed on the thread that
// created it.
ColumnArena::~ColumnArena()
{
    if (!m_region)
        return;
    auto *r = static_cast<Region *>(m_region);
    t_region = nullptr;
    const std::lock_guard lock(regionMutex());
    r->open = false;
    if (r->live == 0)
        releaseRegion(r);
}

// Lends the arena's region to the current thread for as long as the Use lives. A thread that
// already has a region keeps it, and m_entered then stays unset, so the destructor does not take
// away a region it did not set.
ColumnArena::Use::Use(const ColumnArena *arena)
{
    if (!arena || !arena->m_region || t_region)
        return;
    t_region = static_cast<Region *>(arena->m_region);
    m_entered = true;
}

ColumnArena::Use::~Use()
{
    if (m_entered)
        t_region = nullptr;
}

template <class T>
void *BulkAllocator<T>::bulkAllocate(std::size_t bytes)
{
    if (Region *r = t_region) {
        // Needed although the pointer is the thread's own: through ColumnArena::Use several
        // threads can carve from one region.
        const std::lock_guard lock(regionMutex());
        // Rounds up to the next 64-byte boundary: with 100 bytes used, the next array starts at
        // 128.
        const std::size_t offset = (r->used + 63) / 64 * 64;
        // An array that does not fit comes from the heap below, and the room left stays open for
        // smaller ones.
        if (offset + bytes <= r->size) {
            r->used = offset + bytes;
            ++r->live;
            return r->base + offset;
        }
    }
    return ::operator new(bytes);
}

template <class T>
void BulkAllocator<T>::bulkFree(void *p, std::size_t) noexcept
{
    if (!p)
        return;
    {
        const std::lock_guard lock(regionMutex());
        auto &all = regions();
        const auto address = reinterpret_cast<std::uintptr_t>(p);
        // The regions do not overlap, so the only candidate is the last one that starts at or
        // before the address. With regions at 100 (size 50) and 300, the address 120 steps back to
        // 100 and lies below 150. The address 200 steps back to 100 too but lies past its end, so
        // it belongs to the heap.
        auto it = all.upper_bound(address);
        if (it != all.begin()) {
            --it;
            Region *r = it->second;
            if (address < it->first + r->size) {
                // Nothing is given back for a single array; only the count falls, and the whole
                // region goes with the last array once the arena is closed.
                if (--r->live == 0 && !r->open)
                    releaseRegion(r);
                return;
            }
        }
    }
    ::operator delete(p);
}

// The member templates are defined in this source file, so each element type used by the arrays
// must be instantiated here; a new one needs its own line.
template struct BulkAllocator<std::uint8_t>;
template struct BulkAllocator<std::uint64_t>;
template struct BulkAllocator<std::int32_t>;
template struct BulkAllocator<std::int64_t>;
template struct BulkAllocator<double>;
template struct BulkAllocator<QString>;

namespace {

// The numbers PostgreSQL gives its built-in types.
enum : unsigned {
    BoolOid = 16, ByteaOid = 17, Int8Oid = 20, Int2Oid = 21, Int4Oid = 23, TextOid = 25, OidOid = 26,
    Float4Oid = 700, Float8Oid = 701, BpcharOid = 1042, VarcharOid = 1043, DateOid = 1082,
    TimeOid = 1083, TimestampOid = 1114, TimestampTzOid = 1184, NumericOid = 1700, NameOid = 19,
    CharOid = 18, JsonOid = 114, UnknownOid = 705,
};

// The powers of ten from 0 to 18, the last that fits in 64 bits. An index must not pass 18, which
// is why the scale is capped where it is used as one.
constexpr std::int64_t kPow10[] = {1LL, 10LL, 100LL, 1000LL, 10000LL, 100000LL, 1000000LL, 10000000LL,
                                   100000000LL, 1000000000LL, 10000000000LL, 100000000000LL,
                                   1000000000000LL, 10000000000000LL, 100000000000000LL,
                                   1000000000000000LL, 10000000000000000LL, 100000000000000000LL,
                                   1000000000000000000LL};
constexpr int kJulian2000 = 2451545; // Julian day of 2000-01-01
constexpr std::int64_t kMsecs2000 = 946684800000LL; // 2000-01-01 in ms since the Unix epoch

// Big-endian, as the server sends it. Each byte goes through an unsigned type first, since a char
// of 0x80 or more could be negative and would fill the upper bits with ones.
std::uint16_t be16(const char *p)
{
    return std::uint16_t((std::uint8_t(p[0]) << 8) | std::uint8_t(p[1]));
}
std::uint32_t be32(const char *p)
{
    return (std::uint32_t(std::uint8_t(p[0])) << 24) | (std::uint32_t(std::uint8_t(p[1])) << 16)
        | (std::uint32_t(std::uint8_t(p[2])) << 8) | std::uint32_t(std::uint8_t(p[3]));
}
std::uint64_t be64(const char *p) { return (std::uint64_t(be32(p)) << 32) | be32(p + 4); }

/// The exact text of a binary numeric.
QString numericBinaryText(const char *p, int len)
{
    if (len < 8)
        return QStringLiteral("0");
    // After four 16-bit header words come groups of four decimal digits, and `weight` is the power
    // of 10000 of the first. 1234567.89 has weight 1, dscale 2 and the groups 123, 4567 and 8900,
    // which read as "123" "4567" and, cut to two decimals, "89".
    const int ndigits = std::int16_t(be16(p));
    const int weight = std::int16_t(be16(p + 2));
    const std::uint16_t sign = be16(p + 4);
    const int dscale = std::int16_t(be16(p + 6));
    if (sign == 0xC000)
        return QStringLiteral("NaN");
    QString intPart;
    QString frac;
    for (int w = weight; w >= 0; --w) {
        const int idx = weight - w;
        // Trailing zero groups are not sent, so a missing one counts as 0: 10000 is the single
        // group 1 with weight 1.
        const int d = idx < ndigits ? be16(p + 8 + 2 * idx) : 0;
        QString s = QString::number(d);
        // Groups after the first keep their leading zeros: 1 and 5 make "10005", not "15".
        if (!intPart.isEmpty())
            s = s.rightJustified(4, QLatin1Char('0'));
        intPart += s;
    }
    if (intPart.isEmpty() || intPart == QLatin1String("0"))
        intPart = QStringLiteral("0");
    // Starts at the first group after the decimal point. For 0.00001234 the weight is -2, so idx
    // starts at -1, which gives "0000", and group 0 then adds "1234".
    for (int idx = weight + 1; frac.size() < dscale; ++idx) {
        const int d = (idx >= 0 && idx < ndigits) ? be16(p + 8 + 2 * idx) : 0;
        frac += QString::number(d).rightJustified(4, QLatin1Char('0'));
    }
    frac.truncate(dscale);
    QString out = intPart;
    if (dscale > 0)
        out += QLatin1Char('.') + frac;
    // The sign is written only when some digit is not 0, so no "-0.00" comes out.
    bool nonZero = false;
    for (QChar ch : out)
        nonZero = nonZero || (ch.isDigit() && ch != QLatin1Char('0'));
    if (sign == 0x4000 && nonZero)
        out.prepend(QLatin1Char('-'));
    return out;
}

/// A binary numeric as a mantissa of `scale` decimals; false when it does not fit.
bool numericBinaryMantissa(const char *p, int len, int scale, std::int64_t *out)
{
    if (len < 8)
        return false;
    const int ndigits = std::int16_t(be16(p));
    const int weight = std::int16_t(be16(p + 2));
    const std::uint16_t sign = be16(p + 4);
    if (sign == 0xC000)
        return false;
    // 128 bits hold the sum safely above the 64-bit range until the check at the end: a single
    // group of 9999 x 10^18 is already past it.
    __int128 m = 0;
    for (int i = 0; i < ndigits; ++i) {
        const int d = be16(p + 8 + 2 * i);
        // For 12.34 at scale 2 the groups are 12 and 3400: the first has e = 2 and adds 1200, the
        // second has e = -2 and adds 3400 / 100 = 34, together 1234.
        const int e = (weight - i) * 4 + scale; // power of ten of this digit group in the mantissa
        if (e >= 0) {
            if (e > 18)
                return false;
            m += __int128(d) * kPow10[e];
        } else if (e > -4) {
            // The digits of the group that lie past the scale fall away here; groups wholly past
            // it add nothing.
            m += d / kPow10[-e];
        }
    }
    if (m > std::numeric_limits<std::int64_t>::max())
        return false;
    *out = sign == 0x4000 ? -std::int64_t(m) : std::int64_t(m);
    return true;
}

/// The values kept as text may arrive from several threads at once (a table read in parts).
std::mutex &storedMutex()
{
    static std::mutex m;
    return m;
}

// Puts the text in `stored` and then flags the row 2, which sends the readers to it. The map is
// shared by all rows, so two threads adding to it must take turns, even for different rows.
void keepStored(Column &c, std::size_t r, const QString &text)
{
    const std::lock_guard lock(storedMutex());
    c.stored[r] = text;
    c.nulls.set(r, 2);
}

/// The server's text of a date of the binary form (days from 2000-01-01) that QDate cannot
/// show, or empty for a date it can.
QString serverOnlyDate(std::int32_t days)
{
    // the days of 0001-01-01 and 9999-12-31, whose Julian days are 1721426 and 5373484
    if (days >= 1721426 - kJulian2000 && days <= 5373484 - kJulian2000)
        return {};
    // The server marks the two infinities with the largest and the smallest 32-bit day count.
    if (days == std::numeric_limits<std::int32_t>::max())
        return QStringLiteral("infinity");
    if (days == std::numeric_limits<std::int32_t>::min())
        return QStringLiteral("-infinity");
    const QDate d = QDate::fromJulianDay(qint64(days) + kJulian2000);
    if (d.isValid() && d.year() >= 1 && d.year() <= 9999)
        return {};
    // Qt counts 1 BC as year -1, the server writes it "0001-01-01 BC"
    const int year = d.year();
    // The year takes at least four digits and more when it has them: year 12345 stays "12345", and
    // year -44 becomes "0044" with " BC" after the day.
    QString text = QStringLiteral("%1-%2-%3")
                       .arg(year < 0 ? -year : year, 4, 10, QLatin1Char('0'))
                       .arg(d.month(), 2, 10, QLatin1Char('0'))
                       .arg(d.day(), 2, 10, QLatin1Char('0'));
    if (year < 0)
        text += QLatin1String(" BC");
    return text;
}

/// Whether a text is a date the server holds and QDate does not: infinity, -infinity, a year
/// of five digits or more, a year before Christ.
bool isServerOnlyDate(const QString &text)
{
    // Anchored at both ends, so spaces around the text make it fail; set trims what it gets before
    // asking.
    static const QRegularExpression form(QStringLiteral("^(?:[-+]?infinity|\\d{5,}-\\d{2}-\\d{2}|\\d{4,}-\\d{2}-\\d{2} BC)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    return form.match(text).hasMatch();
}

// True only when the whole text was read: "12a" fails although 12 has already been written to
// `out`, so a caller must look at the result first.
template <typename T> bool parseInt(QByteArrayView v, T *out)
{
    const auto r = std::from_chars(v.data(), v.data() + v.size(), *out);
    return r.ec == std::errc() && r.ptr == v.data() + v.size();
}

} // namespace

// The types whose binary form storeBinary reads. The list and fieldTypeOf must agree: a type added
// here without a case there would have its bytes taken as UTF-8 text.
bool binaryTypeSupported(unsigned oid)
{
    switch (oid) {
    case BoolOid: case ByteaOid: case Int8Oid: case Int2Oid: case Int4Oid: case TextOid: case OidOid:
    case Float4Oid: case Float8Oid: case BpcharOid: case VarcharOid: case DateOid: case TimeOid:
    case TimestampOid: case TimestampTzOid: case NumericOid: case NameOid: case CharOid: case JsonOid:
    case UnknownOid:
        return true;
    default:
        return false;
    }
}

FieldType fieldTypeOf(unsigned oid)
{
    switch (oid) {
    case BoolOid: return FieldType::Boolean;
    case Int2Oid: return FieldType::SmallInt;
    case Int4Oid: return FieldType::Integer;
    // An oid is unsigned and may pass the 32-bit signed range, hence the 64-bit type.
    case Int8Oid: case OidOid: return FieldType::LargeInt;
    case Float4Oid: case Float8Oid: return FieldType::Float;
    case NumericOid: return FieldType::Numeric;
    case DateOid: return FieldType::Date;
    case TimestampOid: case TimestampTzOid: return FieldType::DateTime;
    case TimeOid: return FieldType::Time;
    case ByteaOid: return FieldType::Bytes;
    default: return FieldType::String;
    }
}

QString decimalText(std::int64_t mantissa, int scale)
{
    if (scale <= 0)
        return QString::number(mantissa);
    const bool neg = mantissa < 0;
    // The smallest 64-bit number has no positive counterpart, so 1 is added before the sign is
    // turned and again after, in unsigned arithmetic.
    const std::uint64_t a = neg ? std::uint64_t(-(mantissa + 1)) + 1 : std::uint64_t(mantissa);
    // Padding to scale + 1 digits leaves one digit before the point: -5 at scale 2 goes from "005"
    // to "0.05" and comes out as "-0.05".
    QString digits = QString::number(a).rightJustified(scale + 1, QLatin1Char('0'));
    digits.insert(digits.size() - scale, QLatin1Char('.'));
    return neg ? QLatin1Char('-') + digits : digits;
}

namespace {

/// The server's own text of a decimal ("-1234.50"): digits, at most `scale` decimals.
/// False for anything else, which the general parser then reads.
bool parsePlainDecimal(const char *p, int len, int scale, std::int64_t *mantissa)
{
    int i = 0;
    const bool neg = len > 0 && p[0] == '-';
    if (neg)
        i = 1;
    std::int64_t m = 0;
    int decimals = -1;
    bool any = false;
    for (; i < len; ++i) {
        const char c = p[i];
        if (c == '.') {
            if (decimals >= 0)
                return false;
            decimals = 0;
            continue;
        }
        // A digit past the scale is refused here, not rounded; parseDecimal then reads the text
        // again and rounds it.
        if (c < '0' || c > '9' || (decimals >= 0 && decimals >= scale))
            return false;
        // Tested before the multiplication, so that neither it nor the added digit can overflow.
        if (m > (std::numeric_limits<std::int64_t>::max() - 9) / 10)
            return false;
        m = m * 10 + (c - '0');
        any = true;
        if (decimals >= 0)
            ++decimals;
    }
    if (!any)
        return false;
    // Fills up the missing decimals. At scale 2, "12.5" has m = 125 with one decimal and becomes
    // 1250, and "7" becomes 700.
    for (int d = decimals < 0 ? 0 : decimals; d < scale; ++d) {
        if (m > std::numeric_limits<std::int64_t>::max() / 10)
            return false;
        m *= 10;
    }
    *mantissa = neg ? -m : m;
    return true;
}

} // namespace

bool parseDecimal(QStringView text, int scale, std::int64_t *mantissa)
{
    QStringView t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool neg = false;
    if (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')) {
        neg = t[0] == QLatin1Char('-');
        t = t.mid(1);
    }
    // Exponent forms (1e-3) come from doubles; take them through the double.
    if (t.contains(QLatin1Char('e')) || t.contains(QLatin1Char('E'))) {
        bool ok = false;
        // Reads the full text with its sign, so `neg` is not applied a second time.
        const double d = text.toDouble(&ok);
        // 9.2e18 lies just under the 64-bit limit of about 9.22e18, so llround cannot overflow.
        if (!ok || !std::isfinite(d) || std::fabs(d) * double(kPow10[std::min(scale, 18)]) > 9.2e18)
            return false;
        *mantissa = std::llround(d * double(kPow10[std::min(scale, 18)]));
        return true;
    }
    __int128 m = 0;
    int decimals = -1;
    bool any = false;
    bool roundUp = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == QLatin1Char('.')) {
            if (decimals >= 0)
                return false;
            decimals = 0;
            continue;
        }
        // isDigit also accepts the digits of other scripts, whose code minus '0' would be no digit
        // value.
        if (!c.isDigit() || c.unicode() > 127)
            return false;
        any = true;
        const int d = c.unicode() - '0';
        // Only the first digit past the scale decides the rounding; the count goes on so that
        // later ones leave it alone. At scale 2, "1.005" gives 101 and "1.0049" gives 100. The
        // sign is applied last, so halves go away from zero.
        if (decimals >= 0 && decimals >= scale) {
            if (decimals == scale)
                roundUp = d >= 5;
            ++decimals;
            continue;
        }
        m = m * 10 + d;
        if (m > std::numeric_limits<std::int64_t>::max())
            return false;
        if (decimals >= 0)
            ++decimals;
    }
    if (!any)
        return false;
    for (int k = std::max(decimals, 0); k < scale; ++k) {
        m *= 10;
        if (m > std::numeric_limits<std::int64_t>::max())
            return false;
    }
    if (roundUp)
        m += 1;
    *mantissa = neg ? -std::int64_t(m) : std::int64_t(m);
    return true;
}

void Column::reserve(std::size_t n)
{
    // The flags take the room even while the column holds one shared value. putSlow reads their
    // capacity when it has to make the array later, so the request is not lost.
    nulls.reserve(n);
    if (!perRow())
        return;
    switch (type) {
    case FieldType::Boolean: case FieldType::SmallInt: case FieldType::Integer: case FieldType::Date:
        i32.reserve(n); break;
    case FieldType::LargeInt: case FieldType::DateTime: case FieldType::Time:
        i64.reserve(n); break;
    // A numeric lives in one of three arrays: texts when it has no fixed scale, 64-bit mantissas
    // once the column is wide, else 32-bit ones.
    case FieldType::Numeric:
        if (scale < 0) str.reserve(n); else if (wide) i64.reserve(n); else i32.reserve(n);
        break;
    case FieldType::Float: f64.reserve(n); break;
    default: str.reserve(n); break;
    }
}

// The room to count on for `n` rows, for instance for a region. The value array is counted even
// while one value serves all rows, since a differing one may call for it at any time.
std::size_t Column::reservedBytes(std::size_t n) const
{
    std::size_t value = sizeof(QString);
    switch (type) {
    case FieldType::Boolean: case FieldType::SmallInt: case FieldType::Integer: case FieldType::Date:
        value = 4; break;
    case FieldType::LargeInt: case FieldType::DateTime: case FieldType::Time: case FieldType::Float:
        value = 8; break;
    case FieldType::Numeric:
        value = scale >= 0 ? (wide ? 8 : 4) : sizeof(QString);
        break;
    default: break;
    }
    return ValueFlags::bytesFor(n) + n * value + 128; // each array starts on a 64-byte boundary
}

std::size_t Column::valueBytes() const
{
    std::size_t bytes = nulls.bytes() + i32.capacity() * sizeof(std::int32_t) + i64.capacity() * sizeof(std::int64_t)
        + f64.capacity() * sizeof(double) + str.capacity() * sizeof(QString);
    // A null string has no block of its own. A text shared by several rows is counted at each of
    // them, so the sum can exceed the memory really taken.
    for (const QString &s : str)
        if (!s.isNull())
            bytes += 16 + (std::size_t(s.capacity()) + 1) * sizeof(QChar); // the text's block and its header
    if (!perRow() && !m_oneStr.isNull())
        bytes += 16 + (std::size_t(m_oneStr.capacity()) + 1) * sizeof(QChar);
    for (const auto &[row, text] : stored)
        bytes += 64 + (std::size_t(text.capacity()) + 1) * sizeof(QChar);
    return bytes;
}

namespace {

// Serialises the steps from no value to one value to an array per row, for all columns together.
// putSlow reserves and frees arrays while holding it, which takes regionMutex, so the two must not
// be locked the other way round.
std::mutex &keepMutex()
{
    static std::mutex m;
    return m;
}

std::mutex &flagsMutex()
{
    static std::mutex m;
    return m;
}

} // namespace

// Goes from one flag for all rows to packed words. A 64-bit word holds 32 flags of two bits,
// enough for 0, 1 and 2; 100 rows take (100 + 31) / 32 = 4 words.
void ValueFlags::makeWords()
{
    ValueArray<std::uint64_t> words;
    words.reserve((std::max(m_capacity, m_size) + 31) / 32);
    words.assign((m_size + 31) / 32, m_one ? spread(m_one) : 0);
    m_words = std::move(words);
    m_capacity = 0;
    // Raised after the words are in place. The release order makes them visible to a thread that
    // reads this flag with acquire.
    std::atomic_ref<std::uint8_t>(m_perRow).store(1, std::memory_order_release);
    clearFrom(m_size);
}

void ValueFlags::makeWordsShared()
{
    const std::lock_guard lock(flagsMutex());
    // Looked at again under the lock: another thread may have made the words while this one
    // waited, and making them anew would lose the flags set since.
    if (!perRow())
        makeWords();
}

bool Column::same(double a, double b)
{
    // With == a column of NaN values would differ from itself at each row and get an array for
    // nothing, and a -0 would be dropped for a stored 0.
    return std::memcmp(&a, &b, sizeof a) == 0; // -0 apart from 0, a NaN as it came
}

// Stores a value while the column may still hold a single one, or none. The state only moves
// forward, from Empty to One to PerRow, and changes under the lock. Each new state is published
// after the data it stands for, so a thread that sees it can read that data.
template <class T>
void Column::putSlow(ValueArray<T> &values, T &one, std::size_t r, T v)
{
    const std::lock_guard lock(keepMutex());
    std::atomic_ref<std::uint8_t> keep(m_keep);
    switch (Keep(keep.load(std::memory_order_relaxed))) {
    case Keep::Empty:
        one = std::move(v);
        keep.store(std::uint8_t(Keep::One), std::memory_order_release);
        return;
    case Keep::One: {
        if (same(one, v))
            return;
        // The first value that differs: every row holds the one value until stored otherwise
        // (a row flagged NULL too, whose value is not read).
        ValueArray<T> all;
        {
            // The array may be made on a thread other than the arena's own, so the region is
            // borrowed for the reservation. The arena must therefore live until finishFill drops
            // the pointer to it.
            const ColumnArena::Use use(m_arena);
            all.reserve(std::max(count(), nulls.capacity()));
            all.assign(count(), one);
        }
        // With five rows of 7 and a 9 for the sixth, the new array holds 7 everywhere and 9 in
        // that row before other threads can see it.
        all[r] = std::move(v);
        values = std::move(all);
        keep.store(std::uint8_t(Keep::PerRow), std::memory_order_release);
        return;
    }
    // Another thread made the array while this one waited for the lock, so the value goes straight
    // into its row.
    case Keep::PerRow:
        values[r] = std::move(v);
        return;
    }
}

template void Column::putSlow(ValueArray<std::int32_t> &, std::int32_t &, std::size_t, std::int32_t);
template void Column::putSlow(ValueArray<std::int64_t> &, std::int64_t &, std::size_t, std::int64_t);
template void Column::putSlow(ValueArray<double> &, double &, std::size_t, double);
template void Column::putSlow(ValueArray<QString> &, QString &, std::size_t, QString);

void Column::clearValue(std::size_t r)
{
    // One value still serves all rows, so clearing it for this row would change the others. The
    // NULL flag alone is enough.
    if (Keep(std::atomic_ref<std::uint8_t>(m_keep).load(std::memory_order_acquire)) != Keep::PerRow)
        return;
    switch (type) {
    case FieldType::Boolean: case FieldType::SmallInt: case FieldType::Integer: case FieldType::Date:
        i32[r] = 0; break;
    case FieldType::LargeInt: case FieldType::DateTime: case FieldType::Time:
        i64[r] = 0; break;
    case FieldType::Numeric:
        if (scale >= 0 && !wide)
            i32[r] = 0;
        else if (scale >= 0)
            i64[r] = 0;
        break;
    case FieldType::Float: f64[r] = 0; break;
    default: break;
    }
}

// Moves a numeric column from 32-bit to 64-bit mantissas, for good. The shared value is copied
// too, as it may still serve all rows. It takes no lock and replaces the arrays, so no other
// thread may be storing at the time.
void Column::widen()
{
    if (wide)
        return;
    if (perRow()) {
        i64.assign(i32.begin(), i32.end());
        i32 = ValueArray<std::int32_t>();
    }
    m_oneI64 = m_oneI32;
    wide = true;
}

// At scale 2 an amount of 30000000.00 is the mantissa 3000000000, past the 32-bit limit of
// 2147483647. Outside a fill the column is widened at once. During one it cannot be, since other
// threads may be writing to the 32-bit array, so the value waits in m_pendingWide.
void Column::setWideMantissa(std::size_t r, std::int64_t m)
{
    if (wide) {
        put(i64, m_oneI64, r, m);
    } else if (m >= std::numeric_limits<std::int32_t>::min() && m <= std::numeric_limits<std::int32_t>::max()) {
        put(i32, m_oneI32, r, std::int32_t(m));
    } else if (m_filling) {
        // written at finishFill, over whatever the row holds until then
        const std::lock_guard lock(storedMutex());
        m_pendingWide[r] = m;
    } else {
        widen();
        put(i64, m_oneI64, r, m);
    }
}

// To be called once all storing threads are done. Until then a row with a large numeric does not
// show its real value. The column is widened before the waiting values are written, as they go to
// the 64-bit storage.
void Column::finishFill()
{
    m_filling = false;
    m_arena = nullptr;
    if (m_pendingWide.empty())
        return;
    widen();
    for (const auto &[row, m] : m_pendingWide)
        put(i64, m_oneI64, row, m);
    m_pendingWide.clear();
}

void Column::shrinkToFit()
{
    // First, because values still waiting would widen the column and make new arrays after the
    // trimming.
    finishFill();
    nulls.shrink_to_fit();
    i32.shrink_to_fit();
    i64.shrink_to_fit();
    f64.shrink_to_fit();
    str.shrink_to_fit();
}

// Adds a row to the flags and, when the column has an array per row, to that array too, so both
// keep the same length. appendBinary and appendText call it first and then store over the new row.
void Column::appendNull()
{
    nulls.push_back(1);
    if (!perRow())
        return;
    switch (type) {
    case FieldType::Boolean: case FieldType::SmallInt: case FieldType::Integer: case FieldType::Date:
        i32.push_back(0); break;
    case FieldType::LargeInt: case FieldType::DateTime: case FieldType::Time:
        i64.push_back(0); break;
    case FieldType::Numeric:
        if (scale < 0) str.emplace_back(); else if (wide) i64.push_back(0); else i32.push_back(0);
        break;
    case FieldType::Float: f64.push_back(0); break;
    default: str.emplace_back(); break;
    }
}

void Column::prepareFillFlags(std::size_t n)
{
    nulls.resize(n);
}

void Column::prepareFillValues(std::size_t n, const ColumnArena *arena)
{
    m_filling = true;
    // Remembered for an array made only later, in putSlow, on whichever thread meets the first
    // differing value.
    m_arena = arena;
    if (!perRow())
        return; // made at the first value that differs from the one before it
    switch (type) {
    case FieldType::Boolean: case FieldType::SmallInt: case FieldType::Integer: case FieldType::Date:
        i32.resize(n); break;
    case FieldType::LargeInt: case FieldType::DateTime: case FieldType::Time:
        i64.resize(n); break;
    case FieldType::Numeric:
        if (scale < 0) str.resize(n); else if (wide) i64.resize(n); else i32.resize(n);
        break;
    case FieldType::Float: f64.resize(n); break;
    default: str.resize(n); break;
    }
}

void Column::storeNull(std::size_t r)
{
    nulls.set(r, 1);
    clearValue(r);
}

void Column::appendBinary(const char *p, int len)
{
    appendNull();
    storeBinary(nulls.size() - 1, p, len);
}

// Decodes one binary value of the server into row `r`. The type must be one that
// binaryTypeSupported accepts. The fixed-size kinds read their bytes without a look at `len`, so
// the caller must pass a full value.
void Column::storeBinary(std::size_t r, const char *p, int len)
{
    nulls.set(r, 0);
    switch (type) {
    case FieldType::Boolean: put(i32, m_oneI32, r, std::int32_t(len > 0 && p[0] != 0)); break;
    // The step through 16 bits keeps the sign: the bytes FF FF give -1, not 65535.
    case FieldType::SmallInt: put(i32, m_oneI32, r, std::int32_t(std::int16_t(be16(p)))); break;
    case FieldType::Integer: put(i32, m_oneI32, r, std::int32_t(be32(p))); break;
    case FieldType::LargeInt:
        // An oid comes in four unsigned bytes, the other type of this kind in eight.
        put(i64, m_oneI64, r, oid == OidOid ? std::int64_t(be32(p)) : std::int64_t(be64(p)));
        break;
    case FieldType::Float:
        // The length tells the server's two floating types apart. The bits are copied as they
        // came, so a NaN or a -0 survives.
        if (len == 4) {
            const std::uint32_t u = be32(p);
            float f;
            std::memcpy(&f, &u, 4);
            put(f64, m_oneF64, r, double(f));
        } else {
            const std::uint64_t u = be64(p);
            double d;
            std::memcpy(&d, &u, 8);
            put(f64, m_oneF64, r, d);
        }
        break;
    case FieldType::Numeric:
        if (scale >= 0) {
            // Stays 0 for a NaN or a value that does not fit, so the row's mantissa is then 0
            // behind its flag.
            std::int64_t m = 0;
            if (len >= 8 && be16(p + 4) == 0xC000)
                keepStored(*this, r, QStringLiteral("NaN"));
            else if (!numericBinaryMantissa(p, len, scale, &m))
                nulls.set(r, 1); // out of range of the fixed scale
            setMantissa(r, m);
        } else {
            put(str, m_oneStr, r, numericBinaryText(p, len));
        }
        break;
    case FieldType::Date: {
        const std::int32_t days = std::int32_t(be32(p));
        if (const QString text = serverOnlyDate(days); !text.isEmpty()) {
            put(i32, m_oneI32, r, 0);
            keepStored(*this, r, text);
        } else {
            // The server counts days from 2000-01-01, the column Julian days: day 0 becomes
            // 2451545.
            put(i32, m_oneI32, r, days + kJulian2000);
        }
        break;
    }
    // Microseconds since 2000 become milliseconds since 1970, and what lies below a millisecond is
    // dropped. One day, 86400000000, becomes 86400000 + 946684800000.
    case FieldType::DateTime: put(i64, m_oneI64, r, std::int64_t(be64(p)) / 1000 + kMsecs2000); break;
    case FieldType::Time: put(i64, m_oneI64, r, std::int64_t(be64(p)) / 1000); break;
    // Latin-1 pairs each byte with one character, so value gets the same bytes back with toLatin1.
    case FieldType::Bytes: put(str, m_oneStr, r, QString::fromLatin1(p, len)); break;
    case FieldType::String: put(str, m_oneStr, r, QString::fromUtf8(p, len)); break;
    }
}

void Column::appendText(const char *p, int len)
{
    appendNull();
    setFromServerText(nulls.size() - 1, p, len, false);
}

// Reads a value in the server's text form. A text that does not parse makes the row NULL and
// throws nothing, unlike set: the flag is cleared first and set again at the end when `ok` is
// false.
void Column::setFromServerText(std::size_t r, const char *p, int len, bool isNull)
{
    if (isNull) {
        nulls.set(r, 1);
        return;
    }
    const QByteArrayView v(p, len);
    nulls.set(r, 0);
    bool ok = true;
    switch (type) {
    case FieldType::Boolean: put(i32, m_oneI32, r, std::int32_t(len > 0 && (p[0] == 't' || p[0] == 'T' || p[0] == '1'))); break;
    case FieldType::SmallInt: case FieldType::Integer: {
        std::int32_t x = 0;
        ok = parseInt(v, &x);
        put(i32, m_oneI32, r, x);
        break;
    }
    case FieldType::LargeInt: {
        std::int64_t x = 0;
        ok = parseInt(v, &x);
        put(i64, m_oneI64, r, x);
        break;
    }
    case FieldType::Float: {
        double x = 0;
        const auto res = std::from_chars(p, p + len, x);
        ok = res.ec == std::errc();
        put(f64, m_oneF64, r, x);
        break;
    }
    case FieldType::Numeric:
        if (scale >= 0) {
            std::int64_t m = 0;
            // The quick parser writes `m` only when it succeeds, so the general one starts clean;
            // it takes over for signs, exponents and extra decimals.
            ok = parsePlainDecimal(p, len, scale, &m) || parseDecimal(QString::fromLatin1(p, len), scale, &m);
            setMantissa(r, ok ? m : 0);
            if (!ok && v == "NaN") {
                keepStored(*this, r, QStringLiteral("NaN"));
                // Leaves at once, since the check at the end would turn the flag 2 into a NULL.
                return;
            }
        } else {
            put(str, m_oneStr, r, QString::fromLatin1(p, len));
        }
        break;
    case FieldType::Date: {
        // the server's usual "yyyy-mm-dd", read without a text of its own
        if (len == 10 && p[4] == '-' && p[7] == '-') {
            // Gives -1 when a character is not a digit. A date such as "2024-02-30" has good
            // digits but is no valid QDate, so it falls through to the general reading, which
            // refuses it too.
            auto digits = [p](int from, int n) {
                int v = 0;
                for (int k = from; k < from + n; ++k) {
                    if (p[k] < '0' || p[k] > '9')
                        return -1;
                    v = v * 10 + (p[k] - '0');
                }
                return v;
            };
            const int y = digits(0, 4), m = digits(5, 2), d = digits(8, 2);
            if (y > 0 && m > 0 && d > 0) {
                const QDate date(y, m, d);
                if (date.isValid()) {
                    put(i32, m_oneI32, r, std::int32_t(date.toJulianDay()));
                    break;
                }
            }
        }
        const QString text = QString::fromLatin1(p, len);
        // before QDate reads it, which would take "0044-03-15 BC" for the year 44
        if ((len != 10 || p[0] < '0' || p[0] > '9') && isServerOnlyDate(text)) {
            put(i32, m_oneI32, r, 0);
            keepStored(*this, r, text);
            return;
        }
        const QDate d = QDate::fromString(text, Qt::ISODate);
        ok = d.isValid();
        put(i32, m_oneI32, r, std::int32_t(d.toJulianDay()));
        break;
    }
    case FieldType::DateTime: {
        QString s = QString::fromLatin1(p, len);
        // The server puts a space between date and time where the ISO form has a T.
        s.replace(QLatin1Char(' '), QLatin1Char('T'));
        const QDateTime dt = QDateTime::fromString(s, Qt::ISODateWithMs);
        ok = dt.isValid();
        put(i64, m_oneI64, r, std::int64_t(dt.toMSecsSinceEpoch()));
        break;
    }
    case FieldType::Time: {
        const QTime t = QTime::fromString(QString::fromLatin1(p, len), Qt::ISODateWithMs);
        ok = t.isValid();
        put(i64, m_oneI64, r, std::int64_t(t.msecsSinceStartOfDay()));
        break;
    }
    case FieldType::Bytes: put(str, m_oneStr, r, QString::fromLatin1(p, len)); break;
    case FieldType::String: put(str, m_oneStr, r, QString::fromUtf8(p, len)); break;
    }
    if (!ok)
        nulls.set(r, 1);
}

QVariant Column::value(std::size_t r) const
{
    // Tested before the NULL check, which would take any flag other than 0 for a NULL. A numeric
    // can only be NaN here; a date is given as the server's text.
    if (nulls[r] == 2) {
        const QString &text = stored.at(r);
        if (type == FieldType::Numeric)
            return std::numeric_limits<double>::quiet_NaN();
        return text;
    }
    if (nulls[r])
        return {};
    switch (type) {
    case FieldType::Boolean: return bool(i32At(r));
    case FieldType::SmallInt: case FieldType::Integer: return int(i32At(r));
    case FieldType::LargeInt: return qlonglong(i64At(r));
    case FieldType::Float: return f64At(r);
    case FieldType::Numeric:
        // A double holds some 15 digits exactly, so a long amount may lose its last ones here;
        // text and parameter keep them.
        if (scale >= 0)
            return double(mantissa(r)) / double(kPow10[std::min(scale, 18)]);
        return strAt(r).toDouble();
    case FieldType::Date: return QDate::fromJulianDay(i32At(r));
    case FieldType::DateTime: return QDateTime::fromMSecsSinceEpoch(i64At(r));
    case FieldType::Time: return QTime::fromMSecsSinceStartOfDay(int(i64At(r)));
    case FieldType::Bytes: return strAt(r).toLatin1();
    case FieldType::String: return strAt(r);
    }
    return {};
}

QString Column::text(std::size_t r) const
{
    if (nulls[r] == 2)
        return stored.at(r);
    if (nulls[r])
        return {};
    switch (type) {
    case FieldType::Boolean: return i32At(r) ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::SmallInt: case FieldType::Integer: return QString::number(i32At(r));
    case FieldType::LargeInt: return QString::number(i64At(r));
    // Fifteen digits hide the noise of binary fractions: 0.1 + 0.2 shows as 0.3.
    case FieldType::Float: return QString::number(f64At(r), 'g', 15);
    case FieldType::Numeric: return scale >= 0 ? decimalText(mantissa(r), scale) : strAt(r);
    case FieldType::Date: return QDate::fromJulianDay(i32At(r)).toString(Qt::ISODate);
    case FieldType::DateTime:
        return QDateTime::fromMSecsSinceEpoch(i64At(r)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case FieldType::Time: return QTime::fromMSecsSinceStartOfDay(int(i64At(r))).toString(Qt::ISODate);
    case FieldType::Bytes: case FieldType::String: return strAt(r);
    }
    return {};
}

// The value as it goes back to the server. Numerics travel as text, so that no amount is rounded
// through a double, and a kept text such as "infinity" returns as it came.
QVariant Column::parameter(std::size_t r) const
{
    if (nulls[r] == 2)
        return stored.at(r);
    if (nulls[r])
        return {};
    if (type == FieldType::Numeric)
        return text(r);
    if (type == FieldType::Bytes)
        return strAt(r).toLatin1();
    return value(r);
}

// Stores the value but leaves the row's flag to the caller. False means that it does not fit the
// column; an error thrown by Decimal on the way counts as the same, so set has one case to report.
bool Column::setDecimal(std::size_t r, const zv::rtl::Decimal &d)
{
    using zv::rtl::Decimal;
    try {
        switch (type) {
        case FieldType::Numeric:
            if (scale >= 0)
                setMantissa(r, d.round(std::min(scale, Decimal::MaxScale)).mantissa());
            else
                put(str, m_oneStr, r, d.toString());
            return true;
        case FieldType::SmallInt: case FieldType::Integer: case FieldType::LargeInt: {
            // An integer column takes only whole numbers: 2.00 passes, 2.5 is refused and not
            // rounded.
            if (d.round(0) != d)
                return false;
            const std::int64_t x = d.round(0).mantissa();
            if (type == FieldType::LargeInt) {
                put(i64, m_oneI64, r, x);
                return true;
            }
            if (x < std::numeric_limits<std::int32_t>::min() || x > std::numeric_limits<std::int32_t>::max())
                return false;
            put(i32, m_oneI32, r, std::int32_t(x));
            return true;
        }
        case FieldType::Float: put(f64, m_oneF64, r, d.toDouble()); return true;
        case FieldType::String: put(str, m_oneStr, r, d.toString()); return true;
        default: return false;
        }
    } catch (const zv::rtl::RtlError &) {
        return false; // does not fit the column's scale
    }
}

void Column::set(std::size_t r, const QVariant &v)
{
    if (!v.isValid() || v.isNull()) {
        nulls.set(r, 1);
        return;
    }
    // Taken ahead of the general cases, so that a Decimal does not pass through a double or a
    // text. The flag is cleared only after the store has succeeded.
    if (v.metaType() == QMetaType::fromType<zv::rtl::Decimal>()) {
        const zv::rtl::Decimal d = v.value<zv::rtl::Decimal>();
        if (!setDecimal(r, d))
            throw DataSetError(QStringLiteral("'%1' nu este o valoare valida pentru campul %2")
                                   .arg(d.toString(), name));
        nulls.set(r, 0);
        return;
    }
    const bool isText = v.typeId() == QMetaType::QString;
    const QString s = isText ? v.toString() : QString();
    if (isText && s.isEmpty() && type != FieldType::String) {
        nulls.set(r, 1); // an empty text clears a non-text field
        return;
    }
    bool ok = true;
    switch (type) {
    case FieldType::Boolean:
        if (isText) {
            const QString l = s.trimmed().toLower();
            ok = l == QLatin1String("true") || l == QLatin1String("false") || l == QLatin1String("t")
                || l == QLatin1String("f") || l == QLatin1String("1") || l == QLatin1String("0");
            if (ok)
                put(i32, m_oneI32, r, std::int32_t(l == QLatin1String("true") || l == QLatin1String("t") || l == QLatin1String("1")));
        } else {
            put(i32, m_oneI32, r, std::int32_t(v.toBool()));
        }
        break;
    case FieldType::SmallInt:
    case FieldType::Integer: {
        if (v.typeId() == QMetaType::Double) {
            // refused, as a text out of range is, rather than wrapped
            const double d = v.toDouble();
            // The half on each side admits what rounds into range: 2147483647.4 becomes
            // 2147483647, while 2147483647.5 would round to one more and is refused.
            ok = std::isfinite(d) && d > double(std::numeric_limits<std::int32_t>::min()) - 0.5
                && d < double(std::numeric_limits<std::int32_t>::max()) + 0.5;
            if (ok)
                put(i32, m_oneI32, r, std::int32_t(std::llround(d)));
        } else {
            const qlonglong x = isText ? s.trimmed().toLongLong(&ok) : v.toLongLong(&ok);
            ok = ok && x >= std::numeric_limits<std::int32_t>::min() && x <= std::numeric_limits<std::int32_t>::max();
            if (ok)
                put(i32, m_oneI32, r, std::int32_t(x));
        }
        break;
    }
    case FieldType::LargeInt:
        if (v.typeId() == QMetaType::Double) {
            const double d = v.toDouble();
            // The lower limit, -2^63, is itself a valid value; the upper, 2^63, is one past the
            // largest, hence the strict comparison.
            ok = std::isfinite(d) && d >= -9223372036854775808.0 && d < 9223372036854775808.0;
            if (ok)
                put(i64, m_oneI64, r, std::int64_t(std::llround(d)));
        } else {
            const std::int64_t x = isText ? s.trimmed().toLongLong(&ok) : v.toLongLong(&ok);
            if (ok)
                put(i64, m_oneI64, r, x);
        }
        break;
    case FieldType::Float: {
        const double x = isText ? s.trimmed().toDouble(&ok) : v.toDouble(&ok);
        if (ok)
            put(f64, m_oneF64, r, x);
        break;
    }
    case FieldType::Numeric:
        if (scale >= 0 && ((isText && s.trimmed().compare(QLatin1String("NaN"), Qt::CaseInsensitive) == 0)
                           || (v.typeId() == QMetaType::Double && std::isnan(v.toDouble())))) {
            setMantissa(r, 0);
            keepStored(*this, r, QStringLiteral("NaN"));
            // Leaves at once, as the last line would set the flag back to 0 and hide the kept
            // text.
            return;
        }
        if (scale >= 0) {
            std::int64_t m = 0;
            ok = parseDecimal(isText ? s : v.toString(), scale, &m);
            // For a double, the outcome of the parse above is replaced: the number itself is
            // scaled and rounded, a half away from zero. 0.125 at scale 2 gives 12.5 and then 13.
            if (!isText && v.typeId() == QMetaType::Double) {
                const double d = v.toDouble() * double(kPow10[std::min(scale, 18)]);
                ok = std::isfinite(d) && std::fabs(d) < 9.2e18;
                m = ok ? std::llround(d) : 0;
            }
            if (ok)
                setMantissa(r, m);
        } else {
            std::int64_t dummy = 0;
            // Without a fixed scale the text itself is stored, so its digits stay as given; the
            // parsed number serves only as a test.
            const QString t = isText ? s.trimmed() : v.toString();
            ok = parseDecimal(t, 0, &dummy) || t.contains(QLatin1Char('.'));
            if (ok)
                put(str, m_oneStr, r, t);
        }
        break;
    case FieldType::Date: {
        // Asked before QDate, which cannot hold these dates and would refuse them or take them for
        // others.
        if (isText && isServerOnlyDate(s.trimmed())) {
            put(i32, m_oneI32, r, 0);
            keepStored(*this, r, s.trimmed());
            return;
        }
        // Of a date with a time only the date part is kept.
        QDate d = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
        if (isText)
            d = QDate::fromString(s.trimmed(), Qt::ISODate);
        ok = d.isValid();
        if (ok)
            put(i32, m_oneI32, r, std::int32_t(d.toJulianDay()));
        break;
    }
    case FieldType::DateTime: {
        // A plain date becomes the start of that day.
        QDateTime dt = v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
        if (isText)
            dt = QDateTime::fromString(QString(s.trimmed()).replace(QLatin1Char(' '), QLatin1Char('T')),
                                       Qt::ISODateWithMs);
        ok = dt.isValid();
        if (ok)
            put(i64, m_oneI64, r, std::int64_t(dt.toMSecsSinceEpoch()));
        break;
    }
    case FieldType::Time: {
        const QTime t = isText ? QTime::fromString(s.trimmed(), Qt::ISODateWithMs) : v.toTime();
        ok = t.isValid();
        if (ok)
            put(i64, m_oneI64, r, std::int64_t(t.msecsSinceStartOfDay()));
        break;
    }
    case FieldType::Bytes:
        put(str, m_oneStr, r, QString::fromLatin1(v.toByteArray()));
        break;
    case FieldType::String:
        put(str, m_oneStr, r, v.toString());
        break;
    }
    // The checked cases above store only when `ok` holds, so a refused value leaves the row with
    // its old value and flag.
    if (!ok)
        throw DataSetError(QStringLiteral("'%1' nu este o valoare valida pentru campul %2")
                               .arg(v.toString(), name));
    // Last, once the value is in place: a row that was NULL starts to count as filled here.
    nulls.set(r, 0);
}

} // namespace zv::data
