#pragma once

#include <QString>

#include <exception>
#include <string>

namespace zv::rtl {

/// An error of the conversions and formats, with the message the user may see.
class RtlError : public std::exception {
public:
    explicit RtlError(QString message) : m_message(std::move(message)), m_utf8(m_message.toStdString()) {}
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.c_str(); }

private:
    QString m_message;
    std::string m_utf8;
};

/// A text that is not a number or a date, a bad format picture or format string.
class ConvertError : public RtlError {
public:
    using RtlError::RtlError;
};

/// A floating-point or integer arithmetic error: overflow, division by zero, invalid operation.
class MathError : public RtlError {
public:
    using RtlError::RtlError;
};

} // namespace zv::rtl
