#include "bzip2block.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <queue>
#include <stdexcept>

namespace zv::admin::bz {

namespace {

// ---- The suffix sort (SA-IS: induced sorting over the LMS substrings, linear time) ----------

/// The symbols' counts of `s`, kept for its level of the sort.
void countSymbols(const std::int32_t *s, std::int32_t n, std::int32_t k, std::int32_t *count)
{
    std::fill(count, count + k, 0);
    for (std::int32_t i = 0; i < n; ++i)
        ++count[s[i]];
}

/// Each bucket's start (or end) from the counts.
void buckets(const std::int32_t *count, std::int32_t k, std::int32_t *bkt, bool ends)
{
    std::int32_t sum = 0;
    for (std::int32_t c = 0; c < k; ++c) {
        sum += count[c];
        bkt[c] = ends ? sum : sum - count[c];
    }
}

void induce(const std::int32_t *s, std::int32_t *sa, const std::uint8_t *type, std::int32_t n, std::int32_t k,
            const std::int32_t *count, std::int32_t *bkt)
{
    buckets(count, k, bkt, false);
    for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t j = sa[i] - 1;
        if (j >= 0 && !type[j])
            sa[bkt[s[j]]++] = j;
    }
    buckets(count, k, bkt, true);
    for (std::int32_t i = n; i-- > 0;) {
        const std::int32_t j = sa[i] - 1;
        if (j >= 0 && type[j])
            sa[--bkt[s[j]]] = j;
    }
}

/// The suffix array of `s` (n >= 2 symbols below k, the last one 0 and nowhere else). `types`
/// has room for 2n flags and `counts` for k + n counts (this level's and the levels below'),
/// `bkt` for max(k, n / 2) bucket ends.
void suffixArray(const std::int32_t *s, std::int32_t *sa, std::int32_t n, std::int32_t k, std::uint8_t *types,
                 std::int32_t *counts, std::int32_t *bkt)
{
    std::int32_t *const count = counts;
    countSymbols(s, n, k, count);
    // type 1: S (smaller than the suffix after it), 0: L.
    std::uint8_t *const t = types;
    t[n - 1] = 1;
    t[n - 2] = 0;
    for (std::int32_t i = n - 3; i >= 0; --i)
        t[i] = s[i] < s[i + 1] || (s[i] == s[i + 1] && t[i + 1]);
    const auto lms = [t](std::int32_t i) { return i > 0 && t[i] && !t[i - 1]; };

    // The LMS substrings sorted by induction.
    buckets(count, k, bkt, true);
    std::fill(sa, sa + n, -1);
    for (std::int32_t i = 1; i < n; ++i)
        if (lms(i))
            sa[--bkt[s[i]]] = i;
    induce(s, sa, t, n, k, count, bkt);
    std::int32_t n1 = 0;
    for (std::int32_t i = 0; i < n; ++i)
        if (lms(sa[i]))
            sa[n1++] = sa[i];

    // Their names: equal substrings share one.
    std::fill(sa + n1, sa + n, -1);
    std::int32_t names = 0, prev = -1;
    for (std::int32_t i = 0; i < n1; ++i) {
        const std::int32_t pos = sa[i];
        bool differs = false;
        for (std::int32_t d = 0; d < n; ++d) {
            if (prev == -1 || s[pos + d] != s[prev + d] || t[pos + d] != t[prev + d]) {
                differs = true;
                break;
            }
            if (d > 0 && (lms(pos + d) || lms(prev + d)))
                break;
        }
        if (differs) {
            ++names;
            prev = pos;
        }
        sa[n1 + pos / 2] = names - 1;
    }
    for (std::int32_t i = n - 1, j = n - 1; i >= n1; --i)
        if (sa[i] >= 0)
            sa[j--] = sa[i];

    // The reduced string sorted, by recursion while names repeat.
    std::int32_t *s1 = sa + n - n1;
    std::int32_t *sa1 = sa;
    if (names < n1)
        suffixArray(s1, sa1, n1, names, types + n, counts + k, bkt);
    else
        for (std::int32_t i = 0; i < n1; ++i)
            sa1[s1[i]] = i;

    // All suffixes induced from the sorted LMS suffixes.
    buckets(count, k, bkt, true);
    for (std::int32_t i = 1, j = 0; i < n; ++i)
        if (lms(i))
            s1[j++] = i;
    for (std::int32_t i = 0; i < n1; ++i)
        sa1[i] = s1[sa1[i]];
    std::fill(sa + n1, sa + n, -1);
    for (std::int32_t i = n1 - 1; i >= 0; --i) {
        const std::int32_t j = sa[i];
        sa[i] = -1;
        sa[--bkt[s[j]]] = j;
    }
    induce(s, sa, t, n, k, count, bkt);
}

// ---- The bit writer and the Huffman codes -------------------------------------------------

class BitWriter {
public:
    explicit BitWriter(std::vector<unsigned char> &out) : m_out(out) {}
    /// The low `count` bits of `value` (at most 32), the highest first.
    void put(int count, std::uint32_t value)
    {
        m_acc = (m_acc << count) | (value & ((count == 32) ? 0xffffffffu : ((1u << count) - 1)));
        m_bits += count;
        m_total += std::uint64_t(count);
        while (m_bits >= 8) {
            m_bits -= 8;
            m_out.push_back((unsigned char)(m_acc >> m_bits));
        }
        m_acc &= (std::uint64_t(1) << m_bits) - 1;
    }
    std::uint64_t finish()
    {
        if (m_bits > 0)
            m_out.push_back((unsigned char)(m_acc << (8 - m_bits)));
        m_bits = 0;
        return m_total;
    }

private:
    std::vector<unsigned char> &m_out;
    std::uint64_t m_acc = 0;
    int m_bits = 0;
    std::uint64_t m_total = 0;
};

constexpr int kMaxAlpha = 258;
constexpr int kMaxTables = 6;
constexpr int kGroup = 50;
constexpr int kMaxCodeLength = 17;
constexpr int kRunA = 0;
constexpr int kRunB = 1;

/// Huffman code lengths of at most `maxLength` bits for `count` symbols (every symbol gets a
/// code, a symbol never seen weighing as one seen once); while the longest code is too long, the
/// weights are halved and the code built again.
void codeLengths(std::uint8_t *lengths, const std::int32_t *freq, int count, int maxLength)
{
    std::array<std::uint32_t, kMaxAlpha> weight{};
    for (int i = 0; i < count; ++i)
        weight[std::size_t(i)] = std::uint32_t(freq[i] == 0 ? 1 : freq[i]);
    for (;;) {
        // Nodes 0..count-1 are the symbols; the rest are joined pairs.
        std::array<std::int32_t, 2 * kMaxAlpha> parent{};
        std::array<std::uint64_t, 2 * kMaxAlpha> w{};
        using Entry = std::pair<std::uint64_t, std::int32_t>; // weight with depth in its low bits, node
        std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> heap;
        for (int i = 0; i < count; ++i) {
            w[std::size_t(i)] = std::uint64_t(weight[std::size_t(i)]) << 8;
            heap.push({w[std::size_t(i)], i});
        }
        std::int32_t next = count;
        while (heap.size() > 1) {
            const Entry a = heap.top();
            heap.pop();
            const Entry b = heap.top();
            heap.pop();
            // Weights add; the depth (low byte) is the deeper one's plus one, so that ties
            // prefer the shallower subtree.
            const std::uint64_t depth = std::max(a.first & 0xff, b.first & 0xff) + 1;
            const std::uint64_t joined = ((a.first >> 8) + (b.first >> 8)) << 8 | depth;
            parent[std::size_t(a.second)] = next;
            parent[std::size_t(b.second)] = next;
            w[std::size_t(next)] = joined;
            heap.push({joined, next});
            ++next;
        }
        const std::int32_t root = next - 1;
        bool tooLong = false;
        for (int i = 0; i < count; ++i) {
            int length = 0;
            for (std::int32_t k = i; k != root; k = parent[std::size_t(k)])
                ++length;
            lengths[i] = std::uint8_t(length);
            if (length > maxLength)
                tooLong = true;
        }
        if (!tooLong)
            return;
        for (int i = 0; i < count; ++i)
            weight[std::size_t(i)] = 1 + weight[std::size_t(i)] / 2;
    }
}

const std::array<std::uint32_t, 256> &crcTable()
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i << 24;
            for (int k = 0; k < 8; ++k)
                c = (c & 0x80000000u) ? (c << 1) ^ 0x04c11db7u : c << 1;
            t[i] = c;
        }
        return t;
    }();
    return table;
}

} // namespace

