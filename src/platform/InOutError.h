#pragma once
// The platform's input/output error: a file operation that failed, with the system's
// error number and text.
#include <QString>

#include <stdexcept>

class EInOutError : public std::runtime_error {
public:
    EInOutError(int errorCode, const QString& message)
        : std::runtime_error(message.toStdString()), m_errorCode(errorCode)
    {
    }
    int errorCode() const noexcept { return m_errorCode; }

private:
    int m_errorCode;
};
