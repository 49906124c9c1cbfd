/*
 * Floating-point and 64-bit integer arithmetic that throws MathError where plain C++ would yield
 * NaN, an infinity or undefined behaviour. Operands whose error kind depends on their value, such
 * as a zero divisor, are tested first; checked() then sorts out what the operation produced.
 * power() is built from div(), mul(), ln() and exp(), so their errors surface through it.
 */
#include "fpmath.h"

#include "rtlerror.h"

#include <cmath>
#include <limits>

namespace zv::rtl::fp {

void raiseOverflow() { throw MathError(QStringLiteral("Floating point overflow")); }
void raiseZeroDivide() { throw MathError(QStringLiteral("Floating point division by zero")); }
void raiseInvalid() { throw MathError(QStringLiteral("Invalid floating point operation")); }
void raiseIntZeroDivide() { throw MathError(QStringLiteral("Division by zero")); }

double checked(double r)
{
    if (std::isnan(r))
        raiseInvalid();
    if (std::isinf(r))
        raiseOverflow();
    return r;
}

double add(double a, double b) { return checked(a + b); }
double sub(double a, double b) { return checked(a - b); }
double mul(double a, double b) { return checked(a * b); }

double div(double a, double b)
{
    // Tested before dividing, because 1/0 gives an infinity that checked() would report as an
    // overflow. 0/0 and NaN/0 count as invalid instead.
    if (b == 0) {
        if (a == 0 || std::isnan(a))
            raiseInvalid();
        raiseZeroDivide();
    }
    return checked(a / b);
}

double ln(double x)
{
    if (x == 0)
        raiseZeroDivide();
    if (x < 0 || std::isnan(x))
        raiseInvalid();
    return checked(std::log(x));
}

double log10(double x)
{
    if (x == 0)
        raiseZeroDivide();
    if (x < 0 || std::isnan(x))
        raiseInvalid();
    return checked(std::log10(x));
}

double sqrt(double x)
{
    if (x < 0 || std::isnan(x))
        raiseInvalid();
    // Needs no checked(): the root of a finite, non-negative number is finite.
    return std::sqrt(x);
}

double exp(double x) { return checked(std::exp(x)); }

double power(double a, double b)
{
    if (b == 0)
        return 1;
    if (a == 0 && b > 0)
        return 0;
    // Whole exponents go through squaring so that a negative base works; ln() would refuse it.
    if (b == std::trunc(b) && std::fabs(b) <= 2147483647.0) {
        long long n = static_cast<long long>(std::fabs(b));
        double result = 1, base = a;
        // For 2 to the 10th, n runs 10, 5, 2, 1 while base runs 2, 4, 16, 256; the odd steps
        // multiply 4 by 256, giving 1024.
        while (n > 0) {
            if (n & 1)
                result *= base;
            n >>= 1;
            if (n > 0)
                base *= base;
        }
        if (b < 0)
            return div(1, checked(result));
        return checked(result);
    }
    return exp(mul(b, ln(a)));
}

std::int64_t trunc64(double x)
{
    const double t = std::trunc(x);
    // The doubles in [-2^63, 2^63) convert exactly.
    if (!(t >= -9223372036854775808.0 && t < 9223372036854775808.0))
        raiseInvalid();
    return static_cast<std::int64_t>(t);
}

double intDiv(std::int64_t a, std::int64_t b)
{
    if (b == 0)
        raiseIntZeroDivide();
    // The quotient 2^63 does not fit in 64 signed bits, so the division itself would be undefined.
    if (a == std::numeric_limits<std::int64_t>::min() && b == -1)
        return 9223372036854775808.0;
    return static_cast<double>(a / b);
}

double intMod(std::int64_t a, std::int64_t b)
{
    if (b == 0)
        raiseIntZeroDivide();
    // The remainder is 0 for every a, and the smallest integer % -1 would be undefined.
    if (b == -1)
        return 0;
    return static_cast<double>(a % b);
}

} // namespace zv::rtl::fp
