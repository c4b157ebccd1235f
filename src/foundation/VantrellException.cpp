/*
 * Builds exceptions whose trace grows by one line per level, innermost first, and turns that trace
 * into the text of an error box. The message and its UTF-8 bytes are stored together, so that
 * what() can hand out a pointer that lives as long as the exception.
 */
#include "foundation/VantrellException.h"

#include "foundation/MessageDlg.h"

TVantrellException::TVantrellException(const QString& message)
    : m_message(message), m_what(message.toUtf8()), m_code(0), m_trace{message}
{
}

TVantrellException::TVantrellException(const QString& message, int code)
    : m_message(message), m_what(message.toUtf8()), m_code(code), m_trace{traceLine(code, message)}
{
}

TVantrellException::TVantrellException(const QStringList& innerTrace, const QString& message)
    : m_message(message), m_what(message.toUtf8()), m_code(0), m_trace(innerTrace)
{
    m_trace.append(message);
}

TVantrellException::TVantrellException(const QStringList& innerTrace, int code, const QString& message)
    : m_message(message), m_what(message.toUtf8()), m_code(code), m_trace(innerTrace)
{
    m_trace.append(traceLine(code, message));
}

// Code 42 gives "0042 - text", -42 gives "-0042 - text" and 12345 keeps its five digits. The
// widening to 64 bits lets the lowest int be negated without overflow.
QString TVantrellException::traceLine(int code, const QString& message)
{
    // "%4.4d": at least four digits; a minus sign stands before the padded digits.
    QString digits = QString::number(code < 0 ? -static_cast<qint64>(code) : code).rightJustified(4, QLatin1Char('0'));
    if (code < 0)
        digits.prepend(QLatin1Char('-'));
    return digits + QStringLiteral(" - ") + message;
}

QString TVantrellException::getTrace() const
{
    QString text;
    for (const QString& line : m_trace)
        text += line + QLatin1Char('\r');
    return text;
}

int TVantrellException::show() const
{
    return TfrmMessageDlg::showMessage(QStringLiteral("The following exceptions have been reported:\r\r") + getTrace(),
                                       mkError, mbOK, m_code);
}

QString exceptionMessage(const std::exception& e)
{
    // Our own message is taken as it stands, without the way through UTF-8 bytes.
    if (const auto* own = dynamic_cast<const TVantrellException*>(&e))
        return own->message();
    return QString::fromUtf8(e.what());
}