std::size_t blockInputLimit(int blockSize)
{
    return std::size_t(blockSize) * 100000 / 5 * 4 - 100;
}

std::uint32_t blockCrc(const unsigned char *data, std::size_t size)
{
    const std::array<std::uint32_t, 256> &table = crcTable();
    std::uint32_t crc = 0xffffffffu;
    for (std::size_t i = 0; i < size; ++i)
        crc = (crc << 8) ^ table[(crc >> 24) ^ data[i]];
    return ~crc;
}

std::vector<std::int32_t> sortRotations(const unsigned char *text, std::size_t size)
{
    std::vector<std::int32_t> order;
    if (size == 0)
        return order;
    // The rotations of T are the first `size` characters of the suffixes of T·T that start in
    // its first half: sorting those suffixes sorts the rotations (a tie past `size` characters is
    // between equal rotations).
    const std::int32_t n = std::int32_t(size);
    const std::int32_t m = 2 * n + 1;
    // The work arrays stay with the thread, so that a block does not fault in fresh pages.
    thread_local std::vector<std::int32_t> s, sa, counts, bkt;
    thread_local std::vector<std::uint8_t> types;
    s.resize(std::size_t(m));
    sa.resize(std::size_t(m));
    bkt.resize(std::size_t(std::max(257, m / 2 + 1)));
    types.resize(2 * std::size_t(m));
    counts.resize(257 + std::size_t(m));
    for (std::int32_t i = 0; i < n; ++i)
        s[std::size_t(i)] = s[std::size_t(i + n)] = std::int32_t(text[i]) + 1;
    s[std::size_t(m - 1)] = 0;
    suffixArray(s.data(), sa.data(), m, 257, types.data(), counts.data(), bkt.data());
    order.reserve(size);
    for (std::int32_t i = 0; i < m; ++i)
        if (const std::int32_t p = sa[std::size_t(i)]; p < n)
            order.push_back(p);
    return order;
}

