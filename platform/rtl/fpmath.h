#pragma once

#include <cstdint>

namespace zv::rtl::fp {

// Arithmetic that reports floating-point errors explicitly, with the messages users know:
// "Floating point overflow", "Floating point division by zero", "Invalid floating point
// operation" and, for integer division, "Division by zero" (all MathError). Results too small for
// a double become 0 or a denormal value without error.

[[noreturn]] void raiseOverflow();
[[noreturn]] void raiseZeroDivide();
[[noreturn]] void raiseInvalid();
[[noreturn]] void raiseIntZeroDivide();

/// The result of an operation on finite operands: NaN is an invalid operation, infinity an overflow.
double checked(double result);

double add(double a, double b);
double sub(double a, double b);
double mul(double a, double b);
double div(double a, double b);
/// a raised to b: b = 0 gives 1, base 0 with b > 0 gives 0, whole b with |b| <= 2147483647 by
/// repeated squaring (reciprocal for b < 0), else exp(b * ln a).
double power(double a, double b);
double ln(double x);
double log10(double x);
double sqrt(double x);
double exp(double x);
/// x truncated toward zero to a 64-bit integer; beyond that range an invalid operation.
std::int64_t trunc64(double x);
/// Integer quotient and remainder (sign of the dividend) of two truncated values.
double intDiv(std::int64_t a, std::int64_t b);
double intMod(std::int64_t a, std::int64_t b);

} // namespace zv::rtl::fp
