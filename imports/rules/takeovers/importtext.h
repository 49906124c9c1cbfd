#pragma once

// The texts of outside files as the takeovers read them.

#include <QString>

#include <functional>

namespace zv::imports {

/// The text without the blanks and control characters (codes below 33) at both ends.
inline QString trimmedText(const QString &s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b).unicode() < 33)
        ++b;
    while (e > b && s.at(e - 1).unicode() < 33)
        --e;
    return s.mid(b, e - b);
}

/// Told before each person is written (`done` of `total`), so the caller's window can count.
using TakeoverStep = std::function<void(int done, int total)>;

} // namespace zv::imports
