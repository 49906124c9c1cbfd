#pragma once

#include <QString>

#include <exception>
#include <string>

namespace zv::formula {

/// The errors the formula component raises itself (compile errors, unknown variables, bad code).
class FormulaException : public std::exception {
public:
    explicit FormulaException(QString message) : m_message(std::move(message)), m_utf8(m_message.toStdString()) {}
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.c_str(); }

private:
    QString m_message;
    std::string m_utf8;
};

} // namespace zv::formula
