#pragma once

// The reference of the client benchmarks: a fixed amount of processor work (integer arithmetic
// and memory reads of a few kilobytes, no allocation, no system calls), timed in the same run as
// the benchmark, so that a time can be read against how fast the machine is at that moment.
// Benchmarks print their times and the ratio time / reference; on a shared machine the ratio
// varies much less than the time. The benchmarks of the pay sheet, the sheets and payslips, the
// D112, the month opening, the company opening and the restore also time the floor of their
// work (the least the same work costs on the same data, timed in the same run) and print the
// ratio to it with printFloorRatio.

#include <QByteArray>
#include <QElapsedTimer>
#include <QtGlobal>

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

/// The benchmark's connections (the server's administrator's) write the rows of any month, as
/// the tests' connections do (see tests/support/testmain.cpp): for a benchmark whose work, on its
/// fixture's months, writes into a month the company has closed. Call it before the first
/// connection.
inline void writeClosedMonths()
{
    QByteArray options = qgetenv("PGOPTIONS");
    options += QByteArray(options.isEmpty() ? "" : " ") + "-c zovirav.luna_inchisa_permisa=da";
    qputenv("PGOPTIONS", options);
}

/// Prints "<work>: <ms> ms; floor (<floor>): <floorMs> ms; ratio to the floor <r> (target
/// <target>); load average <l>" and returns the ratio; a target of 0 is printed as none.
inline double printFloorRatio(const char *work, double ms, const char *floor, double floorMs, double target)
{
    const double ratio = floorMs > 0 ? ms / floorMs : 0;
    char aim[40] = "no ratio target";
    if (target > 0)
        std::snprintf(aim, sizeof aim, "target %.1f", target);
    std::printf("%s: %.0f ms; floor (%s): %.0f ms; ratio to the floor %.2f (%s); load average %.1f\n", work, ms, floor,
                floorMs, ratio, aim, loadAverage());
    return ratio;
}

} // namespace zv::test
