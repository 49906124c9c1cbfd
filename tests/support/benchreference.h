#pragma once

// The reference of the client benchmarks: a fixed amount of processor work (integer arithmetic
// and memory reads of a few kilobytes, no allocation, no system calls), timed in the same run as
// the benchmark, so that a time can be read against how fast the machine is at that moment.
// Benchmarks print their times and the ratio time / reference; on a shared machine the ratio
// varies much less than the time.

#include <QElapsedTimer>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>

namespace zv::test {

/// The reference loop once, in milliseconds (about 100 ms on one quiet core of the development
/// machine).
inline double referenceLoopOnceMs()
{
    std::array<std::uint32_t, 1024> table{};
    for (std::uint32_t i = 0; i < table.size(); ++i)
        table[i] = i * 2654435761u;
    std::uint64_t x = 88172645463325252ull, sum = 0;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < 60'000'000; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        sum += table[x & 1023] ^ (x >> 32);
    }
    const double ms = double(t.nsecsElapsed()) / 1e6;
    // Keep the loop's result alive so that it is not optimised away.
    volatile std::uint64_t sink = sum;
    (void)sink;
    return ms;
}

/// The median of five runs of the reference loop, in milliseconds.
inline double referenceLoopMs()
{
    std::array<double, 5> runs{};
    for (double &r : runs)
        r = referenceLoopOnceMs();
    std::sort(runs.begin(), runs.end());
    return runs[2];
}

/// Prints "reference loop <ms> ms" and returns the time.
inline double printReferenceLoop()
{
    const double ms = referenceLoopMs();
    std::printf("reference: fixed processor loop %.0f ms\n", ms);
    return ms;
}

/// The load average of the last minute (Linux), or -1.
inline double loadAverage()
{
    double load = -1;
    if (std::FILE *f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1)
            load = -1;
        std::fclose(f);
    }
    return load;
}

} // namespace zv::test
