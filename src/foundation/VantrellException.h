#pragma once
// The base of every exception the program raises itself, the unit error classes made
// from it, and the failure convention that wraps the body of every public method.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <exception>
#include <type_traits>
#include <utility>

#include "platform/AccessViolation.h"

class TVantrellException : public std::exception {
public:
    // Create: Code 0, trace [message].
    explicit TVantrellException(const QString& message);
    // CreateCoded: trace ["%4.4d - %s" of code and message].
    TVantrellException(const QString& message, int code);
    // CreateTraced: a copy of the inner trace, then the bare message; Code 0.
    TVantrellException(const QStringList& innerTrace, const QString& message);
    // CreateTracedCoded: a copy of the inner trace, then the coded line.
    TVantrellException(const QStringList& innerTrace, int code, const QString& message);

    // "%4.4d - %s": the code zero-padded to at least four digits.
    static QString traceLine(int code, const QString& message);

    const QString& message() const noexcept { return m_message; }
    int code() const noexcept { return m_code; }
    const QStringList& trace() const noexcept { return m_trace; }

    // Every trace line in order, each followed by one carriage return.
    QString getTrace() const;
    // Shows the trace in an error box whose help topic is the code; answers the modal result.
    int show() const;

    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
    int m_code = 0;
    QStringList m_trace;
};

// The message of any caught exception: our own message, or the platform's text.
QString exceptionMessage(const std::exception& e);

// A unit's error class: every message begins with the unit's class prefix.
//   Name(message, code)               coded constructor
//   Name(inner trace, code, method)   traced constructor
#define QUILLORY_UNIT_ERROR(Name, Prefix) \
    class Name : public TVantrellException { \
    public: \
        static QString prefix() { return QStringLiteral(Prefix); } \
        Name(const QString& message, int code) : TVantrellException(prefix() + message, code) {} \
        Name(const QStringList& inner, int code, const QString& method) \
            : TVantrellException(inner, code, prefix() + method) \
        { \
        } \
    }

// A subclass of a unit's error class whose coded constructor appends a fixed suffix to
// the method text (" - access violation", " - invalid conversion", ...).
#define QUILLORY_UNIT_SUBERROR(Name, Base, Suffix) \
    class Name : public Base { \
    public: \
        Name(const QString& method, int code) : Base(method + QStringLiteral(Suffix), code) {} \
        Name(const QStringList& inner, int code, const QString& method) : Base(inner, code, method) {} \
    }

namespace failure {

// The method name is made a text only when something was caught, so the wrapper costs
// nothing on the way through.
inline QString methodText(const QString& method)
{
    return method;
}
inline QString methodText(const char* method)
{
    return QString::fromUtf8(method);
}
// A method name that depends on the arguments is built by a callable, so it is put
// together only when something was caught.
template <class M>
requires std::is_invocable_r_v<QString, const M&> QString methodText(const M& method)
{
    return method();
}

// The four-way handler of the failure convention:
//  1. our own family      -> E(caught trace, code, method): one more trace line
//  2. an access violation -> AV(method, code) when the unit has such a class
//  3. another exception   -> E(method + " - " + caught message, code)
//  4. anything else passes unchanged.
// With NoteMessage (the data controller's form) the line of case 1 is
// method + " - " + the caught message.
template <class E, class AV, bool NoteMessage, class M, class F>
decltype(auto) guardedBy(int code, const M& method, F&& body)
{
    try {
        return std::forward<F>(body)();
    } catch (const TVantrellException& e) {
        if constexpr (NoteMessage)
            throw E(e.trace(), code, methodText(method) + QStringLiteral(" - ") + e.message());
        else
            throw E(e.trace(), code, methodText(method));
    } catch (const EAccessViolation& e) {
        if constexpr (std::is_void_v<AV>)
            throw E(methodText(method) + QStringLiteral(" - ") + exceptionMessage(e), code);
        else
            throw AV(methodText(method), code);
    } catch (const std::exception& e) {
        throw E(methodText(method) + QStringLiteral(" - ") + exceptionMessage(e), code);
    }
}

template <class E, class AV = void, class M, class F>
decltype(auto) guarded(int code, const M& method, F&& body)
{
    return guardedBy<E, AV, false>(code, method, std::forward<F>(body));
}

template <class E, class AV = void, class M, class F>
decltype(auto) guardedNoted(int code, const M& method, F&& body)
{
    return guardedBy<E, AV, true>(code, method, std::forward<F>(body));
}

// The short form of the units whose error class has only the coded constructor:
// every exception of the platform's family, our own included, becomes
// E(method + " - " + caught message, code); anything else passes unchanged.
template <class E, class M, class F>
decltype(auto) guardedShort(int code, const M& method, F&& body)
{
    try {
        return std::forward<F>(body)();
    } catch (const std::exception& e) {
        throw E(methodText(method) + QStringLiteral(" - ") + exceptionMessage(e), code);
    }
}

}  // namespace failure
