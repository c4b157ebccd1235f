#pragma once
// Small helpers shared by the tests.
#include <gtest/gtest.h>

#include <QEvent>
#include <QObject>
#include <QString>

#include <ostream>

#include <stdexcept>

// Texts in test failures, readable.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace quillory::test {

// Runs the call and answers the exception of class E that it raised; a call that raises
// nothing fails the test.
template <class E, class F>
E raised(F&& call)
{
    try {
        call();
    } catch (const E& e) {
        return e;
    }
    ADD_FAILURE() << "nothing raised";
    throw std::logic_error("nothing raised");
}

// Counts the events of one type that reach it.
class EventCounter : public QObject {
public:
    explicit EventCounter(QEvent::Type type = QEvent::User) : m_type(type) {}
    bool event(QEvent* e) override
    {
        if (e->type() == m_type) {
            ++delivered;
            return true;
        }
        return QObject::event(e);
    }
    int delivered = 0;

private:
    QEvent::Type m_type;
};

}  // namespace quillory::test