EncodedBlock encodeBlock(const unsigned char *data, std::size_t size, int blockSize)
{
    if (size == 0 || size > blockInputLimit(blockSize) || blockSize < 1 || blockSize > 9)
        throw std::invalid_argument("bzip2 block size out of range");
    EncodedBlock result;
    result.crc = blockCrc(data, size);

    // The first step: a run of 4 to 255 equal bytes becomes four of them and the count of the rest.
    std::vector<unsigned char> block;
    block.reserve(size + size / 4 + 8);
    for (std::size_t i = 0; i < size;) {
        const unsigned char c = data[i];
        std::size_t run = 1;
        while (i + run < size && run < 255 && data[i + run] == c)
            ++run;
        for (std::size_t r = 0; r < std::min<std::size_t>(run, 4); ++r)
            block.push_back(c);
        if (run >= 4)
            block.push_back((unsigned char)(run - 4));
        i += run;
    }
    const std::int32_t nblock = std::int32_t(block.size());

    const std::vector<std::int32_t> ptr = sortRotations(block.data(), block.size());
    std::int32_t origPtr = -1;

    // The symbols in use and the move-to-front coding with runs of zeros in base two (RUNA, RUNB).
    std::array<bool, 256> inUse{};
    for (unsigned char c : block)
        inUse[c] = true;
    std::array<std::uint8_t, 256> seq{};
    int nInUse = 0;
    for (int i = 0; i < 256; ++i)
        if (inUse[std::size_t(i)])
            seq[std::size_t(i)] = std::uint8_t(nInUse++);
    const int alphaSize = nInUse + 2;
    const int eob = nInUse + 1;
    std::vector<std::uint16_t> mtfv;
    mtfv.reserve(std::size_t(nblock) + 1);
    std::array<std::int32_t, kMaxAlpha> mtfFreq{};
    std::array<std::uint8_t, 256> yy{};
    for (int i = 0; i < 256; ++i)
        yy[std::size_t(i)] = std::uint8_t(i);
    std::int32_t zPend = 0;
    const auto flushRun = [&] {
        if (zPend == 0)
            return;
        --zPend;
        for (;;) {
            const int sym = (zPend & 1) ? kRunB : kRunA;
            mtfv.push_back(std::uint16_t(sym));
            ++mtfFreq[std::size_t(sym)];
            if (zPend < 2)
                break;
            zPend = (zPend - 2) / 2;
        }
        zPend = 0;
    };
    for (std::int32_t i = 0; i < nblock; ++i) {
        const std::int32_t p = ptr[std::size_t(i)];
        if (p == 0)
            origPtr = i;
        const std::uint8_t ll = seq[block[std::size_t(p == 0 ? nblock - 1 : p - 1)]];
        if (yy[0] == ll) {
            ++zPend;
            continue;
        }
        flushRun();
        int j = 1;
        while (yy[std::size_t(j)] != ll)
            ++j;
        std::memmove(yy.data() + 1, yy.data(), std::size_t(j));
        yy[0] = ll;
        mtfv.push_back(std::uint16_t(j + 1));
        ++mtfFreq[std::size_t(j + 1)];
    }
    flushRun();
    mtfv.push_back(std::uint16_t(eob));
    ++mtfFreq[std::size_t(eob)];
    const std::int32_t nMTF = std::int32_t(mtfv.size());

    // The coding tables: the symbols split among them by frequency, then four rounds of giving
    // each group of 50 symbols its cheapest table and rebuilding the tables from their groups.
    const int nGroups = nMTF < 200 ? 2 : nMTF < 600 ? 3 : nMTF < 1200 ? 4 : nMTF < 2400 ? 5 : 6;
    std::array<std::array<std::uint8_t, kMaxAlpha>, kMaxTables> len{};
    {
        int nPart = nGroups;
        std::int32_t remF = nMTF;
        int gs = 0;
        while (nPart > 0) {
            const std::int32_t tFreq = remF / nPart;
            int ge = gs - 1;
            std::int32_t aFreq = 0;
            while (aFreq < tFreq && ge < alphaSize - 1) {
                ++ge;
                aFreq += mtfFreq[std::size_t(ge)];
            }
            if (ge > gs && nPart != nGroups && nPart != 1 && ((nGroups - nPart) % 2 == 1)) {
                aFreq -= mtfFreq[std::size_t(ge)];
                --ge;
            }
            for (int v = 0; v < alphaSize; ++v)
                len[std::size_t(nPart - 1)][std::size_t(v)] = (v >= gs && v <= ge) ? 0 : 15;
            --nPart;
            gs = ge + 1;
            remF -= aFreq;
        }
    }
    const std::int32_t nSelectors = (nMTF + kGroup - 1) / kGroup;
    std::vector<std::uint8_t> selector(static_cast<std::size_t>(nSelectors));
    for (int iter = 0; iter < 4; ++iter) {
        std::array<std::array<std::int32_t, kMaxAlpha>, kMaxTables> rfreq{};
        std::int32_t sel = 0;
        for (std::int32_t gs = 0; gs < nMTF; gs += kGroup) {
            const std::int32_t ge = std::min(gs + kGroup, nMTF);
            std::array<std::int32_t, kMaxTables> cost{};
            for (std::int32_t i = gs; i < ge; ++i)
                for (int t = 0; t < nGroups; ++t)
                    cost[std::size_t(t)] += len[std::size_t(t)][mtfv[std::size_t(i)]];
            int bt = 0;
            for (int t = 1; t < nGroups; ++t)
                if (cost[std::size_t(t)] < cost[std::size_t(bt)])
                    bt = t;
            selector[std::size_t(sel++)] = std::uint8_t(bt);
            for (std::int32_t i = gs; i < ge; ++i)
                ++rfreq[std::size_t(bt)][mtfv[std::size_t(i)]];
        }
        for (int t = 0; t < nGroups; ++t)
            codeLengths(len[std::size_t(t)].data(), rfreq[std::size_t(t)].data(), alphaSize, kMaxCodeLength);
    }
    std::array<std::array<std::uint32_t, kMaxAlpha>, kMaxTables> code{};
    for (int t = 0; t < nGroups; ++t) {
        int minLen = 32, maxLen = 0;
        for (int i = 0; i < alphaSize; ++i) {
            minLen = std::min<int>(minLen, len[std::size_t(t)][std::size_t(i)]);
            maxLen = std::max<int>(maxLen, len[std::size_t(t)][std::size_t(i)]);
        }
        std::uint32_t vec = 0;
        for (int n = minLen; n <= maxLen; ++n) {
            for (int i = 0; i < alphaSize; ++i)
                if (len[std::size_t(t)][std::size_t(i)] == n)
                    code[std::size_t(t)][std::size_t(i)] = vec++;
            vec <<= 1;
        }
    }

    // The block as the file format lays it out.
    result.bits.reserve(std::size_t(nMTF) / 2 + 1024);
    BitWriter w(result.bits);
    w.put(24, 0x314159);
    w.put(24, 0x265359);
    w.put(32, result.crc);
    w.put(1, 0); // not randomised
    w.put(24, std::uint32_t(origPtr));
    std::array<bool, 16> inUse16{};
    for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 16; ++j)
            inUse16[std::size_t(i)] = inUse16[std::size_t(i)] || inUse[std::size_t(i * 16 + j)];
    for (int i = 0; i < 16; ++i)
        w.put(1, inUse16[std::size_t(i)] ? 1 : 0);
    for (int i = 0; i < 16; ++i)
        if (inUse16[std::size_t(i)])
            for (int j = 0; j < 16; ++j)
                w.put(1, inUse[std::size_t(i * 16 + j)] ? 1 : 0);
    w.put(3, std::uint32_t(nGroups));
    w.put(15, std::uint32_t(nSelectors));
    {
        std::array<std::uint8_t, kMaxTables> pos{};
        for (int t = 0; t < nGroups; ++t)
            pos[std::size_t(t)] = std::uint8_t(t);
        for (std::uint8_t s : selector) {
            int j = 0;
            while (pos[std::size_t(j)] != s)
                ++j;
            for (int k = j; k > 0; --k)
                pos[std::size_t(k)] = pos[std::size_t(k - 1)];
            pos[0] = s;
            for (int k = 0; k < j; ++k)
                w.put(1, 1);
            w.put(1, 0);
        }
    }
    for (int t = 0; t < nGroups; ++t) {
        int curr = len[std::size_t(t)][0];
        w.put(5, std::uint32_t(curr));
        for (int i = 0; i < alphaSize; ++i) {
            const int l = len[std::size_t(t)][std::size_t(i)];
            for (; curr < l; ++curr)
                w.put(2, 2);
            for (; curr > l; --curr)
                w.put(2, 3);
            w.put(1, 0);
        }
    }
    {
        std::int32_t sel = 0;
        for (std::int32_t gs = 0; gs < nMTF; gs += kGroup) {
            const std::int32_t ge = std::min(gs + kGroup, nMTF);
            const std::size_t t = selector[std::size_t(sel++)];
            for (std::int32_t i = gs; i < ge; ++i) {
                const std::uint16_t v = mtfv[std::size_t(i)];
                w.put(len[t][v], code[t][v]);
            }
        }
    }
    result.bitCount = w.finish();
    return result;
}

} // namespace zv::admin::bz
