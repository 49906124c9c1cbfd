#pragma once

// Numbers and dates read from, and whole numbers written as, plain ASCII bytes: the server's text
// of a value and the document's attributes, without a QString made for them. Each reader returns
// nothing for a text it does not know in this plain form, and its caller reads it the general way.

#include <decimal.h>

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>

namespace zv::d112 {

/// "-"?, digits, and "." with digits after it, at most 18 digits in all: the decimal of the text
/// with its scale as written (what `Decimal::fromString` gives for it).
inline std::optional<zv::rtl::Decimal> decimalAscii(std::string_view t)
{
    std::size_t i = 0;
    const bool negativ = !t.empty() && t[0] == '-';
    if (negativ)
        ++i;
    std::int64_t m = 0;
    int cifre = 0, zecimale = 0;
    bool punct = false;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            if (++cifre > 18)
                return std::nullopt;
            m = m * 10 + (c - '0');
            if (punct)
                ++zecimale;
        } else if (c == '.' && !punct && cifre > 0) {
            punct = true;
        } else {
            return std::nullopt;
        }
    }
    if (cifre == 0 || (punct && zecimale == 0))
        return std::nullopt;
    return zv::rtl::Decimal::fromMantissa(negativ ? -m : m, zecimale);
}

/// The same plain text as decimalAscii reads, rounded to a whole number half to even (what
/// `decimalAscii(t)->round(0, HalfEven)` gives), without a decimal made for it.
inline std::optional<std::int64_t> intregAscii(const char *t)
{
    const bool negativ = *t == '-';
    if (negativ)
        ++t;
    std::int64_t m = 0;
    int cifre = 0;
    for (; *t >= '0' && *t <= '9'; ++t) {
        if (++cifre > 18)
            return std::nullopt;
        m = m * 10 + (*t - '0');
    }
    if (cifre == 0)
        return std::nullopt;
    if (*t == '.') {
        ++t;
        int prima = -1;  // the first decimal
        bool rest = false; // a decimal other than 0 after it
        for (; *t >= '0' && *t <= '9'; ++t) {
            if (++cifre > 18)
                return std::nullopt;
            if (prima < 0)
                prima = *t - '0';
            else if (*t != '0')
                rest = true;
        }
        if (prima < 0)
            return std::nullopt;
        if (prima > 5 || (prima == 5 && (rest || m % 2 != 0)))
            ++m;
    }
    if (*t != 0)
        return std::nullopt;
    return negativ ? -m : m;
}

/// "yyyy-mm-dd" and whatever follows it: that day (invalid for a day no calendar has).
inline std::optional<QDate> dataAscii(std::string_view t)
{
    if (t.size() < 10 || t[4] != '-' || t[7] != '-')
        return std::nullopt;
    int v[3] = {0, 0, 0};
    const int inceput[3] = {0, 5, 8}, lungime[3] = {4, 2, 2};
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < lungime[k]; ++j) {
            const char c = t[std::size_t(inceput[k] + j)];
            if (c < '0' || c > '9')
                return std::nullopt;
            v[k] = v[k] * 10 + (c - '0');
        }
    if (t.size() > 10 && t[10] >= '0' && t[10] <= '9')
        return std::nullopt; // a year of more than four digits
    return QDate(v[0], v[1], v[2]);
}

/// A whole number's text (the mantissa of a decimal of scale 0), in a buffer of its own.
class TextIntreg {
public:
    explicit TextIntreg(std::int64_t v)
    {
        char tmp[24];
        int n = 0;
        // the digits of |v| from the last, in unsigned arithmetic (the smallest int64 too)
        std::uint64_t u = v < 0 ? std::uint64_t(0) - std::uint64_t(v) : std::uint64_t(v);
        do {
            tmp[n++] = char('0' + u % 10);
            u /= 10;
        } while (u != 0);
        if (v < 0)
            m_b[m_n++] = '-';
        while (n > 0)
            m_b[m_n++] = tmp[--n];
        m_b[m_n] = 0;
    }
    std::string_view view() const { return {m_b, std::size_t(m_n)}; }
    const char *c_str() const { return m_b; }
    operator QString() const { return QString::fromLatin1(m_b, m_n); }

private:
    char m_b[24];
    int m_n = 0;
};

} // namespace zv::d112
